// Entry points of the Rust syntax parser.
#pragma once

#include <vector>

#include "syntax/ast.h"
#include "syntax/cursor.h"
#include "syntax/error.h"
#include "tokens/token.h"

namespace zorvane {

// Parses one full expression (struct literals allowed at its top level).
// The expression ends before the first token that cannot continue it; at
// the top level neither `,` nor `=>` continues an expression.
ParseResult<ExpressionTree> parse_expr(ParseCursor& input);

// A `match` expression as a record.
struct MatchExpression {
  Attributes attrs;
  Span match_kw;
  ExpressionTree scrutinee;
  DelimSpan brace;
  std::vector<MatchArm> arms;
};

// Parses the whole of `tokens` as exactly one `Record` (any type with
// `static ParseResult<Record> parse(ParseCursor&)`): the record's own error
// first, then the first group left with tokens unread, then any token left
// after the record ("unexpected token"). Invisible groups are looked into
// and empty ones passed over.
template <typename Record>
ParseResult<Record> parse_complete(const TokenSequence& tokens, Span call_site) {
  TokenBuffer buffer(tokens);
  ParseState state;
  ParseCursor cursor(buffer, call_site, state);
  ParseResult<Record> record = Record::parse(cursor);
  if (!record) return record;
  if (state.leftover) return std::move(*state.leftover);
  if (std::optional<SyntaxError> leftover = cursor.leftover_error()) return std::move(*leftover);
  return record;
}

}  // namespace zorvane
