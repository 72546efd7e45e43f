// Bau Cua app: the pictures and fonts a window needs, read and checked
// before it opens.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace baucua::app {

inline constexpr const char* kFontRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kFontBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// The largest picture file read, bytes.
inline constexpr size_t kMaxPictureBytes = size_t(4) << 20;

struct Assets {
  struct Picture {
    std::string stem, svg;
    std::string outsidePath;  // the file, when it came from outside (--assets): drawn in a worker process
  };
  std::vector<Picture> pictures;
  std::string fontRegular, fontBold;                          // TrueType files
  std::string error;  // one line naming what is missing; empty when all is there
};

// Reads every picture the scenes show (DIR/STEM.svg: regular files of at
// most kMaxPictureBytes) and checks that both fonts can be read. `outside`:
// the folder was named from outside, so its pictures are not trusted.
Assets loadAssets(const std::string& pictureDir, bool outside, const std::string& fontRegular = kFontRegular,
                  const std::string& fontBold = kFontBold);
// The same for the pictures of `stems` only (stems of pictureStems()), in
// that order.
Assets loadAssets(const std::string& pictureDir, bool outside, const std::vector<std::string>& stems,
                  const std::string& fontRegular = kFontRegular, const std::string& fontBold = kFontBold);

}  // namespace baucua::app
