#include "literal/char_text.h"

#include "literal/unicode.h"
#include "literal/utf8.h"

namespace zorvane {

namespace {

void append_unicode_escape(std::string& out, char32_t c) {
  static constexpr char kHex[] = "0123456789abcdef";
  // Eight hex digits cover all 32 bits. They are stored lowest first and written backwards: 0x301
  // is stored as 1, 0, 3.
  char digits[8];
  int n = 0;
  do {
    digits[n++] = kHex[c & 0xF];
    c >>= 4;
  } while (c != 0);
  out += "\\u{";
  while (n > 0) out += digits[--n];
  out += '}';
}

}  // namespace

void append_escaped_char(std::string& out, char32_t c, Quote quote) {
  switch (c) {
    case U'\0':
      out += "\\0";
      return;
    case U'\t':
      out += "\\t";
      return;
    case U'\n':
      out += "\\n";
      return;
    case U'\r':
      out += "\\r";
      return;
    case U'\\':
      out += "\\\\";
      return;
    case U'\'':
      out += quote == Quote::Single ? "\\'" : "'";
      return;
    case U'"':
      out += quote == Quote::Double ? "\\\"" : "\"";
      return;
    default:
      break;
  }
  // Being printable is not enough: U+0301 is printable but would combine with whatever precedes
  // it.
  if (is_grapheme_extend(c) || !is_printable(c)) {
    append_unicode_escape(out, c);
  } else {
    append_utf8(out, c);
  }
}

std::string char_literal_text(char32_t c) {
  std::string out;
  append_escaped_char(out, c, Quote::Single);
  return out;
}

std::string string_literal_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t pos = 0;
  while (pos < text.size()) {
    // Printable ASCII other than `"` and `\` is copied as a run.
    const size_t start = pos;
    while (pos < text.size()) {
      const auto b = static_cast<unsigned char>(text[pos]);
      if (b < 0x20 || b > 0x7E || b == '"' || b == '\\') break;
      ++pos;
    }
    out.append(text, start, pos - start);
    if (pos == text.size()) break;
    char32_t c = next_utf8(text, pos);
    if (c == kInvalidUtf8) c = 0xFFFD;
    append_escaped_char(out, c, Quote::Double);
  }
  return out;
}

}  // namespace zorvane
