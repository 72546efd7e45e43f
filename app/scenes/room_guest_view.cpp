/*
 * Keeps a guest's seat, chain and stakes in step with the host over a wire. start() restores or
 * makes the identity and guest_ before anything else, since most later steps use guest_. update()
 * then drains the wire: onEvent() moves the stage, and decoded lines go to onMessage(), where
 * guest_ takes each message first and its replies go back before the screen's own state follows.
 * Presses change the local state, send what the host must know, and redraw through refresh().
 * keep() saves the identity whenever it may have changed.
 */
#include "app/scenes/room_guest_view.h"

#include <nlohmann/json.hpp>

#include "app/scenes/controls.h"
#include "bet_panel/money_text.h"
#include "fair/encoding.h"

namespace baucua::app {
namespace {

using engine::ObjectId;
using engine::World;
using texts::Text;

std::string words(Text key, const texts::Language& l) { return std::string(texts::text(key, l)); }

// The host's reasons for a refusal that this phone says in its own words.
constexpr std::string_view kTableFull = "the table is full";
constexpr std::string_view kNameTaken = "a player at the table has this name";
constexpr std::string_view kChainDropped = "this chain was dropped";

}  // namespace

// None shares its words with NotThisRound, so a caller must test for None itself if it means to
// show nothing. The switch has no default, which lets a compiler warn when a new fault lacks
// words.
Text faultWords(room::Fault f) {
  switch (f) {
    case room::Fault::None:
    case room::Fault::NotThisRound: return Text::FaultNotThisRound;
    case room::Fault::OwnRevealMissing: return Text::FaultOwnRevealMissing;
    case room::Fault::OwnRevealChanged: return Text::FaultOwnRevealChanged;
    case room::Fault::LeftOutAfterSending: return Text::FaultLeftOutAfterSending;
    case room::Fault::NotTheContributors: return Text::FaultNotTheContributors;
    case room::Fault::OutOfOrder: return Text::FaultOutOfOrder;
    case room::Fault::BadReveal: return Text::FaultBadReveal;
    case room::Fault::RoomSeedWrong: return Text::FaultRoomSeedWrong;
    case room::Fault::TableSeedWrong: return Text::FaultTableSeedWrong;
    case room::Fault::FacesWrong: return Text::FaultFacesWrong;
    case room::Fault::SettledWrong: return Text::FaultSettledWrong;
  }
  return Text::FaultNotThisRound;
}

namespace {

// Matches only the start of the reason, so a host may add details after it. A reason not known
// here is shown just as the host sent it.
std::string refusalWords(const std::string& reason, const texts::Language& l) {
  if (reason.starts_with(kTableFull)) return words(Text::GuestTableFull, l);
  if (reason.starts_with(kNameTaken)) return words(Text::GuestNameTaken, l);
  return reason;
}

// One body serves the const and the plain world: decltype takes the pointer type that W's own
// behaviour() returns. The walk goes on after a match, but the first one found is kept; with none
// the result is null.
template <class W>
auto* firstGuest(W& w) {
  decltype(w.template behaviour<RoomGuestView>(ObjectId{})) found = nullptr;
  w.forEachObject([&](ObjectId id, const engine::Object&) {
    if (!found) found = w.template behaviour<RoomGuestView>(id);
  });
  return found;
}

}  // namespace

void RoomGuestView::start() {
  restore();
  if (makeWire) wire_ = makeWire();
  // The guest exists even without a wire, so the screen can still draw and edit the name.
  // update(), scanned() and toHost() each do nothing in this state.
  if (!wire_) {
    stage_ = Stage::NoWire;
    watchOffered_ = true;
    say(words(Text::RoomNoWire, *language), true);
  }
  refresh();
}

// The kept name, colour, key, chain and table; a new name, key and chain
// when none was kept (or what was kept is not this screen's).
void RoomGuestView::restore() {
  engine::RandomSource& random = world().random();
  const std::string text = load ? load() : std::string();
  // Exceptions are off here: empty or broken text gives a discarded value, which is no object, so
  // the name stays empty and the else branch makes a new one.
  const nlohmann::json kept = nlohmann::json::parse(std::string_view(text), nullptr, false);
  const std::string name = kept.is_object() ? kept.value("name", "") : "";
  std::optional<fair::Digest> top;
  std::string table;
  // A valid name decides whether anything else kept is read at all.
  if (bets::isValidName(name)) {
    name_ = name;
    const int c = kept.value("colour", 0);
    colour_ = c >= 0 && c < bets::kMaxPlayers ? c : 0;
    key_ = kept.value("key", "");
    top = fair::parseHex(kept.value("top", ""));
    table = kept.value("table", "");
    // Chain and table go together: a table that is not a hex digest drops the top as well, and
    // makeGuest() then starts a new chain.
    if (!table.empty() && !fair::parseHex(table)) top.reset();
  } else {
    name_ = texts::format(Text::GuestDefaultName, {std::to_string(random.range(100, 1000))}, *language);
    colour_ = random.range(0, bets::kMaxPlayers);
  }
  // parseHex reads a whole digest of 64 digits, so the 32-digit key is doubled for the check. A
  // new key is 16 random bytes, which give the first 32 digits of the hex text.
  if (key_.size() != 32 || !fair::parseHex(key_ + key_)) {
    fair::Digest bytes{};
    random.fill(std::span<uint8_t>(bytes.data(), 16));
    key_ = fair::toHex(bytes).substr(0, 32);
  }
  makeGuest(top, top ? table : std::string());
  // Saved at once, so that a reload before the first message finds the same name, key and chain.
  keep();
}

// Replaces guest_ whole, so whatever the old one knew beyond top and table is lost. The new one
// starts without colour and key, so both are set again here. Without a top it draws its chain from
// the random source.
void RoomGuestView::makeGuest(const std::optional<fair::Digest>& top, std::string table) {
  engine::RandomSource& random = world().random();
  guest_ = top ? std::make_unique<room::Guest>(name_, random, *top, std::move(table))
               : std::make_unique<room::Guest>(name_, random);
  guest_->setColour(colour_);
  guest_->setKey(key_);
}

// Reads the top and the table from guest_, so it must run after makeGuest().
void RoomGuestView::keep() {
  if (!save) return;
  save(nlohmann::json{{"name", name_},
                      {"colour", colour_},
                      {"key", key_},
                      {"top", fair::toHex(guest_->top())},
                      {"table", guest_->table()}}
           .dump());
}

void RoomGuestView::update(float) {
  if (!wire_) return;
  for (const RoomWire::Event& e : wire_->poll()) world().guarded("room", [&] { onEvent(e); });
}

void RoomGuestView::onEvent(const RoomWire::Event& e) {
  using K = RoomWire::Event::Kind;
  const texts::Language& l = *language;
  switch (e.kind) {
    case K::JoinText: break;  // a host's; not for a guest
    case K::AnswerText:
      answerText_ = e.text;
      say("");
      break;
    // The join waits for this event, as only now is there a link to carry it.
    case K::Opened:
      stage_ = Stage::Joining;
      say(words(Text::GuestJoining, l));
      toHost(guest_->join());
      break;
    case K::Line: {
      std::string problem;
      if (const auto m = room::decode(e.text, &problem)) onMessage(*m);
      else world().log("room: " + problem);
      break;
    }
    // guest_ is left as it is, so the next scan joins with the same chain and key.
    case K::Closed:
      stage_ = Stage::Scan;
      answerText_.clear();
      say(words(Text::GuestLostHost, l), true);
      break;
    case K::Failed:
      stage_ = Stage::Scan;
      answerText_.clear();
      watchOffered_ = true;
      say(texts::format(Text::RoomUnreachable, {e.text}, l), true);
      break;
  }
  refresh();
}

void RoomGuestView::onMessage(const room::Message& m) {
  // guest_ sees the message before the branches below, one of which may replace it.
  for (const room::Message& reply : guest_->receive(m, world().time())) toHost(reply);
  const texts::Language& l = *language;
  if (std::holds_alternative<room::Seated>(m)) {
    stage_ = Stage::Seated;
    watchOffered_ = false;
    say("");
  } else if (const auto* r = std::get_if<room::Refused>(&m)) {
    // Tested before the general refusal, because this one is mended without the player: the stage
    // stays, and name, colour and key carry over.
    if (r->reason.starts_with(kChainDropped)) {
      // This chain was left out of a round: a new one, and the join again.
      makeGuest(std::nullopt, "");
      say(words(Text::GuestChainDropped, l));
      toHost(guest_->join());
    } else {
      stage_ = Stage::Refused;
      say(texts::format(Text::GuestRefused, {refusalWords(r->reason, l)}, l), true);
    }
  } else if (const auto* lock = std::get_if<room::Lock>(&m)) {
    bowlOpen_ = false;
    if (said) said(words(Text::SayClosed, l));
    // The host's list replaces the local guess at the stakes. If this name is not in it, the phone
    // shows none.
    stakes_.clear();
    for (const bets::PlayerStakes& p : lock->bets)
      if (p.name == name_) stakes_ = p.stakes;
  } else if (const auto* open = std::get_if<room::Open>(&m)) {
    bowlOpen_ = true;
    stakes_.clear();
    lastOpen_ = *open;
    openToSay_ = true;
    // Cleared first, so that an open without this name leaves no payout from an earlier round.
    lastDelta_.reset();
    for (const room::OpenResult& r : open->results)
      if (r.name == name_) lastDelta_ = r.delta;
  }
  // Any message may have moved the chain or the table, so both are saved after each one.
  keep();
}

void RoomGuestView::toHost(const room::Message& m) {
  if (wire_) wire_->send(0, room::encode(m));
}

void RoomGuestView::scanned(std::string_view text) {
  // After the first good scan the stage is Answer, so further reads of the same code start no
  // second answer.
  if (!wire_ || stage_ != Stage::Scan) return;
  if (!text.starts_with(kJoinPrefix)) return say(words(Text::GuestNotJoin, *language), true);
  stage_ = Stage::Answer;
  answerText_.clear();
  say(words(Text::GuestMakingAnswer, *language));
  wire_->answer(std::string(text));
}

void RoomGuestView::fieldPressed() {
  // Cleared before the base class acts, since editedField() and committed() choose the field by
  // it.
  editingName_ = false;
  RoomScreen::fieldPressed();
}

void RoomGuestView::namePressed() {
  if (stage_ == Stage::Seated || stage_ == Stage::Joining) return;  // the seat has this name now
  editing = true;
  editingName_ = true;
  draft = name_;
  refresh();
}

void RoomGuestView::committed(std::string_view text) {
  // The flag is read and cleared in one step, so the next commit goes to the join code again, even
  // when this name is turned down.
  if (!std::exchange(editingName_, false)) return scanned(text);
  const std::string name(text);
  if (!bets::isValidName(name)) return say(words(Text::NameBlank, *language), true);
  name_ = name;
  // Another name is another seat: the chain goes with it.
  makeGuest(guest_->top(), guest_->table());
  // scanned() works only in the Scan stage, so a refused guest must return there to try its new
  // name.
  if (stage_ == Stage::Refused) stage_ = Stage::Scan;
  say("");
  keep();
}

void RoomGuestView::colourPressed() {
  // Wraps to 0 after kMaxPlayers - 1.
  colour_ = (colour_ + 1) % bets::kMaxPlayers;
  guest_->setColour(colour_);
  keep();
  refresh();
}

void RoomGuestView::chipPressed(bets::Chips amount) {
  chip_ = amount;
  refresh();
}

bets::Chips RoomGuestView::staked() const {
  bets::Chips sum = 0;
  for (const bets::Stake& s : stakes_) sum += s.amount;
  return sum;
}

void RoomGuestView::cellPressed(int animal) {
  if (stage_ != Stage::Seated) return;
  const texts::Language& l = *language;
  if (!bowlOpen_) say(words(Text::GuestCantBet, l), true);
  else if (guest_->chips() - staked() < chip_) say(words(Text::GuestShort, l), true);
  else {
    // Shown at once, without waiting for the host. Each press is its own entry, even on the same
    // animal, so undoPressed() can take back exactly the last one.
    stakes_.push_back({animal, chip_});
    toHost(guest_->stake(animal, chip_));
    say("");
  }
  refresh();
}

void RoomGuestView::undoPressed() {
  if (stage_ != Stage::Seated || !bowlOpen_ || stakes_.empty()) return;
  stakes_.pop_back();
  toHost(guest_->undo());
  refresh();
}

// Only stores the line; refresh() draws it. The alarm is off unless asked for, so say("") also
// ends an earlier alarm.
void RoomGuestView::say(std::string text, bool alarm) {
  status_ = std::move(text);
  alarm_ = alarm;
}

RoomGuestView* roomGuestOf(World& w) { return firstGuest(w); }
const RoomGuestView* roomGuestOf(const World& w) { return firstGuest(w); }

}  // namespace baucua::app
