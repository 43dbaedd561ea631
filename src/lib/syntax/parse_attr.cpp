// Attributes: `#[meta]` and `#![meta]`. The meta item is checked here and
// kept in the tree as the bracket group's tokens.
#include "syntax/parser.h"

namespace zorvane {

namespace {

// Besides plain identifiers, the four path keywords are accepted as segments. Nothing is consumed,
// so parse_mod_style_path can use this as its loop test.
bool peek_path_word(const ParseCursor& input) {
  if (input.peek_plain_ident()) return true;
  for (std::string_view kw : {"super", "self", "Self", "crate"}) {
    if (input.peek_keyword(kw)) return true;
  }
  return false;
}

}  // namespace

ParseResult<PathPtr> parse_mod_style_path(ParseCursor& input) {
  auto path = std::make_unique<Path>();
  std::optional<PunctSpans> colon2 = input.eat_punct("::");
  while (peek_path_word(input)) {
    PathSegment segment;
    // A segment stores the `::` in front of it: in `a::b` the first segment has none and `b` has
    // one, while in `::a` the leading `::` goes to `a`.
    segment.colon2 = colon2;
    segment.ident = *input.eat_ident();
    path->segments.push_back(std::move(segment));
    colon2 = input.eat_punct("::");
    if (!colon2) break;
  }
  if (path->segments.empty()) {
    ZV_CHECK(parse_ident(input));
  } else if (colon2) {
    // Here the last `::` had no path word after it, as in `a::` followed by `=`.
    return input.error("expected path segment after `::`");
  }
  return path;
}

namespace {

// A meta item: `unsafe` or a path, then a delimited group, `= value`, or
// nothing.
ParseStatus parse_meta(ParseCursor& input) {
  if (!input.eat_keyword("unsafe")) {
    ZV_CHECK(parse_mod_style_path(input));
  }
  if (input.peek_any_group()) {
    input.enter_any_group();
    return Unit{};
  }
  if (input.peek_punct("=") && !input.peek_punct("==") && !input.peek_punct("=>")) {
    input.eat_punct("=");
    // A lone literal that fills the rest of the group skips the expression parser. The copy is
    // assigned back only when both tests hold, so `= 1 + 2` is parsed again from the `1`.
    ParseCursor look = input;
    if (look.eat_any_literal() && look.at_end()) {
      input = look;
      return Unit{};
    }
    ParseCursor after = input;
    after.skip_token();
    if (input.peek_punct("#") && after.peek_group(Delimiter::Bracket)) {
      return input.error("unexpected attribute inside of attribute");
    }
    ZV_CHECK(parse_expr(input, StructRule::Allowed));
  }
  return Unit{};
}

ParseResult<Attribute> parse_attr_rest(ParseCursor& input, Span pound, std::optional<Span> bang) {
  // The group is fetched before enter_group moves the cursor past it. parse_meta only validates
  // the contents; what the Attribute keeps is this whole group.
  const Group* group = input.peek_group(Delimiter::Bracket);
  std::optional<ParseCursor> content = input.enter_group(Delimiter::Bracket);
  if (!content) return input.error("expected square brackets");
  ZV_CHECK(parse_meta(*content));
  content->finish_group();
  return Attribute{pound, bang, *group};
}

}  // namespace

ParseResult<Attribute> parse_outer_attr(ParseCursor& input) {
  ZV_TRY(pound, parse_punct(input, "#"));
  return parse_attr_rest(input, pound.first(), std::nullopt);
}

ParseResult<Attributes> parse_outer_attrs(ParseCursor& input) {
  Attributes attrs;
  while (input.peek_punct("#")) {
    ZV_TRY(attr, parse_outer_attr(input));
    attrs.push_back(std::move(attr));
  }
  return attrs;
}

ParseResult<Attributes> parse_inner_attrs(ParseCursor& input) {
  Attributes attrs;
  for (;;) {
    // Two tokens must be seen before anything is eaten: a `#` without `!` opens an outer attribute
    // and stays unread for the caller.
    ParseCursor after = input;
    after.skip_token();
    if (!input.peek_punct("#") || !after.peek_punct("!")) break;
    Span pound = input.eat_punct("#")->first();
    Span bang = input.eat_punct("!")->first();
    ZV_TRY(attr, parse_attr_rest(input, pound, bang));
    attrs.push_back(std::move(attr));
  }
  return attrs;
}

}  // namespace zorvane
