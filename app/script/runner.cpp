/*
 * Runs a scene without a window: a GameSetup is filled from the options and the parsed script,
 * then a Game is stepped by the same dt until a frame says stop. The log and the dumps go through
 * one Output, so they keep the order in which they were made. The options, the script and the
 * frame count are checked before the state folder is made, and that folder is locked before the
 * table in it is opened. A failure gives one line on the error stream and a non-zero status.
 */
#include "app/script/runner.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <ostream>

#include "app/platform/folder_lock.h"
#include "app/script/excerpt.h"
#include "app/script/language_choice.h"
#include "app/game/game.h"
#include "app/game/watch_store.h"
#include "app/scenes/scenes.h"

namespace baucua::app {
namespace {

// Standard output of a run: the log and the dumps, held back until they
// reach kHoldBytes, so that a short run that fails prints nothing there,
// and written on from then, so that memory stays flat in a long one.
class Output final : public engine::LogSink {
 public:
  static constexpr size_t kHoldBytes = 64 * 1024;

  explicit Output(std::ostream& out) : out_(out) {}
  void line(std::string_view text) override {
    held_.append(text);
    held_.push_back('\n');
    if (held_.size() >= kHoldBytes) flush();
  }
  // False once a write has failed; errno tells why.
  bool flush() {
    // A stream that has already failed is not written to again, yet the held text is still
    // dropped, so memory does not grow. The stream keeps its failed state, so the last flush still
    // reports an earlier failure.
    if (!held_.empty() && out_) out_.write(held_.data(), std::streamsize(held_.size()));
    held_.clear();
    out_.flush();
    return bool(out_);
  }

 private:
  std::ostream& out_;
  std::string held_;
};

// The options' own checks, before anything runs; empty when they hold.
std::string badOptions(const RunOptions& opt) {
  if (!isSceneName(opt.scene))
    return "unknown scene \"" + excerpt(opt.scene) + "\"; the scenes are " + quotedSceneNames();
  // Written as a negation so that NaN, which compares false with everything, is refused too; the
  // checks below do the same.
  if (!(opt.dt > 0) || opt.dt > 1) return "--dt must be a number of seconds above 0 and at most 1";
  if (opt.dumpEvery && !(*opt.dumpEvery > 0)) return "--dump-every must be a number of seconds above 0";
  if (opt.seconds && !(*opt.seconds >= 0 && *opt.seconds <= kMaxRunSeconds))
    return "--seconds must be a number of seconds from 0 to " + std::to_string(int(kMaxRunSeconds));
  return {};
}

std::string tooManyFrames(double endTime, double dt) {
  // Relies on dt having been checked to be above 0. A run of 86400 s at 1/60 s is 5,184,000 frames
  // and passes; at 0.001 s it is 86,400,000 and is refused.
  if (endTime / dt <= kMaxFrames) return {};
  char line[200];
  std::snprintf(line, sizeof line, "a run of %g s at --dt %g is %.0f frames, more than the %.0f a run may have; "
                "take a larger --dt or a shorter run", endTime, dt, std::ceil(endTime / dt), kMaxFrames);
  return line;
}

}  // namespace

std::function<void(std::string_view)> tableWarnings(std::function<void(std::string_view)> warn) {
  return [warn = std::move(warn)](std::string_view line) {
    if (warn) warn(excerpt(line, kMaxTableWarning));
  };
}

std::string makeStateDir(const std::string& dir) {
  if (dir.empty()) return {};
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (!ec && std::filesystem::is_directory(dir, ec)) return {};
  return "cannot make the state folder " + excerpt(dir) + " (" + (ec ? ec.message() : "not a folder") + ")";
}

int runHeadless(const RunOptions& opt, engine::RandomSource& random, std::ostream& out, std::ostream& err) {
  auto bad = [&err](const std::string& line, int status = 2) {
    err << "baucua: " << line << "\n";
    return status;
  };
  if (const std::string why = badOptions(opt); !why.empty()) return bad(why);
  GameSetup setup;
  setup.scene = opt.scene;
  if (!opt.script.empty()) {
    setup.script = loadScript(opt.script);
    if (!setup.script.error.empty()) return bad(setup.script.error);
  }
  const auto& events = setup.script.events;
  // The script's events are sorted by time, so the last one is the latest: at 2.5 s the run ends
  // at 3.5 s, and without events it lasts 1 s.
  setup.endTime = opt.seconds ? *opt.seconds : (events.empty() ? 0.0 : events.back().time) + 1.0;
  if (const std::string why = tooManyFrames(*setup.endTime, opt.dt); !why.empty()) return bad(why);
  setup.dumpEvery = opt.dumpEvery;
  setup.finalDump = opt.dump;
  setup.warnings = [&err](std::string_view line) { err << "baucua: " << line << "\n"; };
  if (const std::string why = makeStateDir(opt.stateDir); !why.empty()) return bad(why, 1);
  FolderLock lock;  // held until the game below has written its last line
  setup.scenes.language = &startLanguage(opt.language, keptLanguage(opt.stateDir, setup.warnings), {});
  setup.scenes.languageChosen = [&opt, &err](const texts::Language& language) {
    if (const std::string why = keepLanguage(opt.stateDir, language); !why.empty())
      err << "baucua: warning: the language is not kept (" << why << ")\n";
  };
  if (!opt.stateDir.empty()) {
    if (const std::string why = lockStateDir(opt.stateDir, lock, setup.warnings); !why.empty()) return bad(why);
    setup.table = std::make_shared<bets::KeptTable>(opt.stateDir, tableWarnings(setup.warnings),
                                                      texts::seatNames(*setup.scenes.language));
    keepWatchIn(setup.scenes, opt.stateDir, setup.warnings);
  }
  // The journal goes where it is asked for, or with the table.
  setup.journal = !opt.journal.empty() ? opt.journal
                  : opt.stateDir.empty() ? std::string()
                                         : opt.stateDir + "/" + fair::kJournalFile;

  // Must outlive the game, whose dump callback refers to it.
  Output output(out);
  Game game(std::move(setup), random, output, [&output](std::string_view dump) { output.line(dump); });
  Frame frame = game.start();
  const FrameInput none;
  while (!frame.stop) frame = game.step(opt.dt, none);
  // Returning without a flush drops the text still held, which is all of it unless kHoldBytes was
  // reached earlier.
  if (frame.status != 0) return bad(frame.error, frame.status);
  game.finish();
  if (!output.flush()) return bad(std::string("cannot write the output (") + std::strerror(errno) + ")", 1);
  return 0;
}

}  // namespace baucua::app
