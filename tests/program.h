// Test support: the real program, run with the sanitizer settings it
// needs, and a private X server to run it under.
#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace baucua::test {

namespace fs = std::filesystem;

struct Outcome {
  int status = -1;
  std::string err;
  std::vector<std::string> errLines() const {
    std::vector<std::string> v;
    std::istringstream in(err);
    for (std::string l; std::getline(in, l);) v.push_back(l);
    return v;
  }
};

// The scratch paths this test program named, removed when it ends.
struct ScratchPaths {
  std::vector<fs::path> named;
  ~ScratchPaths() {
    std::error_code ec;
    for (const auto& p : named) fs::remove_all(p, ec);
  }
};

inline std::string scratch(const std::string& name) {
  static ScratchPaths paths;
  const fs::path p = fs::temp_directory_path() / ("baucua_window_" + std::to_string(::getpid()) + "_" + name);
  paths.named.push_back(p);
  return p.string();
}

inline std::string slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// For ASan builds (the sanitizer options are ignored otherwise): X11 and
// D-Bus leave a few blocks at exit by design; they are named by library,
// so that a leak made by the game's own code, even through SDL, still
// fails.
constexpr const char* kSystemLeaks =
    "leak:libX11.so\n"
    "leak:libxcb.so\n"
    "leak:libdbus-1.so\n";

// Mesa's software GL driver, loaded by SDL's X11 code with dlopen, is
// unloaded again before the leak check, which then can neither name its
// blocks nor see its globals that still hold them. Preloading it keeps it
// mapped until the end. ASan's runtime has to come first in LD_PRELOAD.
inline std::string keepGlDriverLoaded() {
  std::ifstream maps("/proc/self/maps");
  std::string runtime;
  for (std::string line; runtime.empty() && std::getline(maps, line);)
    if (const size_t at = line.find('/'); at != std::string::npos && line.find("/libasan.so", at) != std::string::npos)
      runtime = line.substr(at);
  if (runtime.empty()) return {};
  for (const char* dir : {"/usr/lib/x86_64-linux-gnu/dri", "/usr/lib64/dri", "/usr/lib/dri"})
    if (fs::exists(std::string(dir) + "/swrast_dri.so"))
      return "LD_PRELOAD='" + runtime + " " + dir + "/swrast_dri.so'";
  return {};
}

// The shell command that runs the game with `env` (env(1) words: "-u NAME"
// or "NAME=VALUE") and `args`, standard output dropped and standard error
// to `errPath`. The sound goes to SDL's dummy device unless `dummyAudio`
// is false. `exec`: the game keeps the shell's process id.
inline std::string gameCommand(const std::string& env, const std::string& args, const std::string& errPath,
                               bool dummyAudio = true) {
  static const std::string sanitizer = [] {
    const std::string path = scratch("lsan.supp");
    std::ofstream(path) << kSystemLeaks;
    return "LSAN_OPTIONS=print_suppressions=0:suppressions=" + path + " " + keepGlDriverLoaded();
  }();
  // The window's default journal goes to a data folder of the test's own.
  // A private X server has no session bus: an address that cannot connect
  // keeps libdbus (SDL's video start asks it) from forking to launch one,
  // a fork that can deadlock in the sanitizer's allocator.
  return "exec env -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR " + env + " XDG_DATA_HOME=" + scratch("data") +
         " DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/baucua-test-bus" +
         (dummyAudio ? " SDL_AUDIODRIVER=dummy " : " ") + sanitizer + " " +
         BAUCUA_BINARY + " " + args + " > /dev/null 2> " + errPath;
}

// Runs the game (see gameCommand) to its end.
inline Outcome run(const std::string& env, const std::string& args, bool dummyAudio = true) {
  const std::string errPath = scratch("err.txt");
  const int raw = std::system(gameCommand(env, args, errPath, dummyAudio).c_str());
  Outcome o;
  o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  o.err = slurp(errPath);
  fs::remove(errPath);
  return o;
}

struct Ended : Outcome {
  int signal = 0;         // that ended it, when status is -1
  bool timedOut = false;  // ended with SIGKILL at the time limit
  double seconds = 0;     // from the start, or from `sig` when sent
};

// Runs the game (see gameCommand) for at most `limit` seconds; with `sig`,
// sends it that signal `signalAfter` seconds after the start.
inline Ended runTimed(const std::string& env, const std::string& args, double limit, int sig = 0,
                      double signalAfter = 0) {
  const std::string errPath = scratch("timed_err.txt");
  const std::string cmd = gameCommand(env, args, errPath);
  using Clock = std::chrono::steady_clock;
  auto begin = Clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  Ended e;
  int raw = 0;
  bool signalled = sig == 0;
  for (;;) {
    const pid_t done = ::waitpid(pid, &raw, WNOHANG);
    if (done == pid) break;
    const double t = std::chrono::duration<double>(Clock::now() - begin).count();
    if (!signalled && t >= signalAfter) {
      ::kill(pid, sig);
      signalled = true;
      begin = Clock::now();
    } else if (t >= limit) {
      ::kill(pid, SIGKILL);
      e.timedOut = true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  e.seconds = std::chrono::duration<double>(Clock::now() - begin).count();
  e.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  e.signal = WIFSIGNALED(raw) ? WTERMSIG(raw) : 0;
  e.err = slurp(errPath);
  fs::remove(errPath);
  return e;
}

// An X server of our own on a free display, for the life of the object.
class PrivateX {
 public:
  PrivateX() {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');)
      if (!dir.empty() && ::access((dir + "/Xvfb").c_str(), X_OK) == 0) {
        binary_ = dir + "/Xvfb";
        break;
      }
    if (binary_.empty()) return;
    int fds[2];
    if (::pipe(fds) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      ::freopen("/dev/null", "w", stderr);
      ::freopen("/dev/null", "w", stdout);
      // -displayfd: the server picks a free display and writes its number
      // once it accepts connections.
      ::execl(binary_.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1080x1920x24", "-nolisten", "tcp",
              static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    while (pid_ > 0 && ::poll(&p, 1, 20000) > 0) {
      char c;
      if (::read(fds[0], &c, 1) != 1 || c == '\n') break;
      number += c;
    }
    ::close(fds[0]);
    if (!number.empty()) display_ = ":" + number;
  }
  ~PrivateX() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  PrivateX(const PrivateX&) = delete;
  PrivateX& operator=(const PrivateX&) = delete;

  bool installed() const { return !binary_.empty(); }
  const std::string& display() const { return display_; }

 private:
  std::string binary_;
  std::string display_;
  pid_t pid_ = -1;
};

#define NEED_X(x)                                                              \
  if (!(x).installed()) GTEST_SKIP() << "no Xvfb on PATH (package xvfb)"; \
  ASSERT_FALSE((x).display().empty()) << "Xvfb did not start"

inline std::string display(const PrivateX& x) { return "DISPLAY=" + x.display(); }

}  // namespace baucua::test
