// Checks of the literal texts whose values the library never needs.
#pragma once

#include <string_view>

namespace zorvane {

// `c"..."` or `cr#"..."#`: decodes as a string and holds no NUL.
bool is_valid_c_string(std::string_view text);
// `'.'`: one character or one escape, then a suffix.
bool is_valid_char(std::string_view text);
// `b'.'`: one ASCII character or one byte escape, then a suffix.
bool is_valid_byte(std::string_view text);

// Empty, or an identifier: XID_Start or `_`, then XID_Continue characters.
bool is_valid_suffix(std::string_view suffix);

}  // namespace zorvane
