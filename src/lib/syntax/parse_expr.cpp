// Expressions: operands (prefix operators, atoms, postfix operators), binary
// operators by precedence climbing, ranges, casts and assignment.
#include <algorithm>
#include <array>

#include "literal/literal.h"
#include "syntax/parse.h"
#include "syntax/parse_generics.h"
#include "syntax/parse_path.h"
#include "syntax/parse_pattern.h"
#include "syntax/parse_type.h"
#include "syntax/parser.h"
#include "syntax/precedence.h"

namespace zorvane {

namespace {

// One row per operator, read in both directions: peek_binary_op goes from text to row, info_of
// from BinaryOp to row.
struct BinaryOpInfo {
  std::string_view text;
  BinaryOp op;
  Prec prec;
};

// In test order: longest operators first.
constexpr std::array<BinaryOpInfo, 28> kBinaryOps = {{
    {"+=", BinaryOp::AddAssign, Prec::Assign},
    {"-=", BinaryOp::SubAssign, Prec::Assign},
    {"*=", BinaryOp::MulAssign, Prec::Assign},
    {"/=", BinaryOp::DivAssign, Prec::Assign},
    {"%=", BinaryOp::RemAssign, Prec::Assign},
    {"^=", BinaryOp::BitXorAssign, Prec::Assign},
    {"&=", BinaryOp::BitAndAssign, Prec::Assign},
    {"|=", BinaryOp::BitOrAssign, Prec::Assign},
    {"<<=", BinaryOp::ShlAssign, Prec::Assign},
    {">>=", BinaryOp::ShrAssign, Prec::Assign},
    {"&&", BinaryOp::And, Prec::And},
    {"||", BinaryOp::Or, Prec::Or},
    {"<<", BinaryOp::Shl, Prec::Shift},
    {">>", BinaryOp::Shr, Prec::Shift},
    {"==", BinaryOp::Eq, Prec::Compare},
    {"<=", BinaryOp::Le, Prec::Compare},
    {"!=", BinaryOp::Ne, Prec::Compare},
    {">=", BinaryOp::Ge, Prec::Compare},
    {"+", BinaryOp::Add, Prec::Sum},
    {"-", BinaryOp::Sub, Prec::Sum},
    {"*", BinaryOp::Mul, Prec::Product},
    {"/", BinaryOp::Div, Prec::Product},
    {"%", BinaryOp::Rem, Prec::Product},
    {"^", BinaryOp::BitXor, Prec::BitXor},
    {"&", BinaryOp::BitAnd, Prec::BitAnd},
    {"|", BinaryOp::BitOr, Prec::BitOr},
    {"<", BinaryOp::Lt, Prec::Compare},
    {">", BinaryOp::Gt, Prec::Compare},
}};

// Every BinaryOp passed in must have a row in kBinaryOps, because the iterator found is
// dereferenced without a test for the end.
const BinaryOpInfo& info_of(BinaryOp op) {
  return *std::find_if(kBinaryOps.begin(), kBinaryOps.end(),
                       [op](const BinaryOpInfo& i) { return i.op == op; });
}

// The operators by their first character, each list in test order.
struct OpsByFirst {
  static constexpr size_t kMax = 4;  // `<<=`, `<<`, `<=`, `<`
  std::array<std::array<uint8_t, kMax>, 128> index{};
  std::array<uint8_t, 128> count{};
};
// Built during constant evaluation. For `<` the list becomes 8, 12, 15, 26, the rows of `<<=`,
// `<<`, `<=` and `<`. A fifth operator with the same first character would index past kMax and
// fail to compile, so kMax has to grow with the table.
constexpr OpsByFirst kOpsByFirst = [] {
  OpsByFirst table;
  for (uint8_t i = 0; i < kBinaryOps.size(); ++i) {
    const auto c = static_cast<unsigned char>(kBinaryOps[i].text[0]);
    table.index[c][table.count[c]++] = i;
  }
  return table;
}();

// The binary operator at the position, if any (not consumed).
const BinaryOpInfo* peek_binary_op(const ParseCursor& input) {
  const Punct* first = input.peek_punct_char();
  if (!first) return nullptr;
  const auto c = static_cast<unsigned char>(first->ch);
  // The lists cover character codes 0 to 127; a higher code can start no operator and must not be
  // used as an index.
  if (c >= kOpsByFirst.count.size()) return nullptr;
  // The first match wins, which is why the longer operators come first: on `<<=` a test for `<`
  // would match too. A lone `=` finds nothing here, since `==` is the one entry under that
  // character, and is left to peek_assign.
  for (uint8_t k = 0; k < kOpsByFirst.count[c]; ++k) {
    const BinaryOpInfo& info = kBinaryOps[kOpsByFirst.index[c][k]];
    if (input.peek_punct(info.text)) return &info;
  }
  return nullptr;
}

// `==` is not excluded here, so callers must ask peek_binary_op first, as peek_precedence and
// climb do.
bool peek_assign(const ParseCursor& input) {
  return input.peek_punct("=") && !input.peek_punct("=>");
}

// The precedence of what follows a complete operand.
Prec peek_precedence(const ParseCursor& input) {
  // Jump is the answer when no operator follows; binop_rhs then stops extending its operand.
  if (const BinaryOpInfo* info = peek_binary_op(input)) return info->prec;
  if (peek_assign(input)) return Prec::Assign;
  if (input.peek_punct("..")) return Prec::Range;
  if (input.peek_keyword("as")) return Prec::Cast;
  return Prec::Jump;
}

// A `..` is left alone here, so that `x..y` reaches climb as a range instead of being read as a
// member access.
bool peek_dot(const ParseCursor& input) { return input.peek_punct(".") && !input.peek_punct(".."); }

// The cursor after skipping `n` tokens, for peeking further ahead.
ParseCursor ahead(const ParseCursor& input, int n) {
  // The skipping is done on a copy, so the caller's position does not change however far it looks.
  ParseCursor c = input;
  for (int i = 0; i < n; ++i) c.skip_token();
  return c;
}

// `true` and `false` arrive as identifier tokens, not as literals, so atom_expr has to read them
// with eat_ident.
bool peek_literal_atom(const ParseCursor& input) {
  return input.peek_literal() || input.peek_keyword("true") || input.peek_keyword("false");
}

// The end of the scope or a `,`: no postfix or binary operator follows.
bool at_list_end(const ParseCursor& input) {
  if (input.at_end()) return true;
  const Punct* p = input.peek_punct_char();
  return p && p->ch == ',';
}

// The given attributes stand before the operand in the source, so they go in front of those the
// expression already has. With `#[a]` given and `#[b]` present the result is `#[a] #[b]`.
void prepend_attrs(Expr& expr, Attributes attrs) {
  if (attrs.empty()) return;
  for (Attribute& a : expr.attrs) attrs.push_back(std::move(a));
  expr.attrs = std::move(attrs);
}

// `'a:`
ParseResult<Label> parse_label(ParseCursor& input) {
  // The cursor must be at a lifetime, since the result is dereferenced below; atom_labeled is
  // reached after peek_lifetime.
  std::optional<Lifetime> name = input.eat_lifetime();
  ZV_TRY(colon, parse_punct(input, ":"));
  return Label{std::move(*name), colon.first()};
}

// The contents of a parenthesised argument list: `e, e, ...`.
ParseResult<Punctuated<ExprPtr>> parse_terminated_exprs(ParseCursor& content) {
  Punctuated<ExprPtr> list;
  // An empty list is fine and so is a trailing comma: `a, b,` gives two items and two separators,
  // `a, b` two items and one. A comma with no expression before it fails in parse_expr.
  while (!content.at_end()) {
    ZV_TRY(value, parse_expr(content, StructRule::Allowed));
    list.items.push_back(std::move(value));
    if (content.at_end()) break;
    ZV_TRY(comma, parse_punct(content, ","));
    list.separators.push_back(comma.first());
  }
  return list;
}

// Declared ahead because the parsers are mutually recursive: unary_expr reaches atom_expr and
// trailer_helper through trailer_expr, climb gets its right operands from binop_rhs, and binop_rhs
// goes back to unary_expr.
ParseResult<ExprPtr> unary_expr(ParseCursor& input, StructRule rule);
ParseResult<ExprPtr> climb(ParseCursor& input, ExprPtr lhs, StructRule rule, Prec base);
ParseResult<ExprPtr> atom_expr(ParseCursor& input, StructRule rule);
ParseResult<ExprPtr> trailer_helper(ParseCursor& input, ExprPtr e);

// Outer attributes before an operand; they stop before an invisible group.
ParseResult<Attributes> expr_attrs(ParseCursor& input) {
  Attributes attrs;
  // The group test comes first because peeks look into invisible groups: a `#` inside one belongs
  // to the contents that expr_group parses.
  while (!input.peek_invisible_group() && input.peek_punct("#")) {
    ZV_TRY(more, parse_outer_attr(input));
    attrs.push_back(std::move(more));
  }
  return attrs;
}

// An operand after `..`/`..=` or a binary operator: a prefix operand and the
// operators that bind tighter than `prec` (and `=` again for assignment).
ParseResult<ExprPtr> binop_rhs(ParseCursor& input, StructRule rule, Prec prec) {
  DepthGuard guard(input);  // right-nested chains (`a = b = c`) recurse here
  if (guard.exceeded()) return nesting_error(input);
  ZV_TRY(rhs, unary_expr(input, rule));
  for (;;) {
    Prec next = peek_precedence(input);
    // In `a + b * c` this is called with Sum after the `+`; it reads `b`, sees the tighter `*` and
    // lets climb build `b * c`. In `a - b - c` the second `-` has the same level, so `b` is
    // returned and the caller groups to the left. Assignment is extended at its own level, which
    // makes `a = b = c` group to the right.
    if (next > prec || (next == prec && prec == Prec::Assign)) {
      // Kept to tell whether climb consumed anything. When the operand is a range, climb returns
      // at once, the same operator would be seen again and the loop would not end.
      ParseCursor before = input;
      ZV_TRY(extended, climb(input, std::move(rhs), rule, next));
      rhs = std::move(extended);
      // A range followed by an operator does not move on; stop there.
      if (before.same_position(input)) break;
    } else {
      break;
    }
  }
  return rhs;
}

// `..` or `..=`; `...` is "expected `..=`".
ParseResult<std::pair<RangeLimits, PunctSpans>> parse_range_limits(ParseCursor& input) {
  Alternatives alts(input);
  // `..` also matches the start of `..=` and `...`, so the longer forms are tested before a plain
  // `..` is eaten. For `...` neither return applies and the error is built from what was tried.
  bool dot_dot = alts.punct("..");
  bool dot_dot_eq = dot_dot && alts.punct("..=");
  bool dot_dot_dot = dot_dot && input.peek_punct("...");
  if (dot_dot_eq) return std::make_pair(RangeLimits::Closed, *input.eat_punct("..="));
  if (dot_dot && !dot_dot_dot) return std::make_pair(RangeLimits::HalfOpen, *input.eat_punct(".."));
  return alts.error();
}

// The end of a range, or null where a half-open range has none.
ParseResult<ExprPtr> range_end(ParseCursor& input, RangeLimits limits, StructRule rule) {
  // A closed range has no such test: `a..=` with nothing after it goes to binop_rhs and fails
  // there for want of an operand.
  if (limits == RangeLimits::HalfOpen) {
    const Punct* p = input.peek_punct_char();
    // In `for i in 0.. {` struct literals are forbidden, so the brace is the loop body and the
    // range stays open.
    bool none = input.at_end() || input.peek_keyword("as") ||
                (rule == StructRule::Forbidden && input.peek_group(Delimiter::Brace));
    if (!none && p) {
      // These are first characters that cannot begin an operand, or can do so only in some
      // spellings. Characters not listed, such as `#` or `:`, are handed to binop_rhs.
      switch (p->ch) {
        case ',':
        case ';':
        case '?':
        case '=':
        case '+':
        case '/':
        case '%':
        case '^':
        case '>':
          none = true;
          break;
        case '.':
          // A second `..` may begin an operand, being a prefix range itself; a single `.` may not.
          none = !input.peek_punct("..");
          break;
        case '<':
          // A `<` can open a qualified path, as in `a..<T>::MAX`; only the comparison and
          // shift-assign spellings end the range.
          none = input.peek_punct("<=") || input.peek_punct("<<=");
          break;
        case '!':
        case '-':
        case '*':
        case '&':
        case '|': {
          // `!=` and the compound assignments end the range.
          const char op[] = {p->ch, '='};
          // In `0..-1` the text looked for is `-=`, which is not there, so `-1` becomes the end.
          // In `a.. -= b` it is found and the range has no end.
          none = input.peek_punct(std::string_view(op, 2));
          break;
        }
        default:
          break;
      }
    }
    if (none) return ExprPtr();
  }
  // Passing Range lets the end take tighter operators: in `0..n + 1` the end is `n + 1`. A
  // following `=` binds less tightly and is left unread.
  return binop_rhs(input, rule, Prec::Range);
}

// After `as T`: a cast may not be followed by a postfix operator.
ParseStatus check_cast(const ParseCursor& input) {
  // Stays null when no postfix operator follows. The cursor is not moved, so an error points at
  // the operator after the type.
  const char* kind = nullptr;
  if (peek_dot(input)) {
    ParseCursor after = ahead(input, 1);
    if (after.peek_keyword("await")) {
      // After the dot, a name followed by `(` or `::` counts as a method call. Any other member,
      // including a tuple index such as `.0`, is reported as a field access.
      kind = "`.await`";
    } else if (after.peek_plain_ident() && (ahead(after, 1).peek_group(Delimiter::Parenthesis) ||
                                            ahead(after, 1).peek_punct("::"))) {
      kind = "a method call";
    } else {
      kind = "a field access";
    }
  } else if (input.peek_punct("?")) {
    kind = "`?`";
  } else if (input.peek_group(Delimiter::Bracket)) {
    kind = "indexing";
  } else if (input.peek_group(Delimiter::Parenthesis)) {
    kind = "a function call";
  }
  if (!kind) return Unit{};
  return input.error(std::string("casts cannot be followed by ") + kind);
}

// Only a bare comparison counts. In `(a < b) == c` the left side is an ExprParen, so that form is
// accepted.
bool is_comparison(const Expr& e) {
  const ExprBinary* b = e.as<ExprBinary>();
  return b && info_of(b->op).prec == Prec::Compare;
}

// Precedence climbing from a complete left operand.
ParseResult<ExprPtr> climb(ParseCursor& input, ExprPtr lhs, StructRule rule, Prec base) {
  // Each round consumes one operator and makes the result the new left operand, so equal levels
  // nest to the left: `a - b - c` becomes `(a - b) - c`. `base` is the lowest level this call may
  // take; a weaker operator is left unread for the caller.
  while (!at_list_end(input)) {
    // A finished range takes no further operator: for `a..b..c` the loop stops after `a..b` and
    // the second `..` remains for the caller.
    if (lhs->is<ExprRange>()) break;
    if (const BinaryOpInfo* info = peek_binary_op(input)) {
      if (info->prec < base) break;
      // For `a < b < c` the first round has made `a < b` the left operand, so the second `<` is
      // refused here. This is checked before the operator is eaten, which puts the error on that
      // operator.
      if (info->prec == Prec::Compare && is_comparison(*lhs)) {
        return input.error("comparison operators cannot be chained");
      }
      PunctSpans op = *input.eat_punct(info->text);
      // The operator's own level is passed on, so the right operand takes only what binds tighter,
      // or another `=` when the operator is an assignment.
      ZV_TRY(rhs, binop_rhs(input, rule, info->prec));
      lhs = make_expr(ExprBinary{std::move(lhs), info->op, op, std::move(rhs)});
    } else if (Prec::Assign >= base && peek_assign(input)) {
      Span eq = input.eat_punct("=")->first();
      ZV_TRY(rhs, binop_rhs(input, rule, Prec::Assign));
      lhs = make_expr(ExprAssign{std::move(lhs), eq, std::move(rhs)});
    } else if (Prec::Range >= base && input.peek_punct("..")) {
      ZV_TRY(limits, parse_range_limits(input));
      ZV_TRY(end, range_end(input, limits.first, rule));
      // The end may be null, for a half-open range such as `a..`. The next round then stops at the
      // ExprRange test.
      lhs = make_expr(ExprRange{std::move(lhs), limits.first, limits.second, std::move(end)});
    } else if (Prec::Cast >= base && input.peek_keyword("as")) {
      Span as_kw = *input.eat_keyword("as");
      ZV_TRY(type, parse_type(input, TypeRule::Cast));
      // Must run directly after the type is read, while the cursor is on whatever follows it. The
      // loop itself would not notice a postfix operator and would just stop there.
      ZV_CHECK(check_cast(input));
      // The cast becomes the left operand of the next round, so `x as u8 as u32` nests as `(x as
      // u8) as u32`.
      lhs = make_expr(ExprCast{std::move(lhs), as_kw, std::move(type)});
    } else {
      break;
    }
  }
  return lhs;
}

// A float literal after `.` as nested tuple indices: `x.0.1`.
// Returns false when the float ended in `.`, which is then the pending dot.
ParseResult<bool> multi_index(ExprPtr& e, Span& dot, const Literal& float_token) {
  FloatIndices split = split_float_indices(float_token.text());
  if (split.error) return SyntaxError(split.error, float_token.span);
  // The tokenizer reads `0.1` after a dot as one float. For `x.0.1` the split gives 0 and 1, so
  // `e` becomes `x.0` and then `(x.0).1`.
  for (uint32_t index : split.indices) {
    e = make_expr(ExprField{std::move(e), dot, Member{index, float_token.span}});
    // The dots inside the float have no token of their own, so later members use the float's span
    // for the dot. With a trailing dot, as in the token `0.` before a name, `dot` also leaves here
    // with that span for the caller's next member.
    dot = float_token.span;
  }
  return !split.trailing_dot;
}

// A negative number after `.` (`x.-1`) is no tuple index.
std::optional<SyntaxError> negative_member(const ParseCursor& input) {
  ParseCursor c = input;
  std::optional<AnyLiteral> lit = c.eat_any_literal();
  // Without a leading minus this is no error; the caller goes on to read the member from its own
  // unmoved cursor.
  if (!lit || !lit->minus) return std::nullopt;
  // The text is put back together with its sign so that the index helpers can report on it.
  std::string text = "-" + lit->literal->text();
  const char* error = nullptr;
  if (literal_kind(*lit->literal) == LiteralKind::Float) {
    error = split_float_indices(text).error;
  } else {
    error = parse_tuple_index(text).error;
  }
  // A negative literal is refused in any case: the fixed message covers helpers that report no
  // error of their own.
  return SyntaxError(error ? error : "invalid digit found in string", *lit->minus);
}

// The member after `.`: an identifier or an unsuffixed integer.
ParseResult<Member> parse_member(ParseCursor& input) {
  if (input.peek_plain_ident()) {
    Ident ident = *input.eat_ident();
    // Copied out first, because the identifier is moved into the Member on the next line.
    Span span = ident.span;
    return Member{std::move(ident), span};
  }
  if (const Literal* lit = input.peek_literal();
      lit && literal_kind(*lit) == LiteralKind::Integer) {
    TupleIndex index = parse_tuple_index(lit->text());
    // The index is checked before the literal is eaten, so a bad suffix or value is reported at
    // the literal's span with the cursor still on it.
    if (index.error) return SyntaxError(index.error, lit->span);
    input.eat_literal();
    return Member{index.value, lit->span};
  }
  return input.error("expected identifier or integer");
}

// Postfix operators: calls, members, method calls, `.await`, indexing, `?`.
ParseResult<ExprPtr> trailer_helper(ParseCursor& input, ExprPtr e) {
  // Each round wraps `e` in one more node, so `a.b(c)?` becomes a method call inside an ExprTry.
  // The loop ends at the first token that is no postfix operator and leaves it for climb.
  while (!at_list_end(input)) {
    DelimSpan delim;
    if (std::optional<ParseCursor> content = input.enter_group(Delimiter::Parenthesis, &delim)) {
      ZV_TRY(args, parse_terminated_exprs(*content));
      e = make_expr(ExprCall{std::move(e), delim, std::move(args)});
    } else if (peek_dot(input) && !e->is<ExprRange>()) {
      Span dot = input.eat_punct(".")->first();
      if (const Literal* lit = input.peek_literal();
          lit && literal_kind(*lit) == LiteralKind::Float) {
        const Literal& float_token = *input.eat_literal();
        // True means the float supplied whole members and the next round can start. False means it
        // ended in a dot: `e` and `dot` are already updated, and the code below reads the member
        // that belongs to that dot.
        ZV_TRY(done, multi_index(e, dot, float_token));
        if (done) continue;
      } else if (std::optional<SyntaxError> err = negative_member(input)) {
        return std::move(*err);
      }
      // Tried before parse_member, which would otherwise be asked to read `await` as a field name.
      // No parentheses are needed, and any that follow become a call in the next round.
      if (std::optional<Span> await_kw = input.eat_keyword("await")) {
        e = make_expr(ExprAwait{std::move(e), dot, *await_kw});
        continue;
      }
      ZV_TRY(member, parse_member(input));
      // Points into `member`, so `member` may not be moved while `name` is still needed. The
      // method call copies the identifier, and the field case moves `member` as the last step.
      const Ident* name = std::get_if<Ident>(&member.value);
      std::optional<PunctSpans> colons;
      GenericArgsPtr turbofish;
      if (name && input.peek_punct("::")) {
        colons = input.eat_punct("::");
        ZV_TRY(args, parse_generic_args(input));
        turbofish = std::move(args);
      }
      // Generic arguments commit to a call, so `x.f::<T>` without parentheses is an error. A tuple
      // index has no name: `x.0(y)` first becomes the field `x.0`, and the next round turns the
      // parentheses into an ordinary call.
      if (name && (turbofish || input.peek_group(Delimiter::Parenthesis))) {
        DelimSpan paren;
        std::optional<ParseCursor> content = input.enter_group(Delimiter::Parenthesis, &paren);
        if (!content) return input.error("expected parentheses");
        ZV_TRY(args, parse_terminated_exprs(*content));
        e = make_expr(ExprMethodCall{std::move(e), dot, *name, colons, std::move(turbofish), paren,
                                     std::move(args)});
        continue;
      }
      e = make_expr(ExprField{std::move(e), dot, std::move(member)});
    } else if (std::optional<ParseCursor> content = input.enter_group(Delimiter::Bracket, &delim)) {
      ZV_TRY(index, parse_expr(*content, StructRule::Allowed));
      // The brackets hold one expression. Tokens after it are not reported by this function, which
      // goes on and builds the node.
      content->finish_group();
      e = make_expr(ExprIndex{std::move(e), delim, std::move(index)});
    } else if (input.peek_punct("?") && !e->is<ExprRange>()) {
      Span question = input.eat_punct("?")->first();
      e = make_expr(ExprTry{std::move(e), question});
    } else {
      break;
    }
  }
  return e;
}

// Macro call, struct literal or path expression after a parsed path.
ParseResult<ExprPtr> rest_of_path(ParseCursor& input, PathPtr path, StructRule rule) {
  // The `!=` test keeps `a != b` from being read as a macro call on `a`.
  if (path->is_plain() && input.peek_punct("!") && !input.peek_punct("!=")) {
    Span bang = input.eat_punct("!")->first();
    // The delimited group is taken as one token tree and stored unparsed. An invisible group does
    // not count as a delimiter here.
    const TokenTree* tree = input.tree();
    const Group* group = tree ? tree->group() : nullptr;
    if (!group || group->delimiter == Delimiter::None) return input.error("expected delimiter");
    input.skip_tree();
    return make_expr(ExprMacro{std::move(path), bang, *group});
  }
  // Where struct literals are forbidden, as in `if x {`, the brace belongs to the enclosing
  // construct and the path is returned alone.
  if (rule == StructRule::Allowed && input.peek_group(Delimiter::Brace)) {
    DelimSpan brace;
    ParseCursor content = *input.enter_group(Delimiter::Brace, &brace);
    ExprStruct node{std::move(path), brace, {}, std::nullopt, nullptr};
    while (!content.at_end()) {
      // `..` has to come last: whatever follows it is parsed as one base expression and the
      // literal is complete. With `S { a, .. }` dot2 is set and `rest` stays null.
      if (content.peek_punct("..")) {
        node.dot2 = content.eat_punct("..");
        if (!content.at_end()) {
          ZV_TRY(rest, parse_expr(content, StructRule::Allowed));
          node.rest = std::move(rest);
        }
        content.finish_group();
        return make_expr(std::move(node));
      }
      ZV_TRY(attrs, parse_outer_attrs(content));
      ZV_TRY(member, parse_member(content));
      FieldValue field{std::move(attrs), std::move(member), std::nullopt, nullptr};
      const Ident* name = std::get_if<Ident>(&field.member.value);
      // A tuple index must have a colon, so `S { 0 }` fails in parse_punct. A name may stand
      // alone.
      if (content.peek_punct(":") || !name) {
        ZV_TRY(colon, parse_punct(content, ":"));
        field.colon = colon.first();
        ZV_TRY(value, parse_expr(content, StructRule::Allowed));
        field.value = std::move(value);
      } else {
        // Shorthand: `S { x }` gets the path `x` as its value. The colon stays empty, which tells
        // it apart from `S { x: x }`.
        field.value = make_expr(ExprPath{path_from_ident(*name)});
      }
      node.fields.items.push_back(std::move(field));
      if (content.at_end()) break;
      ZV_TRY(comma, parse_punct(content, ","));
      node.fields.separators.push_back(comma.first());
    }
    return make_expr(std::move(node));
  }
  return make_expr(ExprPath{std::move(path)});
}

// An invisible group at the start of an operand: its contents are one
// expression; a plain path inside may continue after the group.
ParseResult<ExprPtr> expr_group(ParseCursor& input, StructRule rule) {
  DelimSpan delim;
  ParseCursor content = *input.enter_invisible_group(&delim);
  // The group delimits its own contents, so struct literals are allowed inside it whatever the
  // caller's rule is. That rule applies again to the tokens after the group, through rest_of_path.
  ZV_TRY(inner, parse_expr(content, StructRule::Allowed));
  content.finish_group();
  if (ExprPath* grouped = inner->as<ExprPath>(); grouped && inner->attrs.empty()) {
    // This empties the path held by `inner`, so `inner` may not be used again until it is replaced
    // by `extended`.
    PathPtr path = std::move(grouped->path);
    // Taken before more segments are read, to find out later whether the path grew.
    uint32_t grouped_len = static_cast<uint32_t>(path->segments.size());
    // Noted so that printing gives the group back around its segments.
    path->group_starts.push_back({delim, grouped_len, false});
    ZV_CHECK(parse_path_rest(input, *path, PathStyle::Expr));
    ZV_TRY(extended, rest_of_path(input, std::move(path), rule));
    ExprPath* still = extended->as<ExprPath>();
    // If the group holds `a::b` and `::c` follows, the path has three segments instead of two and
    // is returned without an ExprGroup. The same goes for a macro call or struct literal built on
    // the path.
    if (!still || still->path->segments.size() != grouped_len) return extended;
    // Nothing continued the path, so the ExprGroup below records the delimiters and the note on
    // the path would give the group twice.
    still->path->group_starts.pop_back();
    inner = std::move(extended);
  }
  return make_expr(ExprGroup{delim, std::move(inner)});
}

// The rest of a list whose first element is read: `, e` pairs to the end
// of the group's contents, a trailing comma allowed.
ParseStatus parse_list_rest(ParseCursor& content, Punctuated<ExprPtr>& list) {
  // Every round must begin at a comma, so the caller has to leave the one after the first element
  // unread.
  while (!content.at_end()) {
    ZV_TRY(comma, parse_punct(content, ","));
    list.separators.push_back(comma.first());
    if (content.at_end()) break;
    ZV_TRY(value, parse_expr(content, StructRule::Allowed));
    list.items.push_back(std::move(value));
  }
  return Unit{};
}

// `(`...`)`: unit, parenthesised expression or tuple.
ParseResult<ExprPtr> paren_or_tuple(ParseCursor& input) {
  DelimSpan paren;
  ParseCursor content = *input.enter_group(Delimiter::Parenthesis, &paren);
  if (content.at_end()) return make_expr(ExprTuple{paren, {}});
  ZV_TRY(first, parse_expr(content, StructRule::Allowed));
  // The comma makes the tuple: `(a)` ends here as an ExprParen, while `(a,)` goes on and becomes a
  // tuple with one item and one separator.
  if (content.at_end()) return make_expr(ExprParen{paren, std::move(first)});
  Punctuated<ExprPtr> elems;
  elems.items.push_back(std::move(first));
  ZV_CHECK(parse_list_rest(content, elems));
  return make_expr(ExprTuple{paren, std::move(elems)});
}

// `[`...`]`: array or repeat.
ParseResult<ExprPtr> array_or_repeat(ParseCursor& input) {
  DelimSpan bracket;
  ParseCursor content = *input.enter_group(Delimiter::Bracket, &bracket);
  if (content.at_end()) return make_expr(ExprArray{bracket, {}});
  ZV_TRY(first, parse_expr(content, StructRule::Allowed));
  // The comma is only peeked at, because parse_list_rest expects to read it itself.
  if (content.at_end() || content.peek_punct(",")) {
    Punctuated<ExprPtr> elems;
    elems.items.push_back(std::move(first));
    ZV_CHECK(parse_list_rest(content, elems));
    return make_expr(ExprArray{bracket, std::move(elems)});
  }
  if (content.peek_punct(";")) {
    Span semi = content.eat_punct(";")->first();
    ZV_TRY(len, parse_expr(content, StructRule::Allowed));
    // A repeat has exactly two parts, `[value; len]`, so the contents are finished after the
    // length.
    content.finish_group();
    return make_expr(ExprRepeat{bracket, std::move(first), semi, std::move(len)});
  }
  return content.error("expected `,` or `;`");
}

// The value of `return`, `yield`, `break`, if one follows.
ParseResult<ExprPtr> optional_value(ParseCursor& input, bool allowed) {
  // A null result means that no value was given, as in `return;` or a `break` at the end of a
  // block. It is not an error.
  if (!allowed || !can_begin_expr(input)) return ExprPtr();
  return parse_expr(input, StructRule::Allowed);
}

ParseResult<ExprPtr> expr_break(ParseCursor& input, StructRule rule) {
  Span break_kw = *input.eat_keyword("break");
  // The label is read on a copy so that `input` still stands before it if it turns out to name a
  // loop.
  ParseCursor look = input;
  std::optional<Lifetime> label = look.eat_lifetime();
  if (label && look.peek_punct(":")) {
    // `break 'a: loop {}` needs parentheses around the labelled loop.
    ZV_CHECK(parse_expr(input, StructRule::Allowed));
    // The labelled loop was parsed just to move `input` past it: the error then runs from the
    // label to the loop's last token. If the loop itself is malformed, its own error is returned
    // instead.
    return SyntaxError("parentheses required", label->apostrophe, input.prev_span());
  }
  input = look;
  // In `if break {` the brace is the body of the `if`, not the value of the `break`.
  bool allowed = rule == StructRule::Allowed || !input.peek_group(Delimiter::Brace);
  ZV_TRY(value, optional_value(input, allowed));
  return make_expr(ExprBreak{break_kw, std::move(label), std::move(value)});
}

// `let pat = expr` (the initialiser binds tighter than `&&` and `||`).
ParseResult<ExprPtr> expr_let(ParseCursor& input, StructRule rule) {
  Span let_kw = *input.eat_keyword("let");
  ZV_TRY(pattern, parse_pattern_multi(input));
  ZV_TRY(eq, parse_punct(input, "="));
  ZV_TRY(lhs, unary_expr(input, rule));
  // Starting at Compare, `let p = a == b && c` takes `a == b` as the initialiser and leaves `&& c`
  // unread. The climb of the enclosing expression then joins the whole `let` with `c`.
  ZV_TRY(init, climb(input, std::move(lhs), rule, Prec::Compare));
  return make_expr(ExprLet{let_kw, std::move(pattern), eq.first(), std::move(init)});
}

// The body of a loop, plain or labelled block, `unsafe` or `const` block:
// inner attributes are allowed at its start.
ParseResult<Block> block_with_inner(ParseCursor& input) { return parse_block(input, true); }

ParseResult<ExprPtr> expr_if(ParseCursor& input) {
  DepthGuard guard(input);  // `else if` chains recurse here
  if (guard.exceeded()) return nesting_error(input);
  Span if_kw = *input.eat_keyword("if");
  // With struct literals allowed, `if x { }` would take the braces as the fields of `x` and leave
  // no block.
  ZV_TRY(cond, parse_expr(input, StructRule::Forbidden));
  ZV_TRY(then_branch, parse_block(input, false));
  ExprIf node{if_kw, std::move(cond), std::move(then_branch), std::nullopt, nullptr};
  if (input.peek_keyword("else")) {
    node.else_kw = input.eat_keyword("else");
    Alternatives alts(input);
    if (alts.keyword("if")) {
      // The nested call reads its own `if` and the rest of the chain, so `if a {} else if b {}
      // else {}` holds the last block in the inner node.
      ZV_TRY(nested, expr_if(input));
      node.else_branch = std::move(nested);
    } else if (alts.group(Delimiter::Brace)) {
      ZV_TRY(block, parse_block(input, false));
      // Wrapped without a label so that else_branch is an expression in both cases, either an
      // ExprIf or an ExprBlock.
      node.else_branch = make_expr(ExprBlock{std::nullopt, std::move(block)});
    } else {
      return alts.error();
    }
  }
  return make_expr(std::move(node));
}

ParseResult<ExprPtr> expr_while(ParseCursor& input, std::optional<Label> label) {
  Span while_kw = *input.eat_keyword("while");
  // As with `if`, the first brace after the condition has to be the body.
  ZV_TRY(cond, parse_expr(input, StructRule::Forbidden));
  ZV_TRY(body, block_with_inner(input));
  return make_expr(ExprWhile{std::move(label), while_kw, std::move(cond), std::move(body)});
}

ParseResult<ExprPtr> expr_for(ParseCursor& input, std::optional<Label> label) {
  Span for_kw = *input.eat_keyword("for");
  ZV_TRY(pattern, parse_pattern_multi(input));
  ZV_TRY(in_kw, parse_keyword(input, "in"));
  // Struct literals are forbidden so that in `for x in xs {` the brace opens the loop body.
  ZV_TRY(iter, parse_expr(input, StructRule::Forbidden));
  ZV_TRY(body, block_with_inner(input));
  return make_expr(ExprForLoop{std::move(label), for_kw, std::move(pattern), in_kw, std::move(iter),
                               std::move(body)});
}

ParseResult<ExprPtr> expr_loop(ParseCursor& input, std::optional<Label> label) {
  Span loop_kw = *input.eat_keyword("loop");
  ZV_TRY(body, block_with_inner(input));
  return make_expr(ExprLoop{std::move(label), loop_kw, std::move(body)});
}

ParseResult<ExprPtr> expr_match(ParseCursor& input) {
  Span match_kw = *input.eat_keyword("match");
  // The brace after the scrutinee holds the arms, so it may not be read as a struct literal.
  ZV_TRY(scrutinee, parse_expr(input, StructRule::Forbidden));
  DelimSpan brace;
  std::optional<ParseCursor> content = input.enter_group(Delimiter::Brace, &brace);
  if (!content) return input.error("expected curly braces");
  ZV_TRY(inner_attrs, parse_inner_attrs(*content));
  std::vector<MatchArm> arms;
  while (!content->at_end()) {
    // Each arm reads its own trailing comma and decides whether one is required, so the loop
    // handles no separators.
    ZV_TRY(arm, MatchArm::parse(*content));
    arms.push_back(std::move(arm));
  }
  return make_expr(
      ExprMatch{match_kw, std::move(scrutinee), brace, std::move(inner_attrs), std::move(arms)});
}

ParseResult<ExprPtr> expr_block(ParseCursor& input, std::optional<Label> label) {
  ZV_TRY(block, block_with_inner(input));
  return make_expr(ExprBlock{std::move(label), std::move(block)});
}

ParseResult<ExprPtr> expr_unsafe(ParseCursor& input) {
  Span kw = *input.eat_keyword("unsafe");
  ZV_TRY(block, block_with_inner(input));
  return make_expr(ExprUnsafe{kw, std::move(block)});
}

ParseResult<ExprPtr> expr_const_block(ParseCursor& input) {
  // The cursor is known to be at `const {` here: atom_expr sends other uses of `const` to
  // expr_closure first, and parse_stmt_expr looks for the brace itself.
  Span kw = *input.eat_keyword("const");
  ZV_TRY(block, block_with_inner(input));
  return make_expr(ExprConst{kw, std::move(block)});
}

ParseResult<ExprPtr> expr_try_block(ParseCursor& input) {
  Span kw = *input.eat_keyword("try");
  ZV_TRY(block, parse_block(input, false));
  return make_expr(ExprTryBlock{kw, std::move(block)});
}

// A label and the loop or block it names.
ParseResult<ExprPtr> atom_labeled(ParseCursor& input) {
  ZV_TRY(label, parse_label(input));
  // The label is moved into whichever form is found, so each test must only peek and then return.
  if (input.peek_keyword("while")) return expr_while(input, std::move(label));
  if (input.peek_keyword("for")) return expr_for(input, std::move(label));
  if (input.peek_keyword("loop")) return expr_loop(input, std::move(label));
  if (input.peek_group(Delimiter::Brace)) return expr_block(input, std::move(label));
  return input.error("expected loop or block expression");
}

// `for<...>`? `const`? `static`? `async`? `move`? `|params|` body
ParseResult<ExprPtr> expr_closure(ParseCursor& input, StructRule rule) {
  ExprClosure node;
  if (input.peek_keyword("for")) {
    ZV_TRY(lifetimes, parse_bound_lifetimes(input));
    node.lifetimes = std::move(lifetimes);
  }
  // The keywords are optional but their order is fixed: after `move` has been eaten, an `async` is
  // met by the test for `|` and is an error.
  node.const_kw = input.eat_keyword("const");
  node.static_kw = input.eat_keyword("static");
  node.async_kw = input.eat_keyword("async");
  node.move_kw = input.eat_keyword("move");
  ZV_TRY(or1, parse_punct(input, "|"));
  node.or1 = or1.first();
  for (;;) {
    // Catches both an empty list, where the second half of `||` is already next, and a trailing
    // comma as in `|a, b,|`.
    if (input.peek_punct("|")) break;
    ClosureParam param;
    ZV_TRY(attrs, parse_outer_attrs(input));
    param.attrs = std::move(attrs);
    // A single pattern is read, not parse_pattern_multi as in match arms, because a `|` after it
    // closes the parameter list.
    ZV_TRY(pattern, parse_pattern(input));
    param.pattern = std::move(pattern);
    if (input.peek_punct(":")) {
      param.colon = input.eat_punct(":")->first();
      ZV_TRY(type, parse_type(input));
      param.type = std::move(type);
    }
    node.params.items.push_back(std::move(param));
    if (input.peek_punct("|")) break;
    ZV_TRY(comma, parse_punct(input, ","));
    node.params.separators.push_back(comma.first());
  }
  node.or2 = input.eat_punct("|")->first();
  // With a return type the body has to be a block; without one it may be any expression.
  if (input.peek_punct("->")) {
    node.arrow = input.eat_punct("->");
    ZV_TRY(ret, parse_type(input));
    node.ret = std::move(ret);
    ZV_TRY(body, parse_block(input, false));
    node.body = make_expr(ExprBlock{std::nullopt, std::move(body)});
  } else {
    // The caller's rule is passed on, since the body reaches as far as the surrounding expression
    // does: in a condition, a brace after it must still open the block.
    ZV_TRY(body, parse_expr(input, rule));
    node.body = std::move(body);
  }
  return make_expr(std::move(node));
}

// `builtin # name(...)`, kept as written.
ParseResult<ExprPtr> expr_builtin(ParseCursor& input) {
  // Marks where the form starts, so that all tokens read from here can be copied into the
  // ExprVerbatim.
  ParseCursor begin = input;
  input.eat_ident();
  input.eat_punct("#");
  ZV_CHECK(parse_ident(input));
  // Entering the group moves the cursor past it; the contents are neither parsed nor checked.
  if (!input.enter_group(Delimiter::Parenthesis)) return input.error("expected parentheses");
  return make_expr(ExprVerbatim{input.tokens_since(begin)});
}

bool closure_starts(const ParseCursor& input) {
  if (input.peek_punct("|") || input.peek_keyword("move") || input.peek_keyword("static")) {
    return true;
  }
  // `for<'a> |x|` is a closure, while `for x in` is a loop that atom_expr handles later.
  if (input.peek_keyword("for") && starts_generic_params_after_keyword(input)) return true;
  if (input.peek_keyword("const") && !ahead(input, 1).peek_group(Delimiter::Brace)) return true;
  // `async move {` also passes this test, so atom_expr has to try async blocks before it calls
  // closure_starts.
  if (input.peek_keyword("async")) {
    ParseCursor next = ahead(input, 1);
    return next.peek_punct("|") || next.peek_keyword("move");
  }
  return false;
}

bool path_starts(const ParseCursor& input) {
  if (input.peek_plain_ident() || input.peek_punct("::") || input.peek_punct("<")) return true;
  for (std::string_view kw : {"self", "Self", "super", "crate"}) {
    if (input.peek_keyword(kw)) return true;
  }
  // `try` can name a macro or start a path, as in `try!(x)`. In front of a brace it is a block and
  // does not count here.
  if (input.peek_keyword("try")) {
    ParseCursor next = ahead(input, 1);
    return next.peek_punct("!") || next.peek_punct("::");
  }
  return false;
}

ParseResult<ExprPtr> atom_expr(ParseCursor& input, StructRule rule) {
  // The order of the tests matters from here on. Peeks see through invisible groups, so one must
  // be handled first or its contents would be read without it.
  if (input.peek_invisible_group()) return expr_group(input, rule);
  if (peek_literal_atom(input)) {
    // A non-literal here can only be `true` or `false`, which eat_ident reads.
    if (const Literal* lit = input.eat_literal()) return make_expr(ExprLit{*lit});
    return make_expr(ExprLit{*input.eat_ident()});
  }
  // An identifier that is no keyword starts a path, except `builtin #`:
  // none of the keyword-led forms below can apply.
  if (const Ident* ident = input.peek_ident();
      ident && !is_keyword(*ident) && (ident->is_raw || ident->text != "builtin")) {
    ZV_TRY(path, parse_expr_path(input));
    return rest_of_path(input, std::move(path), rule);
  }
  if (input.peek_keyword("async")) {
    ParseCursor next = ahead(input, 1);
    if (next.peek_group(Delimiter::Brace) ||
        (next.peek_keyword("move") && ahead(next, 1).peek_group(Delimiter::Brace))) {
      Span async_kw = *input.eat_keyword("async");
      std::optional<Span> move_kw = input.eat_keyword("move");
      ZV_TRY(block, parse_block(input, false));
      return make_expr(ExprAsync{async_kw, move_kw, std::move(block)});
    }
  }
  if (input.peek_keyword("try") && ahead(input, 1).peek_group(Delimiter::Brace)) {
    return expr_try_block(input);
  }
  // Has to precede the tests for `for` and `const` below: closures may start with either, and once
  // they are ruled out those keywords mean a loop and a const block.
  if (closure_starts(input)) return expr_closure(input, rule);
  if (input.peek_keyword("builtin") && ahead(input, 1).peek_punct("#")) return expr_builtin(input);
  if (path_starts(input)) {
    ZV_TRY(path, parse_expr_path(input));
    return rest_of_path(input, std::move(path), rule);
  }
  if (input.peek_group(Delimiter::Parenthesis)) return paren_or_tuple(input);
  if (input.peek_keyword("break")) return expr_break(input, rule);
  if (input.peek_keyword("continue")) {
    Span kw = *input.eat_keyword("continue");
    return make_expr(ExprContinue{kw, input.eat_lifetime()});
  }
  if (input.peek_keyword("return")) {
    Span kw = *input.eat_keyword("return");
    // Unlike `break`, a brace after `return` is read as its value even where struct literals are
    // forbidden.
    ZV_TRY(value, optional_value(input, true));
    return make_expr(ExprReturn{kw, std::move(value)});
  }
  if (input.peek_keyword("become")) {
    Span kw = *input.eat_keyword("become");
    // `become` needs its operand, so a missing one is an error, not a null value.
    ZV_TRY(value, parse_expr(input, StructRule::Allowed));
    return make_expr(ExprBecome{kw, std::move(value)});
  }
  if (input.peek_group(Delimiter::Bracket)) return array_or_repeat(input);
  if (input.peek_keyword("let")) return expr_let(input, rule);
  if (input.peek_keyword("if")) return expr_if(input);
  if (input.peek_keyword("while")) return expr_while(input, std::nullopt);
  if (input.peek_keyword("for")) return expr_for(input, std::nullopt);
  if (input.peek_keyword("loop")) return expr_loop(input, std::nullopt);
  if (input.peek_keyword("match")) return expr_match(input);
  if (input.peek_keyword("yield")) {
    Span kw = *input.eat_keyword("yield");
    ZV_TRY(value, optional_value(input, true));
    return make_expr(ExprYield{kw, std::move(value)});
  }
  if (input.peek_keyword("unsafe")) return expr_unsafe(input);
  if (input.peek_keyword("const")) return expr_const_block(input);
  if (input.peek_group(Delimiter::Brace)) return expr_block(input, std::nullopt);
  if (input.peek_punct("..")) {
    ZV_TRY(limits, parse_range_limits(input));
    ZV_TRY(end, range_end(input, limits.first, rule));
    // A null left side marks a prefix range such as `..b` or a bare `..`.
    return make_expr(ExprRange{nullptr, limits.first, limits.second, std::move(end)});
  }
  if (input.peek_keyword("_")) return make_expr(ExprInfer{input.eat_ident()->span});
  if (input.peek_lifetime()) return atom_labeled(input);
  return input.error("expected an expression");
}

// An atom with its postfix operators, and the attributes before it.
ParseResult<ExprPtr> trailer_expr(ParseCursor& input, Attributes attrs, StructRule rule) {
  ZV_TRY(atom, atom_expr(input, rule));
  ZV_TRY(e, trailer_helper(input, std::move(atom)));
  if (!attrs.empty()) {
    // For `#[a] ..b` it would be unclear what the attribute belongs to, so it is refused and the
    // error covers the range operator.
    if (const ExprRange* range = e->as<ExprRange>()) {
      return SyntaxError("attributes are not allowed on range expressions starting with `..`",
                         range->op.first(), range->op.last());
    }
    prepend_attrs(*e, std::move(attrs));
  }
  return e;
}

ParseResult<ExprPtr> unary_expr(ParseCursor& input, StructRule rule) {
  // Runs of prefix operators such as `!!!x` recurse directly, and nested groups come back through
  // parse_expr, so this guard bounds the depth of both.
  DepthGuard guard(input);
  if (guard.exceeded()) return nesting_error(input);
  // An identifier or a literal has no attribute or prefix operator before it.
  if (input.peek_ident() || input.peek_literal()) return trailer_expr(input, Attributes{}, rule);
  ZV_TRY(attrs, expr_attrs(input));
  // The group's contents are one complete operand. Without this test a `-` or `&` inside the group
  // would be taken for a prefix operator standing before it.
  if (input.peek_invisible_group()) return trailer_expr(input, std::move(attrs), rule);
  // For `&&x` the first `&` is eaten here and the operand starts with the second, which gives a
  // reference to a reference.
  if (input.peek_punct("&")) {
    Span and_token = input.eat_punct("&")->first();
    // `raw` is an ordinary name unless `mut` or `const` follows, so `&raw` still borrows a
    // variable called `raw`.
    if (input.peek_keyword("raw") &&
        (ahead(input, 1).peek_keyword("mut") || ahead(input, 1).peek_keyword("const"))) {
      Span raw_kw = input.eat_ident()->span;
      std::optional<Span> mut_kw = input.eat_keyword("mut");
      Span mutability;
      if (mut_kw) {
        mutability = *mut_kw;
      } else {
        ZV_TRY(const_kw, parse_keyword(input, "const"));
        mutability = const_kw;
      }
      ZV_TRY(operand, unary_expr(input, rule));
      return make_expr(
          ExprRawAddr{and_token, raw_kw, mutability, mut_kw.has_value(), std::move(operand)},
          std::move(attrs));
    }
    std::optional<Span> mut_kw = input.eat_keyword("mut");
    ZV_TRY(operand, unary_expr(input, rule));
    return make_expr(ExprReference{and_token, mut_kw, std::move(operand)}, std::move(attrs));
  }
  if (const Punct* p = input.peek_punct_char();
      p && (p->ch == '*' || p->ch == '!' || p->ch == '-')) {
    UnaryOp op = p->ch == '*' ? UnaryOp::Deref : p->ch == '!' ? UnaryOp::Not : UnaryOp::Neg;
    Span span = p->span;
    input.eat_punct(std::string_view(&p->ch, 1));
    // The operand is another prefix operand with its postfix operators, not a binary expression:
    // `-a * b` is `(-a) * b`, while `-a.b()` negates the result of the call.
    ZV_TRY(operand, unary_expr(input, rule));
    return make_expr(ExprUnary{op, span, std::move(operand)}, std::move(attrs));
  }
  return trailer_expr(input, std::move(attrs), rule);
}

bool block_like(const Expr& expr) {
  // Invisible groups are looked through, so a grouped `match` behaves like a bare one. Macros,
  // async blocks and struct literals are not block-like although they may end in a brace.
  const Expr* e = &expr;
  while (const ExprGroup* g = e->as<ExprGroup>()) e = g->expr.get();
  return e->is<ExprIf>() || e->is<ExprWhile>() || e->is<ExprForLoop>() || e->is<ExprLoop>() ||
         e->is<ExprMatch>() || e->is<ExprTryBlock>() || e->is<ExprUnsafe>() || e->is<ExprConst>() ||
         e->is<ExprBlock>();
}

}  // namespace

std::string_view binary_op_text(BinaryOp op) { return info_of(op).text; }

// Builds a path of one segment with no leading `::`, as needed for shorthand struct fields.
PathPtr path_from_ident(const Ident& ident) {
  auto path = std::make_unique<Path>();
  PathSegment segment;
  segment.ident = ident;
  path->segments.push_back(std::move(segment));
  return path;
}

ParseResult<ExpressionTree> parse_expr(ParseCursor& input) {
  return parse_expr(input, StructRule::Allowed);
}

ParseResult<ExprPtr> parse_expr(ParseCursor& input, StructRule rule) {
  // Reads the first operand and lets climb attach the operators. Jump as the base sets no lower
  // limit on them, so the expression runs until climb finds no operator it can take.
  ZV_TRY(lhs, unary_expr(input, rule));
  return climb(input, std::move(lhs), rule, Prec::Jump);
}

bool can_begin_expr(const ParseCursor& input) {
  // Keywords count as possible starts too, apart from `as`; one that begins no expression is then
  // reported by atom_expr. The raw identifier `r#as` is an ordinary name.
  if (const Ident* ident = input.peek_ident()) return ident->is_raw || ident->text != "as";
  if (input.peek_any_group() || input.peek_literal() || input.peek_lifetime()) return true;
  const Punct* p = input.peek_punct_char();
  if (!p) return false;
  switch (p->ch) {
    case '!':
      // The cases below separate a prefix operator from a binary one with the same first
      // character: `return !x` has a value, but in `return != x` the `!=` cannot begin one.
      return !input.peek_punct("!=");
    case '-':
      return !input.peek_punct("-=") && !input.peek_punct("->");
    case '*':
      return !input.peek_punct("*=");
    case '|':
      return !input.peek_punct("|=");
    case '&':
      return !input.peek_punct("&=");
    case '.':
      return input.peek_punct("..");
    case '<':
      // `<` and `<<` can both open qualified paths, the second one a nested path.
      return !input.peek_punct("<=") && !input.peek_punct("<<=");
    case ':':
      return input.peek_punct("::");
    case '#':
      return true;
    default:
      return false;
  }
}

ParseResult<ExprPtr> parse_stmt_expr(ParseCursor& input, Attributes outer) {
  DepthGuard guard(input);
  if (guard.exceeded()) return nesting_error(input);
  ZV_TRY(attrs, expr_attrs(input));
  // Attributes the caller has already read come first, followed by those found here, in source
  // order.
  for (Attribute& a : attrs) outer.push_back(std::move(a));
  ExprPtr e;
  if (input.peek_invisible_group()) {
    ZV_TRY(atom, expr_group(input, StructRule::Allowed));
    // A grouped block-like expression takes no postfix operators yet; the shared test for `.` and
    // `?` near the end decides for it as for the ungrouped forms.
    if (!block_like(*atom)) {
      ZV_TRY(trailed, trailer_helper(input, std::move(atom)));
      e = std::move(trailed);
    } else {
      e = std::move(atom);
    }
  } else if (input.peek_plain_ident()) {
    // No keyword: none of the statement-like forms below.
    ZV_TRY(x, unary_expr(input, StructRule::Allowed));
    e = std::move(x);
  } else if (input.peek_keyword("if")) {
    ZV_TRY(x, expr_if(input));
    e = std::move(x);
  } else if (input.peek_keyword("while")) {
    ZV_TRY(x, expr_while(input, std::nullopt));
    e = std::move(x);
  } else if (input.peek_keyword("for") && !starts_generic_params_after_keyword(input)) {
    ZV_TRY(x, expr_for(input, std::nullopt));
    e = std::move(x);
  } else if (input.peek_keyword("loop")) {
    ZV_TRY(x, expr_loop(input, std::nullopt));
    e = std::move(x);
  } else if (input.peek_keyword("match")) {
    ZV_TRY(x, expr_match(input));
    e = std::move(x);
  } else if (input.peek_keyword("try") && ahead(input, 1).peek_group(Delimiter::Brace)) {
    ZV_TRY(x, expr_try_block(input));
    e = std::move(x);
  } else if (input.peek_keyword("unsafe")) {
    ZV_TRY(x, expr_unsafe(input));
    e = std::move(x);
  } else if (input.peek_keyword("const") && ahead(input, 1).peek_group(Delimiter::Brace)) {
    ZV_TRY(x, expr_const_block(input));
    e = std::move(x);
  } else if (input.peek_group(Delimiter::Brace)) {
    ZV_TRY(x, expr_block(input, std::nullopt));
    e = std::move(x);
  } else if (input.peek_lifetime()) {
    ZV_TRY(x, atom_labeled(input));
    e = std::move(x);
  } else {
    ZV_TRY(x, unary_expr(input, StructRule::Allowed));
    e = std::move(x);
  }

  // An ordinary expression continues with operators as in parse_expr. Attributes are attached
  // first, so in `#[a] x + y` they belong to `x` and not to the sum.
  if (!block_like(*e)) {
    prepend_attrs(*e, std::move(outer));
    return climb(input, std::move(e), StructRule::Allowed, Prec::Jump);
  }
  // A block-like expression ends the statement unless `.` or `?` follows. `match x {}.f()` goes
  // on, but in `if c {} *p = 1` the `*` starts the next statement, and parentheses after the block
  // do not make a call.
  if (peek_dot(input) || input.peek_punct("?")) {
    ZV_TRY(trailed, trailer_helper(input, std::move(e)));
    prepend_attrs(*trailed, std::move(outer));
    return climb(input, std::move(trailed), StructRule::Allowed, Prec::Jump);
  }
  prepend_attrs(*e, std::move(outer));
  return e;
}

bool ends_with_brace(const Expr& expr) {
  const Expr* e = &expr;
  for (;;) {
    // The loop follows the rightmost operand down: for `a = b + S {}` it goes from the assignment
    // to the sum to the struct literal and returns true.
    if (e->is<ExprAsync>() || e->is<ExprBlock>() || e->is<ExprConst>() || e->is<ExprForLoop>() ||
        e->is<ExprIf>() || e->is<ExprLoop>() || e->is<ExprMatch>() || e->is<ExprStruct>() ||
        e->is<ExprTryBlock>() || e->is<ExprUnsafe>() || e->is<ExprWhile>()) {
      return true;
    }
    const Expr* next = nullptr;
    if (auto* x = e->as<ExprAssign>()) next = x->rhs.get();
    if (auto* x = e->as<ExprBinary>()) next = x->rhs.get();
    if (auto* x = e->as<ExprBreak>()) next = x->value.get();
    // The last token of a cast belongs to its type, so the question is passed on.
    if (auto* x = e->as<ExprCast>()) return type_ends_with_brace(*x->type);
    if (auto* x = e->as<ExprClosure>()) next = x->body.get();
    if (auto* x = e->as<ExprLet>()) next = x->expr.get();
    if (auto* x = e->as<ExprMacro>()) return x->tokens.delimiter == Delimiter::Brace;
    if (auto* x = e->as<ExprRange>()) next = x->end.get();
    if (auto* x = e->as<ExprRawAddr>()) next = x->expr.get();
    if (auto* x = e->as<ExprReference>()) next = x->expr.get();
    if (auto* x = e->as<ExprReturn>()) next = x->value.get();
    if (auto* x = e->as<ExprUnary>()) next = x->expr.get();
    if (auto* x = e->as<ExprYield>()) next = x->value.get();
    if (auto* x = e->as<ExprBecome>()) next = x->expr.get();
    if (auto* x = e->as<ExprVerbatim>()) {
      // Verbatim tokens have no structure to follow, so the last token tree decides. A `builtin #
      // name(...)` ends in parentheses and gives false.
      const auto& trees = x->tokens.trees();
      return !trees.empty() && trees.back().group() &&
             trees.back().group()->delimiter == Delimiter::Brace;
    }
    // Null covers the kinds that are not followed, such as calls, and those with an absent
    // operand, such as `a..` or a bare `return`.
    if (!next) return false;
    e = next;
  }
}

bool needs_semicolon(const Expr& expr) {
  // `m! {}` can stand as a statement by itself, while `m!()` and `m![]` need the semicolon. Unlike
  // block_like, this function does not look through invisible groups.
  if (const ExprMacro* m = expr.as<ExprMacro>()) return m->tokens.delimiter != Delimiter::Brace;
  return !(expr.is<ExprIf>() || expr.is<ExprMatch>() || expr.is<ExprBlock>() ||
           expr.is<ExprUnsafe>() || expr.is<ExprWhile>() || expr.is<ExprLoop>() ||
           expr.is<ExprForLoop>() || expr.is<ExprTryBlock>() || expr.is<ExprConst>());
}

ParseResult<MatchArm> MatchArm::parse(ParseCursor& input) {
  MatchArm arm;
  ZV_TRY(attrs, parse_outer_attrs(input));
  arm.attrs = std::move(attrs);
  ZV_TRY(pattern, parse_pattern_multi(input));
  arm.pattern = std::move(pattern);
  if (input.peek_keyword("if")) {
    arm.if_kw = input.eat_keyword("if");
    // Struct literals are allowed because a guard is ended by `=>`, not by a brace.
    ZV_TRY(guard, parse_expr(input, StructRule::Allowed));
    arm.guard = std::move(guard);
  }
  ZV_TRY(arrow, parse_punct(input, "=>"));
  arm.fat_arrow = arrow;
  // Parsed like a statement so that a block body ends at its brace: in `0 => {} -1 => {}` the `-1`
  // is the next arm's pattern, not a subtraction.
  ZV_TRY(body, parse_stmt_expr(input, {}));
  arm.body = std::move(body);
  // A comma is required before another arm unless the body is block-like
  // (the statement list, where a braced macro does not count).
  bool requires_comma = arm.body->is<ExprMacro>() || needs_semicolon(*arm.body);
  // The last arm may omit the comma whatever its body is. A macro body needs one before another
  // arm even when it is written with braces.
  if (requires_comma && !input.at_end()) {
    ZV_TRY(comma, parse_punct(input, ","));
    arm.comma = comma.first();
  } else if (std::optional<PunctSpans> comma = input.eat_punct(",")) {
    // After a block-like body, or at the end of the arms, a comma is optional but is still kept in
    // the tree when present.
    arm.comma = comma->first();
  }
  return arm;
}

}  // namespace zorvane
