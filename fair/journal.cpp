#include "fair/journal.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "engine/excerpt.h"
#include "fair/journal_lines.h"

namespace baucua::fair {

JournalWriter::JournalWriter(std::filesystem::path file, Warning warn, Clock clock)
    : path_(std::move(file)), warn_(std::move(warn)), clock_(std::move(clock)) {
  if (!clock_) clock_ = [] { return std::chrono::system_clock::now(); };
  dropCutLine();
  open();
}

JournalWriter::~JournalWriter() {
  if (file_) std::fclose(file_);
}

std::filesystem::path JournalWriter::rotatedPath() const {
  std::filesystem::path p = path_;
  return p.replace_filename(path_.stem().string() + ".1" + path_.extension().string());
}

bool JournalWriter::open() {
  file_ = std::fopen(path_.c_str(), "a");
  if (!file_) fail("cannot open", errno);
  return file_ != nullptr;
}

// A crash in the middle of a line leaves it without its newline; appending
// to it would spoil the next line too. A whole line that only lacks its
// newline gets one; a cut one is dropped.
void JournalWriter::dropCutLine() {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path_, ec)) return;
  const uintmax_t size = std::filesystem::file_size(path_, ec);
  std::FILE* f = ec || size == 0 ? nullptr : std::fopen(path_.c_str(), "rb");
  if (!f) return;
  std::string tail;
  uintmax_t keep = size;
  for (int c = 0; keep > 0; --keep) {
    if (std::fseek(f, long(keep - 1), SEEK_SET) != 0 || (c = std::fgetc(f)) == EOF || c == '\n') break;
    tail.insert(tail.begin(), char(c));
  }
  std::fclose(f);
  if (keep == size) return;
  if (nlohmann::json::accept(tail)) {
    if (std::FILE* a = std::fopen(path_.c_str(), "a")) {
      std::fputc('\n', a);
      std::fclose(a);
    }
    return;
  }
  std::filesystem::resize_file(path_, keep, ec);
}

void JournalWriter::rotateIfFull() {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path_, ec) || std::filesystem::file_size(path_, ec) < kRotateBytes || ec)
    return;
  std::fclose(file_);
  file_ = nullptr;
  std::filesystem::rename(path_, rotatedPath(), ec);
  if (ec) return fail("cannot move it to " + rotatedPath().string() + " (" + ec.message() + ")", 0);
  open();
}

void JournalWriter::append(const std::string& line) {
  if (!file_) return;
  const bool written = std::fwrite(line.data(), 1, line.size(), file_) == line.size() && std::fputc('\n', file_) != EOF;
  if (!written || std::fflush(file_) != 0) return fail("cannot write", errno);
  // Pipes and character devices cannot be synced; their data is written.
  if (::fsync(::fileno(file_)) != 0 && errno != EINVAL && errno != EROFS) fail("cannot sync", errno);
}

void JournalWriter::fail(const std::string& what, int err) {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  std::string msg = "journal " + engine::excerpt(path_.string(), 120) + ": " + what;
  if (err != 0) msg += std::string(" (") + std::strerror(err) + ")";
  msg += "; the game goes on without a journal (give a file you can write with --journal FILE)";
  if (warn_) warn_(msg);
}

void JournalWriter::table(std::string_view scene, std::string_view commitment, int length) {
  if (!file_) return;
  rotateIfFull();
  append(tableLine(utcIso8601(clock_()), scene, commitment, length).dump());
}

void JournalWriter::round(const Reveal& r, const nlohmann::json& extra) {
  if (!file_) return;
  append(roundLine(utcIso8601(clock_()), r, extra).dump());
}

}  // namespace baucua::fair
