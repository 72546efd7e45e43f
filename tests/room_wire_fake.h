// Test support: the wires of a room in memory. One FakeRoomNet joins a
// host's wire and any number of guests' wires in one process, as a
// platform's data channels would: the host's offer and a guest's answer
// are QR texts the test hands over (by scanning them into the other game),
// lines arrive whole and in order at the other side's next poll, and a
// guest's wire that goes away (its game ended, a reload) closes on the host.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/game/room_wire.h"

namespace baucua::test {

class FakeRoomNet {
 public:
  using Event = app::RoomWire::Event;
  using Kind = Event::Kind;

  // Applied to every line the host sends (a host that alters what it says).
  std::function<std::string(const std::string& line)> alterHostLines;
  // The next guest's answer fails with this reason ("" none).
  std::string failNextAnswer;

  std::unique_ptr<app::RoomWire> hostWire() { return std::make_unique<Host>(state_); }
  std::unique_ptr<app::RoomWire> guestWire() { return std::make_unique<Guest>(state_); }

  // For a guest's screen alone, with no host's game: every guest's wire
  // opens, or gets this line as if from its host.
  void openGuests() {
    for (auto& [n, g] : state_->guests) g.events.push_back({Kind::Opened, 0, ""});
  }
  void hostSays(const std::string& line) {
    for (auto& [n, g] : state_->guests) g.events.push_back({Kind::Line, 0, line});
  }

  // Every line the host sent, as sent (before alterHostLines).
  const std::vector<std::string>& hostLines() const { return state_->hostLines; }

 private:
  struct GuestEnd {
    std::deque<Event> events;
    app::RoomWire::Link link = 0;  // 0 until the host accepted its answer
  };
  struct State {
    FakeRoomNet* net = nullptr;
    std::deque<Event> hostEvents;
    std::map<int, GuestEnd> guests;  // by guest number
    std::map<app::RoomWire::Link, int> links;  // the host's link -> guest number
    int offers = 0, nextGuest = 1, nextLink = 1;
    std::vector<std::string> hostLines;
  };

  class Host final : public app::RoomWire {
   public:
    explicit Host(std::shared_ptr<State> s) : s_(std::move(s)) {}
    void offer() override {
      s_->hostEvents.push_back({Kind::JoinText, 0, "BAUCUA1 JOIN offer" + std::to_string(++s_->offers)});
    }
    void accept(const std::string& answer) override {
      const std::string prefix = "BAUCUA1 ANSWER guest";
      const int guest = answer.rfind(prefix, 0) == 0 ? std::atoi(answer.c_str() + prefix.size()) : 0;
      const auto g = s_->guests.find(guest);
      if (g == s_->guests.end()) {
        s_->hostEvents.push_back({Kind::Failed, 0, "no such answer"});
        return;
      }
      const Link link = s_->nextLink++;
      s_->links[link] = guest;
      g->second.link = link;
      s_->hostEvents.push_back({Kind::Opened, link, ""});
      g->second.events.push_back({Kind::Opened, 0, ""});
    }
    void answer(const std::string&) override {}
    void send(Link to, const std::string& line) override {
      s_->hostLines.push_back(line);
      const auto l = s_->links.find(to);
      if (l == s_->links.end()) return;
      const auto g = s_->guests.find(l->second);
      if (g == s_->guests.end()) return;
      const FakeRoomNet* net = s_->net;
      g->second.events.push_back({Kind::Line, 0, net->alterHostLines ? net->alterHostLines(line) : line});
    }
    void close(Link link) override {
      const auto l = s_->links.find(link);
      if (l == s_->links.end()) return;
      if (const auto g = s_->guests.find(l->second); g != s_->guests.end()) g->second.events.push_back({Kind::Closed, 0, ""});
      s_->links.erase(l);
    }
    std::vector<Event> poll() override { return take(s_->hostEvents); }

   private:
    std::shared_ptr<State> s_;
  };

  class Guest final : public app::RoomWire {
   public:
    explicit Guest(std::shared_ptr<State> s) : s_(std::move(s)), me_(s_->nextGuest++) { s_->guests[me_]; }
    ~Guest() override {
      close(0);
      s_->guests.erase(me_);
    }
    void offer() override {}
    void accept(const std::string&) override {}
    void answer(const std::string&) override {
      GuestEnd& g = s_->guests[me_];
      if (!s_->net->failNextAnswer.empty()) {
        g.events.push_back({Kind::Failed, 0, std::exchange(s_->net->failNextAnswer, "")});
        return;
      }
      g.events.push_back({Kind::AnswerText, 0, "BAUCUA1 ANSWER guest" + std::to_string(me_)});
    }
    void send(Link, const std::string& line) override {
      const GuestEnd& g = s_->guests[me_];
      if (g.link) s_->hostEvents.push_back({Kind::Line, g.link, line});
    }
    void close(Link) override {
      GuestEnd& g = s_->guests[me_];
      if (!g.link) return;
      s_->hostEvents.push_back({Kind::Closed, g.link, ""});
      s_->links.erase(g.link);
      g.link = 0;
    }
    std::vector<Event> poll() override { return take(s_->guests[me_].events); }

   private:
    std::shared_ptr<State> s_;
    int me_;
  };

  static std::vector<Event> take(std::deque<Event>& q) {
    std::vector<Event> out(q.begin(), q.end());
    q.clear();
    return out;
  }

  std::shared_ptr<State> state_ = [this] {
    auto s = std::make_shared<State>();
    s->net = this;
    return s;
  }();
};

}  // namespace baucua::test
