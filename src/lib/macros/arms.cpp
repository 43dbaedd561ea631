/*
 * Builds the arms of a generated `match` and puts the whole expression together. The character and
 * byte builders push a pattern, then share push_some_body for the rest; arm_from_tokens turns the
 * tokens into a MatchArm. finish_match takes the collected arms last.
 */
#include "macros/arms.h"

#include <utility>

#include "quote/builder.h"
#include "runtime/panic.h"
#include "syntax/parse.h"
#include "syntax/printer.h"

namespace zorvane {

namespace {

// `=> Some(<index>usize),` after an element arm's pattern.
void push_some_body(TokenSequence& arm, size_t index, Span span) {
  push_fat_arrow(arm, span);
  push_ident(arm, "Some", span);
  TokenSequence contents;
  push_usize_literal(contents, index, span);
  push_paren_group(arm, std::move(contents), span);
  push_comma(arm, span);
}

}  // namespace

MatchArm arm_from_tokens(TokenSequence tokens, Span call_site) {
  ParseResult<MatchArm> arm = parse_complete<MatchArm>(tokens, call_site);
  if (!arm) panic_owned(arm.error().first_message());
  return std::move(arm).value();
}

// The offset counts bytes, not characters: for the text `éa` the arms give 0 and 2.
MatchArm char_arm(size_t offset, char32_t c, Span call_site) {
  TokenSequence arm;
  // Pattern, two for `=>`, `Some`, the group and the comma make six.
  arm.reserve(6);
  push_char_literal(arm, c, call_site);
  push_some_body(arm, offset, call_site);
  return arm_from_tokens(std::move(arm), call_site);
}

MatchArm byte_arm(size_t position, uint8_t byte, Span call_site) {
  TokenSequence arm;
  arm.reserve(6);
  push_u8_literal(arm, byte, call_site);
  push_some_body(arm, position, call_site);
  return arm_from_tokens(std::move(arm), call_site);
}

MatchArm fallback_arm(Span call_site) {
  TokenSequence arm;
  arm.reserve(5);
  push_ident(arm, "_", call_site);
  push_fat_arrow(arm, call_site);
  push_ident(arm, "None", call_site);
  push_comma(arm, call_site);
  return arm_from_tokens(std::move(arm), call_site);
}

TokenSequence finish_match(ExpressionTree scrutinee, std::vector<MatchArm> arms, Span call_site) {
  // Must come last: `_` matches everything, so no arm after it could be reached.
  arms.push_back(fallback_arm(call_site));
  MatchExpression match{Attributes{}, call_site, std::move(scrutinee),
                        DelimSpan{Delimiter::Brace, call_site, call_site, call_site},
                        std::move(arms)};
  return print_match_expression(std::move(match), call_site);
}

}  // namespace zorvane
