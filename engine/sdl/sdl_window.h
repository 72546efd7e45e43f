// Bau Cua engine, SDL backend: the window, its renderer and what a frame
// needs from them: input events turned into the engine's terms, presenting,
// screenshots. Knows nothing of any game.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/input.h"

struct SDL_Window;
struct SDL_Renderer;

namespace engine::sdl {

// One frame's worth of input: keys pressed and points pressed (mouse left
// button or a finger), in output pixels.
struct Input {
  struct Press {
    float x = 0, y = 0;
  };
  std::vector<Key> keys;
  std::vector<Press> presses;
  std::string text;   // UTF-8 typed while text input is on
  bool quit = false;  // the window was closed
  bool exposed = false;  // the window's pixels, or the renderer's textures, must be drawn again
  void clear() {
    keys.clear();
    presses.clear();
    text.clear();
    quit = false;
    exposed = false;
  }
};

struct WindowDef {
  const char* title = "";
  int width = 0, height = 0;  // window points; 0 x 0: defaultWidth x defaultHeight, smaller on a small screen
  int defaultWidth = 540, defaultHeight = 960;
  bool vsync = true;          // off for benchmarks
};

class SdlWindow {
 public:
  // Starts SDL's video, picking a driver a person can see. On failure returns
  // false and sets `error` to the reason (no display, no renderer).
  bool open(const WindowDef& def, std::string& error);
  ~SdlWindow();
  SdlWindow() = default;
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  SDL_Renderer* renderer() const { return renderer_; }
  // Whether presenting waits for the display's refresh.
  bool synced() const { return synced_; }
  const std::string& rendererName() const { return rendererName_; }
  bool minimised() const;
  int width() const { return width_; }    // asked-for size, window points
  int height() const { return height_; }

  // Collects the events since the last call into `input` (cleared first).
  void poll(Input& input);
  void present();
  // Turns typing into text on or off (on a phone, shows or hides the
  // on-screen keyboard). Off after open().
  void setTextInput(bool on);
  // Saves what was drawn, before present(), as a PNG.
  bool saveScreenshot(const std::string& path, std::string& error);
  // Window points (CSS pixels in a page) per output pixel.
  float pointsPerPixel() const;

 private:
  void pointsToPixels(int x, int y, float& px, float& py) const;

  bool video_ = false, image_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool synced_ = false;
  bool textInput_ = true;  // SDL starts with it on; open() turns it off
  std::string rendererName_;
  int width_ = 0, height_ = 0;
};

// The engine key of an SDL key code, or Key::None.
Key keyFromSdl(int32_t sdlKeycode);

}  // namespace engine::sdl
