/*
 * Answers questions about character properties. ASCII is mostly settled by direct comparison, and
 * the rest by binary search in tables of code point ranges.
 */
#include "literal/unicode.h"

#include <algorithm>
#include <iterator>

namespace zorvane {

namespace {

// Both ends are inclusive. in_table needs the ranges sorted and not overlapping.
struct CodePointRange {
  char32_t first;
  char32_t last;
};

#include "literal/unicode_tables.inc"

template <size_t N>
bool in_table(const CodePointRange (&table)[N], char32_t c) {
  // The first range that ends at or after `c`.
  const auto* it = std::lower_bound(std::begin(table), std::end(table), c,
                                    [](const CodePointRange& r, char32_t v) { return r.last < v; });
  return it != std::end(table) && it->first <= c;
}

}  // namespace

bool is_printable(char32_t c) {
  if (c < 0x7F) return c >= 0x20;
  // The table lists the exceptions, so a code point in no range counts as printable.
  return !in_table(kNonPrintable, c);
}

bool is_grapheme_extend(char32_t c) { return c >= 0x300 && in_table(kGraphemeExtend, c); }

bool is_xid_start(char32_t c) {
  if (c < 0x80) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  return in_table(kXidStart, c);
}

bool is_xid_continue(char32_t c) {
  if (c < 0x80) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  }
  return in_table(kXidContinue, c);
}

}  // namespace zorvane
