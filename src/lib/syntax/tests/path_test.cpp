// Paths in both styles, generic arguments, generic parameters and the test
// that tells generic parameters from a qualified path.
#include <gtest/gtest.h>

#include "syntax/parse_generics.h"
#include "syntax/parse_path.h"
#include "syntax/tests/grammar_test_util.h"
#include "syntax/tests/parse_test_support.h"

namespace zorvane::testing {
namespace {

// Runs the path, generics and where-clause parsers on short Rust snippets and checks how far each
// one reads, what tree it builds and where it fails. The lambdas wrap one parser entry each, so
// that the table-driven helpers can run it on lexed text. Acceptance tables pair a source with the
// token left unread, rejection tables pair it with a message and a position. Some tests then
// repeat path failures inside a whole macro record, where the expression parser is the caller. The
// last test asks the lookahead predicates directly through a hand-built cursor.
auto expr_path = [](ParseCursor& c) { return parse_expr_path(c); };
auto type_path = [](ParseCursor& c) { return parse_type_path(c); };
auto generic_args = [](ParseCursor& c) { return parse_generic_args(c); };
auto generics = [](ParseCursor& c) { return parse_generics(c); };

TEST(PathTest, ExpressionStyle) {
  for (const AcceptCase& c : std::initializer_list<AcceptCase>{
           {"a"},
           {"a::b::c"},
           {"::a::b"},
           {"self::a"},
           {"super::super::a"},
           {"crate::a"},
           {"Self::new"},
           {"r#fn::r#match"},
           {"try::x"},
           {"a::<u8>::b"},
           {"a::<Vec<u8>>"},
           {"f::<'a, 3, { N }>"},
           {"<T>::x"},
           {"<T as Trait>::x::y::<u8>"},
           {"<Vec<u8> as ::a::Tr<u8>>::f"},
           {"<<T as A>::B as C>::D"},
           // `<` after a segment is a comparison, not generic arguments.
           {"a<b>", {"<"}},
           // `::(` ends the path before the `::`.
           {"a::(b)", {":"}},
           {"a::b::(c)", {":", 3}},
           {"a::<u8>!()", {"!"}},
       }) {
    // `c.rest` is the first token left unread, with an occurrence count where the text repeats. In
    // `a::b::(c)` colons 1 and 2 belong to the first `::`, so `{":", 3}` says that the path ends
    // after `b` and the second `::` is not consumed.
    expect_parses<PathPtr>(c.source, expr_path, c.rest);
  }
}

// In a type, `<` right after a segment opens generic arguments, with or without `::`. `<=` and
// `<<=` have to be told apart from that, or `a <= b` would be read as the start of an argument
// list. `<<` alone is no such operator here: in `Vec<<T as X>::Y>` the first `<` opens the
// arguments and the second a qualified path.
TEST(PathTest, TypeStyle) {
  for (const AcceptCase& c : std::initializer_list<AcceptCase>{
           {"Vec<u8>"},
           {"Vec::<u8>"},
           {"a::B<'a, T>::C<3>"},
           {"Iterator<Item = u8>"},
           {"<T as Tr>::X<u8>"},
           {"a <= b", {"<"}},
           {"a <<= b", {"<"}},
           {"Vec<<T as X>::Y>"},
       }) {
    expect_parses<PathPtr>(c.source, type_path, c.rest);
  }
}

TEST(PathTest, PlainPathsAndQualifiedSelf) {
  Outcome<PathPtr> plain = run_parser<PathPtr>("::a::b", expr_path);
  // An assertion that stops the test, because the next lines dereference the value.
  ASSERT_TRUE(plain.value);
  // A leading `::` leaves a path plain. Generic arguments and a qualified self type do not, as the
  // two cases below show.
  EXPECT_TRUE((*plain.value)->is_plain());
  EXPECT_TRUE((*plain.value)->has_leading_colon());

  Outcome<PathPtr> turbofish = run_parser<PathPtr>("a::<u8>::b", expr_path);
  ASSERT_TRUE(turbofish.value);
  EXPECT_FALSE((*turbofish.value)->is_plain());
  // `args_colon2` is the `::` between a segment and its own `<`. It is separate from `colon2`,
  // which is the `::` in front of the segment's name.
  EXPECT_TRUE((*turbofish.value)->segments[0].args_colon2);

  // `<T as a::Tr>::x`: the trait's two segments come first.
  Outcome<PathPtr> qualified = run_parser<PathPtr>("<T as a::Tr>::x", expr_path);
  ASSERT_TRUE(qualified.value);
  const Path& path = **qualified.value;
  ASSERT_TRUE(path.qself);
  EXPECT_FALSE(path.is_plain());
  // The position counts the segments written inside the angle brackets: `a` and `Tr` make 2, so
  // `segments[2]`, the `x`, is the first one after the `>`.
  EXPECT_EQ(path.qself->position, 2u);
  ASSERT_EQ(path.segments.size(), 3u);
  EXPECT_EQ(path.segments[2].ident.text, "x");
  EXPECT_TRUE(path.segments[2].colon2);
}

TEST(PathTest, Rejects) {
  for (const ErrorCase& c : std::initializer_list<ErrorCase>{
           {"a::, x", "expected identifier", {","}},
           {"a::", "unexpected end of input, expected identifier", {}},
           {"a::fn", "expected identifier, found keyword `fn`", {"fn"}},
           {"a::_", "expected identifier, found keyword `_`", {"_"}},
           {"self::<u8>", "expected identifier", {"<"}},
           {"<T, x", "expected `>`", {","}},
           {"<T> , x", "expected `::`", {","}},
           {"<T>::(a)", "expected identifier", {"("}},
           {"<1>::a",
            "expected one of: `for`, parentheses, `fn`, `unsafe`, `extern`, identifier, `::`, "
            "`<`, `dyn`, square brackets, `*`, `&`, `!`, `impl`, `_`, lifetime",
            {"1"}},
           {"a::<u8 , \"x\"", "expected `,`", {}},
           {"a::<1 2>", "expected `,`", {"2"}},
           {"a::<T::U = u8>", "expected `,`", {"="}},
           {"a::<(u8) = u8>", "expected `,`", {"="}},
       }) {
    // An empty place stands for the end of the text. A missing identifier there gets the
    // `unexpected end of input` prefix, a missing `,` does not. In `a::<u8 , "x"` the string is
    // taken as a second argument, so the failure comes only at the end and not at the literal.
    expect_fails<PathPtr>(c.source, expr_path, c.message, c.start);
  }
  // The `<` of a turbofish after a method name is required.
  expect_fails<GenericArgsPtr>("y", generic_args, "expected `<`", {"y"});
  expect_fails<GenericArgsPtr>("<u8", generic_args, "expected `,`", {});
}

// Paths reached from the macro input.
TEST(PathTest, ThroughTheRecord) {
  // The same failures must keep their message and position when the expression parser reaches the
  // path. In `a::(b)` the path itself succeeds and stops before `::`; it is the record that then
  // asks for its `,` and reports the first colon.
  for (const ErrorCase& c : std::initializer_list<ErrorCase>{
           {"<T, \"x\"", "expected `>`", {","}},
           {"<T>, \"x\"", "expected `::`", {","}},
           {"a::, \"x\"", "expected identifier", {","}},
           {"a::fn, \"x\"", "expected identifier, found keyword `fn`", {"fn"}},
           {"self::<u8>, \"x\"", "expected identifier", {"<"}},
           {"x.f::y, \"x\"", "expected `<`", {"y"}},
           {"Vec::<u8 , \"x\"", "expected `,`", {""}},
           {"a::(b), \"x\"", "expected `,`", {":"}},
           // Not a binder, so a `for` loop whose pattern is a qualified path.
           {"for<1> |x| x, \"x\"",
            "expected one of: `for`, parentheses, `fn`, `unsafe`, `extern`, identifier, `::`, "
            "`<`, `dyn`, square brackets, `*`, `&`, `!`, `impl`, `_`, lifetime",
            {"1"}},
           {"for<'a, 1> |x| x, \"x\"", "expected one of: identifier, lifetime, `const`", {"1"}},
           {"match a { <T>::(x) => 1 }, \"x\"", "expected identifier", {"("}},
       }) {
    expect_error(c.source, c.message, c.start);
  }
  // `expect_accepted` appends ` , "x"` itself, so these sources are bare expressions, unlike the
  // rows above, which spell the tail out.
  expect_accepted("a::<Vec<u8>>()");
  expect_accepted("<Vec<u8> as Tr>::f::<u8>(x)");
  expect_accepted("x.f::<'a, { N }, -1>()");
}

TEST(GenericsTest, AcceptsParameters) {
  for (const AcceptCase& c : std::initializer_list<AcceptCase>{
           {"<>"},
           {"<'a: 'b + 'c, 'b:, T: Clone + ?Sized + 'a = u8, const N: usize = 3, _>"},
           {"<#[a] T, const M: u8 = -1, const K: u8 = { 1 + 2 }, const J: u8 = N,>"},
           {"<T: [const] Tr + const Tr2 + for<'a> Fn(&'a u8)>"},
           {"<T> x", {"x"}},
           {"x", {"x"}},
       }) {
    // The parameter list is optional: on `x` the parse succeeds and reads nothing, so the rest
    // starts at the first token.
    expect_parses<std::optional<Generics>>(c.source, generics, c.rest);
  }
  Outcome<std::optional<Generics>> r =
      run_parser<std::optional<Generics>>("<'a: 'b, T: A + B = u8, const N: u8 = 3>", generics);
  // Two layers are checked: the outer value is there if the parse succeeded, the inner one if a
  // parameter list was found.
  ASSERT_TRUE(r.value && *r.value);
  const Generics& g = **r.value;
  ASSERT_EQ(g.params.size(), 3u);
  ASSERT_TRUE(std::holds_alternative<LifetimeParam>(g.params.items[0].kind));
  // Bounds are counted without their `+`: `'b` gives 1, and `A + B` below gives 2.
  EXPECT_EQ(std::get<LifetimeParam>(g.params.items[0].kind).bounds.size(), 1u);
  ASSERT_TRUE(std::holds_alternative<TypeParam>(g.params.items[1].kind));
  const TypeParam& t = std::get<TypeParam>(g.params.items[1].kind);
  EXPECT_EQ(t.bounds.size(), 2u);
  EXPECT_TRUE(t.default_type);
  ASSERT_TRUE(std::holds_alternative<ConstParam>(g.params.items[2].kind));
  EXPECT_TRUE(std::get<ConstParam>(g.params.items[2].kind).default_value);
}

// A const default is a literal, a negated literal, a block or a name in the accepted rows above. A
// parenthesized value is refused, and the place `(1)` names the whole group, not just its opening
// character.
TEST(GenericsTest, Rejects) {
  for (const ErrorCase& c : std::initializer_list<ErrorCase>{
           {"<'a: x>", "expected lifetime", {"x"}},
           {"<1>", "expected one of: lifetime, identifier, `const`", {"1"}},
           {"<const N: u8 = >", "unexpected token", {">"}},
           {"<const N: u8 = (1)>", "unexpected token", {"(1)"}},
           {"<const N: u8 = ", "unexpected end of input", {}},
           {"<const N = 1>", "expected `:`", {"="}},
           {"<const fn>", "expected identifier, found keyword `fn`", {"fn"}},
           {"<T U>", "expected `,`", {"U"}},
           {"<T: 1>", "expected identifier", {"1"}},
           {"<T", "expected `,`", {}},
       }) {
    expect_fails<std::optional<Generics>>(c.source, generics, c.message, c.start);
  }
}

TEST(GenericsTest, WhereClauses) {
  auto where = [](ParseCursor& c) { return parse_where_clause(c); };
  for (const AcceptCase& c : std::initializer_list<AcceptCase>{
           {"where T: Clone + 'a, 'a: 'b + 'c, for<'x> F: Fn(&'x u8), Vec<T>: Send,"},
           {"where <T as X>::Y: Z"},
           {"where T:, U: [const] X"},
           {"where T: X {}", {"{"}},
           {"where T: X;", {";"}},
           {"where T: X = u8", {"="}},
           {"where T: X, , U: Y", {",", 2}},
           {"where 'a: 'b: x", {":", 2}},
           {"where {}", {"{"}},
       }) {
    // A where clause has no closing token, so the parser has to stop by itself at whatever cannot
    // continue a predicate. One trailing comma belongs to the clause: in `where T: X, , U: Y` the
    // first is consumed and the second is left. `where {}` is a clause with no predicates.
    expect_parses<WhereClause>(c.source, where, c.rest);
  }
  for (const ErrorCase& c : std::initializer_list<ErrorCase>{
           {"where <T> X: Y",
            "generic parameters on `where` clauses are reserved for future use",
            {"<"}},
           {"where T {}", "expected `:`", {"{"}},
           {"where T", "expected `:`", {}},
           {"where 'a: x", "expected lifetime", {"x"}},
           {"where T: 1", "expected identifier", {"1"}},
       }) {
    expect_fails<WhereClause>(c.source, where, c.message, c.start);
  }
  Outcome<WhereClause> r = run_parser<WhereClause>("where 'a: 'b, for<'x> T: A + B", where);
  ASSERT_TRUE(r.value);
  // The `for<'x>` belongs to the predicate after it and is stored in its `lifetimes`, so this text
  // has two predicates.
  ASSERT_EQ(r.value->predicates.size(), 2u);
  EXPECT_TRUE(std::holds_alternative<PredicateLifetime>(r.value->predicates.items[0].kind));
  const auto& typed = std::get<PredicateType>(r.value->predicates.items[1].kind);
  EXPECT_TRUE(typed.lifetimes);
  EXPECT_EQ(typed.bounds.size(), 2u);
}

// A `<` can open parameters or a qualified path, and a few tokens of lookahead decide. `>`, `#` or
// `const` next means parameters. A name or lifetime needs `>`, `,`, `:` or `=` behind it, so `<T:
// X>` starts parameters but `<T::U>` does not.
TEST(GenericsTest, WhenLessThanStartsParameters) {
  struct Case {
    const char* source;
    bool starts;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"<>", true},
           {"<#[a] T>", true},
           {"<const N: u8>", true},
           {"<'a>", true},
           {"<'a, 'b>", true},
           {"<'a: 'b>", true},
           {"<T>", true},
           {"<T, U>", true},
           {"<T: X>", true},
           {"<T = u8>", true},
           {"<T::U>", false},
           {"<T as X>::Y", false},
           {"<1>", false},
           {"<[u8]>", false},
           {"<_>", false},
           {"<'a + X>", false},
           {"<fn()>", false},
           {"T", false},
       }) {
    Lexed lexed = lex(c.source);
    TokenBuffer buffer(lexed.tokens);
    ParseState state;
    ParseCursor cursor(buffer, lexed.map.call_site(), state);
    EXPECT_EQ(starts_generic_params(cursor), c.starts) << c.source;
  }
  Lexed lexed = lex("for<'a> |x| x");
  TokenBuffer buffer(lexed.tokens);
  ParseState state;
  // This variant gets a cursor that still stands on the keyword `for` and looks at the `<` behind
  // it.
  EXPECT_TRUE(
      starts_generic_params_after_keyword(ParseCursor(buffer, lexed.map.call_site(), state)));
}

}  // namespace
}  // namespace zorvane::testing
