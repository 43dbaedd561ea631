// Printing syntax trees back to tokens.
//
// Every token comes out with the span the user's token had. A group is made
// anew with the user's whole group span as its opening, closing and whole
// span; an operator of several characters comes out as its characters, each
// joined to the next and the last one alone; every other punctuation
// character stands alone. Groups kept verbatim in the tree (macro calls,
// attributes) keep their contents as they are.
#pragma once

#include "syntax/ast.h"
#include "syntax/parse.h"
#include "tokens/token.h"

namespace zorvane {

// Prints `match scrutinee { arms }` and releases the record. The scrutinee
// is printed as in the condition of an `if`: new parentheses with
// `paren_span` go around a sub-expression exactly where the compiler would
// otherwise read the tokens differently (a struct literal that would take
// the arms as its fields, a `return` or path at the right end that would
// take them, a block that would end a range or a `break` operand early,
// and an invisible group whose contents would bind differently once the
// group is gone). Each arm is followed by its own comma and nothing more.
TokenSequence print_match_expression(MatchExpression match, Span paren_span);

// The tokens of a tree as written, without added parentheses.
void print_expr(TokenSequence& out, const Expr& expr);
void print_pattern(TokenSequence& out, const Pattern& pattern);
void print_type(TokenSequence& out, const Type& type);
void print_path(TokenSequence& out, const Path& path);

}  // namespace zorvane
