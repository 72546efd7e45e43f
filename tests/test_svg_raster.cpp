// SVG rasterising: in this process, a large picture cut into strips across
// threads joins without a seam, and a picture cut short is refused without
// a leak (run under the asan preset to check the latter); in worker
// processes, pictures that crash or hang the rasteriser fail alone, and a
// good one comes out as it does in this process, at any size.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "engine/sdl/raster_sandbox.h"
#include "engine/sdl/raster_worker.h"
#include "engine/sdl/svg_raster.h"
#include "engine/sdl/view.h"
#include "hostile_svg.h"

namespace baucua::test {
namespace {

using engine::sdl::RasterJob;

// Sharp vertical edges at fractional columns in every strip (a picture
// shifted by one column differs by far more than 2 there), long slanted
// edges that cross every strip, a gradient and circles centred on the
// strips' joins. The view box is half the pixel size, so the strips' view
// boxes are scaled too.
std::string stripedPicture() {
  std::ostringstream s;
  s << R"(<svg xmlns="http://www.w3.org/2000/svg" width="1080" height="1920" viewBox="0 0 540 960">)"
    << R"(<defs><radialGradient id="g" cx="270" cy="480" r="400" gradientUnits="userSpaceOnUse">)"
    << R"(<stop offset="0" stop-color="#102040"/><stop offset="1" stop-color="#f0c020"/></radialGradient></defs>)"
    << R"svg(<rect width="540" height="960" fill="url(#g)"/>)svg";
  for (double x = 0.33; x < 540; x += 3.71)
    s << R"(<rect x=")" << x << R"(" y="0" width="1.87" height="200" fill="#fff"/>)";
  s << R"(<polygon points="200,0 540,300 300,960 0,700" fill="#c02040" fill-opacity="0.8"/>)";
  for (int k = 1; k < 8; ++k) s << R"(<circle cx=")" << k * 67.5 << R"(" cy="600" r="17.3" fill="#20a040"/>)";
  s << "</svg>";
  return s.str();
}

SDL_Surface* rgba(SDL_Surface* s) {
  if (!s) return nullptr;
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  return c;
}

// The largest difference of one channel, premultiplied by alpha, between
// two RGBA32 surfaces, and the first column where it is. (nanosvg gives a
// transparent pixel the colour of its neighbours, which a strip's edge
// lacks; premultiplied, no transparent pixel counts.)
int maxDifference(const SDL_Surface* a, const SDL_Surface* b, int& column) {
  int worst = 0;
  column = -1;
  for (int y = 0; y < a->h; ++y) {
    const auto* pa = static_cast<const uint8_t*>(a->pixels) + y * a->pitch;
    const auto* pb = static_cast<const uint8_t*>(b->pixels) + y * b->pitch;
    for (int x = 0; x < a->w; ++x, pa += 4, pb += 4)
      for (int k = 0; k < 4; ++k) {
        const int va = k == 3 ? pa[3] : pa[k] * pa[3] / 255, vb = k == 3 ? pb[3] : pb[k] * pb[3] / 255;
        if (const int d = std::abs(va - vb); d > worst) {
          worst = d;
          column = x;
        }
      }
  }
  return worst;
}

TEST(SvgRaster, StripsOnSeveralThreadsJoinWithoutASeam) {
  const std::string svg = stripedPicture();
  SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), int(svg.size()));
  SDL_Surface* whole = rgba(IMG_LoadSizedSVG_RW(rw, 1080, 1920));
  SDL_RWclose(rw);
  ASSERT_NE(whole, nullptr) << IMG_GetError();

