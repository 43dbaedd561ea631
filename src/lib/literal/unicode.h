// Character properties from the Unicode 17.0 character database.
#pragma once

namespace zorvane {

// Not of general category Cc, Cf, Cs, Co, Cn, Zl, Zp or Zs; the space
// U+0020 counts as printable.
bool is_printable(char32_t c);

bool is_grapheme_extend(char32_t c);

bool is_xid_start(char32_t c);
bool is_xid_continue(char32_t c);

}  // namespace zorvane
