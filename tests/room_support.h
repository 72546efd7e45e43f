// Test support for rooms: a host and its guests joined by an in-memory
// transport that carries every message as text, a fair table whose chain
// the test knows, and a seam where a lying host edits its opens.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bet_board/board.h"
#include "fair/encoding.h"
#include "fair/table.h"
#include "fair_support.h"
#include "room/guest.h"
#include "room/host.h"
#include "room/messages.h"

namespace baucua::test {

// u1 = 20 21 ... 3f, u2 = 40 41 ... 5f: the guests' top seeds of the room vectors.
inline std::array<uint8_t, 32> bytesFrom(uint8_t first) {
  std::array<uint8_t, 32> t{};
  for (size_t i = 0; i < t.size(); ++i) t[i] = uint8_t(first + i);
  return t;
}

inline fair::Digest hexDigest(const std::string& hex) {
  const auto d = fair::parseHex(hex);
  if (!d) throw std::logic_error("not a digest: " + hex);
  return *d;
}

// A table of the vectors' chain with a room: round 1 drawn and opened at
// start, as a scene does, before any guest can join.
class RoomRig {
 public:
  RoomRig() : tableRandom_(vectorTopSeed()), table_(tableRandom_), board_([](int n) { return "Seat " + std::to_string(n); }) {
    table_.start();
    table_.draw();
    table_.reveal();
    host_.emplace(board_, table_.commitment());
  }

  // A guest phone on its own connection, its chain from `top`.
  room::Guest& addGuest(const std::string& name, std::array<uint8_t, 32> top) {
    sources_.push_back(std::make_unique<TopSeedSource>(top));
    phones_.push_back(std::make_unique<room::Guest>(name, *sources_.back()));
    const room::ConnId conn = nextConn_++;
    conns_[conn] = phones_.back().get();
    return *phones_.back();
  }
  room::ConnId connOf(const room::Guest& g) const {
    for (const auto& [c, p] : conns_)
      if (p == &g) return c;
    throw std::logic_error("no such guest");
  }
  // The guest's message to the host, and everything it sets off.
  void send(room::Guest& g, const room::Message& m) { toHost(connOf(g), m); }
  void join(room::Guest& g) { send(g, g.join()); }

  // The close: the board locks and the host sends the lock.
  void close() {
    board_.lock();
    deliver(host_->lock(table_.round() + 1, now));
  }
  // The draw at the end of the jiggle, once the room seed is taken; false
  // when the host still waits for reveals.
  bool draw() {
    const auto r = host_->takeRound(now);
    if (host_->locked()) return false;
    room_ = r;
    if (r) {
      EXPECT_EQ(table_.setPlayerSeed(r->playerSeed), "");
    }
    faces_ = table_.draw().faces;
    return true;
  }
  // The open: the board settles and the host sends the open (through lie).
  void open() {
    const auto reveal = table_.reveal();
    board_.settle(reveal->faces, {table_.commitment(), reveal->round});
    deliver(host_->open(reveal->round, reveal->seed, reveal->faces));
  }
  // The host's table starts another chain (commitment c).
  void newTable(const std::string& c) { deliver(host_->newTable(c)); }
  void playRound() {
    close();
    ASSERT_TRUE(draw());
    open();
  }

  bets::Board& board() { return board_; }
  room::Host& host() { return *host_; }
  fair::Table& table() { return table_; }
  const std::optional<room::RoomRound>& lastRoom() const { return room_; }
  const fair::Faces& lastFaces() const { return faces_; }
  int seatOf(const std::string& name) const {
    for (size_t i = 0; i < board_.players().size(); ++i)
      if (board_.players()[i].name == name) return int(i);
    return -1;
  }

  double now = 100.0;  // seconds
  // A lying host: edits each open before it goes out.
  std::function<void(room::Open&)> lie;
  std::vector<std::string> problems;  // texts the transport could not decode

 private:
  room::Message carried(const room::Message& m) {
    std::string problem;
    auto back = room::decode(room::encode(m), &problem);
    if (!back) {
      problems.push_back(problem);
      ADD_FAILURE() << problem;
      return m;
    }
    return *back;
  }
  void toHost(room::ConnId from, const room::Message& m) { deliver(host_->receive(from, carried(m), now)); }
  void deliver(const std::vector<room::Outgoing>& out) {
    for (const room::Outgoing& o : out) {
      room::Message m = carried(o.message);
      if (auto* open = std::get_if<room::Open>(&m); open && lie) lie(*open);
      const auto it = conns_.find(o.to);
      if (it == conns_.end()) continue;
      for (const room::Message& reply : it->second->receive(m, now)) toHost(o.to, reply);
    }
  }

  TopSeedSource tableRandom_;
  fair::Table table_;
  bets::Board board_;
  std::optional<room::Host> host_;
  std::vector<std::unique_ptr<TopSeedSource>> sources_;
  std::vector<std::unique_ptr<room::Guest>> phones_;
  std::map<room::ConnId, room::Guest*> conns_;
  room::ConnId nextConn_ = 1;
  std::optional<room::RoomRound> room_;
  fair::Faces faces_{};
};

}  // namespace baucua::test
