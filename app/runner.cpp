#include "app/runner.h"

#include <ostream>
#include <sstream>

#include "app/dump.h"
#include "app/scenes.h"
#include "app/script.h"
#include "engine/box2d/box2d_contacts.h"
#include "engine/world.h"

namespace baucua::app {
namespace {

constexpr double kTimeSlack = 1e-9;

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

}  // namespace

int runHeadless(const RunOptions& opt, engine::RandomSource& random, std::ostream& out, std::ostream& err) {
  std::string output;
  std::string failure;
  BufferLog log(output);
  const auto contacts = engine::makeBox2dContacts();  // outlives the world
  engine::World world(random, log);
  world.setContactHook(contacts.get());
  world.setErrorSink([&](std::string_view text) {
    if (failure.empty()) failure = text;
  });
  addScenes(world);

  if (!world.hasScene(opt.scene)) {
    err << "baucua: unknown scene \"" << opt.scene << "\"; the scenes are " << quotedSceneNames(world) << "\n";
    return 2;
  }
  if (!(opt.dt > 0) || opt.dt > 1) {
    err << "baucua: --dt must be a number of seconds above 0 and at most 1\n";
    return 2;
  }
  if (opt.dumpEvery && !(*opt.dumpEvery > 0)) {
    err << "baucua: --dump-every must be a number of seconds above 0\n";
    return 2;
  }
  if (opt.seconds && !(*opt.seconds >= 0)) {
    err << "baucua: --seconds must be a non-negative number of seconds\n";
    return 2;
  }

  Script script;
  if (!opt.script.empty()) {
    script = loadScript(opt.script);
    if (!script.error.empty()) {
      err << "baucua: " << script.error << "\n";
      return 2;
    }
  }
  const double lastEvent = script.events.empty() ? 0.0 : script.events.back().time;
  const double endTime = opt.seconds ? *opt.seconds : lastEvent + 1.0;

  world.loadScene(opt.scene);
  double nextDump = opt.dumpEvery ? *opt.dumpEvery : 0;
  size_t next = 0;
  while (world.time() + kTimeSlack < endTime && !world.quitRequested()) {
    // Frame n has time n * dt; its events go in before its update.
    const double frameTime = world.time() + opt.dt;
    for (; next < script.events.size() && script.events[next].time <= frameTime + kTimeSlack; ++next) {
      const ScriptEvent& e = script.events[next];
      if (!world.queuePress(e.button)) {
        err << "baucua: script line " << e.line << ": no button \"" << e.button << "\" in scene \"" << world.sceneName()
            << "\" at " << e.time << " s\n";
        return 2;
      }
    }
    world.step(opt.dt);
    if (!failure.empty()) {
      err << "baucua: " << failure << "\n";
      return 1;
    }
    if (opt.dumpEvery && world.time() + kTimeSlack >= nextDump) {
      output += dumpWorld(world) + "\n";
      while (nextDump <= world.time() + kTimeSlack) nextDump += *opt.dumpEvery;
    }
  }
  if (opt.dump || opt.dumpEvery) output += dumpWorld(world) + "\n";
  out << output;
  out.flush();
  return 0;
}

}  // namespace baucua::app
