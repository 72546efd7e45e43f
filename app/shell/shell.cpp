#include "app/shell/shell.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "app/game/assets.h"
#include "app/game/watch_store.h"
#include "app/platform/folder_lock.h"
#include "app/script/language_choice.h"
#include "app/script/excerpt.h"
#include "app/scenes/control_spots.h"
#include "app/scenes/decorations.h"
#include "app/scenes/fair_view.h"
#include "app/scenes/scenes.h"
#include "synth/sound_synth.h"
#include "engine/median.h"
#include "engine/sdl/mixer_audio.h"
#include "engine/sdl/pref_path.h"
#include "engine/sdl/process_clock.h"
#include "engine/sdl/scene_renderer.h"
#include "engine/sdl/view.h"

namespace baucua::app {
namespace {

constexpr double kScriptTail = 1.0;  // seconds after the last scripted press

// The window's world keeps its debug log to itself: the log names each
// outcome as it is drawn, before the bowl shows it.
class SilentLog final : public engine::LogSink {
 public:
  void line(std::string_view) override {}
};

// While the walking and turning decorations are all that moves, they are
// drawn this many times a second, every third frame of a 60 Hz display
// (a page composites every frame drawn, which is most of its CPU at rest);
// anything else that moves, the bowl, the dice, a button pressed, draws
// every frame.
constexpr double kDecorationsPerSecond = 20;

constexpr int kRattleBuzzMs = 60;  // as the dice rattle under the closing bowl
constexpr int kLiftBuzzMs = 25;    // as the bowl lifts

// Passes every call on to the sound's backend (none until the sound is
// open) and vibrates as the rattle and the lift start, unless the sound
// is off.
class FeltAudio final : public engine::AudioBackend {
 public:
  FeltAudio(const engine::Audio& audio, std::function<void(int)> vibrate) : audio_(audio), vibrate_(std::move(vibrate)) {}
  engine::AudioBackend* sound = nullptr;

  void play(engine::AudioId player, engine::Clip clip, bool loop) override {
    if (sound) sound->play(player, clip, loop);
    if (audio_.soundPaused()) return;
    const std::string_view name = audio_.clipName(clip);
    if (name == "close") vibrate_(kRattleBuzzMs);
    if (name == "open") vibrate_(kLiftBuzzMs);
  }
  void stop(engine::AudioId player) override {
    if (sound) sound->stop(player);
  }
  void setPaused(engine::AudioId player, bool paused) override {
    if (sound) sound->setPaused(player, paused);
  }

