// One game per state folder: the lock itself, and real programs that share
// a folder: a second game is refused in one line and writes nothing, and
// the lock goes with the process that held it, a killed one too.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "app/platform/folder_lock.h"
#include "program.h"
#include "support.h"

namespace baucua::test {
namespace {

using app::FolderLock;

TEST(FolderLock, OneHolderAtATimeAndTheLockGoesWithIt) {
  TestFolder f;
  const std::string dir = f.path.string();
  std::optional<FolderLock> first(std::in_place, dir);
  EXPECT_EQ(first->state(), FolderLock::State::kHeld);
  EXPECT_EQ(first->message(), "");
  const FolderLock second(dir);
  EXPECT_EQ(second.state(), FolderLock::State::kInUse);
  EXPECT_NE(second.message().find("is in use by another game"), std::string::npos) << second.message();
  FolderLock moved = std::move(*first);
  first.reset();
  EXPECT_EQ(FolderLock(dir).state(), FolderLock::State::kInUse) << "a moved lock is still held";
  moved = FolderLock();
  EXPECT_EQ(FolderLock(dir).state(), FolderLock::State::kHeld) << "a released lock can be taken again";
}

TEST(FolderLock, AFolderThatTakesNoLockIsAWarningAndEveryPathIsShownShort) {
  TestFolder f;
  const std::string file = (f.path / "plain").string();
  std::ofstream(file) << "not a folder";
  const std::string longDir = (f.path / ("\x1b[31m" + std::string(3000, 'd'))).string();
  struct Case {
    std::string dir;
    FolderLock::State state;
    const char* says;
  } cases[] = {
      {file, FolderLock::State::kFailed, "warning: cannot lock the state folder "},
      {longDir, FolderLock::State::kFailed, "\\x1b[31mddd"},
  };
  for (const Case& c : cases) {
    const FolderLock lock(c.dir);
    EXPECT_EQ(lock.state(), c.state);
    EXPECT_NE(lock.message().find(c.says), std::string::npos) << lock.message();
    EXPECT_LT(lock.message().size(), 300u) << lock.message();
  }
}

// ---- Two real programs on one folder

std::string slurpOrEmpty(const fs::path& p) { return fs::exists(p) ? slurp(p.string()) : std::string(); }

// Whether some process holds the lock of `dir` (tried without waiting).
bool heldByAnother(const fs::path& dir) {
  const int fd = ::open((dir / app::kLockFile).c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return false;
  const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(fd);
  return held;
}

// A game that runs in the background, on a folder, until it is killed.
class Holder {
 public:
  Holder(const std::string& args, const std::string& errFile) : errFile_(errFile) {
    const std::string cmd = gameCommand("", args, errFile);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
  }
  ~Holder() { kill(); }
  // Ends it as a crash would: no clean-up of its own runs.
  void kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  bool running() { return pid_ > 0 && ::waitpid(pid_, nullptr, WNOHANG) == 0; }
  std::string err() const { return slurp(errFile_); }

 private:
  std::string errFile_;
  pid_t pid_ = -1;
};

// Waits until the holder has started its table: its journal has grown
// past `before` bytes, which it writes once it holds the folder (probing
// the lock instead could take it from under a holder that is starting).
bool waitUntilHeld(const fs::path& dir, Holder& holder, uintmax_t before) {
  const fs::path journal = dir / "journal.jsonl";
  for (int i = 0; i < 3000 && holder.running(); ++i) {
    std::error_code ec;
    if (fs::file_size(journal, ec) > before && !ec) return heldByAnother(dir);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

TEST(StateFolder, ASecondGameIsRefusedInOneLineAndWritesNothingUntilTheFirstEnds) {
  TestFolder f;
  const fs::path state = f.path / "state", script6 = f.path / "six.txt", script2 = f.path / "two.txt";
  std::ofstream(script6) << "0.1 players 6\n";
  std::ofstream(script2) << "0.1 players 2\n";
  const std::string headless = "--headless --scene 20192020 --state-dir " + state.string();
  ASSERT_EQ(run("", headless + " --script " + script6.string()).status, 0);
  const std::string table = slurpOrEmpty(state / "table.json");
  ASSERT_NE(table.find("Người chơi 6"), std::string::npos) << table;

  const std::string journal = slurpOrEmpty(state / "journal.jsonl");
  Holder first(headless + " --seconds 86400 --dt 0.01", scratch("first_err.txt"));
  ASSERT_TRUE(waitUntilHeld(state, first, journal.size()))
      << "the first game never took the folder: " << first.err();
  const std::string held = slurpOrEmpty(state / "journal.jsonl");
  // A headless run, a scripted window on the same --state-dir, and a
  // window on its default folder (the data folder's own) while it is held:
  // each is refused before it opens anything (no display is needed).
  const fs::path dataState = fs::path(scratch("data")) / "baucua";
  fs::create_directories(dataState);
  Holder dataHolder("--headless --scene GamePlay --seconds 86400 --dt 0.01 --state-dir " + dataState.string(),
                    scratch("data_err.txt"));
  ASSERT_TRUE(waitUntilHeld(dataState, dataHolder, 0)) << dataHolder.err();
  const std::string second[] = {
      headless + " --script " + script2.string(),
      "--scene 20192020 --state-dir " + state.string() + " --script " + script2.string(),
      "--scene 20192020",
  };
  for (const std::string& args : second) {
    SCOPED_TRACE(args);
    const Outcome o = run("-u DISPLAY", args);
    EXPECT_EQ(o.status, 2) << o.err;
    ASSERT_EQ(o.errLines().size(), 1u) << o.err;
    EXPECT_NE(o.err.find("is in use by another game; close that game first or use another --state-dir"),
              std::string::npos)
        << o.err;
  }
  dataHolder.kill();
  EXPECT_EQ(slurpOrEmpty(state / "table.json"), table) << "the second game wrote the table";
  EXPECT_EQ(slurpOrEmpty(state / "journal.jsonl"), held) << "the second game wrote the journal";

  // Killed, the first game leaves the folder free; the next game plays on
  // it, and the journal the two wrote in turn verifies.
  first.kill();
  const Outcome next = run("", headless + " --script " + script2.string());
  EXPECT_EQ(next.status, 0) << next.err;
  EXPECT_EQ(slurpOrEmpty(state / "table.json").find("Người chơi 3"), std::string::npos);
  const Outcome verified = run("", "verify " + (state / "journal.jsonl").string());
  EXPECT_EQ(verified.status, 0) << verified.err;
  for (const char* name : {"data", "first_err.txt", "data_err.txt"}) fs::remove_all(scratch(name));
}

}  // namespace
}  // namespace baucua::test
