#include "app/platform/web_storage.h"

#include <emscripten.h>

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace baucua::app::web {
namespace {

// The loading starts in web/saves.js, where the tab may already have
// started it before this code ran; the state lives on Module.baucuaSaves.
EM_JS(void, jsMount, (const char* dir), {
  Module.readSaves(UTF8ToString(dir));
  const saves = Module.baucuaSaves;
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
      // Stored, and nothing newer waits: what was kept is in storage now.
      if (!err && !saves.again) {
        try { localStorage.removeItem('baucua.kept'); } catch (e) { /* no local storage: nothing was kept */ }
      }
      if (saves.again) {
        saves.again = false;
        Module.baucuaFlush();
      }
    });
  };
});

EM_JS(void, jsKeep, (const char* files), {
  try {
    localStorage.setItem('baucua.kept', UTF8ToString(files));
  } catch (e) {
    console.warn('baucua: nothing kept for the next start (' + e + ')');
  }
});

EM_JS(int, jsLoaded, (), { return Module.baucuaSaves && Module.baucuaSaves.loaded ? 1 : 0; });

EM_JS(void, jsFlush, (), { Module.baucuaFlush && Module.baucuaFlush(); });

// Appends the bytes of `path` from byte `from` on to `bytes`; false when
// the file cannot be opened or that place in it sought.
bool readFrom(const std::string& path, std::uintmax_t from, std::string& bytes) {
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (!in) return false;
  const bool placed = std::fseek(in, long(from), SEEK_SET) == 0;
  char block[4096];
  for (size_t n; placed && (n = std::fread(block, 1, sizeof block, in)) > 0;) bytes.append(block, n);
  std::fclose(in);
  return placed;
}

}  // namespace

void mountSaves() { jsMount(kSaveDir); }

bool savesLoaded() { return jsLoaded() != 0; }

void flushSaves() { jsFlush(); }

void keepForNextStart(const std::vector<KeptBytes>& files) {
  nlohmann::json list = nlohmann::json::array();
  for (const KeptBytes& f : files) {
    std::string bytes;
    if (!readFrom(f.path, f.from, bytes)) continue;
    list.push_back({{"path", f.path}, {"bytes", bytes}, {"whole", f.from == 0}});
  }
  jsKeep(list.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
}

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
