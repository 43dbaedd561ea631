// Patterns.
#include "syntax/parse_pattern.h"

#include <string>

#include "literal/literal.h"
#include "syntax/parse_path.h"
#include "syntax/parser.h"

namespace zorvane {

namespace {

// The alternatives of a pattern, in the order they are tested; `const` is
// named twice because it is tested twice. The `..` is not named when the
// token is `...`, whose first two characters pass that test.
constexpr std::string_view kPatternSet =
    "expected one of: identifier, `::`, `<`, `_`, literal, `const`, `ref`, `mut`, `&`, "
    "parentheses, square brackets, `..`, `const`";
constexpr std::string_view kPatternSetAtDot3 =
    "expected one of: identifier, `::`, `<`, `_`, literal, `const`, `ref`, `mut`, `&`, "
    "parentheses, square brackets, `const`";
constexpr std::string_view kRangeBoundSet =
    "expected one of: literal, identifier, `::`, `<`, `self`, `Self`, `super`, `crate`, `const`";

// The element lists of tuples, tuple structs and slices: patterns with
// alternatives separated by `,` up to the end of the group. `check` runs on
// each element before it is stored.
template <typename Check>
ParseStatus parse_elements(ParseCursor& content, Punctuated<PatternPtr>& elems, Check check) {
  // An empty group passes, and so does a trailing comma, because the end is tested before each
  // element and again before a comma is required.
  while (!content.at_end()) {
    ZV_TRY(elem, parse_pattern_multi(content));
    ZV_CHECK(check(*elem));
    elems.items.push_back(std::move(elem));
    if (content.at_end()) break;
    ZV_TRY(comma, parse_punct(content, ","));
    elems.separators.push_back(comma.first());
  }
  return Unit{};
}

// Used for tuple structs, where an open range such as `A(1..)` is accepted, unlike in slices.
ParseStatus accept_any(const Pattern&) { return Unit{}; }

// A range bound, or null where the bound is left out: at the end, before
// `|`, `=`, `:` (not `::`), `,`, `;` or `if`.
ParseResult<ExprPtr> parse_range_bound(ParseCursor& input) {
  if (input.peek_literal()) return parse_literal_expr(input);
  // `=` also matches the start of `=>`, so in a match arm `0.. => x` the range ends before the
  // arrow. Null is a success that means no bound, and the callers decide whether it may be
  // missing.
  if (input.at_end() || input.peek_punct("|") || input.peek_punct("=") ||
      (input.peek_punct(":") && !input.peek_punct("::")) || input.peek_punct(",") ||
      input.peek_punct(";") || input.peek_keyword("if")) {
    return ExprPtr{};
  }
  if (peek_any_literal(input)) return parse_literal_expr(input);
  if (input.peek_plain_ident() || input.peek_punct("::") || input.peek_punct("<") ||
      input.peek_keyword("self") || input.peek_keyword("Self") || input.peek_keyword("super") ||
      input.peek_keyword("crate")) {
    ZV_TRY(path, parse_expr_path(input));
    return make_expr(ExprPath{std::move(path)});
  }
  if (std::optional<Span> const_kw = input.eat_keyword("const")) {
    ZV_TRY(block, parse_block(input, true));
    return make_expr(ExprConst{*const_kw, std::move(block)});
  }
  return input.error(kRangeBoundSet);
}

// `..`, `..=` or `...` (read as `..=`) after a range start.
PatRange range_operator(ParseCursor& input) {
  PatRange range;
  // The longer operators are tried first, because `..` matches the start of both. The last branch
  // dereferences without a check, so callers must have peeked `..`.
  if (std::optional<PunctSpans> op = input.eat_punct("..=")) {
    range.limits = PatRangeLimits::Closed;
    range.op = *op;
  } else if (std::optional<PunctSpans> dot3 = input.eat_punct("...")) {
    range.limits = PatRangeLimits::Closed;
    range.op = *dot3;
    range.dot3 = true;
  } else {
    range.limits = PatRangeLimits::HalfOpen;
    range.op = *input.eat_punct("..");
  }
  return range;
}

// The rest of a range after its start; `..=` and `...` need an end.
ParseResult<PatternPtr> parse_range_rest(ParseCursor& input, ExprPtr start) {
  PatRange range = range_operator(input);
  range.start = std::move(start);
  ZV_TRY(end, parse_range_bound(input));
  // `1..` passes with a null end, while `1..=` before a `|` or the end of the group fails.
  if (!end && range.limits == PatRangeLimits::Closed) {
    return input.error("expected range upper bound");
  }
  range.end = std::move(end);
  return make_pattern(std::move(range));
}

// An integer member of a struct pattern (`0: p`), negative numbers
// included so that they get the number's own message. Sets `member` and
// returns the index, whose `error` tells why it is none.
std::optional<TupleIndex> eat_index_member(ParseCursor& input, FieldMember& member) {
  // `input` moves once the text is known to be an integer, so for `1.5` or `true` the caller still
  // stands at the token and gives its own error.
  ParseCursor ahead = input;
  std::optional<AnyLiteral> literal = ahead.eat_any_literal();
  if (!literal || !literal->literal) return std::nullopt;
  std::string text = literal->minus ? "-" : "";
  text += literal->literal->text();
  if (literal_kind(text) != LiteralKind::Integer) return std::nullopt;
  input = ahead;
  TupleIndex index = parse_tuple_index(text);
  member = FieldMember{index.value, literal->span()};
  return index;
}

// `Path { fields }`
ParseResult<PatternPtr> parse_struct(ParseCursor& input, PathPtr path) {
  PatStruct pat;
  pat.path = std::move(path);
  ParseCursor content = *input.enter_group(Delimiter::Brace, &pat.brace);
  while (!content.at_end()) {
    ZV_TRY(attrs, parse_outer_attrs(content));
    if (std::optional<PunctSpans> dot2 = content.eat_punct("..")) {
      // `..` ends the field list whatever follows it. Attributes read before it go to the rest
      // node, and one comma after it is kept there.
      PatStructRest rest{std::move(attrs), *dot2, std::nullopt};
      if (std::optional<PunctSpans> comma = content.eat_punct(",")) rest.comma = comma->first();
      pat.rest = std::move(rest);
      break;
    }
    FieldPat field;
    field.attrs = std::move(attrs);
    field.box_kw = content.eat_keyword("box");
    field.ref_kw = content.eat_keyword("ref");
    field.mut_kw = content.eat_keyword("mut");
    // Any of `box`, `ref` and `mut` makes this a shorthand binding, so an identifier must follow
    // and `ref 0` fails in parse_ident.
    bool modified = field.box_kw || field.ref_kw || field.mut_kw;
    bool named = true;
    if (modified || content.peek_plain_ident()) {
      ZV_TRY(ident, parse_ident(content));
      Span span = ident.span;
      field.member = FieldMember{std::move(ident), span};
    } else if (std::optional<TupleIndex> index = eat_index_member(content, field.member)) {
      // The error is raised at the member's span, so it points at the number and not at the token
      // after it.
      if (index->error) return SyntaxError(index->error, field.member.span);
      named = false;
    } else {
      return content.error("expected identifier or integer");
    }
    // `a: p` has a subpattern, `a` or `ref a` is a shorthand without one, and an index needs the
    // colon because `0` gives no name to bind. In `ref a: p` the colon is left unread and fails as
    // a missing comma.
    if ((!modified && content.peek_punct(":")) || !named) {
      ZV_TRY(colon, parse_punct(content, ":"));
      field.colon = colon.first();
      ZV_TRY(sub, parse_pattern_multi(content));
      field.pat = std::move(sub);
    }
    pat.fields.items.push_back(std::move(field));
    if (content.at_end()) break;
    ZV_TRY(comma, parse_punct(content, ","));
    pat.fields.separators.push_back(comma.first());
  }
  content.finish_group();
  return make_pattern(std::move(pat));
}

// A pattern that starts with a path: macro, struct, tuple struct, range or
// plain path.
ParseResult<PatternPtr> parse_path_based(ParseCursor& input) {
  ZV_TRY(path, parse_expr_path(input));
  // `!=` also begins with `!` and is ruled out. A path that is not plain falls through to the
  // tests below, leaving the `!` unread.
  if (input.peek_punct("!") && !input.peek_punct("!=") && path->is_plain()) {
    MacroCall mac;
    mac.bang = input.eat_punct("!")->first();
    ZV_TRY(group, parse_macro_group(input));
    mac.path = std::move(path);
    mac.tokens = std::move(group);
    return make_pattern(PatMacro{std::move(mac)});
  }
  if (input.peek_group(Delimiter::Brace)) return parse_struct(input, std::move(path));
  if (input.peek_group(Delimiter::Parenthesis)) {
    PatTupleStruct pat;
    pat.path = std::move(path);
    ParseCursor content = *input.enter_group(Delimiter::Parenthesis, &pat.paren);
    ZV_CHECK(parse_elements(content, pat.elems, accept_any));
    return make_pattern(std::move(pat));
  }
  // The prefix test covers `..=` and `...` as well; range_operator sorts them out.
  if (input.peek_punct("..")) return parse_range_rest(input, make_expr(ExprPath{std::move(path)}));
  return make_pattern(PatPath{std::move(path)});
}

// A literal, a negative number or a const block, and a range from it.
ParseResult<PatternPtr> parse_literal_or_range(ParseCursor& input) {
  ZV_TRY(start, parse_range_bound(input));
  if (!start) return input.error(kRangeBoundSet);
  if (input.peek_punct("..")) return parse_range_rest(input, std::move(start));
  // A const block gets a node of its own when it stands alone; as the start of a range, as in
  // `const { 1 }..2`, it was handled above like any other bound.
  if (start->is<ExprConst>()) return make_pattern(PatConst{std::move(start)});
  return make_pattern(PatLit{std::move(start)});
}

// `ref mut name @ sub`
ParseResult<PatternPtr> parse_binding(ParseCursor& input) {
  PatIdent pat;
  pat.ref_kw = input.eat_keyword("ref");
  pat.mut_kw = input.eat_keyword("mut");
  if (input.peek_keyword("self")) {
    pat.ident = *input.eat_ident();
  } else {
    ZV_TRY(ident, parse_ident(input));
    pat.ident = std::move(ident);
  }
  if (std::optional<PunctSpans> at = input.eat_punct("@")) {
    pat.at = at->first();
    // parse_pattern does not read `|`, so `x @ A | B` groups as `(x @ A) | B`; binding either case
    // to `x` takes `x @ (A | B)`.
    ZV_TRY(sub, parse_pattern(input));
    pat.subpat = std::move(sub);
  }
  return make_pattern(std::move(pat));
}

// `(p)`, `(p,)`, `(a, b)`, `()`, `(..)`
ParseResult<PatternPtr> parse_paren_or_tuple(ParseCursor& input) {
  DelimSpan paren;
  ParseCursor content = *input.enter_group(Delimiter::Parenthesis, &paren);
  PatTuple tuple{paren, {}};
  while (!content.at_end()) {
    ZV_TRY(elem, parse_pattern_multi(content));
    if (content.at_end()) {
      // `elems` is still empty when the first element is also the last and no comma followed,
      // which makes `(p)` a parenthesised pattern. `(p,)` has gone through the comma step and
      // stays a tuple, and `(..)` is a tuple that holds the rest pattern.
      if (tuple.elems.empty() && !elem->is<PatRest>()) {
        return make_pattern(PatParen{paren, std::move(elem)});
      }
      tuple.elems.items.push_back(std::move(elem));
      break;
    }
    tuple.elems.items.push_back(std::move(elem));
    ZV_TRY(comma, parse_punct(content, ","));
    tuple.elems.separators.push_back(comma.first());
  }
  return make_pattern(std::move(tuple));
}

// A range with an open end inside a slice must be parenthesised.
ParseStatus check_slice_element(const Pattern& elem) {
  const PatRange* range = elem.as<PatRange>();
  // A range with both ends passes, and so does a lone `..`, which is a PatRest and not a PatRange.
  // `(1..)` passes because the element is then a PatParen.
  if (!range || (range->start && range->end)) return Unit{};
  Span first = range->op.first();
  // `..` has two characters and the closed operators three, so the last span is at index 1 or 2
  // and the error covers the whole operator.
  Span last = range->limits == PatRangeLimits::HalfOpen ? range->op.spans[1] : range->op.spans[2];
  return SyntaxError("range pattern is not allowed unparenthesized inside slice pattern", first,
                     last);
}

// `..`, `..=end`, `..end`
ParseResult<PatternPtr> parse_half_open(ParseCursor& input) {
  PatRange range;
  // `...` has no branch here; parse_pattern turns it away before calling, or it would be read as
  // `..` with a `.` left over.
  if (std::optional<PunctSpans> op = input.eat_punct("..=")) {
    range.limits = PatRangeLimits::Closed;
    range.op = *op;
  } else {
    range.limits = PatRangeLimits::HalfOpen;
    range.op = *input.eat_punct("..");
  }
  ZV_TRY(end, parse_range_bound(input));
  if (end) {
    range.end = std::move(end);
    return make_pattern(std::move(range));
  }
  if (range.limits == PatRangeLimits::Closed) return input.error("expected range upper bound");
  // Without an end, `..` is not a range but the rest pattern, as in `(a, ..)`.
  return make_pattern(PatRest{range.op});
}

// Decides by the token after a name whether it is a path or a binding: `A(x)`, `A::B` and `A..B`
// are paths, while a lone `x` or `x @ p` is left to parse_binding, even if `x` happens to name a
// constant.
bool starts_path_pattern(const ParseCursor& input) {
  if (input.peek_plain_ident()) {
    ParseCursor ahead = input;
    ahead.eat_ident();
    return ahead.peek_punct("::") || ahead.peek_punct("!") || ahead.peek_group(Delimiter::Brace) ||
           ahead.peek_group(Delimiter::Parenthesis) || ahead.peek_punct("..");
  }
  // `self` counts as a path when `::` follows, as in `self::A`; otherwise parse_pattern reads it
  // as a binding.
  if (input.peek_keyword("self")) {
    ParseCursor ahead = input;
    ahead.eat_ident();
    return ahead.peek_punct("::");
  }
  return input.peek_punct("::") || input.peek_punct("<") || input.peek_keyword("Self") ||
         input.peek_keyword("super") || input.peek_keyword("crate");
}

}  // namespace

// The order of the tests matters: the path test runs before the binding test, which would take the
// `A` of `A::B` as a name and leave the rest. Nested patterns behind `&`, `box`, `@` and inside
// groups come back here, so this one guard bounds their depth.
ParseResult<PatternPtr> parse_pattern(ParseCursor& input) {
  DepthGuard guard(input);
  if (guard.exceeded()) return nesting_error(input);
  if (input.peek_literal()) return parse_literal_or_range(input);
  if (starts_path_pattern(input)) return parse_path_based(input);
  if (std::optional<Span> underscore = input.eat_keyword("_")) {
    return make_pattern(PatWild{*underscore});
  }
  if (std::optional<Span> box_kw = input.eat_keyword("box")) {
    ZV_TRY(inner, parse_pattern(input));
    return make_pattern(PatBox{*box_kw, std::move(inner)});
  }
  // `-` is tested on its own too, so a minus without a number after it gets the error text for
  // range bounds instead of the one for patterns.
  if (input.peek_punct("-") || peek_any_literal(input) || input.peek_keyword("const")) {
    return parse_literal_or_range(input);
  }
  if (input.peek_keyword("ref") || input.peek_keyword("mut") || input.peek_keyword("self") ||
      input.peek_plain_ident()) {
    return parse_binding(input);
  }
  if (std::optional<PunctSpans> and_token = input.eat_punct("&")) {
    PatReference pat;
    pat.and_token = and_token->first();
    // A `mut` right after `&` belongs to the reference: `&mut x` matches a mutable reference, and
    // a mutable binding behind `&` takes `&(mut x)`.
    pat.mut_kw = input.eat_keyword("mut");
    ZV_TRY(inner, parse_pattern(input));
    pat.pat = std::move(inner);
    return make_pattern(std::move(pat));
  }
  if (input.peek_group(Delimiter::Parenthesis)) return parse_paren_or_tuple(input);
  DelimSpan bracket;
  if (std::optional<ParseCursor> content = input.enter_group(Delimiter::Bracket, &bracket)) {
    PatSlice slice{bracket, {}};
    ZV_CHECK(parse_elements(*content, slice.elems, check_slice_element));
    return make_pattern(std::move(slice));
  }
  if (input.peek_punct("..")) {
    // `...` passes the `..` test, but it is accepted after a range start and not as the beginning
    // of a pattern.
    if (input.peek_punct("...")) return input.error(kPatternSetAtDot3);
    return parse_half_open(input);
  }
  return input.error(kPatternSet);
}

ParseResult<PatternPtr> parse_pattern_multi(ParseCursor& input) {
  std::optional<PunctSpans> leading = input.eat_punct("|");
  ZV_TRY(first, parse_pattern(input));
  auto peek_vert = [&] {
    // `||` and `|=` begin with `|` but are operators of their own, so they end the alternatives
    // instead of separating them.
    return input.peek_punct("|") && !input.peek_punct("||") && !input.peek_punct("|=");
  };
  // A single pattern is returned as it is, so `A` gets no PatOr around it; `| A` becomes a PatOr
  // with one case, which keeps the position of the leading `|`.
  if (!leading && !peek_vert()) return first;
  PatOr pat;
  if (leading) pat.leading_vert = leading->first();
  pat.cases.items.push_back(std::move(first));
  while (peek_vert()) {
    pat.cases.separators.push_back(input.eat_punct("|")->first());
    ZV_TRY(next, parse_pattern(input));
    pat.cases.items.push_back(std::move(next));
  }
  return make_pattern(std::move(pat));
}

}  // namespace zorvane
