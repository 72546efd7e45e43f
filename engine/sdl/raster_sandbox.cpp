/*
 * Runs SVG jobs in child processes and turns whatever happens to a child into a result or an error
 * on the job. rasteriseAll hands out jobs through a shared counter to threads that each own one
 * Worker slot; run starts the slot's process if there is none, sends the request, and reads the
 * reply against a deadline. A picture that the worker itself refuses leaves the process in place
 * for the next job. A timeout, a stop or a broken exchange ends it, and the emptied slot gets a
 * new process when it is next used.
 */
#include "engine/sdl/raster_sandbox.h"

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <utility>

#include "engine/sdl/raster_wire.h"

extern char** environ;

namespace engine::sdl {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kStopPollMs = 50;

enum class Wait { kDone, kClosed, kTimedOut, kStopped };

// Reads exactly `bytes` before `deadline`, asking `stop` between polls.
Wait readWithin(int fd, void* data, size_t bytes, Clock::time_point deadline, const std::function<bool()>& stop) {
  auto* p = static_cast<char*>(data);
  while (bytes > 0) {
    if (stop && stop()) return Wait::kStopped;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // Whole milliseconds: with less than 1 ms left the count is 0, which is already a timeout.
    if (left <= 0) return Wait::kTimedOut;
    pollfd pfd{fd, POLLIN, 0};
    const int ready = ::poll(&pfd, 1, int(std::min<long long>(left, kStopPollMs)));
    if (ready < 0 && errno != EINTR) return Wait::kClosed;
    if (ready <= 0) continue;
    // MSG_DONTWAIT, because a blocking recv after a false wake-up from poll would wait past the
    // deadline and ask stop no more.
    const ssize_t n = ::recv(fd, p, bytes, MSG_DONTWAIT);
    if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
    if (n <= 0) return Wait::kClosed;
    p += n;
    bytes -= size_t(n);
  }
  return Wait::kDone;
}

std::string tookTooLong(double seconds) {
  char s[80];
  std::snprintf(s, sizeof s, "the SVG rasteriser took more than %g s on it", seconds);
  return s;
}

// What became of a worker that closed its socket, once it has ended.
std::string endedText(int status, double seconds) {
  if (WIFSIGNALED(status)) {
    const int sig = WTERMSIG(status);
    // The worker ran into the processor limit it sets on itself; told in the same words as a
    // wall-clock timeout.
    if (sig == SIGXCPU) return tookTooLong(seconds);
    return "the SVG rasteriser crashed on it (" + std::string(strsignal(sig)) + ")";
  }
  // A sanitizer that caught the fault exits instead.
  if (WIFEXITED(status))
    return "the SVG rasteriser crashed on it (it exited with status " + std::to_string(WEXITSTATUS(status)) + ")";
  return "the SVG rasteriser stopped answering";
}

// Takes the worker's pixels (ABGR8888, packed) into a surface of the job's format.
SDL_Surface* receivePixels(int fd, int width, int height, uint32_t format, Clock::time_point deadline,
                           const std::function<bool()>& stop, Wait& wait) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ABGR8888);
  if (!s) {
    // The pixels stay unread in the socket, so this worker cannot take another request; kClosed
    // makes run end it.
    wait = Wait::kClosed;
    return nullptr;
  }
  wait = Wait::kDone;
  // Row by row, since the wire has rows packed while the surface's pitch may be more than width *
  // 4.
  for (int y = 0; y < height && wait == Wait::kDone; ++y)
    wait = readWithin(fd, static_cast<char*>(s->pixels) + long(y) * s->pitch, size_t(width) * 4, deadline, stop);
  if (wait != Wait::kDone || format == SDL_PIXELFORMAT_ABGR8888) {
    if (wait != Wait::kDone) SDL_FreeSurface(std::exchange(s, nullptr));
    return s;
  }
  // If this fails the result is null with wait still kDone, which is how run knows to keep the
  // worker.
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, format, 0);
  SDL_FreeSurface(s);
  return converted;
}

}  // namespace

