// Bau Cua engine, SDL backend: SIGINT and SIGTERM, seen from any thread.
#pragma once

namespace engine::sdl {

// From now on notes SIGINT and SIGTERM before passing each on to the
// handler already there (SDL's, which turns it into an SDL_QUIT event at
// the next pump; with none, the default action, which ends the process).
// Call on the main thread after SDL_Init: it also notes a quit that SDL
// received before. Later calls do nothing.
void watchQuitSignals();

// Whether a quit was noted: a long wait on another thread gives up then.
bool quitSignalled();

}  // namespace engine::sdl
