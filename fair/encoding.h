// Bau Cua fair rounds: the text forms of seeds and player seeds.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "fair/digest.h"

namespace baucua::fair {

// 64 lowercase hex digits.
std::string toHex(const Digest& d);
// The digest of exactly 64 lowercase hex digits; nullopt for anything else.
std::optional<Digest> parseHex(std::string_view hex);

// URL-safe base64 without padding ('-' and '_', no '=').
std::string toBase64Url(std::string_view bytes);
// The bytes of text in exactly that form (the one toBase64Url writes: no
// padding, no spaces, unused low bits zero); nullopt for anything else.
std::optional<std::string> fromBase64Url(std::string_view text);

// True when text is well-formed UTF-8: no overlong forms, no surrogates,
// nothing above U+10FFFF.
bool isUtf8(std::string_view text);

// Text from outside made safe to print on a terminal, one line: a
// backslash as \\, controls (C0, DEL, C1, line separators, bidirectional
// controls) as \uXXXX, bytes that are not UTF-8 as \xNN; after `limit`
// characters the rest is left out and "..." ends it. tools/check_dice.py
// shows text the same way.
std::string shownText(std::string_view text, size_t limit = 400);

}  // namespace baucua::fair
