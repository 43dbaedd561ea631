// Expressions, blocks, statements and match arms.
//
// Every node owns its children through `std::unique_ptr` and keeps the span
// of every token the user wrote (keywords, each character of an operator,
// delimiters, separators), so that a printer can give back exactly the
// user's tokens. Parentheses (`Paren`) and invisible groups (`Group`) are
// nodes of their own; the printer adds parentheses only where precedence
// needs them.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "syntax/ast_attr.h"
#include "syntax/ast_node.h"
#include "syntax/ast_path.h"
#include "syntax/ast_pattern.h"
#include "syntax/ast_token.h"
#include "syntax/ast_type.h"
#include "syntax/error.h"

namespace zorvane {

struct Expr;
using ExprPtr = std::unique_ptr<Expr>;
// One parsed expression, owned and boxed.
using ExpressionTree = ExprPtr;

struct Stmt;
class ParseCursor;

// `'a:` before a loop or block.
struct Label {
  Lifetime name;
  Span colon;
};

// `{ stmts }`, with the inner attributes written at its start.
struct Block {
  DelimSpan brace;
  Attributes inner_attrs;
  std::vector<Stmt> stmts;

  // Defined once `Stmt` is complete, so that expression kinds holding a
  // block can be destroyed before that point.
  Block();
  Block(Block&&) noexcept;
  Block& operator=(Block&&) noexcept;
  ~Block();
};

// -- Expression node kinds --------------------------------------------------

// `[a, b, c]`
struct ExprArray {
  DelimSpan bracket;
  Punctuated<ExprPtr> elems;
};

// `a = b`
struct ExprAssign {
  ExprPtr lhs;
  Span eq;
  ExprPtr rhs;
};

// `async { ... }`, `async move { ... }`
struct ExprAsync {
  Span async_kw;
  std::optional<Span> move_kw;
  Block block;
};

// `a.await`
struct ExprAwait {
  ExprPtr base;
  Span dot;
  Span await_kw;
};

enum class BinaryOp : uint8_t {
  Add,
  Sub,
  Mul,
  Div,
  Rem,
  And,
  Or,
  BitXor,
  BitAnd,
  BitOr,
  Shl,
  Shr,
  Eq,
  Lt,
  Le,
  Ne,
  Ge,
  Gt,
  AddAssign,
  SubAssign,
  MulAssign,
  DivAssign,
  RemAssign,
  BitXorAssign,
  BitAndAssign,
  BitOrAssign,
  ShlAssign,
  ShrAssign,
};
// The operator's text, e.g. "+=".
std::string_view binary_op_text(BinaryOp op);

// `a + b`, and the compound assignments `a += b`.
struct ExprBinary {
  ExprPtr lhs;
  BinaryOp op;
  PunctSpans op_spans;
  ExprPtr rhs;
};

// `{ ... }`, `'a: { ... }`
struct ExprBlock {
  std::optional<Label> label;
  Block block;
};

// `break`, `break 'a`, `break 'a value`
struct ExprBreak {
  Span break_kw;
  std::optional<Lifetime> label;
  ExprPtr value;  // may be null
};

// `f(a, b)`
struct ExprCall {
  ExprPtr func;
  DelimSpan paren;
  Punctuated<ExprPtr> args;
};

// `a as T`
struct ExprCast {
  ExprPtr expr;
  Span as_kw;
  TypePtr type;
};

// One closure parameter: attributes, a pattern and an optional `: T`.
struct ClosureParam {
  Attributes attrs;
  PatternPtr pattern;
  std::optional<Span> colon;
  TypePtr type;  // null without `: T`
};

// `for<'a> const static async move |params| -> T { body }`
struct ExprClosure {
  BoundLifetimesPtr lifetimes;  // `for<...>`, may be null
  std::optional<Span> const_kw;
  std::optional<Span> static_kw;
  std::optional<Span> async_kw;
  std::optional<Span> move_kw;
  Span or1;  // opening `|`
  Punctuated<ClosureParam> params;
  Span or2;                         // closing `|`; the same token kind as `or1`
  std::optional<PunctSpans> arrow;  // `->`
  TypePtr ret;                      // null without `->`
  ExprPtr body;                     // an ExprBlock when `ret` is set
};

// `const { ... }`
struct ExprConst {
  Span const_kw;
  Block block;
};

// `continue`, `continue 'a`
struct ExprContinue {
  Span continue_kw;
  std::optional<Lifetime> label;
};

// The member after `.`: a name or a tuple index. An index split from a float
// literal (`x.0.1`) carries the float token's span.
struct Member {
  std::variant<Ident, uint32_t> value;
  Span span;
};

// `a.b`, `a.0`
struct ExprField {
  ExprPtr base;
  Span dot;
  Member member;
};

// `'a: for pat in expr { ... }`
struct ExprForLoop {
  std::optional<Label> label;
  Span for_kw;
  PatternPtr pattern;
  Span in_kw;
  ExprPtr expr;
  Block body;
};

// An expression in an invisible group, as another macro passes one on.
struct ExprGroup {
  DelimSpan group;  // delimiter None
  ExprPtr expr;
};

// `if cond { ... } else ...`; `else_branch` is an ExprIf or an ExprBlock.
struct ExprIf {
  Span if_kw;
  ExprPtr cond;
  Block then_branch;
  std::optional<Span> else_kw;
  ExprPtr else_branch;  // null without `else`
};

// `a[i]`
struct ExprIndex {
  ExprPtr expr;
  DelimSpan bracket;
  ExprPtr index;
};

// `_`
struct ExprInfer {
  Span underscore;
};

// `let pat = expr` in a condition.
struct ExprLet {
  Span let_kw;
  PatternPtr pattern;
  Span eq;
  ExprPtr expr;
};

// A literal token (of any kind, even none), or `true` / `false`.
struct ExprLit {
  std::variant<Literal, Ident> token;
};

// `'a: loop { ... }`
struct ExprLoop {
  std::optional<Label> label;
  Span loop_kw;
  Block body;
};

// `path!(...)`, `path![...]`, `path!{...}`; the group is kept verbatim.
struct ExprMacro {
  PathPtr path;
  Span bang;
  Group tokens;
};

// One arm of a `match`: attributes, pattern, optional `if` guard, `=>`,
// body, and its own trailing `,` if written.
struct MatchArm {
  Attributes attrs;
  PatternPtr pattern;
  std::optional<Span> if_kw;
  ExprPtr guard;  // null without a guard
  PunctSpans fat_arrow;
  ExprPtr body;
  std::optional<Span> comma;

