// How Rust source writes a character or a message text: the escapes of
// `char::escape_debug`, which escape control characters, non-printable
// characters and grapheme extenders as `\u{...}`.
#pragma once

#include <string>

namespace zorvane {

// The text between the single quotes of a character literal for `c`,
// e.g. `a`, `\'`, `\\`, `\n`, `\u{301}`, `é`. `"` stays as itself.
std::string char_literal_text(char32_t c);

}  // namespace zorvane
