/*
 * Copies the path SDL allocates, frees the original, then trims trailing slashes but keeps a lone
 * "/".
 */
#include "engine/sdl/pref_path.h"

#include <SDL.h>

namespace engine::sdl {

std::string prefPath(const char* org, const char* app, std::string& error) {
  char* p = SDL_GetPrefPath(org, app);
  if (!p) {
    error = SDL_GetError();
    return {};
  }
  std::string out(p);
  SDL_free(p);
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}

}  // namespace engine::sdl
