// What the camera reports, as the game polls it: the page's reports read
// into events, the queue between the page and the game's frames, the line
// shown for each error, and the scanner of a platform with no camera.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/platform/scan_events.h"

namespace baucua::test {
namespace {

using app::ScanEvent;
using Kind = ScanEvent::Kind;

TEST(ScanReport, ReadsKindThenTextExactly) {
  struct Case {
    std::string report;
    Kind kind;
    std::string text;
  };
  const Case cases[] = {
      {"text\nBAUCUA1 C=45cd K=3 S=e1f8 P=bmFtOjE F=251", Kind::Text, "BAUCUA1 C=45cd K=3 S=e1f8 P=bmFtOjE F=251"},
      // Only the first line feed ends the kind: a code's own are its text's.
      {"text\nTết 2027\nGà Nai\n", Kind::Text, "Tết 2027\nGà Nai\n"},
      {"text\n", Kind::Text, ""},
      {"denied\nNotAllowedError: Permission denied", Kind::Denied, "NotAllowedError: Permission denied"},
      {"no-camera\n", Kind::NoCamera, ""},
      {"insecure\nthe camera needs an https page", Kind::Insecure, "the camera needs an https page"},
      {"busy\nNotReadableError", Kind::Busy, "NotReadableError"},
      {"unavailable\nthe QR reader did not load", Kind::Unavailable, "the QR reader did not load"},
      {"failed\nTypeError", Kind::Failed, "TypeError"},
      // A kind we do not know is a failure, never a text the game would act on.
      {"Text\nBAUCUA1", Kind::Failed, "BAUCUA1"},
      {"camera-on-fire\nx", Kind::Failed, "x"},
      {"text BAUCUA1", Kind::Failed, "text BAUCUA1"},
      {"", Kind::Failed, ""},
  };
  for (const Case& c : cases) {
    const ScanEvent e = app::parseScanReport(c.report);
    EXPECT_EQ(e.kind, c.kind) << c.report;
    EXPECT_EQ(e.text, c.text) << c.report;
  }
}

TEST(ScanQueue, HandsOverInOrderOnceAndStaysBounded) {
  app::ScanQueue q;
  EXPECT_TRUE(q.take().empty());
  q.push({Kind::Text, "a"});
  q.push({Kind::Denied, ""});
  q.push({Kind::Text, "b"});
  const auto first = q.take();
  ASSERT_EQ(first.size(), 3u);
  EXPECT_EQ(first[0].text, "a");
  EXPECT_EQ(first[1].kind, Kind::Denied);
  EXPECT_EQ(first[2].text, "b");
  EXPECT_TRUE(q.take().empty()) << "a poll hands each event over once";

  // Nobody polling: the queue keeps the oldest kMaxQueued and drops the rest.
  for (std::size_t i = 0; i < app::ScanQueue::kMaxQueued + 5; ++i) q.push({Kind::Text, std::to_string(i)});
  const auto full = q.take();
  ASSERT_EQ(full.size(), app::ScanQueue::kMaxQueued);
  EXPECT_EQ(full.front().text, "0");
  EXPECT_EQ(full.back().text, std::to_string(app::ScanQueue::kMaxQueued - 1));
  q.push({Kind::Text, "after"});
  EXPECT_EQ(q.take().size(), 1u) << "room again once polled";
}

TEST(ScanAdvice, EachErrorHasItsOwnLineTextsNone) {
  EXPECT_EQ(app::scanAdvice(Kind::Text), "");
  std::set<std::string> lines;
  for (Kind k : {Kind::Denied, Kind::NoCamera, Kind::Insecure, Kind::Busy, Kind::Unavailable, Kind::Failed}) {
    const std::string line = app::scanAdvice(k);
    EXPECT_FALSE(line.empty()) << int(k);
    lines.insert(line);
  }
  EXPECT_EQ(lines.size(), 6u) << "each error tells the player something different";
  EXPECT_NE(app::scanAdvice(Kind::Denied).find("cho phép"), std::string::npos) << "a refusal says to allow the camera";
  EXPECT_NE(app::scanAdvice(Kind::Insecure).find("https"), std::string::npos) << "an insecure page says to use https";
}

TEST(UnavailableScanner, SaysOncePerStartThatThereIsNoCamera) {
  EXPECT_FALSE(bool(app::Scanner{})) << "a platform that sets nothing has no camera";
  app::Scanner s = app::unavailableScanner();
  ASSERT_TRUE(bool(s));
  EXPECT_TRUE(s.poll().empty()) << "nothing before a start";
  s.start({0, 0, 100, 100});
  const auto events = s.poll();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, Kind::Unavailable);
  EXPECT_TRUE(s.poll().empty());
  s.stop();
  s.start({0, 0, 100, 100});
  EXPECT_EQ(s.poll().size(), 1u) << "each start gets its answer";
}

}  // namespace
}  // namespace baucua::test
