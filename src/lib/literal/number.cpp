// Integer and float literal texts, and tuple indices read from them.
#include "literal/decode.h"
#include "literal/literal.h"

namespace zorvane {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The first character after `pos` that is not `_`, or '\0'.
char next_non_underscore(std::string_view text, size_t pos) {
  while (pos < text.size() && text[pos] == '_') ++pos;
  // The '\0' is neither digit nor sign, so an `e` at the end of the text counts as a suffix.
  return pos < text.size() ? text[pos] : '\0';
}

}  // namespace

// Takes the sign, the base prefix and the digits in one pass, and leaves the rest as the suffix.
// The returned views point into `text`, which must outlive them.
std::optional<IntegerParts> parse_integer(std::string_view text) {
  IntegerParts parts;
  size_t pos = 0;
  if (pos < text.size() && text[pos] == '-') {
    parts.negative = true;
    ++pos;
  }
  // The first character after the sign must be a digit, so `_1` and a lone `-` are refused.
  if (pos >= text.size() || !is_digit(text[pos])) return std::nullopt;
  if (text[pos] == '0' && pos + 1 < text.size()) {
    switch (text[pos + 1]) {
      case 'x':
        parts.base = 16;
        break;
      case 'o':
        parts.base = 8;
        break;
      case 'b':
        parts.base = 2;
        break;
      default:
        break;
    }
    if (parts.base != 10) pos += 2;
  }
  const size_t digits_start = pos;
  // Set only by a real digit, so `0x` and `0x_` are refused.
  bool has_digit = false;
  while (pos < text.size()) {
    const char c = text[pos];
    uint32_t digit;
    if (c == '_') {
      ++pos;
      continue;
    } else if (is_digit(c)) {
      digit = static_cast<uint32_t>(c - '0');
    } else if (parts.base == 16 && c >= 'a' && c <= 'f') {
      digit = static_cast<uint32_t>(c - 'a' + 10);
    } else if (parts.base == 16 && c >= 'A' && c <= 'F') {
      digit = static_cast<uint32_t>(c - 'A' + 10);
    } else if (parts.base == 10 && c == '.') {
      return std::nullopt;  // a float
    } else if (parts.base == 10 && (c == 'e' || c == 'E')) {
      // An exponent makes a float; otherwise the `e` begins the suffix.
      const char next = next_non_underscore(text, pos + 1);
      if (is_digit(next) || next == '+' || next == '-') return std::nullopt;
      break;
    } else {
      break;
    }
    // A digit too large for the base is an error, not the start of a suffix: `0b12` is refused,
    // while `0b1u8` has digits `1` and suffix `u8`.
    if (digit >= parts.base) return std::nullopt;
    has_digit = true;
    ++pos;
  }
  if (!has_digit) return std::nullopt;
  parts.digits = text.substr(digits_start, pos - digits_start);
  parts.suffix = text.substr(pos);
  if (!is_valid_suffix(parts.suffix)) return std::nullopt;
  return parts;
}

// Neither a dot nor an exponent is required: `1f32` gives digits `1` and suffix `f32`. Callers
// that must tell integers apart try parse_integer first.
std::optional<FloatParts> parse_float(std::string_view text) {
  FloatParts parts;
  size_t pos = 0;
  if (pos < text.size() && text[pos] == '-') {
    parts.negative = true;
    ++pos;
  }
  if (pos >= text.size() || !is_digit(text[pos])) return std::nullopt;
  const size_t digits_start = pos;
  bool has_dot = false;
  bool has_e = false;
  bool has_sign = false;
  bool has_exponent = false;
  // The flags keep the parts in order: at most one dot, then `e`, an optional sign and the
  // exponent's digits. A `_` changes no flag.
  for (; pos < text.size(); ++pos) {
    const char c = text[pos];
    if (c == '_') continue;
    if (is_digit(c)) {
      if (has_e) has_exponent = true;
    } else if (c == '.') {
      if (has_e || has_dot) return std::nullopt;
      has_dot = true;
    } else if (c == 'e' || c == 'E') {
      const char next = next_non_underscore(text, pos + 1);
      if (!is_digit(next) && next != '+' && next != '-') break;  // the suffix
      if (has_e) {
        // After a complete exponent another `e` begins the suffix: `1e2e3` has digits `1e2` and
        // suffix `e3`. Without exponent digits, as in `1e+e3`, the text is refused.
        if (has_exponent) break;
        return std::nullopt;
      }
      has_e = true;
    } else if (c == '+' || c == '-') {
      // A sign is taken once, after the `e` and before the exponent's digits, so `1e+-3` and
      // `1e3+2` are refused.
      if (has_sign || has_exponent || !has_e) return std::nullopt;
      has_sign = true;
    } else {
      break;
    }
  }
  if (has_e && !has_exponent) return std::nullopt;
  parts.digits = text.substr(digits_start, pos - digits_start);
  parts.suffix = text.substr(pos);
  if (!is_valid_suffix(parts.suffix)) return std::nullopt;
  return parts;
}

// Expects digits that parse_integer accepted: the last branch takes whatever is left as `A` to
// `F`.
std::optional<uint32_t> integer_value_u32(const IntegerParts& parts) {
  uint64_t value = 0;
  for (const char c : parts.digits) {
    if (c == '_') continue;
    uint32_t digit;
    if (is_digit(c)) {
      digit = static_cast<uint32_t>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
      digit = static_cast<uint32_t>(c - 'a' + 10);
    } else {
      digit = static_cast<uint32_t>(c - 'A' + 10);
    }
    value = value * parts.base + digit;
    // Checking after every digit keeps the 64-bit value from overflowing, however long the text.
    // 4294967295 passes; 4294967296 fails at its last digit.
    if (value > UINT32_MAX) return std::nullopt;
  }
  return static_cast<uint32_t>(value);
}

// The base prefix counts, so `0x10` is index 16. The suffix is checked before the sign, so `-1u8`
// reports the suffix.
TupleIndex parse_tuple_index(std::string_view text) {
  const auto parts = parse_integer(text);
  if (!parts) return {0, "expected integer literal"};
  if (!parts->suffix.empty()) return {0, "expected unsuffixed integer"};
  // The index is the decimal value read as an unsigned 32-bit number, so a
  // sign is an invalid digit whatever follows it.
  if (parts->negative) return {0, "invalid digit found in string"};
  const auto value = integer_value_u32(*parts);
  if (!value) return {0, "number too large to fit in target type"};
  return {*value, nullptr};
}

FloatIndices split_float_indices(std::string_view text) {
  FloatIndices result;
  // Only one dot is removed. With `1..` an empty part remains after the 1, and it fails as no
  // integer.
  if (!text.empty() && text.back() == '.') {
    result.trailing_dot = true;
    text.remove_suffix(1);
  }
  while (true) {
    const size_t dot = text.find('.');
    // On the last part `dot` is npos and substr takes all that is left: `0.1` yields 0, then 1.
    const TupleIndex index = parse_tuple_index(text.substr(0, dot));
    if (index.error) {
      result.error = index.error;
      // Indices read before the bad part are dropped, so an error comes with an empty list.
      result.indices.clear();
      return result;
    }
    result.indices.push_back(index.value);
    if (dot == std::string_view::npos) break;
    text.remove_prefix(dot + 1);
  }
  return result;
}

}  // namespace zorvane
