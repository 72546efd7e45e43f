#include "app/platform/web_download.h"

#include <emscripten.h>

#include "app/platform/journal_copy.h"
#include "app/texts/texts.h"

namespace baucua::app::web {
namespace {

// Hands `size` bytes at `bytes` to the player as the file `name`: shared
// when the browser shares such files (a download if the share fails for
// another reason than the player's cancelling it), downloaded otherwise.
// Returns 1 when the share sheet opens, 0 for a download, -1 when the page
// could do neither.
EM_JS(int, jsOfferFile, (const char* name, const char* bytes, int size), {
  const fileName = UTF8ToString(name);
  const blob = new Blob([HEAPU8.slice(bytes, bytes + size)], { type: 'text/plain' });
  const download = () => {
    const url = URL.createObjectURL(blob);
    const a = document.createElement('a');
    a.href = url;
    a.download = fileName;
    a.style.display = 'none';
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  };
  try {
    const file = typeof File === 'function' ? new File([blob], fileName, { type: 'text/plain' }) : null;
    if (file && navigator.canShare && navigator.share && navigator.canShare({ files: [file] })) {
      navigator.share({ files: [file], title: fileName }).catch((e) => {
        if (!e || e.name !== 'AbortError') download();
      });
      return 1;
    }
    download();
    return 0;
  } catch (e) {
    console.warn('baucua: the journal cannot be offered (' + e + ')');
    return -1;
  }
});

}  // namespace

std::string offerJournal(const std::string& journal, const std::string& tableCode, const texts::Language& l) {
  const JournalBytes j = readJournal(journal, l);
  if (!j.error.empty()) return j.error;
  const std::string name = savedJournalName(tableCode);
  switch (jsOfferFile(name.c_str(), j.bytes.data(), int(j.bytes.size()))) {
    case 1: return texts::format(texts::Text::ShareOffered, {name}, l);
    case 0: return texts::format(texts::Text::Downloaded, {name}, l);
    default: return std::string(texts::text(texts::Text::DownloadRefused, l));
  }
}

}  // namespace baucua::app::web