 private:
  const engine::Audio& audio_;
  std::function<void(int)> vibrate_;
};

}  // namespace

const char* defaultAssetDir() { return BAUCUA_DEFAULT_ASSETS; }

std::string Shell::stateDir() {
  if (!options_.run.stateDir.empty()) return options_.run.stateDir;
  std::string why;
  std::string dir = engine::sdl::prefPath("", "baucua", why);
  if (dir.empty())
    err_ << "baucua: no folder to keep the table and the journal in (" << why << "); using the working folder\n";
  return dir;
}

Shell::Shell(const Options& options, engine::RandomSource& random, TextOut& out, TextOut& err,
             ShellPlatform platform)
    : options_(options),
      random_(random),
      out_(out),
      err_(err),
      platform_(platform),
      log_(std::make_unique<SilentLog>()) {}

Shell::~Shell() {
  if (synth_.joinable()) synth_.join();
  if (game_) game_->world().audio().setBackend(nullptr);
  audio_.reset();
  scene_.reset();
  if (ttf_) TTF_Quit();
}

std::string Shell::firstScene() const { return options_.run.scene.empty() ? kMenuScene : options_.run.scene; }

bool Shell::fail(const std::string& line, int status) {
  err_ << "baucua: " << line << "\n";
  err_.flush();
  status_ = status;
  return false;
}

bool Shell::checkOptions() {
  const Options& o = options_;
  const std::string scene = firstScene();
  if (!isSceneName(scene))
    return fail("unknown scene \"" + excerpt(scene) + "\"; the scenes are " + quotedSceneNames());
  if (o.run.seconds || o.run.dump || o.run.dumpEvery)
    return fail("--seconds, --dump and --dump-every work only with --headless");
  bench_ = o.benchFrames.has_value();
  if (bench_ && (!o.run.script.empty() || !o.screenshot.empty()))
    return fail("--bench-frames runs alone, without --script or --screenshot");

  GameSetup setup;
  setup.scene = scene;
  if (!o.run.script.empty()) {
#ifdef BAUCUA_NO_SCRIPTS
    return fail("--script works only in the desktop game");
#else
    setup.script = loadScript(o.run.script);
    if (!setup.script.error.empty()) return fail(setup.script.error);
#endif
  }
  // A handler's failure ends a scripted or measured run; a person playing
  // sees it on standard error and plays on.
  const bool timed = !o.run.script.empty() || !o.screenshot.empty();
  setup.stopOnFailure = timed || bench_;
  if (timed) setup.endTime = (setup.script.events.empty() ? 0.0 : setup.script.events.back().time) + kScriptTail;
  setup.screenshot = !o.screenshot.empty();
  setup.warnings = [this](std::string_view line) { err_ << "baucua: " << line << "\n"; };
  if (!keepState(setup, timed || bench_)) return false;
  setup.scenes.exitButton = platform_.canQuit;
  setup.scenes.stillDecorations = platform_.stillDecorations;
  setup.scenes.camera = bool(platform_.scanner);
  setup.scenes.roomWire = platform_.roomWire;
  if (platform_.saveJournal)
    setup.scenes.saveJournal = [save = platform_.saveJournal, journal = setup.journal](
                                   const std::string& code, const texts::Language& language) {
      return save(journal, code, language);
    };
  setup.announce = platform_.announce;
  game_ = std::make_unique<Game>(std::move(setup), random_, *log_, nullptr,
                                 [this](std::string_view text) { err_ << "baucua: " << text << "\n"; });
  if (platform_.vibrate) {
    felt_ = std::make_unique<FeltAudio>(game_->world().audio(), platform_.vibrate);
    game_->world().audio().setBackend(felt_.get());
  }
  return true;
}

// The table and the journal live in one folder: --state-dir, or the
// user's folder for this program. A game that keeps either there holds
// the folder's lock for its life.
bool Shell::keepState(GameSetup& setup, bool timed) {
  if (const std::string why = makeStateDir(options_.run.stateDir); !why.empty()) return fail(why, 1);
  const std::string dir = stateDir();
  const bool tableThere = !dir.empty() && !(timed && options_.run.stateDir.empty());
  const bool journalThere = !dir.empty() && options_.run.journal.empty();
  if (tableThere || journalThere)
    if (const std::string why = lockStateDir(dir, lock_, setup.warnings); !why.empty()) return fail(why);
  chooseLanguage(setup, tableThere ? dir : std::string());
  setup.table = keptTable(timed, dir, *setup.scenes.language);
  // The watch view's scans go with the table.
  if (tableThere) keepWatchIn(setup.scenes, dir, setup.warnings);
  if (tableThere) keepRoomGuestIn(setup.scenes, dir, setup.warnings);
  setup.journal = !options_.run.journal.empty() ? options_.run.journal
                  : dir.empty()                 ? std::string(fair::kJournalFile)
                                                : dir + "/" + fair::kJournalFile;
  return true;
}

// The language: --lang, else the one kept with the table, else the
// system's preferred languages. A switch in the menu is kept there.
void Shell::chooseLanguage(GameSetup& setup, const std::string& keptDir) {
  std::vector<std::string> preferred;
  if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
    for (const SDL_Locale* l = locales; l->language; ++l) preferred.emplace_back(l->language);
    SDL_free(locales);
  }
  setup.scenes.language = &startLanguage(options_.run.language, keptLanguage(keptDir, setup.warnings), preferred);
  setup.scenes.languageChosen = [this, keptDir](const texts::Language& language) {
    if (const std::string why = keepLanguage(keptDir, language); !why.empty())
      err_ << "baucua: warning: the language is not kept (" << why << ")\n";
  };
}

