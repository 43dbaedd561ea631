/*
 * Turns Rust source text into a tree of tokens and keeps a table that leads from each span handle
 * back to a byte range. lex() stores the source in a SourceMap and runs one Lexer over that stored
 * copy. The Lexer moves a single byte cursor, pos_, through the text: sequence() and group() call
 * each other for nested delimiters, and token() picks the scanner for everything else. Scanners
 * consume their text first and ask for a span afterwards, because a span usually ends at the
 * cursor. Any failure is thrown through the whole recursion, so no partial token tree comes back.
 */
#include "tokens/lexer.h"

#include <stdexcept>

#include "literal/char_text.h"
#include "literal/unicode.h"

namespace zorvane::testing {

// ---------------------------------------------------------------------------
// SourceMap

SourceMap::SourceMap(std::string source) : source_(std::move(source)) {
  // Must be the first range pushed, because call_site() hard-codes handle 1. The size is read from
  // the member, as the parameter has already been moved from.
  ranges_.push_back({0, static_cast<uint32_t>(source_.size())});
}

const SourceMap::Range& SourceMap::range(Span span) const {
  // Handles are 1-based, so 0 is never valid and the highest valid handle equals the number of
  // ranges.
  if (span.handle == 0 || span.handle > ranges_.size()) {
    throw std::out_of_range("SourceMap: span handle " + std::to_string(span.handle) +
                            " was not given out by this map");
  }
  return ranges_[span.handle - 1];
}

std::string_view SourceMap::text(Span span) const {
  const Range& r = range(span);
  // The view points into source_, so it must not be used after this map is gone.
  return std::string_view(source_).substr(r.begin, r.end - r.begin);
}

size_t SourceMap::begin(Span span) const { return range(span).begin; }
size_t SourceMap::end(Span span) const { return range(span).end; }

Span SourceMap::find(std::string_view text, int occurrence) const {
  int seen = 0;
  // Handles are given out in source order; handle 1 is the whole source.
  for (size_t i = 1; i < ranges_.size(); ++i) {
    const Range& r = ranges_[i];
    // The count rises only when the text matches, since && stops early, so after the loop `seen`
    // is the total for the error message. In `a, b, c`, find(",", 2) passes handle 3 (first comma)
    // and returns handle 5. An occurrence below 1 never matches and ends in the throw.
    if (std::string_view(source_).substr(r.begin, r.end - r.begin) == text &&
        ++seen == occurrence) {
      return Span{static_cast<uint32_t>(i + 1)};
    }
  }
  throw std::logic_error("SourceMap::find: no token `" + std::string(text) + "` (occurrence " +
                         std::to_string(occurrence) + ", found " + std::to_string(seen) +
                         ") in source: " + source_);
}

std::string SourceMap::describe(Span span) const {
  // Checks the handle itself instead of relying on range(), so that building a failure message
  // does not throw out_of_range and hide the failure being reported.
  if (span.handle == 0 || span.handle > ranges_.size()) {
    return "<span #" + std::to_string(span.handle) + " not in source>";
  }
  const Range& r = ranges_[span.handle - 1];
  return "`" + std::string(text(span)) + "` at " + std::to_string(r.begin) + ".." +
         std::to_string(r.end);
}

Span SourceMap::add(size_t begin, size_t end) {
  // The size after the push is the new handle, which keeps handle = index + 1. Equal ranges are
  // not merged: each call gives a distinct handle.
  ranges_.push_back({static_cast<uint32_t>(begin), static_cast<uint32_t>(end)});
  return Span{static_cast<uint32_t>(ranges_.size())};
}

// ---------------------------------------------------------------------------
// Lexer

namespace {

constexpr char32_t kInvisibleOpen = 0xAB;   // «
constexpr char32_t kInvisibleClose = 0xBB;  // »
// Cannot collide with decoded text, because a four-byte sequence carries at most 21 bits.
constexpr char32_t kEnd = 0xFFFFFFFF;       // past the end of the source

// Unicode Pattern_White_Space, which the language takes as whitespace.
bool is_whitespace(char32_t c) {
  switch (c) {
    case '\t':
    case '\n':
    case '\v':
    case '\f':
    case '\r':
    case ' ':
    case 0x85:
    case 0x200E:
    case 0x200F:
    case 0x2028:
    case 0x2029:
      return true;
    default:
      return false;
  }
}

bool is_digit(char32_t c) { return c >= '0' && c <= '9'; }

// ASCII is settled here without the Unicode lookup, and `_` is accepted explicitly. The end marker
// is filtered out before the lookup, so callers may test peek() without checking for the end
// first.
bool is_id_start(char32_t c) {
  if (c < 0x80) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
  return c != kEnd && is_xid_start(c);
}

bool is_id_continue(char32_t c) {
  if (c < 0x80) return is_id_start(c) || is_digit(c);
  return c != kEnd && is_xid_continue(c);
}

bool is_punct_char(char32_t c) {
  switch (c) {
    case '=':
    case '<':
    case '>':
    case '!':
    case '~':
    case '+':
    case '-':
    case '*':
    case '/':
    case '%':
    case '^':
    case '&':
    case '|':
    case '@':
    case '.':
    case ',':
    case ';':
    case ':':
    case '#':
    case '$':
    case '?':
      return true;
    default:
      return false;
  }
}

// Whether the text at `at` begins a punctuation token (not a comment).
bool starts_punct(std::string_view src, size_t at) {
  // A quote is not in the punctuation set, so the `&` in `&'a` comes out Alone even though a
  // lifetime follows directly.
  if (at >= src.size() || !is_punct_char(static_cast<unsigned char>(src[at]))) return false;
  if (src[at] == '/' && at + 1 < src.size() && (src[at + 1] == '/' || src[at + 1] == '*')) {
    return false;
  }
  return true;
}

// Names that are not allowed after `r#`.
bool is_unrawable(std::string_view name) {
  return name == "_" || name == "crate" || name == "self" || name == "super" || name == "Self";
}

// Borrows both the text and the map, so both must outlive it. pos_ is a byte offset that scanners
// leave just past what they consumed; lookahead helpers do not move it.
class Lexer {
 public:
  Lexer(std::string_view src, SourceMap& map) : src_(src), map_(map) {}