  for (const uint32_t format : {uint32_t(SDL_PIXELFORMAT_ARGB8888), uint32_t(SDL_PIXELFORMAT_ABGR8888)}) {
    SCOPED_TRACE(SDL_GetPixelFormatName(format));
    RasterJob job;
    job.svg = svg;
    job.width = 1080;
    job.height = 1920;
    job.format = format;
    engine::sdl::rasteriseAll({&job, 1}, 3);
    SDL_Surface* strips = rgba(job.result);
    ASSERT_NE(strips, nullptr) << job.error;
    EXPECT_GT(job.pieces, 1) << "the picture was not cut into strips";
    ASSERT_EQ(strips->w, whole->w);
    ASSERT_EQ(strips->h, whole->h);
    int column = -1;
    EXPECT_LE(maxDifference(whole, strips, column), 2) << "at column " << column << " of " << job.pieces << " strips";
    SDL_FreeSurface(strips);
  }
  SDL_FreeSurface(whole);
}

TEST(SvgRaster, OneStripShowsExactlyItsColumnsOfTheWhole) {
  const std::string svg = stripedPicture();
  SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), int(svg.size()));
  SDL_Surface* whole = rgba(IMG_LoadSizedSVG_RW(rw, 1080, 1920));
  SDL_RWclose(rw);
  ASSERT_NE(whole, nullptr) << IMG_GetError();
  struct Case {
    int left, right;
  } cases[] = {{0, 135}, {135, 270}, {401, 777}, {945, 1080}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.left) + ".." + std::to_string(c.right));
    const std::string strip = engine::sdl::svgColumns(svg, 1080, 1920, c.left, c.right);
    ASSERT_FALSE(strip.empty());
    rw = SDL_RWFromConstMem(strip.data(), int(strip.size()));
    SDL_Surface* part = rgba(IMG_LoadSizedSVG_RW(rw, c.right - c.left, 1920));
    SDL_RWclose(rw);
    ASSERT_NE(part, nullptr) << IMG_GetError();
    ASSERT_EQ(part->w, c.right - c.left);
    ASSERT_EQ(part->h, 1920);
    SDL_Surface* columns = SDL_CreateRGBSurfaceWithFormatFrom(static_cast<uint8_t*>(whole->pixels) + c.left * 4,
                                                              part->w, 1920, 32, whole->pitch, SDL_PIXELFORMAT_RGBA32);
    int column = -1;
    EXPECT_LE(maxDifference(columns, part, column), 2) << "at column " << column;
    SDL_FreeSurface(columns);
    SDL_FreeSurface(part);
  }
  // A view box of another shape than the size asked for cannot be cut.
  EXPECT_EQ(engine::sdl::svgColumns(svg, 1080, 1080, 0, 135), "");
  SDL_FreeSurface(whole);
}

