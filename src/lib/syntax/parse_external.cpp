// Minimal path, type and pattern grammar used until the full parsers of
// those modules are connected: plain paths, path types, identifier and `_`
// patterns.
#include "syntax/parse_external.h"

namespace zorvane::ext {

namespace {

// Tests for a plain identifier or one of five keywords that may also stand as a path segment.
// `segments` dereferences `eat_ident()` on the strength of a true result, so a word added here
// must also be one that `eat_ident` accepts.
bool peek_word(const ParseCursor& input) {
  if (input.peek_plain_ident()) return true;
  for (std::string_view kw : {"self", "Self", "super", "crate", "try"}) {
    if (input.peek_keyword(kw)) return true;
  }
  return false;
}

// Appends to `path` one segment per turn until no `::` follows. `first` makes the leading `::`
// optional; later turns are entered only with `::` next. On failure, segments already pushed stay
// in `path` and the input stays advanced.
ParseResult<Unit> segments(ParseCursor& input, Path& path, bool first) {
  for (;;) {
    PathSegment seg;
    if (!first) {
      // Looks past the `::` on a copy, so that a parenthesis after it ends the path with that `::`
      // still unread. For `a::b::(c)` the path gets `a` and `b`, and the caller resumes at `::(`.
      ParseCursor look = input;
      look.eat_punct("::");
      if (!look.peek_punct("::") && look.peek_group(Delimiter::Parenthesis)) return Unit{};
      seg.colon2 = input.eat_punct("::");
      if (!peek_word(input)) {
        ZV_TRY(ident, parse_ident(input));
        seg.ident = ident;
      } else {
        seg.ident = *input.eat_ident();
      }
    } else {
      seg.colon2 = input.eat_punct("::");
      if (!peek_word(input)) {
        ZV_TRY(ident, parse_ident(input));
        seg.ident = ident;
      } else {
        seg.ident = *input.eat_ident();
      }
    }
    path.segments.push_back(std::move(seg));
    first = false;
    if (!input.peek_punct("::")) return Unit{};
  }
}

}  // namespace

ParseResult<PathPtr> parse_expr_path(ParseCursor& input) {
  auto path = std::make_unique<Path>();
  ZV_CHECK(segments(input, *path, true));
  return path;
}

ParseResult<PathPtr> parse_mod_style_path(ParseCursor& input) { return parse_expr_path(input); }

bool skip_mod_style_path(ParseCursor& input) {
  ParseState::Mark mark = input.state().mark();
  ParseCursor look = input;
  bool ok = parse_mod_style_path(look).ok();
  // Rolls back on success as well: the trial parse is wanted only for the position reached in
  // `look`, which `input` takes over only if the path parsed.
  input.state().rollback(mark);
  if (ok) input = look;
  return ok;
}

ParseResult<Unit> parse_path_rest(ParseCursor& input, Path& path) {
  if (!input.peek_punct("::")) return Unit{};
  return segments(input, path, false);
}

size_t path_segment_count(const Path& path) { return path.segments.size(); }

PathPtr path_from_ident(const Ident& ident) {
  auto path = std::make_unique<Path>();
  PathSegment seg;
  seg.ident = ident;
  path->segments.push_back(std::move(seg));
  return path;
}

ParseResult<GenericArgsPtr> parse_turbofish_args(ParseCursor& input) {
  return input.punct_error("<");
}

ParseResult<BoundLifetimesPtr> parse_bound_lifetimes(ParseCursor& input) {
  return input.error("expected `for`");
}

ParseResult<TypePtr> parse_type(ParseCursor& input) {
  ZV_TRY(path, parse_expr_path(input));
  return make_type(TypePath{std::move(path)});
}

ParseResult<TypePtr> parse_cast_type(ParseCursor& input) { return parse_type(input); }

// Holds because `parse_type` builds nothing but path types, whose last token is a word.
bool type_ends_with_brace(const Type&) { return false; }

ParseResult<PatternPtr> parse_pattern_single(ParseCursor& input) {
  // Short-circuiting consumes at most one token, and the returned node does not record which kind
  // matched.
  if (input.eat_keyword("_") || input.eat_ident() || input.eat_literal()) {
    return std::make_unique<Pattern>();
  }
  return input.error("expected a pattern");
}

ParseResult<PatternPtr> parse_pattern_multi(ParseCursor& input) {
  input.eat_punct("|");
  ZV_CHECK(parse_pattern_single(input));
  // Stops before `||` and `|=`, leaving those operators to the caller: `A | B || c` ends after
  // `B`. The alternatives are checked but dropped, so one empty `Pattern` stands for them all.
  while (input.peek_punct("|") && !input.peek_punct("||") && !input.peek_punct("|=")) {
    input.eat_punct("|");
    ZV_CHECK(parse_pattern_single(input));
  }
  return std::make_unique<Pattern>();
}

}  // namespace zorvane::ext
