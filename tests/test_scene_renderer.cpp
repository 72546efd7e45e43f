// The scene renderer on SDL's software renderer over a surface (no
// display): which pictures a frame rasterises, and when; which frames it
// draws.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/scenes/decorations.h"
#include "app/scenes/scenes.h"
#include "engine/box2d/box2d_contacts.h"
#include "engine/sdl/scene_renderer.h"
#include "support.h"

namespace baucua::test {
namespace {

using engine::ObjectId;
using engine::World;

std::string square(const char* colour) {
  return std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10" viewBox="0 0 10 10">)") +
         R"(<rect width="10" height="10" fill=")" + colour + R"("/></svg>)";
}

ObjectId picture(World& w, const char* stem, float x, ObjectId parent = {}) {
  ObjectId id = w.create(stem);
  engine::Object& o = w.at(id);
  o.position = {x, 0, 0};
  o.width = o.height = 2;
  o.hasImage = true;
  o.picture = w.picture(stem);
  o.parent = parent;
  return id;
}

struct Surface {
  explicit Surface(int side = 200) : surface(SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_ARGB8888)) {}
  SDL_Surface* surface;
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  ~Surface() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }
};

std::vector<uint32_t> pixelsOf(SDL_Renderer* r, int side) {
  std::vector<uint32_t> pixels(size_t(side) * side);
  SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), side * 4);
  return pixels;
}

size_t differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  size_t n = 0;
  for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
  return n;
}

// A table scene in small: a background over the whole world, a panel of
// labelled cells above it, a walker between them, and a piece on top.
// Drawn by two renderers on surfaces of the same size: `cached` as the
// game draws, frame after frame, and `whole` drawing every frame whole.
class CachedFrames : public ::testing::Test {
 protected:
  static constexpr int kSide = 160;
  static constexpr float kWorld = 8;

  void SetUp() override {
    ASSERT_TRUE(ttf.open) << TTF_GetError();
    ASSERT_NE(cachedOut.renderer, nullptr) << SDL_GetError();
    ASSERT_NE(wholeOut.renderer, nullptr) << SDL_GetError();
    const char* stems[][2] = {{"bg", "#204060"}, {"cell", "#c02040"}, {"other", "#20a040"},
                              {"walker", "#f0c020"}, {"piece", "#8040c0"}};
    for (auto* scene : {&cached, &whole}) {
      for (auto& [stem, colour] : stems) scene->addPicture(stem, square(colour));
      std::string error;
      ASSERT_TRUE(scene->openFonts("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                   "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", error))
          << error;
    }
    cached.attach(cachedOut.renderer);
    whole.attach(wholeOut.renderer);
    bg = picture(w, "bg", 0);
    w.at(bg).width = w.at(bg).height = kWorld;
    panel = w.create("panel");
    w.at(panel).isPanel = true;
    w.at(panel).layer = 2;
    for (int i = 0; i < 3; ++i) {
      cells.push_back(picture(w, "cell", -2.5f + 2.5f * float(i), panel));
      engine::Object& c = w.at(cells.back());
      c.layer = 2;
      c.label.text = std::to_string(i + 1) + "0k";
      c.label.height = 0.8f;
    }
    // Text with no picture, taller than its box.
    line = w.create("line");
    w.at(line).position = {0, -3, 0};
    w.at(line).width = 6;
    w.at(line).height = 0.3f;
    w.at(line).layer = 2;
    w.at(line).label.text = "Tổng 30k";
    w.at(line).label.height = 0.9f;
    walker = picture(w, "walker", -3);
    w.at(walker).layer = 1;
    w.at(walker).position.y = -1.2f;  // partly under the cells
    piece = picture(w, "piece", 0);
    w.at(piece).layer = 3;
    w.at(piece).position.y = 2.5f;
  }

  // One frame of each; the surfaces must then hold the same pixels.
  // Returns what the cached renderer's draw returned.
  bool frame() {
    now += 1.0 / 60;
    const bool drew = cached.draw(w, now);
    whole.invalidate();
    whole.draw(w, now);
    EXPECT_EQ(differing(pixelsOf(cachedOut.renderer, kSide), pixelsOf(wholeOut.renderer, kSide)), 0u)
        << "cached and whole frames differ at " << now << " s";
    return drew;
  }

  void drawThroughEveryKindOfChange() {
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"nothing", [] {}},
        {"a cell moves", [&] { w.at(cells[0]).position.x += 0.25f; }},
        {"a cell's label says another sum", [&] { w.at(cells[1]).label.text = "25k"; }},
        {"a line of text says more", [&] { w.at(line).label.text = "Tổng 1.250k"; }},
        {"a cell's label turns grey", [&] { w.at(cells[1]).label.color = 0x808080ff; }},
        {"a cell shows another picture", [&] { w.at(cells[2]).picture = w.picture("other"); }},
        {"a cell grows", [&] { w.at(cells[2]).scale = {1.2f, 1.2f, 1}; }},
        {"a cell turns", [&] { w.at(cells[0]).rotationZ = 15; }},
        {"the panel hides", [&] { w.at(panel).shown = false; }},
        {"the panel shows again", [&] { w.at(panel).shown = true; }},
        {"the piece goes below the walker", [&] { w.at(piece).layer = 0; }},
        {"a new object", [&] { w.at(picture(w, "other", 3)).layer = 2; }},
        {"the background goes", [&] { w.destroy(bg); }},
    };
    for (const auto& [what, change] : changes) {
      SCOPED_TRACE(what);
      change();
      int fewest = 1 << 30;
      for (int f = 0; f < 45; ++f) {
        w.at(walker).position.x = -3 + 0.1f * float(f % 60);
        EXPECT_TRUE(frame()) << "the walker moved, yet nothing was drawn";
        fewest = std::min(fewest, cached.spritesDrawn());
      }
      // The cache, then what is above the walker, drawn at most.
      EXPECT_LT(fewest, whole.spritesDrawn()) << "the still bottom was drawn again every frame";
    }
  }

