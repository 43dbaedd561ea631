// Literal tokens: their kind by text, the decoded values of string and
// byte-string literals, and the numbers of tuple indices.
//
// A literal is sorted by its whole text as the compiler's interface prints
// it (Literal::text()); a text that breaks the rules of its kind is of no
// kind. Decoding is total: every text either decodes or is rejected.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tokens/token.h"

namespace zorvane {

enum class LiteralKind : uint8_t {
  String,      // "..." or r#"..."#
  ByteString,  // b"..." or br#"..."#
  CString,     // c"..." or cr#"..."#
  Byte,        // b'.'
  Char,        // '.'
  Integer,
  Float,
  None,
};

LiteralKind literal_kind(std::string_view text);
inline LiteralKind literal_kind(const Literal& literal) { return literal_kind(literal.text()); }

// Decoding of a whole literal text, plain or raw. Both return false when the
// text is not of the kind or does not decode. `value` may be null to only
// check; `suffix_start`, if not null, receives where the suffix begins.
bool decode_string(std::string_view text, std::string* value, size_t* suffix_start = nullptr);
bool decode_byte_string(std::string_view text, std::vector<uint8_t>* value,
                        size_t* suffix_start = nullptr);

// What string and byte-string literals share: the token, its whole text
// (checked to decode when made) and where its suffix begins.
class DecodableLiteral {
 public:
  const Literal& token() const { return token_; }
  Span span() const { return token_.span; }
  const std::string& text() const { return text_; }
  std::string_view suffix() const { return std::string_view(text_).substr(suffix_start_); }

 protected:
  DecodableLiteral(Literal token, std::string text, size_t suffix_start)
      : token_(std::move(token)), text_(std::move(text)), suffix_start_(suffix_start) {}

  Literal token_;
  std::string text_;
  size_t suffix_start_;
};

// A string literal, plain or raw, whose text decodes.
class StringLiteral : public DecodableLiteral {
 public:
  // Fails when the literal is of another kind or its text does not decode.
  static std::optional<StringLiteral> from(Literal token);

  bool is_raw() const { return text_.front() == 'r'; }

  // The decoded value (UTF-8), without the suffix.
  std::string value() const;

 private:
  StringLiteral(Literal token, std::string text, size_t suffix_start)
      : DecodableLiteral(std::move(token), std::move(text), suffix_start) {}
};

// A byte-string literal, plain or raw, whose text decodes.
class ByteStringLiteral : public DecodableLiteral {
 public:
  // Fails when the literal is of another kind or its text does not decode.
  static std::optional<ByteStringLiteral> from(Literal token);

  bool is_raw() const { return text_[1] == 'r'; }

  // The decoded bytes, without the suffix.
  std::vector<uint8_t> value() const;

 private:
  ByteStringLiteral(Literal token, std::string text, size_t suffix_start)
      : DecodableLiteral(std::move(token), std::move(text), suffix_start) {}
};

// An integer literal's text split up: `-0x1F_u8` has negative set, base 16,
// digits `1F_` and suffix `u8`.
struct IntegerParts {
  bool negative = false;
  uint32_t base = 10;
  std::string_view digits;  // as written, `_` included, without the base prefix
  std::string_view suffix;  // empty or an identifier
};

// A float literal's text split up: `1.5e3f64` has digits `1.5e3`, suffix `f64`.
struct FloatParts {
  bool negative = false;
  std::string_view digits;  // as written, from the first digit to the suffix
  std::string_view suffix;  // empty or an identifier
};

std::optional<IntegerParts> parse_integer(std::string_view text);
std::optional<FloatParts> parse_float(std::string_view text);

// The magnitude of the integer when it fits in 32 bits (the sign is not
// applied).
std::optional<uint32_t> integer_value_u32(const IntegerParts& parts);

// A tuple index or struct member (`x.0`) read from a literal's text. When
// `error` is set the text is no index and it holds the parser's message:
// "expected integer literal", "expected unsuffixed integer", "invalid digit
// found in string" (negative) or "number too large to fit in target type".
struct TupleIndex {
  uint32_t value = 0;
  const char* error = nullptr;
};
TupleIndex parse_tuple_index(std::string_view text);

// A float literal after `.` read as nested tuple indices: `0.1` is `.0.1`.
// A trailing `.` (as in `1.`) is left for the next member access. `error`
// as for parse_tuple_index, for the first part that is no index.
struct FloatIndices {
  std::vector<uint32_t> indices;
  bool trailing_dot = false;
  const char* error = nullptr;
};
FloatIndices split_float_indices(std::string_view text);

}  // namespace zorvane
