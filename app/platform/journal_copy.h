// Bau Cua app: the journal of fair rounds saved as a file of its own for
// the player to keep or share, named after the table. Plain files, no
// window: the desktop copies it to the Downloads folder, the web build
// reads it to offer it as a download.
#pragma once

#include <string>
#include <string_view>

#include "app/texts/texts.h"

namespace baucua::app {

// The file name a saved journal takes: "baucua-C847-A0EC.jsonl" for the
// table code as shown.
std::string savedJournalName(std::string_view tableCode);

// Where a saved journal goes, from the environment's values (null: unset):
// xdgDownloadDir when it is a folder, else home/Downloads when a folder,
// else home when a folder; "" when none is.
std::string downloadFolder(const char* xdgDownloadDir, const char* home);

// The whole journal, or why not as the player's line.
struct JournalBytes {
  std::string bytes;
  std::string error;  // "" when read; the line to show otherwise
};
// The whole history of the journal at `journal`: each of its files
// (fair::journalFiles: the rotated ones, oldest first, then the current
// one) one after the other. Missing or empty files say nothing has been
// journaled yet; a file that cannot be read, that it cannot be saved.
JournalBytes readJournal(const std::string& journal, const texts::Language& language = texts::kVietnamese);

// A saved copy: its path ("" when nothing was written) and the line to
// show the player, where it went or what went wrong and what to do.
struct JournalCopy {
  std::string path;
  std::string line;
};

// Copies the whole journal (readJournal) into toDir as
// savedJournalName(tableCode). A file already there is replaced only when
// its bytes begin the new copy (an earlier save of the same journal, since
// grown: a rotation moves bytes, it does not change them); any other file
// keeps its name and the copy takes the first free "-2", "-3"... name. A
// copy cut short is removed.
JournalCopy saveJournalCopy(const std::string& journal, const std::string& toDir, const std::string& tableCode,
                            const texts::Language& language = texts::kVietnamese);

// The desktop's save: saveJournalCopy into downloadFolder() of the
// environment's XDG_DOWNLOAD_DIR and HOME; returns the player's line.
std::string saveJournalToDownloads(const std::string& journal, const std::string& tableCode,
                                   const texts::Language& language = texts::kVietnamese);

}  // namespace baucua::app
