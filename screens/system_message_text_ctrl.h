#pragma once

#include "engine/component.h"

// The play screen's notice line; its notice effect moves it, so this has nothing of its own to do.
class SystemMessageTextCtrl : public engine::Component {};
