// Paths and generic arguments (internal to the parser).
//
// Two styles of path: in expressions and patterns `<` after a segment is
// never generic arguments (only the turbofish `::<` is); in types `<` after a
// segment opens them. Both stop before a `::` that is followed by `(`.
#pragma once

#include "syntax/ast.h"
#include "syntax/cursor.h"
#include "syntax/error.h"
#include "syntax/parser.h"

namespace zorvane {

enum class PathStyle : bool { Expr, Type };

// A path, qualified (`<T as Trait>::x`) or not (`::a::b`), in this style.
ParseResult<PathPtr> parse_path(ParseCursor& input, PathStyle style);
inline ParseResult<PathPtr> parse_expr_path(ParseCursor& input) {
  return parse_path(input, PathStyle::Expr);
}
inline ParseResult<PathPtr> parse_type_path(ParseCursor& input) {
  return parse_path(input, PathStyle::Type);
}
// An unqualified type-style path: `[::] seg (:: seg)*` (trait paths).
ParseResult<PathPtr> parse_unqualified_path(ParseCursor& input);
// More `:: segment`s appended to `path`, stopping before `::(`.
ParseStatus parse_path_rest(ParseCursor& input, Path& path, PathStyle style);

// `<args>`, the `<` required ("expected `<`"). A missing `>` is reported as
// "expected `,`" after the last argument. The `::` of a turbofish is read by
// the caller.
ParseResult<GenericArgsPtr> parse_generic_args(ParseCursor& input);

// A const argument: a literal, an identifier or a block; anything else is
// "unexpected token" (or "unexpected end of input").
ParseResult<ExprPtr> parse_const_arg(ParseCursor& input);

// The delimited group of a macro call after its `!`: "expected delimiter"
// unless the next token tree is a group with real delimiters.
ParseResult<Group> parse_macro_group(ParseCursor& input);

// "a literal" at the position: a literal token, `true`, `false`, or `-` and a
// number literal.
bool peek_any_literal(const ParseCursor& input);
// Reads "a literal" as an expression: an ExprLit, or ExprUnary `-` of one.
// The caller has checked peek_any_literal.
ExprPtr parse_literal_expr(ParseCursor& input);

}  // namespace zorvane
