// Bau Cua engine: outside text shown safely inside a one-line message.
#pragma once

#include <string>
#include <string_view>

namespace engine {

// At most `limit` bytes of `raw` for a one-line message: bytes below 0x20,
// 0x7f and bytes that are not part of valid UTF-8 are written as \xNN, a
// backslash as \\, and a longer text is cut at a character boundary and
// ends in "...".
std::string excerpt(std::string_view raw, size_t limit = 200);

}  // namespace engine
