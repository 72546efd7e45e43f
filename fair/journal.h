// Bau Cua fair rounds: the journal on disk, one JSON line per table start
// and per revealed round, each on disk before the call returns.
#pragma once

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "fair/table.h"

namespace baucua::fair {

// The journal's file name in a state folder.
inline constexpr const char* kJournalFile = "journal.jsonl";

class JournalWriter {
 public:
  // Told once, in one line, why the journal stopped; the game goes on.
  using Warning = std::function<void(const std::string&)>;
  using Clock = std::function<std::chrono::system_clock::time_point()>;

  // A table line on a file at least this large first moves the file to
  // rotatedPath() (replacing it), so every file opens with a table line
  // and can be verified alone.
  static constexpr uintmax_t kRotateBytes = 10u * 1024 * 1024;

  // Off: writes nothing, warns nothing.
  JournalWriter() = default;
  // Appends to file, creating it. A last line cut short by a crash is cut
  // off first, so the next line starts on a line of its own. clock gives
  // the line times (default: the system clock).
  JournalWriter(std::filesystem::path file, Warning warn, Clock clock = {});
  ~JournalWriter();
  JournalWriter(const JournalWriter&) = delete;
  JournalWriter& operator=(const JournalWriter&) = delete;

  bool isOn() const { return file_ != nullptr; }
  const std::filesystem::path& path() const { return path_; }
  // "journal.jsonl" -> "journal.1.jsonl", in the same folder.
  std::filesystem::path rotatedPath() const;

  void table(std::string_view scene, std::string_view commitment, int length = Chain::kLength);
  // extra: more members for the line (an object), after the checked fields.
  void round(const Reveal& r, const nlohmann::json& extra = nlohmann::json::object());

 private:
  bool open();
  void dropCutLine();
  void rotateIfFull();
  void append(const std::string& line);
  void fail(const std::string& what, int err);

  std::filesystem::path path_;
  Warning warn_;
  Clock clock_;
  std::FILE* file_ = nullptr;
};

}  // namespace baucua::fair
