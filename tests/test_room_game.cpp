// Rooms played by real games in one process: a host's Game on "20192020"
// and guests' Games on their own screens, wired in memory
// (room_wire_fake.h). Guests join by the two QR texts, stake from their
// screens, and each checks every round as it opens; a host that alters
// what it sends raises the alarm on every guest; a guest that reloads gets
// its seat and chips back; a guest past the board's six seats is refused.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/game/game.h"
#include "app/scenes/room_guest_view.h"
#include "app/scenes/room_host_view.h"
#include "app/texts/texts.h"
#include "bet_panel/bet_panel_ctrl.h"
#include "app/scenes/bet_panel_layout.h"
#include "dice_table/turn_ctrl.h"
#include "room_wire_fake.h"
#include "support.h"

namespace baucua::test {
namespace {

using app::RoomGuestView;
using Stage = RoomGuestView::Stage;
constexpr double kDt = 1.0 / 30;

struct Phone {
  ScriptedRandom random;
  RecordingLog log;
  std::string kept;  // what the guest's screen keeps across reloads
  std::vector<std::string> said;  // what a screen reader heard
  std::unique_ptr<app::Game> game;

  Phone(FakeRoomNet& net, const char* scene, unsigned seed, std::string keptBefore = {})
      : random({}, seed), kept(std::move(keptBefore)) {
    app::GameSetup s;
    s.scene = scene;
    s.stopOnFailure = false;
    s.scenes.camera = true;
    const bool host = std::string_view(scene) == app::kScene2019;
    s.scenes.roomWire = [&net, host] { return host ? net.hostWire() : net.guestWire(); };
    s.scenes.loadRoomGuest = [this] { return kept; };
    s.scenes.saveRoomGuest = [this](const std::string& text) { kept = text; };
    s.announce = [this](std::string_view words) { said.emplace_back(words); };
    game = std::make_unique<app::Game>(std::move(s), random, log);
    game->start();
  }
  engine::World& world() { return game->world(); }
  void step() { game->step(kDt, {}); }
  void press(const std::string& control) {
    app::FrameInput in;
    in.presses.push_back(control);
    game->step(kDt, in);
  }
  void scan(const std::string& text) { game->takeScans({{app::ScanEvent::Kind::Text, text}}); }
  // The paste field instead of the camera: a tap on it, the text, Enter.
  void paste(const std::string& text) {
    press(app::control::kRoomPaste);
    app::FrameInput in;
    in.text = text;
    in.keys.push_back(engine::Key::Enter);
    game->step(kDt, in);
  }
  void give(bool pasted, const std::string& text) { pasted ? paste(text) : scan(text); }
  RoomGuestView& guest() { return *app::roomGuestOf(world()); }
  app::RoomHostView& host() { return *app::roomHostOf(world()); }
};

// A host's table with its room open, and guests that join it.
struct Room {
  FakeRoomNet net;
  Phone table{net, app::kScene2019, 1};
  std::vector<std::unique_ptr<Phone>> guests;

