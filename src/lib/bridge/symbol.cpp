/*
 * Gives each distinct text a number and finds the text again by it. ids_ maps text to number, and
 * strings_ is indexed by the number minus base_. Both hold views into storage_, whose heap blocks
 * stay put while the vectors grow.
 */
#include "bridge/symbol.h"

#include <cstring>
#include <limits>
#include <string>

#include "runtime/panic.h"

namespace zorvane::bridge {

thread_local Interner INTERNER;

uint32_t Interner::intern(std::string_view text) {
  if (auto it = ids_.find(text); it != ids_.end()) return it->second;
  uint64_t id = uint64_t{base_} + strings_.size();
  if (id > std::numeric_limits<uint32_t>::max()) panic_static("`proc_macro` symbol name overflow");
  // The caller's text may be gone by the next lookup, so the map key and the view refer to this
  // copy.
  auto copy = std::make_unique<char[]>(text.size() + 1);
  std::memcpy(copy.get(), text.data(), text.size());
  std::string_view stored(copy.get(), text.size());
  storage_.push_back(std::move(copy));
  strings_.push_back(stored);
  ids_.emplace(stored, static_cast<uint32_t>(id));
  return static_cast<uint32_t>(id);
}

std::string_view Interner::get(uint32_t id) const {
  // After numbers 1 to 3 and a clear, base_ is 4: 3 is refused here, and 4 fails the bounds check
  // until it is interned.
  if (id < base_) panic_static("use-after-free of `proc_macro` symbol");
  size_t index = id - base_;
  if (index >= strings_.size()) {
    panic_owned("index out of bounds: the len is " + std::to_string(strings_.size()) +
                " but the index is " + std::to_string(index));
  }
  return strings_[index];
}

void Interner::clear() {
  // Must not panic: it also runs outside the panic guard.
  uint64_t next = uint64_t{base_} + strings_.size();
  base_ = next > std::numeric_limits<uint32_t>::max() ? std::numeric_limits<uint32_t>::max()
                                                      : static_cast<uint32_t>(next);
  // The views go before the blocks they point into.
  ids_.clear();
  strings_.clear();
  storage_.clear();
}

}  // namespace zorvane::bridge