  struct Fonts {  // open while the renderers are: they close theirs first
    bool open = TTF_Init() == 0;
    ~Fonts() {
      if (open) TTF_Quit();
    }
  } ttf;
  ScriptedRandom random;
  RecordingLog log;
  World w{random, log};
  Surface cachedOut{kSide}, wholeOut{kSide};
  engine::sdl::SceneRenderer cached{kWorld, kWorld}, whole{kWorld, kWorld};
  ObjectId bg, panel, line, walker, piece;
  std::vector<ObjectId> cells;
  double now = 1;
};

// Over frames with a walker moving between still layers, the cached frames
// are the whole frames' pixels, and once the bottom has been still a while
// they draw the cache and the few objects above it (the walker, the panel
// and its cells, the piece), not the background again. Each change below,
// to a still object or to the scene, is drawn at once and right.
TEST_F(CachedFrames, DrawTheSamePixelsAsWholeFramesThroughEveryKindOfChange) { drawThroughEveryKindOfChange(); }

// The same on an output that keeps its pixels: the changed rectangles are
// drawn straight onto it.
TEST_F(CachedFrames, OnAKeptOutputDrawTheSamePixelsAsWholeFramesThroughEveryKindOfChange) {
  cached.setOutputKept(true);
  drawThroughEveryKindOfChange();
}

// A frame with nothing changed draws nothing at all: the output keeps what
// was there (here painted over, to see it untouched); any change draws.
TEST_F(CachedFrames, AFrameWithNothingChangedDrawsNothing) {
  for (int f = 0; f < 40; ++f) frame();
  const uint32_t magenta = SDL_MapRGB(cachedOut.surface->format, 255, 0, 255);
  SDL_FillRect(cachedOut.surface, nullptr, magenta);
  for (int f = 0; f < 3; ++f) {
    now += 1.0 / 60;
    EXPECT_FALSE(cached.draw(w, now)) << "frame " << f << " drew with nothing changed";
  }
  const std::vector<uint32_t> after = pixelsOf(cachedOut.renderer, kSide);
  EXPECT_EQ(std::count(after.begin(), after.end(), after[0]), std::ptrdiff_t(after.size()))
      << "a frame with nothing changed drew on the output";
  w.at(piece).position.x += 0.5f;
  EXPECT_TRUE(frame()) << "the piece moved, yet nothing was drawn";
  cached.invalidate();
  SDL_FillRect(cachedOut.surface, nullptr, magenta);
  EXPECT_TRUE(frame()) << "after invalidate() the frame was not drawn again";
}

