// The expansions of both macros, token by token with spans and spacing,
// and a check that every expansion in the tables compiles with rustc.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "macros/tests/expand_support.h"
#include "tokens/tests/token_spans.h"

namespace zorvane::testing {
namespace {

// One row of the table, read by the parameterised test and by the rustc test alike. The text
// fields are views onto string literals, so rows can be copied freely, but a row built from a
// temporary string would dangle.
struct ExpansionCase {
  Macro macro;
  std::string_view input;
  // The expansion as Rust text; `$(` marks parentheses that printing adds.
  std::string_view expected;
  // Whether the expansion type-checks in the harness below (scrutinee of
  // type `char` for gen_char_match, `u8` for gen_ascii_match).
  bool compiles = true;
};

// GoogleTest finds this by argument-dependent lookup and uses it to name the row in a failure, so
// it has to stay in the namespace of ExpansionCase.
void PrintTo(const ExpansionCase& c, std::ostream* os) {
  *os << macro_name(c.macro) << "!(" << c.input << ")";
}

// The ASSERT macros return from this helper only, not from the test that calls it; a caller that
// does more afterwards must check for fatal failures itself.
void check_expansion(const ExpansionCase& c, const Expansion& e) {
  // Checked first because a panic leaves `out` empty, which the compile-error check below would
  // let through.
  ASSERT_FALSE(e.panic) << "panicked: " << *e.panic;
  ASSERT_FALSE(as_compile_error(e.out)) << as_compile_error(e.out)->message;

  std::string expected(c.expected);
  size_t added = 0;
  // Each round erases the `$` and keeps the parenthesis, so the search ends when no marker is
  // left. `match $(S { c }).c {` becomes `match (S { c }).c {` with `added` at 1.
  for (size_t at; (at = expected.find("$(")) != std::string::npos; ++added) expected.erase(at, 1);
  // The expected text is lexed and printed like the output, so its layout is free: `Some(0usize)`
  // in a row matches although the printer writes `Some (0usize)`.
  EXPECT_EQ(to_string(e.out), to_string(lex(expected).tokens));

  // The keyword, at least one scrutinee token and the arms. This also protects the indexing and
  // the iterator range below.
  ASSERT_GE(e.out.size(), 3u);
  const TokenTree& arms = e.out[e.out.size() - 1];
  ASSERT_TRUE(arms.group() && arms.group()->delimiter == Delimiter::Brace);
  SpanChecker spans(e.lexed.map);
  // The first and the last token are made by the macro and not taken from the input, so they are
  // held to the call site, apart from the scrutinee.
  spans.all_call_site(TokenSequence({e.out[0], arms}));
  // What lies between the keyword and the arms is the scrutinee; for `match c { ... }` the range
  // holds just `c`.
  spans.user_tokens(
      TokenSequence(std::vector<TokenTree>(e.out.trees().begin() + 1, e.out.trees().end() - 1)));
  // The text alone cannot tell an added parenthesis from one the user wrote. The row `(c), "a"`
  // has no marker, so its pair must count as the user's and `added` stays 0.
  EXPECT_EQ(spans.added(), added) << "added parentheses";
}

// Cases that all expand; kept in one list so that the rustc test below
// compiles every one of them.
const std::vector<ExpansionCase>& expansion_cases() {
  static const std::vector<ExpansionCase> cases = {
      {Macro::Char, R"(c, "ab")",
       R"(match c { 'a' => Some(0usize), 'b' => Some(1usize), _ => None, })"},
      {Macro::Char, R"(c, "")", R"(match c { _ => None, })"},
      {Macro::Char, R"(c, r"")", R"(match c { _ => None, })"},
      {Macro::Char, R"(c, "aa")",
       R"(match c { 'a' => Some(0usize), 'a' => Some(1usize), _ => None, })"},
      // Offsets by UTF-8 length; characters written as themselves.
      {Macro::Char, R"(c, "a\u{e9}\u{20ac}\u{1f600}b")",
       "match c { 'a' => Some(0usize), '\xC3\xA9' => Some(1usize), '\xE2\x82\xAC' => Some(3usize), "
       "'\xF0\x9F\x98\x80' => Some(6usize), 'b' => Some(10usize), _ => None, }"},
      {Macro::Char, R"(c, "e\u{301}x")",
       R"(match c { 'e' => Some(0usize), '\u{301}' => Some(1usize), 'x' => Some(3usize), _ => None, })"},
      {Macro::Char, R"(c, "\u{7}\u{10FFFF}")",
       R"(match c { '\u{7}' => Some(0usize), '\u{10ffff}' => Some(1usize), _ => None, })"},
      {Macro::Char, R"(c, "\u{a0}\u{ad}\u{200b}\u{feff} ")",
       R"(match c { '\u{a0}' => Some(0usize), '\u{ad}' => Some(2usize), '\u{200b}' => Some(4usize), '\u{feff}' => Some(7usize), ' ' => Some(10usize), _ => None, })"},
      // Characters that a character literal escapes, and those it does not.
      {Macro::Char, R"(c, "'\\\t\n\r\0")",
       R"(match c { '\'' => Some(0usize), '\\' => Some(1usize), '\t' => Some(2usize), '\n' => Some(3usize), '\r' => Some(4usize), '\0' => Some(5usize), _ => None, })"},
      {Macro::Char, R"(c, "\"")", R"(match c { '"' => Some(0usize), _ => None, })"},
      {Macro::Char, R"(c, r"a\b")",
       R"(match c { 'a' => Some(0usize), '\\' => Some(1usize), 'b' => Some(2usize), _ => None, })"},
      {Macro::Char, R"(c, r#"a"b"#)",
       R"(match c { 'a' => Some(0usize), '"' => Some(1usize), 'b' => Some(2usize), _ => None, })"},
      // Suffix, `_` in `\u`, a line continuation, CR LF.
      {Macro::Char, R"(c, "ab"xyz)",
       R"(match c { 'a' => Some(0usize), 'b' => Some(1usize), _ => None, })"},
      {Macro::Char, R"(c, "\u{6_1}")", R"(match c { 'a' => Some(0usize), _ => None, })"},
      {Macro::Char, "c, \"a\\\n  \t b\"",
       R"(match c { 'a' => Some(0usize), 'b' => Some(1usize), _ => None, })"},
      {Macro::Char, "c, \"a\r\nb\"",
       R"(match c { 'a' => Some(0usize), '\n' => Some(1usize), 'b' => Some(2usize), _ => None, })"},
      // The scrutinee with the user's tokens; new parentheses only where a
      // condition needs them.
      {Macro::Char, R"(S { c }, "a")", R"(match $(S { c }) { 'a' => Some(0usize), _ => None, })",
       false},
      {Macro::Char, R"(S { c }.c, "a")",
       R"(match $(S { c }).c { 'a' => Some(0usize), _ => None, })"},
      {Macro::Char, R"(f(S { c }), "a")",
       R"(match f(S { c }) { 'a' => Some(0usize), _ => None, })"},
      {Macro::Char, R"((c), "a")", R"(match (c) { 'a' => Some(0usize), _ => None, })"},
      {Macro::Char, R"(X + return, "a")",
       R"(match X + $(return) { 'a' => Some(0usize), _ => None, })"},
      {Macro::Char, R"(X + return u, "a")",
       R"(match X + return $(u) { 'a' => Some(0usize), _ => None, })"},
      {Macro::Char, R"(X + break {()}, "a")",
       R"(match X + break $({()}) { 'a' => Some(0usize), _ => None, })"},
      {Macro::Char, R"(X + ..{ 1 }, "a")",
       R"(match X + ..$({ 1 }) { 'a' => Some(0usize), _ => None, })"},
      {Macro::Char, R"(g(c, c), "a")", R"(match g(c, c) { 'a' => Some(0usize), _ => None, })"},
      {Macro::Char, R"(c as u8 as char, "a")",
       R"(match c as u8 as char { 'a' => Some(0usize), _ => None, })"},
      {Macro::Char, R"(*&c, "a")", R"(match * &c { 'a' => Some(0usize), _ => None, })"},
      {Macro::Char, R"("s", "a")", R"(match "s" { 'a' => Some(0usize), _ => None, })", false},
      {Macro::Char, R"(r#c, "a")", R"(match r#c { 'a' => Some(0usize), _ => None, })"},
      {Macro::Char, R"(«c», "a")", R"(match «c» { 'a' => Some(0usize), _ => None, })"},
      // Separator and literal through invisible groups.
      {Macro::Char, R"(c «,» "a")", R"(match c { 'a' => Some(0usize), _ => None, })"},
      {Macro::Char, R"(c, «"a"»)", R"(match c { 'a' => Some(0usize), _ => None, })"},
      {Macro::Char, R"(c, "a" «»)", R"(match c { 'a' => Some(0usize), _ => None, })"},

      {Macro::Ascii, R"(b, b"ab")",
       R"(match b { 97u8 => Some(0usize), 98u8 => Some(1usize), _ => None, })"},
      {Macro::Ascii, R"(b, b"")", R"(match b { _ => None, })"},
      {Macro::Ascii, R"(b, br"")", R"(match b { _ => None, })"},
      {Macro::Ascii, R"(b, b"aa")",
       R"(match b { 97u8 => Some(0usize), 97u8 => Some(1usize), _ => None, })"},
      {Macro::Ascii, R"(b, b"\0")", R"(match b { 0u8 => Some(0usize), _ => None, })"},
      {Macro::Ascii, R"(b, b"\x7f")", R"(match b { 127u8 => Some(0usize), _ => None, })"},
      {Macro::Ascii, R"(b, b"a\nb")",
       R"(match b { 97u8 => Some(0usize), 10u8 => Some(1usize), 98u8 => Some(2usize), _ => None, })"},
      {Macro::Ascii, R"(b, br"\n")",
       R"(match b { 92u8 => Some(0usize), 110u8 => Some(1usize), _ => None, })"},
      {Macro::Ascii, R"(b, br"\x")",
       R"(match b { 92u8 => Some(0usize), 120u8 => Some(1usize), _ => None, })"},
      {Macro::Ascii, R"(b, b"ab"_s)",
       R"(match b { 97u8 => Some(0usize), 98u8 => Some(1usize), _ => None, })"},
      {Macro::Ascii, R"(T { b }.b, b"a")",
       R"(match $(T { b }).b { 97u8 => Some(0usize), _ => None, })"},
  };
  return cases;
}

// The plain TESTs below share this name but not this fixture, as TEST derives from
// `::testing::Test`. Their names must still differ from that of the TEST_P, because both macros
// form a class name from suite and test name.
class ExpansionTest : public ::testing::TestWithParam<ExpansionCase> {};

TEST_P(ExpansionTest, TokensSpansAndSpacing) {
  const ExpansionCase& c = GetParam();
  check_expansion(c, expand(c.macro, c.input));
}

// Tests are numbered by position in the table, so a row inserted in the middle renumbers those
// after it.
INSTANTIATE_TEST_SUITE_P(Macros, ExpansionTest, ::testing::ValuesIn(expansion_cases()));

// The same text through both macros gives the same indices, and a long
// value gives one arm per byte.
TEST(ExpansionTest, LongAsciiValue) {
  // 300 letters push the index past 255, the largest value of a byte, and repeat the alphabet, so
  // equal patterns occur many times.
  std::string input = "b, b\"";
  for (int i = 0; i < 300; ++i) input += static_cast<char>('a' + i % 26);
  input += '"';
  const Expansion e = expand(Macro::Ascii, input);
  ASSERT_EQ(e.out.size(), 3u);
  const TokenSequence& arms = e.out[2].group()->contents();
  // Six tokens an element arm (`97u8 => Some(0usize),`), five the fallback.
  ASSERT_EQ(arms.size(), 300u * 6 + 5);
  // Arm 299 begins at token 299 * 6 = 1794. Within an arm the literal, `=`, `>` and `Some` come
  // first, so the parentheses are at offset 4.
  const Group* last_index = arms[299 * 6 + 4].group();
  ASSERT_TRUE(last_index);
  EXPECT_EQ(last_index->contents()[0].literal()->text(), "299usize");
}

TEST(ExpansionTest, SameIndicesForAsciiThroughBothMacros) {
  const Expansion chars = expand(Macro::Char, R"(x, "abc")");
  const Expansion bytes = expand(Macro::Ascii, R"(x, b"abc")");
  const TokenSequence& a = chars.out[2].group()->contents();
  const TokenSequence& b = bytes.out[2].group()->contents();
  ASSERT_EQ(a.size(), b.size());
  // Starts at the parentheses of the first arm and steps one arm at a time. Three arms and the
  // fallback make 23 tokens, so `i` takes 4, 10 and 16. The `+ 5` stops it before 22, the comma of
  // the fallback, where `group()` has no group to give.
  for (size_t i = 4; i + 5 < a.size(); i += 6) {
    EXPECT_EQ(to_string(a[i].group()->contents()), to_string(b[i].group()->contents()));
  }
}

// Every expansion of the table in a Rust function, type-checked by one
// rustc run: a wrong token, a bad escape or a missing comma fails it.
TEST(ExpansionTest, ExpansionsCompileWithRustc) {
  // Declares the names that the scrutinees use. `X` adds any right operand and yields a `char`,
  // which lets rows such as `X + return` and `X + ..{ 1 }` type-check. Warnings are allowed
  // because repeated characters give unreachable arms.
  std::string source = R"(#![allow(warnings)]
use std::ops::Add;
struct S { c: char }
struct T { b: u8 }
struct X;
impl<T> Add<T> for X { type Output = char; fn add(self, _: T) -> char { 'a' } }
fn f(s: S) -> char { s.c }
fn g(a: char, b: char) -> char { a }
)";
  int n = 0;
  for (const ExpansionCase& c : expansion_cases()) {
    // These rows match a struct or a string against character patterns, which is a type error
    // however correct the tokens are.
    if (!c.compiles) continue;
    const Expansion e = expand(c.macro, c.input);
    ASSERT_FALSE(e.panic);
    std::string comment = std::string(macro_name(c.macro)) + "!(" + std::string(c.input) + ")";
    // The input goes into a `//` comment, and the rows with a line break in the literal would
    // otherwise end it early and spill their rest into the source as code.
    for (char& ch : comment) {
      if (ch == '\n' || ch == '\r') ch = ' ';
    }
    source += "// " + comment + "\n";
    // The parameters are the variables the scrutinees name. The function returns `()`, which is
    // what `return u` needs.
    source += "fn t" + std::to_string(n++) + "(c: char, b: u8, u: ()){";
    // The loop gives `break {()}` something to leave, and the declared type holds each arm to
    // `Option<usize>`. Invisible groups are not written as `«»` here, since rustc has no such
    // tokens.
    source += " loop { let _: Option<usize> = " + to_string(e.out, {.invisible_as_text = false});
    source += "; } }\n";
  }
  const std::string dir = ::testing::TempDir();
  const std::string file = dir + "zorvane_expansions.rs";
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // rustc reads it.
  std::ofstream(file) << source;
  const std::string log = dir + "zorvane_expansions.log";
  // Metadata is enough for a full type check without generating machine code. Standard output is
  // redirected first and standard error then joins it, so the log holds both.
  const std::string command = std::string(ZORVANE_TEST_RUSTC) +
                              " --edition 2021 --crate-type lib --emit=metadata -o " + dir +
                              "zorvane_expansions.rmeta " + file + " > " + log + " 2>&1";
  const int status = std::system(command.c_str());
  std::stringstream output;
  // An empty log sets the fail bit of `output`, which does no harm because only `str()` is used
  // afterwards.
  output << std::ifstream(log).rdbuf();
  // The whole source is shown on failure, so that the line numbers in rustc's messages can be
  // looked up.
  EXPECT_EQ(status, 0) << output.str() << "\n" << source;
}

}  // namespace
}  // namespace zorvane::testing
