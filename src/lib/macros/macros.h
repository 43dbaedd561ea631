// The two function-like macros, on library-side token sequences.
//
// Each takes the tokens between the invocation's delimiters and the call-site
// span, and returns the expansion: the `match` expression, or the
// compile-error tokens of a syntax error. gen_ascii_match panics (see
// runtime/panic.h) on a byte string that is not all ASCII.
#pragma once

#include "tokens/token.h"

namespace zorvane {

TokenSequence gen_char_match(TokenSequence input, Span call_site);
TokenSequence gen_ascii_match(TokenSequence input, Span call_site);

}  // namespace zorvane
