// The parts of the grammar that expressions use from the path, type and
// pattern parsers.
#pragma once

#include "syntax/ast.h"
#include "syntax/cursor.h"
#include "syntax/error.h"
#include "syntax/parser.h"

namespace zorvane::ext {

// An expression-style path, qualified starts and turbofish included.
ParseResult<PathPtr> parse_expr_path(ParseCursor& input);
// `::`-separated words without generic arguments (attributes, macros).
ParseResult<PathPtr> parse_mod_style_path(ParseCursor& input);
// The same as a silent look-ahead: true and moved past the path, or false.
bool skip_mod_style_path(ParseCursor& input);
// Continues a path with `::` segments after an invisible group held it.
ParseResult<Unit> parse_path_rest(ParseCursor& input, Path& path);
size_t path_segment_count(const Path& path);
PathPtr path_from_ident(const Ident& ident);
// `<...>` after the `::` of a method turbofish; "expected `<`" without it.
ParseResult<GenericArgsPtr> parse_turbofish_args(ParseCursor& input);
// `for<...>` of a closure.
ParseResult<BoundLifetimesPtr> parse_bound_lifetimes(ParseCursor& input);

// A type with `+` bounds allowed.
ParseResult<TypePtr> parse_type(ParseCursor& input);
// The type of a cast: no `+` bounds.
ParseResult<TypePtr> parse_cast_type(ParseCursor& input);
// Whether a type ends with a `}` (a braced type macro, or a return type
// that does).
bool type_ends_with_brace(const Type& type);

// A pattern without top-level `|` alternatives.
ParseResult<PatternPtr> parse_pattern_single(ParseCursor& input);
// A pattern with `|` alternatives and an optional leading `|`.
ParseResult<PatternPtr> parse_pattern_multi(ParseCursor& input);

}  // namespace zorvane::ext
