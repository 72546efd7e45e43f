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
    if (!t.empty()) t += texts::text(between, l);
    t += texts::animalName(face, l);
  }
  return t;
}

std::string words(Text key, const texts::Language& l) { return std::string(texts::text(key, l)); }

// The view's layout (world units, y up, x from the centre), top to bottom.
// The two QR codes share the width: the table's (a shorter text, fewer
// modules) left, the round's right, both near 3 screen pixels a module on a
// 360 px phone so another phone reads them from across a table. Text of
// ours is kLineSize high (12 CSS px at 360 px wide); the seed field and the
// save button are a fingertip high (1.5 >= 48 CSS px on a 360 px phone).
constexpr float kLineSize = 0.36f, kLineStep = 0.42f;
constexpr float kQrTop = 4.85f, kRoundQrX = 2.25f, kRoundQrSide = 5.8f;
constexpr float kTableQrX = -2.95f, kTableQrSide = 4.4f;
constexpr float kDiceY = kQrTop - kTableQrSide - 0.3f;  // the first die line, under the table's QR
constexpr float kQrHintY = kQrTop - kRoundQrSide - 0.35f;
constexpr float kHistoryTitleY = kQrHintY - 0.42f, kHistoryY = kHistoryTitleY - 0.36f, kHistoryStep = 0.35f;
constexpr float kCountsY = kHistoryY - 4 * kHistoryStep - 0.42f;
constexpr float kExpectedY = kCountsY - kLineStep, kSpreadY = kExpectedY - kLineStep;
constexpr float kFieldY = kSpreadY - 0.95f, kFieldW = 8.4f, kFieldH = 1.5f;
constexpr float kWhyY = kFieldY - 1.05f, kWhyStep = 0.32f;
constexpr float kSaveY = kWhyY - kWhyStep - 1.1f, kSaveW = 4.6f, kSaveH = 1.5f;
constexpr float kSaveLineY = kSaveY - 0.95f;
constexpr float kCloseX = 3.9f, kCloseY = 8.85f, kCloseW = 2.4f;  // beside the title

// The button that saves the journal and the line under it.
void addSaveButton(World& w, FairView& v, int layer) {
  const ObjectId self = v.object();
  v.saveBtn = addImage(w, "saveJournalBtn", "btn_save_journal", {0, kSaveY, 0}, kSaveW, kSaveH, layer, v.panel);
  w.at(v.saveBtn).label = {words(Text::SaveJournal, *v.language), 0.4f, kCream, true, 0.55f};  // clear of the icon on the left
  w.bind(v.saveBtn, control::kSaveJournal, [&w, self] {
    if (auto* view = w.behaviour<FairView>(self)) view->savePressed();
  });
  v.saveLine = text(w, "saveJournalLine", {0, kSaveLineY, 0}, 9.6f, 0.28f, kGold, false, v.panel, layer);
}

