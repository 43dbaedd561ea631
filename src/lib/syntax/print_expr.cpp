// Printing expressions, blocks, statements and match arms, with the
// parentheses that the tokens of a condition need.
#include <memory>
#include <utility>
#include <vector>

#include "syntax/print_internal.h"

namespace zorvane {

namespace {

// -- Binding strength -------------------------------------------------------------

const Expr& strip_groups(const Expr& e) {
  // Groups may hold groups, so the walk goes on to the first node of another kind. The result
  // refers into the caller's tree and lives only as long as that tree does.
  const Expr* p = &e;
  while (const ExprGroup* g = p->as<ExprGroup>()) p = g->expr.get();
  return *p;
}

// The tiers follow Rust's operator table, so `a + b * c` compares Sum with Product. The switch has
// a default, so an operator added to BinaryOp without its own case here is ranked as an
// assignment, with no compile error.
Prec binary_prec(BinaryOp op) {
  switch (op) {
    case BinaryOp::Mul:
    case BinaryOp::Div:
    case BinaryOp::Rem:
      return Prec::Product;
    case BinaryOp::Add:
    case BinaryOp::Sub:
      return Prec::Sum;
    case BinaryOp::Shl:
    case BinaryOp::Shr:
      return Prec::Shift;
    case BinaryOp::BitAnd:
      return Prec::BitAnd;
    case BinaryOp::BitXor:
      return Prec::BitXor;
    case BinaryOp::BitOr:
      return Prec::BitOr;
    case BinaryOp::Eq:
    case BinaryOp::Lt:
    case BinaryOp::Le:
    case BinaryOp::Ne:
    case BinaryOp::Ge:
    case BinaryOp::Gt:
      return Prec::Compare;
    case BinaryOp::And:
      return Prec::And;
    case BinaryOp::Or:
      return Prec::Or;
    default:
      return Prec::Assign;  // the compound assignments
  }
}

// Relies on Prec being declared weakest first with consecutive values. The callers here pass at
// most Product, which gives Cast, so the result stays inside the enum.
Prec next(Prec p) { return static_cast<Prec>(static_cast<uint8_t>(p) + 1); }

// The weakest operand that may stand on either side of an operator of this
// strength: assignments group to the right, comparisons do not chain, and
// the rest group to the left.
Prec left_min(Prec p) { return p == Prec::Assign || p == Prec::Compare ? next(p) : p; }
// For `a - b` the left side needs Sum and the right side Product: a group holding `b - c` stays
// bare on the left but becomes `(b - c)` on the right, where `a - b - c` would regroup. Assignment
// is the reverse, since `a = b = c` nests on its right.
Prec right_min(Prec p) { return p == Prec::Assign ? p : next(p); }

// The strength of the outermost operator alone, seen through invisible groups. What hangs off the
// right end, such as the closure in `a + |x| x`, is left to right_edge_prec.
Prec prec_of(const Expr& expr) {
  const Expr& e = strip_groups(expr);
  if (const ExprBinary* b = e.as<ExprBinary>()) return binary_prec(b->op);
  if (e.is<ExprAssign>()) return Prec::Assign;
  if (e.is<ExprRange>()) return Prec::Range;
  if (e.is<ExprCast>()) return Prec::Cast;
  if (e.is<ExprUnary>() || e.is<ExprReference>() || e.is<ExprRawAddr>()) return Prec::Prefix;
  if (e.is<ExprClosure>() || e.is<ExprReturn>() || e.is<ExprBreak>() || e.is<ExprYield>() ||
      e.is<ExprBecome>() || e.is<ExprLet>()) {
    return Prec::Jump;
  }
  if (e.is<ExprField>() || e.is<ExprMethodCall>() || e.is<ExprCall>() || e.is<ExprIndex>() ||
      e.is<ExprTry>() || e.is<ExprAwait>()) {
    return Prec::Postfix;
  }
  // Everything that is closed on both sides lands here, such as literals, paths, parenthesised
  // expressions, blocks and macro calls; no neighbouring operator can split them.
  return Prec::Atom;
}

// The operand at an expression's right end that tokens after it would
// continue, if any.
const Expr* right_child(const Expr& e) {
  // Operands that may be absent give null, which ends a walk: `a..` has no end and a bare `return`
  // no value. A cast has no entry because its right end is a type, not an expression.
  if (const ExprBinary* b = e.as<ExprBinary>()) return b->rhs.get();
  if (const ExprAssign* a = e.as<ExprAssign>()) return a->rhs.get();
  if (const ExprUnary* u = e.as<ExprUnary>()) return u->expr.get();
  if (const ExprReference* r = e.as<ExprReference>()) return r->expr.get();
  if (const ExprRawAddr* r = e.as<ExprRawAddr>()) return r->expr.get();
  if (const ExprRange* r = e.as<ExprRange>()) return r->end.get();
  // A closure with a declared return type must have a block as its body, and tokens after the
  // closing brace do not continue it.
  if (const ExprClosure* c = e.as<ExprClosure>()) return c->ret ? nullptr : c->body.get();
  if (const ExprReturn* r = e.as<ExprReturn>()) return r->value.get();
  if (const ExprYield* y = e.as<ExprYield>()) return y->value.get();
  if (const ExprBreak* b = e.as<ExprBreak>()) return b->value.get();
  if (const ExprBecome* b = e.as<ExprBecome>()) return b->expr.get();
  if (const ExprLet* l = e.as<ExprLet>()) return l->expr.get();
  // A group has no visible end in the flat reading, so the walk passes through it to the operand
  // that really stands last.
  if (const ExprGroup* g = e.as<ExprGroup>()) return g->expr.get();
  return nullptr;
}

// The weakest binding along the right edge: what tokens that follow the
// expression would be taken into.
Prec right_edge_prec(const Expr& e) {
  // For `a + |x| x` the walk meets Sum, Jump and Atom and yields Jump: whatever follows would be
  // swallowed by the closure body, although the expression itself is a sum.
  Prec weakest = Prec::Atom;
  for (const Expr* p = &e; p; p = right_child(*p)) {
    // prec_of would look through a group at the very node that the next step visits, so the group
    // itself adds nothing.
    if (!p->is<ExprGroup>()) weakest = std::min(weakest, prec_of(*p));
  }
  return weakest;
}

bool right_edge_ends_in_cast(const Expr& e) {
  // Follows the right edge to its last node: `a + b as u8` goes from the sum to the cast and gives
  // true, while `(b as u8)` in written parentheses stops at the parentheses and gives false.
  const Expr* p = &e;
  while (const Expr* child = right_child(*p)) p = child;
  return p->is<ExprCast>();
}

// -- The parenthesis rules of a condition ----------------------------------------------

bool is_bare_block(const Expr& e) {
  const ExprBlock* b = e.as<ExprBlock>();
  // A label or an attribute puts another token before the brace, so such a block does not start
  // with `{` and is left alone.
  return b && !b->label && e.attrs.empty();
}

// Whether the rules of a condition put parentheses around `e` itself.
bool rules_wrap(const Expr& e, const Edge& edge) {
  // The parser reads no struct literal in a condition: in `match S {} { .. }` the first brace
  // would be taken for the body, so the literal is printed as `(S {})`.
  if (edge.condition && e.is<ExprStruct>()) return true;
  if (edge.right) {
    // The brace after the condition would be read as the value of a bare `return`, and likewise of
    // a bare `yield` below.
    if (const ExprReturn* r = e.as<ExprReturn>(); r && !r->value) return true;
    if (const ExprYield* y = e.as<ExprYield>(); y && !y->value) return true;
    // With `right` set but `condition` off, the expression ends the operand of a jump, where
    // struct literals count as possible again. In `return x` before a `{`, `x {` would start a
    // struct literal; the same brace could become the value of a bare `break` or the end of `a..`.
    if (!edge.condition) {
      if (const ExprBreak* b = e.as<ExprBreak>(); b && !b->value) return true;
      if (e.is<ExprPath>()) return true;
      if (const ExprRange* r = e.as<ExprRange>(); r && !r->end) return true;
    }
  }
  // A brace right after `break` or `..` in a condition would be taken for the body that follows,
  // so `break {1}` is printed as `break ({1})`.
  return edge.left && is_bare_block(e);
}

// A null `expr` means there is no such child, and `slot` then says nothing.
struct EdgeChild {
  const Expr* expr = nullptr;
  Slot slot = Slot::Left;
};

// The sub-expressions along which the rules of a condition reach.
std::array<EdgeChild, 2> edge_children(const Expr& e) {
  // Entry 0 is the one that rules_wrap_flat follows in its loop and entry 1 the one it recurses
  // into, so the operand that can nest deeply must come first.
  if (const ExprBinary* b = e.as<ExprBinary>()) {
    return {{{b->lhs.get(), Slot::Left}, {b->rhs.get(), Slot::Right}}};
  }
  if (const ExprAssign* a = e.as<ExprAssign>()) {
    return {{{a->lhs.get(), Slot::Left}, {a->rhs.get(), Slot::Right}}};
  }
  // Either end may be null, as in `..b` or `a..`; the caller checks both before using them.
  if (const ExprRange* r = e.as<ExprRange>()) {
    return {{{r->start.get(), Slot::RangeStart}, {r->end.get(), Slot::RangeEnd}}};
  }
  // Kinds with a single operand put it in entry 0, even when it stands on the right as in `-x`,
  // and so cost no recursion.
  if (const ExprCast* c = e.as<ExprCast>()) return {{{c->expr.get(), Slot::CastOperand}}};
  if (const ExprUnary* u = e.as<ExprUnary>()) return {{{u->expr.get(), Slot::Operand}}};
  if (const ExprReference* r = e.as<ExprReference>()) return {{{r->expr.get(), Slot::Operand}}};
  if (const ExprRawAddr* r = e.as<ExprRawAddr>()) return {{{r->expr.get(), Slot::Operand}}};
  if (const ExprField* f = e.as<ExprField>()) return {{{f->base.get(), Slot::Receiver}}};
  if (const ExprMethodCall* m = e.as<ExprMethodCall>()) {
    return {{{m->receiver.get(), Slot::Receiver}}};
  }
  if (const ExprAwait* a = e.as<ExprAwait>()) return {{{a->base.get(), Slot::Receiver}}};
  if (const ExprTry* t = e.as<ExprTry>()) return {{{t->expr.get(), Slot::Receiver}}};
  if (const ExprCall* c = e.as<ExprCall>()) return {{{c->func.get(), Slot::Receiver}}};
  if (const ExprIndex* i = e.as<ExprIndex>()) return {{{i->expr.get(), Slot::Receiver}}};
  if (const ExprClosure* c = e.as<ExprClosure>()) return {{{c->body.get(), Slot::ClosureBody}}};
  if (const ExprReturn* r = e.as<ExprReturn>()) return {{{r->value.get(), Slot::JumpOperand}}};
  if (const ExprYield* y = e.as<ExprYield>()) return {{{y->value.get(), Slot::JumpOperand}}};
  if (const ExprBreak* b = e.as<ExprBreak>()) return {{{b->value.get(), Slot::BreakOperand}}};
  // Both entries are null here, which ends the walk at literals, blocks, parentheses and the other
  // kinds without a listed edge.
  return {};
}

// Whether the rules of a condition put parentheses anywhere in `e` when
// its invisible groups are read as if they were not there. Walks only the
// edges along which the rules reach, so it stops at every delimiter. Left
// operands are followed in a loop: chains like `a + b + c` nest on their
// left without bound, while right operands nest only as deep as the parser
// recursed.
bool rules_wrap_flat(const Expr* e, Edge edge) {
  // With no flag left in `edge` none of the rules can match further down, so the walk may stop
  // early. For `a + S {}` under a condition, the sum passes, then its right child keeps
  // `condition` and the struct literal gives true.
  while (e && edge.any()) {
    e = &strip_groups(*e);
    if (rules_wrap(*e, edge)) return true;
    const std::array<EdgeChild, 2> children = edge_children(*e);
    if (children[1].expr && rules_wrap_flat(children[1].expr, edge.child(children[1].slot))) {
      return true;
    }
    e = children[0].expr;
    edge = edge.child(children[0].slot);
  }
  return false;
}

// Whether an invisible group, read as if it were not there, would bind
// differently than the tree says: its contents are weaker than the
// position needs (counting what they would take from the tokens after
// them), they would join with those tokens, or a rule of a condition
// applies to them.
bool group_needs_parens(const ExprGroup& group, const PrintCtx& ctx) {
  const Expr& inner = strip_groups(*group.expr);
  // When more tokens follow, the right edge counts as well: a group holding `a + |x| x` is Sum at
  // the end of an expression but Jump before another operator.
  const Prec prec = ctx.followed ? right_edge_prec(inner) : prec_of(inner);
  // With `1 + 2` in a group before `* 3`, Sum is below the Product needed there, so the output is
  // `(1 + 2) * 3`.
  if (prec < ctx.min) return true;
  // A group holding `s.f` before call arguments would read as the method call `s.f(x)`, so it
  // becomes `(s.f)(x)`.
  if (ctx.callee && inner.is<ExprField>()) return true;
  // With `a as u32` in a group before `< b`, the `<` would open generic arguments of `u32`,
  // although the cast binds tightly enough to stand there.
  if (ctx.before_lt && right_edge_ends_in_cast(inner)) return true;
  return rules_wrap_flat(&inner, ctx.flat_edge);
}

// The four operators whose text begins with `<`. chain_left records the answer in the left
// operand's context.
bool before_lt(BinaryOp op) {
  return op == BinaryOp::Lt || op == BinaryOp::Le || op == BinaryOp::Shl ||
         op == BinaryOp::ShlAssign;
}

}  // namespace

// -- Contexts ---------------------------------------------------------------------

Edge Edge::child(Slot slot) const {
  // An operand at the left end has its parent's tokens after it, so it loses `right`, but it still
  // begins where the parent begins and keeps `left`. For one at the right end it is the other way
  // round.
  switch (slot) {
    case Slot::Left:
    case Slot::CastOperand:
    case Slot::Receiver:
    case Slot::RangeStart:
      return {condition, false, left};
    case Slot::Right:
    case Slot::Operand:
    case Slot::ClosureBody:
      return {condition, right, false};
    case Slot::RangeEnd:
      // The end of a range is where a leading block becomes a problem, but only in a condition, so
      // `left` takes its value from `condition` and not from the parent's `left`.
      return {condition, right, condition};
    case Slot::JumpOperand:
      // `condition` goes off while `right` stays, the combination that makes rules_wrap look at
      // paths, bare `break` and open ranges. A struct literal in the operand then needs no
      // parentheses.
      return {false, right, false};
    case Slot::BreakOperand:
      return {false, right, condition};
  }
  return {};
}

// Both edges take the same step, so they differ only below a point where one of them was reset.
// `callee` and `before_lt` fall back to false for each child; chain_left sets them afterwards
// where they hold.
PrintCtx PrintCtx::child(Slot slot, Prec min_prec) const {
  PrintCtx ctx;
  ctx.edge = edge.child(slot);
  ctx.flat_edge = flat_edge.child(slot);
  switch (slot) {
    case Slot::Left:
    case Slot::CastOperand:
    case Slot::Receiver:
    case Slot::RangeStart:
      ctx.followed = true;
      break;
    default:
      // An operand at the right end is followed by whatever follows its parent: in `a + b * c`,
      // `b` is followed by `*`, but `c` only if something comes after the whole sum.
      ctx.followed = followed;
      break;
  }
  ctx.min = min_prec;
  return ctx;
}

// -- Expressions ------------------------------------------------------------------

void Printer::call_args(const DelimSpan& delim, const Punctuated<ExprPtr>& list) {
  // The delimiters shut out the surroundings, so each item starts from an empty context. Arrays
  // and tuples come through here too, and a written trailing comma is kept, without which `(a,)`
  // would turn into `(a)`. The reserve for `f(a, b)` is 2 + 1 = 3 trees, a hint that longer
  // arguments exceed.
  group(
      delim, [&] { punctuated(list, ',', [&](const ExprPtr& arg) { expr(*arg); }); },
      list.items.size() + list.separators.size());
}

void Printer::attrs(const Attributes& attrs) {
  for (const Attribute& attr : attrs) {
    punct('#', attr.pound);
    // `bang` is set for an inner attribute, `#![...]`, and absent for an outer one.
    if (attr.bang) punct('!', *attr.bang);
    // The bracket is made anew; of its contents, the delimited arguments
    // of a meta list (`path(...)`) are too, the rest is kept as written.
    const TokenSequence& meta = attr.bracket.contents();
    group(Delimiter::Bracket, attr.bracket.entire, [&] {
      for (size_t i = 0; i < meta.size(); ++i) {
        const Group* g = meta[i].group();
        // Only a delimited group in last place is made anew, as in `#[path(...)]`. An invisible
        // group, or one with tokens after it, is pushed unchanged.
        if (g && i + 1 == meta.size() && g->delimiter != Delimiter::None) {
          verbatim_group(*g);
        } else {
          out_->push(meta[i]);
        }
      }
    });
  }
}

void Printer::label(const Label& label) {
  lifetime(label.name);
  punct(':', label.colon);
}

void Printer::member(const Member& member) {
  if (const Ident* name = std::get_if<Ident>(&member.value)) {
    ident(*name);
    return;
  }
  // A tuple index turns into an integer literal without a suffix. `t.0.1` gives the separate
  // literals `0` and `1`, so its indices are not joined into the float `0.1`.
  Literal index;
  index.kind = LitKind::Integer;
  index.symbol = std::to_string(std::get<uint32_t>(member.value));
  index.span = member.span;
  literal(index);
}

// Chains built by the parser's loops (`a + b + c`, `a.b().c`) nest on their
// left without bound, so the left spine is walked in a loop: prefixes
// (added parentheses, attributes) on the way down, the rest of each node on
// the way back up.
void Printer::expr(const Expr& e, const PrintCtx& ctx) {
  // Both results are dropped here: the call serves as a test, and `chain` works them out again for
  // each node. A range without a start, `..x`, fails the test and goes to `operand`.
  const Expr* left = nullptr;
  PrintCtx left_ctx;
  if (chain_left(e, ctx, left, left_ctx)) {
    chain(e, ctx);
  } else {
    operand(e, ctx);
  }
}

// Kept out of `expr`, so that nesting through operands does not carry the
// chain's frames on the stack.
__attribute__((noinline)) void Printer::chain(const Expr& e, const PrintCtx& ctx) {
  // What the way back up needs for a node: the context its right part is printed under, and
  // whether an added parenthesis must be closed after it.
  struct Frame {
    const Expr* expr = nullptr;
    PrintCtx ctx;
    bool wrapped = false;
  };
  // Most chains are a node or two long: those frames stay on the stack.
  constexpr size_t kNear = 2;
  // Frame n lies in near[n] for n below 2 and in far[n - 2] from there on. `far` is not shrunk on
  // the way up, since nothing is added to it once the descent is over.
  Frame near[kNear];
  std::vector<Frame> far;
  size_t count = 0;
  // Contents of added parentheses, innermost last; boxed so that `out_`
  // stays valid while the list grows.
  std::vector<std::unique_ptr<TokenSequence>> open;
  // The sequence to come back to once the last added parenthesis is closed.
  TokenSequence* const base = out_;
  const Expr* cur = &e;
  PrintCtx cur_ctx = ctx;
  for (;;) {
    if (cur->is<ExprGroup>()) break;
    // Of the kinds that chain_left accepts, only a range without an end can match here: `a..` as
    // the operand of a `return` before a brace becomes `(a..)`.
    const bool wrapped = rules_wrap(*cur, cur_ctx.edge);
    // Within added parentheses no rule applies.
    const PrintCtx own = wrapped ? PrintCtx{} : cur_ctx;
    const Expr* left = nullptr;
    PrintCtx left_ctx;
    // The node that ends the descent is left to `operand` with `cur_ctx`, not `own`, because
    // `operand` applies rules_wrap itself and must see the original edges.
    if (!chain_left(*cur, own, left, left_ctx)) break;
    // The output is switched before the attributes are printed, so they end up inside the added
    // parentheses with the expression they belong to.
    if (wrapped) out_ = open.emplace_back(std::make_unique<TokenSequence>()).get();
    attrs(cur->attrs);
    if (count < kNear) {
      near[count] = {cur, own, wrapped};
    } else {
      far.push_back({cur, own, wrapped});
    }
    ++count;
    cur = left;
    cur_ctx = left_ctx;
  }
  operand(*cur, cur_ctx);
  // Frames are taken innermost first, which is source order for the remaining tokens: for
  // `a.b().c`, `a` is already out, then come `.b()` and `.c`.
  while (count > 0) {
    --count;
    const Frame* frame = count < kNear ? &near[count] : &far[count - kNear];
    chain_rest(*frame->expr, frame->ctx);
    if (frame->wrapped) {
      // The contents are moved out before pop_back destroys their box, and `out_` is set to the
      // enclosing sequence before the finished group is pushed into it.
      TokenSequence contents = std::move(*open.back());
      open.pop_back();
      out_ = open.empty() ? base : open.back().get();
      out_->push(Group(Delimiter::Parenthesis, std::move(contents), paren_span_));
    }
  }
}

void Printer::operand(const Expr& e, const PrintCtx& ctx) {
  if (const ExprGroup* g = e.as<ExprGroup>()) {
    // The group stays; what it holds is read under no rule of its own,
    // since the rules of the position were applied to the whole group.
    const bool wrap = group_needs_parens(*g, ctx);
    PrintCtx inside;
    // Without parentheses the tokens around the group still reach its contents in the flat
    // reading, so both facts are passed on for groups further inside. `min` stays at Jump, as the
    // strength was just checked through all nested groups. With parentheses nothing reaches in and
    // the empty context is right.
    if (!wrap) {
      inside.flat_edge = ctx.flat_edge;
      inside.followed = ctx.followed;
    }
    const auto print_group = [&] {
      // Attributes stand before the group but inside any added parentheses.
      attrs(e.attrs);
      group(Delimiter::None, g->group.entire, [&] { expr(*g->expr, inside); });
    };
    if (wrap) {
      added_parens(print_group);
    } else {
      print_group();
    }
    return;
  }
  if (rules_wrap(e, ctx.edge)) {
    added_parens([&] { expr_kind(e, PrintCtx{}); });
    return;
  }
  expr_kind(e, ctx);
}

// The kinds accepted here must match those of chain_rest and of the first branch in expr_kind. A
// range without a start yields false as well, with `left` null.
bool Printer::chain_left(const Expr& e, const PrintCtx& ctx, const Expr*& left,
                         PrintCtx& left_ctx) {
  if (const ExprBinary* b = e.as<ExprBinary>()) {
    left = b->lhs.get();
    // Comparisons ask for one step more on the left: a group holding `a < b` before `< c` needs
    // BitOr, has Compare, and gets parentheses.
    left_ctx = ctx.child(Slot::Left, left_min(binary_prec(b->op)));
    left_ctx.before_lt = before_lt(b->op);
  } else if (const ExprAssign* a = e.as<ExprAssign>()) {
    left = a->lhs.get();
    left_ctx = ctx.child(Slot::Left, left_min(Prec::Assign));
  } else if (const ExprCast* c = e.as<ExprCast>()) {
    left = c->expr.get();
    left_ctx = ctx.child(Slot::CastOperand, Prec::Cast);
  } else if (const ExprRange* r = e.as<ExprRange>()) {
    left = r->start.get();
    // Ranges do not chain, so a range in a group needs parentheses at either end of another;
    // chain_rest asks for the same strength on the right.
    left_ctx = ctx.child(Slot::RangeStart, next(Prec::Range));
  } else {
    if (const ExprField* f = e.as<ExprField>()) {
      left = f->base.get();
    } else if (const ExprAwait* a = e.as<ExprAwait>()) {
      left = a->base.get();
    } else if (const ExprMethodCall* m = e.as<ExprMethodCall>()) {
      left = m->receiver.get();
    } else if (const ExprTry* t = e.as<ExprTry>()) {
      left = t->expr.get();
    } else if (const ExprIndex* i = e.as<ExprIndex>()) {
      left = i->expr.get();
    } else if (const ExprCall* c = e.as<ExprCall>()) {
      left = c->func.get();
    } else {
      return false;
    }
    // With `-x` in a group before `.abs()`, Prefix is below Postfix and the output is
    // `(-x).abs()`; bare, the minus would apply to the result of the call.
    left_ctx = ctx.child(Slot::Receiver, Prec::Postfix);
    left_ctx.callee = e.is<ExprCall>();
  }
  return left != nullptr;
}

// Expects the left operand, if there is one, to be in `out_` already, and writes only what comes
// after it.
void Printer::chain_rest(const Expr& e, const PrintCtx& ctx) {
  if (const ExprBinary* b = e.as<ExprBinary>()) {
    op(binary_op_text(b->op), b->op_spans);
    expr(*b->rhs, ctx.child(Slot::Right, right_min(binary_prec(b->op))));
  } else if (const ExprAssign* a = e.as<ExprAssign>()) {
    punct('=', a->eq);
    expr(*a->rhs, ctx.child(Slot::Right, right_min(Prec::Assign)));
  } else if (const ExprCast* c = e.as<ExprCast>()) {
    word("as", c->as_kw);
    type(*c->type);
  } else if (const ExprRange* r = e.as<ExprRange>()) {
    op(r->limits == RangeLimits::Closed ? "..=" : "..", r->op);
    if (r->end) expr(*r->end, ctx.child(Slot::RangeEnd, next(Prec::Range)));
  } else if (const ExprField* f = e.as<ExprField>()) {
    punct('.', f->dot);
    member(f->member);
  } else if (const ExprAwait* a = e.as<ExprAwait>()) {
    punct('.', a->dot);
    word("await", a->await_kw);
  } else if (const ExprMethodCall* m = e.as<ExprMethodCall>()) {
    punct('.', m->dot);
    ident(m->method);
    if (m->turbofish_colons) op("::", *m->turbofish_colons);
    if (m->turbofish) generic_args(*m->turbofish);
    call_args(m->paren, m->args);
  } else if (const ExprTry* t = e.as<ExprTry>()) {
    punct('?', t->question);
  } else if (const ExprIndex* i = e.as<ExprIndex>()) {
    group(i->bracket, [&] { expr(*i->index); });
  } else if (const ExprCall* c = e.as<ExprCall>()) {
    call_args(c->paren, c->args);
  }
}

// The decision about parentheses has been made by the caller; `ctx` serves here only to derive the
// contexts of operands. A new expression kind without a branch fails to compile at the
// static_assert.
void Printer::expr_kind(const Expr& e, const PrintCtx& ctx) {
  attrs(e.attrs);
  std::visit(
      [&](const auto& node) {
        using T = std::decay_t<decltype(node)>;
        if constexpr (std::is_same_v<T, ExprAssign> || std::is_same_v<T, ExprAwait> ||
                      std::is_same_v<T, ExprBinary> || std::is_same_v<T, ExprCall> ||
                      std::is_same_v<T, ExprCast> || std::is_same_v<T, ExprField> ||
                      std::is_same_v<T, ExprIndex> || std::is_same_v<T, ExprMethodCall> ||
                      std::is_same_v<T, ExprRange> || std::is_same_v<T, ExprTry>) {
          // Reached with no left operand (`..x`), or from added parentheses.
          const Expr* left = nullptr;
          PrintCtx left_ctx;
          if (chain_left(e, ctx, left, left_ctx)) expr(*left, left_ctx);
          chain_rest(e, ctx);
        } else if constexpr (std::is_same_v<T, ExprArray>) {
          call_args(node.bracket, node.elems);
        } else if constexpr (std::is_same_v<T, ExprAsync>) {
          word("async", node.async_kw);
          if (node.move_kw) word("move", *node.move_kw);
          block(node.block);
        } else if constexpr (std::is_same_v<T, ExprBlock>) {
          if (node.label) label(*node.label);
          block(node.block);
        } else if constexpr (std::is_same_v<T, ExprBreak>) {
          word("break", node.break_kw);
          if (node.label) lifetime(*node.label);
          // Jump as the minimum accepts an operand of any strength, since `break` takes everything
          // to its right; parentheses can then come only from the other checks.
          if (node.value) expr(*node.value, ctx.child(Slot::BreakOperand, Prec::Jump));
        } else if constexpr (std::is_same_v<T, ExprClosure>) {
          if (node.lifetimes) bound_lifetimes(*node.lifetimes);
          if (node.const_kw) word("const", *node.const_kw);
          if (node.static_kw) word("static", *node.static_kw);
          if (node.async_kw) word("async", *node.async_kw);
          if (node.move_kw) word("move", *node.move_kw);
          punct('|', node.or1);
          punctuated(node.params, ',', [&](const ClosureParam& param) {
            attrs(param.attrs);
            pattern(*param.pattern);
            if (param.colon) punct(':', *param.colon);
            if (param.type) type(*param.type);
          });
          punct('|', node.or2);
          if (node.arrow) op("->", *node.arrow);
          if (node.ret) type(*node.ret);
          expr(*node.body, ctx.child(Slot::ClosureBody, Prec::Jump));
        } else if constexpr (std::is_same_v<T, ExprConst>) {
          word("const", node.const_kw);
          block(node.block);
        } else if constexpr (std::is_same_v<T, ExprContinue>) {
          word("continue", node.continue_kw);
          if (node.label) lifetime(*node.label);
        } else if constexpr (std::is_same_v<T, ExprForLoop>) {
          if (node.label) label(*node.label);
          word("for", node.for_kw);
          pattern(*node.pattern);
          word("in", node.in_kw);
          // Directly written parts were parsed under the same restriction and need no parentheses,
          // so only `flat_edge` is set: a struct literal that arrives in an invisible group gets
          // them.
          expr(*node.expr, PrintCtx::nested_condition());
          block(node.body);
        } else if constexpr (std::is_same_v<T, ExprGroup>) {
          // Printed by expr().
        } else if constexpr (std::is_same_v<T, ExprIf>) {
          word("if", node.if_kw);
          expr(*node.cond, PrintCtx::nested_condition());
          block(node.then_branch);
          if (node.else_kw) word("else", *node.else_kw);
          if (node.else_branch) expr(*node.else_branch);
        } else if constexpr (std::is_same_v<T, ExprInfer>) {
          word("_", node.underscore);
        } else if constexpr (std::is_same_v<T, ExprLet>) {
          word("let", node.let_kw);
          pattern(*node.pattern);
          punct('=', node.eq);
          // `let p = a && b` in a condition reads as `(let p = a) && b`, so a group holding `a &&
          // b`, at And, is below Compare and gets parentheses. The edges start empty here, but
          // what follows the `let` still counts.
          PrintCtx init;
          init.followed = ctx.followed;
          init.min = Prec::Compare;
          expr(*node.expr, init);
        } else if constexpr (std::is_same_v<T, ExprLit>) {
          // The token is either a literal or an identifier; `true` and `false` are identifiers in
          // a token stream.
          if (const Literal* lit = std::get_if<Literal>(&node.token)) {
            literal(*lit);
          } else {
            ident(std::get<Ident>(node.token));
          }
        } else if constexpr (std::is_same_v<T, ExprLoop>) {
          if (node.label) label(*node.label);
          word("loop", node.loop_kw);
          block(node.body);
        } else if constexpr (std::is_same_v<T, ExprMacro>) {
          path(*node.path);
          punct('!', node.bang);
          verbatim_group(node.tokens);
        } else if constexpr (std::is_same_v<T, ExprMatch>) {
          word("match", node.match_kw);
          expr(*node.expr, PrintCtx::nested_condition());
          group(node.brace, [&] {
            attrs(node.inner_attrs);
            for (const MatchArm& a : node.arms) arm(a);
          });
        } else if constexpr (std::is_same_v<T, ExprParen>) {
          // Written parentheses are a node of their own that no wrapping rule matches, so they are
          // kept and not doubled.
          group(node.paren, [&] { expr(*node.expr); });
        } else if constexpr (std::is_same_v<T, ExprPath>) {
          path(*node.path);
        } else if constexpr (std::is_same_v<T, ExprRawAddr>) {
          punct('&', node.and_token);
          word("raw", node.raw_kw);
          // The raw form needs a word in either case, `&raw const x` or `&raw mut x`, whereas a
          // plain reference has one only for `mut`.
          word(node.is_mut ? "mut" : "const", node.mutability);
          expr(*node.expr, ctx.child(Slot::Operand, Prec::Prefix));
        } else if constexpr (std::is_same_v<T, ExprReference>) {
          punct('&', node.and_token);
          if (node.mut_kw) word("mut", *node.mut_kw);
          expr(*node.expr, ctx.child(Slot::Operand, Prec::Prefix));
        } else if constexpr (std::is_same_v<T, ExprRepeat>) {
          group(node.bracket, [&] {
            expr(*node.expr);
            punct(';', node.semi);
            expr(*node.len);
          });
        } else if constexpr (std::is_same_v<T, ExprReturn>) {
          word("return", node.return_kw);
          if (node.value) expr(*node.value, ctx.child(Slot::JumpOperand, Prec::Jump));
        } else if constexpr (std::is_same_v<T, ExprStruct>) {
          path(*node.path);
          group(node.brace, [&] {
            punctuated(node.fields, ',', [&](const FieldValue& field) {
              attrs(field.attrs);
              member(field.member);
              // The shorthand `S { x }` has no colon, and printing the name alone keeps it a
              // shorthand.
              if (field.colon) {
                punct(':', *field.colon);
                expr(*field.value);
              }
            });
            // The two parts are tested separately, so `..` can be printed with no expression after
            // it.
            if (node.dot2) op("..", *node.dot2);
            if (node.rest) expr(*node.rest);
          });
        } else if constexpr (std::is_same_v<T, ExprTryBlock>) {
          word("try", node.try_kw);
          block(node.block);
        } else if constexpr (std::is_same_v<T, ExprTuple>) {
          call_args(node.paren, node.elems);
        } else if constexpr (std::is_same_v<T, ExprUnary>) {
          punct(node.op == UnaryOp::Deref ? '*'
                : node.op == UnaryOp::Not ? '!'
                                          : '-',
                node.op_span);
          // A group holding `a + b` after `-` has Sum where Prefix is needed and becomes `-(a +
          // b)`, while a field access or a second prefix operator stays bare.
          expr(*node.expr, ctx.child(Slot::Operand, Prec::Prefix));
        } else if constexpr (std::is_same_v<T, ExprUnsafe>) {
          word("unsafe", node.unsafe_kw);
          block(node.block);
        } else if constexpr (std::is_same_v<T, ExprWhile>) {
          if (node.label) label(*node.label);
          word("while", node.while_kw);
          expr(*node.cond, PrintCtx::nested_condition());
          block(node.body);
        } else if constexpr (std::is_same_v<T, ExprYield>) {
          word("yield", node.yield_kw);
          if (node.value) expr(*node.value, ctx.child(Slot::JumpOperand, Prec::Jump));
        } else if constexpr (std::is_same_v<T, ExprBecome>) {
          word("become", node.become_kw);
          expr(*node.expr);
        } else if constexpr (std::is_same_v<T, ExprVerbatim>) {
          for (const TokenTree& tree : node.tokens) out_->push(tree);
        } else {
          static_assert(sizeof(T) == 0, "every expression kind is printed");
        }
      },
      e.kind);
}

// -- Blocks, statements, arms ---------------------------------------------------------

void Printer::block(const Block& b) {
  // Inner attributes must come first, since `#![...]` is accepted only at the start of a body.
  group(b.brace, [&] {
    attrs(b.inner_attrs);
    for (const Stmt& s : b.stmts) stmt(s);
  });
}

void Printer::stmt(const Stmt& s) {
  std::visit(
      [&](const auto& node) {
        using T = std::decay_t<decltype(node)>;
        if constexpr (std::is_same_v<T, StmtLocal>) {
          attrs(node.attrs);
          word("let", node.let_kw);
          pattern(*node.pattern);
          if (node.colon) punct(':', *node.colon);
          if (node.type) type(*node.type);
          if (node.init) {
            punct('=', node.init->eq);
            expr(*node.init->expr);
            // The `else` and its block are present together in `let p = x else { .. };`, and the
            // semicolon comes after that block.
            if (node.init->else_kw) word("else", *node.init->else_kw);
            if (node.init->diverge) block(*node.init->diverge);
          }
          punct(';', node.semi);
        } else if constexpr (std::is_same_v<T, StmtExpr>) {
          if (node.expr) expr(*node.expr);  // null for a stray `;`
          // The semicolon is printed only where the tree has one; adding it to a block's last
          // expression would discard the block's value.
          if (node.semi) punct(';', *node.semi);
        } else {
          static_assert(sizeof(T) == 0, "every statement kind is printed");
        }
      },
      s.kind);
}

void Printer::arm(const MatchArm& a) {
  attrs(a.attrs);
  pattern(*a.pattern);
  if (a.if_kw) word("if", *a.if_kw);
  // The guard ends at `=>`, not at a brace, so the rules of a condition do not apply and it starts
  // from an empty context.
  if (a.guard) expr(*a.guard);
  op("=>", a.fat_arrow);
  expr(*a.body);
  // The comma may be missing after a block body or the last arm, and is then left out here too.
  if (a.comma) punct(',', *a.comma);
}

}  // namespace zorvane
