// Test support: SVG documents that crash or hang nanosvg, the rasteriser
// inside SDL_image.
#pragma once

#include <sstream>
#include <string>

namespace baucua::test {

// A radial gradient on a path with a coordinate near the float limit:
// nanosvg crashes on it.
inline constexpr const char* kCrashesRasteriser =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="680" height="680" viewBox="0 0 680 680">)svg"
    R"svg(<defs><radialGradient id="g"><stop offset="0" stop-color="#f00"/><stop offset="1" stop-color="#00f"/>)svg"
    R"svg(</radialGradient></defs><path d="M -1e38 0 L 100 100 L 0 100 Z" fill="url(#g)"/></svg>)svg";

// One path of `n` points, drawn 680 pixels square: nanosvg's time grows
// with the square of their number (600 000, within the 4 MB a picture may
// have, take about a minute).
inline std::string manyPoints(int n) {
  std::ostringstream s;
  s << R"(<svg xmlns="http://www.w3.org/2000/svg" width="680" height="680" viewBox="0 0 100 100"><path d="M0 0 L)";
  for (int i = 0; i < n; ++i) s << i % 100 << ',' << (i * 7) % 100 << ' ';
  s << R"(Z" fill="#f00"/></svg>)";
  return s.str();
}

}  // namespace baucua::test