// With the walker tagged for a steady rate, frames where it alone moves are
// drawn at that rate and at even intervals, whatever the display's rate,
// each with the whole frame's pixels; a change to anything else is drawn in
// the frame it happens, the walker where it is then.
TEST_F(CachedFrames, AWalkerAloneIsDrawnAtItsSteadyRateAndAnythingElseAtOnce) {
  w.at(walker).tag = "decoration";
  struct Case {
    double display, rate;  // frames a second
    bool outputKept;       // the frame kept on the output, else in a texture
  };
  const Case cases[] = {{60, 20, false}, {60, 30, true}, {144, 20, true}, {50, 20, false}, {30, 20, true}, {60, 24, false}};
  const std::vector<std::pair<const char*, std::function<void()>>> others = {
      {"the piece moves", [&] { w.at(piece).position.x += 0.1f; }},
      {"a cell's label says another sum", [&] { w.at(cells[1]).label.text += "0"; }},
      {"the panel hides or shows", [&] { w.at(panel).shown = !w.at(panel).shown; }},
  };
  constexpr double kSeconds = 3;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rate << " a second on a display of " << c.display
                                    << (c.outputKept ? ", kept on the output" : ""));
    cached.setSteadyRate("decoration", c.rate);
    cached.setOutputKept(c.outputKept);
    for (int f = 0; f < 10; ++f) frame();  // drawn whole at first
    std::vector<double> drawnAt;
    const int frames = int(kSeconds * c.display);
    for (int f = 0; f < frames; ++f) {
      now += 1 / c.display;
      w.at(walker).position.x = -3 + 0.01f * float(f % 300);
      if (cached.draw(w, now)) drawnAt.push_back(now);
    }
    EXPECT_NEAR(double(drawnAt.size()), kSeconds * c.rate, 1.0) << "frames drawn in " << kSeconds << " s";
    if (drawnAt.size() > 3) {
      // From the second on: the first follows the frames before.
      double shortest = 1e9, longest = 0;
      for (size_t i = 2; i < drawnAt.size(); ++i) {
        shortest = std::min(shortest, drawnAt[i] - drawnAt[i - 1]);
        longest = std::max(longest, drawnAt[i] - drawnAt[i - 1]);
      }
      EXPECT_LE(longest - shortest, 1 / c.display + 1e-9) << "uneven intervals between frames drawn";
    }
    // A frame drawn at its rate shows the scene as it is.
    for (int f = 0; f < int(c.display / c.rate) + 1; ++f) {
      w.at(walker).position.x += 0.02f;
      now += 1 / c.display;
      if (cached.draw(w, now)) break;
    }
    whole.invalidate();
    whole.draw(w, now);
    EXPECT_EQ(differing(pixelsOf(cachedOut.renderer, kSide), pixelsOf(wholeOut.renderer, kSide)), 0u)
        << "the frame drawn at the steady rate differs from the whole frame";
    for (const auto& [what, change] : others) {
      SCOPED_TRACE(what);
      for (int f = 0; f < 2; ++f) {  // twice: the panel shows again
        w.at(walker).position.x += 0.02f;
        change();
        EXPECT_TRUE(frame()) << "a change besides the walker waited for the walker's rate";
      }
    }
  }
  cached.setSteadyRate("decoration", 0);
  for (int f = 0; f < 5; ++f) {
    w.at(walker).position.x += 0.02f;
    EXPECT_TRUE(frame()) << "with the rate off, a frame where the walker moved was not drawn";
  }
}

// At rest in every scene, nothing but the decorations changes, so that
// frames at rest are drawn at the decorations' rate and no faster.
TEST(SceneRenderer, EveryScenesRestDrawsAtTheDecorationsRate) {
  struct Case {
    const char* scene;
    int playPresses;  // each followed by two seconds, so the turn's moves have ended
  };
  const Case cases[] = {{app::kMenuScene, 0}, {app::kScene2019, 0}, {app::kScene2019, 1},
                        {app::kScene2019, 2}, {app::kSceneGamePlay, 0}, {app::kSceneGamePlay, 1}};
  constexpr double kDt = 1.0 / 60, kRate = 20, kSeconds = 3;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " after " + std::to_string(c.playPresses) + " presses of play");
    Surface out;
    ASSERT_NE(out.renderer, nullptr) << SDL_GetError();
    ScriptedRandom random;
    RecordingLog log;
    std::unique_ptr<engine::ContactHook> contacts = engine::makeBox2dContacts();
    World w{random, log};
    w.setContactHook(contacts.get());
    app::addScenes(w);
    w.loadScene(c.scene);
    engine::sdl::SceneRenderer scene(app::kViewWidth, app::kViewHeight);
    scene.setWarningSink([](std::string_view) {});  // no pictures here: only what changes counts
    scene.setSteadyRate(app::kDecorationTag, kRate);
    scene.attach(out.renderer);
    double now = 1;
    auto step = [&] {
      w.step(kDt);
      now += kDt;
      return scene.draw(w, now);
    };
    for (int p = 0; p < c.playPresses; ++p) {
      ASSERT_TRUE(w.queuePress("play"));
      for (int i = 0; i < 120; ++i) step();
    }
    for (int i = 0; i < 60; ++i) step();
    int drawn = 0;
    for (int i = 0; i < int(kSeconds / kDt); ++i) drawn += step();
    EXPECT_LE(drawn, kSeconds * kRate + 1) << "something besides the decorations moves at rest";
    EXPECT_GE(drawn, kSeconds * kRate - 1) << "the decorations' walk was not drawn at its rate";
  }
}

