// Types.
#include "syntax/parse_type.h"

#include "literal/literal.h"
#include "syntax/parse_generics.h"
#include "syntax/parse_path.h"
#include "syntax/parser.h"

namespace zorvane {

namespace {

constexpr std::string_view kTypeSet =
    "expected one of: `for`, parentheses, `fn`, `unsafe`, `extern`, identifier, `::`, `<`, "
    "`dyn`, square brackets, `*`, `&`, `!`, `impl`, `_`, lifetime";
constexpr std::string_view kAfterBinderSet =
    "expected one of: identifier, `fn`, `unsafe`, `extern`, `super`, `self`, `Self`, `crate`";

// What the surrounding syntax lets a type take after itself; `parse_type` derives both flags from
// its `TypeRule`.
struct Rules {
  // When false, a `+` after a path or parenthesised type is left for the caller.
  bool allow_plus;
  // When false, a `<` straight after an invisible group is not read as generic arguments, which
  // `TypeRule::Cast` needs because it may be a comparison.
  bool allow_group_generic;
};

bool peek_path_keyword(const ParseCursor& input) {
  return input.peek_keyword("super") || input.peek_keyword("self") || input.peek_keyword("Self") ||
         input.peek_keyword("crate");
}

bool peek_fn_start(const ParseCursor& input) {
  return input.peek_keyword("fn") || input.peek_keyword("unsafe") || input.peek_keyword("extern");
}

// The trait bounds that follow a `+` in a type's own bound list.
ParseStatus parse_more_bounds(ParseCursor& input, Bounds& bounds, bool check_start) {
  const BoundRules rules{.allow_plus = true, .allow_precise_capture = false, .allow_const = false};
  while (input.peek_punct("+")) {
    bounds.separators.push_back(input.eat_punct("+")->first());
    // With `check_start`, a final `+` is accepted: `A + B +` ends with two items and two
    // separators. Without it, `parse_bound` is called after every `+` and has to deal with a
    // missing bound itself.
    if (check_start && !(input.peek_ident() || input.peek_punct("::") || input.peek_punct("?") ||
                         input.peek_lifetime() || input.peek_group(Delimiter::Parenthesis))) {
      break;
    }
    ZV_TRY(bound, parse_bound(input, rules));
    bounds.items.push_back(std::move(bound));
  }
  return Unit{};
}

// For bounds that hold no trait: where the error about it ends (the last
// lifetime's name, or the `>` of a later `use<...>`). None when a trait is
// among them.
std::optional<Span> bounds_without_trait(const Bounds& bounds) {
  // Each lifetime or capture overwrites the last, so `'a + 'b` yields the span of `b`. An empty
  // list also yields none, so callers raise no error for it from this result.
  std::optional<Span> last;
  for (const TypeParamBound& bound : bounds.items) {
    if (bound.trait()) return std::nullopt;
    if (const Lifetime* lifetime = std::get_if<Lifetime>(&bound.kind)) last = lifetime->ident.span;
    if (const PreciseCapture* capture = std::get_if<PreciseCapture>(&bound.kind)) {
      last = capture->gt;
    }
  }
  return last;
}

// A trait object without `dyn` that starts with a lifetime (`'a + Tr`,
// also inside parentheses); `+` is always allowed here.
ParseResult<TypePtr> parse_bare_trait_object(ParseCursor& input) {
  // Taken before the bounds are read, so that the error covers the whole list from its first
  // lifetime.
  Span begin = input.span();
  const BoundRules rules{.allow_plus = true, .allow_precise_capture = false, .allow_const = false};
  ZV_TRY(bounds, parse_bounds(input, rules));
  if (std::optional<Span> last = bounds_without_trait(bounds)) {
    return SyntaxError("at least one trait is required for an object type", begin, *last);
  }
  return make_type(TypeTraitObject{std::nullopt, std::nullopt, std::move(bounds)});
}

// A type in an invisible group; a path may go on after the group.
ParseResult<TypePtr> parse_grouped(ParseCursor& input, Rules rules) {
  DelimSpan spans;
  // The caller must have peeked the invisible group, as the result is dereferenced unchecked.
  // After this, `input` stands behind the group and `content` inside it.
  ParseCursor content = *input.enter_invisible_group(&spans);
  ZV_TRY(elem, parse_type(content));
  content.finish_group();
  TypePath* type_path = elem->as<TypePath>();
  {
    // The test for `::` and a name runs on a copy, because the path parsers below must still find
    // the `::` in `input`.
    ParseCursor ahead = input;
    if (ahead.eat_punct("::") && ahead.peek_ident()) {
      if (type_path) {
        PathPtr path = std::move(type_path->path);
        // Records how many segments came from the group before more are added: for `«a::b»::c` the
        // count is 2, and `parse_path_rest` then appends `c`.
        path->group_starts.push_back(
            {spans, static_cast<uint32_t>(path->segments.size()), /*args_outside=*/false});
        ZV_CHECK(parse_path_rest(input, *path, PathStyle::Type));
        return make_type(TypePath{std::move(path)});
      }
      // `«[u8]»::len`: the group stands for `<[u8]>`.
      QSelf qself;
      qself.self_type = make_type(TypeGroup{spans, std::move(elem)});
      ZV_TRY(rest, parse_unqualified_path(input));
      rest->qself = std::move(qself);
      return make_type(TypePath{std::move(rest)});
    }
  }
  // `::<` cannot be a comparison, so it is accepted under any rule, while a bare `<` needs
  // `allow_group_generic`.
  bool angle = rules.allow_group_generic && input.peek_punct("<");
  if (!angle) {
    ParseCursor ahead = input;
    angle = ahead.eat_punct("::") && ahead.peek_punct("<");
  }
  // Arguments are attached only to a path whose last segment has none. For `«Vec»<u8>` they go on
  // `Vec`; for `«Vec<u8>»<` the group is returned as it is and the `<` stays unread.
  if (angle && type_path && !type_path->path->segments.back().has_args()) {
    PathPtr path = std::move(type_path->path);
    PathSegment& last = path->segments.back();
    // Empty when the arguments start with a bare `<`, so the tree keeps which of the two forms was
    // written.
    last.args_colon2 = input.eat_punct("::");
    ZV_TRY(args, parse_generic_args(input));
    last.args = std::move(args);
    path->group_starts.push_back(
        {spans, static_cast<uint32_t>(path->segments.size()), /*args_outside=*/true});
    ZV_CHECK(parse_path_rest(input, *path, PathStyle::Type));
    return make_type(TypePath{std::move(path)});
  }
  return make_type(TypeGroup{spans, std::move(elem)});
}

// `(...)`: unit, tuple, parenthesised type, or the start of a trait object.
ParseResult<TypePtr> parse_parenthesised(ParseCursor& input, Rules rules) {
  DelimSpan paren;
  ParseCursor content = *input.enter_group(Delimiter::Parenthesis, &paren);
  // `()` is the unit type, stored as a tuple with no elements.
  if (content.at_end()) return make_type(TypeTuple{paren, {}});
  if (content.peek_lifetime()) {
    ZV_TRY(object, parse_bare_trait_object(content));
    content.finish_group();
    return make_type(TypeParen{paren, std::move(object)});
  }
  if (content.peek_punct("?")) {
    ZV_TRY(first, parse_trait_bound(content, /*allow_const=*/false));
    // The parentheses belong to this first bound alone. The bounds that follow are read from
    // `input`, which already stands behind the closing parenthesis.
    first.paren = paren;
    TypeTraitObject object;
    object.bounds.items.push_back(TypeParamBound{std::move(first)});
    ZV_CHECK(parse_more_bounds(input, object.bounds, /*check_start=*/false));
    content.finish_group();
    return make_type(std::move(object));
  }
  ZV_TRY(first, parse_type(content));
  // The comma is what makes a tuple: `(A,)` has one element and one separator, while `(A)` becomes
  // a `TypeParen` below. A trailing comma is allowed because the loop tests for the end before
  // each element.
  if (std::optional<PunctSpans> comma = content.eat_punct(",")) {
    TypeTuple tuple{paren, {}};
    tuple.elems.items.push_back(std::move(first));
    tuple.elems.separators.push_back(comma->first());
    while (!content.at_end()) {
      ZV_TRY(elem, parse_type(content));
      tuple.elems.items.push_back(std::move(elem));
      if (content.at_end()) break;
      ZV_TRY(sep, parse_punct(content, ","));
      tuple.elems.separators.push_back(sep.first());
    }
    return make_type(std::move(tuple));
  }
  if (rules.allow_plus && input.peek_punct("+")) {
    // `(Trait) + ...`: the parenthesised type becomes the first bound.
    std::optional<TraitBound> bound;
    // A path with a qualified self, such as `<T as A>::B`, names a type and not a trait, so it
    // cannot become a bound.
    if (TypePath* path = first->as<TypePath>(); path && !path->path->qself) {
      bound.emplace();
      bound->path = std::move(path->path);
    } else if (TypeTraitObject* object = first->as<TypeTraitObject>();
               object && !object->dyn_kw && object->bounds.items.size() == 1 &&
               object->bounds.separators.empty() && object->bounds.items[0].trait()) {
      // Reached by a lone bound that was already wrapped as a trait object, as in `(for<'a>
      // Tr<'a>) + Send`. With `dyn`, several bounds or a trailing `+` inside, nothing is unwrapped
      // and the outer `+` stays unread.
      bound = std::move(std::get<TraitBound>(object->bounds.items[0].kind));
    }
    if (bound) {
      bound->paren = paren;
      TypeTraitObject object;
      object.bounds.items.push_back(TypeParamBound{std::move(*bound)});
      ZV_CHECK(parse_more_bounds(input, object.bounds, /*check_start=*/false));
      content.finish_group();
      return make_type(std::move(object));
    }
  }
  content.finish_group();
  return make_type(TypeParen{paren, std::move(first)});
}

// `for<'a> unsafe extern "C" fn(A, B) -> C`
ParseResult<TypePtr> parse_bare_fn(ParseCursor& input, BoundLifetimesPtr lifetimes) {
  TypeBareFn bare_fn;
  bare_fn.lifetimes = std::move(lifetimes);
  // The qualifiers are read in a fixed order, `unsafe`, then `extern`, then `fn`; in any other
  // order the `fn` check below fails.
  bare_fn.unsafe_kw = input.eat_keyword("unsafe");
  if (std::optional<Span> extern_kw = input.eat_keyword("extern")) {
    Abi abi{*extern_kw, std::nullopt};
    // The ABI name is optional, and a literal that is not a string is left in place, where the
    // `fn` check rejects it.
    if (const Literal* name = input.peek_literal();
        name && literal_kind(*name) == LiteralKind::String) {
      abi.name = *input.eat_literal();
    }
    bare_fn.abi = std::move(abi);
  }
  ZV_TRY(fn_kw, parse_keyword(input, "fn"));
  bare_fn.fn_kw = fn_kw;
  std::optional<ParseCursor> args = input.enter_group(Delimiter::Parenthesis, &bare_fn.paren);
  if (!args) return input.error("expected parentheses");
  while (!args->at_end()) {
    ZV_TRY(attrs, parse_outer_attrs(*args));
    bool named = args->peek_plain_ident() || args->peek_keyword("_");
    bool variadic = args->peek_punct("...");
    // `args: ...` looks like a named argument until the token after the colon, so a copy reads
    // ahead before anything is taken.
    if (!variadic && named) {
      ParseCursor ahead = *args;
      ahead.eat_ident();
      variadic = ahead.eat_punct(":") && ahead.peek_punct("...");
    }
    if (variadic) {
      BareVariadic dots;
      dots.attrs = std::move(attrs);
      if (named) {
        dots.name = args->eat_ident();
        dots.colon = args->eat_punct(":")->first();
      }
      dots.dots = *args->eat_punct("...");
      if (std::optional<PunctSpans> comma = args->eat_punct(",")) dots.comma = comma->first();
      bare_fn.variadic = std::move(dots);
      // Nothing is parsed after `...` and its optional comma, so the variadic part has to come
      // last.
      break;
    }
    BareFnArg arg;
    arg.attrs = std::move(attrs);
    // `self` can name the first argument only; later on it is read as the start of a type.
    if (named || (bare_fn.inputs.empty() && args->peek_keyword("self"))) {
      ParseCursor ahead = *args;
      ahead.eat_ident();
      // `a: B` gives the argument a name, but in `a::B` the identifier is the start of the type,
      // so the longer `::` has to be ruled out.
      if (ahead.peek_punct(":") && !ahead.peek_punct("::")) {
        arg.name = args->eat_ident();
        arg.colon = args->eat_punct(":")->first();
      }
    }
    ZV_TRY(type, parse_type(*args));
    arg.type = std::move(type);
    bare_fn.inputs.items.push_back(std::move(arg));
    if (args->at_end()) break;
    ZV_TRY(comma, parse_punct(*args, ","));
    bare_fn.inputs.separators.push_back(comma.first());
  }
  // `NoPlus` leaves the `+` in `fn() -> A + B` to whoever asked for the function type.
  ZV_TRY(output, parse_return_type(input, TypeRule::NoPlus));
  bare_fn.output = std::move(output);
  args->finish_group();
  return make_type(std::move(bare_fn));
}

// `builtin # name(...)`
ParseResult<TypePtr> parse_builtin(ParseCursor& input) {
  TypeBuiltin builtin;
  // Relies on the caller having seen both `builtin` and `#`, since neither result is checked.
  builtin.builtin = *input.eat_ident();
  builtin.pound = input.eat_punct("#")->first();
  ZV_TRY(name, parse_ident(input));
  builtin.name = std::move(name);
  const Group* args = input.peek_group(Delimiter::Parenthesis);
  if (!args) return input.error("expected parentheses");
  // The arguments are stored as an unparsed group; entering it afterwards serves to move `input`
  // past it.
  builtin.args = *args;
  input.enter_group(Delimiter::Parenthesis);
  return make_type(std::move(builtin));
}

// A path type, a type macro, or a trait object that starts with a path.
ParseResult<TypePtr> parse_path_type(ParseCursor& input, Rules rules, BoundLifetimesPtr lifetimes) {
  ZV_TRY(path, parse_type_path(input));
  // No binder can be lost here: `parse_ambiguous` rejects a `<` directly after `for<...>`.
  if (path->qself) return make_type(TypePath{std::move(path)});
  if (input.peek_punct("!") && !input.peek_punct("!=") && path->is_mod_style()) {
    MacroCall mac;
    mac.bang = input.eat_punct("!")->first();
    ZV_TRY(group, parse_macro_group(input));
    mac.path = std::move(path);
    mac.tokens = std::move(group);
    return make_type(TypeMacro{std::move(mac)});
  }
  // A binder makes the path a trait bound even without a `+`, so `for<'a> Fn(&'a u8)` is a trait
  // object with one bound. If `+` is not allowed, the list stops at that bound.
  if (lifetimes || (rules.allow_plus && input.peek_punct("+"))) {
    TraitBound first;
    first.lifetimes = std::move(lifetimes);
    first.path = std::move(path);
    TypeTraitObject object;
    object.bounds.items.push_back(TypeParamBound{std::move(first)});
    if (rules.allow_plus) {
      ZV_CHECK(parse_more_bounds(input, object.bounds, /*check_start=*/true));
    }
    return make_type(std::move(object));
  }
  return make_type(TypePath{std::move(path)});
}

// Picks the kind of type from the next tokens. The order of the tests matters: a binder must be
// read before the function and path forms that use it, and a form that fails its test must leave
// `input` where it was.
ParseResult<TypePtr> parse_ambiguous(ParseCursor& input, Rules rules) {
  if (input.peek_invisible_group()) return parse_grouped(input, rules);

  BoundLifetimesPtr lifetimes;
  if (input.peek_keyword("for")) {
    ZV_TRY(binder, parse_bound_lifetimes(input));
    lifetimes = std::move(binder);
    // After a binder only a function type or a path may follow. Parentheses, `&`, `[` and the like
    // are refused here, so the branches from `dyn` onwards need not consider `lifetimes`.
    if (!input.peek_plain_ident() && !peek_fn_start(input) && !peek_path_keyword(input)) {
      return input.error(kAfterBinderSet);
    }
  }

  if (input.peek_group(Delimiter::Parenthesis)) return parse_parenthesised(input, rules);
  if (peek_fn_start(input)) return parse_bare_fn(input, std::move(lifetimes));
  if (input.peek_keyword("builtin")) {
    // `builtin` is special only before `#`; otherwise the tests below treat it like any other
    // name.
    ParseCursor ahead = input;
    ahead.eat_ident();
    if (ahead.peek_punct("#")) return parse_builtin(input);
  }
  if (input.peek_plain_ident() || peek_path_keyword(input) || input.peek_punct("::") ||
      input.peek_punct("<")) {
    return parse_path_type(input, rules, std::move(lifetimes));
  }
  if (std::optional<Span> dyn_kw = input.eat_keyword("dyn")) {
    TypeTraitObject object;
    object.dyn_kw = dyn_kw;
    if (std::optional<PunctSpans> star = input.eat_punct("*")) object.star = star->first();
    const BoundRules bound_rules{
        .allow_plus = rules.allow_plus, .allow_precise_capture = false, .allow_const = false};
    ZV_TRY(bounds, parse_bounds(input, bound_rules));
    // `dyn 'a` parses as a bound list but names no trait, so it is rejected here with a span that
    // starts at `dyn`.
    if (std::optional<Span> last = bounds_without_trait(bounds)) {
      return SyntaxError("at least one trait is required for an object type", *dyn_kw, *last);
    }
    object.bounds = std::move(bounds);
    return make_type(std::move(object));
  }
  DelimSpan bracket;
  if (std::optional<ParseCursor> content = input.enter_group(Delimiter::Bracket, &bracket)) {
    ZV_TRY(elem, parse_type(*content));
    // The `;` separates the two bracket forms: `[T; N]` is an array whose length is a full
    // expression, and `[T]` is a slice.
    if (std::optional<PunctSpans> semi = content->eat_punct(";")) {
      ZV_TRY(len, parse_expr(*content, StructRule::Allowed));
      content->finish_group();
      return make_type(TypeArray{bracket, std::move(elem), semi->first(), std::move(len)});
    }
    content->finish_group();
    return make_type(TypeSlice{bracket, std::move(elem)});
  }
  if (std::optional<PunctSpans> star = input.eat_punct("*")) {
    TypeRawPointer pointer;
    pointer.star = star->first();
    if (std::optional<Span> const_kw = input.eat_keyword("const")) {
      pointer.mutability = *const_kw;
    } else if (std::optional<Span> mut_kw = input.eat_keyword("mut")) {
      pointer.mutability = *mut_kw;
      pointer.is_mut = true;
    } else {
      // A raw pointer must state its mutability, so `*T` is an error at the token after the star.
      return input.error("expected `const` or `mut`");
    }
    // `NoPlus` keeps the pointer from swallowing bounds: in `*const A + B` the element is `A`, and
    // the `+` is left unread. References below do the same.
    ZV_TRY(elem, parse_type(input, TypeRule::NoPlus));
    pointer.elem = std::move(elem);
    return make_type(std::move(pointer));
  }
  if (std::optional<PunctSpans> and_token = input.eat_punct("&")) {
    TypeReference reference;
    reference.and_token = and_token->first();
    reference.lifetime = input.eat_lifetime();
    reference.mut_kw = input.eat_keyword("mut");
    ZV_TRY(elem, parse_type(input, TypeRule::NoPlus));
    reference.elem = std::move(elem);
    return make_type(std::move(reference));
  }
  if (std::optional<PunctSpans> bang = input.eat_punct("!")) {
    return make_type(TypeNever{bang->first()});
  }
  if (std::optional<Span> impl_kw = input.eat_keyword("impl")) {
    // Unlike `dyn`, `impl` also accepts `use<...>` and const bounds. Neither a capture nor a
    // lifetime counts as a trait, so `impl use<'a>` is still rejected below.
    const BoundRules bound_rules{
        .allow_plus = rules.allow_plus, .allow_precise_capture = true, .allow_const = true};
    ZV_TRY(bounds, parse_bounds(input, bound_rules));
    if (std::optional<Span> last = bounds_without_trait(bounds)) {
      return SyntaxError("at least one trait must be specified", *impl_kw, *last);
    }
    return make_type(TypeImplTrait{*impl_kw, std::move(bounds)});
  }
  if (std::optional<Span> underscore = input.eat_keyword("_")) {
    return make_type(TypeInfer{*underscore});
  }
  if (input.peek_lifetime()) return parse_bare_trait_object(input);
  return input.error(kTypeSet);
}

}  // namespace

ParseResult<TypePtr> parse_type(ParseCursor& input, TypeRule rule) {
  // The guard must stay a named local so that it lives through the whole call. Nested types come
  // back through here, so very deep nesting such as a long run of `&` ends in an error instead of
  // exhausting the stack.
  DepthGuard guard(input);
  if (guard.exceeded()) return nesting_error(input);
  return parse_ambiguous(input, Rules{rule == TypeRule::Full, rule != TypeRule::Cast});
}

ParseResult<ReturnType> parse_return_type(ParseCursor& input, TypeRule rule) {
  ReturnType ret;
  ret.arrow = input.eat_punct("->");
  // A missing arrow is a success: both `arrow` and `type` stay empty, and `path_output` and
  // `type_ends_with_brace` rely on the null type.
  if (!ret.arrow) return ret;
  ZV_TRY(type, parse_type(input, rule));
  ret.type = std::move(type);
  return ret;
}

namespace {

// The type at the end of a path's last parenthesised arguments, if any.
const Type* path_output(const Path& path) {
  // For `Fn(A) -> B` the result is `B`; for `Fn(A)`, or a last segment without parenthesised
  // arguments, it is null.
  if (path.segments.empty()) return nullptr;
  const auto* args = std::get_if<ParenthesizedArgs>(&path.segments.back().args);
  return args ? args->output.type.get() : nullptr;
}

const Type* bounds_output(const Bounds& bounds) {
  // Only the last bound can end the type, and after a trailing `+` the type ends with that token
  // instead. A parenthesised bound ends with `)`, hence the `paren` test below.
  if (bounds.items.empty() || bounds.trailing()) return nullptr;
  const TraitBound* trait = bounds.items.back().trait();
  return trait && !trait->paren ? path_output(*trait->path) : nullptr;
}

}  // namespace

// Follows the rightmost part of the type until it meets a macro or a type that ends in some other
// way. For `&fn() -> m! {}` it goes from the reference to the function, then to its output, and
// finds the brace. A null step, as for `fn()` with no output, ends the loop with false.
bool type_ends_with_brace(const Type& type) {
  const Type* t = &type;
  while (t) {
    if (const auto* mac = t->as<TypeMacro>()) return mac->mac.tokens.delimiter == Delimiter::Brace;
    if (const auto* bare_fn = t->as<TypeBareFn>()) {
      t = bare_fn->output.type.get();
    } else if (const auto* path = t->as<TypePath>()) {
      t = path_output(*path->path);
    } else if (const auto* object = t->as<TypeTraitObject>()) {
      t = bounds_output(object->bounds);
    } else if (const auto* impl = t->as<TypeImplTrait>()) {
      t = bounds_output(impl->bounds);
    } else if (const auto* pointer = t->as<TypeRawPointer>()) {
      t = pointer->elem.get();
    } else if (const auto* reference = t->as<TypeReference>()) {
      t = reference->elem.get();
    } else {
      return false;
    }
  }
  return false;
}

}  // namespace zorvane