// The table of --state-dir; without it, a person playing keeps theirs in
// the user's folder for this program, while scripted and measured runs
// keep none.
std::shared_ptr<bets::KeptTable> Shell::keptTable(bool timed, const std::string& dir, const texts::Language& language) {
  if (dir.empty() || (timed && options_.run.stateDir.empty()))
    return std::make_shared<bets::KeptTable>(texts::seatNames(language));
  return std::make_shared<bets::KeptTable>(
      dir, tableWarnings([this](std::string_view line) { err_ << "baucua: " << line << "\n"; }), texts::seatNames(language));
}

bool Shell::loadTheAssets(const std::vector<std::string>& stems) {
  assets_ = loadAssets(options_.assets.empty() ? defaultAssetDir() : options_.assets, !options_.assets.empty(), stems);
  return assets_.error.empty() || fail(assets_.error);
}

bool Shell::prepare() {
  const std::string scene = firstScene();
  if (prepared_ || !isSceneName(scene)) return true;  // open() says what is wrong
  SceneOptions like;
  like.exitButton = platform_.canQuit;
  like.stillDecorations = platform_.stillDecorations;
  like.camera = bool(platform_.scanner);
  GameSetup languages;
  chooseLanguage(languages, std::string());
  like.language = languages.scenes.language;
  engine::World first(random_, *log_);
  addScenes(first, nullptr, {}, like);
  first.loadScene(scene);
  const engine::sdl::WindowDef def;
  const auto [width, height] = firstOutputPixels(def);
  arrangeScene(first, width > height);
  // Only its pictures are read now; open() reads the others.
  std::vector<std::string> stems;
  first.forEachObject([&](engine::ObjectId, const engine::Object& o) {
    if (!o.hasImage || o.picture.isEmpty()) return;
    const std::string stem(first.pictureName(o.picture));
    const std::vector<std::string>& all = pictureStems();
    if (std::find(all.begin(), all.end(), stem) != all.end() && std::find(stems.begin(), stems.end(), stem) == stems.end())
      stems.push_back(stem);
  });
  if (!loadTheAssets(stems)) return false;
  makeRenderer(first);
  prepared_ = true;
  return true;
}

std::optional<engine::sdl::RasterJob> Shell::backdropAhead() {
  const std::string scene = firstScene();
  const auto [width, height] = firstOutputPixels(engine::sdl::WindowDef());
  if (scene != kMenuScene || width <= 0 || width > height) return std::nullopt;
  Assets read = loadAssets(options_.assets.empty() ? defaultAssetDir() : options_.assets, !options_.assets.empty(),
                           std::vector<std::string>{kMenuBackdrop});
  if (!read.error.empty() || read.pictures.empty() || !read.pictures[0].outsidePath.empty()) return std::nullopt;
  backdrop_ = std::move(read.pictures[0].svg);
  return engine::sdl::SceneRenderer::jobAhead(backdrop_, kViewWidth, kViewHeight, kViewWidth, kViewHeight, width, height);
}

bool Shell::readOtherPictures() {
  std::vector<std::string> rest;
  for (const std::string& stem : pictureStems())
    if (!scene_->hasPicture(stem)) rest.push_back(stem);
  if (rest.empty()) return true;
  if (!loadTheAssets(rest)) return false;
  for (Assets::Picture& p : assets_.pictures)
    scene_->addPicture(std::move(p.stem), std::move(p.svg), std::move(p.outsidePath));
  assets_ = {};
  return true;
}

bool Shell::waiting() const { return scene_ && scene_->prefetching(); }

bool Shell::open() {
  if (!checkOptions()) return false;
  if (prepared_ ? !readOtherPictures() : !loadTheAssets(pictureStems())) return false;

  // The sounds take tens of milliseconds to compute: they are made while
  // the window opens. A page without cross-origin isolation has one
  // thread: there they are made after the first frame is on screen (the
  // page's sound waits for a first touch anyway).
#ifdef __EMSCRIPTEN__
  soundAfterFirstFrame_ = true;
#else
  synth_ = std::thread([this] { makeSounds(); });
#endif
  // The scene is built first so that its pictures can be rasterised while
  // the window and the renderer are made; its music starts once the mixer
  // is open.
  game_->setLandscape(options_.width > options_.height);  // the window's first shape
  if (const Frame f = game_->start(); f.stop && f.status != 0) return fail(f.error, f.status);
  if (!prepared_) makeRenderer(game_->world());
  if (!openWindow()) return false;
  if (!soundAfterFirstFrame_) openSound();
  return true;
}

