/*
 * Turns the three animal positions of the result row into words. show() puts a name under each
 * cell and the counts in the title; start() sends three empty cells down the same path, so the
 * panel opens with the prompt.
 */
#include "app/scenes/result_panel.h"


namespace baucua::app {

using texts::Text;

std::string ResultPanelCtrl::countsText(const std::array<int, 3>& animals, const texts::Language& language) {
  std::array<int, 6> count{};
  for (int a : animals) {
    // One empty cell empties the whole text, and show() then falls back to the prompt.
    if (a < 0 || a > 5) return {};
    ++count[size_t(a)];
  }
  std::string text;
  // In the order the animals first appear in the row.
  for (int a : animals) {
    if (count[size_t(a)] == 0) continue;
    if (!text.empty()) text += texts::text(Text::ResultCountsBetween, language);
    text += texts::format(Text::ResultCount, {std::to_string(count[size_t(a)]), texts::animalName(a, language)}, language);
    // Zeroed once written, so a repeated animal is named only at its first cell.
    count[size_t(a)] = 0;
  }
  return text;
}

void ResultPanelCtrl::start() { show({-1, -1, -1}); }

void ResultPanelCtrl::show(const std::array<int, 3>& animals) {
  engine::World& w = world();
  for (size_t i = 0; i < 3; ++i) {
    const int a = animals[i];
    w.at(names[i]).label.text = texts::animalName(a, *language);
  }
  const std::string counts = countsText(animals, *language);
  w.at(title).label.text = counts.empty() ? std::string(texts::text(Text::ResultPrompt, *language)) : counts;
}

}  // namespace baucua::app