  TokenSequence run() { return sequence(0, 0); }

 private:
  [[noreturn]] void fail(size_t at, const std::string& what) const {
    throw std::runtime_error("lex error at byte " + std::to_string(at) + ": " + what);
  }

  // The codepoint at byte `at` and its length in bytes; kEnd past the end.
  char32_t decode(size_t at, size_t* len) const {
    // A length of 0 makes bump() a no-op at the end, so loops must test at_end() or kEnd to stop.
    if (at >= src_.size()) {
      *len = 0;
      return kEnd;
    }
    auto b = static_cast<unsigned char>(src_[at]);
    // The lead byte's high bits give the length; 0 marks a byte that cannot start a character,
    // such as a stray continuation byte. The size check that follows keeps the loop below from
    // reading past the source.
    size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || at + n > src_.size()) fail(at, "invalid UTF-8");
    // The lead byte keeps its payload bits and each continuation byte adds six. For `«`, bytes C2
    // AB: C2 & 1F = 2, shifted to 0x80, then OR with AB & 3F = 0x2B gives 0xAB, which is
    // kInvisibleOpen.
    char32_t c = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
    for (size_t i = 1; i < n; ++i) {
      auto cont = static_cast<unsigned char>(src_[at + i]);
      if ((cont >> 6) != 0x2) fail(at, "invalid UTF-8");
      c = (c << 6) | (cont & 0x3F);
    }
    *len = n;
    return c;
  }
  char32_t at(size_t byte_pos) const {
    size_t len;
    return decode(byte_pos, &len);
  }
  char32_t peek() const { return at(pos_); }
  // The codepoint after the current one.
  char32_t peek2() const {
    size_t len;
    decode(pos_, &len);
    return len == 0 ? kEnd : at(pos_ + len);
  }
  void bump() {
    size_t len;
    decode(pos_, &len);
    pos_ += len;
  }
  bool at_end() const { return pos_ >= src_.size(); }
  // Yields a NUL past the end, which lets scanners look one or two bytes ahead without their own
  // bounds checks.
  char byte_at(size_t i) const { return i < src_.size() ? src_[i] : '\0'; }
  bool eat(char c) {
    if (byte_at(pos_) != c) return false;
    ++pos_;
    return true;
  }
  void eat_id_continue() {
    while (is_id_continue(peek())) bump();
  }
  std::string_view slice(size_t begin, size_t end) const { return src_.substr(begin, end - begin); }

