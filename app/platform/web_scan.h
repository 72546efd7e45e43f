// Bau Cua app, web build: the phone's camera read for QR codes. The page's
// Module.baucuaScan (web/index.html) fetches web/scan.js and its reader
// only when startScan is first called, so the first visit downloads none
// of it.
#pragma once

#include <vector>

#include "app/platform/platform.h"

namespace baucua::app::web {

// Asks for the rear camera and shows its picture in `rect`; while scanning,
// only moves the picture. Reports arrive through pollScan.
void startScan(const ScanRect& rect);
// Releases the camera and removes its picture; reports of the stopped
// scan that have not been polled yet stay queued.
void stopScan();
// What came since the last call, oldest first: each distinct text once per
// start, and errors (a refusal, no camera, an insecure page...).
std::vector<ScanEvent> pollScan();

// The three above as the shell's capability.
Scanner pageScanner();

}  // namespace baucua::app::web
