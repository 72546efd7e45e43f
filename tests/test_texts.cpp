// The table of texts: every key has its words, format strings take their
// arguments by number and never fail on a missing one, and the language
// handed to the scenes is the one they show.
#include <gtest/gtest.h>

#include <set>

#include "app/texts/texts.h"
#include "support.h"

namespace baucua::test {
namespace {

using texts::Text;

// The numbers of the "{N}" in a text.
std::set<int> placeholders(std::string_view t) {
  std::set<int> found;
  for (size_t i = t.find('{'); i != std::string_view::npos; i = t.find('{', i + 1)) {
    const size_t close = t.find('}', i);
    if (close == std::string_view::npos) break;
    const std::string digits(t.substr(i + 1, close - i - 1));
    if (!digits.empty() && digits.find_first_not_of("0123456789") == std::string::npos) found.insert(std::stoi(digits));
  }
  return found;
}

// Each language has every key, with the same placeholders as Vietnamese:
// a translation that dropped or added one would show a value wrongly.
TEST(Texts, EveryKeyHasATextInEachLanguageAndTheSamePlaceholders) {
  for (size_t k = 0; k < texts::kTextCount; ++k) {
    const std::string_view t = texts::kVietnamese.texts[k];
    SCOPED_TRACE("key " + std::to_string(k) + ": " + std::string(t));
    EXPECT_FALSE(t.empty()) << "no Vietnamese text";
    const std::set<int> p = placeholders(t);
    if (!p.empty()) {
      EXPECT_EQ(*p.rbegin(), int(p.size()) - 1) << "a gap in the placeholders";
    }
    const std::string_view en = texts::kEnglish.texts[k];
    EXPECT_FALSE(en.empty()) << "no English text";
    EXPECT_EQ(placeholders(en), p) << "English: " << en;
  }
  EXPECT_TRUE(texts::text(Text::Count).empty()) << "past the last key";
  EXPECT_EQ(texts::findLanguage("en"), &texts::kEnglish);
  EXPECT_EQ(texts::findLanguage("vi"), &texts::kVietnamese);
  EXPECT_EQ(texts::findLanguage("EN"), nullptr);
  EXPECT_EQ(texts::findLanguage(""), nullptr);
}

TEST(Texts, FormatPutsEachArgumentInItsPlaceAndKeepsWhatItCannotFill) {
  const struct {
    std::string_view pattern;
    std::vector<std::string_view> args;
    std::string expected;
  } cases[]{
      {"Bàn {0} · ván {1}", {"7F3A-91C2", "12"}, "Bàn 7F3A-91C2 · ván 12"},
      {"{1} trước {0}", {"a", "b"}, "b trước a"},
      {"{0}{0}", {"x"}, "xx"},
      {"Ván {0}: {1}", {"3"}, "Ván 3: {1}"},  // a missing argument shows as written
      {"{0}", {}, "{0}"},
      {"không {0}", {"", "thừa"}, "không "},   // extra arguments are left out
      {"{12}", {"a"}, "{12}"},
      {"{123}", {"a"}, "{123}"},  // not a placeholder
      {"{x} {} { {0", {"a"}, "{x} {} { {0"},
      {"«{0}»", {"{1}"}, "«{1}»"},  // an argument is not read again
      {"", {"a"}, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(texts::formatText(c.pattern, c.args), c.expected) << c.pattern;
}

TEST(Texts, TheBoardsNamesAnimalsAndLinesReadAsBefore) {
  EXPECT_EQ(texts::seatName(3), "Người chơi 3");
  EXPECT_EQ(texts::seatNames()(6), "Người chơi 6");
  EXPECT_EQ(texts::format(Text::DealerLine, {"−10"}), "Nhà cái: −10");
  EXPECT_EQ(texts::format(Text::RevealedRoundAbandoned, {"4"}), "Ván 4 (bỏ dở) đã mở · hạt giống của ván:");
  const char* animals[] = {"Bầu", "Cua", "Tôm", "Cá", "Gà", "Nai"};
  for (int a = 0; a < 6; ++a) EXPECT_EQ(texts::animalName(a), animals[a]);
  EXPECT_EQ(texts::animalName(-1), "");
  EXPECT_EQ(texts::animalName(6), "");
  // In English the animals keep their names, the English beside them where there is room.
  const char* english[] = {"Bầu · Gourd", "Cua · Crab", "Tôm · Shrimp", "Cá · Fish", "Gà · Rooster", "Nai · Deer"};
  for (int a = 0; a < 6; ++a) {
    EXPECT_EQ(texts::animalName(a, texts::kEnglish), animals[a]);
    EXPECT_EQ(texts::animalLongName(a, texts::kEnglish), english[a]);
    EXPECT_EQ(texts::animalLongName(a), animals[a]);
  }
}

// A language given to the scenes is the one the players read; a key it
// lacks reads as in Vietnamese.
TEST(Texts, TheScenesShowTheLanguageTheyAreGiven) {
  static constexpr texts::Language kTest =
      texts::makeLanguage("test", {{Text::MenuPlay, "Play"}, {Text::SeatName, "P{0}"}, {Text::Undo, "Undo"}});
  EXPECT_EQ(texts::text(Text::MenuPlay, kTest), "Play");
  EXPECT_EQ(texts::text(Text::MenuFight, kTest), "Đối kháng");

  app::SceneOptions options;
  options.language = &kTest;
  GameWorld g({}, {}, options);
  g.load(app::kMenuScene);
  EXPECT_EQ(g.obj("playBtn").label.text, "Play");
  EXPECT_EQ(g.obj("fightBtn").label.text, "Đối kháng");
  g.load(app::kScene2019);
  g.frames(2);
  EXPECT_EQ(g.obj("seatName1").label.text, "P1") << "the board's default names come from the language";
  EXPECT_EQ(g.obj("undoBtn").label.text, "Undo");
  EXPECT_EQ(g.obj("clearBtn").label.text, "Xoá cược");
}

}  // namespace
}  // namespace baucua::test
