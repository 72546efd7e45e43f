// Bau Cua app: the game in a window: the SDL platform around one Game.
// Each frame turns the window's events into inputs, steps the game, draws,
// presents and plays sound. The desktop calls frame() in a loop; a browser
// calls it once per animation frame. Nothing in a frame blocks.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/game/assets.h"
#include "app/game/game.h"
#include "app/platform/folder_lock.h"
#include "app/platform/platform.h"
#include "app/script/options.h"
#include "app/shell/text_out.h"
#include "bet_board/kept_table.h"
#include "engine/random.h"
#include "engine/sdl/sdl_window.h"

namespace engine::sdl {
class SceneRenderer;
class MixerAudio;
}  // namespace engine::sdl

namespace baucua::app {

// The picture folder when --assets is not given.
const char* defaultAssetDir();

class Shell {
 public:
  Shell(const Options& options, engine::RandomSource& random, TextOut& out, TextOut& err,
        ShellPlatform platform = {});
  ~Shell();
  Shell(const Shell&) = delete;
  Shell& operator=(const Shell&) = delete;

  // Checks the options and the assets, opens the window, the renderer and
  // the sound, and starts the first scene. False when it could not: the
  // one line is on `err` and status() is the exit status.
  bool open();
  // The parts of open() that need no saved files, for a platform that reads
  // them slowly (a page, from the browser's storage) to call while they
  // load. prepare(): the first scene's pictures read, the renderer made and
  // the pictures on their way, found in a scene like the first (the same
  // scene on a table kept nowhere). openWindow(), after it: the window and
  // the fonts. open() then does the rest, and whichever of these did not
  // run. False as open() says.
  bool prepare();
  bool openWindow();
  // The menu's backdrop as the renderer will first want it, when the menu
  // opens first in an upright window: for a platform to have it made
  // before the menu is built. Its SVG text lives as long as the shell.
  std::optional<engine::sdl::RasterJob> backdropAhead();
  // The first frame's pictures are still being made elsewhere
  // (ShellPlatform::rasterElsewhere): a frame now would make them itself.
  bool waiting() const;
  // One frame of `dt` seconds of world time (the driver measures it). False
  // when the run is over: status() is then the exit status.
  bool frame(double dt);
  int status() const { return status_; }
  // Between frames: the table in play ends (Game::endTable).
  void endTable() {
    if (game_) game_->endTable();
  }
  // Presses the control of place `index` of the latest controlsChanged
  // (ShellPlatform) in the next frame; an index out of range is ignored.
  void pressPlace(int index);

  // Whether presenting waits for the display (a desktop loop sleeps when not).
  bool synced() const { return window_.synced(); }
  bool minimised() const { return window_.minimised(); }
  // The last frame was drawn and presented; false when nothing had changed.
  bool presented() const { return presented_; }

 private:
  bool fail(const std::string& line, int status = 2);
  bool checkOptions();
  std::string firstScene() const;  // --scene, else the menu
  std::string stateDir();
  bool keepState(GameSetup& setup, bool timed);
  void chooseLanguage(GameSetup& setup, const std::string& keptDir);
  std::shared_ptr<bets::KeptTable> keptTable(bool timed, const std::string& dir, const texts::Language& language);
  bool loadTheAssets(const std::vector<std::string>& stems);
  bool readOtherPictures();
  engine::sdl::WindowDef windowDef() const;
  std::pair<int, int> firstOutputPixels(const engine::sdl::WindowDef& def) const;
  void makeRenderer(const engine::World& first);
  void makeSounds();
  void openSound();
  void pressAt(float px, float py);
  void takeTextBox();
  void placeTextBox();
  void tellCalm();
  void followShape();
  void recordBench(double frameSeconds);
  void tellControls(double now, bool pressed);
  void followCamera();

  const Options& options_;
  engine::RandomSource& random_;
  TextOut& out_;
  TextOut& err_;
  ShellPlatform platform_;
  int status_ = 0;
  bool soundAfterFirstFrame_ = false;
  bool presented_ = false;
  bool scanning_ = false;  // the scanner was started and not stopped since
  ScanRect cameraRect_;    // where it was last asked to show its picture
  bool bench_ = false;
  bool prepared_ = false;
  std::string backdrop_;  // backdropAhead()'s SVG text

  FolderLock lock_;  // of the state folder; outlives the game, which journals its end
  std::unique_ptr<engine::LogSink> log_;
  std::unique_ptr<Game> game_;
  Assets assets_;  // until the renderer has them
  std::string fontRegular_, fontBold_;
  bool windowOpen_ = false;
  std::thread synth_;
  std::vector<int16_t> openClip_, closeClip_, music_;
  engine::sdl::SdlWindow window_;
  std::unique_ptr<engine::sdl::SceneRenderer> scene_;
  std::unique_ptr<engine::sdl::MixerAudio> audio_;
  bool ttf_ = false;

  engine::sdl::Input events_;
  FrameInput input_;
  std::optional<TextBox> box_;  // the platform's text box, while shown
  std::optional<bool> calm_;    // as last told to the platform
  std::unique_ptr<engine::AudioBackend> felt_;  // vibrates beside the sound, where the platform can
  std::vector<std::string> placePresses_;  // from pressPlace, for the next frame
  std::vector<ControlPlace> places_;       // as last told
  std::string placesLanguage_;
  double placesTold_ = -1;  // seconds of the clock draw() takes
  double startupMs_ = -1;
  std::vector<double> frameMs_;
};

}  // namespace baucua::app
