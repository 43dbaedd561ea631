// Patterns: bindings (`ref mut x @ p`), `_`, `..`, literals (negative too),
// ranges (`a..=b`, `a..`, `..=b`, the old `a...b`), references, tuples,
// slices, struct and tuple-struct patterns, paths (qualified too), macros,
// or-patterns with a leading `|`, parenthesised patterns, `box p` and const
// blocks.
//
// Literal, path and const-block bounds of ranges are expressions (ExprLit,
// ExprUnary `-` of an ExprLit, ExprPath, ExprConst). Every token keeps its
// span so that a printer gives back the user's tokens exactly.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "syntax/ast_attr.h"
#include "syntax/ast_node.h"
#include "syntax/ast_path.h"
#include "syntax/ast_token.h"
#include "syntax/ast_type.h"

namespace zorvane {

struct Pattern;
using PatternPtr = std::unique_ptr<Pattern>;

// `box p`
struct PatBox {
  Span box_kw;
  PatternPtr pat;
};

// `const { ... }`: an ExprConst.
struct PatConst {
  ExprPtr block;
};

// `ref mut name @ subpattern`
struct PatIdent {
  std::optional<Span> ref_kw;
  std::optional<Span> mut_kw;
  Ident ident;
  std::optional<Span> at;
  PatternPtr subpat;  // null without `@`
};

// `1`, `-1`, `"s"`, `true`: an ExprLit, or an ExprUnary `-` of one.
struct PatLit {
  ExprPtr expr;
};

// `m!(...)`
struct PatMacro {
  MacroCall mac;
};

// `a | b`, `| a | b`; `separators` are the `|` between cases.
struct PatOr {
  std::optional<Span> leading_vert;
  Punctuated<PatternPtr> cases;
};

// `(p)`
struct PatParen {
  DelimSpan paren;
  PatternPtr pat;
};

// `a::B`, `<T as Trait>::C`
struct PatPath {
  PathPtr path;
};

enum class PatRangeLimits : uint8_t { HalfOpen, Closed };  // `..`, `..=` (also `...`)

// `a..b`, `a..`, `..=b`, `a..=b`, `a...b`
struct PatRange {
  ExprPtr start;  // may be null
  PatRangeLimits limits;
  PunctSpans op;      // two or three characters as written
  bool dot3 = false;  // written `...` (read as `..=`)
  ExprPtr end;        // may be null
};

// `..` as a whole element.
struct PatRest {
  PunctSpans dot2;
};

// `[a, b, ..]`
struct PatSlice {
  DelimSpan bracket;
  Punctuated<PatternPtr> elems;
};

// The member of a struct pattern field: a name or a tuple index.
struct FieldMember {
  std::variant<Ident, uint32_t> value;
  Span span;
};

// `name: pat`, `0: pat`, shorthand `ref mut name`, `box name`.
struct FieldPat {
  Attributes attrs;
  std::optional<Span> box_kw;
  std::optional<Span> ref_kw;
  std::optional<Span> mut_kw;
  FieldMember member;
  std::optional<Span> colon;
  PatternPtr pat;  // null for shorthand
};

// `..` closing a struct pattern, with its attributes and an optional `,`.
struct PatStructRest {
  Attributes attrs;
  PunctSpans dot2;
  std::optional<Span> comma;
};

// `Path { a, b: p, .. }`
struct PatStruct {
  PathPtr path;
  DelimSpan brace;
  Punctuated<FieldPat> fields;
  std::optional<PatStructRest> rest;
};

// `(a, b)`, `(a,)`, `()`, `(..)`
struct PatTuple {
  DelimSpan paren;
  Punctuated<PatternPtr> elems;
};

// `Path(a, b)`
struct PatTupleStruct {
  PathPtr path;
  DelimSpan paren;
  Punctuated<PatternPtr> elems;
};

// `&p`, `&mut p`
struct PatReference {
  Span and_token;
  std::optional<Span> mut_kw;
  PatternPtr pat;
};

// `_`
struct PatWild {
  Span underscore;
};

struct Pattern
    : NodeVariant<PatBox, PatConst, PatIdent, PatLit, PatMacro, PatOr, PatParen, PatPath, PatRange,
                  PatReference, PatRest, PatSlice, PatStruct, PatTuple, PatTupleStruct, PatWild> {};

template <typename T>
PatternPtr make_pattern(T node) {
  return std::make_unique<Pattern>(Pattern{{Pattern::Kind(std::move(node))}});
}

}  // namespace zorvane
