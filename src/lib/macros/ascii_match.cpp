// gen_ascii_match: `match scrutinee { 97u8 => Some(0usize), ..., _ => None, }`
// over the bytes of a byte string that must be all ASCII.
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "macros/arms.h"
#include "macros/macros.h"
#include "macros/records.h"
#include "runtime/panic.h"
#include "syntax/parse.h"

namespace zorvane {

namespace {

// One arm per byte, in order; the bytes are released when the walk is done.
std::vector<MatchArm> byte_arms(std::vector<uint8_t> bytes, Span call_site) {
  std::vector<MatchArm> arms;
  arms.reserve(bytes.size() + 1);
  for (size_t position = 0; position < bytes.size(); ++position) {
    arms.push_back(byte_arm(position, bytes[position], call_site));
  }
  return arms;
}

}  // namespace

TokenSequence gen_ascii_match(TokenSequence input, Span call_site) {
  ParseResult<AsciiMatch> parsed =
      parse_complete<AsciiMatch>(TokenSequence(std::move(input)), call_site);
  if (!parsed) return render_compile_error(parsed.error());

  // Released in reverse: the bytes (on a panic), the literal, the scrutinee.
  ExpressionTree scrutinee = std::move(parsed->scrutinee);
  const ByteStringLiteral elements = std::move(parsed->elements);
  std::vector<uint8_t> value = elements.value();

  if (std::any_of(value.begin(), value.end(), [](uint8_t b) { return b >= 0x80; })) {
    panic_static("must use an ascii string");
  }

  std::vector<MatchArm> arms = byte_arms(std::move(value), call_site);
  return finish_match(std::move(scrutinee), std::move(arms), call_site);
}

}  // namespace zorvane
