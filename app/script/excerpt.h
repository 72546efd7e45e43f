// Bau Cua app: outside text shown safely inside a message.
#pragma once

#include <string>
#include <string_view>

namespace baucua::app {

// At most `limit` bytes of `raw` for a one-line message: bytes below 0x20,
// 0x7f and bytes that are not part of valid UTF-8 are written as \xNN, a
// backslash as \\, and a longer text is cut at a character boundary and
// ends in "...".
std::string excerpt(std::string_view raw, size_t limit = 200);

}  // namespace baucua::app
