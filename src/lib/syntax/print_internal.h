// Internal declarations of the printer, shared by its modules (expressions,
// statements; paths, types, patterns).
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>

#include "syntax/ast.h"
#include "syntax/precedence.h"
#include "tokens/token.h"

namespace zorvane {

// Where a sub-expression stands relative to its parent, as far as the
// parenthesis rules of a condition care.
enum class Slot : uint8_t {
  Left,          // left operand of an infix operator
  Right,         // right operand of an infix operator
  Operand,       // operand of a unary, reference or raw-address operator
  CastOperand,   // operand of `as`
  Receiver,      // receiver of `.`, `?`, `.await`; a callee; an indexed expression
  RangeStart,    // start of a range
  RangeEnd,      // end of a range
  ClosureBody,   // body of a closure
  JumpOperand,   // operand of `return` or `yield`
  BreakOperand,  // operand of `break`
};

// The conditions under which the tokens of a condition (the scrutinee of
// the generated `match`, which the arms' braces follow) would be read
// differently than the tree says.
struct Edge {
  bool condition = false;  // outside every delimiter and every jump operand
  bool right = false;      // at the right end of the condition
  bool left = false;       // at the left end of a `break` operand or range end

  bool any() const { return condition || right || left; }
  Edge child(Slot slot) const;
};

// The printing context of one sub-expression.
struct PrintCtx {
  // The edges under the tree's own structure: here the parenthesis rules
  // of a condition apply. Invisible groups and delimiters reset them.
  Edge edge;
  // The same edges as the compiler reads the output, where an invisible
  // group is no delimiter; decides whether such a group needs parentheses.
  Edge flat_edge;
  // Tokens that may continue an expression follow this one.
  bool followed = false;
  // The weakest expression that may stand here without parentheses.
  Prec min = Prec::Jump;
  // A call's arguments follow (a field access would become a method call).
  bool callee = false;
  // A `<` follows (a cast's type would take it as generic arguments).
  bool before_lt = false;

  static PrintCtx condition() {
    PrintCtx ctx;
    ctx.edge = ctx.flat_edge = Edge{true, true, false};
    return ctx;
  }
  PrintCtx child(Slot slot, Prec min) const;
  // The context of a construct that is itself a condition (`if`, `while`,
  // `match`, `for`) inside the printed tree: the rules of a condition apply
  // there only to what arrives in invisible groups.
  static PrintCtx nested_condition() {
    PrintCtx ctx;
    ctx.flat_edge = Edge{true, true, false};
    return ctx;
  }
};

class Printer {
 public:
  Printer(TokenSequence& out, Span paren_span) : out_(&out), paren_span_(paren_span) {}

  // -- Tokens ---------------------------------------------------------------
  void ident(const Ident& ident) { out_->push(ident); }
  void word(std::string_view text, Span span);  // a keyword
  void punct(char ch, Span span) { out_->push(Punct{ch, Spacing::Alone, span}); }
  void op(std::string_view text, const PunctSpans& spans);
  void lifetime(const Lifetime& lifetime);
  void literal(const Literal& literal) { out_->push(literal); }
  // A group kept verbatim, made anew with its whole span.
  void verbatim_group(const Group& group);
  // A new group around what `body` prints.
  // `reserve`: the number of token trees expected inside.
  template <typename F>
  void group(Delimiter delimiter, Span span, F&& body, size_t reserve = 0) {
    TokenSequence inner;
    inner.reserve(reserve);
    TokenSequence* outer = std::exchange(out_, &inner);
    body();
    out_ = outer;
    out_->push(Group(delimiter, std::move(inner), span));
  }
  template <typename F>
  void group(const DelimSpan& spans, F&& body, size_t reserve = 0) {
    group(spans.delimiter, spans.entire, std::forward<F>(body), reserve);
  }
  // Parentheses that printing adds.
  template <typename F>
  void added_parens(F&& body) {
    group(Delimiter::Parenthesis, paren_span_, std::forward<F>(body));
  }
  // Items with their separators (`,`, `+`, `|`), a trailing one included.
  template <typename T, typename F>
  void punctuated(const Punctuated<T>& list, char separator, F&& each) {
    for (size_t i = 0; i < list.items.size(); ++i) {
      each(list.items[i]);
      if (i < list.separators.size()) punct(separator, list.separators[i]);
    }
  }

  // -- Expressions and statements (print_expr.cpp) ------------------------------
  void attrs(const Attributes& attrs);
  // Arguments or elements in their group, with their commas.
  void call_args(const DelimSpan& delim, const Punctuated<ExprPtr>& list);
  void expr(const Expr& e, const PrintCtx& ctx);
  void expr(const Expr& e) { expr(e, PrintCtx{}); }
  void block(const Block& block);
  void stmt(const Stmt& stmt);
  void arm(const MatchArm& arm);
  void label(const Label& label);
  void member(const Member& member);

  // -- Paths, types, patterns (print_path.cpp, print_type.cpp, print_pattern.cpp)
  void path(const Path& path);
  void generic_args(const GenericArgs& args);
  void type(const Type& type);
  void bounds(const Bounds& bounds);
  void bound_lifetimes(const BoundLifetimes& binder);
  void generic_param(const GenericParam& param);
  void return_type(const ReturnType& output);
  void macro_call(const MacroCall& mac);
  void pattern(const Pattern& pattern);

 private:
  // An expression that is not a left-nested chain, or an invisible group.
  void operand(const Expr& e, const PrintCtx& ctx);
  // A left-nested chain, from its outermost node.
  void chain(const Expr& e, const PrintCtx& ctx);
  void expr_kind(const Expr& e, const PrintCtx& ctx);
  // The left operand of a chain node (`a` of `a + b`, `a.b`, `a(b)`) and
  // its context; false for other kinds.
  bool chain_left(const Expr& e, const PrintCtx& ctx, const Expr*& left, PrintCtx& left_ctx);
  // What a chain node prints after its left operand.
  void chain_rest(const Expr& e, const PrintCtx& ctx);
  void path_segments(const Path& path, size_t groups, size_t end, bool args_outside);
  void path_segment(const PathSegment& segment, bool with_args);
  void segment_args(const PathSegment& segment);

  TokenSequence* out_;
  Span paren_span_;
};

}  // namespace zorvane