RasterSandbox::RasterSandbox(std::vector<std::string> command, SandboxLimits limits)
    : command_(std::move(command)), limits_(limits) {
  // The limits become the last two words, the args of runRasterWorker: by default "1073741824" and
  // "10.000000".
  command_.push_back(std::to_string(limits_.bytes));
  command_.push_back(std::to_string(limits_.seconds));
}

RasterSandbox::~RasterSandbox() {
  for (Worker& w : workers_) end(w);
}

bool RasterSandbox::start(Worker& w, std::string& why) const {
  int fds[2];
  // Close-on-exec keeps both ends out of workers that other threads spawn meanwhile; a stray copy
  // of the far end would hide the end of file when this worker dies.
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) {
    why = std::string("cannot start the SVG rasteriser (") + std::strerror(errno) + ")";
    return false;
  }
  posix_spawn_file_actions_t files;
  posix_spawnattr_t attr;
  posix_spawn_file_actions_init(&files);
  posix_spawnattr_init(&attr);
  // Its socket on 0, nothing on 1 and 2: what a crash there prints (a
  // sanitizer's report too) is the game's to tell, in one line.
  posix_spawn_file_actions_adddup2(&files, fds[1], 0);
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
#ifndef __EMSCRIPTEN__  // a web page starts no processes; this only has to compile there
  posix_spawn_file_actions_addclosefrom_np(&files, 3);
#endif
  // Its own process group, so that ^C at a terminal reaches the game,
  // which then ends the worker, rather than both at once; default signals.
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  posix_spawnattr_setpgroup(&attr, 0);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &all);
  std::vector<char*> argv;
  for (const std::string& word : command_) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  // posix_spawn returns the error number itself rather than setting errno.
  const int error = ::posix_spawn(&pid, argv[0], &files, &attr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  posix_spawnattr_destroy(&attr);
  ::close(fds[1]);
  // With our copy of fds[1] closed, the worker's death shows as end of file on fds[0].
  if (error != 0) {
    ::close(fds[0]);
    why = "cannot start the SVG rasteriser " + command_[0] + " (" + std::strerror(error) + ")";
    return false;
  }
  w.pid = pid;
  w.fd = fds[0];
  return true;
}

