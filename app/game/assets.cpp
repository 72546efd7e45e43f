/*
 * Collects the SVG text for each requested stem, then probes both fonts, stopping at the first
 * problem. The shorter loadAssets passes pictureStems() to the longer one, which does the work.
 * Callers must test `error` first, since pictures read before a failure stay in the result.
 */
#include "app/game/assets.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/script/excerpt.h"
#include "app/scenes/scenes.h"
#include "engine/read_file.h"

namespace baucua::app {
namespace {

std::string checkFont(const std::string& font) {
  const auto cannot = [&](const char* why) {
    return "cannot read font " + excerpt(font) + " (" + why + "; install fonts-dejavu-core)";
  };
  std::FILE* f = std::fopen(font.c_str(), "rb");
  if (!f) return cannot(std::strerror(errno));
  errno = 0;
  // Opening can succeed on something unreadable, so one byte is read; EOF without the error flag
  // means an empty file.
  const int first = std::fgetc(f);
  // Saved before fclose, which may overwrite errno.
  const int why = errno;
  const bool failed = std::ferror(f) != 0;  // a folder, an I/O error
  std::fclose(f);
  if (first != EOF) return {};
  return cannot(failed ? std::strerror(why) : "empty file");
}

}  // namespace

Assets loadAssets(const std::string& pictureDir, bool outside, const std::string& fontRegular,
                  const std::string& fontBold) {
  return loadAssets(pictureDir, outside, pictureStems(), fontRegular, fontBold);
}

Assets loadAssets(const std::string& pictureDir, bool outside, const std::vector<std::string>& stems,
                  const std::string& fontRegular, const std::string& fontBold) {
  Assets a;
  for (const std::string& stem : stems) {
    const std::string path = pictureDir + "/" + stem + ".svg";
    std::string text, why;
    if (!engine::readRegularFile(path, kMaxPictureBytes, text, why)) {
      a.error = "cannot read picture " + excerpt(path) + " (" + why + ")";
      return a;
    }
    // The tag may stand anywhere, so an XML prolog before it passes.
    if (text.find("<svg") == std::string::npos) {
      a.error = "picture " + excerpt(path) + " is not an SVG document";
      return a;
    }
    a.pictures.push_back({stem, std::move(text), outside ? path : std::string()});
  }
  // A font that passes leaves `error` empty; the paths are stored only after both pass.
  for (const std::string& font : {fontRegular, fontBold})
    if (a.error = checkFont(font); !a.error.empty()) return a;
  a.fontRegular = fontRegular;
  a.fontBold = fontBold;
  return a;
}

}  // namespace baucua::app
