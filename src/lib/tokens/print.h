// Token trees as text, for tests and messages.
#pragma once

#include <string>
#include <string_view>

#include "tokens/token.h"

namespace zorvane {

struct PrintOptions {
  // Show invisible groups as `«...»`; when false only their contents are
  // printed, so that the text can be compiled again.
  bool invisible_as_text = true;
};

// A group's delimiters as printed: `«` and `»` for an invisible group.
std::string_view printed_open(Delimiter d);
std::string_view printed_close(Delimiter d);

// The tokens separated by one space, except after a joint punctuation
// character; groups with their delimiters, e.g. `a += f(x, 'b)`.
std::string to_string(const TokenSequence& tokens, PrintOptions options = {});

// One token per line with its kind, text, spacing and span handles; the
// contents of a group indented below it. For readable test failures.
std::string debug_string(const TokenSequence& tokens);

}  // namespace zorvane
