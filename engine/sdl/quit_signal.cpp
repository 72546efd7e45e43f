/*
 * Puts a handler in front of whatever SIGINT and SIGTERM already do. watchQuitSignals saves each
 * old action and installs onQuit, which sets one atomic flag and then hands the signal on;
 * quitSignalled reads that flag. Once set, the flag stays set.
 */
#include "engine/sdl/quit_signal.h"

#include <SDL.h>
#include <signal.h>

#include <atomic>
#include <mutex>

namespace engine::sdl {
namespace {

std::atomic<bool> quit{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

struct sigaction previousInt, previousTerm;

void onQuit(int sig, siginfo_t* info, void* context) {
  quit.store(true);
  const struct sigaction& before = sig == SIGINT ? previousInt : previousTerm;
  if (before.sa_flags & SA_SIGINFO) {
    before.sa_sigaction(sig, info, context);
  } else if (before.sa_handler == SIG_DFL) {
    ::signal(sig, SIG_DFL);
    ::raise(sig);
  } else if (before.sa_handler != SIG_IGN) {
    before.sa_handler(sig);
  }
}

// A signal ignored (as in a shell's background job) stays ignored.
void chain(int sig, struct sigaction& before) {
  // The old action is stored before onQuit is installed, because onQuit reads it as soon as a
  // signal lands.
  if (::sigaction(sig, nullptr, &before) != 0) return;
  if (!(before.sa_flags & SA_SIGINFO) && before.sa_handler == SIG_IGN) return;
  struct sigaction mine {};
  mine.sa_sigaction = onQuit;
  mine.sa_flags = SA_SIGINFO | SA_RESTART;
  sigemptyset(&mine.sa_mask);
  ::sigaction(sig, &mine, nullptr);
}

}  // namespace

void watchQuitSignals() {
  static std::once_flag once;
  std::call_once(once, [] {
    chain(SIGINT, previousInt);
    chain(SIGTERM, previousTerm);
    if (SDL_WasInit(SDL_INIT_EVENTS)) {
      SDL_PumpEvents();
      // Peeking leaves the SDL_QUIT event in the queue for whoever polls events.
      if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0) quit.store(true);
    }
  });
}

bool quitSignalled() { return quit.load(); }

}  // namespace engine::sdl
