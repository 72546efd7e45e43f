// Bau Cua app, web build: files that outlast the page. A folder of the
// page's file system is kept in the browser's IndexedDB: loaded once at
// start, written back shortly after anything in it changes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace baucua::app::web {

// The folder whose files survive a reload (and the browser closing).
inline constexpr const char* kSaveDir = "/save";

// Mounts kSaveDir and starts loading what earlier visits saved there. Files
// in it must not be read or written before savesLoaded() is true.
void mountSaves();

// True once the saved files are in kSaveDir (or, when the browser keeps no
// storage for the page, once the folder is known to start empty).
bool savesLoaded();

// Starts writing kSaveDir back to IndexedDB; returns at once. Calls while a
// write is running make one more write after it, so the last change is
// always kept. Only what changed is written.
void flushSaves();

// A page going away may be gone before a write to IndexedDB ends; the
// page's local storage is written at once. Keeps there the bytes of each
// file from its `from` on (0: the whole file) for the next start, which,
// before savesLoaded() is true, appends them to a file that does not end
// with them, or, from 0, writes the file with them. A write to IndexedDB
// that ends after this call drops what was kept: it holds all of it.
struct KeptBytes {
  std::string path;
  std::uintmax_t from = 0;
};
void keepForNextStart(const std::vector<KeptBytes>& files);

// flushSaves() when any file in kSaveDir was added, removed or changed
// (name, size or time) since the last call; nothing otherwise. A walk of
// the folder: cheap enough for once a second.
void flushSavesIfChanged();

}  // namespace baucua::app::web
