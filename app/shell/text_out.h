// Where the shell writes its lines (standard output, standard error): a
// sink of text, so that the browser build carries no C++ streams, whose
// locale machinery alone is about a tenth of the page's code.
#pragma once

#include <cstdio>
#include <string_view>

namespace baucua::app {

class TextOut {
 public:
  virtual ~TextOut() = default;
  // Writes all of `text` (no newline is added).
  virtual void write(std::string_view text) = 0;
  virtual void flush() {}
  // False once a write or a flush failed.
  virtual bool ok() const { return true; }

  TextOut& operator<<(std::string_view text) {
    write(text);
    return *this;
  }
};

// Writes to a C stream (stdout, stderr), which stays the caller's.
class FileOut : public TextOut {
 public:
  explicit FileOut(std::FILE* file) : file_(file) {}
  void write(std::string_view text) override {
    if (!text.empty() && std::fwrite(text.data(), 1, text.size(), file_) != text.size()) ok_ = false;
  }
  void flush() override {
    if (std::fflush(file_) != 0) ok_ = false;
  }
  bool ok() const override { return ok_; }

 private:
  std::FILE* file_;
  bool ok_ = true;
};

}  // namespace baucua::app
