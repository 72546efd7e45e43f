/*
 * Builds and runs the view in which players check the fairness of the rounds: the commitment, the
 * last revealed round, QR codes, history, counts and the seed field. addFairView makes the objects
 * once, in their upright places, and hooks refresh to the turn controller's onFairChange. From
 * then on refresh copies the controller's state into labels and pictures, and the presses and
 * typing change only the draft, the editing flag or the controller before calling it again.
 * addCheckViewLandscape gives the moves from the upright to the wide layout.
 */
#include "app/scenes/fair_view.h"

#include "app/scenes/controls.h"
#include "app/scenes/scene_kit.h"
#include "app/scenes/stats_lines.h"
#include "fair/encoding.h"
#include "fair/qr_code.h"

namespace baucua::app {
namespace {

using engine::ObjectId;
using engine::Vec3;
using engine::World;

constexpr uint32_t kGold = 0xffd54fff, kCream = 0xfff3d6ff, kInk = 0x3a080cff;

// A line of words is a box without a picture, 1.3 times as high as its letters. The label starts
// empty; the caller or refresh fills it.
ObjectId text(World& w, std::string name, Vec3 at, float width, float size, uint32_t color, bool bold, ObjectId parent,
              int layer) {
  const ObjectId id = addBox(w, std::move(name), at, width, size * 1.3f, layer, parent);
  w.at(id).label = {"", size, color, bold};
  return id;
}

using texts::Text;

std::string animalsText(const fair::Faces& f, Text between, const texts::Language& l) {
  std::string t;
  for (int face : f) {
    // The separator goes before every name but the first, so three faces give two separators.
    if (!t.empty()) t += texts::text(between, l);
    t += texts::animalName(face, l);
  }
  return t;
}

std::string words(Text key, const texts::Language& l) { return std::string(texts::text(key, l)); }

// Where each part of the view stands (world units, y up), upright (one
// column, top to bottom) and wide (two columns). Words are at least
// kLine high (12 CSS px on a 360 px phone). The two QR codes share the
// width upright, the table's (a shorter text, fewer modules) left, the
// round's right, both near 3 screen pixels a module on a 360 px phone so
// another phone reads them from across a table; wide they stand at the
// top of the right column. The seed field and the save button are a
// fingertip high (1.5 >= 48 CSS px), side by side upright.
constexpr float kLine = 0.36f, kLineW = 8.4f, kHintW = 9.2f, kHistoryW = 4.2f;
constexpr float kPanelW = 10.4f, kPanelH = 18.8f;
// Upright the codes nearly fill the 10.4 of the panel: the table's, centred at -2.95, spans x
// -5.15 to -0.75 and the round's, centred at 2.25, spans -0.65 to 5.15. Making either larger means
// moving both.
constexpr float kRoundQrSide = 5.8f, kTableQrSide = 4.4f;
constexpr float kFieldW = 5.4f, kFieldH = 1.5f;
constexpr float kSaveW = 4.6f, kSaveH = 1.5f;
constexpr float kWrapH = 0.95f;  // two lines of kLine
constexpr float kCloseW = 2.6f;
// Wide: words on the left (x -9.4 to -1), the QR codes side by side at
// the top right, the field and the save button under them.
constexpr float kLeft = -5.2f, kRight = 4.25f;
constexpr float kHistoryStep = 0.42f;
constexpr float kHistoryX = 2.5f, kHistoryTop = -1.47f;  // upright: two columns either side of the centre
// Here the columns of width 4.2 stand 2.1 either side of kLeft and meet exactly, filling x -9.4 to
// -1. A wider history line would run into its neighbour or the QR codes.
constexpr float kWideHistoryX = 2.1f, kWideHistoryTop = 0.92f;

struct Spot {
  float x, y;
};
// One part's centre in both layouts. The name is both the object's name and the key by which
// upright finds the row, so the two must be spelled alike.
struct Row {
  const char* name;
  Spot upright, wide;
};
// Parts that belong together, such as seedField and seedFieldText, have rows of their own with
// equal places; move them together.
constexpr Row kRows[] = {
    {"checkTitle", {-0.8f, 9.02f}, {kLeft, 4.85f}},
    {"checkClose", {3.8f, 9.02f}, {kLeft, -3.5f}},
    {"commitmentTitle", {0, 8.48f}, {kLeft, 4.4f}},
    {"commitment0", {0, 8.06f}, {kLeft, 3.98f}},
    {"commitment1", {0, 7.64f}, {kLeft, 3.56f}},
    {"revealedRound", {0, 7.22f}, {kLeft, 3.14f}},
    {"revealedSeed0", {0, 6.8f}, {kLeft, 2.72f}},
    {"revealedSeed1", {0, 6.38f}, {kLeft, 2.3f}},
    {"revealedPlayerSeed", {0, 5.96f}, {kLeft, 1.88f}},
    {"revealedAnimals", {0, 5.48f}, {kLeft, 1.4f}},
    {"checkTableQr", {-2.95f, 2.9f}, {1.3f, 2.95f}},
    {"checkQr", {2.25f, 2.2f}, {6.5f, 2.25f}},
    {"dieCounts0", {-2.95f, 0.42f}, {1.3f, 0.5f}},
    {"dieCounts1", {-2.95f, 0}, {1.3f, 0.08f}},
    {"dieCounts2", {-2.95f, -0.42f}, {1.3f, -0.34f}},
    {"tableQrHint", {0, -1.05f}, {kRight, -0.95f}},
    {"historyTitle", {0, kHistoryTop}, {kLeft, kWideHistoryTop}},
    {"animalCounts", {0, -4.27f}, {kLeft, -1.86f}},
    {"countsExpected", {0, -4.97f}, {kLeft, -2.58f}},
    {"countsSpread", {0, -5.39f}, {kLeft, -3.0f}},
    {"seedField", {-2.35f, -6.42f}, {1.8f, -2.0f}},
    {"seedFieldText", {-2.35f, -6.42f}, {1.8f, -2.0f}},
    {"saveJournalBtn", {2.75f, -6.42f}, {7.0f, -2.0f}},
    {"seedWhy0", {0, -7.67f}, {kRight, -3.25f}},
    {"seedWhy1", {0, -8.6f}, {kRight, -4.21f}},
    {"saveJournalLine", {0, -9.3f}, {kRight, -4.96f}},
};

Vec3 upright(std::string_view name) {
  for (const Row& r : kRows)
    if (name == r.name) return {r.upright.x, r.upright.y, 0};
  // A name without a row lands at the centre of the view, not in an error.
  return {};
}

// History line i (newest first): two columns of five, `half` either side of `centre`.
Spot historySpot(size_t i, float top, float centre, float half) {
  return {centre + (i < 5 ? -half : half), top - kHistoryStep * float(i % 5 + 1)};
}

// The button that saves the journal and the line under it.
void addSaveButton(World& w, FairView& v, int layer) {
  // The press captures the view's id and looks the view up when pressed, so a press after the view
  // is gone does nothing instead of using a dangling reference. The other controls of the check
  // view do the same.
  const ObjectId self = v.object();
  v.saveBtn = addImage(w, "saveJournalBtn", "btn_save_journal", upright("saveJournalBtn"), kSaveW, kSaveH, layer, v.panel);
  w.at(v.saveBtn).label = {words(Text::SaveJournal, *v.language), 0.4f, kCream, true, 0.55f};  // clear of the icon on the left
  w.bind(v.saveBtn, control::kSaveJournal, [&w, self] {
    if (auto* view = w.behaviour<FairView>(self)) view->savePressed();
  });
  v.saveLine = text(w, "saveJournalLine", upright("saveJournalLine"), kLineW, kLine, kGold, false, v.panel, layer);
}

// A line of words across the view; `wrapped`: two lines when one is too wide.
ObjectId line(World& w, FairView& v, const char* name, float size, uint32_t color, bool bold, int layer,
              bool wrapped = false) {
  const ObjectId id = text(w, name, upright(name), kLineW, size, color, bold, v.panel, layer);
  // One line's box would be 0.36 * 1.3 = 0.468 high, too low for two lines, so the height is
  // replaced as well as wrapping turned on.
  if (wrapped) {
    w.at(id).height = kWrapH;
    w.at(id).label.wrap = true;
  }
  return id;
}

// The panel, its words and the QR code; all hidden with the panel.
void buildCheckView(World& w, FairView& v, int layer) {
  v.panel = addImage(w, "checkView", "check_panel", {0, 0, 0}, kPanelW, kPanelH, layer);
  engine::Object& p = w.at(v.panel);
  p.isPanel = true;
  // Starts hidden; refresh shows it when the controller's checkOpen is set. The parts have the
  // panel as parent and so need no flag of their own.
  p.shown = false;
  const ObjectId self = v.object();
  // The whole panel is a button with the same control as checkBtn, so a tap on its bare parts
  // closes the view. The seed field and the save button lie one layer higher to take their own
  // taps.
  w.bind(v.panel, control::kCheck, [&w, self] {
    if (auto* view = w.behaviour<FairView>(self))
      if (auto* c = w.behaviour<TurnCtrl>(view->turn)) c->checkClick();
  });
  const int top = layer + 1;
  const texts::Language& l = *v.language;
  w.at(line(w, v, "checkTitle", 0.5f, kGold, true, top)).label.text = words(Text::CheckTitle, l);
  w.at(line(w, v, "commitmentTitle", kLine, kGold, false, top)).label.text = words(Text::CommitmentTitle, l);
  v.commitment = {line(w, v, "commitment0", kLine, kCream, false, top), line(w, v, "commitment1", kLine, kCream, false, top)};
  v.roundLine = line(w, v, "revealedRound", kLine, kGold, false, top);
  v.seed = {line(w, v, "revealedSeed0", kLine, kCream, false, top), line(w, v, "revealedSeed1", kLine, kCream, false, top)};
  v.playerSeedLine = line(w, v, "revealedPlayerSeed", kLine, kCream, false, top);
  v.animalsLine = line(w, v, "revealedAnimals", 0.46f, kGold, true, top);
  v.qr = addImage(w, "checkQr", "check_panel", upright("checkQr"), kRoundQrSide, kRoundQrSide, top, v.panel);
  w.at(v.qr).hasImage = false;  // until a round is revealed
  v.tableQr = addImage(w, "checkTableQr", "check_panel", upright("checkTableQr"), kTableQrSide, kTableQrSide, top, v.panel);
  w.at(v.tableQr).hasImage = false;  // until the table has a chain
  for (size_t d = 0; d < v.dice.size(); ++d) {
    const std::string name = "dieCounts" + std::to_string(d);
    v.dice[d] = text(w, name, upright(name), kTableQrSide, kLine, kCream, false, v.panel, top);
  }
  const ObjectId hint = text(w, "tableQrHint", upright("tableQrHint"), kHintW, kLine, kGold, false, v.panel, top);
  w.at(hint).label.text = words(Text::TableQrHint, l);
  w.at(line(w, v, "historyTitle", kLine, kGold, false, top)).label.text = words(Text::HistoryTitle, l);
  for (size_t i = 0; i < v.history.size(); ++i) {
    const Spot at = historySpot(i, kHistoryTop, 0, kHistoryX);
    v.history[i] = text(w, "history" + std::to_string(i), {at.x, at.y, 0}, kHistoryW, kLine, kCream, false, v.panel, top);
  }
  v.counts = line(w, v, "animalCounts", kLine, kCream, false, top, true);
  v.expected = line(w, v, "countsExpected", kLine, kCream, false, top);
  v.spread = line(w, v, "countsSpread", kLine, kGold, false, top);
  v.field = addImage(w, "seedField", "seed_field", upright("seedField"), kFieldW, kFieldH, top, v.panel);
  w.bind(v.field, FairView::kSeedField, [&w, self] {
    if (auto* view = w.behaviour<FairView>(self)) view->fieldPressed();
  });
  // The words are a separate object one layer above the field, and have no press of their own. The
  // width is 0.5 less than the field's, which leaves 0.25 free at each end.
  v.fieldText = text(w, "seedFieldText", upright("seedFieldText"), kFieldW - 0.5f, kLine, kInk, false, v.panel, top + 1);
  w.at(line(w, v, "seedWhy0", kLine, kCream, false, top, true)).label.text = words(Text::SeedWhy0, l);
  w.at(line(w, v, "seedWhy1", kLine, kCream, false, top, true)).label.text = words(Text::SeedWhy1, l);
  // Without a save function neither the button nor its line is made. saveLine then stays null,
  // which is why refresh and savePressed test it.
  if (v.saveJournal) addSaveButton(w, v, top);
  const ObjectId closeLine = text(w, "checkClose", upright("checkClose"), kCloseW, kLine, kGold, false, v.panel, top);
  w.at(closeLine).label.text = words(Text::CheckClose, l);
}

}  // namespace

// Draws the picture for a stem that carries its own text after kQrStemPrefix. An empty result
// means that the stem has another prefix or that the text gave no code.
std::string qrPicture(std::string_view stem) {
  if (!stem.starts_with(kQrStemPrefix)) return "";
  const std::string_view text = stem.substr(kQrStemPrefix.size());
  // A text in the alphanumeric letters only (a room's codes, in base 45)
  // is drawn in that mode, versions smaller; any other as before.
  constexpr std::string_view kAlphanumeric = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:";
  // One lower-case letter is enough to send the whole text to qrCode, since the alphanumeric mode
  // has capitals only.
  const bool alphanumeric = text.find_first_not_of(kAlphanumeric) == std::string_view::npos;
  const fair::QrGrid g = alphanumeric ? fair::compactQrCode(text) : fair::qrCode(text);
  if (g.empty()) return "";
  // Four light modules on each side form the quiet zone that QR readers need, so a code of 21
  // modules gives a picture 29 wide. The + 4 in the path below shifts the code past that margin.
  const int n = g.size + 8;
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(n) + "\" height=\"" +
                    std::to_string(n) + "\" viewBox=\"0 0 " + std::to_string(n) + " " + std::to_string(n) +
                    "\" shape-rendering=\"crispEdges\"><rect width=\"100%\" height=\"100%\" fill=\"#fff\"/><path d=\"";
  for (int y = 0; y < g.size; ++y)
    for (int x = 0; x < g.size;) {
      if (!g.dark(x, y)) {
        ++x;
        continue;
      }
      // Dark modules side by side become one rectangle, which keeps the SVG short and leaves no
      // seams between them. A run of 7 at the top left corner is written "M4 4h7v1h-7z".
      int run = 1;
      while (x + run < g.size && g.dark(x + run, y)) ++run;
      svg += "M" + std::to_string(x + 4) + " " + std::to_string(y + 4) + "h" + std::to_string(run) + "v1h-" +
             std::to_string(run) + "z";
      x += run;
    }
  return svg + "\" fill=\"#000\"/></svg>";
}

void addFairView(World& w, TurnCtrl& c, int layer,
                 std::function<std::string(const std::string& tableCode)> saveJournal, const texts::Language& language) {
  const ObjectId self = w.create("FairView");
  FairView& v = w.add<FairView>(self);
  v.turn = c.object();
  // The save function and the language must be set before buildCheckView, which reads both. The
  // language is kept as a pointer, so the object passed in must outlive the view.
  v.saveJournal = std::move(saveJournal);
  v.language = &language;
  // This line and checkBtn have no parent panel, so they stay on the scene while the check view is
  // closed.
  v.tableLine = text(w, "tableCode", {-0.3f, 8.5f, 0}, 4.2f, 0.32f, kCream, true, {}, layer);
  // A fingertip wide (1.5 units, as the buttons beside it), between the
  // table's code and the speaker, clear of GamePlay's row title below.
  v.checkBtn = addImage(w, "checkBtn", "btn_check", {2.7f, 8.75f, 0}, 1.5f, 1.5f, layer);
  w.bind(v.checkBtn, control::kCheck, [&c] { c.checkClick(); });
  // Ten layers up, so that the opened view covers the table line and the check button.
  buildCheckView(w, v, layer + 10);
  // Takes the controller's single onFairChange slot, replacing a callback set earlier. Nothing is
  // filled in here: the labels stay empty until the first refresh.
  c.onFairChange = [&w, self] {
    if (auto* view = w.behaviour<FairView>(self)) view->refresh();
  };
}

// Brings the view in line with the controller in two stages: the table line, the panel and the
// editing flag each time, the rest only while the view is open. It does nothing until there is a
// fair table.
void FairView::refresh() {
  World& w = world();
  const TurnCtrl* c = w.behaviour<TurnCtrl>(turn);
  if (!c || !c->hasFairTable()) return;
  const fair::Table& t = c->fairTable();
  const texts::Language& l = *language;
  w.at(tableLine).label.text = texts::format(Text::TableLine, {t.code(), std::to_string(t.round())}, l);
  w.at(panel).shown = c->checkOpen;
  // Closing the view or the bowl ends editing without committing, so the draft is dropped and the
  // table keeps its earlier seed.
  if (!c->checkOpen || !c->isOpen()) editing = false;
  if (!c->checkOpen && !saveLine.isNull()) w.at(saveLine).label.text.clear();  // a save's line lasts one viewing
  // The labels below may go stale while hidden, so a refresh has to follow the opening of the
  // view.
  if (!c->checkOpen) return;  // the rest shows only on the view

  const std::string cm = t.commitment();
  w.at(commitment[0]).label.text = cm.substr(0, 32);
  // A commitment of 64 hex letters fills two lines of 32. substr throws when its start lies past
  // the end, so the text must have at least 32 letters.
  w.at(commitment[1]).label.text = cm.substr(32);
  refreshRevealed(t.lastRevealed());
  const std::string tableText = t.tableText();
  w.at(tableQr).hasImage = !tableText.empty();
  // The picture's name contains the whole text of the code, so a changed text selects a new
  // picture. With no text the old picture stays set but hidden.
  if (!tableText.empty()) w.at(tableQr).picture = w.picture(std::string(kQrStemPrefix) + tableText);
  refreshHistory(t);

  w.at(field).picture = w.picture(c->isOpen() ? "seed_field" : "seed_field_off");
  const std::string& p = t.playerSeed();
  // Editing goes first and shows the draft with "|" as the caret. The other cases show the table's
  // seed: first those for a closed bowl, then those for an open one, each with and without a seed.
  w.at(fieldText).label.text = editing       ? draft + "|"
                               : !c->isOpen() ? (p.empty() ? words(Text::SeedFieldClosed, l)
                                                          : texts::format(Text::SeedFieldClosedWithSeed, {p}, l))
                               : p.empty()   ? words(Text::SeedFieldEmpty, l)
                                             : texts::format(Text::SeedFieldSet, {p}, l);
}

// A null reveal means that no round has been revealed yet: the round line says so, the other lines
// are emptied and the QR code is hidden.
void FairView::refreshRevealed(const fair::Reveal* r) {
  World& w = world();
  const texts::Language& l = *language;
  const std::string seedHex = r ? fair::toHex(r->seed) : "";
  const std::string round = r ? std::to_string(r->round) : "";
  w.at(roundLine).label.text = !r            ? words(Text::NoRoundYet, l)
                               : r->abandoned ? texts::format(Text::RevealedRoundAbandoned, {round}, l)
                                              : texts::format(Text::RevealedRound, {round}, l);
  w.at(seed[0]).label.text = seedHex.substr(0, std::min<size_t>(32, seedHex.size()));
  // The length test is needed because with no reveal the hex text is empty, and substr(32) on it
  // would throw.
  w.at(seed[1]).label.text = seedHex.size() > 32 ? seedHex.substr(32) : "";
  w.at(playerSeedLine).label.text = !r                    ? ""
                                    : r->playerSeed.empty() ? words(Text::RevealedPlayerSeedEmpty, l)
                                                            : texts::format(Text::RevealedPlayerSeed, {r->playerSeed}, l);
  w.at(animalsLine).label.text = r ? animalsText(r->faces, Text::AnimalsBetween, l) : "";
  w.at(qr).hasImage = r != nullptr;
  if (r) w.at(qr).picture = w.picture(std::string(kQrStemPrefix) + r->qrText());
}

void FairView::refreshHistory(const fair::Table& t) {
  World& w = world();
  const texts::Language& l = *language;
  const auto& h = t.history();
  for (size_t i = 0; i < history.size(); ++i) {
    const fair::Reveal* x = i < h.size() ? &h[h.size() - 1 - i] : nullptr;  // newest first
    w.at(history[i]).label.text =
        x ? texts::format(Text::HistoryLine, {std::to_string(x->round), animalsText(x->faces, Text::HistoryBetween, l)}, l)
          : "";
  }
  // The six counts are joined first, because the line's text takes them as one argument beside the
  // number of rounds.
  std::string n;
  for (size_t a = 0; a < kAnimals.size(); ++a) {
    if (!n.empty()) n += texts::text(Text::AnimalCountsBetween, l);
    n += texts::format(Text::AnimalCount, {texts::animalName(int(a), l), std::to_string(t.animalCounts()[a])}, l);
  }
  w.at(counts).label.text = texts::format(Text::AnimalCountsLine, {n, std::to_string(t.revealedRounds())}, l);
  const StatsLines stats = statsLines(t.animalCounts(), t.dieCounts(), t.revealedRounds(), l);
  w.at(expected).label.text = stats.expected;
  w.at(spread).label.text = stats.spread;
  for (size_t d = 0; d < dice.size(); ++d) w.at(dice[d]).label.text = stats.dice[d];
}

void FairView::fieldPressed() {
  const TurnCtrl* c = world().behaviour<TurnCtrl>(turn);
  if (!c || !c->isOpen() || !c->checkOpen) return;
  // Only the press that starts editing loads the table's seed; another press while editing keeps
  // what has been typed.
  if (!editing) draft = c->fairTable().playerSeed();
  editing = true;
  refresh();
}

// Adds typed text to the end of the draft. The limit is in bytes, not letters, and a Vietnamese
// letter such as "ả" takes three; a piece that would pass the limit is refused whole, while
// replace cuts to fit.
void FairView::type(std::string_view utf8) {
  if (!editing || utf8.empty() || draft.size() + utf8.size() > fair::kMaxPlayerSeedBytes || !fair::isUtf8(utf8)) return;
  draft += utf8;
  refresh();
}

void FairView::replace(std::string_view utf8) {
  if (!editing || !fair::isUtf8(utf8)) return;
  // A byte of the form 10xxxxxx continues a letter, so the cut moves back to that letter's first
  // byte. Were the limit 10 and a three-byte letter to fill bytes 9 to 11, the cut would go from
  // 10 to 9 and drop the whole letter.
  size_t cut = std::min(utf8.size(), fair::kMaxPlayerSeedBytes);
  while (cut < utf8.size() && cut > 0 && (static_cast<unsigned char>(utf8[cut]) & 0xC0) == 0x80) --cut;  // whole letters
  draft = std::string(utf8.substr(0, cut));
  refresh();
}

void FairView::backspace() {
  if (!editing || draft.empty()) return;
  // "cá" is the bytes 63 C3 A1: the cut starts at 2, finds A1 to be a continuation, moves to 1 and
  // leaves "c". An accent stored as a separate combining mark takes a press of its own.
  size_t cut = draft.size() - 1;
  while (cut > 0 && (static_cast<unsigned char>(draft[cut]) & 0xC0) == 0x80) --cut;  // a whole letter
  draft.erase(cut);
  refresh();
}

void FairView::commit() {
  if (!editing) return;
  // Cleared before the seed is handed over, so that a refresh during setPlayerSeed shows the
  // table's seed and not the draft. An empty draft is handed over like any other.
  editing = false;
  if (auto* c = world().behaviour<TurnCtrl>(turn)) c->setPlayerSeed(draft);
  refresh();
}

void FairView::cancel() {
  // The draft is left as it is; the next fieldPressed overwrites it, since editing is then false.
  editing = false;
  refresh();
}

void FairView::savePressed() {
  const TurnCtrl* c = world().behaviour<TurnCtrl>(turn);
  if (!saveJournal || saveLine.isNull() || !c || !c->checkOpen || !c->hasFairTable()) return;
  // Whatever the save function returns is shown as the outcome, and stays until refresh finds the
  // view closed.
  world().at(saveLine).label.text = saveJournal(c->fairTable().code());
}

void addCheckViewLandscape(Landscape& l) {
  // The panel's own width and height change places, 18.8 by 10.4, while its parts keep their sizes
  // and only move.
  l.places.push_back({"checkView", {0, 0, 0}, kPanelH, kPanelW});
  // A shift is the wide place minus the upright one: commitment0 goes from (0, 8.06) to (-5.2,
  // 3.98), a shift of (-5.2, -4.08). It is right only for parts built at their upright places.
  for (const Row& r : kRows) l.shifts.push_back({r.name, {r.wide.x - r.upright.x, r.wide.y - r.upright.y, 0}});
  // Static, so that the pointers from c_str() stay valid after this call. The count must match the
  // history lines that buildCheckView makes.
  static const std::array<std::string, 10> names = [] {
    std::array<std::string, 10> n;
    for (size_t i = 0; i < n.size(); ++i) n[i] = "history" + std::to_string(i);
    return n;
  }();
  for (size_t i = 0; i < names.size(); ++i) {
    const Spot a = historySpot(i, kHistoryTop, 0, kHistoryX);
    const Spot b = historySpot(i, kWideHistoryTop, kLeft, kWideHistoryX);
    l.shifts.push_back({names[i].c_str(), {b.x - a.x, b.y - a.y, 0}});
  }
}

namespace {

// W is World or const World.
template <class W>
auto* firstEditingFairView(W& w) {
  // decltype only takes the type of the call, which is a const pointer for a const World, so one
  // body serves both functions below.
  decltype(w.template behaviour<FairView>(ObjectId{})) found = nullptr;
  w.forEachObject([&](ObjectId id, const engine::Object&) {
    // The walk goes on after a match, so the test of `found` is what keeps the first view in World
    // order. With none being edited the result is null.
    if (auto* v = w.template behaviour<FairView>(id); v && v->editing && !found) found = v;
  });
  return found;
}

}  // namespace

FairView* editingFairView(World& w) { return firstEditingFairView(w); }

const FairView* editingFairView(const World& w) { return firstEditingFairView(w); }

}  // namespace baucua::app
