// Test helpers for the path, type and pattern grammars: run one entry point
// on a cursor over lexed Rust text and check where it stopped, or which
// error it gave and where.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "syntax/cursor.h"
#include "syntax/error.h"
#include "syntax/tests/error_case.h"
#include "tokens/lexer.h"

namespace zorvane::testing {

// The outcome of one entry point run on `source`: its error, else the group
// leftover it noted, else success with the cursor where the entry point
// stopped. `value` holds the parsed node on success.
template <typename T>
struct Outcome {
  Lexed lexed;
  std::optional<SyntaxError> error;
  std::optional<T> value;
  bool at_end = false;
  Span next;  // on success, not at the end: the span where the rest starts
};

template <typename T, typename Parse>
Outcome<T> run_parser(std::string_view source, Parse&& parse) {
  Outcome<T> out{lex(source), {}, {}, false, {}};
  TokenBuffer buffer(out.lexed.tokens);
  ParseState state;
  ParseCursor cursor(buffer, out.lexed.map.call_site(), state);
  ParseResult<T> result = parse(cursor);
  if (!result) {
    out.error = std::move(result).error();
  } else if (state.leftover) {
    out.error = std::move(*state.leftover);
  } else {
    out.value = std::move(result).value();
    out.at_end = cursor.at_end();
    if (!out.at_end) out.next = cursor.span();
  }
  return out;
}

// A source that parses, and where the entry point stops: before `rest`, or
// at the end when `rest` is empty.
struct AcceptCase {
  const char* source;
  Place rest = {};
};

// `source` parses; the entry point stops before `rest` (at the end when
// `rest` is empty).
template <typename T, typename Parse>
void expect_parses(std::string_view source, Parse&& parse, Place rest = {}) {
  SCOPED_TRACE(std::string("source: ") + std::string(source));
  Outcome<T> r = run_parser<T>(source, std::forward<Parse>(parse));
  const SourceMap& map = r.lexed.map;
  if (r.error) {
    const ErrorMessage& got = r.error->messages.front();
    ADD_FAILURE() << "error: " << got.text << " at " << map.describe(got.start);
    return;
  }
  if (rest.text.empty()) {
    EXPECT_TRUE(r.at_end) << "stopped at " << map.describe(r.next);
  } else {
    Span want = map.find(rest.text, rest.occurrence);
    EXPECT_FALSE(r.at_end) << "read to the end, want a stop at " << map.describe(want);
    if (!r.at_end) {
      EXPECT_EQ(r.next, want) << "stopped at " << map.describe(r.next) << ", want "
                              << map.describe(want);
    }
  }
}

// `source` fails with `message` from `start` to `end` (`start` when not
// given).
template <typename T, typename Parse>
void expect_fails(std::string_view source, Parse&& parse, std::string_view message, Place start,
                  std::optional<Place> end = std::nullopt) {
  SCOPED_TRACE(std::string("source: ") + std::string(source));
  Outcome<T> r = run_parser<T>(source, std::forward<Parse>(parse));
  ASSERT_TRUE(r.error.has_value()) << "parsed without error";
  expect_message(r.lexed.map, r.error->messages.front(), message, start, end);
}

#ifndef ZORVANE_RUSTC
#define ZORVANE_RUSTC "rustc"
#endif

// Whether the compiler's own parser accepts `text` as a crate (checked on
// the parse only). False too when there is no compiler to ask.
inline bool rustc_parses(const std::string& text, const std::string& name) {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "zorvane_grammar_diff";
  std::filesystem::create_directories(dir);
  std::filesystem::path file = dir / (name + ".rs");
  std::ofstream(file) << text;
  std::string cmd = std::string("RUSTC_BOOTSTRAP=1 ") + ZORVANE_RUSTC +
                    " --edition 2024 -Zparse-crate-root-only " + file.string() + " >" +
                    (dir / (name + ".log")).string() + " 2>&1";
  return std::system(cmd.c_str()) == 0;
}

inline bool rustc_available() {
  return std::system((std::string(ZORVANE_RUSTC) + " --version >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace zorvane::testing
