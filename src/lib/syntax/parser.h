// Internal declarations of the recursive-descent parser, shared by its
// modules (expressions, statements, attributes; paths, types, patterns).
#pragma once

#include <utility>

#include "syntax/ast.h"
#include "syntax/cursor.h"
#include "syntax/error.h"

// Evaluates `expr` (a ParseResult); on failure returns its error from the
// enclosing function, otherwise declares `name` referring to the value,
// which stays in the result rather than being moved out of it.
#define ZV_CONCAT_INNER(a, b) a##b
#define ZV_CONCAT(a, b) ZV_CONCAT_INNER(a, b)
#define ZV_TRY(name, expr) ZV_TRY_IMPL(name, expr, ZV_CONCAT(zv_result_, __LINE__))
#define ZV_TRY_IMPL(name, expr, tmp)       \
  auto tmp = (expr);                       \
  if (!tmp) return std::move(tmp).error(); \
  auto&& name = std::move(tmp).value()
// The same for a result whose value is not needed.
#define ZV_CHECK(expr) ZV_CHECK_IMPL(expr, ZV_CONCAT(zv_result_, __LINE__))
#define ZV_CHECK_IMPL(expr, tmp) \
  auto tmp = (expr);             \
  if (!tmp) return std::move(tmp).error()

namespace zorvane {

// A success without a value.
struct Unit {};
using ParseStatus = ParseResult<Unit>;

// Whether a path directly followed by `{` is a struct literal: not in the
// condition of `if`/`while`, the scrutinee of `match` or the iterator of
// `for`.
enum class StructRule : bool { Allowed, Forbidden };

// -- Expressions (parse_expr.cpp) ----------------------------------------------

// A full expression under the given struct rule.
ParseResult<ExprPtr> parse_expr(ParseCursor& input, StructRule rule);
// A full expression with struct literals forbidden at its top level.
inline ParseResult<ExprPtr> parse_expr_no_struct(ParseCursor& input) {
  return parse_expr(input, StructRule::Forbidden);
}
// An expression statement or a match arm body (the earlier boundary rule:
// a block-like expression ends the statement unless `.` or `?` follows).
ParseResult<ExprPtr> parse_stmt_expr(ParseCursor& input, Attributes attrs);
// Whether the next token can begin an expression (decides whether `return`,
// `yield` and `break` take a value).
bool can_begin_expr(const ParseCursor& input);
// Whether an expression ends with a `}` (decides whether `let ... else`
// may follow).
bool ends_with_brace(const Expr& expr);
// Whether an expression statement of this expression needs a `;` before
// another statement.
bool needs_semicolon(const Expr& expr);

// -- Attributes (parse_attr.cpp) -----------------------------------------------

// One `#[...]`; "expected square brackets" when `#` is not followed by one.
ParseResult<Attribute> parse_outer_attr(ParseCursor& input);
// Any number of `#[...]`.
ParseResult<Attributes> parse_outer_attrs(ParseCursor& input);
// Any number of `#![...]` at the start of a block-like body.
ParseResult<Attributes> parse_inner_attrs(ParseCursor& input);

// `::`-separated identifiers, `self`, `super`, `Self`, `crate`, without
// generic arguments (attribute paths, macro statements). An empty path is
// the identifier error of the next token; a trailing `::` is "expected path
// segment after `::`".
ParseResult<PathPtr> parse_mod_style_path(ParseCursor& input);

// A one-segment path naming `ident`.
PathPtr path_from_ident(const Ident& ident);

// -- Blocks and statements (parse_stmt.cpp) -------------------------------------

// `{ inner attributes, statements }`; "expected curly braces" when no brace
// group follows. Inner attributes are read only when `inner_attrs` is set.
ParseResult<Block> parse_block(ParseCursor& input, bool inner_attrs);
// The statements of a block's contents, up to the end of `inner`.
ParseResult<std::vector<Stmt>> parse_block_contents(ParseCursor& inner);

}  // namespace zorvane
