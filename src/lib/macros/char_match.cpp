// gen_char_match: `match scrutinee { 'c' => Some(offset), ..., _ => None, }`
// with the byte offset of each character in the UTF-8 text.
#include <string>
#include <utility>
#include <vector>

#include "literal/utf8.h"
#include "macros/arms.h"
#include "macros/macros.h"
#include "macros/records.h"
#include "syntax/parse.h"

namespace zorvane {

TokenSequence gen_char_match(TokenSequence input, Span call_site) {
  // The input is released as soon as it is parsed.
  ParseResult<CharMatch> parsed =
      parse_complete<CharMatch>(TokenSequence(std::move(input)), call_site);
  if (!parsed) return render_compile_error(parsed.error());

  // Declared in this order so that they are released as value, literal,
  // scrutinee.
  ExpressionTree scrutinee = std::move(parsed->scrutinee);
  const StringLiteral elements = std::move(parsed->elements);
  const std::string value = elements.value();

  std::vector<MatchArm> arms;
  arms.reserve(value.size() + 1);
  for (size_t pos = 0; pos < value.size();) {
    const size_t offset = pos;
    // The value is well-formed UTF-8: it was decoded from the literal.
    const char32_t c = next_utf8(value, pos);
    arms.push_back(char_arm(offset, c, call_site));
  }
  return finish_match(std::move(scrutinee), std::move(arms), call_site);
}

}  // namespace zorvane
