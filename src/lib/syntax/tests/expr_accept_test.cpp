// Accepted expressions: every construct parses and ends before the
// record's `,`; operators group by precedence and associativity.
#include <gtest/gtest.h>

#include <ostream>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "syntax/printer.h"
#include "syntax/tests/parse_test_support.h"

namespace zorvane::testing {
namespace {

// Tokens as (text, span) in order, spacing ignored; a group as its
// delimiters, each with the group's whole span.
void flatten(const TokenSequence& tokens, std::vector<std::pair<std::string, uint32_t>>& out) {
  for (const TokenTree& tree : tokens) {
    if (const Group* g = tree.group()) {
      // An invisible group has no delimiter text of its own, so `«` and `»` stand for it. A group
      // that is lost or added then changes the list instead of vanishing from it.
      out.emplace_back(g->delimiter == Delimiter::None ? "«" : std::string(open_text(g->delimiter)),
                       g->entire.handle);
      // The contents go between the two delimiter entries, so nested groups come out in source
      // order: `f(a)` gives `f`, `(`, `a`, `)`.
      flatten(g->contents(), out);
      out.emplace_back(
          g->delimiter == Delimiter::None ? "»" : std::string(close_text(g->delimiter)),
          g->entire.handle);
    } else if (const Ident* id = tree.ident()) {
      // The prefix is put back because the raw flag is kept apart from the text. Without it
      // `r#match` and `match` would compare as equal.
      out.emplace_back((id->is_raw ? "r#" : "") + id->text, id->span.handle);
    } else if (const Punct* p = tree.punct()) {
      out.emplace_back(std::string(1, p->ch), p->span.handle);
    } else {
      // What is neither group, identifier nor punctuation has to be a literal here, so the pointer
      // is used without a check. A new kind of token tree would need its own branch above.
      out.emplace_back(tree.literal()->text(), tree.literal()->span.handle);
    }
  }
}

// Joins the list into one string, so that a mismatch shows both sides in readable form. A token
// `a` with span handle 3 becomes `a@3 `.
std::string describe(const std::vector<std::pair<std::string, uint32_t>>& tokens) {
  std::string s;
  for (const auto& [text, span] : tokens) s += text + "@" + std::to_string(span) + " ";
  return s;
}

class AcceptTest : public ::testing::TestWithParam<const char*> {};

// Accepted, and the tree keeps every token: printed back it gives the same
// tokens with the same spans.
TEST_P(AcceptTest, ParsesUpToTheSeparatorAndKeepsEveryToken) {
  expect_accepted(GetParam());
  const std::string source = GetParam();
  // Tokens looked through inside invisible groups, and float literals split
  // into tuple indices (`x.0.1`), come back in another form.
  if (source.find("«") != std::string::npos ||
      std::regex_search(source, std::regex("\\.[0-9]+\\.[0-9]"))) {
    // These rows leave after the acceptance check above, so they still have to parse. `x.0.1`
    // matches the pattern through `.0.1`, while `a.0` and `1.5e3f64` do not and go on to the round
    // trip.
    return;
  }
  Parsed parsed = parse_source(source + " , \"x\"");
  // Without a tree there is nothing to print, and reading the result below would be invalid.
  if (!parsed.result.ok()) return;
  TokenSequence printed;
  print_expr(printed, *parsed.result->expr);
  // Drops the two trees added by the suffix, the `,` and the literal. A group counts as one tree,
  // so `f(a) , "x"` has four and the first two, `f` and `(a)`, remain.
  TokenSequence written(
      std::vector<TokenTree>(parsed.lexed.tokens.begin(), parsed.lexed.tokens.end() - 2));
  std::vector<std::pair<std::string, uint32_t>> want, got;
  flatten(written, want);
  flatten(printed, got);
  // Both lists stem from the same lexed source, so equal handles mean the very same token and not
  // merely the same text.
  EXPECT_EQ(describe(got), describe(want));
}

// A macro may hold a bare `,` in its delimiters, as in `m!{ , }`, without ending the record, since
// the comma lies inside the group. Words such as `union`, `auto` and `gen` must also work as plain
// paths when nothing after them gives them another role.
INSTANTIATE_TEST_SUITE_P(Atoms, AcceptTest,
                         ::testing::Values("1", "\"s\"", "b'a'", "1.5e3f64", "true", "false", "x",
                                           "r#match", "_", "self", "Self", "crate::a", "super::a",
                                           "::std::mem", "a::b::c", "m!()", "m![1, 2]", "m!{ , }",
                                           "a::m!(,)", "try!(x)", "union", "default", "auto", "raw",
                                           "gen", "builtin # offset_of(a, b)"));

// Trailing commas matter to the round trip: `(a)` is a parenthesized expression and `(a,)` a tuple
// of one, so the tree must remember the comma and the printer must write it again.
INSTANTIATE_TEST_SUITE_P(Groups, AcceptTest,
                         ::testing::Values("()", "(a)", "(a,)", "(a, b)", "(a, b,)", "[]", "[a]",
                                           "[a,]", "[a, b]", "[0; 4]", "[[1, 2]; n + 1]",
                                           "(a, (b, c))", "f()", "f(a)", "f(a, b,)", "a[0]",
                                           "a[i][j]"));

// Shorthand must survive printing: `S { a }` written back as `S { a: a }` would add tokens and
// fail. `x {}` shows that the case of a name does not decide whether braces open a struct literal.
INSTANTIATE_TEST_SUITE_P(Structs, AcceptTest,
                         ::testing::Values("S {}", "S { a }", "S { a, b: 1 }", "S { a: 1, }",
                                           "S { 0: a, 1: b }", "S { ..base }", "S { a, ..base }",
                                           "S { .. }", "a::S { x: y }", "x {}", "S { #[a] x: 1 }",
                                           "S { a: S { b: 1 } }"));

// In Rust a block-like expression at the start of a statement ends that statement, so the `- 1` in
// `{ {} - 1 }` begins a new one, while `.f()` in `{ {}.f() }` still continues the block.
INSTANTIATE_TEST_SUITE_P(
    Blocks, AcceptTest,
    ::testing::Values("{}", "{ a }", "{ a; }", "{ ; ; a }", "{ a; b }", "{ {} - 1 }", "{ {}.f() }",
                      "{ if a {} b }", "{ x!{} y }", "{ x!(); y }", "{ let x = 1; x }",
                      "{ let x: T = 1; }", "{ let x; }", "{ let x = a else { return }; }",
                      "{ #![a] x }", "{ #[a] x; }", "'a: {}", "unsafe { a }", "unsafe { #![a] }",
                      "const { 1 }", "async {}", "async move {}", "try {}", "{ match a {} - 1 }",
                      "{ loop {} }", "{ static || 1 }", "{ auto }", "{ default }", "{ a = b; }"));

// An arm whose body is a block or an `if` may be followed by the next arm without a comma, as in
// `x => {} y => 2`. The same layout with `x => 1 y => 2` is an error row in the ErrorTest suites.
INSTANTIATE_TEST_SUITE_P(
    ControlFlow, AcceptTest,
    ::testing::Values("if a {}", "if a {} else {}", "if a {} else if b {} else {}",
                      "if let x = a {}", "if let x = a && b {}", "if let x = a && let y = b {}",
                      "while a {}", "while let x = a {}", "for x in a {}", "for x in 0..n {}",
                      "loop {}", "'a: loop {}", "'a: while a {}", "'a: for x in y {}",
                      "'outer: loop { break 'outer; }", "match a {}", "match a { x => 1 }",
                      "match a { x => 1, }", "match a { x => {} y => 2 }",
                      "match a { x if x > 1 => 1, _ => 2 }", "match a { #[a] x => 1 }",
                      "match a { #![a] }", "match a { x => if b {} else {} y => 1 }",
                      "match a { x => m!{} , y => 1 }", "match a { x => 1, y => {}, }"));

// Labels and values are both optional, so the parser must see from the next token whether an
// operand follows. In bare `break` or `return` the record's `,` comes next and must be left alone.
INSTANTIATE_TEST_SUITE_P(Jumps, AcceptTest,
                         ::testing::Values("break", "break 'a", "break 'a x", "break x", "break {}",
                                           "continue", "continue 'a", "return", "return x",
                                           "return x + 1", "yield", "yield x", "become f()",
                                           "loop { break (); }"));

// `||` and `| |` both form an empty parameter list. `|| || 1` nests one closure as the body of
// another.
INSTANTIATE_TEST_SUITE_P(Closures, AcceptTest,
                         ::testing::Values("|| 1", "| | 1", "|x| x", "|x, y| x + y", "|x,| x",
                                           "move || 1", "async || 1", "async move || 1",
                                           "static || 1", "const || 1", "|x: T| x", "|| -> T { 1 }",
                                           "|#[a] x| x", "|| || 1", "|_| ()"));

// `a == b && c == d` is no chained comparison because `&&` separates the two, and `(a == b) == c`
// avoids one through its parentheses. `a<-b` has to split into `<` and a negation.
INSTANTIATE_TEST_SUITE_P(
    Operators, AcceptTest,
    ::testing::Values("a + b * c", "a - b / c % d", "a && b || c", "a & b | c ^ d", "a << b >> c",
                      "a == b", "a != b", "a < b", "a <= b", "a > b", "a >= b", "a = b",
                      "a = b = c", "a += b", "a -= b", "a *= b", "a /= b", "a %= b", "a ^= b",
                      "a &= b", "a |= b", "a <<= b", "a >>= b", "-a", "!a", "*a", "&a", "&&a",
                      "&mut a", "&raw const a", "&raw mut a", "- - a", "!!a", "a as T",
                      "a as T as U", "(a == b) == c", "a == b && c == d", "a<-b", "a = b..c",
                      "f(a)(b)", "a.b.c", "a.f()", "a.f(b, c)", "a.f::<T>()", "a.0", "a.0.1",
                      "a.0.1.2", "a.1.f", "a?", "a?.b?", "a.await", "a.await?", "a[0].b", "#[a] x",
                      "#[a] #[b] x", "#[a = 1] x", "#[a(b, c)] x", "#[a::b] x",
                      "#[unsafe(no_mangle)] x", "#[a = b + c] x", "#[a = -1] x", "#[a] a..b",
                      "-#[a] x"));

// The end of a range is optional, so `a..` must stop at the record's `,` as well as at a closing
// `)` or `]`. In `.. ..` the second range is the end of the first.
INSTANTIATE_TEST_SUITE_P(Ranges, AcceptTest,
                         ::testing::Values("..", "..b", "a..", "a..b", "..=b", "a..=b", "a..b + c",
                                           "a..b || c", ".. ..", "(a..)", "[a..]", "f(..)",
                                           "a..=b.c"));

// Operators, members and path heads may each sit in an invisible group. Each row contains `«`, so
// the token comparison is skipped and acceptance is what gets checked.
INSTANTIATE_TEST_SUITE_P(InvisibleGroups, AcceptTest,
                         ::testing::Values("«a»", "«a + b» * c", "«a».b", "«a»::b", "«a»!()",
                                           "«S» { x: 1 }", "a «+» b", "«1»", "««a»»", "a.«b»"));

// The record's `,` and literal are also found inside invisible groups, and
// an empty invisible group after the literal is no leftover.
TEST(AcceptTest, RecordTokensInsideInvisibleGroups) {
  // These sources are whole records with their own separator and literal, so they go to the parser
  // without the usual suffix.
  for (const char* source : {"a «,» \"x\"", "a , «\"x\"»", "a , \"x\" «»", "«a» , \"x\""}) {
    SCOPED_TRACE(source);
    EXPECT_TRUE(parse_source(source).result.ok());
  }
}

// Near misses of the rows above.
TEST(AcceptTest, NearMissesAreRejected) {
  // An index takes one expression, so the `,` is left over inside the brackets, though the same
  // list is valid in `[a, b]`.
  expect_error("a[b, c], \"x\"", "unexpected token, expected `]`", {","});
  // An invisible group has no closing text to name, so the message stops at `unexpected token`.
  expect_error("«a b», \"x\"", "unexpected token", {"b"});
  // A cast cannot follow an open range, so the expression ends after `..` and the record misses
  // its comma at `as`.
  expect_error("a.. as T, \"x\"", "expected `,`", {"as"});
}

// A compact picture of the tree: operators in prefix form with their
// operands in parentheses, so that grouping is visible.
std::string shape(const Expr& e);

// Draws a missing operand as `_`, so callers can pass optional children unchecked: `..a` gives
// `(.. _ a)`. The two overloads call each other, hence the declaration above.
std::string shape(const ExprPtr& e) { return e ? shape(*e) : std::string("_"); }

std::string shape(const Expr& e) {
  // The count stands before the node that owns the attributes, which shows what they bind to:
  // `#[a] x + y` gives `(+ #1 x y)`, with the attribute on `x` and not on the sum.
  std::string attrs = e.attrs.empty() ? "" : "#" + std::to_string(e.attrs.size()) + " ";
  // Compound assignments arrive here too, as `(+= a (-= b c))`; plain `=` has a node type of its
  // own, handled next.
  if (auto* x = e.as<ExprBinary>()) {
    return attrs + "(" + std::string(binary_op_text(x->op)) + " " + shape(x->lhs) + " " +
           shape(x->rhs) + ")";
  }
  if (auto* x = e.as<ExprAssign>())
    return attrs + "(= " + shape(x->lhs) + " " + shape(x->rhs) + ")";
  if (auto* x = e.as<ExprUnary>()) {
    const char* op = x->op == UnaryOp::Neg ? "-" : x->op == UnaryOp::Not ? "!" : "*";
    return attrs + "(" + op + shape(x->expr) + ")";
  }
  if (auto* x = e.as<ExprReference>()) {
    // `&&a` is one token pair but two nested references, drawn as `(&(&a))`.
    return attrs + "(&" + (x->mut_kw ? "mut " : "") + shape(x->expr) + ")";
  }
  if (auto* x = e.as<ExprRawAddr>()) {
    return attrs + "(&raw " + (x->is_mut ? "mut " : "const ") + shape(x->expr) + ")";
  }
  if (auto* x = e.as<ExprRange>()) {
    return attrs + "(" + (x->limits == RangeLimits::Closed ? "..=" : "..") + " " + shape(x->start) +
           " " + shape(x->end) + ")";
  }
  // The target type is left out, so `a as T + b` gives `(+ (as a) b)`.
  if (auto* x = e.as<ExprCast>()) return attrs + "(as " + shape(x->expr) + ")";
  if (auto* x = e.as<ExprParen>()) return attrs + "(paren " + shape(x->expr) + ")";
  // Invisible groups get their own word, so `«a + b» * c` proves that the group was kept as a unit
  // and not flattened into `a + b * c`.
  if (auto* x = e.as<ExprGroup>()) return attrs + "(group " + shape(x->expr) + ")";
  if (auto* x = e.as<ExprField>()) {
    // A member is either a name or a tuple index, and reading the wrong alternative would throw.
    // `x.0.1` gives `(. (. x 0) 1)`, two accesses although `0.1` is lexed as one float.
    std::string member = std::holds_alternative<Ident>(x->member.value)
                             ? std::get<Ident>(x->member.value).text
                             : std::to_string(std::get<uint32_t>(x->member.value));
    return attrs + "(. " + shape(x->base) + " " + member + ")";
  }
  if (auto* x = e.as<ExprMethodCall>()) {
    // Arguments are shown by count alone and a turbofish by an empty `::<>`: `a.f::<T>(b, c)`
    // gives `(.f::<> a 2)`.
    return attrs + "(." + x->method.text + (x->turbofish ? "::<>" : "") + " " + shape(x->receiver) +
           " " + std::to_string(x->args.size()) + ")";
  }
  if (auto* x = e.as<ExprCall>()) {
    return attrs + "(call " + shape(x->func) + " " + std::to_string(x->args.size()) + ")";
  }
  if (auto* x = e.as<ExprIndex>())
    return attrs + "([] " + shape(x->expr) + " " + shape(x->index) + ")";
  if (auto* x = e.as<ExprTry>()) return attrs + "(? " + shape(x->expr) + ")";
  if (auto* x = e.as<ExprAwait>()) return attrs + "(await " + shape(x->base) + ")";
  // The pattern is omitted. What counts is where the value ends: `let x = a && b` gives `(&& (let
  // a) b)`, but `let x = a == b` keeps the comparison inside the `let`.
  if (auto* x = e.as<ExprLet>()) return attrs + "(let " + shape(x->expr) + ")";
  if (auto* x = e.as<ExprClosure>()) return attrs + "(|| " + shape(x->body) + ")";
  if (auto* x = e.as<ExprReturn>()) return attrs + "(return " + shape(x->value) + ")";
  if (auto* x = e.as<ExprBreak>()) return attrs + "(break " + shape(x->value) + ")";
  // Shows the last segment alone, so `«a»::b` appears as `b`. The path must have at least one
  // segment.
  if (auto* x = e.as<ExprPath>()) return attrs + x->path->segments.back().ident.text;
  if (auto* x = e.as<ExprLit>()) {
    if (auto* lit = std::get_if<Literal>(&x->token)) return attrs + lit->text();
    return attrs + std::get<Ident>(x->token).text;
  }
  if (e.is<ExprBlock>()) return attrs + "{}";
  if (e.is<ExprIf>()) return attrs + "if";
  if (e.is<ExprStruct>()) return attrs + "struct";
  // Kinds without a branch above end up here, so a new row that uses one needs a branch first to
  // say anything about its structure.
  return attrs + "?";
}

struct ShapeCase {
  const char* source;
  const char* shape;
};

// GoogleTest finds this overload through the namespace of the type and names a case by its source;
// otherwise it would dump the struct's bytes.
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.source; }

class ShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ShapeTest, GroupsByPrecedence) {
  std::string source = std::string(GetParam().source) + " , \"x\"";
  Parsed parsed = parse_source(source);
  // Stops the test on failure, because the next line reads the parsed tree.
  ASSERT_TRUE(parsed.result.ok()) << parsed.result.error().first_message();
  EXPECT_EQ(shape(*parsed.result->expr), GetParam().shape);
}

