// Small pieces of the syntax tree that every node kind shares: the spans of
// delimiters and multi-character operators, lifetimes, and separated lists.
// The tree keeps every user token's span so that it prints back exactly.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "tokens/token.h"

namespace zorvane {

// A delimited group as written: the spans of its opening and closing
// delimiters and of the whole group.
struct DelimSpan {
  Delimiter delimiter = Delimiter::Parenthesis;
  Span open;
  Span close;
  Span entire;
};

// The spans of a punctuation operator of one to three characters (`+`, `=>`,
// `..=`), one per character.
struct PunctSpans {
  std::array<Span, 3> spans{};
  uint8_t len = 0;

  Span first() const { return spans[0]; }
  Span last() const { return spans[len == 0 ? 0 : len - 1]; }
};

// `'a`: the `'` punctuation and the identifier after it.
struct Lifetime {
  Span apostrophe;
  Ident ident;
};

// A list of items separated by `,` (or another one-character separator);
// `separators[i]` follows `items[i]`, so a trailing separator is present
// when both vectors have the same length.
template <typename T>
struct Punctuated {
  std::vector<T> items;
  std::vector<Span> separators;

  bool trailing() const { return !items.empty() && separators.size() == items.size(); }
  bool empty() const { return items.empty(); }
  size_t size() const { return items.size(); }
};

}  // namespace zorvane
