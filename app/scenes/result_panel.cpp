#include "app/scenes/result_panel.h"

#include "dice_table/animals.h"

namespace baucua::app {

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
    text += std::to_string(count[size_t(a)]) + " " + kAnimals[size_t(a)].vietnamese;
    count[size_t(a)] = 0;
  }
  return text;
}

void ResultPanelCtrl::start() { show({-1, -1, -1}); }

void ResultPanelCtrl::show(const std::array<int, 3>& animals) {
  engine::World& w = world();
  for (size_t i = 0; i < 3; ++i) {
    const int a = animals[i];
    w.at(names[i]).label.text = a >= 0 && a < 6 ? kAnimals[size_t(a)].vietnamese : "";
  }
  const std::string counts = countsText(animals);
  w.at(title).label.text = counts.empty() ? "Mở bát để xem kết quả" : counts;
}

}  // namespace baucua::app
