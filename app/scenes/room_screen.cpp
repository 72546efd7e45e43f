/*
 * Text handling shared by the room screens. Scans arrive through take, keystrokes through type,
 * replace and backspace, which build up draft. Both routes end trimmed in the derived screen's
 * scanned or committed, followed by refresh. Typing has no effect until fieldPressed sets editing,
 * and commit or cancel ends it.
 */
#include "app/scenes/room_screen.h"

#include <cstdlib>

#include "app/platform/scan_events.h"
#include "fair/encoding.h"

namespace baucua::app {
namespace {

using engine::ObjectId;
using engine::World;

// Counts UTF-8 letters by skipping continuation bytes (10xxxxxx), so "ầ" in one code point is
// three bytes but one letter.
size_t letters(std::string_view s) {
  size_t n = 0;
  for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

// The end of a long draft, as much as the field shows, cut between letters.
std::string tail(const std::string& s) {
  // Measured in bytes: a 40-byte draft starts at byte 4, or at the next byte that begins a letter.
  constexpr size_t kShown = 36;
  if (s.size() <= kShown) return s;
  size_t from = s.size() - kShown;
  while (from < s.size() && (static_cast<unsigned char>(s[from]) & 0xC0) == 0x80) ++from;
  return "…" + s.substr(from);
}

template <class W>
auto* firstScreen(W& w, bool editingOnly) {
  decltype(w.template behaviour<RoomScreen>(ObjectId{})) found = nullptr;
  w.forEachObject([&](ObjectId id, const engine::Object&) {
    if (auto* s = w.template behaviour<RoomScreen>(id); s && !found && (s->editing || !editingOnly)) found = s;
  });
  return found;
}

}  // namespace

std::string_view trimmedText(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  // A non-blank character was found above, so the last search cannot fail. The result points into
  // the caller's text and lives only as long as it does.
  return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

void showTwoLines(World& w, const std::array<ObjectId, 2>& lines, const std::string& text) {
  constexpr size_t kLineLetters = 44;  // at 12 CSS px across a 360 px phone
  std::string first = text, second;
  if (letters(text) > kLineLetters) {
    // On a tie the earlier space wins, since only a strictly smaller distance replaces best. Text
    // without a space stays whole on the first line.
    size_t best = std::string::npos;
    const long middle = long(text.size() / 2);
    for (size_t i = text.find(' '); i != std::string::npos; i = text.find(' ', i + 1))
      if (best == std::string::npos || std::abs(long(i) - middle) < std::abs(long(best) - middle)) best = i;
    if (best != std::string::npos) {
      first = text.substr(0, best);
      second = text.substr(best + 1);
    }
  }
  w.at(lines[0]).label.text = first;
  w.at(lines[1]).label.text = second;
}

WorldRect RoomScreen::cameraArea() const {
  const engine::Object& o = world().at(camera);
  return {o.position.x, o.position.y, o.width, o.height};
}

void RoomScreen::take(const ScanEvent& e) {
  if (!reading()) return;
  if (e.kind == ScanEvent::Kind::Text) {
    if (const std::string_view t = trimmedText(e.text); !t.empty()) scanned(t);
    refresh();
    return;
  }
  // Any report other than a text turns the camera off: wantsCamera stays false until something
  // sets this flag again.
  cameraWanted = false;
  cameraText = scanAdvice(e.kind);
  refresh();
}

void RoomScreen::fieldPressed() {
  if (!reading()) return;
  editing = true;
  draft.clear();
  refresh();
}

void RoomScreen::type(std::string_view utf8) {
  if (!editing || utf8.empty() || !fair::isUtf8(utf8)) return;
  for (char ch : utf8) {
    // A line end commits at once, and whatever follows it in the same input is dropped.
    if (ch == '\n' || ch == '\r') return commit();
    if (draft.size() < kMaxPaste) draft += ch;
  }
  refresh();
}

void RoomScreen::replace(std::string_view utf8) {
  if (!editing || !fair::isUtf8(utf8)) return;
  draft = std::string(utf8.substr(0, kMaxPaste));
  refresh();
}

void RoomScreen::backspace() {
  if (!editing || draft.empty()) return;
  // Steps back to the byte that begins the last letter, so "aế" (four bytes) is cut at 1 and
  // leaves "a".
  size_t cut = draft.size() - 1;
  while (cut > 0 && (static_cast<unsigned char>(draft[cut]) & 0xC0) == 0x80) --cut;
  draft.erase(cut);
  refresh();
}

void RoomScreen::commit() {
  if (!editing) return;
  editing = false;
  // The draft is emptied and editing is off before committed runs. The view it receives points
  // into this local copy, so a handler that changes draft does not disturb it.
  const std::string text = std::exchange(draft, {});
  if (const std::string_view t = trimmedText(text); !t.empty()) committed(t);
  refresh();
}

void RoomScreen::cancel() {
  editing = false;
  draft.clear();
  refresh();
}

void RoomScreen::showField(texts::Text hint) {
  engine::Label& l = world().at(fieldText).label;
  // The cursor bar shows only while the paste field itself is edited; if editedField names another
  // object, the hint stays here.
  l.text = editing && editedField() == field ? tail(draft) + "|" : std::string(texts::text(hint, *language));
}

RoomScreen* roomScreenOf(World& w, bool editing) { return firstScreen(w, editing); }
const RoomScreen* roomScreenOf(const World& w, bool editing) { return firstScreen(w, editing); }

}  // namespace baucua::app
