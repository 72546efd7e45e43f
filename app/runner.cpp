/*
 * Checks the options, loads the script and steps a game by a fixed dt with no input until a frame
 * says stop. Log lines and dumps gather in one string in the order they occur, and a failed run
 * discards it, leaving only messages on err.
 */
#include "app/runner.h"

#include <ostream>

#include "app/game.h"
#include "app/scenes.h"

namespace baucua::app {
namespace {

// Collects the log so nothing reaches standard output before the run is
// known to be good.
class BufferLog final : public engine::LogSink {
 public:
  explicit BufferLog(std::string& out) : out_(out) {}
  void line(std::string_view text) override {
    out_.append(text);
    out_.push_back('\n');
  }

 private:
  std::string& out_;
};

// The options' own checks, before anything runs; empty when they hold.
std::string badOptions(const RunOptions& opt) {
  if (!isSceneName(opt.scene))
    return "unknown scene \"" + opt.scene + "\"; the scenes are " + quotedSceneNames();
  // The negated comparisons here and below also refuse NaN, which compares false with everything.
  if (!(opt.dt > 0) || opt.dt > 1) return "--dt must be a number of seconds above 0 and at most 1";
  if (opt.dumpEvery && !(*opt.dumpEvery > 0)) return "--dump-every must be a number of seconds above 0";
  if (opt.seconds && !(*opt.seconds >= 0)) return "--seconds must be a non-negative number of seconds";
  return {};
}

}  // namespace

int runHeadless(const RunOptions& opt, engine::RandomSource& random, std::ostream& out, std::ostream& err) {
  if (const std::string bad = badOptions(opt); !bad.empty()) {
    err << "baucua: " << bad << "\n";
    return 2;
  }
  GameSetup setup;
  setup.scene = opt.scene;
  if (!opt.script.empty()) {
    setup.script = loadScript(opt.script);
    if (!setup.script.error.empty()) {
      err << "baucua: " << setup.script.error << "\n";
      return 2;
    }
  }
  const auto& events = setup.script.events;
  // A given --seconds is used as it is; otherwise the run ends 1 second after the last listed
  // event: 4.5 gives 5.5, no events 1.0.
  setup.endTime = opt.seconds ? *opt.seconds : (events.empty() ? 0.0 : events.back().time) + 1.0;
  setup.dumpEvery = opt.dumpEvery;
  setup.finalDump = opt.dump;
  if (!opt.stateDir.empty())
    setup.table = std::make_shared<bets::KeptTable>(
        opt.stateDir, [&err](std::string_view line) { err << "baucua: " << line << "\n"; });

  std::string output;
  BufferLog log(output);
  // The move empties setup, which events refers into, so neither may be read after this. The log
  // and the dump callback both refer to output, which must outlive the game.
  Game game(std::move(setup), random, log, [&output](std::string_view dump) {
    output.append(dump);
    output.push_back('\n');
  });
  Frame frame = game.start();
  const FrameInput none;
  while (!frame.stop) frame = game.step(opt.dt, none);
  if (frame.status != 0) {
    err << "baucua: " << frame.error << "\n";
    return frame.status;
  }
  // Runs before the write below so that anything it logs or dumps is included.
  game.finish();
  out << output;
  out.flush();
  return 0;
}

}  // namespace baucua::app
