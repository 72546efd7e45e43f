/*
 * Builds the output piece by piece in one pass, adding each piece only if it fits whole, so
 * neither a character nor an escape is split. The helper says how many bytes move together. When
 * it returns 0, one byte is escaped and the pass resumes at the next.
 */
#include "engine/excerpt.h"

#include <cstdio>

namespace engine {
namespace {

// The length of the valid UTF-8 sequence starting at s[i], or 0.
size_t utf8Length(std::string_view s, size_t i) {
  const auto b = static_cast<unsigned char>(s[i]);
  size_t n = b >= 0xf0 && b <= 0xf4 ? 4 : b >= 0xe0 ? 3 : b >= 0xc2 && b <= 0xdf ? 2 : 0;
  if (n == 0 || i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(s[i + k]) & 0xc0) != 0x80) return 0;
  // n is at least 2 here, so this byte exists.
  const auto b1 = static_cast<unsigned char>(s[i + 1]);
  if ((b == 0xe0 && b1 < 0xa0) || (b == 0xed && b1 >= 0xa0) || (b == 0xf0 && b1 < 0x90) || (b == 0xf4 && b1 >= 0x90))
    return 0;  // overlong, surrogate or past U+10FFFF
  return n;
}

}  // namespace

std::string excerpt(std::string_view raw, size_t limit) {
  std::string out;
  for (size_t i = 0; i < raw.size();) {
    const auto b = static_cast<unsigned char>(raw[i]);
    std::string piece;
    size_t used = 1;
    if (b == '\\') {
      piece = "\\\\";
    } else if (b >= 0x20 && b < 0x7f) {
      piece = char(b);
    } else if (const size_t n = b >= 0x80 ? utf8Length(raw, i) : 0; n > 0) {
      piece = raw.substr(i, n);
      used = n;
    } else {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02x", b);
      piece = hex;
    }
    // The limit counts output bytes, so a newline costs four (\x0a); the dots come on top, up to
    // limit + 3.
    if (out.size() + piece.size() > limit) return out + "...";
    out += piece;
    i += used;
  }
  return out;
}

}  // namespace engine
