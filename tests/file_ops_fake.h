// Test support: a FileOps that does what the real one does and records
// each call in order, and that can fail one call or cut the power at one.
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/file_ops.h"

namespace baucua::test {

// Calls are recorded as "open NAME", "write NAME", "sync NAME", "close NAME",
// "rename FROM TO", "sync-folder DIR", "remove NAME", each path relative to
// the folder given at construction ("." for the folder itself).
//
// A power cut at call n: that call and every later one do nothing (and
// return 0), and the disk is left as a power cut may leave it: what a file
// was given since its last sync is lost (a file opened to be replaced and
// never synced is empty), and renames made since their folder's last sync
// are either all kept or all undone, as the test asks.
class RecordingFileOps final : public engine::FileOps {
 public:
  enum class Renames { kKept, kUndone };

  explicit RecordingFileOps(std::filesystem::path root) : root_(std::move(root)) {}
  ~RecordingFileOps() override {
    for (const auto& [fd, path] : paths_) real().close(fd);
  }

  std::vector<std::string> calls;

  // Call n (from 1) fails with err and does nothing.
  void failAt(size_t n, int err) { failAt_ = n, failErr_ = err; }
  void cutPowerAt(size_t n, Renames renames) { cutAt_ = n, renames_ = renames; }
  // A power cut now, after the calls made so far.
  void cutPowerNow(Renames renames) {
    renames_ = renames;
    cut();
  }

  int open(const std::string& path, Mode mode, int& fd) override {
    if (const auto skip = step("open " + name(path))) return *skip;
    const int err = real().open(path, mode, fd);
    if (err != 0) return err;
    paths_[fd] = path;
    if (mode == Mode::kReplace) durable_[path] = "";
    else if (!durable_.count(path)) durable_[path] = contentOf(path).value_or("");
    return 0;
  }
  int write(int fd, std::string_view bytes) override {
    if (const auto skip = step("write " + name(pathOf(fd)))) return *skip;
    return real().write(fd, bytes);
  }
  int sync(int fd) override {
    if (const auto skip = step("sync " + name(pathOf(fd)))) return *skip;
    const int err = real().sync(fd);
    if (err == 0) durable_[paths_[fd]] = contentOf(paths_[fd]).value_or("");
    return err;
  }
  int close(int fd) override {
    if (const auto skip = step("close " + name(pathOf(fd)))) return *skip;
    paths_.erase(fd);
    return real().close(fd);
  }
  int rename(const std::string& from, const std::string& to) override {
    if (const auto skip = step("rename " + name(from) + " " + name(to))) return *skip;
    const std::optional<std::string> before = durableOf(to);
    const std::optional<std::string> moved = durableOf(from);
    const int err = real().rename(from, to);
    if (err != 0) return err;
    durable_.erase(from);
    if (moved) durable_[to] = *moved;
    for (auto& [fd, path] : paths_)
      if (path == from) path = to;
    unsynced_.push_back({from, to, before});
    return 0;
  }
  int syncFolder(const std::string& dir) override {
    if (const auto skip = step("sync-folder " + name(dir))) return *skip;
    const int err = real().syncFolder(dir);
    if (err == 0) std::erase_if(unsynced_, [&](const Rename& r) { return sameFolder(r.to, dir); });
    return err;
  }
  int remove(const std::string& path) override {
    if (const auto skip = step("remove " + name(path))) return *skip;
    durable_.erase(path);
    return real().remove(path);
  }

 private:
  struct Rename {
    std::string from, to;
    std::optional<std::string> before;  // what `to` held, if anything
  };

  static engine::FileOps& real() { return engine::posixFileOps(); }

  std::string pathOf(int fd) const {
    const auto it = paths_.find(fd);
    return it == paths_.end() ? "(fd " + std::to_string(fd) + ")" : it->second;
  }

  // Records the call; the errno to return instead of doing it, if any.
  std::optional<int> step(const std::string& call) {
    if (out_) return 0;
    calls.push_back(call);
    if (calls.size() == failAt_) return failErr_;
    if (calls.size() == cutAt_) {
      cut();
      return 0;
    }
    return std::nullopt;
  }

  void cut() {
    out_ = true;
    for (const auto& [fd, path] : paths_) real().close(fd);
    paths_.clear();
    if (renames_ == Renames::kUndone) {
      for (auto r = unsynced_.rbegin(); r != unsynced_.rend(); ++r) {
        const std::optional<std::string> moved = durableOf(r->to);
        std::filesystem::rename(r->to, r->from);
        durable_.erase(r->to);
        if (moved) durable_[r->from] = *moved;
        if (r->before) std::ofstream(r->to, std::ios::binary) << *r->before;
      }
    }
    for (const auto& [path, bytes] : durable_)
      if (std::filesystem::exists(path)) std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  }

  std::optional<std::string> durableOf(const std::string& path) const {
    if (const auto it = durable_.find(path); it != durable_.end()) return it->second;
    return contentOf(path);
  }

  static std::optional<std::string> contentOf(const std::string& path) {
    if (!std::filesystem::is_regular_file(path)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  static bool sameFolder(const std::string& file, const std::string& dir) {
    return std::filesystem::path(file).parent_path().lexically_normal() ==
           std::filesystem::path(dir).lexically_normal();
  }

  std::string name(const std::string& path) const {
    const std::string rel = std::filesystem::path(path).lexically_relative(root_).string();
    return rel.empty() ? path : rel;
  }

  std::filesystem::path root_;
  std::map<int, std::string> paths_;        // open files
  std::map<std::string, std::string> durable_;  // what a power cut leaves in each file it touched
  std::vector<Rename> unsynced_;
  size_t failAt_ = 0, cutAt_ = 0;
  int failErr_ = 0;
  Renames renames_ = Renames::kKept;
  bool out_ = false;
};

}  // namespace baucua::test