  // Parses one arm; `parse_complete<MatchArm>` reads an arm from tokens.
  static ParseResult<MatchArm> parse(ParseCursor& input);
};

// `match expr { arms }`
struct ExprMatch {
  Span match_kw;
  ExprPtr expr;
  DelimSpan brace;
  Attributes inner_attrs;
  std::vector<MatchArm> arms;
};

// `a.f(b)`, `a.f::<T>(b)`
struct ExprMethodCall {
  ExprPtr receiver;
  Span dot;
  Ident method;
  std::optional<PunctSpans> turbofish_colons;  // `::` before the arguments
  GenericArgsPtr turbofish;                    // null without `::<...>`
  DelimSpan paren;
  Punctuated<ExprPtr> args;
};

// `(expr)`
struct ExprParen {
  DelimSpan paren;
  ExprPtr expr;
};

// `a::b`, `<T as Trait>::x`, `Self`
struct ExprPath {
  PathPtr path;
};

enum class RangeLimits : uint8_t { HalfOpen, Closed };  // `..`, `..=`

// `a..b`, `..`, `a..=b`
struct ExprRange {
  ExprPtr start;  // may be null
  RangeLimits limits;
  PunctSpans op;
  ExprPtr end;  // may be null
};

// `&raw const x`, `&raw mut x`
struct ExprRawAddr {
  Span and_token;
  Span raw_kw;
  Span mutability;  // the `const` or `mut` keyword
  bool is_mut;
  ExprPtr expr;
};

// `&x`, `&mut x`
struct ExprReference {
  Span and_token;
  std::optional<Span> mut_kw;
  ExprPtr expr;
};

// `[x; n]`
struct ExprRepeat {
  DelimSpan bracket;
  ExprPtr expr;
  Span semi;
  ExprPtr len;
};

// `return`, `return x`
struct ExprReturn {
  Span return_kw;
  ExprPtr value;  // may be null
};

// One field of a struct literal: `a: x`, shorthand `a`, or `0: x`.
struct FieldValue {
  Attributes attrs;
  Member member;
  std::optional<Span> colon;  // absent for shorthand
  ExprPtr value;              // for shorthand, the ExprPath of the name
};

// `Path { a: 1, b, ..base }`
struct ExprStruct {
  PathPtr path;
  DelimSpan brace;
  Punctuated<FieldValue> fields;
  std::optional<PunctSpans> dot2;  // `..`
  ExprPtr rest;                    // the base after `..`, may be null
};

// `a?`
struct ExprTry {
  ExprPtr expr;
  Span question;
};

// `try { ... }`
struct ExprTryBlock {
  Span try_kw;
  Block block;
};

// `(a, b)`, `()`, `(a,)`
struct ExprTuple {
  DelimSpan paren;
  Punctuated<ExprPtr> elems;
};

enum class UnaryOp : uint8_t { Deref, Not, Neg };  // `*`, `!`, `-`

// `*x`, `!x`, `-x`
struct ExprUnary {
  UnaryOp op;
  Span op_span;
  ExprPtr expr;
};

// `unsafe { ... }`
struct ExprUnsafe {
  Span unsafe_kw;
  Block block;
};

// `'a: while cond { ... }`
struct ExprWhile {
  std::optional<Label> label;
  Span while_kw;
  ExprPtr cond;
  Block body;
};

// `yield`, `yield x`
struct ExprYield {
  Span yield_kw;
  ExprPtr value;  // may be null
};

// `become f()`
struct ExprBecome {
  Span become_kw;
  ExprPtr expr;
};

// Forms accepted as written and kept as tokens: `builtin # name(...)`.
struct ExprVerbatim {
  TokenSequence tokens;
};

struct Expr : NodeVariant<ExprArray, ExprAssign, ExprAsync, ExprAwait, ExprBinary, ExprBlock,
                          ExprBreak, ExprCall, ExprCast, ExprClosure, ExprConst, ExprContinue,
                          ExprField, ExprForLoop, ExprGroup, ExprIf, ExprIndex, ExprInfer, ExprLet,
                          ExprLit, ExprLoop, ExprMacro, ExprMatch, ExprMethodCall, ExprParen,
                          ExprPath, ExprRange, ExprRawAddr, ExprReference, ExprRepeat, ExprReturn,
                          ExprStruct, ExprTry, ExprTryBlock, ExprTuple, ExprUnary, ExprUnsafe,
                          ExprWhile, ExprYield, ExprBecome, ExprVerbatim> {
  Attributes attrs;  // outer attributes written before the expression

  Expr(Attributes a, Kind k) : NodeVariant{std::move(k)}, attrs(std::move(a)) {}
  // The kind made in place from `node`.
  template <typename T>
  Expr(Attributes a, std::in_place_type_t<T> type, T&& node)
      : NodeVariant{Kind(type, std::move(node))}, attrs(std::move(a)) {}
  Expr(Expr&&) = default;
  Expr& operator=(Expr&&) = default;
  // Releases chains built by loops (`a + b + c`, `a.b().c`), which nest on
  // their left without bound, iteratively rather than recursively.
  ~Expr();
};

template <typename T>
ExprPtr make_expr(T node, Attributes attrs = {}) {
  return std::make_unique<Expr>(std::move(attrs), std::in_place_type<T>, std::move(node));
}

// -- Statements ---------------------------------------------------------------

// `let pat: T = init else { ... };`
struct LocalInit {
  Span eq;
  ExprPtr expr;
  std::optional<Span> else_kw;
  std::optional<Block> diverge;
};

struct StmtLocal {
  Attributes attrs;
  Span let_kw;
  PatternPtr pattern;
  std::optional<Span> colon;
  TypePtr type;  // null without `: T`
  std::optional<LocalInit> init;
  Span semi;
};

// An expression statement, with its `;` if written. Macro statements are
// expression statements holding an ExprMacro; a `;` standing alone is a
// statement without expression.
struct StmtExpr {
  ExprPtr expr;  // null for a lone `;`
  std::optional<Span> semi;
};

struct Stmt {
  std::variant<StmtLocal, StmtExpr> kind;
};

inline Block::Block() = default;
inline Block::Block(Block&&) noexcept = default;
inline Block& Block::operator=(Block&&) noexcept = default;
inline Block::~Block() = default;

}  // namespace zorvane
