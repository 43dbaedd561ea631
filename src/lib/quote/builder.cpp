/*
 * Builds single tokens and small groups and appends them to the caller's sequence, giving each new
 * token the span passed in. The two integer functions share one helper and differ only in suffix.
 * A group takes over its finished contents, whose tokens keep the spans they already have.
 */
#include "quote/builder.h"

#include <charconv>
#include <string>
#include <utility>

#include "literal/char_text.h"

namespace zorvane {

namespace {

void push_integer(TokenSequence& seq, uint64_t value, std::string_view suffix, Span span) {
  char digits[20];  // enough for any 64-bit value
  // Cannot run out of room, and writes no terminator, so the string is made from the two pointers.
  auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  seq.push(Literal{LitKind::Integer, 0, std::string(digits, end), std::string(suffix), span});
}

}  // namespace

void push_ident(TokenSequence& seq, std::string_view name, Span span) {
  seq.push(Ident{std::string(name), false, span});
}

void push_comma(TokenSequence& seq, Span span) { seq.push(Punct{',', Spacing::Alone, span}); }

void push_fat_arrow(TokenSequence& seq, Span span) {
  // Joint spacing makes the two characters read as one `=>`.
  seq.push(Punct{'=', Spacing::Joint, span});
  seq.push(Punct{'>', Spacing::Alone, span});
}

void push_paren_group(TokenSequence& seq, TokenSequence contents, Span span) {
  seq.push(Group(Delimiter::Parenthesis, std::move(contents), span));
}

void push_char_literal(TokenSequence& seq, char32_t c, Span span) {
  Literal lit;
  lit.kind = LitKind::Char;
  lit.symbol = char_literal_text(c);
  lit.span = span;
  seq.push(std::move(lit));
}

void push_u8_literal(TokenSequence& seq, uint8_t value, Span span) {
  push_integer(seq, value, "u8", span);
}

void push_usize_literal(TokenSequence& seq, uint64_t value, Span span) {
  push_integer(seq, value, "usize", span);
}

}  // namespace zorvane
