// The input grammar of both macros: every failure answered with its
// compile error at the right token, and the ASCII check hidden behind
// syntax errors.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "macros/arms.h"
#include "macros/tests/expand_support.h"

namespace zorvane::testing {
namespace {

// The n-th token with this source text; the call site when empty.
struct At {
  // Default construction, written `{}` in the table, leaves this empty and so selects the call
  // site, where errors at the end of the whole input are expected.
  std::string_view text;
  // Counted from 1: in `a < b < c` the pair `{"<", 2}` means the operator before `c`.
  int occurrence = 1;
};

// The two positions are those that as_compile_error reads: the span of the first output token and
// the span of the message literal.
struct ErrorCase {
  Macro macro;
  std::string_view input;
  std::string_view message;
  At start;
  // Set when an error covers more than one token, as for `break 'a: loop {}`, which runs from the
  // quote of the label to the closing brace.
  std::optional<At> end = std::nullopt;  // the same as start when not set
};

// Found by GoogleTest through the namespace of ErrorCase; it puts the macro call into the failure
// report.
void PrintTo(const ErrorCase& c, std::ostream* os) {
  *os << macro_name(c.macro) << "!(" << c.input << ")";
}

// Turns a row's position into a span of the map made when the input was lexed. Spans from another
// lexing run would not be comparable.
Span span_of(const SourceMap& map, At at) {
  return at.text.empty() ? map.call_site() : map.find(at.text, at.occurrence);
}

class InputErrorTest : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(InputErrorTest, AnswersWithTheCompileError) {
  const ErrorCase& c = GetParam();
  // Kept in a variable because the spans of the output are looked up in its source map below.
  Expansion e = expand(c.macro, c.input);
  // A panic leaves no output, so without this line it would be reported as a missing compile
  // error.
  ASSERT_FALSE(e.panic) << "panicked: " << *e.panic;
  std::optional<CompileError> error = as_compile_error(e.out);
  ASSERT_TRUE(error) << "not a compile error: " << to_string(e.out);
  const SourceMap& map = e.lexed.map;
  EXPECT_EQ(error->message, c.message);
  const Span start = span_of(map, c.start);
  // With no `end` in the row, both ends of the error must lie on the same token.
  const Span end = span_of(map, c.end.value_or(c.start));
  // The map turns the span that was found into a readable place for the failure message.
  EXPECT_EQ(error->start, start) << "at " << map.describe(error->start);
  EXPECT_EQ(error->end, end) << "at " << map.describe(error->end);
}

constexpr std::string_view kEndExpr = "unexpected end of input, expected an expression";
// One text for a wrong token and for the end of input, because parse_match_input asks the cursor
// for `punct_error` here and not for `error`.
constexpr std::string_view kComma = "expected `,`";
// The same text that CharMatch::parse hands to parse_match_input. At the end of input the message
// gets a prefix, so those rows spell it out.
constexpr std::string_view kStr = "expected string literal";
constexpr std::string_view kByteStr = "expected byte string literal";
// For tokens left over once a rule is complete, as opposed to a token that fails to start one.
constexpr std::string_view kToken = "unexpected token";

// The rows follow the parser's steps, and the first failing step decides the answer. `[1; 2 3], 5`
// reports the `5`, since the literal step fails before leftovers count, while `[1; 2 3], "x" y`
// reports the `3` and not the `y`. For `-1` the error sits on the minus, because the position is
// noted before the literal is read.
INSTANTIATE_TEST_SUITE_P(
    Record, InputErrorTest,
    ::testing::Values(
        // The expression step.
        ErrorCase{Macro::Char, "", kEndExpr, {}}, ErrorCase{Macro::Ascii, "", kEndExpr, {}},
        ErrorCase{Macro::Char, ", \"x\"", "expected an expression", {","}},
        ErrorCase{Macro::Char, "=> \"x\"", "expected an expression", {"="}},
        ErrorCase{Macro::Char, "c +", kEndExpr, {}},
        ErrorCase{Macro::Char, "(c + ), \"x\"", kEndExpr, {")"}},
        ErrorCase{Macro::Char, "«», \"x\"", kEndExpr, {"»"}},
        ErrorCase{
            Macro::Char, "a < b < c, \"x\"", "comparison operators cannot be chained", {"<", 2}},
        ErrorCase{Macro::Char, "break 'a: loop {}, \"x\"", "parentheses required", {"'"}, At{"}"}},
        // The separator: a spanned error, never with the end-of-input beginning.
        ErrorCase{Macro::Char, "c", kComma, {}}, ErrorCase{Macro::Ascii, "x", kComma, {}},
        ErrorCase{Macro::Char, "c \"x\"", kComma, {"\"x\""}},
        ErrorCase{Macro::Char, "c => \"x\"", kComma, {"="}},
        ErrorCase{Macro::Char, "1 {2}", kComma, {"{"}},
        ErrorCase{Macro::Char, "c ; \"x\"", kComma, {";"}},
        // The literal step, at the position before the literal.
        ErrorCase{Macro::Char, "c,", "unexpected end of input, expected string literal", {}},
        ErrorCase{Macro::Ascii, "x,", "unexpected end of input, expected byte string literal", {}},
        ErrorCase{Macro::Char, "c,, \"x\"", kStr, {",", 2}},
        ErrorCase{Macro::Ascii, "x,, b\"x\"", kByteStr, {",", 2}},
        ErrorCase{Macro::Char, "c, b\"ab\"", kStr, {"b\"ab\""}},
        ErrorCase{Macro::Char, "c, br\"ab\"", kStr, {"br\"ab\""}},
        ErrorCase{Macro::Ascii, "x, \"ab\"", kByteStr, {"\"ab\""}},
        ErrorCase{Macro::Ascii, "x, r#\"ab\"#", kByteStr, {"r#\"ab\"#"}},
        ErrorCase{Macro::Char, "c, c\"ab\"", kStr, {"c\"ab\""}},
        ErrorCase{Macro::Ascii, "x, cr\"ab\"", kByteStr, {"cr\"ab\""}},
        ErrorCase{Macro::Char, "c, 'a'", kStr, {"'a'"}},
        ErrorCase{Macro::Ascii, "x, b'a'", kByteStr, {"b'a'"}},
        ErrorCase{Macro::Char, "c, 1", kStr, {"1"}},
        ErrorCase{Macro::Char, "c, 1.5", kStr, {"1.5"}},
        ErrorCase{Macro::Char, "c, true", kStr, {"true"}},
        ErrorCase{Macro::Ascii, "x, false", kByteStr, {"false"}},
        ErrorCase{Macro::Char, "c, x", kStr, {"x"}}, ErrorCase{Macro::Char, "c, -1", kStr, {"-"}},
        ErrorCase{Macro::Ascii, "x, - 1.5", kByteStr, {"-"}},
        ErrorCase{Macro::Char, "c, -\"x\"", kStr, {"-"}},
        ErrorCase{Macro::Char, "c, (\"x\")", kStr, {"("}},
        ErrorCase{Macro::Char, "c, «»", kStr, {"«"}}, ErrorCase{Macro::Char, "c, «x»", kStr, {"«"}},
        // Literal tokens of no kind.
        ErrorCase{Macro::Char, R"(c, "\u{D800}")", kStr, {R"("\u{D800}")"}},
        ErrorCase{Macro::Char, R"(c, "\x80")", kStr, {R"("\x80")"}},
        ErrorCase{Macro::Ascii, R"(x, b"\u{41}")", kByteStr, {R"(b"\u{41}")"}},
        // Leftovers: inside a group of the scrutinee first, then after the literal.
        ErrorCase{Macro::Char, "c, \"x\",", kToken, {",", 2}},
        ErrorCase{Macro::Char, "c, \"x\" y", kToken, {"y"}},
        ErrorCase{Macro::Char, "c, \"x\" (1)", kToken, {"(1)"}},
        ErrorCase{Macro::Char, "c, \"x\" «y»", kToken, {"y"}},
        ErrorCase{Macro::Char, "«a b», \"x\"", kToken, {"b"}},
        ErrorCase{Macro::Char, "[1; 2 3], \"x\"", "unexpected token, expected `]`", {"3"}},
        ErrorCase{Macro::Char, "[1; 2 3], \"x\" y", "unexpected token, expected `]`", {"3"}},
        ErrorCase{Macro::Char, "[1; 2 3], 5", kStr, {"5"}},
        ErrorCase{Macro::Char, "a[0 «b»], \"x\"", kToken, {"b"}},
        // A syntax error hides a value that is not all ASCII.
        ErrorCase{Macro::Ascii, R"(x, b"\xff" y)", kToken, {"y"}},
        ErrorCase{Macro::Ascii, R"(x b"\xff")", kComma, {R"(b"\xff")"}},
        ErrorCase{Macro::Ascii, R"([1; 2 3], b"\x80")", "unexpected token, expected `]`", {"3"}}));

// Separator and literal looked up through invisible groups, in either
// macro; an empty invisible group after the literal is nothing.
TEST(InputAcceptTest, CommaAndLiteralThroughInvisibleGroups) {
  // The groups wrap the comma, the literal, nothing at all, and comma and literal together; all
  // four must give the same output.
  for (std::string_view input : {"c «,» \"ab\"", "c, «\"ab\"»", "c, \"ab\" «»", "c «, \"ab\"»"}) {
    SCOPED_TRACE(input);
    Expansion e = expand(Macro::Char, input);
    ASSERT_FALSE(as_compile_error(e.out)) << as_compile_error(e.out)->message;
    // Compared with the printer's own spacing. No trace of the separator, the literal or the
    // groups around them may remain.
    EXPECT_EQ(to_string(e.out),
              "match c {'a' => Some (0usize) , 'b' => Some (1usize) , _ => None ,}");
  }
  // A compile error needs no check of its own here, as its text would differ. The byte `a` is 97.
  Expansion e = expand(Macro::Ascii, "x «,» «b\"a\"» «»");
  EXPECT_EQ(to_string(e.out), "match x {97u8 => Some (0usize) , _ => None ,}");
}

TEST(AsciiCheckTest, PanicsOnBytesFromEightyHexUp) {
  // 80 hex is the first value beyond ASCII; 7f still expands in the expansion tests. In the raw
  // C++ strings the backslash reaches the Rust lexer as an escape, while the last two inputs hold
  // the bytes C3 and A9 themselves. `ab\xc3\xa9` shows that leading ASCII bytes do not hide a
  // later one.
  for (std::string_view input : {R"(x, b"\x80")", R"(x, b"\xff")", R"(x, b"ab\xc3\xa9")",
                                 "x, b\"\xC3\xA9\"", "x, br\"\xC3\xA9\""}) {
    SCOPED_TRACE(input);
    Expansion e = expand(Macro::Ascii, input);
    // Has to be fatal, because the next line reads the optional.
    ASSERT_TRUE(e.panic) << "expanded to " << to_string(e.out);
    EXPECT_EQ(*e.panic, "must use an ascii string");
  }
}

// Calls the macro directly, since `expand` keeps only the text of a panic and drops the kind of
// its message.
TEST(AsciiCheckTest, MessageIsStaticText) {
  const Lexed lexed = lex(R"(x, b"\x80")");
  try {
    gen_ascii_match(lexed.tokens, lexed.map.call_site());
    // Reached only when the macro returns normally.
    FAIL() << "no panic";
  } catch (const Panic& panic) {
    EXPECT_EQ(panic.message.kind(), PanicMessage::Kind::Static);
  }
}

// Arms parsed back from tokens keep their own comma; tokens that are no
// arm panic with the error's first message.
TEST(ArmFromTokensTest, ParsesOneArmOrPanics) {
  const Lexed arm = lex("'a' => Some(0usize),");
  const MatchArm parsed = arm_from_tokens(arm.tokens, arm.map.call_site());
  // The comma belongs to the arm even though it is the last token, and without an `if` there is no
  // guard.
  EXPECT_TRUE(parsed.comma);
  EXPECT_FALSE(parsed.guard);

  // The first input ends where the body should start. The second holds a whole arm, so the `x`
  // after its comma is one token too many.
  for (const auto& [input, message] :
       {std::pair{"'a' =>", "unexpected end of input, expected an expression"},
        std::pair{"'a' => Some(0usize), x", "unexpected token"}}) {
    const Lexed bad = lex(input);
    try {
      arm_from_tokens(bad.tokens, bad.map.call_site());
      // Does not leave the test, unlike FAIL, so the other input is still tried.
      ADD_FAILURE() << "no panic for " << input;
    } catch (const Panic& panic) {
      EXPECT_EQ(panic.message.text(), message);
    }
  }
}

}  // namespace
}  // namespace zorvane::testing
