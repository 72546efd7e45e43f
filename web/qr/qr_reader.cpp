// The QR reader the page's camera falls back on where the browser has no
// BarcodeDetector: a module of its own (qr_reader.js/.wasm), loaded only
// when the camera first scans. zbar's image scanner, QR codes only.
//
// From JavaScript: write a frame's RGBA pixels (row by row, 4 bytes each)
// at baucua_qr_frame(width, height), then baucua_qr_read(width, height)
// returns the first code's text (UTF-8, NUL-terminated) or 0 for none.
#include <zbar.h>

#include <cstdint>
#include <string>
#include <vector>

// zbar.h declares its C interface inside namespace zbar when read as C++.
using namespace zbar;

namespace {

constexpr int kMaxSide = 4096;  // pixels; a larger frame is refused

std::vector<std::uint8_t> rgba;  // the frame JavaScript writes
std::vector<std::uint8_t> grey;  // its luma, one byte a pixel
std::string text;                // the last code read

bool fits(int width, int height) { return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide; }

// Integer BT.601 luma of each pixel, what zbar's Y800 format holds.
void toGrey(int pixels) {
  grey.resize(std::size_t(pixels));
  for (int i = 0; i < pixels; ++i) {
    const std::uint8_t* p = &rgba[std::size_t(i) * 4];
    grey[std::size_t(i)] = std::uint8_t((77 * p[0] + 150 * p[1] + 29 * p[2]) >> 8);
  }
}

zbar_image_scanner_t* scanner() {
  static zbar_image_scanner_t* s = [] {
    zbar_image_scanner_t* made = zbar_image_scanner_create();
    zbar_image_scanner_set_config(made, ZBAR_NONE, ZBAR_CFG_ENABLE, 0);
    zbar_image_scanner_set_config(made, ZBAR_QRCODE, ZBAR_CFG_ENABLE, 1);
    return made;
  }();
  return s;
}

}  // namespace

extern "C" {

// Where to write a width x height RGBA frame; 0 when the size is out of range.
__attribute__((used)) std::uint8_t* baucua_qr_frame(int width, int height) {
  if (!fits(width, height)) return nullptr;
  rgba.resize(std::size_t(width) * std::size_t(height) * 4);
  return rgba.data();
}

// The text of the first QR code in the frame written at baucua_qr_frame,
// or 0 when it shows none. Valid until the next call.
__attribute__((used)) const char* baucua_qr_read(int width, int height) {
  if (!fits(width, height) || rgba.size() != std::size_t(width) * std::size_t(height) * 4) return nullptr;
  toGrey(width * height);
  zbar_image_t* image = zbar_image_create();
  zbar_image_set_format(image, zbar_fourcc('Y', '8', '0', '0'));
  zbar_image_set_size(image, unsigned(width), unsigned(height));
  zbar_image_set_data(image, grey.data(), grey.size(), nullptr);
  const bool found = zbar_scan_image(scanner(), image) > 0;
  const zbar_symbol_t* symbol = found ? zbar_image_first_symbol(image) : nullptr;
  if (symbol) text.assign(zbar_symbol_get_data(symbol), zbar_symbol_get_data_length(symbol));
  zbar_image_destroy(image);
  return symbol ? text.c_str() : nullptr;
}

}