// The first frame goes straight to the output, with no frame kept: a
// second with nothing changed still draws nothing (the output, painted
// over here, stays as it is), and the changes after it are drawn right,
// the first of them whole into the kept frame, the next over it.
TEST_F(CachedFrames, AfterTheFirstFrameNothingChangedDrawsNothingAndChangesDrawRight) {
  frame();
  const uint32_t magenta = SDL_MapRGB(cachedOut.surface->format, 255, 0, 255);
  SDL_FillRect(cachedOut.surface, nullptr, magenta);
  now += 1.0 / 60;
  EXPECT_FALSE(cached.draw(w, now)) << "the second frame drew with nothing changed";
  const std::vector<uint32_t> after = pixelsOf(cachedOut.renderer, kSide);
  EXPECT_EQ(std::count(after.begin(), after.end(), after[0]), std::ptrdiff_t(after.size()))
      << "the second frame, with nothing changed, drew on the output";
  for (int f = 0; f < 3; ++f) {
    w.at(walker).position.x += 0.2f;
    EXPECT_TRUE(frame()) << "the walker moved, yet nothing was drawn";
  }
  EXPECT_LT(cached.spritesDrawn(), whole.spritesDrawn()) << "the frames after the second did not draw over the kept frame";
}

// A font that cannot be opened (none there, a folder, a file that is not a
// font) is refused with its path, and the fonts open before stay: labels
// made after the refusals, with new text, draw as the other renderer's.
TEST_F(CachedFrames, AFontThatCannotBeOpenedIsRefusedAndTheOpenFontsStay) {
  frame();
  const std::string good = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  const std::string notAFont = ::testing::TempDir() + "not-a-font.ttf";
  std::ofstream(notAFont) << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\"/>";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"/nonexistent/DejaVuSans.ttf", good}, {good, ::testing::TempDir()}, {notAFont, good}, {good, notAFont}};
  for (const auto& [regular, bold] : cases) {
    std::string error;
    EXPECT_FALSE(cached.openFonts(regular, bold, error)) << regular << " and " << bold;
    const std::string& refused = regular == good ? bold : regular;
    EXPECT_EQ(error.rfind("cannot open font " + refused + " (", 0), 0u) << error;
  }
  w.at(line).label.text = "Tổng 70k";
  w.at(line).label.bold = false;  // one label in each of the two fonts
  w.at(cells[0]).label.text = "50k";
  frame();
}

// The first frame is on the way to the first picture on screen: it makes
// what it shows (here in the prefetch) and nothing more; the hidden panel's pictures follow one
// a frame in the frames after it, so that opening the panel finds them.
TEST(SceneRenderer, TheFirstFrameMakesOnlyWhatItShowsAndLaterFramesWarmTheHidden) {
  Surface s;
  ASSERT_NE(s.renderer, nullptr) << SDL_GetError();
  ScriptedRandom random;
  RecordingLog log;
  World w{random, log};
  picture(w, "shown", -2);
  ObjectId panel = w.create("panel");
  w.at(panel).isPanel = true;
  w.at(panel).shown = false;
  picture(w, "hiddenA", 0, panel);
  picture(w, "hiddenB", 2, panel);

  engine::sdl::SceneRenderer scene(10, 10);
  for (const char* stem : {"shown", "hiddenA", "hiddenB"}) scene.addPicture(stem, square("#c02040"));
  // As the window does: what the first frame shows is made while the
  // renderer is being opened.
  scene.prefetch(w, 200, 200);
  scene.attach(s.renderer);
  const int expected[] = {1, 2, 3, 3};
  double now = 1;
  for (int made : expected) {
    scene.draw(w, now);
    EXPECT_EQ(scene.rasterised(), made) << "after the frame at " << now << " s";
    now += 1.0 / 60;
  }
  w.at(panel).shown = true;
  scene.draw(w, now);
  EXPECT_EQ(scene.rasterised(), 3) << "the opened panel needed a picture it did not have";
  EXPECT_EQ(scene.spritesDrawn(), 3);
}

