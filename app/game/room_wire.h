// app/game/room_wire.h (no SDL): the wires between this phone's game and
// the other phones of a room, provided by the platform. Every call returns
// at once; what happens later arrives in poll(), called once a frame.
#pragma once

#include <string>
#include <vector>

namespace baucua::app {
class RoomWire {
 public:
  using Link = int;  // one guest phone's wire on the host; 0 on a guest (its host)
  struct Event {
    enum class Kind { JoinText, AnswerText, Opened, Line, Closed, Failed } kind;
    Link link = 0;
    std::string text;  // JoinText/AnswerText: the QR text; Line: one line; Failed: why, for the player
  };
  virtual ~RoomWire() = default;
  // Host: make a join offer for the next guest; its QR text comes as JoinText.
  virtual void offer() = 0;
  // Host: the answer QR text a guest's phone showed, scanned by the host;
  // the wire then comes as Opened (with its Link), or Failed.
  virtual void accept(const std::string& answerText) = 0;
  // Guest: the join QR text scanned from the host; the answer's QR text
  // comes as AnswerText, then Opened (link 0) once the host accepted it.
  virtual void answer(const std::string& joinText) = 0;
  // One line (room::encode of a message), delivered whole and in order.
  virtual void send(Link to, const std::string& line) = 0;
  virtual void close(Link link) = 0;
  virtual std::vector<Event> poll() = 0;
};
// The platform's wires, or nullptr where it has none (the desktop: the
// room's buttons then say that rooms are played in the browser version,
// and watching by QR is offered).
}  // namespace baucua::app