// The panel, its words and the QR code; all hidden with the panel.
void buildCheckView(World& w, FairView& v, int layer) {
  v.panel = addImage(w, "checkView", "check_panel", {0, 0, 0}, 10.4f, 18.8f, layer);
  engine::Object& p = w.at(v.panel);
  p.isPanel = true;
  p.shown = false;
  const ObjectId self = v.object();
  w.bind(v.panel, control::kCheck, [&w, self] {
    if (auto* view = w.behaviour<FairView>(self))
      if (auto* c = w.behaviour<TurnCtrl>(view->turn)) c->checkClick();
  });
  const int top = layer + 1;
  auto line = [&](const char* name, float y, float size, uint32_t color = kCream, bool bold = false) {
    return text(w, name, {0, y, 0}, 9.6f, size, color, bold, v.panel, top);
  };
  const texts::Language& l = *v.language;
  w.at(line("checkTitle", 8.85f, 0.5f, kGold, true)).label.text = words(Text::CheckTitle, l);
  w.at(line("commitmentTitle", 8.3f, 0.3f, kGold)).label.text = words(Text::CommitmentTitle, l);
  v.commitment = {line("commitment0", 7.92f, 0.32f), line("commitment1", 7.56f, 0.32f)};
  v.roundLine = line("revealedRound", 7.06f, 0.3f, kGold);
  v.seed = {line("revealedSeed0", 6.68f, 0.32f), line("revealedSeed1", 6.32f, 0.32f)};
  v.playerSeedLine = line("revealedPlayerSeed", 5.84f, 0.3f);
  v.animalsLine = line("revealedAnimals", 5.28f, 0.46f, kGold, true);
  v.qr = addImage(w, "checkQr", "check_panel", {kRoundQrX, kQrTop - kRoundQrSide / 2, 0}, kRoundQrSide, kRoundQrSide,
                  top, v.panel);
  w.at(v.qr).hasImage = false;  // until a round is revealed
  v.tableQr = addImage(w, "checkTableQr", "check_panel", {kTableQrX, kQrTop - kTableQrSide / 2, 0}, kTableQrSide,
                       kTableQrSide, top, v.panel);
  w.at(v.tableQr).hasImage = false;  // until the table has a chain
  for (size_t d = 0; d < v.dice.size(); ++d)
    v.dice[d] = text(w, "dieCounts" + std::to_string(d), {kTableQrX, kDiceY - kLineStep * float(d), 0}, kTableQrSide,
                     kLineSize, kCream, false, v.panel, top);
  w.at(line("tableQrHint", kQrHintY, kLineSize, kGold)).label.text = words(Text::TableQrHint, l);
  w.at(line("historyTitle", kHistoryTitleY, 0.3f, kGold)).label.text = words(Text::HistoryTitle, l);
  for (size_t i = 0; i < v.history.size(); ++i)
    v.history[i] = text(w, "history" + std::to_string(i),
                        {i < 5 ? -2.5f : 2.5f, kHistoryY - kHistoryStep * float(i % 5), 0}, 4.8f, 0.3f, kCream, false,
                        v.panel, top);
  v.counts = line("animalCounts", kCountsY, kLineSize);
  v.expected = line("countsExpected", kExpectedY, kLineSize);
  v.spread = line("countsSpread", kSpreadY, kLineSize, kGold);
  v.field = addImage(w, "seedField", "seed_field", {0, kFieldY, 0}, kFieldW, kFieldH, top, v.panel);
  w.bind(v.field, FairView::kSeedField, [&w, self] {
    if (auto* view = w.behaviour<FairView>(self)) view->fieldPressed();
  });
  v.fieldText = text(w, "seedFieldText", {0, kFieldY, 0}, kFieldW - 0.5f, 0.36f, kInk, false, v.panel, top + 1);
  w.at(line("seedWhy0", kWhyY, 0.27f)).label.text = words(Text::SeedWhy0, l);
  w.at(line("seedWhy1", kWhyY - kWhyStep, 0.27f)).label.text = words(Text::SeedWhy1, l);
  if (v.saveJournal) addSaveButton(w, v, top);
  const ObjectId closeLine = text(w, "checkClose", {kCloseX, kCloseY, 0}, kCloseW, kLineSize * 0.8f, kGold, false, v.panel, top);
  w.at(closeLine).label.text = words(Text::CheckClose, l);
}

}  // namespace

std::string qrPicture(std::string_view stem) {
  if (!stem.starts_with(kQrStemPrefix)) return "";
  const fair::QrGrid g = fair::qrCode(stem.substr(kQrStemPrefix.size()));
  if (g.empty()) return "";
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
  v.saveJournal = std::move(saveJournal);
  v.language = &language;
  v.tableLine = text(w, "tableCode", {-0.3f, 8.5f, 0}, 4.2f, 0.32f, kCream, true, {}, layer);
  // A fingertip wide (1.5 units, as the buttons beside it), between the
  // table's code and the speaker, clear of GamePlay's row title below.
  v.checkBtn = addImage(w, "checkBtn", "btn_check", {2.7f, 8.75f, 0}, 1.5f, 1.5f, layer);
  w.bind(v.checkBtn, control::kCheck, [&c] { c.checkClick(); });
  buildCheckView(w, v, layer + 10);
  c.onFairChange = [&w, self] {
    if (auto* view = w.behaviour<FairView>(self)) view->refresh();
  };
}

