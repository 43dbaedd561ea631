// Conversion between compiler streams and library-side token sequences.
#pragma once

#include "bridge/client.h"
#include "tokens/token.h"

namespace zorvane::bridge {

// Breaks a compiler stream into its trees, groups' contents included; one
// call per stream. Takes ownership of the stream and of every group stream
// the compiler hands back.
TokenSequence into_sequence(TokenStream stream);

// Joins trees into a compiler stream: one call for the contents of each
// non-empty group and one for the whole sequence; an empty sequence is the
// empty stream and costs nothing.
TokenStream from_sequence(const TokenSequence& sequence);

}  // namespace zorvane::bridge
