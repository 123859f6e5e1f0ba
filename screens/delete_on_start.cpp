/*
 * Start has the scene destroy the object that carries this component.
 */
#include "screens/delete_on_start.h"

#include "engine/game_object.h"
#include "engine/scene.h"

void DeleteOnStart::Start() { scene().Destroy(gameObject()); }
