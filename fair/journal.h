// Bau Cua fair rounds: the journal on disk, one JSON line per table start
// and per revealed round, each on disk before the call returns.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/file_ops.h"
#include "fair/table.h"

namespace baucua::fair {

// The journal's file name in a state folder.
inline constexpr const char* kJournalFile = "journal.jsonl";

// The files of the journal at `path`, oldest first: the rotated ones
// (for journal.jsonl: journal.1.jsonl, journal.2.jsonl, ... in the order of
// their numbers, gaps allowed) then `path` itself, each only when something
// is there. Read in this order, they are the whole history as written.
std::vector<std::filesystem::path> journalFiles(const std::filesystem::path& path);

class JournalWriter {
 public:
  // Told once, in one line, why the journal stopped; the game goes on.
  using Warning = std::function<void(const std::string&)>;
  using Clock = std::function<std::chrono::system_clock::time_point()>;

  // A table line on a file at least this large first moves the file to
  // rotatedPath(), so every file opens with a table line and can be
  // verified alone. No rotated file is ever replaced. When the move fails
  // the writer warns once and goes on appending to the file it has.
  static constexpr uintmax_t kRotateBytes = 10u * 1024 * 1024;

  // Off: writes nothing, warns nothing.
  JournalWriter() = default;
  // Appends to file, creating it. A last line cut short by a crash is cut
  // off first, so the next line starts on a line of its own. clock gives
  // the line times (default: the system clock). Every write, sync and
  // rename goes through ops: a line is written then synced; a rotation
  // renames the file, syncs its folder and opens the new file.
  JournalWriter(std::filesystem::path file, Warning warn, Clock clock = {},
                engine::FileOps& ops = engine::posixFileOps());
  ~JournalWriter();
  JournalWriter(const JournalWriter&) = delete;
  JournalWriter& operator=(const JournalWriter&) = delete;

  bool isOn() const { return fd_ >= 0; }
  const std::filesystem::path& path() const { return path_; }
  // Where the next rotation moves the file: "journal.jsonl" ->
  // "journal.N.jsonl" in the same folder, N one past the highest number
  // there (1 when there is none).
  std::filesystem::path rotatedPath() const;

  void table(std::string_view scene, std::string_view commitment, int length = Chain::kLength);
  // extra: more members for the line (an object), after the checked fields.
  void round(const Reveal& r, const nlohmann::json& extra = nlohmann::json::object());
  // A room's guest joined with the chain of commitment G, or left for a
  // reason ("left", "missing reveal").
  void join(std::string_view name, std::string_view commitment);
  void leave(std::string_view commitment, std::string_view reason);

 private:
  bool open();
  void dropCutLine();
  void rotateIfFull();
  void append(const std::string& line);
  void fail(const std::string& what, int err);
  void closeFile();
  void warnOnce(const std::string& what);  // a trouble the journal goes on despite

  std::filesystem::path path_;
  Warning warn_;
  Clock clock_;
  engine::FileOps* ops_ = &engine::posixFileOps();
  int fd_ = -1;
  bool warned_ = false;
};

}  // namespace baucua::fair
