// Bau Cua app, web build: the journal of fair rounds handed to the player
// as a file: the phone's share sheet where the browser can share files,
// a download otherwise.
#pragma once

#include <string>

#include "app/texts/texts.h"

namespace baucua::app::web {

// Offers the journal file at `journal` (in the page's file system) as
// savedJournalName(tableCode); returns the line the check view shows, in
// `language`. Runs inside the frame of the tap, which lets the page start
// a download.
std::string offerJournal(const std::string& journal, const std::string& tableCode, const texts::Language& language);

}  // namespace baucua::app::web