// Does nothing to an empty slot, so run may call it after reap, which has cleared both fields.
void RasterSandbox::end(Worker& w) {
  if (w.fd >= 0) ::close(w.fd);
  if (w.pid > 0) {
    ::kill(w.pid, SIGKILL);
    while (::waitpid(w.pid, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  w = Worker{};
}

// The wait status of a worker that closed its socket: it is ending, or
// has, and the way it ended is the news. One that lingers is ended.
int RasterSandbox::reap(Worker& w) {
  ::close(std::exchange(w.fd, -1));
  int status = 0;
  for (int i = 0; i < 50; ++i) {
    const pid_t done = ::waitpid(w.pid, &status, WNOHANG);
    if (done == w.pid || (done < 0 && errno != EINTR)) {
      // Once collected, the pid may be given to another process; forgetting it keeps end from
      // killing that one.
      w.pid = -1;
      return status;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ::kill(w.pid, SIGKILL);
  while (::waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
  }
  w.pid = -1;
  return status;
}

void RasterSandbox::run(Worker& w, RasterJob& job, const std::function<bool()>& stop) const {
  auto fail = [&](RasterJob::Failure f, std::string why) {
    job.failure = f;
    job.error = std::move(why);
  };
  // The worker exits on a request outside these limits, so checking them here spares it a restart.
  if (job.width <= 0 || job.height <= 0 || job.width > wire::kMaxSide || job.height > wire::kMaxSide)
    return fail(RasterJob::Failure::kPicture, "no size");
  if (job.svg.size() > wire::kMaxSvgBytes) return fail(RasterJob::Failure::kPicture, "too large");
  if (stop && stop()) return fail(RasterJob::Failure::kStopped, "stopped");
  std::string why;
  if (w.pid < 0 && !start(w, why)) return fail(RasterJob::Failure::kWorker, why);

  // One deadline for the header and what follows it: if the header takes 7 s of 10, the pixels
  // have 3 s left.
  const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                           std::chrono::duration<double>(limits_.seconds));
  wire::Request q;
  q.width = job.width;
  q.height = job.height;
  q.svgBytes = job.svg.size();
  wire::Reply r;
  // Stays kClosed when a write fails, so that reap finds out how the worker ended.
  Wait wait = Wait::kClosed;
  if (wire::writeAll(w.fd, &q, sizeof q) && wire::writeAll(w.fd, job.svg.data(), job.svg.size()))
    wait = readWithin(w.fd, &r, sizeof r, deadline, stop);
  // Checked before these numbers size a surface or a string. A job of 100 x 50 may come back as
  // 101 x 51 at most.
  const bool sane = r.magic == wire::kReplyMagic &&
                    (r.ok ? r.width > 0 && r.height > 0 && r.width <= job.width + wire::kOverSize &&
                                r.height <= job.height + wire::kOverSize
                          : r.errorBytes <= wire::kMaxErrorBytes);
  // After a bad header nobody knows where the next message begins, so the worker is given up.
  if (wait == Wait::kDone && !sane) wait = Wait::kClosed;
  if (wait == Wait::kDone && r.ok) {
    job.result = receivePixels(w.fd, r.width, r.height, job.format, deadline, stop, wait);
  } else if (wait == Wait::kDone) {
    std::string text(size_t(r.errorBytes), '\0');
    wait = readWithin(w.fd, text.data(), text.size(), deadline, stop);
    if (wait == Wait::kDone) return fail(RasterJob::Failure::kPicture, text.empty() ? "cannot rasterise" : text);
  }
  if (wait == Wait::kDone) {
    if (job.result) return;
    // The pixels arrived but would not convert: the worker is fine.
    return fail(RasterJob::Failure::kPicture, SDL_GetError());
  }
  int status = 0;
  // reap goes first, because end throws away the wait status that endedText needs.
  if (wait == Wait::kClosed) status = reap(w);
  end(w);
  if (wait == Wait::kStopped) return fail(RasterJob::Failure::kStopped, "stopped");
  if (wait == Wait::kTimedOut)
    return fail(RasterJob::Failure::kWorker, tookTooLong(limits_.seconds));
  fail(RasterJob::Failure::kWorker, endedText(status, limits_.seconds));
}

void RasterSandbox::rasteriseAll(std::span<RasterJob> jobs, unsigned workers, const std::function<bool()>& stop) {
  const std::lock_guard<std::mutex> lock(busy_);
  for (RasterJob& job : jobs) {
    job.result = nullptr;
    job.error.clear();
    job.pieces = 1;
    job.failure = RasterJob::Failure::kNone;
  }
  // 4 workers for 3 jobs give 3; no workers or no jobs give 1, so that workers_[0] below exists.
  const size_t n = std::max<size_t>(1, std::min<size_t>(workers, jobs.size()));
  // Grown before any thread starts, since the threads hold references into the vector. It never
  // shrinks, so slots past n keep their processes.
  if (workers_.size() < n) workers_.resize(n);
  std::atomic<size_t> next{0};
  auto work = [&](Worker& w) {
    // fetch_add gives each index to one thread, so jobs need no lock. After a stop the loop still
    // visits the jobs left, so that run marks them as failed.
    for (size_t i; (i = next.fetch_add(1)) < jobs.size();) run(w, jobs[i], stop);
  };
  std::vector<std::thread> pool;
  for (size_t t = 1; t < n; ++t) pool.emplace_back(work, std::ref(workers_[t]));
  // The calling thread serves slot 0, so n workers need n - 1 extra threads; stop may be called
  // from all of them at once.
  work(workers_[0]);
  for (std::thread& t : pool) t.join();
}

}  // namespace engine::sdl
