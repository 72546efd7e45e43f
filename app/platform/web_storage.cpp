#include "app/platform/web_storage.h"

#include <emscripten.h>

#include <filesystem>
#include <string>

namespace baucua::app::web {
namespace {

// The state lives on Module.baucuaSaves: loaded, and whether a write runs
// or is wanted after the running one.
EM_JS(void, jsMount, (const char* dir), {
  const path = UTF8ToString(dir);
  const saves = Module.baucuaSaves = { loaded: false, writing: false, again: false };
  try {
    FS.mkdir(path);
    FS.mount(IDBFS, {}, path);
  } catch (e) {
    console.warn('baucua: no folder for saved files (' + e + '); nothing will be kept');
    saves.loaded = true;
    return;
  }
  FS.syncfs(true, (err) => {
    if (err) console.warn('baucua: the saved files cannot be read (' + err + '); starting without them');
    saves.loaded = true;
  });
  // A page being hidden may be a page being closed: keep the latest now.
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') Module.baucuaFlush();
  });
  Module.baucuaFlush = () => {
    if (!saves.loaded) return;
    if (saves.writing) {
      saves.again = true;
      return;
    }
    saves.writing = true;
    FS.syncfs(false, (err) => {
      if (err) console.warn('baucua: the saved files cannot be written (' + err + '); they last until the page closes');
      saves.writing = false;
      if (saves.again) {
        saves.again = false;
        Module.baucuaFlush();
      }
    });
  };
});

EM_JS(int, jsLoaded, (), { return Module.baucuaSaves && Module.baucuaSaves.loaded ? 1 : 0; });

EM_JS(void, jsFlush, (), { Module.baucuaFlush && Module.baucuaFlush(); });

}  // namespace

void mountSaves() { jsMount(kSaveDir); }

bool savesLoaded() { return jsLoaded() != 0; }

void flushSaves() { jsFlush(); }

void flushSavesIfChanged() {
  static std::string last;  // the folder as last flushed
  if (!savesLoaded()) return;
  namespace fs = std::filesystem;
  std::string now;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(kSaveDir, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code size, time;
    now += it->path().string();
    now += ':' + std::to_string(it->is_regular_file(size) ? it->file_size(size) : 0);
    now += ':' + std::to_string(static_cast<long long>(it->last_write_time(time).time_since_epoch().count())) + '\n';
  }
  if (now == last) return;
  last = std::move(now);
  flushSaves();
}

}  // namespace baucua::app::web