  // Call only once the token is fully consumed, since the range ends at the current pos_.
  Span span_from(size_t begin) { return map_.add(begin, pos_); }

  // Tokens up to the close delimiter `close` (0: the end of the source)
  // of a group opened at byte `open_at`.
  TokenSequence sequence(char32_t close, size_t open_at) {
    TokenSequence out;
    while (true) {
      // Runs before the end and close checks, so a doc comment standing last in a group still
      // lands in that group's contents.
      skip_trivia(out);
      if (at_end()) {
        // Reported at the opening delimiter: `(a` fails at byte 0, not at the end of the text.
        if (close != 0) fail(open_at, "unclosed delimiter");
        return out;
      }
      char32_t c = peek();
      switch (c) {
        case '(':
        case '[':
        case '{':
        case kInvisibleOpen:
          out.push(group(c));
          continue;
        case ')':
        case ']':
        case '}':
        case kInvisibleClose:
          // At top level `close` is 0, so every closing delimiter fails here. Inside a group a
          // mismatch such as `(]` fails at the `]`. A matching one is left unconsumed for group(),
          // which needs its position for the close span.
          if (c != close) fail(pos_, "unexpected close delimiter");
          return out;
        default:
          break;
      }
      token(out);
    }
  }

  Group group(char32_t open) {
    size_t start = pos_;
    Delimiter d;
    char32_t close;
    switch (open) {
      case '(':
        d = Delimiter::Parenthesis, close = ')';
        break;
      case '[':
        d = Delimiter::Bracket, close = ']';
        break;
      case '{':
        d = Delimiter::Brace, close = '}';
        break;
      default:
        d = Delimiter::None, close = kInvisibleClose;
        break;
    }
    bump();
    // Handles follow this order: open, contents, close, entire. For the source `(a)`, handle 1 is
    // the source, 2 is `(`, 3 is `a`, 4 is `)` and 5 is the whole group. Reordering these calls
    // would change which handle find() reaches first when texts are equal.
    Span open_span = span_from(start);
    TokenSequence contents = sequence(close, start);
    size_t close_start = pos_;
    bump();
    Span close_span = span_from(close_start);
    Span entire = span_from(start);
    return Group(d, std::move(contents), open_span, close_span, entire);
  }

  // Whitespace and comments; doc comments become attribute tokens.
  void skip_trivia(TokenSequence& out) {
    while (!at_end()) {
      char32_t c = peek();
      if (is_whitespace(c)) {
        bump();
      } else if (c == '/' && byte_at(pos_ + 1) == '/') {
        line_comment(out);
      } else if (c == '/' && byte_at(pos_ + 1) == '*') {
        block_comment(out);
      } else {
        return;
      }
    }
  }

  void line_comment(TokenSequence& out) {
    size_t start = pos_;
    pos_ += 2;
    // Exactly three slashes make an outer doc comment; a row of four or more is a plain comment.
    bool outer = byte_at(pos_) == '/' && byte_at(pos_ + 1) != '/';
    bool inner = byte_at(pos_) == '!';
    size_t body = pos_ + ((outer || inner) ? 1 : 0);
    size_t eol = src_.find('\n', pos_);
    if (eol == std::string_view::npos) eol = src_.size();
    // Stops before the newline, which skip_trivia() then takes as whitespace, so the newline is
    // outside the comment's span.
    pos_ = eol;
    if (!outer && !inner) return;
    size_t body_end = eol;
    // Drops the carriage return of a CRLF line end from the doc text; the span still covers it.
    if (body_end > body && src_[body_end - 1] == '\r') --body_end;
    doc_comment(out, start, inner, slice(body, body_end));
  }

  void block_comment(TokenSequence& out) {
    size_t start = pos_;
    pos_ += 2;
    // `/**/` and `/***...` are plain comments.
    bool outer = byte_at(pos_) == '*' && byte_at(pos_ + 1) != '*' && byte_at(pos_ + 1) != '/';
    bool inner = byte_at(pos_) == '!';
    size_t body = pos_ + ((outer || inner) ? 1 : 0);
    int depth = 1;
    while (depth > 0) {
      if (at_end()) fail(start, "unterminated block comment");
      if (byte_at(pos_) == '/' && byte_at(pos_ + 1) == '*') {
        ++depth;
        pos_ += 2;
      } else if (byte_at(pos_) == '*' && byte_at(pos_ + 1) == '/') {
        --depth;
        pos_ += 2;
      } else {
        bump();
      }
    }
    if (outer || inner) doc_comment(out, start, inner, slice(body, pos_ - 2));
  }

