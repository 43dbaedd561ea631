// Generic parameters, binders and bounds (internal to the parser).
#pragma once

#include <optional>

#include "syntax/ast.h"
#include "syntax/cursor.h"
#include "syntax/error.h"

namespace zorvane {

// Whether the `<` at the position starts generic parameters rather than a
// qualified path: it is followed by `>`, `#` or `const`, or by a lifetime or
// identifier that is followed by `>`, `,`, `:` (not `::`) or `=`.
bool starts_generic_params(const ParseCursor& at_lt);
// The same for the `<` after the keyword at the position (`for`, `impl`,
// `where`).
bool starts_generic_params_after_keyword(const ParseCursor& at_keyword);

// `for<...>`: "expected `<`" when the `<` is missing; parameters by the
// binder's alternative set (identifier, lifetime, `const`).
ParseResult<BoundLifetimesPtr> parse_bound_lifetimes(ParseCursor& input);
// A binder if `for` follows, else null.
ParseResult<BoundLifetimesPtr> parse_optional_bound_lifetimes(ParseCursor& input);

// An item's `<...>` generic parameters if `<` follows.
ParseResult<std::optional<Generics>> parse_generics(ParseCursor& input);

// `where` and its predicates, up to the end, `{`, `;`, `=`, a `:` or a
// `,` where a predicate would start. "generic parameters on `where`
// clauses are reserved for future use" when a `<` that starts generic
// parameters follows `where`.
ParseResult<WhereClause> parse_where_clause(ParseCursor& input);

// Where a bound list stands and what it may hold.
struct BoundRules {
  bool allow_plus = true;              // more than one bound
  bool allow_precise_capture = false;  // `use<...>` (only `impl` types)
  bool allow_const = false;            // `[const]` / `const` trait bounds
};

// One bound: a lifetime, `use<...>`, or a trait bound (optionally in
// parentheses).
ParseResult<TypeParamBound> parse_bound(ParseCursor& input, const BoundRules& rules);
// A trait bound without parentheses: `for<'a> [const] ?Trait<T>`,
// `Fn(A) -> B`.
ParseResult<TraitBound> parse_trait_bound(ParseCursor& input, bool allow_const);
// `+`-separated bounds (at least one); a trailing `+` is kept when what
// follows cannot start a bound.
ParseResult<Bounds> parse_bounds(ParseCursor& input, const BoundRules& rules);

}  // namespace zorvane