// Each expected string can be read from the inside out, the innermost pair binding tightest.
// Unlike in C, `a & b == c` groups as `(== (& a b) c)`. Ranges bind looser than `||` but tighter
// than `=`, hence `(.. (|| a b) c)` beside `(= a (.. b c))`.
INSTANTIATE_TEST_SUITE_P(
    Precedence, ShapeTest,
    ::testing::Values(
        ShapeCase{"a + b * c", "(+ a (* b c))"}, ShapeCase{"a * b + c", "(+ (* a b) c)"},
        ShapeCase{"a - b - c", "(- (- a b) c)"}, ShapeCase{"a = b = c", "(= a (= b c))"},
        ShapeCase{"a += b -= c", "(+= a (-= b c))"}, ShapeCase{"a || b && c", "(|| a (&& b c))"},
        ShapeCase{"a == b && c < d", "(&& (== a b) (< c d))"},
        ShapeCase{"a | b ^ c & d", "(| a (^ b (& c d)))"},
        ShapeCase{"a << b + c", "(<< a (+ b c))"}, ShapeCase{"a & b == c", "(== (& a b) c)"},
        ShapeCase{"-a.b()", "(-(.b a 0))"}, ShapeCase{"-a as T", "(as (-a))"},
        ShapeCase{"a as T + b", "(+ (as a) b)"}, ShapeCase{"*a = b", "(= (*a) b)"},
        ShapeCase{"&&a", "(&(&a))"}, ShapeCase{"&mut a[0]", "(&mut ([] a 0))"},
        ShapeCase{"a..b + c", "(.. a (+ b c))"}, ShapeCase{"a..b || c", "(.. a (|| b c))"},
        ShapeCase{"a = b..c", "(= a (.. b c))"}, ShapeCase{"a || b..c", "(.. (|| a b) c)"},
        ShapeCase{"..a", "(.. _ a)"}, ShapeCase{".. ..", "(.. _ (.. _ _))"},
        ShapeCase{"a..", "(.. a _)"}, ShapeCase{"a<-b", "(< a (-b))"},
        ShapeCase{"x.0.1", "(. (. x 0) 1)"}, ShapeCase{"x.0.1.f", "(. (. (. x 0) 1) f)"},
        ShapeCase{"x.1.0.2", "(. (. (. x 1) 0) 2)"}, ShapeCase{"a?.b", "(. (? a) b)"},
        ShapeCase{"a.await?", "(? (await a))"}, ShapeCase{"f(a)(b)", "(call (call f 1) 1)"},
        ShapeCase{"a.f::<T>(b, c)", "(.f::<> a 2)"}, ShapeCase{"let x = a && b", "(&& (let a) b)"},
        ShapeCase{"let x = a == b", "(let (== a b))"}, ShapeCase{"|x| x + 1", "(|| (+ x 1))"},
        ShapeCase{"return a + b", "(return (+ a b))"}, ShapeCase{"#[a] x + y", "(+ #1 x y)"},
        ShapeCase{"#[a] -x", "#1 (-x)"}, ShapeCase{"(a + b) * c", "(* (paren (+ a b)) c)"},
        ShapeCase{"«a + b» * c", "(* (group (+ a b)) c)"}, ShapeCase{"«a».b", "(. (group a) b)"},
        ShapeCase{"«a»::b", "b"}, ShapeCase{"«S» { x: 1 }", "struct"},
        ShapeCase{"a «+» b", "(+ a b)"}));

}  // namespace
}  // namespace zorvane::testing

