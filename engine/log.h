// Bau Cua engine: the debug log.
#pragma once

#include <string_view>

namespace engine {

// Receives the debug log, one line of text per call, without a newline.
class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void line(std::string_view text) = 0;
};

}  // namespace engine