// A page has the menu's backdrop made before the menu is built, as the
// job the renderer will make for it (SceneRenderer::jobAhead over the
// whole upright view): the menu's first prefetch, on upright outputs of
// phones' and desktops' shapes, makes that very job, so that it takes the
// answer rather than making the picture again.
TEST(SceneRenderer, TheMenusFirstPrefetchMakesTheBackdropJobMadeAhead) {
  const std::pair<int, int> outputs[] = {{780, 1688}, {1080, 1920}, {720, 1600}, {750, 1334}, {1170, 2532}, {600, 800}};
  for (const auto& [width, height] : outputs) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    ScriptedRandom random;
    RecordingLog log;
    World w{random, log};
    app::addScenes(w);
    w.loadScene(app::kMenuScene);
    app::arrangeScene(w, width > height);
    const auto [worldWidth, worldHeight] = app::worldSize(w);
    engine::sdl::SceneRenderer scene(worldWidth, worldHeight);
    for (const std::string& stem : app::pictureStems())
      scene.addPicture(stem, stem == app::kMenuBackdrop ? square("#7a0c12") : square("#c02040"));
    std::vector<engine::sdl::RasterJob> sent;
    scene.setOffload([&](std::vector<engine::sdl::RasterJob> jobs, auto) { sent = std::move(jobs); });
    scene.prefetch(w, width, height);
    const std::string backdrop = square("#7a0c12");
    const engine::sdl::RasterJob ahead = engine::sdl::SceneRenderer::jobAhead(
        backdrop, app::kViewWidth, app::kViewHeight, app::kViewWidth, app::kViewHeight, width, height);
    const auto same = [&](const engine::sdl::RasterJob& j) {
      return j.svg == ahead.svg && j.width == ahead.width && j.height == ahead.height && j.format == ahead.format;
    };
    EXPECT_EQ(std::count_if(sent.begin(), sent.end(), same), 1)
        << "no job of the prefetch is the backdrop's made ahead at " << ahead.width << "x" << ahead.height;
  }
}

// A picture large enough to be cut into strips, hidden at first and made
// (a few strips a frame, while hidden) in later frames, draws the very
// pixels of the same picture made when first shown: edges and a gradient cross the
// strips' joins.
TEST(SceneRenderer, AHiddenPictureMadeInStripsDrawsAsOneMadeWhenShown) {
  const std::string svg =
      R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">)svg"
      R"svg(<defs><linearGradient id="g" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="#102040"/>)svg"
      R"svg(<stop offset="1" stop-color="#f0c020"/></linearGradient></defs><rect width="100" height="100" fill="url(#g)"/>)svg"
      R"svg(<polygon points="20,0 100,30 70,100 0,70" fill="#c02040" fill-opacity="0.7"/>)svg"
      R"svg(<circle cx="50" cy="50" r="23.3" fill="#20a040"/></svg>)svg";
  constexpr int kSide = 900;  // pixels: several strips
  auto drawn = [&](bool hiddenFirst) {
    Surface s(kSide);
    EXPECT_NE(s.renderer, nullptr) << SDL_GetError();
    ScriptedRandom random;
    RecordingLog log;
    World w{random, log};
    ObjectId panel = w.create("panel");
    w.at(panel).isPanel = true;
    w.at(panel).shown = !hiddenFirst;
    picture(w, "big", 0, panel);  // the whole world
    engine::sdl::SceneRenderer scene(2, 2);
    scene.addPicture("big", svg);
    scene.attach(s.renderer);
    double now = 1;
    for (int frame = 0; frame < 8; ++frame, now += 1.0 / 60) scene.draw(w, now);
    w.at(panel).shown = true;
    const int made = scene.rasterised();
    scene.draw(w, now);
    EXPECT_EQ(scene.rasterised(), made) << "the picture was made again when shown";
    std::vector<uint32_t> pixels(size_t(kSide) * kSide);
    SDL_RenderReadPixels(s.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), kSide * 4);
    return pixels;
  };
  const std::vector<uint32_t> warmed = drawn(true), shown = drawn(false);
  size_t differing = 0;
  for (size_t i = 0; i < warmed.size(); ++i) differing += warmed[i] != shown[i];
  EXPECT_EQ(differing, 0u) << "pixels differ between the picture made hidden and made shown";
}

}  // namespace
}  // namespace baucua::test
