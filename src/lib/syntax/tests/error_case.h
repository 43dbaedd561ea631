// Test helpers for syntax errors: where a span of a test source stands, and
// a malformed source with the message and span it must give.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string_view>

#include "syntax/error.h"
#include "tokens/lexer.h"

namespace zorvane::testing {

// A token of the test source: the n-th token with this text; an empty text
// stands for the call site (the scope span of the whole input).
struct Place {
  std::string_view text;
  int occurrence = 1;
};

inline Span place_span(const SourceMap& map, Place place) {
  return place.text.empty() ? map.call_site() : map.find(place.text, place.occurrence);
}

// A source that fails with `message` from `start` to `end` (`start` when not
// given).
struct ErrorCase {
  const char* source;
  const char* message;
  Place start;
  std::optional<Place> end = std::nullopt;
};

inline void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.source; }

// Checks that `got` is `message` from `start` to `end` (`start` when not
// given) in the source of `map`.
inline void expect_message(const SourceMap& map, const ErrorMessage& got, std::string_view message,
                           Place start, std::optional<Place> end) {
  EXPECT_EQ(got.text, message);
  Span want_start = place_span(map, start);
  Span want_end = place_span(map, end ? *end : start);
  EXPECT_EQ(got.start, want_start)
      << "start at " << map.describe(got.start) << ", want " << map.describe(want_start);
  EXPECT_EQ(got.end, want_end) << "end at " << map.describe(got.end) << ", want "
                               << map.describe(want_end);
}

}  // namespace zorvane::testing
