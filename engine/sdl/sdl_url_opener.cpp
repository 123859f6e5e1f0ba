/*
 * Passes an address to SDL; true means only that SDL accepted the request.
 */
#include "engine/sdl/sdl_url_opener.h"

#include <SDL.h>

namespace engine::sdl {

bool SdlUrlOpener::Open(const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; }

}  // namespace engine::sdl
