// Messages and spans of malformed expressions, blocks and records.
#include <gtest/gtest.h>

#include "syntax/tests/parse_test_support.h"

namespace zorvane::testing {
namespace {

// Runs one malformed source per case. The suites below share this fixture and differ in the part
// of the grammar they break, so a new row belongs where its first wrong token is read.
class ErrorTest : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ErrorTest, MessageAndSpan) {
  const ErrorCase& c = GetParam();
  // Most rows give a start and leave the end out; an end is written where the error covers several
  // tokens, as in `break 'a: loop {}`, which runs from the `'` of the label to the `}`. The number
  // in a place picks an occurrence of the text, counted from one: `{",", 2}` in `a, "x",` is the
  // comma after the literal.
  expect_error(c.source, c.message, c.start, c.end);
}

// The place for errors at the end of the whole record, where no token is left to point at. Input
// that ends inside a group is different: `(a + )` is reported at its `)`. A row may also reach the
// end by a detour: in `|a , "x"` the comma and the literal are taken as closure parameters, and
// the search for the next `,` runs out of input.
constexpr Place kCallSite{""};
// What may start a pattern, used where a match arm, closure parameter, `for` or `let` finds
// something else. The list is one string, so its order counts, and so does `const` standing in it
// twice. A pattern form added to the parser would change this text for each row that uses it.
constexpr const char* kPatternSet =
    "expected one of: identifier, `::`, `<`, `_`, literal, `const`, `ref`, `mut`, `&`, "
    "parentheses, square brackets, `..`, `const`";
// What may start a type, as after `as`. It also serves `for<1> |x| x`: the `1` cannot begin a
// lifetime list, and the message fits a `for` loop whose pattern opens with a type in angle
// brackets. With `for<'a, 1>` the lifetime comes first, so the row expects the parameter message
// instead.
constexpr const char* kTypeSet =
    "expected one of: `for`, parentheses, `fn`, `unsafe`, `extern`, identifier, `::`, `<`, "
    "`dyn`, square brackets, `*`, `&`, `!`, `impl`, `_`, lifetime";

// The rows walk through the record in order: the expression, the `,`, the string literal, then
// nothing more. Which message appears tells how far parsing got. In `a ,, "x"` the first comma is
// accepted and the second stands where the literal should be, so the error is on occurrence 2. In
// `1 {} "x"` a number cannot head a struct literal, so the expression ends at `1` and the comma is
// missed at `{`. Visible parentheses around the literal are not looked through, unlike invisible
// groups.
INSTANTIATE_TEST_SUITE_P(
    Record, ErrorTest,
    ::testing::Values(
        ErrorCase{"", "unexpected end of input, expected an expression", kCallSite},
        ErrorCase{", \"x\"", "expected an expression", {","}},
        ErrorCase{"=> \"x\"", "expected an expression", {"="}},
        ErrorCase{"a", "expected `,`", kCallSite}, ErrorCase{"a \"x\"", "expected `,`", {"\"x\""}},
        ErrorCase{"a => \"x\"", "expected `,`", {"="}},
        ErrorCase{"1 {} \"x\"", "expected `,`", {"{"}},
        ErrorCase{"a,", "unexpected end of input, expected string literal", kCallSite},
        ErrorCase{"a, b\"x\"", "expected string literal", {"b\"x\""}},
        ErrorCase{"a ,, \"x\"", "expected string literal", {",", 2}},
        ErrorCase{"a, -1", "expected string literal", {"-"}},
        ErrorCase{"a, (\"x\")", "expected string literal", {"("}},
        ErrorCase{"a, \"x\" y", "unexpected token", {"y"}},
        ErrorCase{"a, \"x\",", "unexpected token", {",", 2}},
        ErrorCase{"a, \"x\" (1)", "unexpected token", {"(1)"}},
        ErrorCase{"a + , \"x\"", "expected an expression", {","}},
        ErrorCase{"a +", "unexpected end of input, expected an expression", kCallSite},
        ErrorCase{"(a + ), \"x\"", "unexpected end of input, expected an expression", {")"}},
        ErrorCase{"-", "unexpected end of input, expected an expression", kCallSite},
        ErrorCase{"&mut , \"x\"", "expected an expression", {","}}));

// Surplus tokens in a group do not stop parsing: they are noted and the rest of the record is
// still read. That is why `[1; 2 3], 5` reports the `5`, a failure found after the note on `3`,
// while `[1; 2 3], "x"` has no other error and reports the note. For `"x" y` the earlier note
// wins, since `y` is itself a leftover. The message names the closing delimiter if there is one to
// name; inside `«b»` there is none, so it is shorter.
INSTANTIATE_TEST_SUITE_P(
    Leftovers, ErrorTest,
    ::testing::Values(ErrorCase{"[1; 2 3], \"x\"", "unexpected token, expected `]`", {"3"}},
                      // A real error, even a later one, wins over a noted leftover.
                      ErrorCase{"[1; 2 3], 5", "expected string literal", {"5"}},
                      ErrorCase{"[1; 2 3], \"x\" y", "unexpected token, expected `]`", {"3"}},
                      ErrorCase{"a[0 1], \"x\"", "unexpected token, expected `]`", {"1"}},
                      ErrorCase{"a[0 «b»], \"x\"", "unexpected token", {"b"}},
                      ErrorCase{"S { ..b c }, \"x\"", "unexpected token, expected `}`", {"c"}},
                      ErrorCase{
                          "S { a: 1, ..b, }, \"x\"", "unexpected token, expected `}`", {",", 2}},
                      ErrorCase{"«a b», \"x\"", "unexpected token", {"b"}},
                      ErrorCase{"a, \"x\" «1»", "unexpected token", {"1"}},
                      // The first group given up wins: the inner index before the outer one.
                      ErrorCase{"[a[0 1]; 2 3], \"x\"", "unexpected token, expected `]`", {"1"}},
                      ErrorCase{"#[a b] x, \"x\"", "unexpected token, expected `]`", {"b"}},
                      ErrorCase{"#[a = 1 2] x, \"x\"", "unexpected token, expected `]`", {"2"}}));

// Many places follow from what was already read. In `a == b + c == d` the sum binds tighter, so
// two comparisons meet and the error sits on the third `=` character, where the second operator
// starts. `4294967296` is one more than a 32-bit unsigned index can hold. In `if S {} {}` the
// first braces are the body, not a struct literal, so the second `{` is stray. In `match a { x =>
// {} - 1 }` the block ends its arm, `- 1` is read as the next pattern, and `=>` is missed at the
// closing brace.
INSTANTIATE_TEST_SUITE_P(
    Expressions, ErrorTest,
    ::testing::Values(
        ErrorCase{"a < b < c, \"x\"", "comparison operators cannot be chained", {"<", 2}},
        ErrorCase{"a == b != c, \"x\"", "comparison operators cannot be chained", {"!"}},
        ErrorCase{"a == b + c == d, \"x\"", "comparison operators cannot be chained", {"=", 3}},
        ErrorCase{"[1 2], \"x\"", "expected `,` or `;`", {"2"}},
        ErrorCase{"[a, b c], \"x\"", "expected `,`", {"c"}},
        ErrorCase{"(a b), \"x\"", "expected `,`", {"b"}},
        ErrorCase{"(,), \"x\"", "expected an expression", {","}},
        ErrorCase{"f(a,,), \"x\"", "expected an expression", {",", 2}},
        ErrorCase{"a[], \"x\"", "unexpected end of input, expected an expression", {"]"}},
        ErrorCase{"'a: 1, \"x\"", "expected loop or block expression", {"1"}},
        ErrorCase{"'a, \"x\"", "expected `:`", {","}},
        ErrorCase{"break 'a: loop {}, \"x\"", "parentheses required", {"'"}, Place{"}"}},
        ErrorCase{"break 'a: 1, \"x\"", "expected loop or block expression", {"1"}},
        ErrorCase{"#[a] ..b, \"x\"",
                  "attributes are not allowed on range expressions starting with `..`",
                  {"."},
                  Place{".", 2}},
        ErrorCase{"#[a] ..=b, \"x\"",
                  "attributes are not allowed on range expressions starting with `..`",
                  {"."},
                  Place{"="}},
        ErrorCase{"# a, \"x\"", "expected square brackets", {"a"}},
        ErrorCase{"#[a = #[b]] x, \"x\"", "unexpected attribute inside of attribute", {"#", 2}},
        ErrorCase{
            "#[a::] x, \"x\"", "unexpected end of input, expected path segment after `::`", {"]"}},
        ErrorCase{"#[] x, \"x\"", "unexpected end of input, expected identifier", {"]"}},
        ErrorCase{"#[fn] x, \"x\"", "expected identifier, found keyword `fn`", {"fn"}},
        ErrorCase{"a::, \"x\"", "expected identifier", {","}},
        ErrorCase{"a::fn, \"x\"", "expected identifier, found keyword `fn`", {"fn"}},
        ErrorCase{"m!, \"x\"", "expected delimiter", {","}},
        ErrorCase{"m! «(a)», \"x\"", "expected delimiter", {"«"}},
        ErrorCase{"x., \"x\"", "expected identifier or integer", {","}},
        ErrorCase{"x.\"a\", \"x\"", "expected identifier or integer", {"\"a\""}},
        ErrorCase{"x.0u8, \"x\"", "expected unsuffixed integer", {"0u8"}},
        ErrorCase{"x.4294967296, \"x\"", "number too large to fit in target type", {"4294967296"}},
        ErrorCase{"x.-1, \"x\"", "invalid digit found in string", {"-"}},
        ErrorCase{"x.1e5, \"x\"", "expected integer literal", {"1e5"}},
        ErrorCase{"x.0.1u8, \"x\"", "expected unsuffixed integer", {"0.1u8"}},
        ErrorCase{"a as u8 .b, \"x\"", "casts cannot be followed by a field access", {"."}},
        ErrorCase{"a as u8 .f(), \"x\"", "casts cannot be followed by a method call", {"."}},
        ErrorCase{"a as u8 .await, \"x\"", "casts cannot be followed by `.await`", {"."}},
        ErrorCase{"a as u8 ?, \"x\"", "casts cannot be followed by `?`", {"?"}},
        ErrorCase{"a as u8 [0], \"x\"", "casts cannot be followed by indexing", {"["}},
        ErrorCase{"a as u8 (0), \"x\"", "casts cannot be followed by a function call", {"("}},
        ErrorCase{"a ... b, \"x\"", "expected `..=`", {"."}},
        ErrorCase{"...b, \"x\"", "expected `..=`", {"."}},
        ErrorCase{"a..=, \"x\"", "expected an expression", {","}},
        ErrorCase{"a..b..c, \"x\"", "expected `,`", {".", 3}},
        ErrorCase{"a..b = c, \"x\"", "expected `,`", {"="}},
        ErrorCase{"a .. = b, \"x\"", "expected `,`", {"="}},
        ErrorCase{"a = = b, \"x\"", "expected an expression", {"=", 2}},
        ErrorCase{"!= a, \"x\"", "expected an expression", {"="}},
        ErrorCase{"if a {} else x, \"x\"", "expected `if` or curly braces", {"x"}},
        ErrorCase{"if a, \"x\"", "expected curly braces", {","}},
        ErrorCase{"if S {} {}, \"x\"", "expected `,`", {"{", 2}},
        ErrorCase{"match S {} {}, \"x\"", "expected `,`", {"{", 2}},
        ErrorCase{"for x y {}, \"x\"", "expected `in`", {"y"}},
        ErrorCase{"match a { x }, \"x\"", "expected `=>`", {"}"}},
        ErrorCase{"match a { x => 1 y => 2 }, \"x\"", "expected `,`", {"y"}},
        ErrorCase{"match a { x => {} - 1 }, \"x\"", "expected `=>`", {"}", 2}},
        ErrorCase{"let x, \"x\"", "expected `=`", {","}},
        ErrorCase{"move x, \"x\"", "expected `|`", {"x"}},
        ErrorCase{"static x, \"x\"", "expected `|`", {"x"}},
        ErrorCase{"async move x, \"x\"", "expected `|`", {"x"}},
        ErrorCase{"|a b| 1, \"x\"", "expected `,`", {"b"}},
        ErrorCase{"|a , \"x\"", "expected `,`", kCallSite},
        ErrorCase{"|a| , \"x\"", "expected an expression", {","}},
        ErrorCase{"a | | b, \"x\"", "expected `,`", kCallSite},
        ErrorCase{"return else, \"x\"", "expected an expression", {"else"}},
        ErrorCase{"continue 1, \"x\"", "expected `,`", {"1"}},
        ErrorCase{"box x, \"x\"", "expected an expression", {"box"}},
        ErrorCase{"async x, \"x\"", "expected an expression", {"async"}},
        ErrorCase{"async gen {}, \"x\"", "expected an expression", {"async"}},
        ErrorCase{"gen { 1 }, \"x\"", "expected `:`", {"}"}},
        ErrorCase{"gen move {}, \"x\"", "expected `,`", {"move"}},
        ErrorCase{"&raw x, \"x\"", "expected `,`", {"x"}},
        ErrorCase{"unsafe x, \"x\"", "expected curly braces", {"x"}},
        ErrorCase{"builtin # 1, \"x\"", "expected identifier", {"1"}},
        ErrorCase{"builtin # x [], \"x\"", "expected parentheses", {"["}},
        ErrorCase{"S { 0 }, \"x\"", "expected `:`", {"}"}},
        ErrorCase{"S { a b }, \"x\"", "expected `,`", {"b"}},
        ErrorCase{"S { .., }, \"x\"", "expected an expression", {","}},
        ErrorCase{"S { self }, \"x\"", "expected identifier or integer", {"self"}},
        ErrorCase{"x.0::<u8>(), \"x\"", "expected `,`", {":"}},
        ErrorCase{"a::(b), \"x\"", "expected `,`", {":"}},
        ErrorCase{"«», \"x\"", "unexpected end of input, expected an expression", {"»"}},
        ErrorCase{"a + «», \"x\"", "unexpected end of input, expected an expression", {"»"}},
        ErrorCase{"«#[a]» x, \"x\"", "unexpected end of input, expected an expression", {"»"}},
        ErrorCase{"a , «»", "expected string literal", {"«"}},
        ErrorCase{"<T, \"x\"", "expected `>`", {","}},
        ErrorCase{"<T>, \"x\"", "expected `::`", {","}},
        ErrorCase{"x.f::y, \"x\"", "expected `<`", {"y"}},
        ErrorCase{"x.f::<u8>, \"x\"", "expected parentheses", {","}},
        ErrorCase{"a as (u8 2), \"x\"", "unexpected token, expected `)`", {"2"}},
        ErrorCase{"const x, \"x\"", "expected `|`", {"x"}},
        ErrorCase{"for<'a> x, \"x\"", "expected `|`", {"x"}},
        ErrorCase{"self::<u8>, \"x\"", "expected identifier", {"<"}},
        ErrorCase{"match a { x => {} as u8 }, \"x\"", kPatternSet, {"as"}},
        ErrorCase{"match a { x => 1, , }, \"x\"", kPatternSet, {",", 2}},
        ErrorCase{"|,| a, \"x\"", kPatternSet, {","}}, ErrorCase{"for , \"x\"", kPatternSet, {","}},
        ErrorCase{"let = b, \"x\"", kPatternSet, {"="}}, ErrorCase{"a as , \"x\"", kTypeSet, {","}},
        ErrorCase{"for<1> |x| x, \"x\"", kTypeSet, {"1"}},
        ErrorCase{
            "for<'a, 1> |x| x, \"x\"", "expected one of: identifier, lifetime, `const`", {"1"}}));

// Whether a `;` is needed depends on how the statement begins. `{ if a {} b }` is accepted
// elsewhere, but `async {}` and `S {}` do not end a statement by their braces, so the token after
// them is surplus. An initializer that ends in `}` cannot be followed by `else`, hence `S {} else
// {}` wants a `;` first. Inner attributes belong at the start of a block: after `a;`, or in the
// body of an `if`, the `#` is read as an outer attribute and the `!` stands where `[` should be.
INSTANTIATE_TEST_SUITE_P(
    Blocks, ErrorTest,
    ::testing::Values(ErrorCase{"{ a b }, \"x\"", "unexpected token, expected `;`", {"b"}},
                      ErrorCase{"{ async {} x }, \"x\"", "unexpected token, expected `;`", {"x"}},
                      ErrorCase{"{ S {} x }, \"x\"", "unexpected token, expected `;`", {"x"}},
                      ErrorCase{"{ x!() y }, \"x\"", "unexpected token, expected `;`", {"y"}},
                      ErrorCase{"{ let x = 1 }, \"x\"", "expected `;`", {"}"}},
                      ErrorCase{"{ let x }, \"x\"", "expected `;`", {"}"}},
                      ErrorCase{"{ let x = 1 else }, \"x\"",
                                "unexpected end of input, expected curly braces",
                                {"}", 1}},
                      ErrorCase{"{ let x = S {} else {}; }, \"x\"", "expected `;`", {"else"}},
                      ErrorCase{"{ let x = m!{} else {}; }, \"x\"", "expected `;`", {"else"}},
                      ErrorCase{"{ static }, \"x\"", "expected `|`", {"}"}},
                      ErrorCase{"{ a; #![x] }, \"x\"", "expected square brackets", {"!"}},
                      ErrorCase{"if a { #![x] }, \"x\"", "expected square brackets", {"!"}},
                      ErrorCase{"{ «let x = 1;» }, \"x\"", "unexpected token", {";"}}));

// Items inside blocks are not parsed yet; they fail at their first token.
INSTANTIATE_TEST_SUITE_P(
    Items, ErrorTest,
    ::testing::Values(
        ErrorCase{"{ fn f() {} }, \"x\"", "items inside blocks are not supported", {"fn"}},
        ErrorCase{"{ #[a] struct S; }, \"x\"", "items inside blocks are not supported", {"#"}},
        ErrorCase{"{ const }, \"x\"", "items inside blocks are not supported", {"const"}},
        ErrorCase{"{ unsafe x }, \"x\"", "items inside blocks are not supported", {"unsafe"}},
        ErrorCase{"{ macro_rules! m {} }, \"x\"",
                  "items inside blocks are not supported",
                  {"macro_rules"}}));

}  // namespace
}  // namespace zorvane::testing
