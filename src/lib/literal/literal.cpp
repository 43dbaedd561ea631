/*
 * Sorts literal texts by kind and builds the string and byte-string objects. The first one or two
 * characters pick a single decoder or checker for quoted forms, and its refusal is final; other
 * texts go to the number parsers. Building an object runs the decoder without output, to check the
 * text and find the suffix, and the value is decoded again on each request.
 */
#include "literal/literal.h"

#include "literal/decode.h"

namespace zorvane {

LiteralKind literal_kind(std::string_view text) {
  if (text.empty()) return LiteralKind::None;
  const char second = text.size() > 1 ? text[1] : '\0';
  switch (text[0]) {
    case '"':
    case 'r':
      return decode_string(text, nullptr) ? LiteralKind::String : LiteralKind::None;
    case 'b':
      if (second == '\'') return is_valid_byte(text) ? LiteralKind::Byte : LiteralKind::None;
      if (second == '"' || second == 'r') {
        return decode_byte_string(text, nullptr) ? LiteralKind::ByteString : LiteralKind::None;
      }
      return LiteralKind::None;
    case 'c':
      if (second == '"' || second == 'r') {
        return is_valid_c_string(text) ? LiteralKind::CString : LiteralKind::None;
      }
      return LiteralKind::None;
    case '\'':
      return is_valid_char(text) ? LiteralKind::Char : LiteralKind::None;
    default:
      break;
  }
  // The order matters: parse_float also accepts `12`, while parse_integer refuses `1.5` and `1e3`.
  if (parse_integer(text)) return LiteralKind::Integer;
  if (parse_float(text)) return LiteralKind::Float;
  return LiteralKind::None;
}

std::optional<StringLiteral> StringLiteral::from(Literal token) {
  std::string text = token.text();
  size_t suffix_start = 0;
  if (text.empty() || (text[0] != '"' && text[0] != 'r') ||
      !decode_string(text, nullptr, &suffix_start)) {
    return std::nullopt;
  }
  return StringLiteral(std::move(token), std::move(text), suffix_start);
}

std::string StringLiteral::value() const {
  std::string value;
  // An upper bound: no escape decodes to more bytes than it takes in the text.
  value.reserve(suffix_start_);
  decode_string(text_, &value);  // cannot fail: checked when made
  return value;
}

std::optional<ByteStringLiteral> ByteStringLiteral::from(Literal token) {
  std::string text = token.text();
  size_t suffix_start = 0;
  // Success means at least `b` and an opening quote or `r`, so is_raw() can read the second
  // character.
  if (!decode_byte_string(text, nullptr, &suffix_start)) return std::nullopt;
  return ByteStringLiteral(std::move(token), std::move(text), suffix_start);
}

std::vector<uint8_t> ByteStringLiteral::value() const {
  std::vector<uint8_t> value;
  value.reserve(suffix_start_);
  decode_byte_string(text_, &value);  // cannot fail: checked when made
  return value;
}

}  // namespace zorvane
