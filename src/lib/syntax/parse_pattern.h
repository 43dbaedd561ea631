// Patterns (internal to the parser).
#pragma once

#include "syntax/ast.h"
#include "syntax/cursor.h"
#include "syntax/error.h"

namespace zorvane {

// One pattern without top-level `|` alternatives (`let` statements, closure
// and fn parameters, after `@`, `&` and `box`).
ParseResult<PatternPtr> parse_pattern(ParseCursor& input);

// An optional leading `|`, then patterns separated by `|` (not `||` or
// `|=`): match arms, `for`, `let` expressions, and the elements of tuple,
// slice, tuple-struct and parenthesised patterns and struct fields. A
// single pattern without `|` is returned as itself, not as a PatOr.
ParseResult<PatternPtr> parse_pattern_multi(ParseCursor& input);

}  // namespace zorvane
