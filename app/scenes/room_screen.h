// Bau Cua app: what the room's two screens share (the host's room panel on
// the table, the guest's phone): a camera area that reads the other
// phone's QR code, a paste field for its text where no camera reads it,
// and the words of the join flow's QR texts. Game asks the screen of the
// active scene for its camera area and hands it scans and typing.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "app/platform/platform.h"
#include "app/scenes/watch_view.h"
#include "app/texts/texts.h"
#include "engine/world.h"

namespace baucua::app {

// How a join flow's QR texts start: the host's join offer, the guest's answer.
inline constexpr std::string_view kJoinPrefix = "BAUCUA1 JOIN ";
inline constexpr std::string_view kAnswerPrefix = "BAUCUA1 ANSWER ";

class RoomScreen : public engine::Behaviour {
 public:
  // The longest text the paste field holds.
  static constexpr size_t kMaxPaste = 4096;

  const texts::Language* language = &texts::kVietnamese;  // never null
  engine::ObjectId camera, field, fieldText;
  std::array<engine::ObjectId, 2> cameraLines{};
  std::string cameraText;  // what the camera does, or what to do without it
  bool cameraWanted = true;
  bool editing = false;
  std::string draft;

  // Whether the camera's picture is wanted now, and where.
  virtual bool wantsCamera() const { return cameraWanted && reading(); }
  WorldRect cameraArea() const;
  // What the camera reported: a text goes to scanned(); an error shows its
  // advice and leaves the paste field to the player.
  void take(const ScanEvent& e);

  // The text field being edited: pressing it starts; Enter hands the
  // draft over; Escape stops.
  virtual void fieldPressed();
  void type(std::string_view utf8);
  void replace(std::string_view utf8);
  void backspace();
  void commit();
  void cancel();
  // The object the edited field is drawn on.
  virtual engine::ObjectId editedField() const { return field; }

 protected:
  // Whether the screen reads a QR code now (the camera and the paste field).
  virtual bool reading() const = 0;
  // A scanned or pasted text, trimmed, or an edited field's kept text.
  virtual void scanned(std::string_view text) = 0;
  virtual void committed(std::string_view text) { scanned(text); }
  virtual void refresh() = 0;
  // The paste field's words: the draft while edited, else the hint.
  void showField(texts::Text hint);
};

// The text of a QR or paste without surrounding spaces and line ends.
std::string_view trimmedText(std::string_view s);
// `text` on up to two lines, split at the space nearest the middle.
void showTwoLines(engine::World& w, const std::array<engine::ObjectId, 2>& lines, const std::string& text);

// The room screen of the active scene, if any; editing: only while its
// field is edited.
RoomScreen* roomScreenOf(engine::World& w, bool editing = false);
const RoomScreen* roomScreenOf(const engine::World& w, bool editing = false);

}  // namespace baucua::app