TEST(SvgRaster, APictureCutShortIsRefusedOrDrawnAndNeverLeaks) {
  std::ifstream in(std::string(BAUCUA_ASSET_DIR) + "/bg_menu.svg", std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  const std::string full = s.str();
  ASSERT_GT(full.size(), 1000u);
  // Cuts inside the root tag are refused; later ones draw what there is.
  struct Case {
    size_t length;
    bool draws;
  } cases[] = {{0, false}, {3, false}, {4, false}, {20, false}, {60, false}, {200, true}, {full.size() / 2, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    const std::string cut = full.substr(0, c.length);
    RasterJob job;
    job.svg = cut;
    job.width = 1080;
    job.height = 1920;
    engine::sdl::rasteriseAll({&job, 1}, 3);
    EXPECT_EQ(job.result != nullptr, c.draws) << job.error;
    EXPECT_EQ(job.error.empty(), c.draws);
    SDL_FreeSurface(job.result);
  }
  struct Refused {
    const char* name;
    const char* svg;
  } refused[] = {
      {"no size", R"(<svg xmlns="http://www.w3.org/2000/svg"></svg>)"},
      {"zero size, no view box", R"(<svg width="0" height="0"></svg>)"},
      {"negative width", R"(<svg width="-5" height="10" viewBox="0 0 10 10"></svg>)"},
      {"empty view box", R"(<svg viewBox="0 0 0 0"></svg>)"},
  };
  for (const Refused& r : refused) {
    SCOPED_TRACE(r.name);
    RasterJob job;
    job.svg = r.svg;
    job.width = 1080;
    job.height = 1920;
    engine::sdl::rasteriseAll({&job, 1}, 3);
    EXPECT_EQ(job.result, nullptr);
    EXPECT_NE(job.error.find("root <svg>"), std::string::npos) << job.error;
  }
}

RasterJob job(std::string_view svg, int w, int h) {
  RasterJob j;
  j.svg = svg;
  j.width = w;
  j.height = h;
  return j;
}

engine::sdl::RasterSandbox sandbox(double seconds) {
  return engine::sdl::RasterSandbox({BAUCUA_BINARY, engine::sdl::kRasterWorkerFlag}, {seconds, 1ul << 30});
}

TEST(RasterSandbox, EachPictureFailsAloneAndTheOthersMatchAnInProcessRender) {
  const std::string good = stripedPicture(), slow = manyPoints(300'000), cut = good.substr(0, 40);
  using F = RasterJob::Failure;
  struct Case {
    const char* name;
    std::string_view svg;
    F failure;
    const char* error;
  } cases[] = {
      {"good", good, F::kNone, ""},
      {"crashes", kCrashesRasteriser, F::kWorker, "crashed"},
      {"good after a crash", good, F::kNone, ""},
      {"hangs", slow, F::kWorker, "took more than 1 s"},
      {"cut short", cut, F::kPicture, "root <svg>"},
      {"good at the end", good, F::kNone, ""},
  };
  std::vector<RasterJob> jobs;
  for (const Case& c : cases) jobs.push_back(job(c.svg, 270, 480));
  jobs[0].format = SDL_PIXELFORMAT_ABGR8888;
  auto box = sandbox(1.0);
  // One worker: each failure must leave the next picture a working one.
  box.rasteriseAll(jobs, 1, nullptr);

  RasterJob reference = job(good, 270, 480);
  engine::sdl::rasteriseAll({&reference, 1}, 0);
  SDL_Surface* expected = rgba(reference.result);
  ASSERT_NE(expected, nullptr);
  for (size_t i = 0; i < jobs.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(jobs[i].failure, cases[i].failure) << jobs[i].error;
    EXPECT_NE(jobs[i].error.find(cases[i].error), std::string::npos) << jobs[i].error;
    if (cases[i].failure != F::kNone) {
      EXPECT_EQ(jobs[i].result, nullptr);
      continue;
    }
    ASSERT_NE(jobs[i].result, nullptr) << jobs[i].error;
    EXPECT_EQ(jobs[i].result->format->format, jobs[i].format);
    SDL_Surface* got = rgba(jobs[i].result);
    ASSERT_EQ(got->w, expected->w);
    ASSERT_EQ(got->h, expected->h);
    int column = -1;
    EXPECT_EQ(maxDifference(expected, got, column), 0) << "at column " << column;
    SDL_FreeSurface(got);
  }
  SDL_FreeSurface(expected);
}

std::string assetText(const char* name) {
  std::ifstream in(std::string(BAUCUA_ASSET_DIR) + "/" + name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The pixel size an object of worldWidth x worldHeight is drawn at on a
// screen of the given size, rounded as the scene renderer rounds it; the
// game's world is 10.8 x 19.2 upright and 19.2 x 10.8 sideways.
std::pair<int, int> drawnSize(int screenWidth, int screenHeight, float worldWidth, float worldHeight) {
  const bool sideways = screenWidth > screenHeight;
  const auto v = engine::sdl::View::fit(screenWidth, screenHeight, sideways ? 19.2f : 10.8f, sideways ? 10.8f : 19.2f);
  return {int(std::lround(worldWidth * v.pixelsPerUnit)), int(std::lround(worldHeight * v.pixelsPerUnit))};
}

// IMG_LoadSizedSVG_RW fits the document into the size asked for in float
// arithmetic and rounds up, so at some sizes a picture comes out a pixel
// wider or taller than asked: the worker's answer must be taken as it is.
TEST(RasterSandbox, TheGamesPicturesComeOutAsInProcessAtEverySize) {
  struct Picture {
    const char* file;
    float worldWidth, worldHeight;  // as reported drawn: on the table, on the guest screen
  } pictures[] = {{"btn_pill.svg", 2.2f, 1.2f}, {"seed_field.svg", 1.6f, 1.3f}};
  const std::pair<int, int> screens[] = {{360, 640}, {390, 844}, {1080, 1920}, {640, 360}, {844, 390}, {1920, 1080}};
  std::vector<std::string> texts;
  std::vector<RasterJob> jobs;
  std::vector<const char*> files;  // of each job
  for (const Picture& p : pictures) {
    texts.push_back(assetText(p.file));
    ASSERT_FALSE(texts.back().empty()) << p.file;
  }
  for (size_t i = 0; i < texts.size(); ++i) {
    for (const auto& [w, h] : screens) {
      const auto [pw, ph] = drawnSize(w, h, pictures[i].worldWidth, pictures[i].worldHeight);
      jobs.push_back(job(texts[i], pw, ph));
    }
    for (int w = 1; w < 64; w += 2)
      for (int h = 1; h < 48; h += 2) jobs.push_back(job(texts[i], w, h));
    files.resize(jobs.size(), pictures[i].file);
  }
  std::vector<RasterJob> expected = jobs;
  engine::sdl::rasteriseAll(expected, 0);
  auto box = sandbox(10.0);
  box.rasteriseAll(jobs, 3, nullptr);

  std::string wrong;
  for (size_t i = 0; i < jobs.size(); ++i) {
    const std::string which =
        std::string(files[i]) + " at " + std::to_string(jobs[i].width) + "x" + std::to_string(jobs[i].height);
    SDL_Surface* want = rgba(std::exchange(expected[i].result, nullptr));
    SDL_Surface* got = rgba(std::exchange(jobs[i].result, nullptr));
    int column = -1;
    if (!want)
      wrong += which + ": not drawn in process (" + expected[i].error + ")\n";
    else if (!got)
      wrong += which + " (" + std::to_string(want->w) + "x" + std::to_string(want->h) + " in process): " +
               jobs[i].error + "\n";
    else if (got->w != want->w || got->h != want->h)
      wrong += which + ": came out " + std::to_string(got->w) + "x" + std::to_string(got->h) + ", in process " +
               std::to_string(want->w) + "x" + std::to_string(want->h) + "\n";
    else if (const int d = maxDifference(want, got, column); d != 0)
      wrong += which + ": differs by " + std::to_string(d) + " at column " + std::to_string(column) + "\n";
    SDL_FreeSurface(want);
    SDL_FreeSurface(got);
  }
  EXPECT_TRUE(wrong.empty()) << wrong;
}

// A stand-in worker that answers every request with a picture of one
// colour (bytes 10 20 30 255) `wider` and `taller` pixels over the size
// asked for.
constexpr const char* kOversizeWorker = R"py(
import socket, struct, sys
s = socket.socket(fileno=0)
def take(n):
    b = b""
    while len(b) < n:
        c = s.recv(n - len(b))
        if not c:
            sys.exit(0)
        b += c
    return b
while True:
    _, w, h, _, n = struct.unpack("=IiiIQ", take(24))
    take(n)
    w, h = w + int(sys.argv[1]), h + int(sys.argv[2])
    s.sendall(struct.pack("=IIiiQ", 0x42435250, 1, w, h, 0) + bytes([10, 20, 30, 255]) * (w * h))
)py";

TEST(RasterSandbox, AnAnswerAPixelOverTheSizeIsTakenAndOneFurtherIsABrokenReply) {
  const std::string script = ::testing::TempDir() + "baucua_oversize_worker." + std::to_string(::getpid()) + ".py";
  std::ofstream(script) << kOversizeWorker;
  using F = RasterJob::Failure;
  const struct Case {
    int wider, taller;
    F failure;
  } cases[] = {{0, 0, F::kNone}, {1, 0, F::kNone}, {0, 1, F::kNone}, {1, 1, F::kNone},
               {2, 0, F::kWorker}, {0, 2, F::kWorker}, {3, 3, F::kWorker}};
  const std::string svg = stripedPicture();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.wider) + " wider, " + std::to_string(c.taller) + " taller");
    engine::sdl::RasterSandbox box({"/usr/bin/env", "python3", script, std::to_string(c.wider), std::to_string(c.taller)},
                                   {10.0, 1ul << 30});
    RasterJob j = job(svg, 27, 48);
    j.format = SDL_PIXELFORMAT_ABGR8888;
    box.rasteriseAll({&j, 1}, 1, nullptr);
    EXPECT_EQ(j.failure, c.failure) << j.error;
    if (c.failure != F::kNone) {
      EXPECT_EQ(j.result, nullptr);
      EXPECT_NE(j.error.find("SVG rasteriser"), std::string::npos) << j.error;
      continue;
    }
    ASSERT_NE(j.result, nullptr) << j.error;
    EXPECT_EQ(j.result->w, 27 + c.wider);
    EXPECT_EQ(j.result->h, 48 + c.taller);
    const auto* last = static_cast<const uint8_t*>(j.result->pixels) + long(j.result->h - 1) * j.result->pitch +
                       long(j.result->w - 1) * 4;
    EXPECT_EQ((std::vector<int>(last, last + 4)), (std::vector<int>{10, 20, 30, 255}));
    SDL_FreeSurface(j.result);
  }
  std::remove(script.c_str());
}

TEST(RasterSandbox, AStopEndsTheWaitAtOnce) {
  const std::string slow = manyPoints(400'000);
  std::vector<RasterJob> jobs{job(slow, 100, 100), job(slow, 100, 100), job(slow, 100, 100)};
  auto box = sandbox(30.0);
  const auto begin = std::chrono::steady_clock::now();
  std::atomic<bool> stop{false};
  std::thread stopper([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    stop = true;
  });
  box.rasteriseAll(jobs, 2, [&] { return stop.load(); });
  stopper.join();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  EXPECT_LT(seconds, 5.0);  // the pictures alone would take minutes
  for (const RasterJob& j : jobs) {
    EXPECT_EQ(j.failure, RasterJob::Failure::kStopped) << j.error;
    EXPECT_EQ(j.result, nullptr);
  }
}

}  // namespace
}  // namespace baucua::test
