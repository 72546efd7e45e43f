// The desktop driver: frames in a loop, timed by the clock.
#include <SDL.h>

#include <algorithm>

#include "app/journal_copy.h"
#include "app/shell.h"

namespace baucua::app {
namespace {

constexpr double kMaxStep = 0.25;  // seconds of world time a frame at most
// Shortest frame without vsync, seconds: keeps a display that does not
// wait for its refresh from spinning a core.
constexpr double kMinUnsyncedFrame = 1.0 / 240.0;

}  // namespace

int runWindow(const Options& options, engine::RandomSource& random, std::ostream& out, std::ostream& err) {
  Shell shell(options, random, out, err, ShellPlatform{.saveJournal = saveJournalToDownloads});
  if (!shell.open()) return shell.status();
  const double frequency = double(SDL_GetPerformanceFrequency());
  Uint64 last = SDL_GetPerformanceCounter();
  for (;;) {
    const Uint64 begin = SDL_GetPerformanceCounter();
    const double dt = std::min(double(begin - last) / frequency, kMaxStep);
    last = begin;
    if (!shell.frame(dt)) return shell.status();
    const double spent = double(SDL_GetPerformanceCounter() - begin) / frequency;
    if (options.benchFrames) continue;
    if (shell.minimised())
      SDL_WaitEventTimeout(nullptr, 50);
    else if (!shell.synced() && spent < kMinUnsyncedFrame)
      SDL_Delay(Uint32((kMinUnsyncedFrame - spent) * 1000) + 1);
  }
}

}  // namespace baucua::app
