// The page's raster workers: see web_raster.h. The worker's side is a few
// plain functions reached through the module's function table by their
// indices (function pointers here), which the worker's instance shares
// with this one, so that no export name is needed.
#include "app/platform/web_raster.h"

#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/sdl/svg_raster.h"

// emmalloc's own fresh start (emscripten/system/lib/emmalloc.c), which its
// header leaves out.
extern "C" void emmalloc_blank_slate_from_orbit();

namespace baucua::app::web {
namespace {

using engine::sdl::RasterJob;
using Done = std::function<void(std::vector<RasterJob>)>;

// ---- The worker's side: called in a worker's instance, never here.

// A worker's instance runs none of the module's constructors (they are the
// page's): its allocator, which the rasteriser alone needs, starts here.
void rasterStart() { emmalloc_blank_slate_from_orbit(); }

void* rasterAlloc(int bytes) { return bytes > 0 ? std::malloc(size_t(bytes)) : nullptr; }

// Rasterises the SVG text [svg, svg + length) at width x height in
// `format`. out: the surface, its pixels, pitch, width and height. 0 when
// made (the surface is the caller's, for rasterRelease), else 1.
int rasterPicture(const char* svg, int length, int width, int height, int format, int32_t* out) {
  RasterJob job;
  job.svg = std::string_view(svg, size_t(length));
  job.width = width;
  job.height = height;
  job.format = uint32_t(format);
  engine::sdl::rasteriseAll({&job, 1}, 0);
  if (!job.result) return 1;
  out[0] = int32_t(reinterpret_cast<intptr_t>(job.result));
  out[1] = int32_t(reinterpret_cast<intptr_t>(job.result->pixels));
  out[2] = job.result->pitch;
  out[3] = job.result->w;
  out[4] = job.result->h;
  return 0;
}

void rasterRelease(SDL_Surface* surface, void* a, void* b) {
  SDL_FreeSurface(surface);
  std::free(a);
  std::free(b);
}

// The worker's side's entry points, as the function table's indices:
// 0 starts a worker's instance, 1 allocates, 2 rasterises, 3 releases; -1
// past them.
int entryPoint(int k) {
  switch (k) {
    case 0: return int(reinterpret_cast<intptr_t>(&rasterStart));
    case 1: return int(reinterpret_cast<intptr_t>(&rasterAlloc));
    case 2: return int(reinterpret_cast<intptr_t>(&rasterPicture));
    case 3: return int(reinterpret_cast<intptr_t>(&rasterRelease));
    default: return -1;
  }
}

// ---- The page's side.

// Takes over the page's raster workers (web/index.html starts them with
// the page and hands them the compiled module); returns how many there are.
EM_JS(int, pageStartRasterWorkers, (int start, int alloc, int picture, int release), {
  const workers = Module.rasterWorkers;
  if (!workers || !workers.length) return 0;
  const r = { workers, entry: [start, alloc, picture, release], pixels: workers.map(() => 0), tasks: new Map() };
  const fail = (w) => {
    for (const task of Array.from(r.tasks.keys()))
      if (r.tasks.get(task) === w) {
        r.tasks.delete(task);
        Module._baucuaRasterDone(task, 0);
      }
  };
  const arrived = (m) => {
    if (!r.tasks.delete(m.task)) return;
    const a = m.answer;
    const at = a ? Module._baucuaRasterTarget(m.task, a.width, a.height) : 0;
    if (at) {
      const pitch = Module._baucuaRasterPitch(m.task), row = a.width * 4;
      if (pitch == row) HEAPU8.set(a.pixels, at);
      else for (let y = 0; y < a.height; ++y) HEAPU8.set(a.pixels.subarray(y * row, y * row + row), at + y * pitch);
    }
    Module._baucuaRasterDone(m.task, at ? 1 : 0);
  };
  for (const w of workers) {
    w.onmessage = (e) => arrived(e.data);
    w.onerror = (e) => { e.preventDefault(); fail(w); };
    if (!Module.rasterEntry) w.postMessage({ warm: r.entry });  // the page has not already
  }
  Module.baucuaRaster = r;
  return r.workers.length;
});

// Sends one picture's SVG text to the worker with the fewest pixels to make.
EM_JS(void, pagePostPicture, (int task, const char* svg, int length, int width, int height, int format), {
  const r = Module.baucuaRaster;
  let k = 0;
  for (let i = 1; i < r.workers.length; ++i) if (r.pixels[i] < r.pixels[k]) k = i;
  r.pixels[k] += width * height;
  const w = r.workers[k];
  r.tasks.set(task, w);
  w.postMessage({ task, entry: r.entry, svg: HEAPU8.slice(svg, svg + length), width, height, format });
});

EM_JS(void, pageStopRasterWorkers, (), {
  const r = Module.baucuaRaster;
  if (!r) return;
  for (const w of r.workers) w.terminate();
  Module.baucuaRaster = Module.rasterWorkers = null;
});

// One batch: the jobs, each sent whole to a worker (the same pixels as made
// here; a picture cut in strips would not be), by task number.
struct Batch {
  std::vector<RasterJob> jobs;
  std::vector<char> failed;
  size_t waiting = 0;  // jobs not answered yet
  Done done;
};

int workers = 0;
std::unique_ptr<Batch> batch;

// A picture sent ahead of the batch (rasterAhead): its task number is
// kAheadTask and its index here. Its answer waits in job.result until a
// job of the batch takes it, or goes to that job as it comes.
struct Ahead {
  engine::sdl::RasterJob job;
  bool answered = false;
  bool failed = false;
  int takenBy = -1;  // the batch's job that has it, or waits for it
};
constexpr int kAheadTask = 1 << 20;
std::vector<Ahead> ahead;

bool sameJob(const RasterJob& a, const RasterJob& b) {
  return a.width == b.width && a.height == b.height && a.format == b.format && a.svg == b.svg;
}

// Gives batch job `j` the picture sent ahead for it, if one was: true
// when it needs sending no more (answered, failed or on its way).
bool takeAhead(Batch& b, size_t j) {
  for (Ahead& a : ahead) {
    if (a.takenBy >= 0 || !sameJob(a.job, b.jobs[j])) continue;
    a.takenBy = int(j);
    if (!a.answered) return true;
    b.jobs[j].result = std::exchange(a.job.result, nullptr);
    if (a.failed) b.failed[j] = 1;
    --b.waiting;
    return true;
  }
  return false;
}

// Every job has answered: one a worker failed is made here, and the batch
// goes back. The workers end with it.
void finish() {
  std::unique_ptr<Batch> b = std::move(batch);
  pageStopRasterWorkers();
  workers = 0;
  for (Ahead& a : ahead) SDL_FreeSurface(a.job.result);  // those no job took
  ahead.clear();
  for (size_t j = 0; j < b->jobs.size(); ++j)
    if (b->failed[j]) {
      SDL_FreeSurface(b->jobs[j].result);
      b->jobs[j].result = nullptr;
      engine::sdl::rasteriseAll({&b->jobs[j], 1}, 0);
    }
  b->done(std::move(b->jobs));
}

void offload(std::vector<RasterJob> jobs, Done done) {
  if (batch || workers == 0) {  // the workers are gone: made here, now
    engine::sdl::rasteriseAll(jobs, 0);
    done(std::move(jobs));
    return;
  }
  batch = std::make_unique<Batch>();
  Batch& b = *batch;
  b.jobs = std::move(jobs);
  b.done = std::move(done);
  b.failed.assign(b.jobs.size(), 0);
  b.waiting = b.jobs.size();
  // Largest first, each to the worker with the least to do.
  std::vector<size_t> order(b.jobs.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  const auto area = [&](size_t i) { return long(b.jobs[i].width) * b.jobs[i].height; };
  std::sort(order.begin(), order.end(), [&](size_t x, size_t y) { return area(x) > area(y); });
  for (const size_t j : order) {
    RasterJob& job = b.jobs[j];
    job.result = nullptr;
    job.error.clear();
    job.failure = RasterJob::Failure::kNone;
    job.pieces = 1;
    if (takeAhead(b, j)) continue;
    pagePostPicture(int(j), job.svg.data(), int(job.svg.size()), job.width, job.height, int(job.format));
  }
  if (b.waiting == 0) finish();
}

// A surface whose pixels are not cleared first, as SDL's own are (some
// 3 ms for the background): the page writes every row of it. Its pixels
// are SDL's to free with it.
SDL_Surface* unclearedSurface(int width, int height, uint32_t format) {
  const size_t pitch = size_t(width) * 4;
  void* pixels = SDL_malloc(pitch * size_t(height));
  if (!pixels) return nullptr;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, int(pitch), format);
  if (!s) {
    SDL_free(pixels);
    return nullptr;
  }
  s->flags &= ~SDL_PREALLOC;
  return s;
}

Ahead* aheadOf(int task) {
  return task >= kAheadTask && size_t(task - kAheadTask) < ahead.size() ? &ahead[size_t(task - kAheadTask)] : nullptr;
}

// The job a task's answer is for: a batch's, or one sent ahead and not
// answered yet.
RasterJob* taskJob(int task) {
  if (Ahead* a = aheadOf(task)) return a->answered ? nullptr : &a->job;
  return batch && task >= 0 && size_t(task) < batch->jobs.size() ? &batch->jobs[size_t(task)] : nullptr;
}

}  // namespace

bool startRasterWorkers() {
  workers = pageStartRasterWorkers(entryPoint(0), entryPoint(1), entryPoint(2), entryPoint(3));
  return workers > 0;
}

void rasterAhead(const RasterJob& job) {
  if (workers == 0 || batch) return;
  Ahead a;
  a.job.svg = job.svg;
  a.job.width = job.width;
  a.job.height = job.height;
  a.job.format = job.format;
  ahead.push_back(a);
  pagePostPicture(kAheadTask + int(ahead.size() - 1), job.svg.data(), int(job.svg.size()), job.width, job.height,
                  int(job.format));
}

decltype(ShellPlatform::rasterElsewhere) rasterElsewhere() {
  if (workers == 0) return {};
  return offload;
}

}  // namespace baucua::app::web

