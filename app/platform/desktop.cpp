// The desktop port: the command line, and the window looped by the clock.
// `baucua verify FILE...` checks a journal, `baucua verify TEXT...` a table's
// and its rounds' QR texts; `--headless` runs the scenes with
// no window (app/script/runner.h); otherwise the game opens a window over
// SDL2 and saves journals into the Downloads folder.
#include <SDL.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "app/platform/journal_copy.h"
#include "app/platform/scan_events.h"
#include "app/script/options.h"
#include "app/script/runner.h"
#include "app/script/verify_qr.h"
#include "app/shell/shell.h"
#include "bet_board/round_json.h"
#include "engine/sdl/process_clock.h"
#include "engine/sdl/raster_worker.h"
#include "fair/verify.h"

namespace baucua::app {
namespace {

constexpr double kMaxStep = 0.25;  // seconds of world time a frame at most
// Shortest frame without vsync, seconds: keeps a display that does not
// wait for its refresh from spinning a core.
constexpr double kMinUnsyncedFrame = 1.0 / 240.0;
// A frame with nothing new to show is not presented, so vsync does not
// pace it: it lasts at least this long, seconds (a display's refresh).
constexpr double kMinUnpresentedFrame = 1.0 / 60.0;
// Blocks from this many bytes on go back to the system when freed.
[[maybe_unused]] constexpr int kLargeBlock = 128 * 1024;

// The shell's lines into a C++ stream (std::cout, std::cerr).
class StreamOut : public TextOut {
 public:
  explicit StreamOut(std::ostream& stream) : stream_(stream) {}
  void write(std::string_view text) override { stream_ << text; }
  void flush() override { stream_.flush(); }
  bool ok() const override { return bool(stream_); }

 private:
  std::ostream& stream_;
};

// Opens the window on options.run.scene (default "MenuScene") and plays
// until the window is closed or the menu quits; with --script or
// --screenshot, until 1 s after the last scripted press (1 s with no
// script), saving the screenshot then; with --bench-frames N, for N frames,
// then one line of JSON on `out`. Returns the exit status: 0 when done; 2,
// with one line on `err`, for bad input, a missing or unreadable asset, or
// no display; 1 for a failure while running.
int runWindow(const Options& options, engine::RandomSource& random, std::ostream& out, std::ostream& err) {
  StreamOut outLines(out), errLines(err);
#if defined(__GLIBC__)
  // A picture's pixels (up to 8 MB at 1080x1920) are freed as soon as they
  // are a texture. A fixed threshold hands such blocks back to the system
  // then, where glibc would raise it and keep them in its heaps; and the
  // rasterising threads share two heaps rather than keep one each.
  mallopt(M_MMAP_THRESHOLD, kLargeBlock);
  mallopt(M_ARENA_MAX, 2);
#endif
  ShellPlatform platform;
  platform.saveJournal = saveJournalToDownloads;
  platform.scanner = unavailableScanner();
  Shell shell(options, random, outLines, errLines, std::move(platform));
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
    else if (!shell.presented() && spent < kMinUnpresentedFrame)
      SDL_Delay(Uint32((kMinUnpresentedFrame - spent) * 1000));
    else if (!shell.synced() && spent < kMinUnsyncedFrame)
      SDL_Delay(Uint32((kMinUnsyncedFrame - spent) * 1000) + 1);
  }
}

// Flushes standard output: false, with one line on standard error, when
// it could not be written (a full disk, a closed pipe).
bool outputWritten() {
  std::cout.flush();
  if (std::cout) return true;
  std::cerr << "baucua: cannot write the output (" << std::strerror(errno) << ")\n";
  return false;
}

}  // namespace
}  // namespace baucua::app

int main(int argc, char** argv) {
  // A process of our own that rasterises pictures from outside, and nothing else.
  if (argc >= 2 && std::strcmp(argv[1], engine::sdl::kRasterWorkerFlag) == 0)
    return engine::sdl::runRasterWorker(argc - 2, argv + 2);
  // Pins the start of the clock in case the process start cannot be read.
  engine::sdl::processMilliseconds();
  using namespace baucua::app;
  if (argc >= 3 && std::string(argv[1]) == "verify" && baucua::fair::isQrText(argv[2]))
    return verifyQrTexts(std::vector<std::string>(argv + 2, argv + argc), std::cout, std::cerr);
  if (argc >= 2 && std::string(argv[1]) == "verify") {
    if (argc >= 3) {
      const std::vector<std::filesystem::path> files(argv + 2, argv + argc);
      const baucua::fair::ExtraCheck checks[] = {baucua::bets::checkRoundStakes};
      return baucua::fair::verifyJournals(files, checks, std::cout, std::cerr);
    }
    std::cerr << "baucua: verify takes journal files, oldest first: baucua verify FILE...\n";
    return 2;
  }
  const Options o = parseOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!o.error.empty()) {
    std::cerr << "baucua: " << o.error << "\n";
    return 2;
  }
  if (o.help) {
    std::cout << usage();
    return outputWritten() ? 0 : 1;
  }
  if (o.headless && (!o.screenshot.empty() || o.width > 0 || o.benchFrames || !o.assets.empty())) {
    std::cerr << "baucua: --screenshot, --size, --bench-frames and --assets need the window; leave out --headless\n";
    return 2;
  }
  try {
    auto random = engine::makeSystemRandom();
    if (o.headless) return runHeadless(o.run, *random, std::cout, std::cerr);
    return runWindow(o, *random, std::cout, std::cerr);
  } catch (const std::exception& e) {
    std::cerr << "baucua: " << e.what() << "\n";
    return 1;
  }
}
