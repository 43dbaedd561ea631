// The printer of a `match` record: the scrutinee comes back with the
// user's tokens and spans, and new parentheses (call-site span) stand
// exactly where the tokens of a condition need them.
#include "syntax/printer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "syntax/parse.h"
#include "tokens/lexer.h"
#include "tokens/print.h"
#include "tokens/tests/token_spans.h"

namespace zorvane::testing {
namespace {

// A whole input read as one expression.
struct Scrutinee {
  ExpressionTree expr;

  // `parse_complete` takes a type and calls its static `parse`, so this thin wrapper lets a bare
  // expression be read up to the end of the input. A parse error is passed on unchanged.
  static ParseResult<Scrutinee> parse(ParseCursor& input) {
    ParseResult<ExpressionTree> expr = parse_expr(input);
    if (!expr) return std::move(expr).error();
    return Scrutinee{std::move(expr).value()};
  }
};

// The lexed source stays next to the output because the tests look up spans in its map after
// printing.
struct Printed {
  Lexed lexed;
  TokenSequence all;        // `match scrutinee { arms }`
  TokenSequence scrutinee;  // the tokens between `match` and the braces
};

// Takes text through the whole path: lex, parse as one expression, put it into a `match` node,
// print, and cut out the scrutinee again. `arms` may be empty or hold exactly one arm.
Printed print_input(std::string_view source, std::string_view arms = "") {
  Printed p{lex(source), {}, {}};
  // The span for everything that the user did not write: the keyword, the braces and added
  // parentheses. The span checks rely on this to tell new tokens from the user's.
  const Span call_site = p.lexed.map.call_site();
  ParseResult<Scrutinee> parsed = parse_complete<Scrutinee>(p.lexed.tokens, call_site);
  if (!parsed) {
    // Records the failure and returns with both sequences empty, so a caller that indexes into
    // them has to assert the size or the token first.
    ADD_FAILURE() << "does not parse: " << parsed.error().first_message() << " at "
                  << p.lexed.map.describe(parsed.error().messages[0].start);
    return p;
  }
  std::vector<MatchArm> arm_list;
  if (!arms.empty()) {
    // The arm is lexed separately, so its spans are not positions in `p.lexed.map`. The tests that
    // pass arms look at the arm's text only.
    const Lexed arm_tokens = lex(arms);
    ParseResult<MatchArm> arm = parse_complete<MatchArm>(arm_tokens.tokens, call_site);
    EXPECT_TRUE(arm.ok());
    if (arm) arm_list.push_back(std::move(arm).value());
  }
  MatchExpression match{Attributes{}, call_site, std::move(parsed->expr),
                        DelimSpan{Delimiter::Brace, call_site, call_site, call_site},
                        std::move(arm_list)};
  p.all = print_match_expression(std::move(match), call_site);
  // Drops the first tree, `match`, and the last, the brace group, which is a single tree whatever
  // it contains. For `c` the output has 3 trees and 1 remains. With fewer than 2 trees the range
  // would run backwards, hence the check.
  if (p.all.size() >= 2) {
    p.scrutinee =
        TokenSequence(std::vector<TokenTree>(p.all.trees().begin() + 1, p.all.trees().end() - 1));
  }
  return p;
}

struct PrintCase {
  std::string_view input;
  // The printed scrutinee as Rust text; `$(` marks added parentheses.
  // Empty: the same as the input.
  std::string_view expected = {};
  // rustc's own parser takes the printed text (it no longer has const
  // block patterns, which the grammar here keeps).
  bool rustc_parses = true;
};

// GoogleTest finds this function by its name and argument type and uses it to show the parameter,
// so a failing row is identified by its input text.
void PrintTo(const PrintCase& c, std::ostream* os) { *os << c.input; }

// Checks the text and the spans separately. The text alone cannot tell an added parenthesis from
// one that the user wrote; the spans can, so the number of `$(` marks has to equal the number of
// added groups.
void expect_printed(const PrintCase& c) {
  std::string expected(c.expected.empty() ? c.input : c.expected);
  size_t added = 0;
  // Removes the `$` and keeps the parenthesis, counting one per mark. `$(S { c })..$(S { d })`
  // becomes `(S { c })..(S { d })` with `added` at 2.
  for (size_t at; (at = expected.find("$(")) != std::string::npos; ++added) expected.erase(at, 1);
  const Printed p = print_input(c.input);
  // The expected text is lexed and printed as well, so ordinary whitespace does not matter, but
  // the spacing of operator characters does. In `f::<u8>` the lexer joins the second `:` to the
  // `<`, while the printer leaves the last character of an operator alone. That is why such rows
  // expect `f:: <u8>`.
  EXPECT_EQ(to_string(p.scrutinee), to_string(lex(expected).tokens));
  SpanChecker spans(p.lexed.map, SpanChecker::Groups::WholeOrAsWritten);
  spans.user_tokens(p.scrutinee);
  EXPECT_EQ(spans.added(), added) << "added parentheses";
}

class PrintTest : public ::testing::TestWithParam<PrintCase> {};
TEST_P(PrintTest, TokensAndSpans) { expect_printed(GetParam()); }

// Every node kind comes back as written: each operator character alone but
// for the inner characters of a multi-character operator, each group made
// anew with its whole span, no parentheses added.
const std::vector<PrintCase> kNodeKinds = {
    // Expressions.
    PrintCase{"[a, b, c,]"}, PrintCase{"[a; 3]"}, PrintCase{"a = b"}, PrintCase{"a <<= b"},
    PrintCase{"a + b * c - d"}, PrintCase{"a && b || !c"}, PrintCase{"a == b"},
    PrintCase{"async move { a }"}, PrintCase{"a.await"}, PrintCase{"'l: { a }"},
    PrintCase{"loop { break 'l a; }"}, PrintCase{"f(a, b,)"}, PrintCase{"a as u8"},
    PrintCase{"for<'a> move |x: &'a u8, y| -> u8 { x }",
              "for< 'a> move |x: & 'a u8, y| -> u8 { x }"},
    PrintCase{"async |#[a] x| x + 1", "async | #[a] x| x + 1"}, PrintCase{"const { 1 }"},
    PrintCase{"loop { continue 'l }"}, PrintCase{"a.b.0"}, PrintCase{"'l: for x in y { }"},
    PrintCase{"if a { b } else if c { d } else { e }"}, PrintCase{"a[0]"}, PrintCase{"_"},
    PrintCase{"1u8"}, PrintCase{"true"}, PrintCase{"r#\"s\"#"}, PrintCase{"'l: loop {}"},
    PrintCase{"m!(a (b) [c])"}, PrintCase{"a::m! { x }"},
    PrintCase{"match a { x if y => 1, _ => {} }"}, PrintCase{"a.f::<u8>(b)", "a.f:: <u8>(b)"},
    PrintCase{"(a)"}, PrintCase{"a::b::<T>", "a::b:: <T>"}, PrintCase{"::a::b"},
    PrintCase{"<T as Tr>::x", "<T as Tr> ::x"}, PrintCase{"<[u8]>::len", "<[u8]> ::len"},
    PrintCase{"a..=b"}, PrintCase{"f(..)"}, PrintCase{"&raw const a"}, PrintCase{"&raw mut a"},
    PrintCase{"&mut a"}, PrintCase{"f(return a)"}, PrintCase{"f(S { a, b: 1, ..c })"},
    PrintCase{"f(S { 0: a, })"}, PrintCase{"a?"}, PrintCase{"try { a }"}, PrintCase{"(a, b)"},
    PrintCase{"(a,)"}, PrintCase{"()"}, PrintCase{"-a"}, PrintCase{"*a"}, PrintCase{"unsafe { a }"},
    PrintCase{"'l: while let Some(x) = y { }"}, PrintCase{"f(yield a)"}, PrintCase{"become f()"},
    PrintCase{"builtin # offset_of(a, b)"}, PrintCase{"#[attr(x)] #[doc = \"d\"] a"},
    PrintCase{"«a + b»"},

    // Statements and inner attributes.
    PrintCase{"{ # ![allow(x)] let x: u8 = 1; let Some(y) = z else { return; }; x; ; m!(); }"},
    // Types.
    PrintCase{"a as & 'a [u8; 4]"}, PrintCase{"a as *const u8"}, PrintCase{"a as *mut u8"},
    PrintCase{"a as fn(u8) -> u8"},
    PrintCase{"f::<dyn Tr + 'a + Send>()", "f:: <dyn Tr + 'a + Send>()"},
    PrintCase{"f::<(u8, u16), (u8,), ()>()", "f:: <(u8, u16), (u8,), ()>()"},
    PrintCase{"f::<[u8], !, _>()", "f:: <[u8], ! , _>()"},
    PrintCase{"f::<dyn Fn(u8) -> u8>()", "f:: <dyn Fn(u8) -> u8>()"},
    PrintCase{"f::<T, 3, { N }, Item = u8, Item: Tr, 'a>()",
              "f:: <T, 3, { N }, Item = u8, Item: Tr, 'a>()"},
    PrintCase{"f::<for<'a> fn(&'a u8)>()", "f:: <for< 'a> fn(& 'a u8)>()"},
    PrintCase{"f::<unsafe extern \"C\" fn(a: u8, ...)>()",
              "f:: <unsafe extern \"C\" fn(a: u8, ...)>()"},
    PrintCase{"f::<impl Tr + use<'a, T>>()", "f:: <impl Tr + use< 'a, T> >()"},
    PrintCase{"f::<dyn for<'a> Tr<'a>>()", "f:: <dyn for< 'a> Tr< 'a> >()"},
    PrintCase{"f::<impl ?Sized + (Tr)>()", "f:: <impl ?Sized + (Tr)>()"},
    PrintCase{"f::<m!(x)>()", "f:: <m!(x)>()"}, PrintCase{"f::<(u8)>()", "f:: <(u8)>()"},
    PrintCase{"f::<Vec<u8> >()", "f:: <Vec<u8> >()"},
    PrintCase{"f::<<T as Tr>::A>()", "f:: < <T as Tr> ::A>()"},
    // Patterns.
    PrintCase{"match a { box x | ref mut y @ 1..=2 | &mut (a, b) => 1, }"},
    PrintCase{"match a { [a, .., b] | S { a, b: c, .. } | T(a, b) | <T>::C => 1, }",
              "match a { [a, .. , b] | S { a, b: c, .. } | T(a, b) | <T> ::C => 1, }"},
    PrintCase{"match a { -1 | 1.. | ..=5 | 'a'...'z' | m!() | _ => 1, }"},
    PrintCase{"match a { const { 1 } => 1, }", {}, false},
    PrintCase{"match a { | (a) | (a,) | () | S { ref mut a, 0: b } | &x => 1, }"},
    PrintCase{"|(a, b): (u8, u8)| a"}};
// Each row becomes a test of its own, so one failing row does not hide the others. The same tables
// are read again by the rustc test further down.
INSTANTIATE_TEST_SUITE_P(NodeKinds, PrintTest, ::testing::ValuesIn(kNodeKinds));

// The rules, each at the scrutinee's top level and inside delimiters (or a
// jump operand), where they do not apply.
const std::vector<PrintCase> kStructLiteral = {
    PrintCase{"S { c }", "$(S { c })"}, PrintCase{"S { c }.c", "$(S { c }).c"},
    PrintCase{"S { c }.f()", "$(S { c }).f()"}, PrintCase{"S { c }.await", "$(S { c }).await"},
    PrintCase{"S { c }?", "$(S { c })?"}, PrintCase{"S { c }()", "$(S { c })()"},
    PrintCase{"S { c }[0]", "$(S { c })[0]"}, PrintCase{"x == S { c }", "x == $(S { c })"},
    PrintCase{"S { c } + x", "$(S { c }) + x"}, PrintCase{"x = S { c }", "x = $(S { c })"},
    PrintCase{"-S { c }", "- $(S { c })"}, PrintCase{"&S { c }", "& $(S { c })"},
    PrintCase{"S { c } as u8", "$(S { c }) as u8"},
    PrintCase{"S { c }..S { d }", "$(S { c })..$(S { d })"},
    PrintCase{"|| S { c }", "| | $(S { c })"}, PrintCase{"a + -S { c }.d", "a + - $(S { c }).d"},
    PrintCase{"<T>::S { c }", "$(<T> ::S { c })"},
    // Bare inside delimiters and jump operands.
    PrintCase{"f(S { c })"}, PrintCase{"[S { c }]"}, PrintCase{"(S { c })"},
    PrintCase{"{ S { c } }"}, PrintCase{"a[S { c }]"}, PrintCase{"x.f(S { c })"},
    PrintCase{"return S { c }"}, PrintCase{"break S { c }"}, PrintCase{"x = return S { c }"},
    PrintCase{"(c)"}};
// Without parentheses `match S { c } { }` would take `{ c }` as the match body. The parentheses go
// around the literal alone and not around what follows it, so `S { c }.c` becomes `(S { c }).c`.
// Inside delimiters the brace is unambiguous.
INSTANTIATE_TEST_SUITE_P(StructLiteral, PrintTest, ::testing::ValuesIn(kStructLiteral));

const std::vector<PrintCase> kBareReturn = {
    PrintCase{"return", "$(return)"}, PrintCase{"yield", "$(yield)"},
    PrintCase{"x == return", "x == $(return)"}, PrintCase{"x = yield", "x = $(yield)"},
    PrintCase{"-return", "- $(return)"}, PrintCase{"&return", "& $(return)"},
    PrintCase{"x..return", "x..$(return)"}, PrintCase{"|| return", "| | $(return)"},
    PrintCase{"break return", "break $(return)"}, PrintCase{"return return", "return $(return)"},
    // Not at the right end, or inside delimiters.
    PrintCase{"f(return)"}, PrintCase{"[return]"}, PrintCase{"(return)"}, PrintCase{"return.f()"}};
// A bare `return` or `yield` in front of the match braces would take them as its operand. Only the
// last keyword is wrapped: in `return return` the outer one then has `(return)` as its operand. In
// `return.f()` the keyword is followed by a method call and not by the braces, so nothing is
// added.
INSTANTIATE_TEST_SUITE_P(BareReturn, PrintTest, ::testing::ValuesIn(kBareReturn));

const std::vector<PrintCase> kJumpOperandEnd = {
    PrintCase{"return x", "return $(x)"}, PrintCase{"yield a::b", "yield $(a::b)"},
    PrintCase{"break 'l x", "break 'l $(x)"}, PrintCase{"return a + b", "return a + $(b)"},
    PrintCase{"return -x", "return - $(x)"}, PrintCase{"return break", "return $(break)"},
    PrintCase{"return x..", "return $(x..)"}, PrintCase{"return ..", "return $(..)"},
    PrintCase{"x == return y", "x == return $(y)"}, PrintCase{"return || x", "return | | $(x)"},
    PrintCase{"return return x", "return return $(x)"},
    // Other forms at the operand's end, and the same forms outside an operand.
    PrintCase{"return x.y"}, PrintCase{"return f(x)"}, PrintCase{"return x..y", "return x..$(y)"},
    PrintCase{"return break 'l", "return $(break 'l)"}, PrintCase{"return S { c }"}, PrintCase{"x"},
    PrintCase{"a + b"}, PrintCase{"break"}, PrintCase{"x.."}, PrintCase{"f(return x)"},
    PrintCase{"[return x..]"}, PrintCase{"return x as T"}};
// An operand of `return`, `break` or `yield` may hold a bare struct literal, so a path at its end
// would join with the match braces into one: `return x { }`. Only that last piece is wrapped, as
// in `return a + (b)`. An open range or a bare jump at the end would likewise take the braces as
// its operand. Ends such as `x.y`, `f(x)` or `x as T` are left alone.
INSTANTIATE_TEST_SUITE_P(JumpOperandEnd, PrintTest, ::testing::ValuesIn(kJumpOperandEnd));

const std::vector<PrintCase> kLeadingBlock = {
    PrintCase{"break { a }", "break $({ a })"}, PrintCase{"break { a } + 1", "break $({ a }) + 1"},
    PrintCase{"break { a }.b()", "break $({ a }).b()"},
    PrintCase{"break 'l { a }", "break 'l $({ a })"}, PrintCase{"x..{ a }", "x..$({ a })"},
    PrintCase{"x..{ a }.len()", "x..$({ a }).len()"},
    PrintCase{"..={ a } as u8", "..=$({ a }) as u8"},
    // A label or attribute, another left end, inside
    // delimiters or inside a jump operand.
    PrintCase{"x..'l: { a }"}, PrintCase{"x..#[a] { b }", "x.. #[a] { b }"},
    PrintCase{"break -{ a }"}, PrintCase{"x..-{ a }", "x.. -{ a }"}, PrintCase{"f(x..{ a })"},
    PrintCase{"return x..{ a }"}, PrintCase{"{ a }..x"}, PrintCase{"return break { a }"}};
// After `break` or `..` at the scrutinee's top level, a `{` would be read as the match body, so a
// block that starts the operand is wrapped. Only the block is wrapped: `break { a } + 1` becomes
// `break ({ a }) + 1`. If another token comes first, such as `-`, a label or an attribute, the
// brace is no longer in the critical place.
INSTANTIATE_TEST_SUITE_P(LeadingBlock, PrintTest, ::testing::ValuesIn(kLeadingBlock));

// An invisible group stays; where its contents would bind differently once
// the group is gone, parentheses go around the group.
const std::vector<PrintCase> kInvisibleGroups = {
    PrintCase{"«1u8 + 2» * 10", "$(«1u8 + 2») * 10"}, PrintCase{"10 - «a - b»", "10 - $(«a - b»)"},
    PrintCase{"«a + b» as u8", "$(«a + b») as u8"}, PrintCase{"«a + b».f()", "$(«a + b»).f()"},
    PrintCase{"-«a + b»", "- $(«a + b»)"}, PrintCase{"«a..b»..c", "$(«a..b»)..c"},
    PrintCase{"«a == b» == c", "$(«a == b») == c"}, PrintCase{"«a || b» && c", "$(«a || b») && c"},
    PrintCase{"«a = b» = c", "$(«a = b») = c"}, PrintCase{"«a.b»(x)", "$(«a.b»)(x)"},
    PrintCase{"«a as u8» < b", "$(«a as u8») < b"},
    PrintCase{"«a + |x| x» + 1", "$(«a + |x| x») + 1"}, PrintCase{"«S { c }»", "$(«S { c }»)"},
    PrintCase{"«S { c }».c", "$(«S { c }»).c"}, PrintCase{"«S { c }.c»", "$(«S { c }.c»)"},
    PrintCase{"return «a + b»", "return $(«a + b»)"}, PrintCase{"«return»", "$(«return»)"},
    PrintCase{"return «x»", "return $(«x»)"}, PrintCase{"x..«{ a }»", "x..$(«{ a }»)"},
    PrintCase{"««a + b»» * 2", "$(««a + b»») * 2"},
    PrintCase{"if «S { c }» {}", "if $(«S { c }») {}"},
    // Atoms, and positions that take any expression.
    PrintCase{"«x» * 10"}, PrintCase{"«f(x)» * 10"}, PrintCase{"«(a + b)» * 10"},
    PrintCase{"«a + b»"}, PrintCase{"f(«a + b»)"}, PrintCase{"«a * b» + 1"},
    PrintCase{"1 + «a * b»"}, PrintCase{"«a» as u8"}, PrintCase{"«-a» as u8"}, PrintCase{"«a».b"},
    PrintCase{"«1»..«2»"}, PrintCase{"x = «a = b»"}, PrintCase{"|| «a + b»", "| | «a + b»"},
    PrintCase{"f(«S { c }»)"}, PrintCase{"«a.b()»(x)"}, PrintCase{"«a + b» < c"}};
// With the group gone, `«1u8 + 2» * 10` would give 1 + 20 = 21 and not 30, so it needs
// parentheses. `«a * b» + 1` needs none, because `*` binds tighter anyway. The rules for struct
// literals, bare jumps and blocks look through the groups too: `«S { c }»` is wrapped as a whole.
INSTANTIATE_TEST_SUITE_P(InvisibleGroups, PrintTest, ::testing::ValuesIn(kInvisibleGroups));

// rustc's parser takes every printed `match` of the tables (the parse only:
// names and types are not looked at). Invisible groups are written as
// nothing, which is how rustc reads them in a macro's output.
TEST(PrintMatchTest, RustcParsesEveryPrintedMatch) {
  // Collects one function per row, so that a single run of the compiler covers all tables. The
  // number in the name keeps the functions distinct, and the comment line above each one shows the
  // input it came from.
  std::string source;
  int n = 0;
  for (const std::vector<PrintCase>* cases :
       {&kNodeKinds, &kStructLiteral, &kBareReturn, &kJumpOperandEnd, &kLeadingBlock,
        &kInvisibleGroups}) {
    for (const PrintCase& c : *cases) {
      // Leaves out the rows marked as no longer accepted by rustc; the span and text test still
      // runs them.
      if (!c.rustc_parses) continue;
      const Printed p = print_input(c.input, "_ => {}");
      source += "// " + std::string(c.input) + "\nfn t" + std::to_string(n++) + "() { " +
                to_string(p.all, {.invisible_as_text = false}) + " }\n";
    }
  }
  const std::string dir = ::testing::TempDir();
  const std::string file = dir + "zorvane_printed.rs";
  // The stream is a temporary that is destroyed at the end of this statement, so the file is
  // flushed and closed before the compiler opens it.
  std::ofstream(file) << source;
  const std::string log = dir + "zorvane_printed.log";
  // `RUSTC_BOOTSTRAP=1` lets a stable compiler accept the `-Z` option, which ends the run after
  // parsing. `2>&1` has to come after the redirection to the log, or the error messages would not
  // end up in it.
  const std::string command = "RUSTC_BOOTSTRAP=1 " + std::string(ZORVANE_TEST_RUSTC) +
                              " -Zparse-crate-root-only --edition 2021 --crate-type lib " + file +
                              " > " + log + " 2>&1";
  const int status = std::system(command.c_str());
  std::stringstream output;
  // The log is read only once the command has finished, and it supplies the compiler's messages if
  // the status is not 0.
  output << std::ifstream(log).rdbuf();
  EXPECT_EQ(status, 0) << output.str();
}

TEST(PrintMatchTest, KeywordBracesAndArmsWithTheirCommas) {
  const Printed p = print_input("c", "'a' => Some(0usize),");
  const Span call_site = p.lexed.map.call_site();
  // The keyword, the name `c` and the brace group. This has to hold before the trees are indexed
  // below.
  ASSERT_EQ(p.all.size(), 3u);
  // The comma after the arm is part of what is printed, and `'a'` stays a character literal.
  EXPECT_EQ(to_string(p.all), "match c {'a' => Some (0usize) ,}");
  EXPECT_EQ(p.all[0].span(), call_site);
  const Group* braces = p.all[2].group();
  ASSERT_TRUE(braces);
  EXPECT_EQ(braces->delimiter, Delimiter::Brace);
  // The opening, closing and whole span are checked one by one, as a group stores all three.
  EXPECT_EQ(braces->open, call_site);
  EXPECT_EQ(braces->close, call_site);
  EXPECT_EQ(braces->entire, call_site);
}

TEST(PrintMatchTest, OperatorCharactersJoinedButTheLast) {
  const Printed p = print_input("a <<= b");
  // `<<=` is three separate tokens between the two names, which makes 5; the loop below looks at
  // indexes 1 to 3.
  ASSERT_EQ(p.scrutinee.size(), 5u);
  const Spacing want[] = {Spacing::Joint, Spacing::Joint, Spacing::Alone};
  for (size_t i = 0; i < 3; ++i) {
    ASSERT_TRUE(p.scrutinee[1 + i].punct());
    EXPECT_EQ(p.scrutinee[1 + i].punct()->spacing, want[i]);
    // The second argument of `find` is the occurrence: the first `<`, the second `<`, then the
    // only `=`. Each character keeps its own position instead of sharing one for the operator.
    EXPECT_EQ(p.scrutinee[1 + i].span(), p.lexed.map.find(i < 2 ? "<" : "=", i < 2 ? i + 1 : 1));
  }
}

TEST(PrintMatchTest, UserGroupsTakeTheirWholeSpan) {
  // `(b)` inside a macro call stays as written; the call's own group and
  // the parentheses of a call are made anew.
  const Printed p = print_input("f(a)");
  const Group* args = p.scrutinee[1].group();
  ASSERT_TRUE(args);
  const Span whole = p.lexed.map.find("(a)");
  // The new group has the span of the whole `(a)` on its opening and closing side too, not the
  // span of the single characters.
  EXPECT_EQ(args->open, whole);
  EXPECT_EQ(args->close, whole);
  EXPECT_EQ(args->entire, whole);

  const Printed m = print_input("m!(a (b))");
  // The tokens are `m`, `!` and the group, so the group has index 2.
  const Group* outer = m.scrutinee[2].group();
  ASSERT_TRUE(outer);
  EXPECT_EQ(outer->open, m.lexed.map.find("(a (b))"));
  const Group* inner = outer->contents()[1].group();
  ASSERT_TRUE(inner);
  // The inner group keeps separate spans for its two ends. Its `(` is the second in the source,
  // while its `)` is the first, because the inner group closes before the outer one.
  EXPECT_EQ(inner->open, m.lexed.map.find("(", 2));
  EXPECT_EQ(inner->close, m.lexed.map.find(")"));
}

// Chains that the parser builds in a loop nest on their left without
// bound; printing them must not recurse once per link.
TEST(PrintMatchTest, LongLeftChains) {
  // Large enough that a call per link would be likely to use up the stack, both for a binary
  // operator and for method calls.
  constexpr int kLinks = 100000;
  std::string sum, calls;
  for (int i = 0; i < kLinks; ++i) sum += "a + ";
  sum += "a";
  calls = "«S { c }»";
  for (int i = 0; i < kLinks; ++i) calls += ".f()";
  const Printed p = print_input(sum);
  // 100000 operators stand between 100001 names, which gives 200001 tokens.
  EXPECT_EQ(p.scrutinee.size(), 2u * kLinks + 1);
  // The struct literal at the far left end still gets its parentheses.
  const Printed q = print_input(calls);
  // Each `.f()` is three tokens, the dot, the name and the argument group. Together with the one
  // group at the start that makes 300001.
  ASSERT_EQ(q.scrutinee.size(), 3u * kLinks + 1);
  const Group* first = q.scrutinee[0].group();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->delimiter, Delimiter::Parenthesis);
  // The call-site span shows that these parentheses were added and do not come from the source.
  EXPECT_EQ(first->entire, q.lexed.map.call_site());
}

// `««a»::b»::c` and `«Vec»::<u8>`: the first segments of a path inside
// invisible groups, the generic arguments of the last of them outside.
TEST(PrintPathTest, SegmentsInInvisibleGroups) {
  // Builds a path segment by hand. Each span gets a number of its own, so the checks below can
  // tell where a printed span came from.
  const auto segment = [](std::string_view name, uint32_t span, std::optional<Span> colon2) {
    PathSegment s;
    // Three slots with a length of 2: `::` has two characters, so the third slot stays unused.
    if (colon2) s.colon2 = PunctSpans{{*colon2, *colon2, {}}, 2};
    s.ident = Ident{std::string(name), false, Span{span}};
    return s;
  };
  Path path;
  path.segments.push_back(segment("a", 10, std::nullopt));
  path.segments.push_back(segment("b", 11, Span{20}));
  path.segments.push_back(segment("c", 12, Span{21}));
  // The number after the span is how many leading segments the group encloses, and inner groups
  // come first. The group with span 30 holds `a`, the one with span 31 holds that group and `b`,
  // and `c` stays outside.
  path.group_starts.push_back({DelimSpan{Delimiter::None, {}, {}, Span{30}}, 1, false});
  path.group_starts.push_back({DelimSpan{Delimiter::None, {}, {}, Span{31}}, 2, false});
  TokenSequence out;
  print_path(out, path);
  EXPECT_EQ(to_string(out), "««a» :: b» :: c");
  ASSERT_TRUE(out[0].group());
  EXPECT_EQ(out[0].group()->entire, Span{31});
  // Only the whole span was filled in above, yet the opening side has it too: the printer uses the
  // whole span for a group it makes.
  EXPECT_EQ(out[0].group()->open, Span{31});
  EXPECT_EQ(out[0].group()->contents()[0].group()->entire, Span{30});

  Path generic;
  generic.segments.push_back(segment("Vec", 10, std::nullopt));
  generic.segments[0].args_colon2 = PunctSpans{{Span{20}, Span{20}, {}}, 2};
  auto args = std::make_unique<GenericArgs>();
  // The angle brackets have spans of their own, separate from those of the `::` in front of them.
  args->lt = Span{40};
  args->gt = Span{41};
  args->args.items.push_back(GenericArg{make_type(TypeInfer{Span{42}})});
  generic.segments[0].args = std::move(args);
  // The flag is true here because the group ends after the name `Vec` and leaves that segment's
  // generic arguments outside. The `::` and `< _ >` are therefore printed after the group and not
  // in it.
  generic.group_starts.push_back({DelimSpan{Delimiter::None, {}, {}, Span{30}}, 1, true});
  TokenSequence out2;
  print_path(out2, generic);
  EXPECT_EQ(to_string(out2), "«Vec» :: < _ >");
}

}  // namespace
}  // namespace zorvane::testing
