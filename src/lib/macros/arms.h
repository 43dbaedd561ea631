// The arms of the generated `match`: built as tokens, every one with the
// call-site span, and parsed back into MatchArm records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "syntax/ast.h"
#include "tokens/token.h"

namespace zorvane {

// Parses `tokens` as exactly one arm; panics with the error's first message
// if they do not parse.
MatchArm arm_from_tokens(TokenSequence tokens, Span call_site);

// `'c' => Some(<offset>usize),`
MatchArm char_arm(size_t offset, char32_t c, Span call_site);

// `<byte>u8 => Some(<position>usize),`
MatchArm byte_arm(size_t position, uint8_t byte, Span call_site);

// `_ => None,`
MatchArm fallback_arm(Span call_site);

// The steps both expansions share once their element arms are built:
// appends the fallback arm, assembles the `match` on `scrutinee` (keyword
// and braces with the call-site span) and prints it.
TokenSequence finish_match(ExpressionTree scrutinee, std::vector<MatchArm> arms, Span call_site);

}  // namespace zorvane
