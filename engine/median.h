// Bau Cua engine: the median of measured times, header only so that the
// bare benchmark floor can use it without linking the engine.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace engine {

// The median; of an even count, the mean of the middle two; 0 of none.
inline double median(std::vector<double> v) {
  if (v.empty()) return 0;
  const size_t mid = v.size() / 2;
  std::nth_element(v.begin(), v.begin() + long(mid), v.end());
  if (v.size() % 2) return v[mid];
  const double upper = v[mid];
  return (*std::max_element(v.begin(), v.begin() + long(mid)) + upper) / 2;
}

}  // namespace engine
