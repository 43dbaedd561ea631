// Paths: `a::b`, `::a`, `a::<T>`, `Vec<T>`, `<T as Trait>::x`, with their
// generic arguments (`<'a, T, 3, Item = u8, Item: Bound>`) and parenthesised
// arguments (`Fn(A, B) -> C`).
//
// Every token the user wrote keeps its span: each `::` (per character), the
// `<` and `>` of argument lists, separators and trailing commas, so that a
// printer gives back exactly the input.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "syntax/ast_attr.h"
#include "syntax/ast_token.h"

namespace zorvane {

struct Expr;
using ExprPtr = std::unique_ptr<Expr>;
struct Type;
using TypePtr = std::unique_ptr<Type>;
struct TypeParamBound;
struct BoundLifetimes;
using BoundLifetimesPtr = std::unique_ptr<BoundLifetimes>;

// `+`-separated bounds: `Send + 'a + ?Sized`.
using Bounds = Punctuated<TypeParamBound>;

struct GenericArgs;
using GenericArgsPtr = std::unique_ptr<GenericArgs>;

// `-> T` of a bare fn type or of parenthesised arguments; absent when
// `arrow` is not set.
struct ReturnType {
  std::optional<PunctSpans> arrow;
  TypePtr type;  // null without `->`
};

// `Item = T` in generic arguments; `generics` holds `Item<'a> = T`.
struct AssocType {
  Ident ident;
  GenericArgsPtr generics;  // may be null
  Span eq;
  TypePtr type;
};

// `N = 3`, `N = { 1 + 2 }` in generic arguments.
struct AssocConst {
  Ident ident;
  GenericArgsPtr generics;  // may be null
  Span eq;
  ExprPtr value;
};

// `Item: Bound + Other` in generic arguments.
struct Constraint {
  Ident ident;
  GenericArgsPtr generics;  // may be null
  Span colon;
  Bounds bounds;
};

// A const argument: a literal (an ExprLit, or an ExprUnary `-` of one), a
// bare identifier (an ExprPath) or a block (an ExprBlock).
struct ConstArg {
  ExprPtr value;
};

// One generic argument.
struct GenericArg {
  std::variant<Lifetime, TypePtr, ConstArg, AssocType, AssocConst, Constraint> kind;
};

// `<...>` generic arguments. The `::` of a turbofish belongs to the segment
// (or method call) that holds the arguments.
struct GenericArgs {
  Span lt;
  Punctuated<GenericArg> args;
  Span gt;
};

// `(A, B) -> C` after a trait name in a bound, optionally written `::(...)`.
struct ParenthesizedArgs {
  std::optional<PunctSpans> colon2;  // `Fn::(A)`
  DelimSpan paren;
  Punctuated<TypePtr> inputs;
  ReturnType output;
};

// One segment: `a`, `Vec<T>`, `Vec::<T>`, `Fn(A) -> B`, `self`, `super`.
struct PathSegment {
  std::optional<PunctSpans> colon2;  // the `::` written before the segment
  Ident ident;
  // The `::` between the name and `<` of a turbofish (`a::<T>`).
  std::optional<PunctSpans> args_colon2;
  std::variant<std::monostate, GenericArgsPtr, ParenthesizedArgs> args;

  bool has_args() const { return args.index() != 0; }
  const GenericArgs* angle_args() const {
    const GenericArgsPtr* p = std::get_if<GenericArgsPtr>(&args);
    return p ? p->get() : nullptr;
  }
};

// `<T as Trait>::` before a path. With `as`, the trait's segments are the
// first `position` segments of the path and the `::` after `>` is the
// `colon2` of segment `position`. A path continued after an invisible group
// holding a type that is not a path (`«[u8]»::len`) has a qualified self
// without `<` and `>`: `self_type` is then that group (a TypeGroup).
struct QSelf {
  std::optional<Span> lt;
  TypePtr self_type;
  std::optional<Span> as_kw;
  uint32_t position = 0;
  std::optional<Span> gt;
};

// The first `segments` segments of a path came inside an invisible group
// (`«a::b»::c`, `«Vec»<u8>`) as another macro passed them on. When
// `args_outside` is set, the generic arguments of the group's last segment
// were written after the group.
struct PathGroupStart {
  DelimSpan group;
  uint32_t segments = 0;
  bool args_outside = false;
};

// A path as written. The leading `::` of `::a::b` is the first segment's
// `colon2`.
struct Path {
  std::optional<QSelf> qself;
  std::vector<PathSegment> segments;
  // Innermost group first.
  std::vector<PathGroupStart> group_starts;

  bool has_leading_colon() const { return !segments.empty() && segments.front().colon2; }
  // No segment has generic or parenthesised arguments.
  bool is_mod_style() const;
  // Unqualified and mod-style: may name a macro (`a::b!()`).
  bool is_plain() const { return !qself && is_mod_style(); }
};
using PathPtr = std::unique_ptr<Path>;

inline bool Path::is_mod_style() const {
  for (const PathSegment& segment : segments) {
    if (segment.has_args()) return false;
  }
  return true;
}

// `m!(...)` in type and pattern position (and `path!` calls in general):
// the path, the `!` and the delimited group kept verbatim.
struct MacroCall {
  PathPtr path;
  Span bang;
  Group tokens;
};

}  // namespace zorvane
