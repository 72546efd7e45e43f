/*
 * Turns texts from the camera or the paste field into checked scans and redraws the view from the
 * outcome. Texts from take(), type() and commit() all go through feed(), which gives them to
 * watch, words the result in lastText, saves where needed and calls refresh(). The labels are
 * rewritten from the view's members, so a method changes its state first and refreshes last. The
 * label ids must be set before the first refresh, as buildWatch does.
 */
#include "app/scenes/watch_view.h"

#include "app/platform/scan_events.h"
#include "app/scenes/stats_lines.h"
#include "fair/encoding.h"

#include <cstdlib>

namespace baucua::app {
namespace {

using engine::ObjectId;
using engine::World;
using texts::Text;

constexpr uint32_t kCream = 0xfff3d6ff, kGreen = 0x8be08bff, kRed = 0xff5a4fff, kGrey = 0xb8aaa0ff;

std::string_view trimmed(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r\n");
  // Text of nothing but spaces has to leave here: the substr below would throw when started at
  // npos. The result is a view into s, so s must outlive it.
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

// The end of a long draft, as much as the field shows, cut between letters.
std::string tail(const std::string& s) {
  constexpr size_t kShown = 36;
  if (s.size() <= kShown) return s;
  // Sizes are in bytes. A draft of 40 bytes would start at byte 4; if that is a UTF-8 continuation
  // byte (10xxxxxx), the loop moves on to the next letter's first byte.
  size_t from = s.size() - kShown;
  while (from < s.size() && (static_cast<unsigned char>(s[from]) & 0xC0) == 0x80) ++from;
  return "…" + s.substr(from);
}

// Letters (code points) of UTF-8 text.
size_t letters(std::string_view s) {
  size_t n = 0;
  // Each letter has exactly one byte that is not a continuation byte: "ế" takes three bytes and
  // counts once.
  for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

// text on two lines: whole when it fits on one, else split at the space
// nearest its middle.
void showLines(World& w, const std::array<ObjectId, 2>& lines, const std::string& text) {
  constexpr size_t kLineLetters = 44;  // at 12 CSS px across a 360 px phone
  std::string first = text, second;
  if (letters(text) > kLineLetters) {
    // The limit is in letters but the middle is in bytes. In a text of 60 bytes with spaces at 27
    // and 34, the one at 27 wins, 3 from the middle against 4; on a tie the earlier space stays.
    // The chosen space itself is dropped, and a text without spaces stays whole on the first line.
    size_t best = std::string::npos;
    for (size_t i = text.find(' '); i != std::string::npos; i = text.find(' ', i + 1))
      if (best == std::string::npos || std::abs(long(i) - long(text.size() / 2)) < std::abs(long(best) - long(text.size() / 2)))
        best = i;
    if (best != std::string::npos) {
      first = text.substr(0, best);
      second = text.substr(best + 1);
    }
  }
  w.at(lines[0]).label.text = first;
  // Written even when empty, so that a short text clears the second half of a longer one before
  // it.
  w.at(lines[1]).label.text = second;
}

std::string animals(const fair::Faces& f, const texts::Language& l) {
  std::string t;
  for (int face : f) t += (t.empty() ? "" : " ") + std::string(texts::animalName(face, l));
  return t;
}

// W is World or const World.
template <class W>
auto* firstWatchView(W& w, bool editingOnly) {
  // The pointer type follows what behaviour() returns for W, so one body serves both the const and
  // the non-const lookups. The walk goes on after a match, and !found keeps the first.
  decltype(w.template behaviour<WatchView>(ObjectId{})) found = nullptr;
  w.forEachObject([&](ObjectId id, const engine::Object&) {
    if (auto* v = w.template behaviour<WatchView>(id); v && !found && (v->editing || !editingOnly)) found = v;
  });
  return found;
}

}  // namespace

std::string alarmWords(const fair::Scan& s, const texts::Language& l, size_t most) {
  std::string out;
  for (size_t i = 0; i < s.alarms.size(); ++i) {
    const fair::Alarm a = s.alarms[i];
    // Reached only when a further reason exists: with most = 1, a single alarm gets no "more"
    // words, while three alarms give the first reason and then those words. The default, the
    // largest size_t, sets no limit.
    if (i == most) return out + std::string(texts::text(Text::WatchAlarmsMore, l));
    if (!out.empty()) out += texts::text(Text::WatchAlarmsBetween, l);
    switch (a) {
      case fair::Alarm::otherCommitment: out += texts::text(Text::AlarmOtherCommitment, l); break;
      case fair::Alarm::beyondLength: out += texts::text(Text::AlarmBeyondLength, l); break;
      case fair::Alarm::offCommitment: out += texts::text(Text::AlarmOffCommitment, l); break;
      case fair::Alarm::offLastRound:
        out += texts::format(Text::AlarmOffLastRound, {std::to_string(s.linkedTo)}, l);
        break;
      case fair::Alarm::facesDoNotFollow: out += texts::format(Text::AlarmFacesDoNotFollow, {animals(s.due, l)}, l); break;
      case fair::Alarm::otherScanBefore: out += texts::text(Text::AlarmOtherScanBefore, l); break;
    }
  }
  return out;
}

WorldRect WatchView::cameraArea() const {
  const engine::Object& o = world().at(camera);
  return {o.position.x, o.position.y, o.width, o.height};
}

void WatchView::take(const ScanEvent& e) {
  if (e.kind == ScanEvent::Kind::Text) {
    feed(e.text);
    return;
  }
  // Every report other than a text ends the wish for the camera, and no method of this class sets
  // it again. From then on refresh() shows cameraText in place of the camera-on words.
  cameraWanted = false;
  cameraText = scanAdvice(e.kind);
  // No camera on this platform (a desktop): the field takes a paste at once.
  if (e.kind == ScanEvent::Kind::Unavailable) editing = true;
  refresh();
}

std::string WatchView::fedLine(const fair::Watch::Fed& f) const {
  const texts::Language& l = *language;
  // May be null. The noTable, full and bad cases do not touch it; the others dereference it, so f
  // must come from the latest watch.feed(), with f.scan still an index into the current table's
  // scans.
  const fair::WatchedTable* t = watch.current();
  using K = fair::Watch::Fed::Kind;
  switch (f.kind) {
    case K::newTable: return texts::format(Text::WatchNewTable, {t->code()}, l);
    case K::sameTable: return texts::format(Text::WatchSameTable, {t->code()}, l);
    case K::round: {
      const fair::Scan& s = t->scans()[size_t(f.scan)];
      const std::string k = std::to_string(s.text.round);
      return s.verified() ? texts::format(Text::WatchRoundVerified, {k}, l)
                          : texts::format(Text::WatchRoundAlarm, {k, alarmWords(s, l)}, l);
    }
    case K::repeat: return texts::format(Text::WatchRepeat, {std::to_string(t->scans()[size_t(f.scan)].text.round)}, l);
    case K::noTable: return std::string(texts::text(Text::WatchNoTable, l));
    case K::full: return texts::format(Text::WatchFull, {std::to_string(fair::Watch::kMaxScans)}, l);
    case K::bad: return texts::format(Text::WatchBad, {f.problem}, l);
  }
  return "";
}

fair::Watch::Fed WatchView::feed(std::string_view text) {
  // Has to run first: fedLine() and lastAlarm read the table and the scan that this call leaves in
  // watch.
  const fair::Watch::Fed f = watch.feed(trimmed(text));
  lastText = fedLine(f);
  // The kind is tested before f.scan is used as an index. A repeat is not a round here, so it
  // shows in the plain colour even if the scan it repeats had an alarm.
  lastAlarm = f.kind == fair::Watch::Fed::Kind::round && !watch.current()->scans()[size_t(f.scan)].verified();
  using K = fair::Watch::Fed::Kind;
  // Repeats, unreadable texts and those refused for want of a table or of room are not saved. A
  // failed save adds its reason after the outcome and leaves the watch in memory as it is.
  if (save && (f.kind == K::newTable || f.kind == K::sameTable || f.kind == K::round))
    if (const std::string why = save(watch); !why.empty())
      lastText += " " + texts::format(Text::WatchSaveFailed, {why}, *language);
  refresh();
  return f;
}

void WatchView::refresh() {
  World& w = world();
  const texts::Language& l = *language;
  // The how-to words show only before the first text and without a table. A watch loaded with a
  // table starts with these lines empty.
  showLines(w, lastLines, lastText.empty() && !watch.current() ? std::string(texts::text(Text::WatchHowTo, l)) : lastText);
  for (ObjectId id : lastLines) w.at(id).label.color = lastAlarm ? kRed : kCream;
  w.at(fieldText).label.text = editing ? texts::format(Text::WatchPasteEditing, {tail(draft)}, l)
                                       : std::string(texts::text(Text::WatchPasteEmpty, l));
  showLines(w, cameraLines, cameraWanted ? std::string(texts::text(Text::WatchCameraOn, l)) : cameraText);
  const fair::WatchedTable* t = watch.current();
  // Without a table the labels below keep the text they have, which buildWatch leaves empty.
  if (!t) return;
  w.at(tableLine).label.text = texts::format(
      Text::WatchTableLine, {t->code(), std::to_string(t->verifiedRounds()), std::to_string(t->alarmScans())}, l);
  const std::string& c = t->recorded().commitment;
  // The commitment must have at least 32 characters, since substr(32) throws on a shorter one; 64
  // characters fill two equal lines.
  w.at(commitment[0]).label.text = c.substr(0, 32);
  w.at(commitment[1]).label.text = c.substr(32);
  refreshRows(*t);
  const int n = t->verifiedRounds();
  const StatsLines stats = statsLines(t->animalCounts(), t->dieCounts(), n, l);
  std::string line;
  for (size_t a = 0; a < 6; ++a) {
    if (!line.empty()) line += texts::text(Text::AnimalCountsBetween, l);
    line += texts::format(Text::AnimalCount, {texts::animalName(int(a), l), std::to_string(t->animalCounts()[a])}, l);
  }
  w.at(counts).label.text = texts::format(Text::AnimalCountsLine, {line, std::to_string(n)}, l);
  w.at(expected).label.text = stats.expected;
  w.at(spread).label.text = stats.spread;
  for (size_t d = 0; d < dice.size(); ++d) w.at(dice[d]).label.text = stats.dice[d];
}

// The latest kRows lines of the table's rounds, newest first.
void WatchView::refreshRows(const fair::WatchedTable& t) {
  World& w = world();
  const texts::Language& l = *language;
  const std::vector<fair::RoundRow> all = t.rounds();
  for (size_t i = 0; i < rows.size(); ++i) {
    engine::Label& label = w.at(rows[i]).label;
    // Tested before the index below, where size - 1 - i would wrap around. Clearing matters when a
    // table with fewer rows follows a longer one.
    if (i >= all.size()) {
      label.text.clear();
      continue;
    }
    // With 10 entries and 8 labels, label 0 shows all[9] and label 7 shows all[2]; the two oldest
    // are left out.
    const fair::RoundRow& r = all[all.size() - 1 - i];
    const std::string k = std::to_string(r.first);
    switch (r.state) {
      case fair::RoundState::verified:
        label.text = texts::format(Text::WatchRowVerified, {k, animals(t.scans()[size_t(r.scan)].text.faces, l)}, l);
        // Set together with the text, because a label shows a different round as soon as a new row
        // pushes the others down.
        label.color = kGreen;
        break;
      case fair::RoundState::alarm:
        // The first reason, to fit a line; the view's last line and the dump have them all.
        label.text = texts::format(Text::WatchRowAlarm, {k, alarmWords(t.scans()[size_t(r.scan)], l, 1)}, l);
        label.color = kRed;
        break;
      // One entry can stand for a run of rounds, first to last, and takes a single line. It has no
      // scan to look up, so r.scan is not read.
      case fair::RoundState::notScanned:
        label.text = r.first == r.last ? texts::format(Text::WatchRowNotScanned, {k}, l)
                                       : texts::format(Text::WatchRowsNotScanned, {k, std::to_string(r.last)}, l);
        label.color = kGrey;
        break;
    }
  }
}

void WatchView::fieldPressed() {
  editing = true;
  refresh();
}

void WatchView::type(std::string_view utf8) {
  // The input is taken or refused whole, so a caller must not split a letter's bytes between two
  // calls.
  if (!editing || utf8.empty() || !fair::isUtf8(utf8)) return;
  // A paste may hold several texts, one a line: each whole line is fed.
  for (char ch : utf8) {
    // For "\r\n" the '\r' feeds the line and the '\n' then finds an empty draft and feeds nothing.
    // Text after the last line end stays in the draft until commit(); bytes beyond kMaxPaste are
    // dropped.
    if (ch == '\n' || ch == '\r') {
      if (!trimmed(draft).empty()) feed(draft);
      draft.clear();
    } else if (draft.size() < kMaxPaste) {
      draft += ch;
    }
  }
  // feed() refreshes while the draft is still full, so the emptied field needs this second
  // refresh; commit() does the same.
  refresh();
}

void WatchView::backspace() {
  if (!editing || draft.empty()) return;
  // Steps back to the first byte of the last letter: in "abế", 5 bytes long, cut goes from 4 to 2
  // and "ab" remains.
  size_t cut = draft.size() - 1;
  while (cut > 0 && (static_cast<unsigned char>(draft[cut]) & 0xC0) == 0x80) --cut;
  draft.erase(cut);
  refresh();
}

void WatchView::commit() {
  if (!editing) return;
  if (!trimmed(draft).empty()) feed(draft);
  draft.clear();
  refresh();
}

void WatchView::cancel() {
  // Drops the unfed draft; lastText and the watch keep what earlier texts did.
  editing = false;
  draft.clear();
  refresh();
}

// These lookups return null when no view matches. After cancel() a view no longer counts for
// editingWatchView, but watchViewOf still finds it.
WatchView* editingWatchView(World& w) { return firstWatchView(w, true); }
const WatchView* editingWatchView(const World& w) { return firstWatchView(w, true); }
WatchView* watchViewOf(World& w) { return firstWatchView(w, false); }
const WatchView* watchViewOf(const World& w) { return firstWatchView(w, false); }

}  // namespace baucua::app
