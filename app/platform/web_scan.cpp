#include "app/platform/web_scan.h"

#include <emscripten.h>

#include <string>
#include <string_view>

#include "app/platform/scan_events.h"

namespace baucua::app::web {
namespace {

ScanQueue& queue() {
  static ScanQueue q;
  return q;
}

std::string& reportBuffer() {
  static std::string b;
  return b;
}

// Hands the page's callbacks to Module.baucuaScan.start; each report is
// written as "KIND\nTEXT" into the buffer baucua_scan_buffer gives, then
// baucua_scan_report queues it. No Module.baucuaScan (a page without the
// loader): one "unavailable" report.
EM_JS(void, jsStartScan, (double x, double y, double width, double height), {
  const report = (kind, text) => {
    const message = kind + "\n" + (text || "");
    const bytes = lengthBytesUTF8(message) + 1;
    stringToUTF8(message, _baucua_scan_buffer(bytes), bytes);
    _baucua_scan_report();
  };
  const scan = Module.baucuaScan;
  if (!scan) return report('unavailable', 'the page has no scanner');
  scan.start({ x, y, width, height }, (text) => report('text', text), (kind, what) => report(kind, what));
});

EM_JS(void, jsStopScan, (), { Module.baucuaScan && Module.baucuaScan.stop(); });

}  // namespace

void startScan(const ScanRect& rect) { jsStartScan(rect.x, rect.y, rect.width, rect.height); }

void stopScan() { jsStopScan(); }

std::vector<ScanEvent> pollScan() { return queue().take(); }

Scanner pageScanner() { return Scanner{.start = startScan, .stop = stopScan, .poll = pollScan}; }

}  // namespace baucua::app::web

// Called by the page (jsStartScan above), never by the game.
extern "C" {

// A buffer of at least `bytes` bytes for the next report.
EMSCRIPTEN_KEEPALIVE char* baucua_scan_buffer(int bytes) {
  std::string& b = baucua::app::web::reportBuffer();
  b.assign(std::size_t(bytes > 0 ? bytes : 1), '\0');
  return b.data();
}

// Queues the report written into the buffer (NUL-terminated).
EMSCRIPTEN_KEEPALIVE void baucua_scan_report() {
  const std::string& b = baucua::app::web::reportBuffer();
  baucua::app::web::queue().push(baucua::app::parseScanReport(std::string_view(b.c_str())));
}
}