namespace zorvane::testing {
namespace {

// The arm record that the macros parse their built arms into.
TEST(MatchArmRecord, KeepsItsOwnComma) {
  struct Case {
    const char* source;
    bool comma;
    bool guard;
  };
  // The comma is optional on the last arm whatever its body, and one that follows a block body, as
  // in `x => {},`, still belongs to the arm and must be recorded.
  for (const Case& c : {Case{"'a' => Some(0usize),", true, false}, Case{"_ => None,", true, false},
                        Case{"x if x > 0 => {}", false, true}, Case{"x => {},", true, false},
                        Case{"#[a] 1 | 2 => f()", false, false}}) {
    SCOPED_TRACE(c.source);
    Lexed lexed = lex(c.source);
    ParseResult<MatchArm> arm = parse_complete<MatchArm>(lexed.tokens, lexed.map.call_site());
    ASSERT_TRUE(arm.ok()) << arm.error().first_message();
    EXPECT_EQ(arm->comma.has_value(), c.comma);
    EXPECT_EQ(arm->guard != nullptr, c.guard);
    // The stored arrow must cover both characters of `=>`, not just the `=`.
    EXPECT_EQ(arm->fat_arrow.len, 2);
  }
}

TEST(MatchArmRecord, Errors) {
  // The arm is complete with its comma, so `x` is plain surplus input. `x` occurs once in the
  // source, which makes the text search below find the right token.
  Lexed extra = lex("_ => None, x");
  ParseResult<MatchArm> arm = parse_complete<MatchArm>(extra.tokens, extra.map.call_site());
  ASSERT_FALSE(arm.ok());
  EXPECT_EQ(arm.error().first_message(), "unexpected token");
  EXPECT_EQ(arm.error().messages[0].start, extra.map.find("x"));

  // Without a comma after a body that is not a block, the arm itself fails at `x`, so the message
  // names the comma instead of reporting surplus input.
  Lexed missing = lex("_ => None x");
  arm = parse_complete<MatchArm>(missing.tokens, missing.map.call_site());
  ASSERT_FALSE(arm.ok());
  EXPECT_EQ(arm.error().first_message(), "expected `,`");
  EXPECT_EQ(arm.error().messages[0].start, missing.map.find("x"));
}

}  // namespace
}  // namespace zorvane::testing