  Room() {
    table.press(app::control::kRoom);
    steps(2);
  }
  void steps(int n) {
    for (int i = 0; i < n; ++i) {
      table.step();
      for (auto& g : guests) g->step();
    }
  }
  // A guest named `name` scans the join code, shows its answer, which the
  // host scans; true once the guest is seated.
  Phone& join(const std::string& name, std::string kept = {}, bool pasted = false) {
    if (kept.empty()) kept = nlohmann::json{{"name", name}, {"colour", int(guests.size() % 6)}}.dump();
    guests.push_back(std::make_unique<Phone>(net, app::kGuestScene, 100 + unsigned(guests.size()), kept));
    Phone& g = *guests.back();
    steps(1);
    g.give(pasted, table.host().joinText());
    steps(2);
    table.give(pasted, g.guest().answerText());
    steps(4);
    return g;
  }
  TurnCtrl& turn() { return *Game2019Ctrl::instance.get(); }
  const bets::Board& board() { return app::betPanelOf(table.world())->board(); }
  const bets::Player* seatOf(const std::string& name) {
    for (const bets::Player& p : board().players())
      if (p.name == name) return &p;
    return nullptr;
  }
  // Presses play and plays on until the bowl stands still again.
  void play() {
    table.press(app::control::kPlay);
    for (int i = 0; i < 30 * 20 && !(turn().isMovingDone() && i > 2); ++i) steps(1);
    steps(2);
  }
};

std::string flipFirstFace(const std::string& line) {
  nlohmann::json j = nlohmann::json::parse(line);
  if (j["t"] == "open") j["faces"][0] = (j["faces"][0].get<int>() + 1) % 6;
  return j.dump();
}

TEST(RoomGame, GuestsJoinStakeAndEachChecksTheRoundTheirPhonesFed) {
  Room r;
  ASSERT_TRUE(r.table.host().joinText().starts_with(app::kJoinPrefix)) << r.table.host().joinText();
  Phone& an = r.join("An");
  Phone& binh = r.join("Binh");
  for (Phone* g : {&an, &binh}) {
    ASSERT_EQ(g->guest().stage(), Stage::Seated);
    EXPECT_TRUE(g->guest().guest()->seated());
  }
  ASSERT_TRUE(r.seatOf("An") && r.seatOf("Binh")) << "each guest has a seat on the host's board";
  const bets::Chips anBefore = an.guest().guest()->chips();
  EXPECT_EQ(anBefore, r.seatOf("An")->balance);

  r.play();  // the bowl lifts: round 1, drawn before anyone joined
  ASSERT_TRUE(r.turn().isOpen());
  an.press(app::control::guestChipControl(20));
  an.press(app::control::guestCellControl(3));  // Cá
  binh.press(app::control::guestCellControl(0));  // Bầu, 10
  r.steps(3);
  ASSERT_EQ(r.seatOf("An")->stakes.size(), 1u) << "An's stake is on the host's board";
  EXPECT_EQ(r.seatOf("An")->stakes[0].animal, 3);
  EXPECT_EQ(r.seatOf("An")->stakes[0].amount, 20);
  ASSERT_EQ(r.seatOf("Binh")->stakes.size(), 1u);
  EXPECT_EQ(r.seatOf("Binh")->stakes[0].amount, 10);

  r.play();  // closed: round 2 locked, each phone reveals, the dice drawn
  EXPECT_FALSE(an.guest().bowlOpen()) << "the guest's screen shows the bowl closed";
  ASSERT_FALSE(an.said.empty()) << "the close was not told to the guest's screen reader";
  EXPECT_EQ(an.said.back(), texts::text(texts::Text::SayClosed, texts::kVietnamese));
  r.play();  // open: round 2
  ASSERT_TRUE(r.turn().isOpen());
  const auto& settled = r.board().lastSettlement();
  ASSERT_TRUE(settled);
  for (Phone* g : {&an, &binh}) {
    const std::string name = g == &an ? "An" : "Binh";
    SCOPED_TRACE(name);
    const auto& check = g->guest().guest()->lastCheck();
    ASSERT_TRUE(check);
    EXPECT_EQ(check->round, 2);
    EXPECT_EQ(check->verdict, room::Verdict::Passed) << check->reason;
    for (const bets::PlayerResult& p : settled->players)
      if (p.name == name) EXPECT_EQ(g->guest().lastDelta(), p.delta) << "its payout";
    EXPECT_EQ(g->guest().guest()->chips(), r.seatOf(name)->balance);
    EXPECT_TRUE(g->guest().stakes().empty());
    // A screen reader hears the dice, the payout and the check as shown.
    ASSERT_FALSE(g->said.empty());
    const std::string& heard = g->said.back();
    engine::World& w = g->world();
    for (engine::ObjectId id : {g->guest().diceLine, g->guest().payoutLine, g->guest().checkLines[0]}) {
      ASSERT_FALSE(w.at(id).label.text.empty()) << w.at(id).name;
      EXPECT_NE(heard.find(w.at(id).label.text), std::string::npos) << "\"" << heard << "\" lacks " << w.at(id).name;
    }
  }
  EXPECT_EQ(r.table.world().at(r.table.host().marks[size_t(an.guest().guest()->seat().value())]).label.text, "☎")
      << "the host's board marks a guest's seat";
}

// Where no camera reads a code, the paste fields take it: a guest joins by
// pasted codes as by scanned ones.
TEST(RoomGame, PastedCodesJoinAsScannedOnesDo) {
  Room r;
  Phone& g = r.join("An", {}, true);
  EXPECT_EQ(g.guest().stage(), Stage::Seated);
  EXPECT_TRUE(r.seatOf("An"));
  EXPECT_FALSE(g.game->wantsText()) << "the field's editing ended with Enter";
}

TEST(RoomGame, AHostThatAltersTheOpenRaisesTheAlarmOnEveryGuest) {
  Room r;
  Phone& an = r.join("An");
  Phone& binh = r.join("Binh");
  r.play();
  r.play();
  r.net.alterHostLines = flipFirstFace;
  r.play();
  for (Phone* g : {&an, &binh}) {
    const auto& check = g->guest().guest()->lastCheck();
    ASSERT_TRUE(check);
    EXPECT_EQ(check->verdict, room::Verdict::Alarm);
    EXPECT_EQ(check->fault, room::Fault::FacesWrong);
    const engine::Object& line = g->world().at(g->guest().checkLines[0]);
    EXPECT_EQ(line.label.color, 0xff5a4fffu) << "red";
    EXPECT_NE((line.label.text + " " + g->world().at(g->guest().checkLines[1]).label.text)
                  .find(texts::text(texts::Text::FaultFacesWrong)),
              std::string::npos)
        << line.label.text;
  }
}

TEST(RoomGame, AGuestThatReloadsGetsItsSeatAndChipsBack) {
  Room r;
  r.join("An");
  r.join("Binh");
  r.play();
  r.guests[0]->press(app::control::guestCellControl(1));
  r.steps(2);
  r.play();
  r.play();  // round 2 settled: An's chips moved
  const int seat = *r.guests[0]->guest().guest()->seat();
  const bets::Chips chips = r.seatOf("An")->balance;
  const std::string kept = r.guests[0]->kept;
  const size_t players = r.board().players().size();
  r.guests[0].reset();  // the page reloads: its wire closes
  r.guests.erase(r.guests.begin());
  r.steps(2);
  Phone& again = r.join("An", kept);
  ASSERT_EQ(again.guest().stage(), Stage::Seated);
  EXPECT_EQ(again.guest().guest()->seat(), seat);
  EXPECT_EQ(again.guest().guest()->chips(), chips);
  EXPECT_EQ(r.board().players().size(), players) << "no new seat";
  r.play();
  r.play();
  r.play();  // a round after the rejoin is fed and checked by the reloaded phone
  const auto& check = again.guest().guest()->lastCheck();
  ASSERT_TRUE(check);
  EXPECT_EQ(check->verdict, room::Verdict::Passed) << check->reason;
}

// A seat answers to the phone that took it (its kept key): another phone
// under the same name is refused, whether the guest is there or away.
TEST(RoomGame, AnotherPhoneCannotTakeAGuestsSeatByItsName) {
  Room r;
  r.join("An");
  const bets::Chips chips = r.seatOf("An")->balance;
  for (const bool away : {false, true}) {
    SCOPED_TRACE(away ? "An away" : "An there");
    if (away && !r.guests.empty() && r.guests[0]->guest().guest()->name() == "An") {
      r.guests.erase(r.guests.begin());
      r.steps(2);
    }
    Phone& other = r.join("An");
    EXPECT_EQ(other.guest().stage(), Stage::Refused);
    const std::string said =
        other.world().at(other.guest().statusLines[0]).label.text + " " + other.world().at(other.guest().statusLines[1]).label.text;
    EXPECT_NE(said.find(texts::text(texts::Text::GuestNameTaken)), std::string::npos) << said;
    EXPECT_EQ(r.seatOf("An")->balance, chips);
  }
}

TEST(RoomGame, AGuestPastTheBoardsSixSeatsIsRefusedInPlainWords) {
  Room r;
  const int free = bets::kMaxPlayers - int(r.board().players().size());
  for (int i = 0; i < free; ++i) {
    Phone& g = r.join("Guest" + std::to_string(i));
    ASSERT_EQ(g.guest().stage(), Stage::Seated) << i;
  }
  Phone& late = r.join("Late");
  EXPECT_EQ(late.guest().stage(), Stage::Refused);
  const RoomGuestView& v = late.guest();
  const std::string said = late.world().at(v.statusLines[0]).label.text + " " + late.world().at(v.statusLines[1]).label.text;
  EXPECT_NE(said.find(texts::text(texts::Text::GuestTableFull)), std::string::npos) << said;
  EXPECT_EQ(int(r.board().players().size()), bets::kMaxPlayers);
}

// What a screen says for each text that is not the other phone's code, and
// when the phones cannot reach each other.
TEST(RoomGame, WrongCodesAndUnreachablePhonesAreSaidPlainly) {
  Room r;
  Phone g(r.net, app::kGuestScene, 7, nlohmann::json{{"name", "An"}}.dump());
  g.step();
  struct Case {
    const char* text;
    Stage stage;
    texts::Text says;
  } guestCases[] = {
      {"BAUCUA1 ANSWER guest1", Stage::Scan, texts::Text::GuestNotJoin},
      {"BAUCUA1 C=ab K=1", Stage::Scan, texts::Text::GuestNotJoin},
  };
  for (const Case& c : guestCases) {
    SCOPED_TRACE(c.text);
    g.scan(c.text);
    g.step();
    EXPECT_EQ(g.guest().stage(), c.stage);
    EXPECT_EQ(g.world().at(g.guest().statusLines[0]).label.text + g.world().at(g.guest().statusLines[1]).label.text,
              std::string(texts::text(c.says)));
  }
  r.table.scan(r.table.host().joinText());
  r.steps(1);
  const app::RoomHostView& h = r.table.host();
  EXPECT_EQ(r.table.world().at(h.statusLines[0]).label.text, std::string(texts::text(texts::Text::RoomNotAnswer)));

  r.net.failNextAnswer = "no route";
  g.scan(r.table.host().joinText());
  g.step();
  g.step();
  EXPECT_EQ(g.guest().stage(), Stage::Scan) << "it can scan again";
  EXPECT_TRUE(g.world().isShown(g.guest().watchGroup)) << "and is offered the watch view";
  const std::string said =
      g.world().at(g.guest().statusLines[0]).label.text + " " + g.world().at(g.guest().statusLines[1]).label.text;
  EXPECT_NE(said.find("không nối được"), std::string::npos) << said;
  EXPECT_NE(said.find("no route"), std::string::npos) << said;
}

TEST(RoomGame, WithoutWiresBothScreensSayRoomsArePlayedInTheBrowser) {
  ScriptedRandom random;
  RecordingLog log;
  for (const char* scene : {app::kScene2019, app::kGuestScene}) {
    SCOPED_TRACE(scene);
    app::GameSetup s;
    s.scene = scene;
    app::Game game(std::move(s), random, log);
    game.start();
    app::FrameInput in;
    if (std::string_view(scene) == app::kScene2019) in.presses.push_back(app::control::kRoom);
    game.step(kDt, in);
    game.step(kDt, {});
    const app::RoomScreen* screen = app::roomScreenOf(game.world());
    ASSERT_TRUE(screen);
    EXPECT_FALSE(game.cameraArea()) << "no camera for a room without wires";
    std::string said;
    game.world().forEachObject([&](engine::ObjectId id, const engine::Object& o) {
      if (game.world().isShown(id)) said += o.label.text + " ";
    });
    EXPECT_NE(said.find("bản trình duyệt"), std::string::npos) << said;
  }
}

}  // namespace
}  // namespace baucua::test
