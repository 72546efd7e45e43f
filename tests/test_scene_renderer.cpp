// The scene renderer on SDL's software renderer over a surface (no
// display): which pictures a frame rasterises, and when.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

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
