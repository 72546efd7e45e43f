// Bau Cua engine: reading a file that may come from outside.
#pragma once

#include <cstddef>
#include <string>

namespace engine {

// Reads the whole of `path` into `out` when it is a regular file (after
// following symbolic links) of at most `maxBytes` bytes. Devices, FIFOs,
// sockets and folders are refused without blocking, as is a file that
// grows past the limit while it is read. On failure returns false, leaves
// `out` empty and sets `why` to a short reason ("not a regular file (a
// character device)", "larger than 4 MB", or the system's error).
bool readRegularFile(const std::string& path, size_t maxBytes, std::string& out, std::string& why);

}  // namespace engine
