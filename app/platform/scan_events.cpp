/*
 * Carries camera reports to the game's poll. parseScanReport splits a report and scanKind maps its
 * first part to a kind, while a ScanQueue holds events between polls. unavailableScanner joins
 * start and poll through such a queue, and scanAdvice words each kind for the player.
 */
#include "app/platform/scan_events.h"

#include <memory>
#include <utility>

namespace baucua::app {

void ScanQueue::push(ScanEvent event) {
  // When full, the 64 oldest stay and newcomers are lost until take() makes room.
  if (events_.size() < kMaxQueued) events_.push_back(std::move(event));
}

std::vector<ScanEvent> ScanQueue::take() {
  std::vector<ScanEvent> out;
  out.swap(events_);
  return out;
}

ScanEvent::Kind scanKind(std::string_view name) {
  using Kind = ScanEvent::Kind;
  static constexpr std::pair<std::string_view, Kind> kNames[] = {
      {"text", Kind::Text},         {"denied", Kind::Denied},           {"no-camera", Kind::NoCamera},
      {"insecure", Kind::Insecure}, {"busy", Kind::Busy},               {"unavailable", Kind::Unavailable},
      {"failed", Kind::Failed},
  };
  for (const auto& [n, kind] : kNames)
    if (n == name) return kind;
  return Kind::Failed;
}

ScanEvent parseScanReport(std::string_view report) {
  const std::size_t feed = report.find('\n');
  if (feed == std::string_view::npos) return {ScanEvent::Kind::Failed, std::string(report)};
  // Only the first line feed splits: "text\nA\nB" gives Text with "A\nB".
  return {scanKind(report.substr(0, feed)), std::string(report.substr(feed + 1))};
}

std::string scanAdvice(ScanEvent::Kind kind) {
  switch (kind) {
    case ScanEvent::Kind::Text: return "";
    case ScanEvent::Kind::Denied:
      return "Trang chưa được dùng máy ảnh: hãy cho phép máy ảnh cho trang này trong cài đặt của trình duyệt rồi "
             "mở lại, hoặc dán mã vào đây.";
    case ScanEvent::Kind::NoCamera: return "Không thấy máy ảnh nào trên máy này: hãy dán mã vào đây.";
    case ScanEvent::Kind::Insecure:
      return "Máy ảnh chỉ mở được khi trang có địa chỉ https: hãy mở trang bằng https, hoặc dán mã vào đây.";
    case ScanEvent::Kind::Busy: return "Máy ảnh đang bận với ứng dụng khác: hãy đóng ứng dụng đó rồi thử lại.";
    case ScanEvent::Kind::Unavailable: return "Máy này không quét mã bằng máy ảnh được: hãy dán mã vào đây.";
    case ScanEvent::Kind::Failed: return "Máy ảnh không mở được: hãy thử lại, hoặc dán mã vào đây.";
  }
  // With no default above, a compiler can point out a kind added without a line; this serves
  // values outside the enum.
  return "";
}

Scanner unavailableScanner() {
  // Shared by the start and poll closures, so the queue outlives this call and copies of the
  // Scanner see the same events.
  auto queue = std::make_shared<ScanQueue>();
  return Scanner{
      .start = [queue](const ScanRect&) { queue->push({ScanEvent::Kind::Unavailable, "no camera on this platform"}); },
      .stop = [] {},
      .poll = [queue] { return queue->take(); },
  };
}

}  // namespace baucua::app