  // `#[doc = "..."]` (or `#![...]`), every token spanning the whole comment,
  // the text escaped as the compiler escapes it.
  void doc_comment(TokenSequence& out, size_t start, bool inner, std::string_view text) {
    std::string symbol;
    symbol.reserve(text.size());
    // Recovers the byte offset by pointer difference, so `text` must be a slice of src_ and not a
    // copy.
    size_t text_begin = static_cast<size_t>(text.data() - src_.data());
    for (size_t i = 0; i < text.size();) {
      size_t len;
      char32_t c = decode(text_begin + i, &len);
      // Both quotes are escaped, as in the debug form of each character.
      if (c == '"') {
        symbol += "\\\"";
      } else {
        append_escaped_char(symbol, c, Quote::Single);
      }
      i += len;
    }
    // Each call registers a new handle for the same range. An outer doc comment takes seven
    // handles and an inner one eight, so find() on the comment's text counts that many
    // occurrences. pos_ must already be at the comment's end.
    auto whole = [&] { return span_from(start); };
    out.push(Punct{'#', Spacing::Alone, whole()});
    if (inner) out.push(Punct{'!', Spacing::Alone, whole()});
    Span open = whole();
    TokenSequence attr;
    attr.reserve(3);
    attr.push(Ident{"doc", false, whole()});
    attr.push(Punct{'=', Spacing::Alone, whole()});
    Literal lit;
    lit.kind = LitKind::Str;
    lit.symbol = std::move(symbol);
    lit.span = whole();
    attr.push(std::move(lit));
    Span close = whole();
    out.push(Group(Delimiter::Bracket, std::move(attr), open, close, whole()));
  }

  void token(TokenSequence& out) {
    size_t start = pos_;
    char32_t c = peek();
    if (c == '\'') return quote(out);
    if (c == '"') {
      ++pos_;
      return quoted(out, start, LitKind::Str, '"');
    }
    if (is_digit(c)) return number(out);
    if (c < 0x80 && is_punct_char(c)) {
      ++pos_;
      // Looks at the text right after the character, so whitespace breaks a join: in `<<= x` the
      // spacings are Joint, Joint, Alone, while in `< <` both are Alone.
      Spacing spacing = starts_punct(src_, pos_) ? Spacing::Joint : Spacing::Alone;
      out.push(Punct{static_cast<char>(c), spacing, span_from(start)});
      return;
    }
    if (!is_id_start(c)) fail(start, "unknown start of token");
    // Literal prefixes and raw identifiers.
    char b1 = byte_at(pos_ + 1), b2 = byte_at(pos_ + 2);
    // After `r#` the next character decides: `r#"` and `r##` lead to a raw string, `r#fn` to a raw
    // identifier. A plain word such as `rest` matches neither test and reaches the identifier code
    // at the end.
    if (c == 'r' && (b1 == '"' || (b1 == '#' && !is_id_start(at(pos_ + 2))))) {
      ++pos_;
      return raw(out, start, LitKind::StrRaw);
    }
    if (c == 'r' && b1 == '#') {
      pos_ += 2;
      size_t name = pos_;
      eat_id_continue();
      std::string_view text = slice(name, pos_);
      if (is_unrawable(text)) fail(start, "`" + std::string(text) + "` cannot be a raw identifier");
      check_no_prefix(start);
      out.push(Ident{std::string(text), true, span_from(start)});
      return;
    }
    // The prefix cases must come before the general identifier path, where check_no_prefix() would
    // reject `b'x'` as an unknown prefix. Each skips both prefix and quote, because quoted()
    // expects pos_ just after the opening quote.
    if (c == 'b' && b1 == '\'') {
      pos_ += 2;
      return quoted(out, start, LitKind::Byte, '\'');
    }
    if (c == 'b' && b1 == '"') {
      pos_ += 2;
      return quoted(out, start, LitKind::ByteStr, '"');
    }
    if (c == 'c' && b1 == '"') {
      pos_ += 2;
      return quoted(out, start, LitKind::CStr, '"');
    }
    // Only two bytes are skipped: raw() counts the hashes and consumes the opening quote itself.
    if ((c == 'b' || c == 'c') && b1 == 'r' && (b2 == '"' || b2 == '#')) {
      pos_ += 2;
      return raw(out, start, c == 'b' ? LitKind::ByteStrRaw : LitKind::CStrRaw);
    }
    bump();
    eat_id_continue();
    check_no_prefix(start);
    out.push(Ident{std::string(slice(start, pos_)), false, span_from(start)});
  }

