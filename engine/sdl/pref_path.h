// Bau Cua engine, SDL backend: the folder where a program keeps its state
// for this user.
#pragma once

#include <string>

namespace engine::sdl {

// SDL's per-user writable folder for org/app (made when missing), without
// the trailing slash; empty when there is none, with `error` saying why.
std::string prefPath(const char* org, const char* app, std::string& error);

}  // namespace engine::sdl
