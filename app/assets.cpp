/*
 * Loads each picture's SVG text into memory and tests that both fonts have a readable first byte,
 * stopping at the first problem. A non-empty error means failure, though pictures read before it
 * stay in the result. The font paths are filled in last, so they are empty after a failure.
 */
#include "app/assets.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "app/scenes.h"

namespace baucua::app {
namespace {

// An empty file still counts as read; the "<svg" test in loadAssets turns it down.
bool readFile(const std::string& path, std::string& out, std::string& why) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    why = std::strerror(errno);
    return false;
  }
  std::ostringstream s;
  s << in.rdbuf();
  if (in.bad()) {
    why = "read error";
    return false;
  }
  out = std::move(s).str();
  return true;
}

std::string checkFont(const std::string& font) {
  std::ifstream f(font, std::ios::binary);
  if (f && f.peek() != std::char_traits<char>::eof()) return {};
  // For an empty file f still tests true, since eofbit alone is not a failure, so the reason is
  // "empty file".
  return "cannot read font " + font + " (" + (f ? "empty file" : std::strerror(errno)) +
         "; install fonts-dejavu-core)";
}

}  // namespace

Assets loadAssets(const std::string& pictureDir, const std::string& fontRegular, const std::string& fontBold) {
  Assets a;
  for (const std::string& stem : pictureStems()) {
    const std::string path = pictureDir + "/" + stem + ".svg";
    std::string text, why;
    if (!readFile(path, text, why)) {
      a.error = "cannot read picture " + path + " (" + why + ")";
      return a;
    }
    if (text.find("<svg") == std::string::npos) {
      a.error = "picture " + path + " is not an SVG document";
      return a;
    }
    a.pictures.emplace_back(stem, std::move(text));
  }
  for (const std::string& font : {fontRegular, fontBold})
    if (a.error = checkFont(font); !a.error.empty()) return a;
  a.fontRegular = fontRegular;
  a.fontBold = fontBold;
  return a;
}

}  // namespace baucua::app
