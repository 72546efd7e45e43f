#include "app/platform/web_room.h"

#include <emscripten.h>

#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace baucua::app::web {
namespace {

// Each wire's calls go to web/room.js with the wire's id; room.js reports
// back through report(kind, link, text), which writes the text into the
// buffer baucua_room_buffer gives and then calls baucua_room_report. The
// kinds' names are RoomWire::Event::Kind's, in its order. A page that
// cannot load room.js reports one Failed with the page's words for it.
EM_JS(void, jsRoomOpen, (int wire), {
  const KINDS = ['JoinText', 'AnswerText', 'Opened', 'Line', 'Closed', 'Failed'];
  const report = (kind, link, text) => {
    const bytes = lengthBytesUTF8(text) + 1;
    stringToUTF8(text, _baucua_room_buffer(bytes), bytes);
    _baucua_room_report(wire, KINDS.indexOf(kind), link);
  };
  if (!Module.baucuaRoom) return report('Failed', 0, 'This page cannot connect phones.');
  Module.baucuaRoom((m) => m.open(wire, report), (words) => report('Failed', 0, words));
});
EM_JS(void, jsRoomDrop, (int wire), { Module.baucuaRoom && Module.baucuaRoom((m) => m.drop(wire)); });
EM_JS(void, jsRoomOffer, (int wire), { Module.baucuaRoom && Module.baucuaRoom((m) => m.offer(wire)); });
EM_JS(void, jsRoomAccept, (int wire, const char* text), {
  const t = UTF8ToString(text);
  Module.baucuaRoom && Module.baucuaRoom((m) => m.accept(wire, t));
});
EM_JS(void, jsRoomAnswer, (int wire, const char* text), {
  const t = UTF8ToString(text);
  Module.baucuaRoom && Module.baucuaRoom((m) => m.answer(wire, t));
});
EM_JS(void, jsRoomSend, (int wire, int link, const char* line), {
  const t = UTF8ToString(line);
  Module.baucuaRoom && Module.baucuaRoom((m) => m.send(wire, link, t));
});
EM_JS(void, jsRoomClose, (int wire, int link), { Module.baucuaRoom && Module.baucuaRoom((m) => m.close(wire, link)); });

class PageRoomWire;
std::map<int, PageRoomWire*>& wires() {
  static std::map<int, PageRoomWire*> w;
  return w;
}

std::string& reportBuffer() {
  static std::string b;
  return b;
}

class PageRoomWire final : public RoomWire {
 public:
  // Events held for a game that stops polling; past it new ones are dropped.
  static constexpr std::size_t kMaxQueued = 100000;

  PageRoomWire() : id_(nextId_++) {
    wires()[id_] = this;
    jsRoomOpen(id_);
  }
  ~PageRoomWire() override {
    wires().erase(id_);
    jsRoomDrop(id_);
  }
  void offer() override { jsRoomOffer(id_); }
  void accept(const std::string& answerText) override { jsRoomAccept(id_, answerText.c_str()); }
  void answer(const std::string& joinText) override { jsRoomAnswer(id_, joinText.c_str()); }
  void send(Link to, const std::string& line) override { jsRoomSend(id_, to, line.c_str()); }
  void close(Link link) override { jsRoomClose(id_, link); }
  std::vector<Event> poll() override { return std::exchange(events_, {}); }

  void push(Event e) {
    if (events_.size() < kMaxQueued) events_.push_back(std::move(e));
  }

 private:
  static inline int nextId_ = 1;
  int id_;
  std::vector<Event> events_;
};

}  // namespace

std::unique_ptr<RoomWire> makeRoomWire() { return std::make_unique<PageRoomWire>(); }

}  // namespace baucua::app::web

// Called by web/room.js through jsRoomOpen's report, never by the game.
extern "C" {

// A buffer of at least `bytes` bytes for the next report's text.
EMSCRIPTEN_KEEPALIVE char* baucua_room_buffer(int bytes) {
  std::string& b = baucua::app::web::reportBuffer();
  b.assign(std::size_t(bytes > 0 ? bytes : 1), '\0');
  return b.data();
}

// Queues an event of `kind` (RoomWire::Event::Kind's order) for wire `wire`,
// its text in the buffer (NUL-terminated); a wire gone meanwhile or an
// unknown kind is ignored.
EMSCRIPTEN_KEEPALIVE void baucua_room_report(int wire, int kind, int link) {
  using baucua::app::RoomWire;
  const auto found = baucua::app::web::wires().find(wire);
  if (found == baucua::app::web::wires().end() || kind < 0 || kind > int(RoomWire::Event::Kind::Failed)) return;
  const std::string& b = baucua::app::web::reportBuffer();
  found->second->push({RoomWire::Event::Kind(kind), link, std::string(b.c_str())});
}
}