void FairView::refresh() {
  World& w = world();
  const TurnCtrl* c = w.behaviour<TurnCtrl>(turn);
  if (!c || !c->hasFairTable()) return;
  const fair::Table& t = c->fairTable();
  const texts::Language& l = *language;
  w.at(tableLine).label.text = texts::format(Text::TableLine, {t.code(), std::to_string(t.round())}, l);
  w.at(panel).shown = c->checkOpen;
  if (!c->checkOpen || !c->isOpen()) editing = false;
  if (!c->checkOpen && !saveLine.isNull()) w.at(saveLine).label.text.clear();  // a save's line lasts one viewing
  if (!c->checkOpen) return;  // the rest shows only on the view

  const std::string cm = t.commitment();
  w.at(commitment[0]).label.text = cm.substr(0, 32);
  w.at(commitment[1]).label.text = cm.substr(32);
  refreshRevealed(t.lastRevealed());
  const std::string tableText = t.tableText();
  w.at(tableQr).hasImage = !tableText.empty();
  if (!tableText.empty()) w.at(tableQr).picture = w.picture(std::string(kQrStemPrefix) + tableText);
  refreshHistory(t);

  w.at(field).picture = w.picture(c->isOpen() ? "seed_field" : "seed_field_off");
  const std::string& p = t.playerSeed();
  w.at(fieldText).label.text = editing       ? draft + "|"
                               : !c->isOpen() ? (p.empty() ? words(Text::SeedFieldClosed, l)
                                                          : texts::format(Text::SeedFieldClosedWithSeed, {p}, l))
                               : p.empty()   ? words(Text::SeedFieldEmpty, l)
                                             : texts::format(Text::SeedFieldSet, {p}, l);
}

void FairView::refreshRevealed(const fair::Reveal* r) {
  World& w = world();
  const texts::Language& l = *language;
  const std::string seedHex = r ? fair::toHex(r->seed) : "";
  const std::string round = r ? std::to_string(r->round) : "";
  w.at(roundLine).label.text = !r            ? words(Text::NoRoundYet, l)
                               : r->abandoned ? texts::format(Text::RevealedRoundAbandoned, {round}, l)
                                              : texts::format(Text::RevealedRound, {round}, l);
  w.at(seed[0]).label.text = seedHex.substr(0, std::min<size_t>(32, seedHex.size()));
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
  if (!editing) draft = c->fairTable().playerSeed();
  editing = true;
  refresh();
}

void FairView::type(std::string_view utf8) {
  if (!editing || utf8.empty() || draft.size() + utf8.size() > fair::kMaxPlayerSeedBytes || !fair::isUtf8(utf8)) return;
  draft += utf8;
  refresh();
}

void FairView::backspace() {
  if (!editing || draft.empty()) return;
  size_t cut = draft.size() - 1;
  while (cut > 0 && (static_cast<unsigned char>(draft[cut]) & 0xC0) == 0x80) --cut;  // a whole letter
  draft.erase(cut);
  refresh();
}

void FairView::commit() {
  if (!editing) return;
  editing = false;
  if (auto* c = world().behaviour<TurnCtrl>(turn)) c->setPlayerSeed(draft);
  refresh();
}

void FairView::cancel() {
  editing = false;
  refresh();
}

void FairView::savePressed() {
  const TurnCtrl* c = world().behaviour<TurnCtrl>(turn);
  if (!saveJournal || saveLine.isNull() || !c || !c->checkOpen || !c->hasFairTable()) return;
  world().at(saveLine).label.text = saveJournal(c->fairTable().code());
}

namespace {

// W is World or const World.
template <class W>
auto* firstEditingFairView(W& w) {
  decltype(w.template behaviour<FairView>(ObjectId{})) found = nullptr;
  w.forEachObject([&](ObjectId id, const engine::Object&) {
    if (auto* v = w.template behaviour<FairView>(id); v && v->editing && !found) found = v;
  });
  return found;
}

}  // namespace

FairView* editingFairView(World& w) { return firstEditingFairView(w); }

const FairView* editingFairView(const World& w) { return firstEditingFairView(w); }

}  // namespace baucua::app
