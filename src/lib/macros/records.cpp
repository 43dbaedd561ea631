#include "macros/records.h"

#include <optional>
#include <string_view>
#include <utility>

#include "syntax/parse.h"

namespace zorvane {

namespace {

// Expression, `,` (either spacing, looking through invisible groups), then
// one literal of any kind at a noted position, accepted only when
// `Elements::from` takes it. A failing step's error is returned unchanged.
template <typename Record, typename Elements>
ParseResult<Record> parse_match_input(ParseCursor& input, std::string_view expected) {
  ParseResult<ExpressionTree> scrutinee = parse_expr(input);
  if (!scrutinee) return std::move(scrutinee).error();

  if (!input.eat_punct(",")) return input.punct_error(",");

  const ParseCursor at = input;
  const std::optional<AnyLiteral> literal = input.eat_any_literal();
  // `true`/`false` and negative numbers are literals too, of the wrong kind.
  if (literal && literal->literal && !literal->minus) {
    if (std::optional<Elements> elements = Elements::from(*literal->literal)) {
      return Record(std::move(scrutinee).value(), std::move(*elements));
    }
  }
  return at.error(expected);
}

}  // namespace

ParseResult<CharMatch> CharMatch::parse(ParseCursor& input) {
  return parse_match_input<CharMatch, StringLiteral>(input, "expected string literal");
}

ParseResult<AsciiMatch> AsciiMatch::parse(ParseCursor& input) {
  return parse_match_input<AsciiMatch, ByteStringLiteral>(input, "expected byte string literal");
}

}  // namespace zorvane
