// A lexer of Rust source text into token trees, for tests and tools.
//
// The tokens come out as the compiler hands them to a procedural macro:
// multi-character operators split into single-character punctuation with
// joint/alone spacing, lifetimes as a joint `'` followed by an identifier,
// literals split into kind, symbol and suffix, and doc comments as
// `#[doc = "..."]` attributes. The characters `«` and `»` delimit an
// invisible group, as another macro passes a captured fragment on.
//
// Every token gets a fresh span handle that the SourceMap maps back to its
// byte range, so a test can name "the second `,`" of its source.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tokens/token.h"

namespace zorvane::testing {

class SourceMap {
 public:
  explicit SourceMap(std::string source);

  // Handle 1: the whole source.
  Span call_site() const { return Span{1}; }
  std::string_view source() const { return source_; }

  // Source text and byte range of a handle that this map gave out; throws
  // std::out_of_range for any other handle.
  std::string_view text(Span span) const;
  size_t begin(Span span) const;
  size_t end(Span span) const;

  // The span of the n-th (1-based) token, in source order, whose source
  // text equals `text`. Each punctuation character is a token of its own;
  // "(" finds a group's open delimiter, ")" its close delimiter, and the
  // group's whole text its entire span. Throws std::logic_error naming the
  // text and the source when there is no such token, which fails the test.
  Span find(std::string_view text, int occurrence = 1) const;

  // "`,` at 4..5", for failure messages.
  std::string describe(Span span) const;

  // A fresh handle for the byte range [begin, end).
  Span add(size_t begin, size_t end);

  // Number of handles given out, the call site included.
  size_t size() const { return ranges_.size(); }

 private:
  struct Range {
    uint32_t begin;
    uint32_t end;
  };
  const Range& range(Span span) const;

  std::string source_;
  std::vector<Range> ranges_;  // index = handle - 1
};

struct Lexed {
  TokenSequence tokens;
  SourceMap map;
};

// Throws std::runtime_error("lex error at byte N: ...") on malformed source.
Lexed lex(std::string_view source);

}  // namespace zorvane::testing
