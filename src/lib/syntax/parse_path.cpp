// Paths, generic arguments, const arguments and macro delimiters.
#include "syntax/parse_path.h"

#include "syntax/parse_generics.h"
#include "syntax/parse_type.h"
#include "syntax/parser.h"

namespace zorvane {

namespace {

// `self`, `super`, `crate` and `try` are segments of their own and never
// take generic arguments.
bool peek_bare_segment(const ParseCursor& input) {
  return input.peek_keyword("self") || input.peek_keyword("super") || input.peek_keyword("crate") ||
         input.peek_keyword("try");
}

// Fills `segment`, made in place at the end of its path (an error drops the
// whole path).
ParseStatus parse_segment(ParseCursor& input, PathStyle style, PathSegment& segment) {
  if (input.peek_plain_ident()) {
    segment.ident = *input.eat_ident();
  } else if (peek_bare_segment(input)) {
    segment.ident = *input.eat_ident();
    return Unit{};
  } else if (input.peek_keyword("Self")) {
    // Unlike the bare keywords above, `Self` goes on to the argument check, so `Self::<T>` is read
    // with its arguments.
    segment.ident = *input.eat_ident();
  } else {
    ZV_TRY(ident, parse_ident(input));
    segment.ident = std::move(ident);
  }
  // peek_punct matches prefixes, so `<=` and `<<=` are ruled out by hand. `<<` still opens
  // arguments: in `A<<T as B>::C>` the first `<` starts the list and the second a qualified path.
  bool angle = style == PathStyle::Type && input.peek_punct("<") && !input.peek_punct("<=") &&
               !input.peek_punct("<<=");
  if (!angle) {
    // The `::` is taken on a copy, because without a `<` after it, it belongs to the next segment,
    // which parse_path_rest reads.
    ParseCursor ahead = input;
    if (!ahead.eat_punct("::") || !ahead.peek_punct("<")) return Unit{};
    segment.args_colon2 = input.eat_punct("::");
  }
  ZV_TRY(args, parse_generic_args(input));
  segment.args = std::move(args);
  return Unit{};
}

// Sorts an argument by its start: lifetime, literal or block, then type. A bare identifier `N` is
// read as a type even where a const is meant, since the tokens do not tell them apart.
ParseResult<GenericArg> parse_generic_arg(ParseCursor& input) {
  {
    // A lifetime followed by `+` starts a type such as `'a + A`, so `input` stays where it was in
    // that case.
    ParseCursor ahead = input;
    if (std::optional<Lifetime> lifetime = ahead.eat_lifetime();
        lifetime && !ahead.peek_punct("+")) {
      input = ahead;
      return GenericArg{std::move(*lifetime)};
    }
  }
  if (peek_any_literal(input) || input.peek_group(Delimiter::Brace)) {
    ZV_TRY(value, parse_const_arg(input));
    return GenericArg{ConstArg{std::move(value)}};
  }
  ZV_TRY(type, parse_type(input));
  // A lone segment may name an associated item: `Item = T`, `N = 3`,
  // `Item: Bound`.
  TypePath* type_path = type->as<TypePath>();
  // The name is read as a type first and taken apart afterwards. Qualified, longer, `::`-led or
  // parenthesised paths are returned as types, so a `=` after them fails as a missing comma in
  // parse_generic_args.
  if (!type_path || type_path->path->qself || type_path->path->segments.size() != 1 ||
      type_path->path->has_leading_colon() ||
      std::holds_alternative<ParenthesizedArgs>(type_path->path->segments[0].args)) {
    return GenericArg{std::move(type)};
  }
  bool eq = input.peek_punct("=");
  if (!eq && !input.peek_punct(":")) return GenericArg{std::move(type)};
  PathSegment& segment = type_path->path->segments[0];
  GenericArgsPtr generics;
  if (GenericArgsPtr* args = std::get_if<GenericArgsPtr>(&segment.args))
    generics = std::move(*args);
  // From here the type's path is a moved-from shell: its name and any arguments, as in `Item<'a> =
  // T`, go into the new node.
  Ident ident = std::move(segment.ident);
  if (eq) {
    Span eq_span = input.eat_punct("=")->first();
    if (peek_any_literal(input) || input.peek_group(Delimiter::Brace)) {
      ZV_TRY(value, parse_const_arg(input));
      return GenericArg{
          AssocConst{std::move(ident), std::move(generics), eq_span, std::move(value)}};
    }
    ZV_TRY(assoc, parse_type(input));
    return GenericArg{AssocType{std::move(ident), std::move(generics), eq_span, std::move(assoc)}};
  }
  Constraint constraint{std::move(ident), std::move(generics), input.eat_punct(":")->first(), {}};
  const BoundRules rules{.allow_plus = true, .allow_precise_capture = false, .allow_const = true};
  while (!input.peek_punct(",") && !input.peek_punct(">")) {
    ZV_TRY(bound, parse_bound(input, rules));
    constraint.bounds.items.push_back(std::move(bound));
    std::optional<PunctSpans> plus = input.eat_punct("+");
    if (!plus) break;
    constraint.bounds.separators.push_back(plus->first());
  }
  return GenericArg{std::move(constraint)};
}

}  // namespace

// Looks past each `::` on a copy and leaves `::(` unread, which parse_trait_bound then picks up
// for `Fn::(A)`. The segment is appended before it is parsed, so after an error `path` ends in a
// partly filled one.
ParseStatus parse_path_rest(ParseCursor& input, Path& path, PathStyle style) {
  for (;;) {
    ParseCursor ahead = input;
    std::optional<PunctSpans> colon2 = ahead.eat_punct("::");
    if (!colon2 || ahead.peek_group(Delimiter::Parenthesis)) return Unit{};
    input = ahead;
    PathSegment& segment = path.segments.emplace_back();
    segment.colon2 = colon2;
    ZV_CHECK(parse_segment(input, style, segment));
  }
}

namespace {

ParseResult<PathPtr> parse_unqualified(ParseCursor& input, PathStyle style) {
  auto path = std::make_unique<Path>();
  std::optional<PunctSpans> leading = input.eat_punct("::");
  PathSegment& first = path->segments.emplace_back();
  first.colon2 = leading;
  ZV_CHECK(parse_segment(input, style, first));
  ZV_CHECK(parse_path_rest(input, *path, style));
  return path;
}

}  // namespace

ParseResult<PathPtr> parse_unqualified_path(ParseCursor& input) {
  return parse_unqualified(input, PathStyle::Type);
}

ParseResult<PathPtr> parse_path(ParseCursor& input, PathStyle style) {
  if (!input.peek_punct("<")) return parse_unqualified(input, style);
  QSelf qself;
  qself.lt = input.eat_punct("<")->first();
  ZV_TRY(self_type, parse_type(input));
  qself.self_type = std::move(self_type);
  auto path = std::make_unique<Path>();
  if (std::optional<Span> as_kw = input.eat_keyword("as")) {
    qself.as_kw = as_kw;
    ZV_TRY(trait, parse_unqualified(input, PathStyle::Type));
    path->segments = std::move(trait->segments);
    // The trait's segments come first and the position counts them: `<T as a::B>::c` gives 2, so
    // segments 0 and 1 are the trait and segment 2 is what follows `>::`.
    qself.position = static_cast<uint32_t>(path->segments.size());
  }
  ZV_TRY(gt, parse_punct(input, ">"));
  qself.gt = gt.first();
  ZV_TRY(colon2, parse_punct(input, "::"));
  path->qself = std::move(qself);
  // After `>::` the segments go on as long as `::` follows.
  std::optional<PunctSpans> separator = colon2;
  for (;;) {
    PathSegment& segment = path->segments.emplace_back();
    segment.colon2 = separator;
    ZV_CHECK(parse_segment(input, style, segment));
    // The `::` is consumed before the next segment is known, so a trailing one ends in
    // parse_segment's error.
    separator = input.eat_punct("::");
    if (!separator) return path;
  }
}

ParseResult<GenericArgsPtr> parse_generic_args(ParseCursor& input) {
  ZV_TRY(lt, parse_punct(input, "<"));
  auto args = std::make_unique<GenericArgs>();
  args->lt = lt.first();
  while (!input.peek_punct(">")) {
    ZV_TRY(arg, parse_generic_arg(input));
    args->args.items.push_back(std::move(arg));
    if (input.peek_punct(">")) break;
    ZV_TRY(comma, parse_punct(input, ","));
    args->args.separators.push_back(comma.first());
  }
  args->gt = input.eat_punct(">")->first();
  return args;
}

// An identifier gives a path of one segment and reading stops there: for `a::b` the `::b` is left
// for the caller.
ParseResult<ExprPtr> parse_const_arg(ParseCursor& input) {
  if (peek_any_literal(input)) return parse_literal_expr(input);
  if (input.peek_plain_ident()) {
    auto path = std::make_unique<Path>();
    path->segments.push_back(PathSegment{std::nullopt, *input.eat_ident(), std::nullopt, {}});
    return make_expr(ExprPath{std::move(path)});
  }
  if (input.peek_group(Delimiter::Brace)) {
    ZV_TRY(block, parse_block(input, true));
    return make_expr(ExprBlock{std::nullopt, std::move(block)});
  }
  return Alternatives(input).error();
}

// The group is copied out and skipped as one token tree, so its contents stay unparsed. A group
// with Delimiter::None counts as no delimiter.
ParseResult<Group> parse_macro_group(ParseCursor& input) {
  if (const TokenTree* tree = input.tree()) {
    if (const Group* group = tree->group(); group && group->delimiter != Delimiter::None) {
      Group copy = *group;
      input.skip_tree();
      return copy;
    }
  }
  return input.error("expected delimiter");
}

bool peek_any_literal(const ParseCursor& input) {
  ParseCursor ahead = input;
  return ahead.eat_any_literal().has_value();
}

ExprPtr parse_literal_expr(ParseCursor& input) {
  AnyLiteral literal = *input.eat_any_literal();
  ExprPtr expr =
      literal.literal ? make_expr(ExprLit{*literal.literal}) : make_expr(ExprLit{*literal.boolean});
  // `-1` becomes a unary minus around the literal `1`, so code that looks for a literal has to
  // look through the ExprUnary.
  if (!literal.minus) return expr;
  return make_expr(ExprUnary{UnaryOp::Neg, *literal.minus, std::move(expr)});
}

}  // namespace zorvane
