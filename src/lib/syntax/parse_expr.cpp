#include "syntax/parse.h"
#include "syntax/parser.h"

namespace zorvane {

ParseResult<ExpressionTree> parse_expr(ParseCursor& input) {
  return parse_expr(input, StructRule::Allowed);
}

ParseResult<ExprPtr> parse_expr(ParseCursor& input, StructRule) {
  return input.error("expected an expression");
}

ParseResult<MatchArm> MatchArm::parse(ParseCursor& input) {
  return input.error("expected an expression");
}

}  // namespace zorvane
