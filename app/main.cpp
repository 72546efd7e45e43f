#include <iostream>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/runner.h"

int main(int argc, char** argv) {
  using namespace baucua::app;
  const Options o = parseOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!o.error.empty()) {
    std::cerr << "baucua: " << o.error << "\n";
    return 2;
  }
  if (o.help) {
    std::cout << usage();
    return 0;
  }
  try {
    auto random = engine::makeSystemRandom();
    if (o.headless) return runHeadless(o.run, *random, std::cout, std::cerr);
    std::cerr << "baucua: the window is not built into this program yet; run with --headless\n";
    return 2;
  } catch (const std::exception& e) {
    std::cerr << "baucua: " << e.what() << "\n";
    return 1;
  }
}
