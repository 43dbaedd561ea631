// Decoding of quoted literal texts. One scanner serves strings, byte strings
// and C strings, plain and raw; it writes the value into a byte container, or
// only checks when given none. Runs of plain characters are validated and
// copied in one piece, so decoding is linear in the text.
#include "literal/decode.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "literal/literal.h"
#include "literal/unicode.h"
#include "literal/utf8.h"

namespace zorvane {

namespace {

constexpr size_t kFail = std::string_view::npos;

enum class Flavor { Str, ByteStr, CStr };

template <typename Bytes>
class Sink {
 public:
  explicit Sink(Bytes* out) : out_(out) {}

  void put(char c) {
    if (out_) out_->push_back(static_cast<typename Bytes::value_type>(c));
  }
  void put(std::string_view s) {
    if (out_) out_->insert(out_->end(), s.begin(), s.end());
  }
  void put_utf8(char32_t c) {
    char buf[4];
    put(std::string_view(buf, encode_utf8(c, buf)));
  }

 private:
  Bytes* out_;
};

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// `\x` escape: `pos` is at the `x`. Returns the value (0 to FF) and moves
// `pos` past the two digits, or -1.
int read_hex_escape(std::string_view text, size_t& pos) {
  if (text.size() - pos < 3) return -1;
  const int hi = hex_value(text[pos + 1]);
  const int lo = hex_value(text[pos + 2]);
  if (hi < 0 || lo < 0) return -1;
  pos += 3;
  return hi * 16 + lo;
}

// `\u{...}` escape: `pos` is at the `u`. One to six hex digits, each may be
// followed by `_`s; the value must be a Unicode scalar value. Moves `pos`
// past the `}`.
std::optional<char32_t> read_unicode_escape(std::string_view text, size_t& pos) {
  size_t i = pos + 1;
  if (i >= text.size() || text[i] != '{') return std::nullopt;
  ++i;
  char32_t value = 0;
  int digits = 0;
  for (; i < text.size() && text[i] != '}'; ++i) {
    if (text[i] == '_') {
      if (digits == 0) return std::nullopt;
      continue;
    }
    const int d = hex_value(text[i]);
    if (d < 0 || ++digits > 6) return std::nullopt;
    value = value * 16 + static_cast<char32_t>(d);
  }
  if (i >= text.size() || digits == 0) return std::nullopt;
  if (value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return std::nullopt;
  pos = i + 1;
  return value;
}

// Checks a run of characters that stand for themselves.
bool plain_run_ok(std::string_view run, Flavor flavor) {
  if (!is_valid_utf8(run)) return false;
  return flavor != Flavor::CStr || run.find('\0') == std::string_view::npos;
}

// The contents of a plain quoted literal, from `pos` (just after the opening
// quote) to the closing quote. Returns the position after the closing quote,
// or kFail.
template <typename Bytes>
size_t decode_cooked(std::string_view text, size_t pos, Flavor flavor, Sink<Bytes>& out) {
  while (true) {
    size_t run_end = pos;
    while (run_end < text.size()) {
      const char c = text[run_end];
      if (c == '"' || c == '\\' || c == '\r') break;
      ++run_end;
    }
    const std::string_view run = text.substr(pos, run_end - pos);
    if (!plain_run_ok(run, flavor)) return kFail;
    out.put(run);
    pos = run_end;
    if (pos == text.size()) return kFail;  // no closing quote

    const char c = text[pos];
    if (c == '"') return pos + 1;
    if (c == '\r') {
      // CR LF reads as LF; a lone CR is rejected.
      if (pos + 1 == text.size() || text[pos + 1] != '\n') return kFail;
      out.put('\n');
      pos += 2;
      continue;
    }

    // A backslash.
    ++pos;
    if (pos == text.size()) return kFail;
    switch (text[pos]) {
      case 'n':
        out.put('\n');
        ++pos;
        break;
      case 'r':
        out.put('\r');
        ++pos;
        break;
      case 't':
        out.put('\t');
        ++pos;
        break;
      case '\\':
      case '\'':
      case '"':
        out.put(text[pos]);
        ++pos;
        break;
      case '0':
        if (flavor == Flavor::CStr) return kFail;
        out.put('\0');
        ++pos;
        break;
      case 'x': {
        const int v = read_hex_escape(text, pos);
        if (v < 0 || (flavor == Flavor::Str && v > 0x7F) || (flavor == Flavor::CStr && v == 0)) {
          return kFail;
        }
        out.put(static_cast<char>(v));
        break;
      }
      case 'u': {
        if (flavor == Flavor::ByteStr) return kFail;
        const auto v = read_unicode_escape(text, pos);
        if (!v || (flavor == Flavor::CStr && *v == 0)) return kFail;
        out.put_utf8(*v);
        break;
      }
      case '\n':
      case '\r':
        // Line continuation: the line break and the whitespace after it.
        while (pos < text.size() &&
               (text[pos] == ' ' || text[pos] == '\t' || text[pos] == '\n' || text[pos] == '\r')) {
          ++pos;
        }
        break;
      default:
        return kFail;
    }
  }
}

// The contents of a raw literal, from `pos` (just after the `r`): `#`s, a
// quote, the content up to the last quote of the text, as many `#`s again.
// Returns the position after the closing `#`s, or kFail.
template <typename Bytes>
size_t decode_raw(std::string_view text, size_t pos, Flavor flavor, Sink<Bytes>& out) {
  size_t hashes = 0;
  while (pos + hashes < text.size() && text[pos + hashes] == '#') ++hashes;
  const size_t open = pos + hashes;
  if (open >= text.size() || text[open] != '"') return kFail;
  const size_t close = text.rfind('"');
  if (close == open) return kFail;
  if (text.size() - (close + 1) < hashes) return kFail;
  for (size_t i = 0; i < hashes; ++i) {
    if (text[close + 1 + i] != '#') return kFail;
  }
  const std::string_view content = text.substr(open + 1, close - open - 1);
  if (!plain_run_ok(content, flavor)) return kFail;
  out.put(content);
  return close + 1 + hashes;
}

// A whole quoted literal whose prefix (`""`, `b`, `c`) ends at `pos`.
template <typename Bytes>
bool decode_quoted(std::string_view text, size_t pos, Flavor flavor, Bytes* value,
                   size_t* suffix_start) {
  Sink<Bytes> out(value);
  size_t end = kFail;
  if (pos < text.size() && text[pos] == '"') {
    end = decode_cooked(text, pos + 1, flavor, out);
  } else if (pos < text.size() && text[pos] == 'r') {
    end = decode_raw(text, pos + 1, flavor, out);
  }
  if (end == kFail) return false;
  if (suffix_start) *suffix_start = end;
  return true;
}

// One character or escape of a character or byte literal, from `pos` (just
// after the opening quote), then the closing quote. Returns the position
// after the closing quote, or kFail.
size_t read_quoted_char(std::string_view text, size_t pos, bool byte) {
  if (pos >= text.size()) return kFail;
  if (text[pos] == '\\') {
    ++pos;
    if (pos == text.size()) return kFail;
    switch (text[pos]) {
      case 'n':
      case 'r':
      case 't':
      case '\\':
      case '\'':
      case '"':
      case '0':
        ++pos;
        break;
      case 'x': {
        const int v = read_hex_escape(text, pos);
        if (v < 0 || (!byte && v > 0x7F)) return kFail;
        break;
      }
      case 'u':
        if (byte || !read_unicode_escape(text, pos)) return kFail;
        break;
      default:
        return kFail;
    }
  } else if (byte) {
    if (static_cast<unsigned char>(text[pos]) >= 0x80) return kFail;
    ++pos;
  } else if (next_utf8(text, pos) == kInvalidUtf8) {
    return kFail;
  }
  if (pos >= text.size() || text[pos] != '\'') return kFail;
  return pos + 1;
}

}  // namespace

bool decode_string(std::string_view text, std::string* value, size_t* suffix_start) {
  return decode_quoted(text, 0, Flavor::Str, value, suffix_start);
}

bool decode_byte_string(std::string_view text, std::vector<uint8_t>* value, size_t* suffix_start) {
  if (text.empty() || text[0] != 'b') return false;
  return decode_quoted(text, 1, Flavor::ByteStr, value, suffix_start);
}

bool is_valid_c_string(std::string_view text) {
  if (text.empty() || text[0] != 'c') return false;
  return decode_quoted<std::string>(text, 1, Flavor::CStr, nullptr, nullptr);
}

bool is_valid_char(std::string_view text) {
  if (text.empty() || text[0] != '\'') return false;
  return read_quoted_char(text, 1, false) != kFail;
}

bool is_valid_byte(std::string_view text) {
  if (text.size() < 2 || text[0] != 'b' || text[1] != '\'') return false;
  return read_quoted_char(text, 2, true) != kFail;
}

bool is_valid_suffix(std::string_view suffix) {
  size_t pos = 0;
  bool first = true;
  while (pos < suffix.size()) {
    const char32_t c = next_utf8(suffix, pos);
    if (c == kInvalidUtf8) return false;
    if (first ? !(c == U'_' || is_xid_start(c)) : !is_xid_continue(c)) return false;
    first = false;
  }
  return true;
}

}  // namespace zorvane