// The rasteriser's entry points for the workers (entryPoint), which
// web/index.html asks for as the module is instantiated, before main()
// runs: they are function pointers, constant, so no constructor need have
// run.
extern "C" EMSCRIPTEN_KEEPALIVE int baucuaRasterEntry(int k) { return baucua::app::web::entryPoint(k); }

// Where the page writes a job's picture of width x height pixels, rows
// baucuaRasterPitch apart: its surface, made at the size that came (the
// rasteriser may make a side a pixel more than asked); null for a size
// further off, or a task answered already.
extern "C" EMSCRIPTEN_KEEPALIVE uint8_t* baucuaRasterTarget(int task, int width, int height) {
  using namespace baucua::app::web;
  RasterJob* job = taskJob(task);
  if (!job || job->result || width < job->width || width > job->width + 1 || height < job->height ||
      height > job->height + 1)
    return nullptr;
  job->result = unclearedSurface(width, height, job->format);
  return job->result ? static_cast<uint8_t*>(job->result->pixels) : nullptr;
}

extern "C" EMSCRIPTEN_KEEPALIVE int baucuaRasterPitch(int task) {
  using namespace baucua::app::web;
  const RasterJob* job = taskJob(task);
  return job && job->result ? job->result->pitch : 0;
}

// A job's picture is in (ok) or failed; the last one hands the batch back.
// One sent ahead waits for its job, or goes to the job that waits for it.
extern "C" EMSCRIPTEN_KEEPALIVE void baucuaRasterDone(int task, int ok) {
  using namespace baucua::app::web;
  if (!taskJob(task)) return;
  if (Ahead* a = aheadOf(task)) {
    a->answered = true;
    a->failed = !ok;
    if (a->failed) {
      SDL_FreeSurface(a->job.result);
      a->job.result = nullptr;
    }
    if (a->takenBy < 0 || !batch) return;
    const size_t j = size_t(a->takenBy);
    batch->jobs[j].result = std::exchange(a->job.result, nullptr);
    task = int(j);
  }
  if (!ok) batch->failed[size_t(task)] = 1;
  if (--batch->waiting == 0) finish();
}