  // An identifier directly followed by `#`, `"` or `'` is a reserved prefix.
  void check_no_prefix(size_t start) {
    char next = byte_at(pos_);
    if (next == '#' || next == '"' || next == '\'') {
      fail(start, "prefix `" + std::string(slice(start, pos_)) + "` is unknown");
    }
  }

  // A lifetime or a character literal.
  void quote(TokenSequence& out) {
    size_t start = pos_;
    ++pos_;
    char32_t first = peek(), second = peek2();
    if (first == 'r' && second == '#' && is_id_start(at(pos_ + 2))) {
      pos_ += 2;
      size_t name = pos_;
      eat_id_continue();
      std::string_view text = slice(name, pos_);
      if (is_unrawable(text)) fail(start, "`" + std::string(text) + "` cannot be a raw lifetime");
      // The two tokens split the text between them, so span_from(), which runs up to pos_, would
      // not fit the quote. The identifier's span includes `r#` although its name does not.
      out.push(Punct{'\'', Spacing::Joint, map_.add(start, start + 1)});
      out.push(Ident{std::string(text), true, map_.add(start + 1, pos_)});
      return;
    }
    // A quote two places on means a character: `'a'` goes to quoted(), while `'a` followed by
    // anything else is taken as a lifetime.
    bool can_be_lifetime = second != '\'' && (is_id_start(first) || is_digit(first));
    if (can_be_lifetime) {
      size_t name = pos_;
      bump();
      eat_id_continue();
      // Tested before the digit rule, so `'12'` is reported as an overlong character literal and
      // `'1a` as a lifetime starting with a number.
      if (byte_at(pos_) == '\'') {
        fail(start, "character literal may only contain one codepoint");
      }
      if (is_digit(first)) fail(start, "lifetimes cannot start with a number");
      out.push(Punct{'\'', Spacing::Joint, map_.add(start, start + 1)});
      out.push(Ident{std::string(slice(name, pos_)), false, map_.add(name, pos_)});
      return;
    }
    quoted(out, start, LitKind::Char, '\'');
  }

  // The rest of a quoted literal whose opening quote is just before pos_.
  void quoted(TokenSequence& out, size_t start, LitKind kind, char quote_char) {
    size_t body = pos_;
    while (true) {
      if (at_end())
        fail(start, quote_char == '"' ? "unterminated string" : "unterminated character literal");
      char ch = byte_at(pos_);
      if (ch == quote_char) break;
      if (quote_char == '\'' && ch == '\n') fail(start, "unterminated character literal");
      // Steps over the backslash so that bump() takes the escaped character unseen; the `\"` in
      // `"a\"b"` therefore does not close the string. If the source ends after the backslash,
      // bump() does nothing and the next pass reports the literal as unterminated.
      if (ch == '\\') ++pos_;
      bump();
    }
    size_t body_end = pos_;
    ++pos_;
    if (quote_char == '\'') {
      if (body_end == body) fail(start, "empty character literal");
      size_t len;
      decode(body, &len);
      // Without an escape, the first codepoint must fill the body. The comparison is in bytes, so
      // `'é'` passes with a length of 2. A body starting with a backslash is exempt, as an escape
      // takes several characters.
      if (byte_at(body) != '\\' && body + len != body_end) {
        fail(start, "character literal may only contain one codepoint");
      }
    }
    // The symbol is the text between the quotes with its escapes still undecoded.
    finish_literal(out, start, kind, 0, slice(body, body_end));
  }

  // A raw string after its `r`, `br` or `cr`.
  void raw(TokenSequence& out, size_t start, LitKind kind) {
    size_t hashes = 0;
    while (eat('#')) ++hashes;
    // This limit also keeps the later cast of the count to uint8_t lossless.
    if (hashes > 255)
      fail(start, "too many `#` symbols: raw strings may be delimited by up to 255");
    if (!eat('"'))
      fail(start, "found invalid character; only `#` is allowed in raw string delimitation");
    size_t body = pos_;
    while (true) {
      size_t q = src_.find('"', pos_);
      if (q == std::string_view::npos) fail(start, "unterminated raw string");
      size_t n = 0;
      while (n < hashes && byte_at(q + 1 + n) == '#') ++n;
      // Resumes after the hashes just counted when there were too few. In `r##"a"#b"##` the quote
      // at byte 5 has one hash, so the search goes on from byte 7; the quote at byte 8 has two,
      // and the symbol is `a"#b`.
      pos_ = q + 1 + n;
      if (n == hashes) {
        finish_literal(out, start, kind, static_cast<uint8_t>(hashes), slice(body, q));
        return;
      }
    }
  }

