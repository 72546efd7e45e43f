// Bau Cua engine: a pool of values reached through generational handles.
#pragma once

#include <cstdint>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

// Values in reusable slots, reached by Handle {index, generation}. Each slot
// carries a generation; a handle is alive while its slot is occupied with the
// same generation. Freeing a slot moves its generation on, skipping 0, so a
// handle to a freed value never reaches the slot's next value and the null
// handle (generation 0) never reaches anything. Freed slots are reused last
// freed first.
//
// Handle is any aggregate with unsigned `index` and `generation` members;
// the generation's width sets how soon it wraps.
template <class Handle, class T>
class SlotPool {
  using Generation = decltype(Handle{}.generation);
  static_assert(std::is_unsigned_v<Generation>, "a handle's generation must be unsigned");

 public:
  template <class... Args>
  Handle emplace(Args&&... args) {
    uint32_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      index = static_cast<uint32_t>(slots_.size());
      slots_.emplace_back();
    }
    Slot& s = slots_[index];
    s.value.emplace(std::forward<Args>(args)...);
    ++live_;
    return handleAt(index);
  }

  bool isAlive(Handle h) const {
    return h.index < slots_.size() && slots_[h.index].generation == h.generation && slots_[h.index].value;
  }

  // The value, or nullptr when the handle is not alive. Valid until the pool
  // next grows or the slot is freed.
  T* get(Handle h) { return isAlive(h) ? &*slots_[h.index].value : nullptr; }
  const T* get(Handle h) const { return isAlive(h) ? &*slots_[h.index].value : nullptr; }

  // Destroys the value and frees its slot; false when the handle is not alive.
  bool erase(Handle h) {
    if (!isAlive(h)) return false;
    Slot& s = slots_[h.index];
    s.value.reset();
    if (++s.generation == 0) s.generation = 1;
    free_.push_back(h.index);
    --live_;
    return true;
  }

  size_t size() const { return live_; }

  // Calls f(handle, value) for each occupied slot in index order. f may add
  // and erase values; a slot filled during the walk is visited when its index
  // is still ahead. The reference f gets is valid until f adds or erases.
  template <class F>
  void forEach(F&& f) {
    for (uint32_t i = 0; i < slots_.size(); ++i)
      if (slots_[i].value) f(handleAt(i), *slots_[i].value);
  }
  template <class F>
  void forEach(F&& f) const {
    for (uint32_t i = 0; i < slots_.size(); ++i)
      if (slots_[i].value) f(handleAt(i), std::as_const(*slots_[i].value));
  }

 private:
  struct Slot {
    Generation generation = 1;
    std::optional<T> value;
  };

  Handle handleAt(uint32_t index) const {
    Handle h{};
    h.index = index;
    h.generation = slots_[index].generation;
    return h;
  }

  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
  size_t live_ = 0;
};

}  // namespace engine
