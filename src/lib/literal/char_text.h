// How Rust source writes a character or a text inside quotes: the escapes of
// the debug formatting of `char` and `str`. Control characters,
// non-printable characters and grapheme extenders become `\u{...}`.
#pragma once

#include <string>
#include <string_view>

namespace zorvane {

// Which quote the text stands between; only that quote is escaped.
enum class Quote { Single, Double };

// Appends `c` as it is written between quotes of the given kind.
void append_escaped_char(std::string& out, char32_t c, Quote quote);

// The text between the single quotes of a character literal for `c`,
// e.g. `a`, `\'`, `\\`, `\n`, `\u{301}`, `é`. `"` stays as itself.
std::string char_literal_text(char32_t c);

// The text between the double quotes of a string literal whose value is
// `text` (UTF-8; an ill-formed byte is written as U+FFFD). `'` stays as
// itself.
std::string string_literal_text(std::string_view text);

}  // namespace zorvane
