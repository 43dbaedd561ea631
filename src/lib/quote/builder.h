// Appending tokens to a TokenSequence, each with a given span: the pieces
// from which the macros build their output.
#pragma once

#include <cstdint>
#include <string_view>

#include "tokens/token.h"

namespace zorvane {

// An identifier, not raw; `_` too.
void push_ident(TokenSequence& seq, std::string_view name, Span span);

// `,` standing alone.
void push_comma(TokenSequence& seq, Span span);

// `=>`: `=` joint, then `>` alone.
void push_fat_arrow(TokenSequence& seq, Span span);

// `( contents )`, with `span` for the open and close delimiters and the
// whole group.
void push_paren_group(TokenSequence& seq, TokenSequence contents, Span span);

// A character literal without suffix, e.g. `'a'`, `'\n'`, `'\''`.
void push_char_literal(TokenSequence& seq, char32_t c, Span span);

// Decimal integer literals with the suffix `u8` and `usize`.
void push_u8_literal(TokenSequence& seq, uint8_t value, Span span);
void push_usize_literal(TokenSequence& seq, uint64_t value, Span span);

}  // namespace zorvane