std::pair<int, int> Shell::firstOutputPixels(const engine::sdl::WindowDef& def) const {
  if (platform_.firstOutputPixels) return platform_.firstOutputPixels();
  const bool sized = options_.width > 0 && options_.height > 0;
  return {sized ? options_.width : def.defaultWidth, sized ? options_.height : def.defaultHeight};
}

engine::sdl::WindowDef Shell::windowDef() const {
  engine::sdl::WindowDef def;
  def.title = texts::text(texts::Text::GameTitle).data();  // a string literal: ends in a NUL
  def.width = options_.width;
  def.height = options_.height;
  def.vsync = !bench_;
  return def;
}

// The renderer, with `first` (the first scene, or one like it) giving the
// world's shape and the pictures to start on.
void Shell::makeRenderer(const engine::World& first) {
  const auto [worldWidth, worldHeight] = worldSize(first);
  scene_ = std::make_unique<engine::sdl::SceneRenderer>(worldWidth, worldHeight);
  scene_->setWarningSink([this](std::string_view line) { err_ << "baucua: " << line << "\n"; });
  scene_->setFillEdges(platform_.fillEdges);
  scene_->setPictureSource(qrPicture);
  // The benchmark times frames drawn, not frames waited for.
  if (!bench_) scene_->setSteadyRate(kDecorationTag, kDecorationsPerSecond);
  for (Assets::Picture& p : assets_.pictures)
    scene_->addPicture(std::move(p.stem), std::move(p.svg), std::move(p.outsidePath));
  fontRegular_ = assets_.fontRegular;
  fontBold_ = assets_.fontBold;
  assets_ = {};
  if (platform_.rasterElsewhere) scene_->setOffload(platform_.rasterElsewhere);
  // Output pixels are window points on most screens; where they are not,
  // the first frame rasterises again at its real size.
  const auto [width, height] = firstOutputPixels(windowDef());
  scene_->prefetch(first, width, height);
}

bool Shell::openWindow() {
  if (windowOpen_ || !scene_) return true;  // open() makes the renderer first
  const engine::sdl::WindowDef def = windowDef();
  if (std::string why; !window_.open(def, why))
    return fail("no display available (" + why + "); use --headless to run without a window");
  scene_->attach(window_.renderer());
  scene_->setOutputKept(platform_.outputKept);
  window_.setTextInput(false);
  if (TTF_Init() != 0) return fail(std::string("cannot start the font library (") + TTF_GetError() + ")");
  ttf_ = true;
  if (std::string why; !scene_->openFonts(fontRegular_, fontBold_, why)) return fail(why);
  windowOpen_ = true;
  return true;
}

void Shell::makeSounds() {
  openClip_ = sound::synthOpen();
  closeClip_ = sound::synthClose();
  music_ = sound::synthMusic();
}

void Shell::openSound() {
  std::string why;
  audio_ = engine::sdl::MixerAudio::open(game_->world().audio(), why);
  if (synth_.joinable()) synth_.join();
  if (!audio_) {
    err_ << "baucua: no sound (" << why << "); playing silent\n";
    return;
  }
  if (openClip_.empty()) makeSounds();  // no thread made them
  audio_->addClip("open", std::move(openClip_));
  audio_->addClip("close", std::move(closeClip_));
  audio_->addClip("music", std::move(music_));
  if (felt_)
    static_cast<FeltAudio&>(*felt_).sound = audio_.get();
  else
    game_->world().audio().setBackend(audio_.get());
  audio_->playStarted();
}

