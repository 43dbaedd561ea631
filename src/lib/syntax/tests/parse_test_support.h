// Test helpers: a record of the shape the macros parse (an expression, `,`
// and a string literal), run through parse_complete on lexed Rust text.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "literal/literal.h"
#include "syntax/parse.h"
#include "syntax/parser.h"
#include "syntax/tests/error_case.h"
#include "tokens/lexer.h"

namespace zorvane::testing {

// `expr , "string"`, as the character-match macro reads its input.
struct ExprThenString {
  ExpressionTree expr;

  static ParseResult<ExprThenString> parse(ParseCursor& input) {
    ZV_TRY(expr, parse_expr(input));
    if (!input.eat_punct(",")) return input.punct_error(",");
    ParseCursor at = input;
    std::optional<AnyLiteral> lit = input.eat_any_literal();
    if (!lit || lit->minus || !lit->literal || !StringLiteral::from(*lit->literal)) {
      return at.error("expected string literal");
    }
    return ExprThenString{std::move(expr)};
  }
};

struct Parsed {
  Lexed lexed;
  ParseResult<ExprThenString> result;
};

inline Parsed parse_source(std::string_view source) {
  Lexed lexed = lex(source);
  ParseResult<ExprThenString> result =
      parse_complete<ExprThenString>(lexed.tokens, lexed.map.call_site());
  return Parsed{std::move(lexed), std::move(result)};
}

// Checks that `source` fails with `message` from `start` to `end`.
inline void expect_error(std::string_view source, std::string_view message, Place start,
                         std::optional<Place> end = std::nullopt) {
  SCOPED_TRACE(std::string("source: ") + std::string(source));
  Parsed parsed = parse_source(source);
  ASSERT_FALSE(parsed.result.ok()) << "parsed without error";
  expect_message(parsed.lexed.map, parsed.result.error().messages.front(), message, start, end);
}

// Checks that `expr, "x"` parses: the expression is accepted and ends
// exactly before the `,`.
inline void expect_accepted(std::string_view expr) {
  std::string source = std::string(expr) + " , \"x\"";
  SCOPED_TRACE(std::string("source: ") + source);
  Parsed parsed = parse_source(source);
  if (!parsed.result.ok()) {
    const ErrorMessage& got = parsed.result.error().messages.front();
    ADD_FAILURE() << "error: " << got.text << " at " << parsed.lexed.map.describe(got.start);
  }
}

}  // namespace zorvane::testing
