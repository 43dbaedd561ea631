/*
 * Checks how literal_kind sorts a text into string, byte string, C string, byte, character,
 * integer, float or none. The tables run through one parameterised body, grouped by the form the
 * text begins with. Many rows come in near pairs, where a small difference moves the text to
 * another kind or to None. A final test passes tokens rather than text.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "literal/literal.h"

namespace zorvane {
namespace {

struct KindCase {
  std::string text;
  LiteralKind kind;
};

class LiteralKindTest : public ::testing::TestWithParam<KindCase> {};

TEST_P(LiteralKindTest, SortsByText) {
  EXPECT_EQ(literal_kind(GetParam().text), GetParam().kind) << GetParam().text;
}

using K = LiteralKind;

// An opening quote does not settle the kind; the contents must be valid too. `r"a\q"` is a String
// because raw text has no escapes, while `"\q"` is None.
INSTANTIATE_TEST_SUITE_P(
    Strings, LiteralKindTest,
    ::testing::Values(KindCase{R"("abc")", K::String}, KindCase{R"("")", K::String},
                      KindCase{R"("a"suffix)", K::String}, KindCase{R"(r"a\q")", K::String},
                      KindCase{R"(r#"a"b"#)", K::String}, KindCase{R"(r##"a"#b"##)", K::String},
                      // Texts that begin like strings but do not decode.
                      KindCase{R"("abc)", K::None}, KindCase{R"("\q")", K::None},
                      KindCase{R"("\x80")", K::None}, KindCase{R"("\u{d800}")", K::None},
                      KindCase{"\"a\rb\"", K::None}, KindCase{R"(r#"a")", K::None},
                      KindCase{R"(r")", K::None}, KindCase{R"(rx"a")", K::None},
                      KindCase{"\"\xC3\"", K::None}));

INSTANTIATE_TEST_SUITE_P(
    ByteStrings, LiteralKindTest,
    ::testing::Values(KindCase{R"(b"abc")", K::ByteString}, KindCase{R"(b"\xff")", K::ByteString},
                      KindCase{R"(b"é")", K::ByteString}, KindCase{R"(br"\u{41}")", K::ByteString},
                      KindCase{R"(br#"a"#x)", K::ByteString}, KindCase{R"(b"\u{41}")", K::None},
                      KindCase{R"(b"abc)", K::None}, KindCase{R"(br#"a")", K::None},
                      KindCase{R"(bx"a")", K::None}));

INSTANTIATE_TEST_SUITE_P(
    CStrings, LiteralKindTest,
    ::testing::Values(KindCase{R"(c"abc")", K::CString}, KindCase{R"(c"\xff\u{e9}")", K::CString},
                      KindCase{R"(cr#"a"#)", K::CString}, KindCase{R"(c"\0")", K::None},
                      KindCase{R"(c"\x00")", K::None}, KindCase{R"(c"\u{0}")", K::None},
                      KindCase{std::string("cr\"a\0b\"", 7), K::None},
                      KindCase{R"(c"abc)", K::None}));

// Exactly one character or escape must stand between the quotes, so `''` and `'ab'` are both None.
// A byte literal takes `\xff` but not `é`, which is two bytes in UTF-8; a character literal takes
// `é` but not `\x80`.
INSTANTIATE_TEST_SUITE_P(
    BytesAndChars, LiteralKindTest,
    ::testing::Values(
        KindCase{"b'a'", K::Byte}, KindCase{R"(b'\xff')", K::Byte}, KindCase{R"(b'\'')", K::Byte},
        KindCase{"b'a'u8", K::Byte}, KindCase{"b'é'", K::None}, KindCase{R"(b'\u{41}')", K::None},
        KindCase{"b'ab'", K::None}, KindCase{"b''", K::None}, KindCase{"'a'", K::Char},
        KindCase{"'é'", K::Char}, KindCase{R"('\u{1F600}')", K::Char}, KindCase{R"('\'')", K::Char},
        KindCase{R"('"')", K::Char}, KindCase{R"('\x7f')", K::Char}, KindCase{"'a'suffix", K::Char},
        KindCase{"'ab'", K::None}, KindCase{R"('\x80')", K::None},
        KindCase{R"('\u{110000}')", K::None}, KindCase{"''", K::None}, KindCase{"'a", K::None},
        KindCase{R"('\q')", K::None}));

// The `e` decides many rows. In `0x1e5` it is a hex digit, in `1e` it starts a suffix, and in
// `1e5` it starts an exponent and makes a Float. A sign after it commits to an exponent, so `1e+`
// is None. `1f32` stays an Integer since its suffix does not count. A leading minus is allowed,
// but a digit must follow it.
INSTANTIATE_TEST_SUITE_P(
    Numbers, LiteralKindTest,
    ::testing::Values(
        KindCase{"0", K::Integer}, KindCase{"1_000", K::Integer}, KindCase{"0x1F", K::Integer},
        KindCase{"0o17", K::Integer}, KindCase{"0b101", K::Integer}, KindCase{"-5", K::Integer},
        KindCase{"0xffu8", K::Integer}, KindCase{"1f32", K::Integer}, KindCase{"0x1e5", K::Integer},
        KindCase{"1e", K::Integer}, KindCase{"1.0", K::Float}, KindCase{"1.", K::Float},
        KindCase{"1e5", K::Float}, KindCase{"1E+5", K::Float}, KindCase{"1.5e-3", K::Float},
        KindCase{"2.5f32", K::Float}, KindCase{"1e_5f64", K::Float}, KindCase{"-1.5", K::Float},
        KindCase{"1e+", K::None}, KindCase{"1.5.", K::None}, KindCase{"1e5.0", K::None},
        KindCase{"1$", K::None}, KindCase{"-", K::None}, KindCase{"-.5", K::None}));

INSTANTIATE_TEST_SUITE_P(Other, LiteralKindTest,
                         ::testing::Values(KindCase{"", K::None}, KindCase{"abc", K::None},
                                           KindCase{"true", K::None}, KindCase{"#", K::None}));

// The kind comes from the whole text, not from the token's own kind.
TEST(LiteralKind, FollowsTextNotTokenKind) {
  EXPECT_EQ(literal_kind(Literal{LitKind::Err, 0, "\"ab\"", "", {}}), LiteralKind::String);
  EXPECT_EQ(literal_kind(Literal{LitKind::Str, 0, "\\q", "", {}}), LiteralKind::None);
  // Two hashes are open, so the single-hash `"#` in the symbol does not end the literal.
  EXPECT_EQ(literal_kind(Literal{LitKind::ByteStrRaw, 2, "a\"#b", "x", {}}),
            LiteralKind::ByteString);
}

}  // namespace
}  // namespace zorvane