// A press at a pixel of the output, when it lands on a shown control.
void Shell::pressAt(float px, float py) {
  const engine::sdl::View& v = scene_->view();
  const engine::sdl::Point p{px, py};
  if (!v.showsWorld(p)) return;
  const engine::World& w = game_->world();
  if (const engine::Object* c = w.get(engine::sdl::controlAt(w, v.toWorld(p)))) input_.presses.push_back(c->control);
}

// The player's answer in the platform's text box goes in as the field's
// whole text and Enter, or as Escape. An answer that comes after the game
// ended the editing by itself is dropped: its keys would press controls.
void Shell::takeTextBox() {
  if (!platform_.takeTextBox) return;
  const std::optional<TextBoxAnswer> a = platform_.takeTextBox();
  if (!a || !game_->wantsText()) return;
  if (a->keep) input_.draft = a->text;
  input_.keys.push_back(a->keep ? engine::Key::Enter : engine::Key::Escape);
}

// Shows the platform's text box over the field being edited, follows the
// field when the view changes, and takes it away when editing ends.
void Shell::placeTextBox() {
  if (!platform_.showTextBox) return;
  const std::optional<TextField> f = game_->textField();
  if (!f) {
    if (box_ && platform_.hideTextBox) platform_.hideTextBox();
    box_.reset();
    return;
  }
  const engine::sdl::View& v = scene_->view();
  const engine::sdl::Point a = v.toPixels({f->centre.x - f->width / 2, f->centre.y + f->height / 2, 0});
  const engine::sdl::Point b = v.toPixels({f->centre.x + f->width / 2, f->centre.y - f->height / 2, 0});
  const TextBox box{a.x, a.y, b.x - a.x, b.y - a.y, f->text};
  if (box_ && box_->x == box.x && box_->y == box.y && box_->width == box.width && box_->height == box.height) return;
  box_ = box;
  platform_.showTextBox(box);
}

void Shell::tellCalm() {
  if (!platform_.calmChanged) return;
  const bool calm = game_->calm();
  if (calm_ == calm) return;
  calm_ = calm;
  platform_.calmChanged(calm);
}

// The scene turns with the output: wide when it is wider than tall.
void Shell::followShape() {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(window_.renderer(), &w, &h) == 0 && w > 0 && h > 0) game_->setLandscape(w > h);
  const auto [worldWidth, worldHeight] = worldSize(game_->world());
  scene_->setWorldSize(worldWidth, worldHeight);
}

bool Shell::frame(double dt) {
  // A page shows a frame only once the call that drew it has returned: the
  // sounds wait for the call after the first frame.
  if (startupMs_ >= 0 && std::exchange(soundAfterFirstFrame_, false)) openSound();
  const Uint64 begin = SDL_GetPerformanceCounter();
  window_.poll(events_);
  if (events_.quit) return false;
  input_.clear();
  input_.keys.assign(events_.keys.begin(), events_.keys.end());
  input_.text = events_.text;
  for (const auto& p : events_.presses) pressAt(p.x, p.y);
  takeTextBox();
  if (platform_.takeShake && platform_.takeShake())
    if (const std::string_view c = game_->shakeControl(); !c.empty()) input_.presses.emplace_back(c);
  input_.presses.insert(input_.presses.end(), placePresses_.begin(), placePresses_.end());
  placePresses_.clear();

  const Frame f = game_->step(dt, input_);
  followCamera();
  if (f.stop && f.status != 0) return fail(f.error, f.status);
  followShape();
  if (f.stop && !f.screenshot) return false;
  window_.setTextInput(game_->wantsText());  // a player's name or the player seed is being edited
  const double frequency = double(SDL_GetPerformanceFrequency());
  // A screenshot reads the frame back, and a frame not drawn is not there to read.
  if (f.screenshot || events_.exposed) scene_->invalidate();
  presented_ = scene_->draw(game_->world(), double(begin) / frequency);
  placeTextBox();  // after the draw: the view is this frame's
  tellCalm();
  if (!scene_->failure().empty()) return fail(scene_->failure());
  tellControls(double(begin) / frequency, !input_.presses.empty() || !input_.keys.empty());
  if (f.screenshot)
    if (std::string why; !window_.saveScreenshot(options_.screenshot, why))
      return fail("cannot save the screenshot " + excerpt(options_.screenshot) + " (" + excerpt(why) + ")", 1);
  if (presented_) window_.present();
  if (startupMs_ < 0) startupMs_ = engine::sdl::processMilliseconds();
  if (f.stop) return false;
  if (bench_) recordBench(double(SDL_GetPerformanceCounter() - begin) / frequency);
  return !(bench_ && frameMs_.size() >= size_t(*options_.benchFrames));
}

