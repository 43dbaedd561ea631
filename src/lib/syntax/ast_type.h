// Types, bounds and generic parameters.
//
// Types: `Vec<T>`, `&'a mut T`, `*const T`, `[T; N]`, `[T]`, `(A, B)`, `!`,
// `_`, `fn(A) -> B`, `impl Trait`, `dyn Trait + 'a`, bare trait objects,
// parenthesised types, `m!(...)` and types in invisible groups. Bounds:
// lifetimes, trait bounds (`for<'a> [const] ?Trait`, optionally in
// parentheses) and `use<...>` precise capture. Generic parameters: the
// `<...>` of items and the `for<...>` of binders.
//
// As everywhere in the tree, every token keeps its span so that a printer
// gives back the user's tokens exactly.
#pragma once

#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "syntax/ast_attr.h"
#include "syntax/ast_node.h"
#include "syntax/ast_path.h"
#include "syntax/ast_token.h"

namespace zorvane {

// -- Bounds -------------------------------------------------------------------

// How a trait bound is made const: `[const]` (conditionally) or `const`.
struct BoundConst {
  std::optional<DelimSpan> bracket;  // set for `[const]`
  Span const_kw;
};

// `for<'a> [const] ?for<'b> Trait<T>`, `Fn(A) -> B`, optionally written in
// parentheses: `(?Sized)`.
struct TraitBound {
  std::optional<DelimSpan> paren;
  BoundLifetimesPtr lifetimes;  // `for<...>` before everything, may be null
  std::optional<BoundConst> constness;
  std::optional<Span> question;       // `?` (maybe-bound)
  BoundLifetimesPtr question_binder;  // `for<...>` after `?`, may be null
  PathPtr path;
};

// `'a` or `Self` (as an identifier) in `use<...>`.
struct CaptureParam {
  std::variant<Lifetime, Ident> kind;
};

// `use<'a, T>`
struct PreciseCapture {
  Span use_kw;
  Span lt;
  Punctuated<CaptureParam> params;
  Span gt;
};

struct TypeParamBound {
  std::variant<Lifetime, TraitBound, PreciseCapture> kind;

  const TraitBound* trait() const { return std::get_if<TraitBound>(&kind); }
};

// -- Generic parameters -------------------------------------------------------

// `'a: 'b + 'c`
struct LifetimeParam {
  Attributes attrs;
  Lifetime lifetime;
  std::optional<Span> colon;
  Punctuated<Lifetime> bounds;  // `+`-separated
};

// `T: Bound = Default`; also `_` in item generics.
struct TypeParam {
  Attributes attrs;
  Ident ident;
  std::optional<Span> colon;
  Bounds bounds;
  std::optional<Span> eq;
  TypePtr default_type;  // null without `=`
};

// `const N: usize = 3`
struct ConstParam {
  Attributes attrs;
  Span const_kw;
  Ident ident;
  Span colon;
  TypePtr type;
  std::optional<Span> eq;
  ExprPtr default_value;  // a const argument, null without `=`
};

struct GenericParam {
  std::variant<LifetimeParam, TypeParam, ConstParam> kind;
};

// `<'a, T: Bound, const N: usize>` of an item.
struct Generics {
  Span lt;
  Punctuated<GenericParam> params;
  Span gt;
};

// `'a: 'b + 'c` in a where clause.
struct PredicateLifetime {
  Lifetime lifetime;
  Span colon;
  Punctuated<Lifetime> bounds;  // `+`-separated
};

// `for<'a> T: Bound + 'a` in a where clause.
struct PredicateType {
  BoundLifetimesPtr lifetimes;  // may be null
  TypePtr bounded;
  Span colon;
  Bounds bounds;
};

struct WherePredicate {
  std::variant<PredicateLifetime, PredicateType> kind;
};

// `where T: A, 'a: 'b,`
struct WhereClause {
  Span where_kw;
  Punctuated<WherePredicate> predicates;
};

// `for<'a, T>`: a binder's generic parameters.
struct BoundLifetimes {
  Span for_kw;
  Span lt;
  Punctuated<GenericParam> params;
  Span gt;
};

// -- Types --------------------------------------------------------------------

// `[T; N]`
struct TypeArray {
  DelimSpan bracket;
  TypePtr elem;
  Span semi;
  ExprPtr len;
};

// `extern "C"`; the ABI name is any string literal token.
struct Abi {
  Span extern_kw;
  std::optional<Literal> name;
};

// One parameter of a bare fn type: `u8`, `name: u8`, `_: u8`.
struct BareFnArg {
  Attributes attrs;
  std::optional<Ident> name;
  std::optional<Span> colon;
  TypePtr type;
};

// `...` or `name: ...` closing a bare fn type's parameters, with its
// optional `,`.
struct BareVariadic {
  Attributes attrs;
  std::optional<Ident> name;
  std::optional<Span> colon;
  PunctSpans dots;
  std::optional<Span> comma;
};

// `for<'a> unsafe extern "C" fn(A, B) -> C`
struct TypeBareFn {
  BoundLifetimesPtr lifetimes;  // may be null
  std::optional<Span> unsafe_kw;
  std::optional<Abi> abi;
  Span fn_kw;
  DelimSpan paren;
  Punctuated<BareFnArg> inputs;
  std::optional<BareVariadic> variadic;
  ReturnType output;
};

// `builtin # name(...)`, accepted as written.
struct TypeBuiltin {
  Ident builtin;
  Span pound;
  Ident name;
  Group args;
};

// A type in an invisible group, as another macro passes one on.
struct TypeGroup {
  DelimSpan group;  // delimiter None
  TypePtr elem;
};

// `impl Trait + 'a + use<'a>`
struct TypeImplTrait {
  Span impl_kw;
  Bounds bounds;
};

// `_`
struct TypeInfer {
  Span underscore;
};

// `m!(...)`
struct TypeMacro {
  MacroCall mac;
};

// `!`
struct TypeNever {
  Span bang;
};

// `(T)`
struct TypeParen {
  DelimSpan paren;
  TypePtr elem;
};

// `a::B<T>`, `<T as Trait>::Assoc`
struct TypePath {
  PathPtr path;
};

// `*const T`, `*mut T`
struct TypeRawPointer {
  Span star;
  Span mutability;  // the `const` or `mut` keyword
  bool is_mut = false;
  TypePtr elem;
};

// `&'a mut T`
struct TypeReference {
  Span and_token;
  std::optional<Lifetime> lifetime;
  std::optional<Span> mut_kw;
  TypePtr elem;
};

// `[T]`
struct TypeSlice {
  DelimSpan bracket;
  TypePtr elem;
};

// `dyn A + B`, `dyn* A`, or without `dyn` (`A + 'a`, `'a + A`).
struct TypeTraitObject {
  std::optional<Span> dyn_kw;
  std::optional<Span> star;  // `dyn*`
  Bounds bounds;
};

// `()`, `(A,)`, `(A, B)`
struct TypeTuple {
  DelimSpan paren;
  Punctuated<TypePtr> elems;
};

struct Type : NodeVariant<TypeArray, TypeBareFn, TypeBuiltin, TypeGroup, TypeImplTrait, TypeInfer,
                          TypeMacro, TypeNever, TypeParen, TypePath, TypeRawPointer, TypeReference,
                          TypeSlice, TypeTraitObject, TypeTuple> {};

template <typename T>
TypePtr make_type(T node) {
  return std::make_unique<Type>(Type{{Type::Kind(std::move(node))}});
}

}  // namespace zorvane