  void number(TokenSequence& out) {
    size_t start = pos_;
    LitKind kind = LitKind::Integer;
    char b1 = byte_at(pos_ + 1);
    // Only lowercase prefixes are recognised. In hex, letters a to f are digits, so `0x1f32` has
    // no suffix, while `0x1u8` stops at `u` and leaves `u8` to finish_literal().
    if (byte_at(pos_) == '0' && (b1 == 'b' || b1 == 'o' || b1 == 'x')) {
      pos_ += 2;
      bool hex = b1 == 'x';
      bool digits = false;
      while (true) {
        char ch = byte_at(pos_);
        bool ok = is_digit(static_cast<unsigned char>(ch)) ||
                  (hex && ((ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F')));
        if (ch == '_') {
          ++pos_;
        } else if (ok) {
          digits = true;
          ++pos_;
        } else {
          break;
        }
      }
      if (!digits) fail(start, "no valid digits found for number");
    } else {
      eat_decimal();
      // The dot belongs to the number only if neither another dot nor an identifier follows. `1.5`
      // and `1.` are floats; `1..2` and `1.max(2)` leave the integer `1` and let the dot become
      // punctuation.
      if (byte_at(pos_) == '.' && byte_at(pos_ + 1) != '.' && !is_id_start(at(pos_ + 1))) {
        ++pos_;
        kind = LitKind::Float;
        if (is_digit(static_cast<unsigned char>(byte_at(pos_)))) {
          eat_decimal();
          if (byte_at(pos_) == 'e' || byte_at(pos_) == 'E') exponent(start);
        }
      } else if (byte_at(pos_) == 'e' || byte_at(pos_) == 'E') {
        kind = LitKind::Float;
        exponent(start);
      }
    }
    finish_literal(out, start, kind, 0, slice(start, pos_));
  }

  // Decimal digits and `_`; whether there was a digit.
  bool eat_decimal() {
    bool digits = false;
    while (true) {
      char ch = byte_at(pos_);
      if (ch == '_') {
        ++pos_;
      } else if (is_digit(static_cast<unsigned char>(ch))) {
        digits = true;
        ++pos_;
      } else {
        return digits;
      }
    }
  }

  // pos_ must be on the `e`. `start` serves only to report the error at the beginning of the
  // number.
  void exponent(size_t start) {
    ++pos_;
    if (byte_at(pos_) == '+' || byte_at(pos_) == '-') ++pos_;
    if (!eat_decimal()) fail(start, "expected at least one digit in exponent");
  }

  // Suffix, span and the token itself.
  void finish_literal(TokenSequence& out, size_t start, LitKind kind, uint8_t hashes,
                      std::string_view symbol) {
    // pos_ must be just past the literal proper. An identifier that touches it is the suffix:
    // `1u8` gives symbol `1` and suffix `u8`, and with none the suffix is empty.
    size_t suffix = pos_;
    if (is_id_start(peek())) {
      bump();
      eat_id_continue();
    }
    Literal lit;
    lit.kind = kind;
    lit.raw_hashes = hashes;
    lit.symbol = std::string(symbol);
    lit.suffix = std::string(slice(suffix, pos_));
    // Taken after the suffix, so the span covers prefix, quotes and suffix, though the symbol does
    // not.
    lit.span = span_from(start);
    out.push(std::move(lit));
  }

  std::string_view src_;
  SourceMap& map_;
  size_t pos_ = 0;
};

}  // namespace

Lexed lex(std::string_view source) {
  Lexed out{TokenSequence(), SourceMap(std::string(source))};
  // Lexes the map's own copy, not the argument, so offsets and text() refer to the same string.
  // The Lexer and its view are gone before `out` is returned, and token texts were copied into
  // strings of their own.
  out.tokens = Lexer(out.map.source(), out.map).run();
  return out;
}

}  // namespace zorvane::testing
