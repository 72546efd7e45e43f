#include "fair/qr_code.h"

#include <qrencode.h>

#include <memory>

namespace baucua::fair {

QrGrid qrCode(std::string_view text) {
  std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
      QRcode_encodeData(int(text.size()), reinterpret_cast<const unsigned char*>(text.data()), 0, QR_ECLEVEL_M),
      &QRcode_free);
  QrGrid g;
  if (!code) return g;
  g.size = code->width;
  g.modules.resize(size_t(g.size) * size_t(g.size));
  for (size_t i = 0; i < g.modules.size(); ++i) g.modules[i] = (code->data[i] & 1) != 0;
  return g;
}

}  // namespace baucua::fair
