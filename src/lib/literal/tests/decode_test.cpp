/*
 * Checks the string and byte-string decoders against literal source text. Table cases pair a text
 * with the value it decodes to, or nullopt for a rejection, and one parameterised body per decoder
 * runs them. The StringLiteral tests start from tokens instead, and look at which kinds are
 * accepted and what is kept of the token. The last two tests generate their input: one compares
 * the decoders with literal_kind on damaged texts, the other bounds the time taken by very long
 * ones.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "literal/literal.h"
#include "literal/utf8.h"

namespace zorvane {
namespace {

struct DecodeCase {
  std::string text;
  std::optional<std::string> value;  // nullopt: does not decode
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// DecodeCase. It prints the text quoted and escaped, which keeps CR, NUL and ill-formed bytes
// readable in a failure message.
void PrintTo(const DecodeCase& c, std::ostream* os) { *os << ::testing::PrintToString(c.text); }

class StringDecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(StringDecodeTest, Decodes) {
  std::string value;
  const bool ok = decode_string(GetParam().text, &value);
  // This has to be an ASSERT: it leaves the test on a mismatch, so the dereference below only
  // happens when the optional holds a value.
  ASSERT_EQ(ok, GetParam().value.has_value());
  if (ok) {
    EXPECT_EQ(value, *GetParam().value);
  }
  // Checking alone agrees with decoding.
  EXPECT_EQ(decode_string(GetParam().text, nullptr), ok);
}

// Converts to an empty optional of either payload type, so the string and the byte tables can
// share it.
const auto kNo = std::nullopt;

// The first value contains a NUL as its seventh byte, so it is built with an explicit length of 9;
// a bare literal would end after six. `\x` takes exactly two hex digits and stops at 7F here. In
// `"\"` the backslash uses up the last quote, which leaves the string unterminated.
INSTANTIATE_TEST_SUITE_P(
    Escapes, StringDecodeTest,
    ::testing::Values(DecodeCase{R"("a\nb\r\t\\\0\'\"")", std::string("a\nb\r\t\\\0'\"", 9)},
                      DecodeCase{R"("\x41\x7F\x7f")", "A\x7f\x7f"}, DecodeCase{R"("\x80")", kNo},
                      DecodeCase{R"("\x4")", kNo}, DecodeCase{R"("\xg0")", kNo},
                      DecodeCase{R"("\q")", kNo}, DecodeCase{R"("\")", kNo},
                      DecodeCase{"\"abc\\", kNo}, DecodeCase{R"("abc)", kNo},
                      DecodeCase{R"(")", kNo}));

// One to six hex digits count, underscores do not, but one may not come first: `1_F6_0__0` has
// five digits and gives U+1F600, `00004A` has six and gives J, `0000041` has seven and fails.
// Values past 10FFFF and the surrogates D800 to DFFF are rejected as well.
INSTANTIATE_TEST_SUITE_P(
    UnicodeEscapes, StringDecodeTest,
    ::testing::Values(DecodeCase{R"("\u{41}\u{e9}")", "Aé"},
                      DecodeCase{R"("\u{1_F6_0__0}")", "\U0001F600"},
                      DecodeCase{R"("\u{1F600}")", "\U0001F600"},
                      DecodeCase{R"("\u{10FFFF}\u{10ffff}")", "\U0010FFFF\U0010FFFF"},
                      DecodeCase{R"("\u{00004A}")", "J"}, DecodeCase{R"("\u{110000}")", kNo},
                      DecodeCase{R"("\u{D800}")", kNo}, DecodeCase{R"("\u{dfff}")", kNo},
                      DecodeCase{R"("\u{}")", kNo}, DecodeCase{R"("\u{_1}")", kNo},
                      DecodeCase{R"("\u{0000041}")", kNo}, DecodeCase{R"("\u41")", kNo},
                      DecodeCase{R"("\u{41")", kNo}, DecodeCase{R"("\u{4g}")", kNo}));

// A backslash before a line break drops the break and all spaces, tabs and further breaks after
// it, so both `a` and `b` end up adjacent. U+00A0 is not in that set and is kept. Without the
// backslash, CRLF becomes a single `\n`, while a CR with no LF after it is an error.
INSTANTIATE_TEST_SUITE_P(
    LineBreaks, StringDecodeTest,
    ::testing::Values(DecodeCase{"\"a\\\n   \t b\"", "ab"},
                      DecodeCase{"\"a\\\r\n \n\r\n\tb\"", "ab"}, DecodeCase{"\"a\\\n\"", "a"},
                      DecodeCase{"\"a\\\n\u00A0b\"", "a\u00A0b"}, DecodeCase{"\"a\r\nb\"", "a\nb"},
                      DecodeCase{"\"a\r\n\r\n\"", "a\n\n"}, DecodeCase{"\"a\rb\"", kNo},
                      DecodeCase{"\"a\r\"", kNo}, DecodeCase{"\"\n\t\"", "\n\t"}));

// A suffix does not reach the value. The last two texts are ill-formed UTF-8: FF cannot start a
// sequence, and ED A0 80 would encode the surrogate U+D800.
INSTANTIATE_TEST_SUITE_P(Suffixes, StringDecodeTest,
                         ::testing::Values(DecodeCase{R"("ab"xyz)", "ab"}, DecodeCase{R"(""s)", ""},
                                           DecodeCase{R"(r#"ab"#xyz)", "ab"},
                                           DecodeCase{"\"é😀\"", "é😀"}, DecodeCase{"\"\xFF\"", kNo},
                                           DecodeCase{"\"\xED\xA0\x80\"", kNo}));

// Only a quote followed by as many `#` as were opened ends a raw string: in `r##"a"#b"##` the
// inner `"#` has one of two and stays content. Nothing is translated, so a lone CR and a CRLF both
// survive, unlike in plain strings.
INSTANTIATE_TEST_SUITE_P(Raw, StringDecodeTest,
                         ::testing::Values(DecodeCase{R"(r"a\nb")", R"(a\nb)"},
                                           DecodeCase{R"(r#"a"b"#)", R"(a"b)"},
                                           DecodeCase{R"(r##"a"#b"##)", R"(a"#b)"},
                                           DecodeCase{R"(r"")", ""}, DecodeCase{R"(r#""#)", ""},
                                           DecodeCase{"r\"a\rb\r\n\"", "a\rb\r\n"},
                                           DecodeCase{R"(r#"x")", kNo}, DecodeCase{R"(r")", kNo},
                                           DecodeCase{R"(r#x"#)", kNo}, DecodeCase{"r", kNo}));

struct ByteCase {
  std::string text;
  // nullopt means rejected; an empty vector means accepted with no bytes, as for `b""`.
  std::optional<std::vector<uint8_t>> value;
};

void PrintTo(const ByteCase& c, std::ostream* os) { *os << ::testing::PrintToString(c.text); }

class ByteStringDecodeTest : public ::testing::TestWithParam<ByteCase> {};

TEST_P(ByteStringDecodeTest, Decodes) {
  std::vector<uint8_t> value;
  const bool ok = decode_byte_string(GetParam().text, &value);
  ASSERT_EQ(ok, GetParam().value.has_value());
  if (ok) {
    EXPECT_EQ(value, *GetParam().value);
  }
}

using Bytes = std::vector<uint8_t>;

INSTANTIATE_TEST_SUITE_P(
    All, ByteStringDecodeTest,
    ::testing::Values(ByteCase{R"(b"a\n\x00\xff\xFF")", Bytes{'a', '\n', 0, 0xFF, 0xFF}},
                      ByteCase{"b\"é\"", Bytes{0xC3, 0xA9}}, ByteCase{R"(b"\u{41}")", kNo},
                      ByteCase{"b\"a\rb\"", kNo}, ByteCase{"b\"a\r\nb\"", Bytes{'a', '\n', 'b'}},
                      ByteCase{"b\"a\\\n  b\"", Bytes{'a', 'b'}},
                      ByteCase{R"(br"\x41")", Bytes{0x5C, 0x78, 0x34, 0x31}},
                      ByteCase{"br#\"é\"\"#", Bytes{0xC3, 0xA9, '"'}},
                      ByteCase{R"(b""suffix)", Bytes{}}, ByteCase{R"(br"")", Bytes{}},
                      ByteCase{R"(b"abc)", kNo}, ByteCase{R"("abc")", kNo},
                      ByteCase{"b\"\xC3\"", kNo}));

TEST(StringLiteral, AcceptsStringsOnly) {
  // What stands after the `,`: only plain and raw strings, any suffix.
  struct Row {
    Literal token;
    bool string;
    bool byte_string;
  };
  const Row rows[] = {
      {{LitKind::Str, 0, "ab", "", {}}, true, false},
      {{LitKind::StrRaw, 1, "a\"b", "", {}}, true, false},
      {{LitKind::ByteStr, 0, "ab", "", {}}, false, true},
      {{LitKind::ByteStrRaw, 2, "ab", "", {}}, false, true},
      {{LitKind::CStr, 0, "ab", "", {}}, false, false},
      {{LitKind::CStrRaw, 0, "ab", "", {}}, false, false},
      {{LitKind::Char, 0, "a", "", {}}, false, false},
      {{LitKind::Byte, 0, "a", "", {}}, false, false},
      {{LitKind::Integer, 0, "1", "", {}}, false, false},
      {{LitKind::Float, 0, "1.5", "", {}}, false, false},
      {{LitKind::Str, 0, "\\x80", "", {}}, false, false},
      {{LitKind::ByteStr, 0, "\\u{41}", "", {}}, false, false},
      {{LitKind::Err, 0, "\"a", "", {}}, false, false},
      {{LitKind::Str, 0, "ab", "suffix", {}}, true, false},
      {{LitKind::ByteStr, 0, "ab", "suffix", {}}, false, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.token.text());
    EXPECT_EQ(StringLiteral::from(row.token).has_value(), row.string);
    EXPECT_EQ(ByteStringLiteral::from(row.token).has_value(), row.byte_string);
  }
}

TEST(StringLiteral, KeepsTokenAndSuffix) {
  const Span span{7};
  const auto plain = StringLiteral::from(Literal{LitKind::Str, 0, "a\\tb", "suf", span});
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->span(), span);
  // The symbol keeps the backslash and the `t` as written; only value() turns them into a tab.
  // text() puts the quotes and the suffix back around the symbol.
  EXPECT_EQ(plain->token().symbol, "a\\tb");
  EXPECT_EQ(plain->text(), "\"a\\tb\"suf");
  EXPECT_EQ(plain->suffix(), "suf");
  EXPECT_FALSE(plain->is_raw());
  EXPECT_EQ(plain->value(), "a\tb");

  const auto raw = StringLiteral::from(Literal{LitKind::StrRaw, 1, "a\"b", "", span});
  ASSERT_TRUE(raw);
  EXPECT_TRUE(raw->is_raw());
  EXPECT_EQ(raw->suffix(), "");
  EXPECT_EQ(raw->value(), "a\"b");

  // `\x` without digits would be a malformed escape in a plain byte string; in a raw one it is
  // simply the two bytes 5C 78.
  const auto bytes = ByteStringLiteral::from(Literal{LitKind::ByteStrRaw, 0, "\\x", "k", span});
  ASSERT_TRUE(bytes);
  EXPECT_TRUE(bytes->is_raw());
  EXPECT_EQ(bytes->suffix(), "k");
  EXPECT_EQ(bytes->value(), (Bytes{0x5C, 'x'}));
}

// Every prefix of the texts, and every one-byte change of them to a byte
// that matters to some rule, either decodes or is rejected; checking agrees
// with decoding, a decoded string is well-formed UTF-8, and the kind agrees
// with the decoders.
TEST(Decode, IsTotalOverTruncationsAndMutations) {
  const std::string seeds[] = {
      R"("a\n\x41\u{1_F600}\'" )",
      R"(r##"a"#b"##sfx)",
      R"(b"\xff\0é"u8)",
      R"(br#"\x"#)",
      R"(c"\u{e9}"cr"x")",
      R"('\u{10FFFF}')",
      R"(b'\x7f')",
      "\"a\\\r\n  b\r\n\"",
      "0x1_F.5e-3f32",
  };
  const char interesting[] = {'"', '\\', 'r', '#', '\'', '{', '}', '_',    '\r',   '\n', 'x',
                              'u', '0',  'e', '.', '-',  'b', 'c', '\x80', '\xff', '\0'};
  std::vector<std::string> texts;
  for (const std::string& seed : seeds) {
    // The bound is inclusive, so the empty text and the whole seed are tried too. A seed of n
    // bytes yields n + 1 prefixes and 21n changed copies: the 13 bytes of the number seed make 14
    // + 273 = 287 texts. Cuts and changes work on bytes, so they also split `é` and leave
    // ill-formed UTF-8.
    for (size_t n = 0; n <= seed.size(); ++n) texts.push_back(seed.substr(0, n));
    for (size_t i = 0; i < seed.size(); ++i) {
      for (char b : interesting) {
        std::string t = seed;
        t[i] = b;
        texts.push_back(t);
      }
    }
  }
  for (const std::string& text : texts) {
    SCOPED_TRACE(::testing::PrintToString(text));
    std::string value;
    const bool is_string = decode_string(text, &value);
    EXPECT_EQ(decode_string(text, nullptr), is_string);
    if (is_string) {
      EXPECT_TRUE(is_valid_utf8(value));
    }
    std::vector<uint8_t> bytes;
    const bool is_bytes = decode_byte_string(text, &bytes);
    EXPECT_EQ(decode_byte_string(text, nullptr), is_bytes);
    const LiteralKind kind = literal_kind(text);
    // Compared as booleans, so it fails in both directions: a kind of String for a text that does
    // not decode, and a decodable text sorted elsewhere.
    EXPECT_EQ(kind == LiteralKind::String, is_string);
    EXPECT_EQ(kind == LiteralKind::ByteString, is_bytes);
    // The results are dropped on purpose: what counts is that both calls return on arbitrary text.
    parse_tuple_index(text);
    split_float_indices(text);
  }
}

// Texts of several megabytes, dense with escapes and line breaks, decode in
// one pass: a quadratic decoder would not finish within the bound.
TEST(Decode, HugeLiteralsAreLinear) {
  // Each copy mixes every kind of step: 25 bytes of source become 11 bytes of value. The closing
  // backslash and line break also swallow the two spaces, so the next copy's `ab` follows `é`
  // directly.
  const std::string unit = "ab\\n\\u{1F600}\\x41\r\né\\\n  ";
  const std::string unit_value = "ab\n\U0001F600A\né";
  constexpr size_t kRepeat = 1 << 17;  // about 4 MB of text
  std::string text = "\"";
  std::string expected;
  text.reserve(unit.size() * kRepeat + 2);
  for (size_t i = 0; i < kRepeat; ++i) {
    text += unit;
    expected += unit_value;
  }
  text += '"';
  // Every quote in the content could be the end until the byte after it is seen; only the final
  // one is followed by `#`.
  std::string raw = "r#\"" + std::string(4 << 20, '"') + "\"#";

  // Building the inputs stays outside the measured time; decoding, comparing and sorting both fall
  // inside it. A steady clock is not disturbed by changes to the system time.
  const auto start = std::chrono::steady_clock::now();
  std::string value;
  ASSERT_TRUE(decode_string(text, &value));
  EXPECT_EQ(value, expected);
  EXPECT_EQ(literal_kind(text), LiteralKind::String);
  std::string raw_value;
  ASSERT_TRUE(decode_string(raw, &raw_value));
  EXPECT_EQ(raw_value.size(), size_t{4} << 20);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

}  // namespace
}  // namespace zorvane
