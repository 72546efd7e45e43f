/*
 * Has libqrencode encode a text and copies the resulting symbol into a plain grid. The library's
 * object is owned by a unique_ptr that frees it once the grid is built.
 */
#include "fair/qr_code.h"

#include <qrencode.h>

#include <memory>
#include <string>

namespace baucua::fair {
namespace {

using Code = std::unique_ptr<QRcode, decltype(&QRcode_free)>;

QrGrid gridOf(const Code& code) {
  QrGrid g;
  // A null result, meaning the encoder refused, becomes the empty grid.
  if (!code) return g;
  g.size = code->width;
  g.modules.resize(size_t(g.size) * size_t(g.size));
  // Only the lowest bit tells dark from light; libqrencode keeps other facts about the module in
  // the higher bits.
  for (size_t i = 0; i < g.modules.size(); ++i) g.modules[i] = (code->data[i] & 1) != 0;
  return g;
}

}  // namespace

QrGrid qrCode(std::string_view text) {
  // The length is passed along, so NUL bytes are encoded too. Version 0 lets the library pick the
  // smallest size.
  return gridOf(Code(
      QRcode_encodeData(int(text.size()), reinterpret_cast<const unsigned char*>(text.data()), 0, QR_ECLEVEL_M),
      &QRcode_free));
}

QrGrid compactQrCode(std::string_view text) {
  if (text.empty() || text.find('\0') != std::string_view::npos) return {};
  const std::string terminated(text);  // libqrencode reads up to a NUL
  // The final 1 keeps letter case; with 0 lowercase would be turned into capitals.
  return gridOf(Code(QRcode_encodeString(terminated.c_str(), 0, QR_ECLEVEL_M, QR_MODE_8, 1), &QRcode_free));
}

}  // namespace baucua::fair
