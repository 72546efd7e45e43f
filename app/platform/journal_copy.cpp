#include "app/platform/journal_copy.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "app/script/excerpt.h"
#include "app/texts/texts.h"
#include "engine/read_file.h"
#include "fair/journal.h"

namespace baucua::app {
namespace {

namespace fs = std::filesystem;
using texts::Text;

constexpr int kMaxNumbered = 99;  // "-2" .. "-99" before giving up on a folder of copies
// The whole history, every rotated file with the current one; a history
// past this is not offered (at 10 MB a file, 25 of them).
constexpr size_t kMaxJournalBytes = size_t(256) << 20;

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

bool isFolder(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_directory(path, ec);
}

// Whether the file at `path` may take the new copy: there is none, or its
// bytes begin `bytes`.
bool mayReplace(const fs::path& path, const std::string& bytes) {
  std::error_code ec;
  if (!fs::exists(path, ec)) return !ec;
  std::string old, why;  // a file longer than the copy cannot begin it
  return engine::readRegularFile(path, bytes.size(), old, why) && bytes.compare(0, old.size(), old) == 0;
}

// A journal file as the player's line names it: the whole path when short,
// else its name, which tells the rotated files apart.
std::string shownPath(const fs::path& file) {
  constexpr size_t kShown = 80;
  return file.string().size() <= kShown ? excerpt(file.string(), kShown) : excerpt(file.filename().string(), kShown);
}

fs::path freeName(const fs::path& dir, const std::string& name, const std::string& bytes) {
  const std::string stem = fs::path(name).stem().string(), ext = fs::path(name).extension().string();
  if (mayReplace(dir / name, bytes)) return dir / name;
  for (int n = 2; n <= kMaxNumbered; ++n)
    if (fs::path p = dir / (stem + "-" + std::to_string(n) + ext); mayReplace(p, bytes)) return p;
  return {};
}

// Writes `bytes` to a file beside `to`, then moves it over `to`; "" when
// done, the system's reason otherwise (nothing left behind).
std::string writeFile(const fs::path& to, const std::string& bytes) {
  const fs::path part = to.string() + ".part";
  File f(std::fopen(part.c_str(), "wb"));
  if (!f) return std::strerror(errno);
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f.get()) == bytes.size();
  const int writeErr = errno;
  const bool closed = std::fclose(f.release()) == 0;
  std::error_code ec;
  if (!written || !closed) {
    fs::remove(part, ec);
    return std::strerror(written ? errno : writeErr);
  }
  fs::rename(part, to, ec);
  if (ec) fs::remove(part, ec = {});
  return ec ? ec.message() : "";
}

}  // namespace

std::string savedJournalName(std::string_view tableCode) { return "baucua-" + std::string(tableCode) + ".jsonl"; }

std::string downloadFolder(const char* xdgDownloadDir, const char* home) {
  if (xdgDownloadDir && isFolder(xdgDownloadDir)) return xdgDownloadDir;
  if (!home || !isFolder(home)) return "";
  const std::string downloads = (fs::path(home) / "Downloads").string();
  return isFolder(downloads) ? downloads : home;
}

JournalBytes readJournal(const std::string& journal, const texts::Language& l) {
  const std::vector<fs::path> files = journal.empty() ? std::vector<fs::path>{} : fair::journalFiles(journal);
  JournalBytes r;
  for (const fs::path& file : files) {
    std::string bytes, why;
    if (!engine::readRegularFile(file, kMaxJournalBytes - r.bytes.size(), bytes, why))
      return {"", texts::format(Text::SaveUnreadable, {shownPath(file), why}, l)};
    r.bytes += bytes;
  }
  if (r.bytes.empty()) return {"", std::string(texts::text(Text::SaveNoJournal, l))};
  return r;
}

JournalCopy saveJournalCopy(const std::string& journal, const std::string& toDir, const std::string& tableCode,
                            const texts::Language& l) {
  if (!isFolder(toDir))
    return {"", toDir.empty() ? std::string(texts::text(Text::SaveNoFolder, l))
                              : texts::format(Text::SaveNoFolderNamed, {excerpt(toDir, 100)}, l)};
  const JournalBytes j = readJournal(journal, l);
  if (!j.error.empty()) return {"", j.error};
  const fs::path to = freeName(toDir, savedJournalName(tableCode), j.bytes);
  const std::string why = to.empty() ? std::string(texts::text(Text::SaveTooManyCopies, l)) : writeFile(to, j.bytes);
  if (!why.empty()) return {"", texts::format(Text::SaveFailed, {excerpt(toDir, 100), why}, l)};
  return {to.string(), texts::format(Text::Saved, {excerpt(to.string(), 120)}, l)};
}

std::string saveJournalToDownloads(const std::string& journal, const std::string& tableCode,
                                   const texts::Language& l) {
  const std::string dir = downloadFolder(std::getenv("XDG_DOWNLOAD_DIR"), std::getenv("HOME"));
  if (dir.empty()) return std::string(texts::text(Text::SaveNoDownloads, l));
  return saveJournalCopy(journal, dir, tableCode, l).line;
}

}  // namespace baucua::app
