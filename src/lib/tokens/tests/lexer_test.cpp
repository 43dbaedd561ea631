/*
 * Tests the lexer from source text to token trees, literals and spans. Two tables drive
 * parameterised tests: one compares the compact shape of the lexed tokens, the other the whole
 * message of the exception thrown for malformed input. Shapes leave out spans, so separate tests
 * follow span handles through the source map to byte ranges and text, and look tokens up by their
 * text. The last tests check how literals are split into kind, symbol, hashes and suffix.
 */
#include "tokens/lexer.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "tokens/print.h"
#include "tokens/tests/token_shape.h"
#include "tokens/tests/token_spans.h"

namespace zorvane::testing {
namespace {

// A source text and the result expected from shape(), in the notation described in token_shape.h.
struct ShapeCase {
  const char* source;
  const char* shape;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ShapeCase. Without it a failing parameter would be shown as raw bytes.
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.source; }

// Holds no state; it ties the test body to the parameter type, and each instantiation below adds a
// named table to it.
class LexerShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(LexerShapeTest, TokensAsTheCompilerHandsThemToMacros) {
  const ShapeCase& c = GetParam();
  Lexed lexed = lex(c.source);
  // shape() returns a std::string, so this compares contents and not pointers. The debug dump adds
  // the spans and literal parts to a failure message.
  EXPECT_EQ(shape(lexed.tokens), c.shape) << "source: " << c.source << "\n"
                                          << debug_string(lexed.tokens);
}

// U+2028 separates tokens like whitespace, so `x` and `y` come out as two identifiers. The
// no-break space in the error table does not.
INSTANTIATE_TEST_SUITE_P(
    Identifiers, LexerShapeTest,
    ::testing::Values(ShapeCase{"foo _ _x x1 r#match r#foo", "foo _ _x x1 r#match r#foo"},
                      ShapeCase{"café αβγ 変数 _é x\u2028y", "café αβγ 変数 _é x y"},
                      // A combining mark continues an identifier but cannot start one.
                      ShapeCase{"e\u0301t", "e\u0301t"},
                      // Keywords are plain identifiers at this level.
                      ShapeCase{"match self Self crate", "match self Self crate"}));

// A lifetime is two tokens, a joint `'` and an identifier, while a closing quote makes a character
// literal: `'a'b` is the character `a` with the suffix `b`. In `f::<'a>` both colons are joint,
// because punctuation follows each, but `<` is alone before the lifetime.
INSTANTIATE_TEST_SUITE_P(
    LifetimesAndChars, LexerShapeTest,
    ::testing::Values(
        ShapeCase{"'a 'static '_ 'r#fn", "p:'J a p:'J static p:'J _ p:'J r#fn"},
        ShapeCase{"'a' '\\'' '\\\\' '\\n' '\\u{1F600}' 'é' '\"'",
                  "Char(a) Char(\\') Char(\\\\) Char(\\n) Char(\\u{1F600}) Char(é) Char(\")"},
        // A punct before a lifetime is alone: the lifetime is no punct token.
        ShapeCase{"&'a T", "p:& p:'J a T"}, ShapeCase{"'a: 'b", "p:'J a p:: p:'J b"},
        ShapeCase{"'a'b", "Char(a|b)"}, ShapeCase{"b'a' b'\\''", "Byte(a) Byte(\\')"},
        ShapeCase{"f::<'a>", "f p::J p::J p:< p:'J a p:>"}));

// Each punctuation character is a token of its own, and its spacing tells whether another one
// follows directly. So `>>=` gives `p:>J p:>J p:=`, where the last is alone because a space
// follows.
INSTANTIATE_TEST_SUITE_P(
    Punctuation, LexerShapeTest,
    ::testing::Values(ShapeCase{"a => b", "a p:=J p:> b"}, ShapeCase{"a..=b", "a p:.J p:.J p:= b"},
                      ShapeCase{"Vec<Vec<u8>>", "Vec p:< Vec p:< u8 p:>J p:>"},
                      ShapeCase{"x >>= 1", "x p:>J p:>J p:= Int(1)"},
                      ShapeCase{"a+ -b", "a p:+ p:- b"}, ShapeCase{"-1", "p:- Int(1)"},
                      ShapeCase{"::std::x", "p::J p:: std p::J p:: x"},
                      // A comment separates like whitespace.
                      ShapeCase{"a+/**/-b", "a p:+ p:- b"}, ShapeCase{"a+// c\n-b", "a p:+ p:- b"},
                      ShapeCase{"#![x] $y @ ~ ? ; %= ^ |= &&",
                                "p:#J p:! [x] p:$ y p:@ p:~ p:? p:; p:%J p:= p:^ "
                                "p:|J p:= p:&J p:&"},
                      // The last punct of a group is alone: the close delimiter is no punct.
                      ShapeCase{"(a+) [x+=]", "(a p:+) [x p:+J p:=]"},
                      ShapeCase{"a<-b", "a p:<J p:- b"}));

// The symbol keeps digits, underscores and exponent as written, and the suffix is split off. In
// `0x1f32` the `f` is a hex digit, so there is no suffix, while `1_u8` splits into `1_` and `u8`.
// `1f32` stays an integer, as its suffix does not change the kind. A dot joins the number in `2.`
// but not before another dot or a name, so `1..2` and `1.max` start with the integer `1`.
INSTANTIATE_TEST_SUITE_P(
    Numbers, LexerShapeTest,
    ::testing::Values(
        ShapeCase{"1u8 1_000i64 0xffu8 0x1f32 0b1010 0o17usize 1_u8",
                  "Int(1|u8) Int(1_000|i64) Int(0xff|u8) Int(0x1f32) Int(0b1010) Int(0o17|usize) "
                  "Int(1_|u8)"},
        ShapeCase{"1.5e3f32 1e10 1E-3 2.5E+7_f64 2. 1f32",
                  "Float(1.5e3|f32) Float(1e10) Float(1E-3) Float(2.5E+7_|f64) Float(2.) "
                  "Int(1|f32)"},
        // Tuple indices: the compiler hands `0.1` on as one float.
        ShapeCase{"x.0.1", "x p:. Float(0.1)"}, ShapeCase{"x.0 .1", "x p:. Int(0) p:. Int(1)"},
        ShapeCase{"1..2", "Int(1) p:.J p:. Int(2)"},
        ShapeCase{"1.max(2.)", "Int(1) p:. max (Float(2.))"}, ShapeCase{"1.e3", "Int(1) p:. e3"},
        ShapeCase{"1.0.max", "Float(1.0) p:. max"}));

// A raw string ends only at a quote followed by as many `#` as opened it. In `r##"a"#"##x` the
// first inner quote has one `#` after it, so `a"#` is the symbol and `x` the suffix. Backslashes
// in raw strings are plain characters.
INSTANTIATE_TEST_SUITE_P(
    Strings, LexerShapeTest,
    ::testing::Values(ShapeCase{"\"ab\"xyz \"\"", "Str(ab|xyz) Str()"},
                      // Escapes stay as written.
                      ShapeCase{"\"a\\\"b\\\\\" \"\\u{e9}\\n\"", "Str(a\\\"b\\\\) Str(\\u{e9}\\n)"},
                      ShapeCase{"\"line\nbreak\"", "Str(line\nbreak)"},
                      ShapeCase{"r\"a\" r#\"a\"b\"# r##\"a\"#\"##x",
                                "StrRaw(a) StrRaw#1(a\"b) StrRaw#2(a\"#|x)"},
                      ShapeCase{"r\"\\\"", "StrRaw(\\)"},
                      ShapeCase{"b\"z\" br#\"x\"# c\"w\" cr\"y\" cr##\"v\"##",
                                "ByteStr(z) ByteStrRaw#1(x) CStr(w) CStrRaw(y) CStrRaw#2(v)"},
                      // Prefix letters alone are identifiers.
                      ShapeCase{"r b c br cr rb", "r b c br cr rb"}));

// A doc comment turns into the tokens of a doc attribute: `#`, for inner comments also `!`, then a
// bracket group. The `#` is alone even before `!`, unlike in a written `#![x]`, where it is joint.
// The line ending, `\r\n` included, is no part of the text.
INSTANTIATE_TEST_SUITE_P(
    Comments, LexerShapeTest,
    ::testing::Values(ShapeCase{"/// x\nfn", "p:# [doc p:= Str( x)] fn"},
                      ShapeCase{"//! inner\r\n", "p:# p:! [doc p:= Str( inner)]"},
                      ShapeCase{"/** block */ /*! in */",
                                "p:# [doc p:= Str( block )] p:# p:! [doc p:= Str( in )]"},
                      // Four slashes, `/**/` and `/***` are plain comments.
                      ShapeCase{"//// plain\n/**/ /*** plain */ x", "x"},
                      // The text is escaped as the compiler escapes doc strings.
                      ShapeCase{"/// \"q\" it's \\\t",
                                "p:# [doc p:= Str( \\\"q\\\" it\\'s \\\\\\t)]"},
                      ShapeCase{"/// e\u0301\x7f", "p:# [doc p:= Str( e\\u{301}\\u{7f})]"},
                      ShapeCase{"a /* x /* y */ z */ b", "a b"},
                      ShapeCase{"/** a /* nested */ b */", "p:# [doc p:= Str( a /* nested */ b )]"},
                      ShapeCase{"x // trailing", "x"}));

// In the source text `«` and `»` stand for an invisible group, so tests can write one down. Such
// groups nest with the visible ones and may be empty; empty or blank input gives no tokens.
INSTANTIATE_TEST_SUITE_P(
    Groups, LexerShapeTest,
    ::testing::Values(ShapeCase{"f(a, [b], {c}) ()", "f (a p:, [b] p:, {c}) ()"},
                      ShapeCase{"«a + b» * c", "«a p:+ b» p:* c"},
                      ShapeCase{"-«1»", "p:- «Int(1)»"}, ShapeCase{"«»«(«x»)»", "«» «(«x»)»"},
                      ShapeCase{"", ""}, ShapeCase{" \t\n\r ", ""}));

// A malformed source and the error it must raise; the byte offset in the message is part of the
// comparison.
struct ErrorCase {
  const char* source;
  const char* message;  // the whole message
};

// The overload for this table's parameter, needed for the same reason as the one for ShapeCase.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.source; }

class LexerErrorTest : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(LexerErrorTest, ReportsWhereAndWhat) {
  const ErrorCase& c = GetParam();
  try {
    Lexed lexed = lex(c.source);
    // Reached only if lex() did not throw. FAIL ends the test body here, and the shape shows what
    // was accepted instead.
    FAIL() << "no error for " << c.source << ", got " << shape(lexed.tokens);
  } catch (const std::runtime_error& e) {
    // Only std::runtime_error is caught, so an exception of an unrelated type also fails the test.
    EXPECT_EQ(std::string(e.what()), c.message) << "source: " << c.source;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Malformed, LexerErrorTest,
    ::testing::Values(
        ErrorCase{"x \"abc", "lex error at byte 2: unterminated string"},
        ErrorCase{"r#\"a\"", "lex error at byte 0: unterminated raw string"},
        ErrorCase{"r#x\"", "lex error at byte 0: prefix `r#x` is unknown"},
        ErrorCase{"r#[",
                  "lex error at byte 0: found invalid character; only `#` is allowed in "
                  "raw string delimitation"},
        ErrorCase{"a /* b /* c */", "lex error at byte 2: unterminated block comment"},
        ErrorCase{"(a]", "lex error at byte 2: unexpected close delimiter"},
        ErrorCase{"a)", "lex error at byte 1: unexpected close delimiter"},
        ErrorCase{"x (a", "lex error at byte 2: unclosed delimiter"},
        ErrorCase{"«a)", "lex error at byte 3: unexpected close delimiter"},
        ErrorCase{"'ab'", "lex error at byte 0: character literal may only contain one codepoint"},
        ErrorCase{"'éa'", "lex error at byte 0: character literal may only contain one codepoint"},
        ErrorCase{"''", "lex error at byte 0: empty character literal"},
        ErrorCase{"x '\n'", "lex error at byte 2: unterminated character literal"},
        ErrorCase{"'1a", "lex error at byte 0: lifetimes cannot start with a number"},
        ErrorCase{"a \\ b", "lex error at byte 2: unknown start of token"},
        ErrorCase{"`", "lex error at byte 0: unknown start of token"},
        ErrorCase{"a \u0301", "lex error at byte 2: unknown start of token"},
        ErrorCase{"\U0001F600", "lex error at byte 0: unknown start of token"},
        ErrorCase{"a\u00a0b", "lex error at byte 1: unknown start of token"},
        ErrorCase{"r#_", "lex error at byte 0: `_` cannot be a raw identifier"},
        ErrorCase{"r#crate", "lex error at byte 0: `crate` cannot be a raw identifier"},
        ErrorCase{"foo\"x\"", "lex error at byte 0: prefix `foo` is unknown"},
        ErrorCase{"1e", "lex error at byte 0: expected at least one digit in exponent"},
        ErrorCase{"0x", "lex error at byte 0: no valid digits found for number"},
        ErrorCase{"a \xff", "lex error at byte 2: invalid UTF-8"},
        ErrorCase{"\xc3", "lex error at byte 0: invalid UTF-8"}));

// The source mixes visible and invisible groups, a lifetime, a suffixed literal and a doc comment,
// so that each way of making tokens has to give out new handles.
TEST(LexerSpans, EveryTokenHasItsOwnHandle) {
  Lexed lexed = lex("f(a, 'b, \"c\"d) «e» /// g\n=>");
  std::vector<Span> spans;
  collect_spans(lexed.tokens, spans);
  std::set<uint32_t> handles;
  for (Span s : spans) {
    // Zero is the value of a Span that was never set.
    EXPECT_NE(s.handle, 0u);
    EXPECT_NE(s.handle, lexed.map.call_site().handle);
    handles.insert(s.handle);
  }
  // The set drops duplicates, so the sizes agree only if no two spans share a handle.
  EXPECT_EQ(handles.size(), spans.size()) << debug_string(lexed.tokens);
  // Handle 1 is the call site; every other handle belongs to a token.
  EXPECT_EQ(lexed.map.size(), spans.size() + 1);
  // The call site belongs to no single token; its text is the whole source.
  EXPECT_EQ(lexed.map.text(lexed.map.call_site()), lexed.map.source());
}

TEST(LexerSpans, MapBackToTheTokensText) {
  const std::string source = "match x { 'a' => f(1u8, r#\"s\"#), _ => 'l }";
  Lexed lexed = lex(source);
  const SourceMap& m = lexed.map;
  // Each token's span text is the token as written.
  const TokenSequence& braces = lexed.tokens[2].group()->contents();
  EXPECT_EQ(m.text(lexed.tokens[0].span()), "match");
  EXPECT_EQ(m.text(braces[0].span()), "'a'");
  EXPECT_EQ(m.text(braces[1].span()), "=");
  EXPECT_EQ(m.text(braces[2].span()), ">");
  const Group& call = *braces[4].group();
  EXPECT_EQ(m.text(call.open), "(");
  EXPECT_EQ(m.text(call.close), ")");
  EXPECT_EQ(m.text(call.entire), "(1u8, r#\"s\"#)");
  EXPECT_EQ(m.text(call.contents()[0].span()), "1u8");
  EXPECT_EQ(m.text(call.contents()[2].span()), "r#\"s\"#");
  // A lifetime: `'` and the identifier each have their own range.
  EXPECT_EQ(m.text(braces[9].span()), "'");
  EXPECT_EQ(m.text(braces[10].span()), "l");
  // The source ends in `l`, a space and `}`, so `l` begins three bytes before the end. The end
  // offset is exclusive.
  EXPECT_EQ(m.begin(braces[10].span()), source.size() - 3);
  EXPECT_EQ(m.end(braces[10].span()), source.size() - 2);
}

// Occurrences count from one through nested groups in the order of the text. The commas are at
// bytes 3, 8 and 12, so the second lies in the inner group. The first `)` is the inner one, as it
// closes first, while the first `(` is the outer one.
TEST(LexerSpans, FindCountsTokensInSourceOrder) {
  Lexed lexed = lex("f(a, g(b, c), d)");
  const SourceMap& m = lexed.map;
  const Group& outer = *lexed.tokens[1].group();
  const Group& inner = *outer.contents()[3].group();
  EXPECT_EQ(m.find(","), outer.contents()[1].span());
  EXPECT_EQ(m.find(",", 2), inner.contents()[1].span());
  EXPECT_EQ(m.find(",", 3), outer.contents()[4].span());
  EXPECT_EQ(m.begin(m.find(",", 2)), 8u);
  EXPECT_EQ(m.find("("), outer.open);
  EXPECT_EQ(m.find("(", 2), inner.open);
  EXPECT_EQ(m.find(")"), inner.close);
  EXPECT_EQ(m.find(")", 2), outer.close);
  // The text of a whole group finds its entire span, not that of a delimiter.
  EXPECT_EQ(m.find("(b, c)"), inner.entire);
  EXPECT_EQ(m.describe(m.find(",", 2)), "`,` at 8..9");
}

// The tokens are `a`, `>`, `>`, `=`, `b`, `>` and `c`, so the lone `>` is the third occurrence
// although the first two are written together.
TEST(LexerSpans, FindCountsJoinedPunctuationOneByOne) {
  Lexed lexed = lex("a >>= b > c");
  const SourceMap& m = lexed.map;
  EXPECT_EQ(m.find(">"), lexed.tokens[1].span());
  EXPECT_EQ(m.find(">", 2), lexed.tokens[2].span());
  EXPECT_EQ(m.find(">", 3), lexed.tokens[5].span());
  EXPECT_EQ(m.find("="), lexed.tokens[3].span());
}

TEST(LexerSpans, FindFailsClearly) {
  Lexed lexed = lex("a, b");
  try {
    // The source has one comma, so asking for a second must throw; the message gives both counts
    // and the source.
    lexed.map.find(",", 2);
    FAIL() << "no error";
  } catch (const std::logic_error& e) {
    EXPECT_EQ(std::string(e.what()),
              "SourceMap::find: no token `,` (occurrence 2, found 1) in source: a, b");
  }
  // Zero is the unset handle, and 99 lies far beyond the handles given out for three tokens and
  // the call site. Both must throw and not return some text.
  EXPECT_THROW(lexed.map.text(Span{0}), std::out_of_range);
  EXPECT_THROW(lexed.map.text(Span{99}), std::out_of_range);
}

// Ranges are in bytes, not characters: `«` takes 0 to 2 and `é` 2 to 4.
TEST(LexerSpans, InvisibleGroupAndUnicodeRanges) {
  Lexed lexed = lex("«é + x»");
  const SourceMap& m = lexed.map;
  const Group& g = *lexed.tokens[0].group();
  EXPECT_EQ(g.delimiter, Delimiter::None);
  EXPECT_EQ(m.text(g.open), "«");
  EXPECT_EQ(m.text(g.close), "»");
  EXPECT_EQ(m.text(g.entire), "«é + x»");
  EXPECT_EQ(m.begin(g.contents()[0].span()), 2u);  // `«` is two bytes
  EXPECT_EQ(m.end(g.contents()[0].span()), 4u);
  EXPECT_EQ(m.find("x"), g.contents()[2].span());
}

TEST(LexerSpans, DocCommentTokensSpanTheComment) {
  Lexed lexed = lex("x //! y\n");
  const SourceMap& m = lexed.map;
  std::vector<Span> spans;
  collect_spans(lexed.tokens, spans);
  // An assertion that stops the test, since the loop below relies on index 0 being `x` and the
  // rest coming from the comment.
  ASSERT_EQ(spans.size(), 1u + 2 + 3 + 3);  // x, `#` `!`, the group's three, doc = "..."
  for (size_t i = 1; i < spans.size(); ++i) EXPECT_EQ(m.text(spans[i]), "//! y") << i;
  // Eight spans share this text; find returns the first of them, the `#`.
  EXPECT_EQ(m.find("//! y"), lexed.tokens[1].span());
}

// The split must lose nothing: text() joins the parts of the first literal back to what was
// written. The exponent belongs to the symbol, so only `f32` is the suffix of the float.
TEST(LexerLiterals, SplitIntoKindSymbolHashesAndSuffix) {
  Lexed lexed = lex("r##\"a\"##sfx 1.5e3f32");
  const Literal& raw = *lexed.tokens[0].literal();
  EXPECT_EQ(raw.kind, LitKind::StrRaw);
  EXPECT_EQ(raw.raw_hashes, 2);
  EXPECT_EQ(raw.symbol, "a");
  EXPECT_EQ(raw.suffix, "sfx");
  EXPECT_EQ(raw.text(), "r##\"a\"##sfx");
  const Literal& f = *lexed.tokens[1].literal();
  EXPECT_EQ(f.kind, LitKind::Float);
  EXPECT_EQ(f.symbol, "1.5e3");
  EXPECT_EQ(f.suffix, "f32");
}

// 255 is the most that the 8-bit raw_hashes can hold. One more must be an error, as the count
// would otherwise wrap to 0. The quote with a single `#` inside the string does not end it.
TEST(LexerLiterals, RawStringWithManyHashes) {
  std::string hashes(255, '#');
  Lexed lexed = lex("r" + hashes + "\"x\"#\"" + hashes);
  EXPECT_EQ(lexed.tokens[0].literal()->raw_hashes, 255);
  EXPECT_EQ(lexed.tokens[0].literal()->symbol, "x\"#");
  EXPECT_THROW(lex("r" + hashes + "#\"x\"" + hashes + "#"), std::runtime_error);
}

}  // namespace
}  // namespace zorvane::testing