void Shell::pressPlace(int index) {
  if (index >= 0 && size_t(index) < places_.size()) placePresses_.push_back(places_[size_t(index)].control);
}

// The controls' places, told when they or the language changed: looked at
// after every frame with a press or a key, and every kPlacesEvery seconds
// (a scene that moves, a new size).
void Shell::tellControls(double now, bool pressed) {
  constexpr double kPlacesEvery = 0.25;
  // Not with the first frame, which the page shows only once this call
  // returns: the next frame tells them.
  if (startupMs_ < 0) return;
  if (!platform_.controlsChanged || (!pressed && now - placesTold_ < kPlacesEvery)) return;
  placesTold_ = now;
  const engine::sdl::View& v = scene_->view();
  std::vector<ControlPlace> places;
  for (const ControlSpot& s : controlSpots(game_->world(), game_->language())) {
    const engine::sdl::Point topLeft = v.toPixels(engine::Vec3{s.x - s.width / 2, s.y + s.height / 2, 0});
    places.push_back({s.control, s.words, topLeft.x, topLeft.y, s.width * v.pixelsPerUnit, s.height * v.pixelsPerUnit});
  }
  const std::string_view language = game_->language().code;
  if (places == places_ && language == placesLanguage_) return;
  places_ = std::move(places);
  placesLanguage_ = language;
  platform_.controlsChanged(places_, language);
}

// Starts the camera while the watch view wants it (moving its picture with
// the view's area), stops it when not, and hands the view what it read.
void Shell::followCamera() {
  if (!platform_.scanner || !scene_) return;
  const std::optional<WorldRect> area = game_->cameraArea();
  if (area) {
    const engine::sdl::View& v = scene_->view();
    const float css = window_.pointsPerPixel();
    const engine::sdl::Point topLeft = v.toPixels({area->x - area->width / 2, area->y + area->height / 2, 0});
    const ScanRect r{topLeft.x * css, topLeft.y * css, area->width * v.pixelsPerUnit * css,
                     area->height * v.pixelsPerUnit * css};
    if (!scanning_ || r.x != cameraRect_.x || r.y != cameraRect_.y || r.width != cameraRect_.width ||
        r.height != cameraRect_.height)
      platform_.scanner.start(r);
    scanning_ = true;
    cameraRect_ = r;
  } else if (scanning_) {
    platform_.scanner.stop();
    scanning_ = false;
  }
  if (std::vector<ScanEvent> events = platform_.scanner.poll(); !events.empty()) game_->takeScans(events);
}

void Shell::recordBench(double frameSeconds) {
  frameMs_.push_back(frameSeconds * 1e3);
  if (frameMs_.size() < size_t(*options_.benchFrames)) return;
  // The first frame rasterises the scene; it belongs to start-up.
  std::vector<double> steady(frameMs_.begin() + (frameMs_.size() > 1 ? 1 : 0), frameMs_.end());
  char line[512];
  std::snprintf(line, sizeof line,
                "{\"startup_ms\":%.3f,\"frame_ms_median\":%.4f,\"frames\":%d,\"sprites\":%d,"
                "\"quad_area\":%.3f,\"renderer\":\"%s\"}",
                startupMs_, engine::median(steady), *options_.benchFrames, scene_->spritesDrawn(), scene_->quadArea(),
                window_.rendererName().c_str());
  out_ << line << "\n";
  out_.flush();
  if (!out_.ok()) fail(std::string("cannot write the output (") + std::strerror(errno) + ")", 1);
}

}  // namespace baucua::app
