#pragma once

#include "engine/component.h"

// A marker that a scene may carry; it holds and does nothing.
class Client : public engine::Component {};
