// Types (internal to the parser).
#pragma once

#include "syntax/ast.h"
#include "syntax/cursor.h"
#include "syntax/error.h"

namespace zorvane {

// Where a type stands: `Full` allows `+` bounds after a path or
// parenthesised type (type annotations, generic arguments, item signatures,
// closure return types); `NoPlus` does not (after `&` and `*`, the return
// type of a bare fn type or of parenthesised arguments); `Cast`, the type
// after `as`, neither allows `+` nor takes `<` after a type in an invisible
// group as generic arguments.
enum class TypeRule : uint8_t { Full, NoPlus, Cast };

ParseResult<TypePtr> parse_type(ParseCursor& input, TypeRule rule = TypeRule::Full);

// `-> T` if `->` follows, the type under `rule`.
ParseResult<ReturnType> parse_return_type(ParseCursor& input, TypeRule rule);

// Whether the type's last token is the `}` of a brace group (a braced type
// macro at its end); decides whether `let x = y as T else {}` may take
// `else`.
bool type_ends_with_brace(const Type& type);

}  // namespace zorvane
