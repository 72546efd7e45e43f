/*
 * Builds the host's room panel and the guest marks on the bet board, then links the wire to the
 * room. The first togglePressed() that shows the panel calls open(), which makes the wire and the
 * room and asks for a join offer. A scanned answer is accepted by the wire, the guest's lines go
 * through onLine() into room_, and the room's messages come back out through send(). The first
 * reply to a link starts the offer for the next guest, so guests are let in one after another.
 * Hiding the panel stops none of this, as update() goes on polling.
 */
#include "app/scenes/room_host_view.h"

#include "app/scenes/bet_panel_layout.h"
#include "app/scenes/controls.h"
#include "app/scenes/fair_view.h"
#include "app/scenes/scene_kit.h"
#include "app/scenes/scene_registry.h"
#include "app/scenes/table_kit.h"
#include "bet_panel/bet_panel_ctrl.h"
#include "dice_table/turn_ctrl.h"

namespace baucua::app {
namespace {

using engine::ObjectId;
using engine::Vec3;
using engine::World;
using texts::Text;

// Colours are RGBA with the opacity in the lowest byte: kRed is ff red, 5a green, 4f blue and
// fully opaque.
constexpr uint32_t kGold = 0xffd54fff, kCream = 0xfff3d6ff, kInk = 0x3a080cff, kRed = 0xff5a4fff;
constexpr uint32_t kPhoneColour = 0xfff3d6ff;  // a guest's mark without a colour of its own
// The panel's own layer; its parts go one above it, and the words on the field two.
constexpr int kLayer = kUi + 10;

// Where each part stands (world units, y up): upright one column (the QR
// code near 3 screen pixels a module on a 360 px phone, the camera's
// picture 4:3 under it); wide the QR code left, the rest right. Words are
// 0.36 high (12 CSS px on a 360 px phone), the field a fingertip high.
constexpr float kLine = 0.36f, kLineW = 8.8f, kQrSide = 6.4f, kCameraW = 5.2f, kCameraH = 3.9f;
constexpr float kPanelW = 10.4f, kPanelH = 18.8f, kFieldW = 8.8f, kFieldH = 1.5f, kCloseSide = 1.5f;
constexpr float kRight = 4.6f;

struct Spot {
  float x, y;
};
// The name ties a part to both layouts: upright is where it is built, and wide becomes a shift
// from there in addRoomHostLandscape().
struct Row {
  const char* name;
  Spot upright, wide;
};
constexpr Row kRows[] = {
    {"roomTitle", {0.6f, 8.8f}, {-4.0f, 4.75f}},
    {"roomCloseBtn", {-4.3f, 8.8f}, {-8.75f, 4.75f}},
    {"roomQr", {0, 4.85f}, {-5.0f, 0.45f}},
    {"roomQrHint", {0, 1.3f}, {-5.0f, -3.3f}},
    {"roomCamera", {0, -1.05f}, {kRight, 2.0f}},
    {"roomCameraLine0", {0, -0.84f}, {kRight, 2.21f}},
    {"roomCameraLine1", {0, -1.26f}, {kRight, 1.79f}},
    {"roomField", {0, -3.95f}, {kRight, -0.85f}},
    {"roomFieldText", {0, -3.95f}, {kRight, -0.85f}},
    {"roomStatus0", {0, -5.1f}, {kRight, -1.95f}},
    {"roomStatus1", {0, -5.52f}, {kRight, -2.37f}},
};
// Guest rows are counted from the top down, so row 2 stands at -6.1 - 2 * 0.42 = -6.94 when
// upright.
constexpr float kGuestsTop = -6.1f, kWideGuestsTop = -2.9f, kGuestStep = 0.42f;

// A name missing from kRows gives the origin, the middle of the panel, so a new part needs its row
// first.
Vec3 upright(std::string_view name) {
  for (const Row& r : kRows)
    if (name == r.name) return {r.upright.x, r.upright.y, 0};
  return {};
}

// Makes an empty line of words for refresh() to fill. The box is 1.3 times the letter height.
ObjectId words(World& w, const char* name, float width, uint32_t color, ObjectId panel, int layer = kLayer + 1) {
  const ObjectId id = addBox(w, name, upright(name), width, kLine * 1.3f, layer, panel);
  w.at(id).label = {"", kLine, color, false};
  return id;
}

std::string words(Text key, const texts::Language& l) { return std::string(texts::text(key, l)); }

// Needs v.language set, and fills the ids that refresh() later writes to without checking them.
void buildPanel(World& w, RoomHostView& v, ObjectId self) {
  const texts::Language& l = *v.language;
  v.panel = addImage(w, "roomPanel", "check_panel", {0, 0, 0}, kPanelW, kPanelH, kLayer);
  w.at(v.panel).isPanel = true;
  w.at(v.panel).shown = false;
  // Holds the object's id, not the view's address, and looks the view up at each press, so a view
  // that is gone makes the press do nothing.
  const auto toggle = [&w, self] {
    if (auto* r = w.behaviour<RoomHostView>(self)) r->togglePressed();
  };
  w.bind(v.panel, control::kRoom, toggle);
  v.title = words(w, "roomTitle", 6.0f, kGold, v.panel);
  // Replaces the small plain label that words() gave, and the height below goes with the larger
  // letters.
  w.at(v.title).label = {words(Text::RoomTitle, l), 0.5f, kGold, true};
  w.at(v.title).height = 0.7f;
  const ObjectId close = addImage(w, "roomCloseBtn", "btn_back", upright("roomCloseBtn"), kCloseSide, kCloseSide, kLayer + 1, v.panel);
  w.bind(close, control::kRoom, toggle);
  v.qr = addImage(w, "roomQr", "check_panel", upright("roomQr"), kQrSide, kQrSide, kLayer + 1, v.panel);
  w.at(v.qr).hasImage = false;  // until the wire made the offer
  v.qrHint = words(w, "roomQrHint", kLineW, kGold, v.panel);
  v.camera = addBox(w, "roomCamera", upright("roomCamera"), kCameraW, kCameraH, kLayer + 1, v.panel);
  v.cameraLines = {words(w, "roomCameraLine0", kLineW, kCream, v.panel), words(w, "roomCameraLine1", kLineW, kCream, v.panel)};
  v.field = addImage(w, "roomField", "seed_field", upright("roomField"), kFieldW, kFieldH, kLayer + 1, v.panel);
  w.bind(v.field, control::kRoomPaste, [&w, self] {
    if (auto* r = w.behaviour<RoomHostView>(self)) r->fieldPressed();
  });
  // One layer above the field's picture, which would otherwise share a layer with its own text.
  v.fieldText = words(w, "roomFieldText", kFieldW - 0.5f, kInk, v.panel, kLayer + 2);
  v.statusLines = {words(w, "roomStatus0", kLineW, kCream, v.panel), words(w, "roomStatus1", kLineW, kCream, v.panel)};
  for (size_t i = 0; i < v.guestLines.size(); ++i) {
    const std::string name = "roomGuest" + std::to_string(i);
    v.guestLines[i] = addBox(w, name, {0, kGuestsTop - kGuestStep * float(i), 0}, kLineW, kLine * 1.3f, kLayer + 1, v.panel);
    w.at(v.guestLines[i]).label = {"", kLine, kCream, false};
  }
}

}  // namespace

// Sets the language before buildPanel(), which reads it. The wire maker is only stored here; no
// connection starts until the panel is first shown.
void addRoomHost(World& w, const SceneContext& context) {
  const ObjectId self = w.create("RoomHostView");
  RoomHostView& v = w.add<RoomHostView>(self);
  v.language = &context.language();
  v.makeWire = context.options.roomWire;
  v.cameraWanted = context.options.camera;
  v.button = addImage(w, "roomBtn", "btn_pill", {-4.3f, 6.75f, 0}, 1.7f, 1.45f, kUi);
  w.at(v.button).label = {words(Text::RoomButton, *v.language), 0.4f, kCream, true};
  w.bind(v.button, control::kRoom, [&w, self] {
    if (auto* r = w.behaviour<RoomHostView>(self)) r->togglePressed();
  });
  buildPanel(w, v, self);
  // The marks are children of the bet board, so it must already be built, and placeMarks() can
  // give them positions taken from its seat tiles.
  const ObjectId board = w.findByName("betCanvas");
  for (size_t i = 0; i < v.marks.size(); ++i) {
    v.marks[i] = addBox(w, "roomMark" + std::to_string(i), {0, 0, 0}, 0.5f, 0.5f, kPanelContent + 3, board);
    w.at(v.marks[i]).label = {"", 0.42f, kPhoneColour, true};
  }
}

void addRoomHostLandscape(Landscape& l) {
  // Height and width change places: the wide panel is 18.8 across and 10.4 high.
  l.places.push_back({"roomPanel", {0, 0, 0}, kPanelH, kPanelW});
  l.shifts.push_back({"roomBtn", {-4.45f, -3.95f, 0}});
  // Shifts are differences, not places: roomQr goes from (0, 4.85) to (-5, 0.45), a shift of (-5,
  // -4.4).
  for (const Row& r : kRows) l.shifts.push_back({r.name, {r.wide.x - r.upright.x, r.wide.y - r.upright.y, 0}});
  // Static, so that the c_str() pointers handed to the shifts stay good after this function
  // returns.
  static const std::array<std::string, bets::kMaxPlayers> names = [] {
    std::array<std::string, bets::kMaxPlayers> n;
    for (size_t i = 0; i < n.size(); ++i) n[i] = "roomGuest" + std::to_string(i);
    return n;
  }();
  // The rows keep their spacing, so one shift suits them all: 4.6 to the right and -2.9 + 6.1 =
  // 3.2 up.
  for (const std::string& n : names) l.shifts.push_back({n.c_str(), {kRight, kWideGuestsTop - kGuestsTop, 0}});
}

bool RoomHostView::shown() const { return world().at(panel).shown; }

// Hiding ends any typing but keeps the wire and the room, so seated guests play on. A failed
// open() is remembered in noWire_ and not tried again at the next press.
void RoomHostView::togglePressed() {
  World& w = world();
  if (shown()) {
    w.at(panel).shown = false;
    editing = false;
  } else {
    w.at(panel).shown = true;
    if (!wire_ && !noWire_) open();
  }
  refresh();
}

// Needs a wire, a table with a fair table and a bet board. If one is missing the wire is dropped
// again, so a set wire_ also means that room_ is set, which onEvent() and send() rely on.
void RoomHostView::open() {
  Game2019Ctrl* table = nullptr;
  world().forEachObject([&](ObjectId id, const engine::Object&) {
    if (!table) table = world().behaviour<Game2019Ctrl>(id);
  });
  BetPanelCtrl* board = betPanelOf(world());
  if (makeWire) wire_ = makeWire();
  if (!wire_ || !table || !table->hasFairTable() || !board) {
    wire_.reset();
    noWire_ = true;
    return say(words(Text::RoomNoWire, *language), true);
  }
  room_.emplace(world(), *table, *board, [this](const room::Outgoing& o) { send(o); });
  // The room is hooked up before the offer goes out, so it is ready before a guest can answer.
  room_->hookUp();
  wire_->offer();
  say(words(Text::RoomMakingJoin, *language));
}

void RoomHostView::update(float) {
  if (!wire_) return;
  for (const RoomWire::Event& e : wire_->poll()) world().guarded("room", [&] { onEvent(e); });
  // Done at every update, not just after events, so that the marks follow the board's players and
  // tiles when those change by themselves.
  placeMarks();
}

// Relies on room_, which open() makes before the first poll. Each case falls through to one
// refresh() at the end.
void RoomHostView::onEvent(const RoomWire::Event& e) {
  using K = RoomWire::Event::Kind;
  const texts::Language& l = *language;
  switch (e.kind) {
    case K::JoinText:
      joinText_ = e.text;
      say("");
      break;
    case K::AnswerText: break;  // a guest's; not for a host
    case K::Opened: say(words(Text::RoomConnecting, l)); break;
    case K::Line: onLine(e.link, e.text); break;
    case K::Closed:
      // The name is looked up before the Leave goes in, as the guest must still count as present
      // to be found by its link.
      for (const room::RoomGuest& g : room_->host().guests())
        if (g.present && g.conn == e.link) say(texts::format(Text::RoomLost, {g.name}, l));
      // A lost link is told to the room as if the guest had sent a Leave itself.
      room_->receive(e.link, room::Leave{});
      break;
    case K::Failed: say(texts::format(Text::RoomUnreachable, {e.text}, l), true); break;
  }
  refresh();
}

// A line that does not decode is logged and goes no further; the link stays open.
void RoomHostView::onLine(RoomWire::Link link, const std::string& line) {
  std::string problem;
  const auto m = room::decode(line, &problem);
  if (!m) return world().log("room: " + problem);
  room_->receive(link, *m);
}

void RoomHostView::send(const room::Outgoing& o) {
  wire_->send(o.to, room::encode(o.message));
  // The first reply to a guest's join ends its offer: the next guest's.
  const bool reply = std::holds_alternative<room::Seated>(o.message) || std::holds_alternative<room::Refused>(o.message);
  // insert() succeeds once for each link, so a guest that joins again on the same link, as after a
  // dropped chain, does not start another offer.
  if (!reply || !answered_.insert(o.to).second) return;
  if (const auto* s = std::get_if<room::Seated>(&o.message)) {
    const auto& players = room_->host().guests();
    // Seats are counted from 0 in the message and from 1 in the words: seat 2 is told as 3.
    for (const room::RoomGuest& g : players)
      if (g.conn == o.to && g.present) say(texts::format(Text::RoomSeated, {g.name, std::to_string(s->seat + 1)}, *language));
  }
  // The used code is cleared first, so the panel shows none until the wire's next JoinText brings
  // a new one.
  joinText_.clear();
  wire_->offer();
}

// Text without the answer prefix never reaches the wire, and the current offer stays open for
// another scan.
void RoomHostView::scanned(std::string_view text) {
  if (!wire_) return;
  if (!text.starts_with(kAnswerPrefix)) return say(words(Text::RoomNotAnswer, *language), true);
  wire_->accept(std::string(text));
  say(words(Text::RoomConnecting, *language));
}

void RoomHostView::say(std::string text, bool alarm) {
  status_ = std::move(text);
  alarm_ = alarm;
}

// Seat and chips are looked up on the board by the guest's name, and the seat is counted from 1.
void RoomHostView::refreshGuests() {
  World& w = world();
  const texts::Language& l = *language;
  std::vector<std::string> lines;
  if (room_) {
    const bets::Board& b = betPanelOf(w)->board();
    for (const room::RoomGuest& g : room_->host().guests()) {
      int seat = 0;
      bets::Chips chips = 0;
      for (const bets::Player& p : b.players()) {
        ++seat;
        if (p.name == g.name) {
          // Laid stakes are added back, so the line shows what the player owns: a balance of 80
          // with 20 staked reads 100.
          chips = p.balance + bets::stakedTotal(p);
          break;
        }
      }
      lines.push_back(g.present ? texts::format(Text::RoomGuestLine, {g.name, std::to_string(seat), std::to_string(chips)}, l)
                                : texts::format(Text::RoomGuestAway, {g.name, std::to_string(seat)}, l));
    }
  }
  if (lines.empty() && wire_) lines.push_back(words(Text::RoomNoGuests, l));
  // Writes every line, with empty text past the last guest, so that no old name is left standing.
  for (size_t i = 0; i < guestLines.size(); ++i) w.at(guestLines[i]).label.text = i < lines.size() ? lines[i] : "";
}

// Clears each mark before looking for its guest, so a player who left or is no guest has none.
// Marks, players and seat tiles share one index.
void RoomHostView::placeMarks() {
  World& w = world();
  const BetPanelCtrl* p = betPanelOf(w);
  if (!p || !room_) return;
  const auto& players = p->board().players();
  for (size_t i = 0; i < marks.size(); ++i) {
    engine::Object& mark = w.at(marks[i]);
    mark.label.text.clear();
    if (i >= players.size()) continue;
    for (const room::RoomGuest& g : room_->host().guests()) {
      if (g.name != players[i].name || !g.present) continue;
      const engine::Object& tile = w.at(p->view.seats[i].tile);
      // A badge on the tile's top right corner, clear of the name under it.
      mark.position = {tile.position.x + tile.width * 0.5f - 0.2f, tile.position.y + tile.height * 0.5f, 0};
      // A colour below 0 means the guest has none. Otherwise the shift makes room for full
      // opacity: 0x123456 becomes 0x123456ff.
      mark.label.text = "☎";
      mark.label.color = g.colour >= 0 ? (bets::kSeatColours[size_t(g.colour)] << 8) | 0xffu : kPhoneColour;  // RGB to RGBA
    }
  }
}

// Draws everything from the stored state, so it can run after any change and any number of times.
void RoomHostView::refresh() {
  World& w = world();
  const texts::Language& l = *language;
  // The code needs both a live wire and an offer's text; between offers the space stays blank.
  w.at(qr).hasImage = !joinText_.empty() && wire_;
  if (w.at(qr).hasImage) w.at(qr).picture = w.picture(std::string(kQrStemPrefix) + joinText_);
  w.at(qrHint).label.text = wire_ ? words(Text::RoomJoinHint, l) : "";
  const bool reads = reading();
  // Replaced only when a camera is wanted; otherwise the cameraText already set is shown.
  if (reads && cameraWanted) cameraText = words(Text::RoomScanAnswer, l);
  showTwoLines(w, cameraLines, reads ? cameraText : "");
  w.at(field).hasImage = reads;
  if (reads) showField(Text::RoomPasteAnswer);
  else w.at(fieldText).label.text.clear();
  showTwoLines(w, statusLines, status_);
  for (ObjectId s : statusLines) w.at(s).label.color = alarm_ ? kRed : kCream;
  refreshGuests();
  placeMarks();
}

// Takes the first view found, or null when the scene has none, so a caller must check.
RoomHostView* roomHostOf(World& w) {
  RoomHostView* found = nullptr;
  w.forEachObject([&](ObjectId id, const engine::Object&) {
    if (!found) found = w.behaviour<RoomHostView>(id);
  });
  return found;
}

const RoomHostView* roomHostOf(const World& w) {
  const RoomHostView* found = nullptr;
  w.forEachObject([&](ObjectId id, const engine::Object&) {
    if (!found) found = w.behaviour<RoomHostView>(id);
  });
  return found;
}

}  // namespace baucua::app
