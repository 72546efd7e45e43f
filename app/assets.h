// Bau Cua app: the pictures and fonts a window needs, read and checked
// before it opens.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace baucua::app {

inline constexpr const char* kFontRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kFontBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

struct Assets {
  std::vector<std::pair<std::string, std::string>> pictures;  // stem, SVG text
  std::string fontRegular, fontBold;                          // TrueType files
  std::string error;  // one line naming what is missing; empty when all is there
};

// Reads every picture the scenes show (DIR/STEM.svg) and checks that both
// fonts can be read.
Assets loadAssets(const std::string& pictureDir, const std::string& fontRegular = kFontRegular,
                  const std::string& fontBold = kFontBold);

}  // namespace baucua::app
