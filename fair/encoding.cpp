/*
 * Turns digests and byte strings into text and back, and screens text before it is shown. Both
 * decoders are strict, so bytes have a single accepted spelling and a malformed one gives nullopt
 * rather than a partial result. isUtf8 and shownText both walk the text with decodeUtf8, which
 * reports the bytes used at each step. isUtf8 stops at the first bad byte, while shownText escapes
 * it and goes on.
 */
#include "fair/encoding.h"

#include <sodium.h>

#include <cstdio>

namespace baucua::fair {

std::string toHex(const Digest& d) {
  // sodium_bin2hex also writes a closing NUL, so 32 bytes need 65 characters; pop_back then drops
  // the NUL.
  std::string out(d.size() * 2 + 1, '\0');
  sodium_bin2hex(out.data(), out.size(), d.data(), d.size());
  out.pop_back();
  return out;
}

std::optional<Digest> parseHex(std::string_view hex) {
  if (hex.size() != 64) return std::nullopt;
  Digest d;
  for (size_t i = 0; i < d.size(); ++i) {
    int v = 0;
    // Two digits make one byte, high half first: "a7" gives 10, then 10 * 16 + 7 = 167. Uppercase
    // is refused.
    for (char c : hex.substr(i * 2, 2)) {
      if (c >= '0' && c <= '9') v = v * 16 + (c - '0');
      else if (c >= 'a' && c <= 'f') v = v * 16 + (c - 'a' + 10);
      else return std::nullopt;
    }
    d[i] = static_cast<uint8_t>(v);
  }
  return d;
}

std::string toBase64Url(std::string_view bytes) {
  constexpr int kVariant = sodium_base64_VARIANT_URLSAFE_NO_PADDING;
  std::string out(sodium_base64_ENCODED_LEN(bytes.size(), kVariant), '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                    kVariant);
  // The encoded length counts the closing NUL, which must not stay in the string.
  out.resize(out.find('\0'));
  return out;
}

std::optional<std::string> fromBase64Url(std::string_view text) {
  constexpr int kVariant = sodium_base64_VARIANT_URLSAFE_NO_PADDING;
  // Four characters carry three bytes, so this is never too small; the extra byte keeps the buffer
  // from being empty.
  std::string out(text.size() * 3 / 4 + 1, '\0');
  size_t length = 0;
  const char* end = nullptr;
  // Given an end pointer, libsodium accepts a valid beginning and reports where it stopped, so end
  // must be compared with the end of text. The null ignore list makes spaces and line breaks count
  // as foreign characters.
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(), text.size(), nullptr,
                        &length, &end, kVariant) != 0 ||
      end != text.data() + text.size())
    return std::nullopt;
  out.resize(length);  // libsodium refuses a length of 4n + 1 and unused bits that are set
  return out;
}

namespace {

// The length of the well-formed UTF-8 sequence at text[i] and its code
// point in cp; 0 when the bytes there are not one.
size_t decodeUtf8(std::string_view text, size_t i, uint32_t& cp) {
  const auto b = static_cast<unsigned char>(text[i]);
  size_t more = 0;
  uint32_t least = 0;
  if (b < 0x80) more = 0, cp = b;
  else if ((b & 0xE0) == 0xC0) more = 1, cp = b & 0x1F, least = 0x80;
  else if ((b & 0xF0) == 0xE0) more = 2, cp = b & 0x0F, least = 0x800;
  else if ((b & 0xF8) == 0xF0) more = 3, cp = b & 0x07, least = 0x10000;
  else return 0;
  // Needs i < text.size(). A lead byte with more = 2 needs three bytes left, itself included.
  if (text.size() - i <= more) return 0;  // cut short
  for (size_t j = 1; j <= more; ++j) {
    const auto c = static_cast<unsigned char>(text[i + j]);
    if ((c & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (c & 0x3F);
  }
  // least catches overlong forms: C0 80 decodes to 0, below the 0x80 that two bytes must reach.
  if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return more + 1;
}

// Code points a terminal may act on or that turn text around: C0 and C1
// controls, DEL, line separators and bidirectional controls.
bool isControl(uint32_t cp) {
  return cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || cp == 0x061C || cp == 0x200E || cp == 0x200F ||
         (cp >= 0x2028 && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069);
}

}  // namespace

bool isUtf8(std::string_view text) {
  uint32_t cp = 0;
  for (size_t i = 0, n = 0; i < text.size(); i += n)
    if ((n = decodeUtf8(text, i, cp)) == 0) return false;
  return true;
}

std::string shownText(std::string_view text, size_t limit) {
  std::string out;
  size_t shown = 0;
  for (size_t i = 0, n = 0; i < text.size(); i += n, ++shown) {
    // Tested only while text remains, so a text of exactly limit characters gets no "...". An
    // escape counts as one character.
    if (shown == limit) return out + "...";
    uint32_t cp = 0;
    char esc[8];
    if ((n = decodeUtf8(text, i, cp)) == 0) {
      // Skip just the one bad byte, so a valid character right after it is still shown.
      n = 1;
      std::snprintf(esc, sizeof esc, "\\x%02x", unsigned(static_cast<unsigned char>(text[i])));
      out += esc;
    } else if (cp == '\\') {
      out += "\\\\";
    } else if (isControl(cp)) {
      std::snprintf(esc, sizeof esc, "\\u%04x", unsigned(cp));
      out += esc;
    } else {
      out.append(text, i, n);
    }
  }
  return out;
}

}  // namespace baucua::fair
