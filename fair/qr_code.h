// Bau Cua fair rounds: the QR code of a text, as modules for a renderer.
#pragma once

#include <string_view>
#include <vector>

namespace baucua::fair {

// A square of size x size modules, row-major; true is a dark module. The
// quiet zone (4 light modules on each side) is not included.
struct QrGrid {
  int size = 0;  // 0 when the text could not be encoded
  std::vector<bool> modules;

  bool dark(int x, int y) const { return modules[size_t(y) * size_t(size) + size_t(x)]; }
  bool empty() const { return size == 0; }
};

// The smallest QR code of text (8-bit mode, error correction level M);
// an empty grid when libqrencode refuses it (too long, out of memory).
QrGrid qrCode(std::string_view text);

// The smallest QR code of text with each run of letters in the densest
// mode that holds it (digits in numeric mode; digits, A to Z, space and
// $%*+-./: in alphanumeric mode, 5.5 bits a letter; the rest in 8-bit
// mode), level M: for codes written in those letters (the room's join and
// answer codes, in base 45), two to three versions smaller than qrCode's.
// Empty when libqrencode refuses it, or for a text holding a NUL.
QrGrid compactQrCode(std::string_view text);

}  // namespace baucua::fair
