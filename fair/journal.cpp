/*
 * Keeps an append-only file of JSON lines and moves it to a numbered neighbour once it is large.
 * The constructor mends the end of the file and then opens it; after that each event is stamped,
 * built as JSON, written and synced. The descriptor fd_ doubles as the on/off switch: once a
 * failure has set it to -1, later events return at once and nothing reopens the file. Trouble with
 * rotation only warns, unless the new file cannot be opened. Rotation is tried just before a table
 * line, so a table's rounds are not split from it by a move.
 */
#include "fair/journal.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "engine/excerpt.h"
#include "fair/journal_lines.h"

namespace baucua::fair {

namespace {

namespace fs = std::filesystem;

// N when `name` is STEM.N.EXT with N a decimal from 1 without leading
// zeros; 0 otherwise.
long rotationNumber(const std::string& name, const std::string& stem, const std::string& ext) {
  // For "journal.12.jsonl" with stem "journal" and extension ".jsonl", head is 8 and 16 - 8 - 6 =
  // 2 characters remain, "12". Plain "journal.jsonl" is too short to hold a number.
  const size_t head = stem.size() + 1;
  if (name.size() <= head + ext.size() || name.compare(0, stem.size(), stem) != 0 || name[stem.size()] != '.' ||
      name.compare(name.size() - ext.size(), ext.size(), ext) != 0)
    return 0;
  const std::string digits = name.substr(head, name.size() - head - ext.size());
  // Nine digits fit a 32-bit long, so stol cannot overflow. The length test above guarantees at
  // least one digit.
  if (digits.size() > 9 || digits[0] == '0' || digits.find_first_not_of("0123456789") != std::string::npos) return 0;
  return std::stol(digits);
}

// The rotated files beside `path`, by number.
std::vector<std::pair<long, fs::path>> rotatedFiles(const fs::path& path) {
  std::vector<std::pair<long, fs::path>> found;
  const fs::path dir = path.parent_path();
  const std::string stem = path.stem().string(), ext = path.extension().string();
  std::error_code ec;
  for (fs::directory_iterator it(dir.empty() ? fs::path(".") : dir, ec), end; !ec && it != end; it.increment(ec))
    if (const long n = rotationNumber(it->path().filename().string(), stem, ext); n > 0)
      found.emplace_back(n, dir / it->path().filename());
  // Sorted as numbers, so 10 comes after 9, which sorting by name would not give.
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace

std::vector<fs::path> journalFiles(const fs::path& path) {
  std::vector<fs::path> files;
  for (auto& [n, p] : rotatedFiles(path)) files.push_back(std::move(p));
  std::error_code ec;
  // symlink_status does not follow links, so a dangling link at path is still listed.
  if (fs::symlink_status(path, ec).type() != fs::file_type::not_found && !ec) files.push_back(path);
  return files;
}

JournalWriter::JournalWriter(fs::path file, Warning warn, Clock clock, engine::FileOps& ops)
    : path_(std::move(file)), warn_(std::move(warn)), clock_(std::move(clock)), ops_(&ops) {
  if (!clock_) clock_ = [] { return std::chrono::system_clock::now(); };
  // Must come before open(): the first appended line would otherwise join onto the cut one.
  dropCutLine();
  open();
}

JournalWriter::~JournalWriter() { closeFile(); }

void JournalWriter::closeFile() {
  if (fd_ >= 0) ops_->close(fd_);
  fd_ = -1;
}

fs::path JournalWriter::rotatedPath() const {
  const auto rotated = rotatedFiles(path_);
  // Gaps are not filled: with 1 and 3 present the next is 4, so number order stays the order of
  // writing.
  const long next = rotated.empty() ? 1 : rotated.back().first + 1;
  fs::path p = path_;
  return p.replace_filename(path_.stem().string() + "." + std::to_string(next) + path_.extension().string());
}

bool JournalWriter::open() {
  if (const int err = ops_->open(path_.string(), engine::FileOps::Mode::kAppend, fd_)) {
    // Reset first, so that closeFile() inside fail() has no descriptor to close.
    fd_ = -1;
    fail("cannot open", err);
  }
  return fd_ >= 0;
}

// A crash in the middle of a line leaves it without its newline; appending
// to it would spoil the next line too. A whole line that only lacks its
// newline gets one; a cut one is dropped.
void JournalWriter::dropCutLine() {
  std::error_code ec;
  // Pipes and devices are left alone; they have no end to seek back from.
  if (!std::filesystem::is_regular_file(path_, ec)) return;
  const uintmax_t size = std::filesystem::file_size(path_, ec);
  std::FILE* f = ec || size == 0 ? nullptr : std::fopen(path_.c_str(), "rb");
  if (!f) return;
  std::string tail;
  // Walks back from the end; keep becomes the number of bytes up to and including the last
  // newline. For the six bytes {}, newline, {"v it stops at 3 with {"v in tail, which is not JSON,
  // so the file is cut to 3 bytes. Without any newline keep reaches 0.
  uintmax_t keep = size;
  for (int c = 0; keep > 0; --keep) {
    if (std::fseek(f, long(keep - 1), SEEK_SET) != 0 || (c = std::fgetc(f)) == EOF || c == '\n') break;
    tail.insert(tail.begin(), char(c));
  }
  std::fclose(f);
  // The file already ends in a newline.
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
  // On an error file_size returns the largest value, which passes the size test, so ec has to be
  // checked after it.
  if (!fs::is_regular_file(path_, ec) || fs::file_size(path_, ec) < kRotateBytes || ec) return;
  const fs::path to = rotatedPath();
  // fd_ stays open across the rename, so when the move fails the writer can go on appending
  // through it.
  if (const int err = ops_->rename(path_.string(), to.string())) {
    // Nothing moved: the history stays whole in the one file.
    return warnOnce("cannot move it to " + to.string() + " past " + std::to_string(kRotateBytes >> 20) + " MB (" +
                    std::strerror(err) + "); it goes on growing in place (check that its folder is writable)");
  }
  const std::string dir = path_.parent_path().empty() ? "." : path_.parent_path().string();
  if (const int err = ops_->syncFolder(dir))
    warnOnce("moved it to " + to.string() + " but cannot sync the folder (" + std::strerror(err) +
             "); the move may not survive a power cut");
  // The open descriptor follows the renamed file; without reopening, new lines would go into the
  // rotated one. This is done even when the folder sync failed, since the move has already
  // happened.
  closeFile();
  open();
}

void JournalWriter::warnOnce(const std::string& what) {
  // One flag serves all rotation troubles, so a rename that fails at every new table is reported
  // once.
  if (!warned_ && warn_) warn_("journal " + path_.string() + ": " + what);
  warned_ = true;
}

void JournalWriter::append(const std::string& line) {
  if (fd_ < 0) return;
  // Text and newline go out in one write call. A failed write or sync switches the journal off.
  if (const int err = ops_->write(fd_, line + "\n")) return fail("cannot write", err);
  // Pipes and character devices cannot be synced; their data is written.
  if (const int err = ops_->sync(fd_); err != 0 && err != EINVAL && err != EROFS) fail("cannot sync", err);
}

void JournalWriter::fail(const std::string& what, int err) {
  // Closing first means isOn() is already false when the warning callback runs.
  closeFile();
  std::string msg = "journal " + engine::excerpt(path_.string(), 120) + ": " + what;
  if (err != 0) msg += std::string(" (") + std::strerror(err) + ")";
  msg += "; the game goes on without a journal (give a file you can write with --journal FILE)";
  if (warn_) warn_(msg);
}

void JournalWriter::table(std::string_view scene, std::string_view commitment, int length) {
  if (fd_ < 0) return;
  rotateIfFull();
  // append() checks fd_ again, because rotateIfFull() may have failed to reopen the file.
  append(tableLine(utcIso8601(clock_()), scene, commitment, length).dump());
}

void JournalWriter::round(const Reveal& r, const nlohmann::json& extra) {
  // This test must precede clock_(): a default-constructed writer has an empty clock, and calling
  // it would throw.
  if (fd_ < 0) return;
  append(roundLine(utcIso8601(clock_()), r, extra).dump());
}

void JournalWriter::join(std::string_view name, std::string_view commitment) {
  if (fd_ < 0) return;
  append(joinLine(utcIso8601(clock_()), name, commitment).dump());
}

void JournalWriter::leave(std::string_view commitment, std::string_view reason) {
  if (fd_ < 0) return;
  append(leaveLine(utcIso8601(clock_()), commitment, reason).dump());
}

}  // namespace baucua::fair
