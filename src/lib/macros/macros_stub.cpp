// Placeholder expansions until the macros land: hand the input back.
#include "macros/macros.h"

namespace zorvane {

TokenSequence gen_char_match(TokenSequence input, Span) { return input; }
TokenSequence gen_ascii_match(TokenSequence input, Span) { return input; }

}  // namespace zorvane
