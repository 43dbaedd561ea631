// Generic parameters, `for<...>` binders, bounds and `use<...>` capture lists.
#include "syntax/parse_generics.h"

#include "syntax/parse_path.h"
#include "syntax/parse_type.h"
#include "syntax/parser.h"

namespace zorvane {

// Reads generic parameter lists, `for<...>` binders, where clauses and trait bounds from a token
// cursor into syntax tree nodes, keeping the separators beside the items. The list parsers loop
// over a one-item parser; type parameters and type predicates hand their bounds to parse_bound,
// which passes trait bounds on to parse_trait_bound. The tests for whether a `<` opens parameters
// work on a copy of the cursor, so a caller can ask before committing. A bound can hold a binder
// whose parameters have bounds again, so these functions recurse into each other, and parse_bound
// carries the depth check.
bool starts_generic_params(const ParseCursor& at_lt) {
  ParseCursor c = at_lt;
  if (!c.eat_punct("<")) return false;
  if (c.peek_punct(">") || c.peek_punct("#") || c.peek_keyword("const")) return true;
  if (!c.eat_lifetime()) {
    if (!c.peek_plain_ident()) return false;
    c.eat_ident();
  }
  // `<T>`, `<'a, 'b>`, `<T: X>` and `<T = X>` pass here, while `<T as X>::Y` stops at `as` and
  // `<T::A as X>::Y` at `::`, so both are left as qualified paths. peek_punct(":") also matches
  // the start of `::`, hence the extra test.
  return c.peek_punct(">") || c.peek_punct(",") || (c.peek_punct(":") && !c.peek_punct("::")) ||
         c.peek_punct("=");
}

bool starts_generic_params_after_keyword(const ParseCursor& at_keyword) {
  ParseCursor c = at_keyword;
  return c.eat_ident() && starts_generic_params(c);
}

namespace {

// `'a: 'b + 'c`
ParseResult<LifetimeParam> parse_lifetime_param(ParseCursor& input, Attributes attrs) {
  LifetimeParam param;
  param.attrs = std::move(attrs);
  // The dereference relies on the caller having peeked a lifetime, as both parameter parsers do.
  param.lifetime = *input.eat_lifetime();
  if (std::optional<PunctSpans> colon = input.eat_punct(":")) {
    param.colon = colon->first();
    // The stop tokens are tested before each bound, so an empty list (`'a:`) and a trailing `+`
    // (`'a: 'b +`) are both accepted.
    while (!input.peek_punct(",") && !input.peek_punct(">")) {
      std::optional<Lifetime> bound = input.eat_lifetime();
      if (!bound) return input.error("expected lifetime");
      param.bounds.items.push_back(std::move(*bound));
      std::optional<PunctSpans> plus = input.eat_punct("+");
      if (!plus) break;
      param.bounds.separators.push_back(plus->first());
    }
  }
  return param;
}

// `T: Bound + Other = Default`
ParseResult<TypeParam> parse_type_param(ParseCursor& input, Attributes attrs) {
  TypeParam param;
  param.attrs = std::move(attrs);
  ZV_TRY(ident, parse_ident(input));
  param.ident = std::move(ident);
  if (std::optional<PunctSpans> colon = input.eat_punct(":")) {
    param.colon = colon->first();
    const BoundRules rules{.allow_plus = true, .allow_precise_capture = false, .allow_const = true};
    // `=` is among the stop tokens because a default may follow the bounds, as in `T: A = B`. As
    // they are tested before each bound, `T:` and `T: A +` pass too.
    while (!input.at_end() && !input.peek_punct(",") && !input.peek_punct(">") &&
           !input.peek_punct("=")) {
      ZV_TRY(bound, parse_bound(input, rules));
      param.bounds.items.push_back(std::move(bound));
      std::optional<PunctSpans> plus = input.eat_punct("+");
      if (!plus) break;
      param.bounds.separators.push_back(plus->first());
    }
  }
  if (std::optional<PunctSpans> eq = input.eat_punct("=")) {
    param.eq = eq->first();
    ZV_TRY(type, parse_type(input));
    param.default_type = std::move(type);
  }
  return param;
}

// `const N: usize = 3`
ParseResult<ConstParam> parse_const_param(ParseCursor& input, Attributes attrs) {
  ConstParam param;
  param.attrs = std::move(attrs);
  param.const_kw = *input.eat_keyword("const");
  ZV_TRY(ident, parse_ident(input));
  param.ident = std::move(ident);
  ZV_TRY(colon, parse_punct(input, ":"));
  param.colon = colon.first();
  ZV_TRY(type, parse_type(input));
  param.type = std::move(type);
  if (std::optional<PunctSpans> eq = input.eat_punct("=")) {
    param.eq = eq->first();
    // The default is a const argument, not a general expression: in `= 1 + 2` reading stops after
    // the `1`, and the list parser then fails at the `+`.
    ZV_TRY(value, parse_const_arg(input));
    param.default_value = std::move(value);
  }
  return param;
}

// One parameter of a binder: identifier, lifetime or `const`, in that order.
ParseResult<GenericParam> parse_binder_param(ParseCursor& input) {
  // Attributes are read first and moved into whichever parameter follows, so attributes with no
  // parameter after them end in the error below.
  ZV_TRY(attrs, parse_outer_attrs(input));
  if (input.peek_plain_ident()) {
    ZV_TRY(param, parse_type_param(input, std::move(attrs)));
    return GenericParam{std::move(param)};
  }
  if (input.peek_lifetime()) {
    ZV_TRY(param, parse_lifetime_param(input, std::move(attrs)));
    return GenericParam{std::move(param)};
  }
  if (input.peek_keyword("const")) {
    ZV_TRY(param, parse_const_param(input, std::move(attrs)));
    return GenericParam{std::move(param)};
  }
  return input.error("expected one of: identifier, lifetime, `const`");
}

// One parameter of an item's generics: lifetime, identifier or `const`, and
// `_` silently.
ParseResult<GenericParam> parse_item_param(ParseCursor& input) {
  ZV_TRY(attrs, parse_outer_attrs(input));
  if (input.peek_lifetime()) {
    ZV_TRY(param, parse_lifetime_param(input, std::move(attrs)));
    return GenericParam{std::move(param)};
  }
  if (input.peek_plain_ident()) {
    ZV_TRY(param, parse_type_param(input, std::move(attrs)));
    return GenericParam{std::move(param)};
  }
  if (input.peek_keyword("const")) {
    ZV_TRY(param, parse_const_param(input, std::move(attrs)));
    return GenericParam{std::move(param)};
  }
  // Becomes a type parameter with neither bounds nor default read: in `_: A` the colon is left,
  // and parse_generics, which needs `,` or `>` next, fails on it.
  if (input.peek_keyword("_")) {
    TypeParam param;
    param.attrs = std::move(attrs);
    param.ident = *input.eat_ident();
    return GenericParam{std::move(param)};
  }
  return input.error("expected one of: lifetime, identifier, `const`");
}

// `use<'a, T, Self>`
ParseResult<PreciseCapture> parse_precise_capture(ParseCursor& input) {
  PreciseCapture capture;
  capture.use_kw = *input.eat_keyword("use");
  ZV_TRY(lt, parse_punct(input, "<"));
  capture.lt = lt.first();
  // Each turn takes one entry and then needs `,` or `>`. Since `>` is tested in both places,
  // `use<>` and a trailing comma pass, and both exits leave `>` as the next token for the
  // dereference after the loop.
  for (;;) {
    if (std::optional<Lifetime> lifetime = input.eat_lifetime()) {
      capture.params.items.push_back(CaptureParam{std::move(*lifetime)});
    } else if (input.peek_plain_ident() || input.peek_keyword("Self")) {
      capture.params.items.push_back(CaptureParam{*input.eat_ident()});
    } else if (input.peek_punct(">")) {
      break;
    } else {
      return input.error("expected one of: lifetime, identifier, `>`");
    }
    if (std::optional<PunctSpans> comma = input.eat_punct(",")) {
      capture.params.separators.push_back(comma->first());
    } else if (input.peek_punct(">")) {
      break;
    } else {
      return input.error("expected `,` or `>`");
    }
  }
  capture.gt = input.eat_punct(">")->first();
  return capture;
}

// `(A, B) -> C` after a bound's trait path.
ParseResult<ParenthesizedArgs> parse_parenthesized_args(ParseCursor& input,
                                                        std::optional<PunctSpans> colon2) {
  ParenthesizedArgs args;
  args.colon2 = colon2;
  // The group gets its own cursor and `input` moves past all of it, which is why the return type
  // below is read from `input`.
  ParseCursor content = *input.enter_group(Delimiter::Parenthesis, &args.paren);
  while (!content.at_end()) {
    ZV_TRY(type, parse_type(content));
    args.inputs.items.push_back(std::move(type));
    if (content.at_end()) break;
    ZV_TRY(comma, parse_punct(content, ","));
    args.inputs.separators.push_back(comma.first());
  }
  // With `+` allowed here, `Fn(A) -> B + C` would take `C` into the return type; NoPlus leaves the
  // `+` for the surrounding bound list.
  ZV_TRY(output, parse_return_type(input, TypeRule::NoPlus));
  args.output = std::move(output);
  return args;
}

}  // namespace

// Reads the parts in a fixed order: binder, const marker, `?`, a second place for a binder, then
// the path and its parenthesised arguments. A `?` together with a binder is refused after all of
// these are read, so a syntax error later in the bound is reported first.
ParseResult<TraitBound> parse_trait_bound(ParseCursor& input, bool allow_const) {
  TraitBound bound;
  ZV_TRY(lifetimes, parse_optional_bound_lifetimes(input));
  bound.lifetimes = std::move(lifetimes);
  // The brackets of `[const]` are given up once the whole bound is read.
  std::optional<ParseCursor> bracket_content;
  DelimSpan bracket;
  if (input.peek_group(Delimiter::Bracket)) {
    bracket_content = input.enter_group(Delimiter::Bracket, &bracket);
    ZV_TRY(const_kw, parse_keyword(*bracket_content, "const"));
    // The marker is read before it is refused, so the error can cover the brackets as a whole.
    if (!allow_const) return SyntaxError("`[const]` is not allowed here", bracket.entire);
    bound.constness = BoundConst{bracket, const_kw};
  } else if (std::optional<Span> const_kw = input.eat_keyword("const")) {
    if (!allow_const) return SyntaxError("`const` is not allowed here", *const_kw);
    bound.constness = BoundConst{std::nullopt, *const_kw};
  }
  if (std::optional<PunctSpans> question = input.eat_punct("?")) {
    bound.question = question->first();
    // Reading the binder of `?for<'a> A` here lets the check further down refuse it with its own
    // message.
    if (!bound.lifetimes) {
      ZV_TRY(binder, parse_optional_bound_lifetimes(input));
      bound.question_binder = std::move(binder);
    }
  }
  ZV_TRY(path, parse_unqualified_path(input));
  // Parenthesised arguments replace an empty argument list: `Fn(A)`,
  // `Fn::(A)`.
  PathSegment& last = path->segments.back();
  const GenericArgs* angle = last.angle_args();
  if (!last.has_args() || (angle && angle->args.empty())) {
    // The path parser stops before `::(`, so the `::` may still be waiting. It is taken on a copy,
    // and `input` moves when a parenthesis follows.
    ParseCursor ahead = input;
    std::optional<PunctSpans> colon2 = ahead.eat_punct("::");
    if (ahead.peek_group(Delimiter::Parenthesis)) {
      input = ahead;
      ZV_TRY(args, parse_parenthesized_args(input, colon2));
      // The `::` of an emptied `::<>` introduced arguments that are now replaced; the
      // parenthesised arguments carry their own in `colon2`.
      last.args_colon2.reset();
      last.args = std::move(args);
    }
  }
  if (bound.question && (bound.lifetimes || bound.question_binder)) {
    return SyntaxError("`for<...>` binder not allowed with `?` trait polarity modifier",
                       *bound.question);
  }
  bound.path = std::move(path);
  if (bracket_content) bracket_content->finish_group();
  return bound;
}

namespace {

// After a `+`: whether another bound follows.
bool can_start_bound(const ParseCursor& input) {
  return input.peek_ident() || input.peek_punct("::") || input.peek_punct("?") ||
         input.peek_lifetime() || input.peek_group(Delimiter::Parenthesis) ||
         input.peek_group(Delimiter::Bracket);
}

}  // namespace

ParseResult<BoundLifetimesPtr> parse_bound_lifetimes(ParseCursor& input) {
  auto binder = std::make_unique<BoundLifetimes>();
  ZV_TRY(for_kw, parse_keyword(input, "for"));
  binder->for_kw = for_kw;
  ZV_TRY(lt, parse_punct(input, "<"));
  binder->lt = lt.first();
  // `>` is tested before and after each parameter, so `for<>` and a trailing comma pass. At the
  // end of input parse_binder_param returns an error, which keeps the loop from spinning.
  while (!input.peek_punct(">")) {
    ZV_TRY(param, parse_binder_param(input));
    binder->params.items.push_back(std::move(param));
    if (input.peek_punct(">")) break;
    ZV_TRY(comma, parse_punct(input, ","));
    binder->params.separators.push_back(comma.first());
  }
  binder->gt = input.eat_punct(">")->first();
  return binder;
}

// A null pointer is a success that means no binder, so callers test the pointer itself, as
// parse_trait_bound does.
ParseResult<BoundLifetimesPtr> parse_optional_bound_lifetimes(ParseCursor& input) {
  if (!input.peek_keyword("for")) return BoundLifetimesPtr{};
  return parse_bound_lifetimes(input);
}

// An empty optional means there was no `<`, while `<>` gives a Generics without parameters, so a
// caller can tell the two apart.
ParseResult<std::optional<Generics>> parse_generics(ParseCursor& input) {
  std::optional<PunctSpans> lt = input.eat_punct("<");
  if (!lt) return std::optional<Generics>{};
  Generics generics;
  generics.lt = lt->first();
  while (!input.peek_punct(">")) {
    ZV_TRY(param, parse_item_param(input));
    generics.params.items.push_back(std::move(param));
    if (input.peek_punct(">")) break;
    ZV_TRY(comma, parse_punct(input, ","));
    generics.params.separators.push_back(comma.first());
  }
  generics.gt = input.eat_punct(">")->first();
  return std::optional<Generics>(std::move(generics));
}

namespace {

// Where the predicates of a where clause, or the bounds of one, end.
bool at_where_end(const ParseCursor& input) {
  // One stop set serves both the predicates and the bounds within one, so `where T: {` and `where
  // T: A + {` end without an error. `::` is kept out of the colon test because a type or bound may
  // begin with it.
  return input.at_end() || input.peek_group(Delimiter::Brace) || input.peek_punct(",") ||
         input.peek_punct(";") || (input.peek_punct(":") && !input.peek_punct("::")) ||
         input.peek_punct("=");
}

ParseResult<WherePredicate> parse_where_predicate(ParseCursor& input) {
  {
    // A lifetime makes a lifetime predicate when a colon comes next. Otherwise the copy is dropped
    // and the tokens are read again as a type, which may start with a lifetime as in `'a + A: B`.
    ParseCursor ahead = input;
    if (std::optional<Lifetime> lifetime = ahead.eat_lifetime();
        lifetime && ahead.peek_punct(":")) {
      input = ahead;
      PredicateLifetime predicate{std::move(*lifetime), input.eat_punct(":")->first(), {}};
      // A second `:` ends the list too.
      while (!at_where_end(input) && !input.peek_punct(":")) {
        std::optional<Lifetime> bound = input.eat_lifetime();
        if (!bound) return input.error("expected lifetime");
        predicate.bounds.items.push_back(std::move(*bound));
        std::optional<PunctSpans> plus = input.eat_punct("+");
        if (!plus) break;
        predicate.bounds.separators.push_back(plus->first());
      }
      return WherePredicate{std::move(predicate)};
    }
  }
  PredicateType predicate;
  // This binder covers the whole predicate, as in `for<'a> T: A`; one after the colon belongs to a
  // single bound and is read by parse_trait_bound.
  ZV_TRY(lifetimes, parse_optional_bound_lifetimes(input));
  predicate.lifetimes = std::move(lifetimes);
  ZV_TRY(bounded, parse_type(input));
  predicate.bounded = std::move(bounded);
  ZV_TRY(colon, parse_punct(input, ":"));
  predicate.colon = colon.first();
  const BoundRules rules{.allow_plus = true, .allow_precise_capture = false, .allow_const = true};
  while (!at_where_end(input)) {
    ZV_TRY(bound, parse_bound(input, rules));
    predicate.bounds.items.push_back(std::move(bound));
    std::optional<PunctSpans> plus = input.eat_punct("+");
    if (!plus) break;
    predicate.bounds.separators.push_back(plus->first());
  }
  return WherePredicate{std::move(predicate)};
}

}  // namespace

ParseResult<WhereClause> parse_where_clause(ParseCursor& input) {
  WhereClause clause;
  ZV_TRY(where_kw, parse_keyword(input, "where"));
  clause.where_kw = where_kw;
  // A predicate may itself start with `<`, as in `where <T as A>::B: C`, so the `<` alone is not
  // enough to refuse it.
  if (input.peek_punct("<") && starts_generic_params(input)) {
    return input.error("generic parameters on `where` clauses are reserved for future use");
  }
  while (!at_where_end(input)) {
    ZV_TRY(predicate, parse_where_predicate(input));
    clause.predicates.items.push_back(std::move(predicate));
    std::optional<PunctSpans> comma = input.eat_punct(",");
    if (!comma) break;
    clause.predicates.separators.push_back(comma->first());
  }
  return clause;
}

ParseResult<TypeParamBound> parse_bound(ParseCursor& input, const BoundRules& rules) {
  // Bounds nest through binders (`for<T: for<U: ...> X> ...`) without
  // passing through a type.
  DepthGuard guard(input);
  if (guard.exceeded()) return nesting_error(input);
  if (std::optional<Lifetime> lifetime = input.eat_lifetime()) {
    return TypeParamBound{std::move(*lifetime)};
  }
  if (input.peek_keyword("use")) {
    ZV_TRY(capture, parse_precise_capture(input));
    // Refused after reading, so the error can span from `use` to the closing `>`; a malformed list
    // is therefore reported first.
    if (!rules.allow_precise_capture) {
      return SyntaxError("`use<...>` precise capturing syntax is not allowed here", capture.use_kw,
                         capture.gt);
    }
    return TypeParamBound{std::move(capture)};
  }
  if (input.peek_group(Delimiter::Parenthesis)) {
    DelimSpan paren;
    ParseCursor content = *input.enter_group(Delimiter::Parenthesis, &paren);
    // Parentheses hold a trait bound and nothing else, so `('a)` fails here although a bare `'a`
    // is accepted above.
    ZV_TRY(bound, parse_trait_bound(content, rules.allow_const));
    content.finish_group();
    bound.paren = paren;
    return TypeParamBound{std::move(bound)};
  }
  ZV_TRY(bound, parse_trait_bound(input, rules.allow_const));
  return TypeParamBound{std::move(bound)};
}

// Needs at least one bound, unlike the loops for parameters and predicates, which accept none.
// With allow_plus off it stops after the first bound and leaves a `+` for the caller.
ParseResult<Bounds> parse_bounds(ParseCursor& input, const BoundRules& rules) {
  Bounds bounds;
  for (;;) {
    ZV_TRY(bound, parse_bound(input, rules));
    bounds.items.push_back(std::move(bound));
    if (!rules.allow_plus) break;
    std::optional<PunctSpans> plus = input.eat_punct("+");
    if (!plus) break;
    bounds.separators.push_back(plus->first());
    // The `+` just stored stays as a trailing separator, so there can be as many separators as
    // bounds.
    if (!can_start_bound(input)) break;
  }
  return bounds;
}

}  // namespace zorvane
