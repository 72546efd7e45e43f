/*
 * Matches the pictures of three cells against six animal pictures and writes the names and counts
 * into labels, doing so only when a picture differs from the last painted set.
 */
#include "app/result_panel.h"

#include <string>

namespace baucua::app {
namespace {

constexpr std::array<const char*, 6> kNames{"Bầu", "Cua", "Tôm", "Cá", "Gà", "Nai"};

}  // namespace

std::string ResultPanelCtrl::countsText(const std::array<int, 3>& animals) {
  std::array<int, 6> count{};
  for (int a : animals) {
    if (a < 0 || a > 5) return {};
    ++count[size_t(a)];
  }
  std::string text;
  // In the order the animals first appear in the row.
  for (int a : animals) {
    if (count[size_t(a)] == 0) continue;
    if (!text.empty()) text += "  ·  ";
    text += std::to_string(count[size_t(a)]) + " " + kNames[size_t(a)];
    // Zeroing marks the animal as written: {1, 3, 1} gives 2 Cua, then 1 Cá, and the second 1 is
    // skipped.
    count[size_t(a)] = 0;
  }
  return text;
}

void ResultPanelCtrl::update(float) {
  engine::World& w = world();
  std::array<engine::Picture, 3> now{};
  for (size_t i = 0; i < 3; ++i) now[i] = w.at(cells[i]).picture;
  // painted_ forces the first pass, since default pictures would equal the initial shown_.
  if (painted_ && now == shown_) return;
  painted_ = true;
  shown_ = now;

  // A cell left at -1 empties the counts, so the title falls back to the prompt.
  std::array<int, 3> animals{-1, -1, -1};
  for (size_t i = 0; i < 3; ++i)
    for (size_t a = 0; a < 6; ++a)
      if (now[i] == animalPictures[a]) animals[i] = int(a);
  for (size_t i = 0; i < 3; ++i) w.at(names[i]).label.text = animals[i] >= 0 ? kNames[size_t(animals[i])] : "";
  const std::string counts = countsText(animals);
  w.at(title).label.text = counts.empty() ? "Mở bát để xem kết quả" : counts;
}

}  // namespace baucua::app
