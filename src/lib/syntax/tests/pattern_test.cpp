// Patterns: what is accepted and where it ends, the structure that decides
// later choices (or-patterns, tuples against parentheses, ranges), and the
// message and span of each malformed pattern.
#include <gtest/gtest.h>

#include <string>

#include "syntax/parse_pattern.h"
#include "syntax/tests/grammar_test_util.h"
#include "syntax/tests/parse_test_support.h"

namespace zorvane::testing {
namespace {

// Checks the pattern parser on its own and from inside expressions. `single` reads one pattern
// without top-level alternatives, `multi` also takes `|` between patterns and in front of them.
// The tables state which text is accepted, which token is left over, and which message and span a
// malformed pattern gives. Further tests look at the resulting nodes, compare a list of patterns
// with what rustc parses, and nest patterns thousands of levels deep.
auto single = [](ParseCursor& c) { return parse_pattern(c); };
auto multi = [](ParseCursor& c) { return parse_pattern_multi(c); };

TEST(PatternTest, AcceptsEveryForm) {
  for (const AcceptCase& c : std::initializer_list<AcceptCase>{
           {"x"},
           {"r#fn"},
           {"ref mut x"},
           {"mut x @ Some(_)"},
           {"x @ 1..=5"},
           {"self"},
           {"_"},
           {".."},
           {"1"},
           {"-1"},
           {"-1.5"},
           {"true"},
           {"'c'"},
           {"b\"x\""},
           {"1..=5"},
           {"1..5"},
           {"1...5"},
           {"1.."},
           {"..=5"},
           {"..5"},
           {"-5..=-1"},
           {"a::B..=a::C"},
           {"A..=<T>::MAX"},
           {"'a'..='z'"},
           {"const { 1 }.."},
           {"const { N }"},
           {"&x"},
           {"&mut (a, b)"},
           {"&&x"},
           {"(a)"},
           {"(a,)"},
           {"()"},
           {"(..)"},
           {"(a, .., b)"},
           {"[]"},
           {"[a, b @ .., c,]"},
           {"[(1..), (..=2)]"},
           {"S { a, b: c, ref mut d, box e, 0: f, .. }"},
           {"S { #[a] x, #[b] .., }"},
           {"S {}"},
           {"S(a, b | c)"},
           {"a::S(..)"},
           {"<T as Tr>::C"},
           {"<T>::C { x }"},
           {"Self"},
           {"Self::A"},
           {"Self(x)"},
           {"super::A"},
           {"crate::A(x)"},
           {"self::A"},
           {"a::<u8>::B"},
           {"m!(x)"},
           {"a::m![x]"},
           {"m! {}"},
           {"box x"},
           {"box &mut (a, b)"},
           {"| a | b"},
           {"a | b | c"},
           {"Some(1 | 2)"},
           {"Some(| 1 | 2)"},
       }) {
    // These rows name no leftover token, so each pattern has to be consumed whole. Ranges without
    // an upper bound, such as `1..`, therefore also have to end cleanly at the end of the text.
    expect_parses<PatternPtr>(c.source, multi, c.rest);
  }
}

TEST(PatternTest, EndsWhereThePatternDoes) {
  for (const AcceptCase& c : std::initializer_list<AcceptCase>{
           // `||` and `|=` do not continue an or-pattern.
           {"a || b", {"|"}},
           {"a |= b", {"|"}},
           {"1..=5 => x", {"=", 2}},
           {"1.. => x", {"="}},
           {".. => x", {"="}},
           {"x: u8", {":"}},
           {"1.. if x", {"if"}},
           {"1.. , x", {","}},
           {"1.. ; x", {";"}},
           // No macro after generic arguments.
           {"a::<u8>!()", {"!"}},
           {"x = 1", {"="}},
           {"x in y", {"in"}},
       }) {
    // After `..` the parser has to decide whether an upper bound follows. `=>`, `if`, `,` and `;`
    // mean that there is none, so `1.. => x` stops at the `=` of the arrow. In `1..=5 => x` the
    // first `=` belongs to `..=`, hence the count of 2.
    expect_parses<PatternPtr>(c.source, multi, c.rest);
  }
  // A single pattern takes no `|` alternatives, also not after `@`.
  expect_parses<PatternPtr>("a | b", single, {"|"});
  expect_parses<PatternPtr>("a @ b | c", single, {"|"});
  // A `|` also ends a range without an upper bound; it is not taken for the start of one.
  expect_parses<PatternPtr>("1.. | 2", single, {"|"});
}

TEST(PatternTest, KeepsTheStructure) {
  // Parses with `multi`, so that a leading `|` is accepted, and names the source text when a parse
  // fails.
  auto parse = [](const char* source) {
    Outcome<PatternPtr> r = run_parser<PatternPtr>(source, multi);
    EXPECT_TRUE(r.value) << source;
    return r.value ? std::move(*r.value) : PatternPtr{};
  };
  // A single pattern in parentheses is a tuple only with a trailing comma, except that `(..)` is a
  // tuple without one.
  EXPECT_TRUE(parse("(a)")->is<PatParen>());
  EXPECT_TRUE(parse("(a,)")->is<PatTuple>());
  EXPECT_TRUE(parse("(..)")->is<PatTuple>());
  EXPECT_TRUE(parse("..")->is<PatRest>());
  EXPECT_TRUE(parse("a")->is<PatIdent>());
  EXPECT_TRUE(parse("a::b")->is<PatPath>());
  EXPECT_TRUE(parse("-1")->is<PatLit>());
  EXPECT_TRUE(parse("const { 1 }")->is<PatConst>());

  // A lone leading `|` still makes an or-pattern, which a printer needs.
  PatternPtr lead = parse("| a");
  ASSERT_TRUE(lead->is<PatOr>());
  EXPECT_TRUE(lead->as<PatOr>()->leading_vert);
  // `leading_vert` is what tells `| a` from a plain `a`, as the list holds just one case either
  // way.
  EXPECT_EQ(lead->as<PatOr>()->cases.size(), 1u);

  PatternPtr range = parse("1...5");
  ASSERT_TRUE(range->is<PatRange>());
  // `...` has the same closed limits as `..=`. `dot3` keeps which of the two was written, and
  // `op.len` is the number of operator characters, 3 here.
  EXPECT_EQ(range->as<PatRange>()->limits, PatRangeLimits::Closed);
  EXPECT_TRUE(range->as<PatRange>()->dot3);
  EXPECT_EQ(range->as<PatRange>()->op.len, 3);

  PatternPtr fields = parse("S { 0: a, ref b, .. }");
  const PatStruct* s = fields->as<PatStruct>();
  ASSERT_NE(s, nullptr);
  // The `..` is not counted as a field; it is kept in `rest`, so `0: a` and `ref b` make 2.
  ASSERT_EQ(s->fields.size(), 2u);
  // A numeric field name is stored as a number, not as an identifier.
  EXPECT_EQ(std::get<uint32_t>(s->fields.items[0].member.value), 0u);
  EXPECT_TRUE(s->fields.items[0].pat);
  EXPECT_TRUE(s->fields.items[1].ref_kw);
  // A shorthand field has no pattern of its own. Its `ref` sits on the field, and the missing
  // pattern tells `ref b` from `b: ref b`.
  EXPECT_FALSE(s->fields.items[1].pat);
  EXPECT_TRUE(s->rest);
}

// The message for a token that starts no pattern. The rows for `...` write out a list of their
// own, because `..` is absent from it there.
constexpr const char* kPatternSet =
    "expected one of: identifier, `::`, `<`, `_`, literal, `const`, `ref`, `mut`, `&`, "
    "parentheses, square brackets, `..`, `const`";
// The message for a `-` without a numeric literal behind it. It is reported at the `-` and not at
// the token after it, both for a whole pattern (`-x`) and for an upper bound (`1..-x`).
constexpr const char* kBoundSet =
    "expected one of: literal, identifier, `::`, `<`, `self`, `Self`, `super`, `crate`, `const`";

TEST(PatternTest, Rejects) {
  // A named string, because the rows below take its `c_str()` and are used for the whole loop.
  const std::string at_end = std::string("unexpected end of input, ") + kPatternSet;
  // Running out of tokens inside a group is reported at the closing delimiter: `(a, &)` fails at
  // `)`. In `|| a` the first `|` is taken as the leading one, so the second is the error. Field
  // numbers are 32-bit: 4294967296 is one more than the largest. After `..` in a struct pattern a
  // comma may follow, but no further field.
  for (const ErrorCase& c : std::initializer_list<ErrorCase>{
           {"= b", kPatternSet, {"="}},
           {", x", kPatternSet, {","}},
           {"{ x }", kPatternSet, {"{"}},
           {"try", kPatternSet, {"try"}},
           {"", at_end.c_str(), {}},
           {"... = b",
            "expected one of: identifier, `::`, `<`, `_`, literal, `const`, `ref`, `mut`, `&`, "
            "parentheses, square brackets, `const`",
            {"."}},
           {"a @ => 1", kPatternSet, {"="}},
           {"&mut => 1", kPatternSet, {"="}},
           {"box => 1", kPatternSet, {"="}},
           {"a | => 1", kPatternSet, {"="}},
           {"|| a", kPatternSet, {"|", 2}},
           {"(a, , )", kPatternSet, {",", 2}},
           {"(a, &)", at_end.c_str(), {")"}},
           {"-x => 1", kBoundSet, {"-"}},
           {"- => 1", kBoundSet, {"-"}},
           {"1..-x", kBoundSet, {"-"}},
           {"1..= => 1", "expected range upper bound", {"=", 2}},
           {"..= => 1", "expected range upper bound", {"=", 2}},
           {"1...", "unexpected end of input, expected range upper bound", {}},
           {"[1..]",
            "range pattern is not allowed unparenthesized inside slice pattern",
            {"."},
            Place{".", 2}},
           {"[..=2]",
            "range pattern is not allowed unparenthesized inside slice pattern",
            {"."},
            Place{"="}},
           {"[a, 1...]", "unexpected end of input, expected range upper bound", {"]"}},
           {"[..5, x]",
            "range pattern is not allowed unparenthesized inside slice pattern",
            {"."},
            Place{".", 2}},
           {"ref => 1", "expected identifier", {"="}},
           {"ref fn", "expected identifier, found keyword `fn`", {"fn"}},
           {"const => 1", "expected curly braces", {"="}},
           {"m!", "unexpected end of input, expected delimiter", {}},
           {"m! x", "expected delimiter", {"x"}},
           {"(a b)", "expected `,`", {"b"}},
           {"S(a b)", "expected `,`", {"b"}},
           {"[a b]", "expected `,`", {"b"}},
           {"S { a b }", "expected `,`", {"b"}},
           {"S { 0 }", "expected `:`", {"}"}},
           {"S { 0u8: x }", "expected unsuffixed integer", {"0u8"}},
           {"S { -1: x }", "invalid digit found in string", {"-"}},
           {"S { 4294967296: x }", "number too large to fit in target type", {"4294967296"}},
           {"S { fn }", "expected identifier or integer", {"fn"}},
           {"S { \"a\": x }", "expected identifier or integer", {"\"a\""}},
           {"S { ref 0 }", "expected identifier", {"0"}},
           {"S { box fn }", "expected identifier, found keyword `fn`", {"fn"}},
           {"S { a: }", at_end.c_str(), {"}"}},
           {"S { .., a }", "unexpected token, expected `}`", {"a"}},
           {"S { .. a }", "unexpected token, expected `}`", {"a"}},
           {"<T>::(a)", "expected identifier", {"("}},
           {"a::", "unexpected end of input, expected identifier", {}},
       }) {
    // `c.end` matters for the slice rows, whose error covers the whole range operator: from the
    // first to the second `.` in `[1..]`, and from `.` to `=` in `[..=2]`.
    expect_fails<PatternPtr>(c.source, multi, c.message, c.start, c.end);
  }
}

// Patterns reached from the macro input through `let`, `match`, closures
// and `for`.
TEST(PatternTest, ThroughTheRecord) {
  // Here the caller decides what happens after the pattern. In `a || b => 1` the pattern ends at
  // `a` and the match arm reports the missing `=>`. `let` takes a single pattern, so in `let a | b
  // = x;` the `|` is left over and the statement asks for `;`.
  for (const ErrorCase& c : std::initializer_list<ErrorCase>{
           {"let = b, \"x\"", kPatternSet, {"="}},
           {"let ... = b, \"x\"",
            "expected one of: identifier, `::`, `<`, `_`, literal, `const`, `ref`, `mut`, `&`, "
            "parentheses, square brackets, `const`",
            {"."}},
           {"match a { -x => 1 }, \"x\"", kBoundSet, {"-"}},
           {"match a { 1..= => 1 }, \"x\"", "expected range upper bound", {"=", 2}},
           {"match a { [1..] => 1 }, \"x\"",
            "range pattern is not allowed unparenthesized inside slice pattern",
            {"."},
            Place{".", 2}},
           {"| , \"x\"", kPatternSet, {","}},
           {"match a { a || b => 1 }, \"x\"", "expected `=>`", {"|"}},
           {"match a { S { .., a } => 1 }, \"x\"", "unexpected token, expected `}`", {"a", 2}},
           {"{ let a | b = x; }, \"x\"", "expected `;`", {"|"}},
           {"for , \"x\"", kPatternSet, {","}},
           {"{ let }, \"x\"",
            "unexpected end of input, expected one of: identifier, `::`, `<`, "
            "`_`, literal, `const`, `ref`, `mut`, `&`, parentheses, square "
            "brackets, `..`, `const`",
            {"}"}},
       }) {
    expect_error(c.source, c.message, c.start, c.end);
  }
  expect_accepted("match a { | A | B(..) if x => 1, S { a, .. } => 2, [x, .., y] => 3, _ => 4 }");
  expect_accepted("if let Some(x @ 1..=5) | None = a {}");
  // Closure parameters are separated from the body by `|`, so the bar after the last type has to
  // close the list instead of starting an alternative.
  expect_accepted("|&(a, ref mut b): &(u8, u8), [c, ..]: [u8; 2]| a");
}

// Patterns from real code, as the compiler's parser accepts them in arms.
TEST(PatternTest, AcceptsWhatTheCompilerAccepts) {
  const char* patterns[] = {
      "Some(ref x) | None",
      "Ok(v @ 0..=9) | Err(_)",
      "[first, .., last]",
      "[x, rest @ ..]",
      "&[a, b]",
      "(0, ref mut y, _)",
      "Point { x: 0, y: ref y, .. }",
      "Enum::Variant { a: (b, c), .. }",
      "b'a'..=b'z' | b'A'..=b'Z'",
      "i32::MIN..=-1",
      "..=0",
      "5..",
      "-1",
      "\"str\"",
      "&&(ref a, ref b)",
      "box x",
      "<T as Tr>::CONST",
      "mac!(x)",
      "Self { x }",
      "Self::A(..)",
      "crate::E::V",
      "r#type",
      "x @ Some(_)",
      "(a | b, c)",
      "[_, _, ..]",
      "S(0 | 1, ..)",
      "| A | B",
      "Foo::<u8>::Bar { .. }",
      "S { 0: x, 1: ref y }",
      "&mut Some(ref mut x)",
      "(..)",
      "'a'..='z'",
      "1.0..2.5",
      "[.., (1..)]",
      "0x10..=0xFF",
      "i8::MIN..",
      "'\\n'",
      "c\"x\"",
      "1_000u32",
      "-0.5..=0.5",
      "[ref a @ .., b]",
      "S { ref mut a, b: _ }",
      "<Self>::A",
      "E::V { x: 1..=2 | 5, .. }",
      "(1, ..) | (.., 2)",
      "Some(Some(x))",
  };
  // The skip comes before both checks, so without rustc the list is not run through the parser
  // here either.
  if (!rustc_available()) GTEST_SKIP() << "no rustc";
  std::string file = "fn f() { match x {\n";
  // Each pattern becomes one arm of a single `match`, so one run of the compiler covers the whole
  // list.
  for (const char* pattern : patterns) file += std::string(pattern) + " => {}\n";
  file += "} }\n";
  // Stops the test here, so that a pattern rustc refuses is not then held against the parser here.
  ASSERT_TRUE(rustc_parses(file, "patterns")) << "the compiler rejects one of the patterns";
  for (const char* pattern : patterns) expect_parses<PatternPtr>(pattern, multi);
}

// Each unit is an opening text and its closing one, which is empty for prefix forms such as `&`.
// The unit `(` gives 5000 opening parentheses, an `x` and 5000 closing ones.
TEST(PatternTest, DeepNestingIsAPatternOrAnErrorNotACrash) {
  const std::pair<const char*, const char*> units[] = {
      {"&", ""}, {"(", ")"}, {"[", "]"}, {"S(", ")"}, {"box ", ""}, {"a @ ", ""}, {"S { a: ", "}"}};
  for (auto [open, close] : units) {
    std::string source;
    for (int i = 0; i < 5000; ++i) source += open;
    source += "x";
    for (int i = 0; i < 5000; ++i) source += close;
    Outcome<PatternPtr> r = run_parser<PatternPtr>(source, multi);
    // As deep as the stack allows: a pattern, or the nesting error.
    if (r.error) {
      // Both outcomes pass, since the depth that fits depends on the stack. If there is an error,
      // it has to be the nesting error and not a complaint about the tokens.
      EXPECT_EQ(r.error->first_message(), "expression nested too deeply") << open;
    }
  }
}

}  // namespace
}  // namespace zorvane::testing
