// Interned texts of identifiers and literals, valid for one expansion.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zorvane::bridge {

// Numbered texts. Clearing moves the numbering base past every number handed
// out, so a Symbol from before a clear is never valid again.
class Interner {
 public:
  explicit Interner(uint32_t base = 1) : base_(base) {}

  // The number of text, the same for equal texts until the next clear.
  // Panics when the numbers run out.
  uint32_t intern(std::string_view text);
  // The text of a number; panics for a number from before the last clear.
  std::string_view get(uint32_t id) const;
  void clear();

  size_t size() const { return strings_.size(); }
  uint32_t base() const { return base_; }

 private:
  uint32_t base_;
  std::vector<std::unique_ptr<char[]>> storage_;
  std::vector<std::string_view> strings_;
  std::unordered_map<std::string_view, uint32_t> ids_;
};

// The calling thread's interner.
extern thread_local Interner INTERNER;

class Symbol {
 public:
  static Symbol intern(std::string_view text) { return Symbol(INTERNER.intern(text)); }
  // Empties the thread's interner; every Symbol made so far becomes invalid.
  static void invalidate_all() { INTERNER.clear(); }

  std::string_view text() const { return INTERNER.get(id_); }
  uint32_t id() const { return id_; }
  friend bool operator==(Symbol, Symbol) = default;

 private:
  explicit Symbol(uint32_t id) : id_(id) {}
  uint32_t id_;
};

}  // namespace zorvane::bridge
