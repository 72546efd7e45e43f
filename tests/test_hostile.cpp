// The program against hostile input: every run ends promptly with a clear
// status, error lines stay short and printable, a failed write is an
// error, and memory stays flat however many dumps a run makes.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace baucua::test {
namespace {

namespace fs = std::filesystem;

struct Ran {
  int status = -1;  // exit status; -1 killed (by the time limit or a signal)
  std::string err;
  long peakKb = 0;
};

std::string scratch(const std::string& name) {
  return (fs::temp_directory_path() / ("baucua_hostile_" + std::to_string(::getpid()) + "_" + name)).string();
}

// Runs `sh -c` on the command with the program's path in $B, standard
// output to `out`, a time limit of `seconds`.
Ran run(const std::string& command, const std::string& out = "/dev/null", int seconds = 20) {
  const std::string errPath = scratch("err");
  const std::string line = "B=" + std::string(BAUCUA_BINARY) + "; exec timeout -s KILL " + std::to_string(seconds) +
                           " " + command + " > " + out + " 2> " + errPath;
  Ran r;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::execl("/bin/sh", "sh", "-c", line.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int raw = 0;
  rusage usage{};
  ::wait4(pid, &raw, 0, &usage);
  r.status = WIFEXITED(raw) && WEXITSTATUS(raw) != 137 ? WEXITSTATUS(raw) : -1;
  r.peakKb = usage.ru_maxrss;
  std::ifstream in(errPath);
  std::stringstream s;
  s << in.rdbuf();
  r.err = s.str();
  fs::remove(errPath);
  return r;
}

TEST(Hostile, EveryRunEndsPromptlyWithAClearStatus) {
  const std::string farScript = scratch("far.txt");
  std::ofstream(farScript) << "1e300 press play\n";
  struct Case {
    std::string command;
    int status;
    const char* mentions;  // in the one error line; empty when none is expected
  } cases[] = {
      {"$B --headless --scene MenuScene --dump-every 1e-20 --seconds 0.1", 0, ""},
      {"$B --headless --scene MenuScene --seconds 1e308", 2, "--seconds"},
      {"$B --headless --scene MenuScene --seconds 86401", 2, "86400"},
      {"$B --headless --scene GamePlay --script " + farScript, 2, "line 1"},
      {"$B --headless --scene GamePlay --dt 1e-9 --seconds 100", 2, "frames"},
      {"$B --headless --scene 20192020 --dump", 1, "cannot write"},  // to /dev/full, below
      {"$B --headless --scene GamePlay --script ''", 2, "--script"},
      {"$B --screenshot '' --scene GamePlay", 2, "--screenshot"},
      {"$B --headless --scene ''", 2, "--scene"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    const bool full = c.status == 1;
    const Ran r = run(c.command, full ? "/dev/full" : "/dev/null");
    EXPECT_EQ(r.status, c.status) << r.err;
    if (*c.mentions) {
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
      EXPECT_NE(r.err.find(c.mentions), std::string::npos) << r.err;
    } else {
      EXPECT_EQ(r.err, "");
    }
  }
  fs::remove(farScript);
}

// A script must be a regular file of at most 1 MB: a device, a FIFO with no
// writer or a huge file is refused at once, by name.
TEST(Hostile, ScriptsThatNeverEndOrBlockAreRefused) {
  const std::string fifo = scratch("fifo"), big = scratch("big.txt"), link = scratch("zero-link");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::ofstream(big) << std::string(2'000'000, '#');
  fs::create_symlink("/dev/zero", link);
  const std::pair<std::string, const char*> cases[] = {
      {"/dev/zero", "not a regular file"}, {"/dev/urandom", "not a regular file"}, {link, "not a regular file"},
      {fifo, "not a regular file"},        {big, "larger than"},
  };
  for (const auto& [path, mentions] : cases) {
    SCOPED_TRACE(path);
    const Ran r = run("$B --headless --scene GamePlay --script " + path, "/dev/null", 10);
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find(mentions), std::string::npos) << r.err;
  }
  for (const auto& p : {fifo, big, link}) fs::remove(p);
}

TEST(Hostile, ErrorLinesShowAShortPrintableExcerptOfWhatCameIn) {
  const std::string script = scratch("raw.txt");
  struct Case {
    std::string text;
    const char* mentions;
  } cases[] = {
      {"0.1 press \x01play\x1b[31m\n", "\\x01play\\x1b[31m"},
      {"0.1 shake " + std::string(1'000'000, 'x') + "\n", "..."},
      {"0.1 press play\n0.2 \xff\xfe garbage\n", "line 2"},
  };
  for (const Case& c : cases) {
    std::ofstream(script, std::ios::binary | std::ios::trunc) << c.text;
    const Ran r = run("$B --headless --scene GamePlay --script " + script);
    EXPECT_EQ(r.status, 2);
    EXPECT_LT(r.err.size(), 500u);
    EXPECT_NE(r.err.find(c.mentions), std::string::npos) << r.err;
    for (char ch : r.err.substr(0, r.err.size() - 1))
      EXPECT_TRUE(static_cast<unsigned char>(ch) >= 0x20 && ch != 0x7f) << int(static_cast<unsigned char>(ch));
  }
  fs::remove(script);
}

// A value from the command line that a message names is shown as a short
// excerpt with its control bytes escaped, however long it is; an option
// the run cannot use is refused, and a failed write of the help or of a
// verdict is an error.
TEST(Hostile, MessagesAboutTheCommandLineStayShortAndPrintable) {
  const std::string journal = scratch("made.jsonl");
  ASSERT_EQ(run("$B --headless --scene GamePlay --seconds 0 --journal " + journal).status, 0);
  const std::string longText = "$(printf 'a\\033[31m\\001')$(head -c 100000 /dev/zero | tr '\\0' x)";
  const std::string longPath = "/tmp/$(printf '\\001')$(head -c 5000 /dev/zero | tr '\\0' y)/j.jsonl";
  // A state folder deep enough for a path of 2.4 kB, holding a table that is not one.
  std::string deep = scratch("deep") + "/\x01";
  for (int i = 0; i < 12; ++i) deep += "/" + std::string(200, 'z');
  fs::create_directories(deep);
  std::ofstream(deep + "/table.json") << "not a table";
  struct Case {
    std::string command;
    int status;
    const char* mentions;
    std::string out = "/dev/null";
  } cases[] = {
      {"$B --headless --scene \"" + longText + "\"", 2, "unknown scene \"a\\x1b[31m\\x01xxx"},
      {"$B --scene \"" + longText + "\"", 2, "unknown scene \"a\\x1b[31m\\x01xxx"},
      {"$B --headless --scene GamePlay --seconds 0 --journal \"" + longPath + "\"", 0, "journal /tmp/\\x01yyy"},
      {"$B --headless --scene GamePlay --seconds 0 --state-dir \"" + longPath + "\"", 1, "state folder /tmp/\\x01yyy"},
      {"$B --headless --scene GamePlay --seconds 0 --state-dir '" + deep + "'", 0, "\\x01/zzz"},
      {"$B --headless --scene GamePlay --assets /nonexistent", 2, "--assets"},
      {"$B --headless --scene GamePlay --script \"" + longPath + "\"", 2, "script file /tmp/\\x01yyy"},
      {"$B \"--" + longText + "\"", 2, "unknown option \"--a\\x1b[31m\\x01xxx"},
      {"$B --help", 1, "cannot write", "/dev/full"},
      {"$B verify " + journal, 1, "cannot write", "/dev/full"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command.substr(0, 120));
    const Ran r = run(c.command, c.out);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    if (r.err.empty()) continue;
    EXPECT_LT(r.err.size(), 600u) << r.err;
    EXPECT_NE(r.err.find(c.mentions), std::string::npos) << r.err;
    for (char ch : r.err.substr(0, r.err.size() - 1))
      EXPECT_TRUE(static_cast<unsigned char>(ch) >= 0x20 && ch != 0x7f) << int(static_cast<unsigned char>(ch));
  }
  fs::remove(journal);
  fs::remove_all(scratch("deep"));
}

TEST(Hostile, MemoryStaysFlatInALongRunWithADumpEveryFrame) {
  // Under AddressSanitizer freed blocks wait in a quarantine of up to
  // 256 MB before reuse; a small one keeps the peak about what the program
  // holds (the option means nothing to other builds).
  const std::string run = "env ASAN_OPTIONS=\"$ASAN_OPTIONS:quarantine_size_mb=1:thread_local_quarantine_size_kb=64\" "
                          "$B --headless --scene 20192020 --dump-every 0.001 --seconds ";
  const Ran shortRun = test::run(run + "5");
  const Ran longRun = test::run(run + "60", "/dev/null", 120);
  ASSERT_EQ(shortRun.status, 0) << shortRun.err;
  ASSERT_EQ(longRun.status, 0) << longRun.err;
  // 3600 dumps of several kB each: held in memory they would add tens of MB.
  EXPECT_LT(longRun.peakKb - shortRun.peakKb, 6 * 1024) << shortRun.peakKb << " kB, then " << longRun.peakKb << " kB";
}

}  // namespace
}  // namespace baucua::test
