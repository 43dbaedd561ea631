// Types, bounds and binders: what is accepted and where it ends, and the
// message and span of each malformed type.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "syntax/parse_generics.h"
#include "syntax/parse_path.h"
#include "syntax/parse_pattern.h"
#include "syntax/parse_type.h"
#include "syntax/tests/grammar_test_util.h"
#include "syntax/tests/parse_test_support.h"

namespace zorvane::testing {
namespace {

// Exercises the type grammar from several sides: sources that parse and the token where parsing
// stops, the shape of the resulting trees, and the message and span of each rejected type.
// Table-driven helpers run every row through one of three parsers, `full`, `no_plus` and `cast`,
// which differ in how they treat `+` and, after a grouped path, `<`. Many of the errors are then
// provoked again through a whole macro input, where a cast or a `let` leads into the type grammar.
// The rest compares with rustc, nests types thousands deep, and feeds random words to the type,
// pattern, path and generics parsers.
auto full = [](ParseCursor& c) { return parse_type(c, TypeRule::Full); };
auto no_plus = [](ParseCursor& c) { return parse_type(c, TypeRule::NoPlus); };
auto cast = [](ParseCursor& c) { return parse_type(c, TypeRule::Cast); };

// A row's optional second element names the token at which the parser has to stop, with a number
// when that token occurs more than once. `Vec<u8> >` stops at the second `>`, written {">", 2}.
// The `auto` parameter lets one loop serve all three parser lambdas.
void expect_types(std::initializer_list<AcceptCase> cases, auto parse) {
  for (const AcceptCase& c : cases) expect_parses<TypePtr>(c.source, parse, c.rest);
}

TEST(TypeTest, AcceptsEveryForm) {
  // These sources are to be consumed completely. Among the edge cases are trailing separators, as
  // in `HashMap<K, V,>` and `Tr +`, a bare `...` argument, and keywords in other roles, as in
  // `fn(self: u8)` and `r#fn`.
  expect_types(
      {
          {"u8"},
          {"::std::vec::Vec<u8>"},
          {"self::A"},
          {"Self"},
          {"crate::a::B<'a, T, 3, -1, true, { N }, N>"},
          {"Iterator<Item = u8>"},
          {"Tr<N = 3, M = { 1 }, Item<'a> = &'a u8, Item: Clone + 'a + [const] X>"},
          {"Vec<Vec<u8>>"},
          {"HashMap<K, V,>"},
          {"Vec::<u8>"},
          {"<T as Tr>::A<u8>::B"},
          {"<Vec<u8> as ::a::Tr<u8>>::f"},
          {"<[u8]>::Output"},
          {"Vec<'a + Tr>"},
          {"&'a mut [u8]"},
          {"&&u8"},
          {"*const *mut u8"},
          {"[u8; 4]"},
          {"[u8; N + 1]"},
          {"[u8]"},
          {"()"},
          {"(u8,)"},
          {"(u8, u16)"},
          {"(u8, u16,)"},
          {"(u8)"},
          {"!"},
          {"_"},
          {"fn()"},
          {"fn(u8, _: u16, x: &u8) -> u8"},
          {"fn(self: u8)"},
          {"unsafe extern \"C\" fn(u8, ...)"},
          {"extern fn(#[a] x: u8, args: ..., )"},
          {"for<'a> fn(&'a u8) -> &'a u8"},
          {"for<'a> unsafe fn()"},
          {"impl Iterator<Item = u8> + Send + 'a"},
          {"impl Fn(u8) -> u8"},
          {"impl FnOnce::(u8)"},
          {"impl use<'a, T, Self> + Sized"},
          {"impl [const] Tr + const Tr2"},
          {"impl for<'a> Tr<'a>"},
          {"impl ?Sized + (?Sized) + (for<'a> Tr<'a>)"},
          {"dyn Tr + 'a"},
          {"dyn* Tr"},
          {"dyn for<'a> Fn(&'a u8) -> u8 + Send"},
          {"dyn 'a + Tr"},
          {"dyn Tr + ?Sized + for<'a> Fn(&'a u8)"},
          {"Tr + Send"},
          {"Tr +"},
          {"'a + Tr"},
          {"for<'a> Tr<'a>"},
          {"(?Sized)"},
          {"(?Sized) + Tr"},
          {"(Tr) + Send"},
          {"('a + Tr)"},
          {"m!(x)"},
          {"a::m![x y]"},
          {"m! {}"},
          {"Box<dyn Fn(u8) -> u8 + Send>"},
          {"builtin # type_of(x y)"},
          {"r#fn"},
      },
      full);
}

TEST(TypeTest, EndsWhereTheTypeDoes) {
  // The type must leave the rest for its caller. In `&dyn Tr + Send` the operand of `&` takes no
  // further bounds, so `+` remains; a `+` binding there would silently change what the reference
  // points to. Function return types and raw pointers follow the same rule.
  expect_types(
      {
          {"u8 as", {"as"}},
          {"[u8; 2] x", {"x"}},
          // Parenthesised arguments belong to bounds, not to path types.
          {"Fn(u8)", {"("}},
          {"a::(b)", {":"}},
          // `<=` after a segment does not open arguments.
          {"a <= b", {"<"}},
          {"Vec<u8> >", {">", 2}},
          {"&dyn Tr + Send", {"+"}},
          {"fn() -> Tr + Send", {"+"}},
          {"*const Tr + Send", {"+"}},
          {"m!() + X", {"+"}},
          // A trailing `+` is kept when no bound can follow it.
          {"Tr + [const] X", {"["}},
      },
      full);
  // With the full rule the same kind of source takes all its bounds; here the first `+` is left
  // for the caller, whichever form the type starts with.
  expect_types({{"Tr + Send", {"+"}}, {"dyn Tr + 'a", {"+"}}, {"impl Tr + Send", {"+"}}}, no_plus);
  // After `as` a grouped path takes no `<...>`; elsewhere it does.
  expect_types({{"«T» < b", {"<"}}, {"dyn X + 'a", {"+"}}, {"«T»::<u8>"}}, cast);
  // The guillemets stand for an invisible group. Its content counts as one type, yet `::` or
  // `<...>` after it can continue the path, also when groups are nested or the content is not a
  // path, like `[u8]`.
  expect_types({{"«T» <u8>"}, {"«u8»"}, {"«a»::b::c"}, {"«[u8]»::x"}, {"««a»::b»::c"}}, full);
  // `(?Sized)` takes further bounds even where `+` is not allowed.
  expect_types({{"(?Sized) + Tr"}}, cast);
}

TEST(TypeTest, KeepsTheStructure) {
  // Walks down the tree one level at a time: reference, array, function pointer, return type.
  // as<T>() gives null for another kind of node, so each ASSERT_NE has to come before the pointer
  // is used.
  Outcome<TypePtr> r = run_parser<TypePtr>("&'a mut [fn(u8) -> u8; 4]", full);
  ASSERT_TRUE(r.value);
  const auto* reference = (*r.value)->as<TypeReference>();
  ASSERT_NE(reference, nullptr);
  // Both optional parts of the reference must survive: the lifetime `'a` and the `mut`.
  EXPECT_TRUE(reference->lifetime && reference->mut_kw);
  const auto* array = reference->elem->as<TypeArray>();
  ASSERT_NE(array, nullptr);
  const auto* bare_fn = array->elem->as<TypeBareFn>();
  ASSERT_NE(bare_fn, nullptr);
  EXPECT_EQ(bare_fn->inputs.size(), 1u);
  // Asserted before the next line, which dereferences the output type.
  ASSERT_TRUE(bare_fn->output.type);
  EXPECT_TRUE(bare_fn->output.type->is<TypePath>());

  // `(Tr) + Send` is an object whose first bound keeps its parentheses.
  Outcome<TypePtr> object = run_parser<TypePtr>("(Tr) + Send", full);
  ASSERT_TRUE(object.value);
  const auto* trait_object = (*object.value)->as<TypeTraitObject>();
  ASSERT_NE(trait_object, nullptr);
  // The bounds are `(Tr)` and `Send`. The count is asserted before items[0] is read.
  ASSERT_EQ(trait_object->bounds.size(), 2u);
  // A bound may also be a lifetime, as in `dyn Tr + 'a`, so trait() is checked for null before
  // `paren` is read.
  ASSERT_NE(trait_object->bounds.items[0].trait(), nullptr);
  EXPECT_TRUE(trait_object->bounds.items[0].trait()->paren);

  // Generic arguments of every kind.
  Outcome<TypePtr> args = run_parser<TypePtr>("Tr<'a, u8, 3, Item = u8, N = 3, Item: Clone>", full);
  ASSERT_TRUE(args.value);
  // The arguments hang on the path segment they follow, here the only segment, `Tr`.
  const GenericArgs* list = (*args.value)->as<TypePath>()->path->segments[0].angle_args();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->args.size(), 6u);
  // The alternatives follow the order of the source. What comes after the name decides among the
  // last three: `Item = u8` is an associated type, `N = 3` an associated constant, and `Item:
  // Clone` a constraint.
  EXPECT_TRUE(std::holds_alternative<Lifetime>(list->args.items[0].kind));
  EXPECT_TRUE(std::holds_alternative<TypePtr>(list->args.items[1].kind));
  EXPECT_TRUE(std::holds_alternative<ConstArg>(list->args.items[2].kind));
  EXPECT_TRUE(std::holds_alternative<AssocType>(list->args.items[3].kind));
  EXPECT_TRUE(std::holds_alternative<AssocConst>(list->args.items[4].kind));
  EXPECT_TRUE(std::holds_alternative<Constraint>(list->args.items[5].kind));

  // A path continued after an invisible group records where the group ended.
  Outcome<TypePtr> grouped = run_parser<TypePtr>("«a::b»::c", full);
  ASSERT_TRUE(grouped.value);
  const Path& path = *(*grouped.value)->as<TypePath>()->path;
  // The group is flattened into the path, giving the segments a, b and c.
  ASSERT_EQ(path.segments.size(), 3u);
  ASSERT_EQ(path.group_starts.size(), 1u);
  // The position is kept as a number of segments: the first 2, a and b, came from inside the
  // group.
  EXPECT_EQ(path.group_starts[0].segments, 2u);
}

// Each row gives a message, the token where the error starts and, for errors that span several
// tokens, the token where it ends. A lifetime counts as two tokens, so a span starting at `'a`
// names `'` and one ending there names `a`.
void expect_rejects(std::initializer_list<ErrorCase> cases, auto parse) {
  for (const ErrorCase& c : cases)
    expect_fails<TypePtr>(c.source, parse, c.message, c.start, c.end);
}

// A macro and not a constant, because only adjacent string literals are joined by the compiler,
// and the text is needed both alone and behind a prefix.
#define TYPE_SET                                                                           \
  "expected one of: `for`, parentheses, `fn`, `unsafe`, `extern`, identifier, `::`, `<`, " \
  "`dyn`, square brackets, `*`, `&`, `!`, `impl`, `_`, lifetime"
constexpr const char* kTypeSet = TYPE_SET;
// For places where the tokens run out. That can also be the end of a group: `(u8, &)` reports it
// at the `)`.
constexpr const char* kEndTypeSet = "unexpected end of input, " TYPE_SET;

TEST(TypeTest, RejectsWithMessageAndSpan) {
  // An empty place stands for the end of the whole input, where there is no token to point at. A
  // number picks a repeated token: `for<'a 'b>` fails at the second `'`. Errors about a missing
  // trait cover the whole bound list, so `dyn 'a + 'b` runs from `dyn` to `b`, and a `use<...>`
  // does not count as a trait.
  expect_rejects(
      {
          {"1", kTypeSet, {"1"}},
          {", x", kTypeSet, {","}},
          {"&'a , x", kTypeSet, {","}},
          {"", kEndTypeSet, {}},
          {"(u8, &)", kEndTypeSet, {")"}},
          {"for<'a> dyn X",
           "expected one of: identifier, `fn`, `unsafe`, `extern`, `super`, `self`, `Self`, "
           "`crate`",
           {"dyn"}},
          {"for<1> fn()", "expected one of: identifier, lifetime, `const`", {"1"}},
          {"for<'a 'b> fn()", "expected `,`", {"'", 2}},
          {"for x", "expected `<`", {"x"}},
          {"*u8", "expected `const` or `mut`", {"u8"}},
          {"unsafe x", "expected `fn`", {"x"}},
          {"extern \"C\" x", "expected `fn`", {"x"}},
          {"fn", "unexpected end of input, expected parentheses", {}},
          {"fn(u8 u16)", "expected `,`", {"u16"}},
          {"impl [mut] X", "expected `const`", {"mut"}},
          {"dyn 'a", "at least one trait is required for an object type", {"dyn"}, Place{"a"}},
          {"dyn 'a + 'b", "at least one trait is required for an object type", {"dyn"}, Place{"b"}},
          {"'a + 'b", "at least one trait is required for an object type", {"'"}, Place{"b"}},
          {"impl 'a", "at least one trait must be specified", {"impl"}, Place{"a"}},
          {"impl 'a + use<'b>", "at least one trait must be specified", {"impl"}, Place{">"}},
          {"dyn use<'a>",
           "`use<...>` precise capturing syntax is not allowed here",
           {"use"},
           Place{">"}},
          {"&dyn [const] X", "`[const]` is not allowed here", {"[const]"}},
          {"&dyn const X", "`const` is not allowed here", {"const"}},
          {"impl for<'a> ?X",
           "`for<...>` binder not allowed with `?` trait polarity modifier",
           {"?"}},
          {"impl ?for<'a> X",
           "`for<...>` binder not allowed with `?` trait polarity modifier",
           {"?"}},
          {"impl X + use<1>", "expected one of: lifetime, identifier, `>`", {"1"}},
          {"impl use<'a 'b>", "expected `,` or `>`", {"'", 2}},
          {"dyn , x", "expected identifier", {","}},
          {"dyn fn()", "expected identifier, found keyword `fn`", {"fn"}},
          {"Box<Fn(u8)>", "expected `,`", {"("}},
          {"Vec::<u8 , \"x\"", "expected `,`", {}},
          {"Vec<T = >", kTypeSet, {">"}},
          {"Vec<T::U = u8>", "expected `,`", {"="}},
          {"<T as X", "expected `>`", {}},
          {"<T>", "expected `::`", {}},
          {"m!", "unexpected end of input, expected delimiter", {}},
          {"m! x", "expected delimiter", {"x"}},
          {"m! «(a)»", "expected delimiter", {"«"}},
          {"«»", kEndTypeSet, {"»"}},
          {"builtin # 1", "expected identifier", {"1"}},
          {"builtin # x y", "expected parentheses", {"y"}},
      },
      full);
}

TEST(TypeTest, ReportsTokensLeftInGroups) {
  // The content of each group parses, but a token is left before the closing delimiter. The
  // message names that delimiter, except for an invisible group, which has none to name. The last
  // two rows fix which error wins when two groups have leftovers.
  expect_rejects(
      {
          {"(u8 2)", "unexpected token, expected `)`", {"2"}},
          {"[u8 2]", "unexpected token, expected `]`", {"2"}},
          {"[u8; 1 2]", "unexpected token, expected `]`", {"2"}},
          {"(?Sized 1)", "unexpected token, expected `)`", {"1"}},
          {"('a + X 1)", "unexpected token, expected `)`", {"1"}},
          {"impl (?Sized 1)", "unexpected token, expected `)`", {"1"}},
          {"impl [const x] X", "unexpected token, expected `]`", {"x"}},
          {"fn(..., u8)", "unexpected token, expected `)`", {"u8"}},
          {"«u8 x»", "unexpected token", {"x"}},
          // The inner group is given up first.
          {"((u8 1) 2)", "unexpected token, expected `)`", {"1"}},
          // The bounds after `(Tr)` are read before its parentheses are given up.
          {"(Tr 1) + (?Sized 2)", "unexpected token, expected `)`", {"2"}},
      },
      full);
}

// The same grammar reached from the macro input, where a cast and a `let`
// type lead into it.
TEST(TypeTest, ThroughTheRecord) {
  // The type now sits inside an expression, so repeated tokens are counted over the whole source:
  // in `a as dyn 'a` the error ends at the second `a`, as the first is the value being cast.
  // Messages and spans should match those of the direct calls wherever the grammar is the same.
  for (const ErrorCase& c : std::initializer_list<ErrorCase>{
           {"a as 1, \"x\"", kTypeSet, {"1"}},
           {"a as for<'a> dyn X, \"x\"",
            "expected one of: identifier, `fn`, `unsafe`, `extern`, `super`, `self`, `Self`, "
            "`crate`",
            {"dyn"}},
           {"a as for<1> fn(), \"x\"", "expected one of: identifier, lifetime, `const`", {"1"}},
           {"a as *u8, \"x\"", "expected `const` or `mut`", {"u8"}},
           {"a as unsafe x, \"x\"", "expected `fn`", {"x"}},
           {"a as impl [mut] X, \"x\"", "expected `const`", {"mut"}},
           {"a as dyn 'a, \"x\"",
            "at least one trait is required for an object type",
            {"dyn"},
            Place{"a", 2}},
           {"a as impl 'a, \"x\"", "at least one trait must be specified", {"impl"}, Place{"a", 2}},
           {"a as dyn use<'a>, \"x\"",
            "`use<...>` precise capturing syntax is not allowed here",
            {"use"},
            Place{">"}},
           {"a as &dyn [const] X, \"x\"", "`[const]` is not allowed here", {"[const]"}},
           {"a as &dyn const X, \"x\"", "`const` is not allowed here", {"const"}},
           {"a as impl for<'a> ?X, \"x\"",
            "`for<...>` binder not allowed with `?` trait polarity modifier",
            {"?"}},
           // No `+` after a cast: `'a` is then read as a label.
           {"a as dyn X + 'a, \"x\"", "expected `:`", {","}},
           // A path type takes `<` as its arguments, even after `as`.
           {"a as u8 < b, \"x\"", "expected `,`", {""}},
           {"a as Box<Fn(u8)>, \"x\"", "expected `,`", {"("}},
           {"a as Fn(u8) -> u8, \"x\"", "casts cannot be followed by a function call", {"("}},
           {"a as dyn , \"x\"", "expected identifier", {","}},
           {"a as &'a , \"x\"", kTypeSet, {","}},
           {"{ let x: = 1; }, \"x\"", kTypeSet, {"="}},
           {"a as «Vec» < u8 > b, \"x\"", "comparison operators cannot be chained", {">"}},
       }) {
    // Takes the whole source, including the string after the comma, in contrast to the helper
    // above, which starts directly at the type.
    expect_error(c.source, c.message, c.start, c.end);
  }
  // The group closes the type, so `<` is a comparison here, while after the ungrouped `u8` in the
  // table it opens arguments.
  expect_accepted("a as «u8» < b");
  // The limit on `<` concerns a grouped path after `as`; the return type of a function pointer
  // still takes its arguments.
  expect_accepted("a as fn(u8) -> Vec<u8>");
  // A `let` type accepts `+ Send`, which a cast would leave unread.
  expect_accepted("{ let x: impl Fn(u8) -> u8 + Send = f; }");
}

// Types from real code, as the compiler's parser accepts them in `let _: T;`.
TEST(TypeTest, AcceptsWhatTheCompilerAccepts) {
  // The parentheses around the first entry show that its two adjacent literals form one string; a
  // comma between them would make two broken types.
  const char* types[] = {
      ("Option<Box<dyn Fn(&str) -> Result<(), Box<dyn std::error::Error + Send + Sync>> + "
       "'static>>"),
      "&'static [&'static str]",
      "<<T as Iterator>::Item as IntoIterator>::IntoIter",
      "impl for<'a> Fn(&'a u8) -> &'a u8",
      "fn(&mut Formatter<'_>) -> fmt::Result",
      "unsafe extern \"C\" fn(*const c_char, ...) -> c_int",
      "[[u8; 4]; N * 2]",
      "PhantomData<fn() -> T>",
      "HashMap<String, Vec<(usize, &'a str)>>",
      "Pin<&mut dyn Future<Output = ()>>",
      "impl Iterator<Item: Clone> + use<'a, T>",
      "*mut *const ()",
      "(i32, (u8,), [(); 0])",
      "Vec<<T as Tr>::A>",
      "Foo<{ N + 1 }, 'a>",
      "Foo<-1>",
      "dyn for<'a> Tr<'a> + Send",
      "&dyn (Fn(u8))",
      "fn() -> !",
      "Box<dyn Tr<Assoc = u8> + '_>",
      "<Self as Tr>::Out",
      "Tr<'a, N = 3>",
      "impl Fn() + ?Sized",
      "&mut (dyn Tr + 'a)",
      "impl FnMut(u8) -> (u8, u8) + Clone",
      "fn(u8) -> fn(u16) -> u32",
      "for<'a> fn(&'a u8)",
      "Box<dyn (Tr) + Send>",
      "impl (Tr) + Send",
      "[u8; { 4 }]",
      "Tr<N = { 1 }>",
      "&'a (dyn Tr<u8, Output = ()> + Send + 'b)",
  };
  // Without a compiler the whole test is skipped, including the local half below.
  if (!rustc_available()) GTEST_SKIP() << "no rustc";
  std::string file;
  // Puts each type in a function of its own. All are named `f`, which passes only if the compiler
  // stops after parsing, since duplicate names are rejected later.
  for (const char* type : types) file += std::string("fn f() { let _: ") + type + "; }\n";
  // Here rustc_parses takes the finished file text. The list must hold for the compiler before it
  // can be used to judge the local parser.
  ASSERT_TRUE(rustc_parses(file, "types")) << "the compiler rejects one of the types";
  // No remaining token is given, so the type has to be read to its end.
  for (const char* type : types) expect_parses<TypePtr>(type, full);
}

TEST(TypeTest, BraceAtTheEnd) {
  // Reports a source that does not parse and then returns false, so a broken example cannot pass
  // as a negative case unnoticed.
  auto ends_with_brace = [](const char* source) {
    Outcome<TypePtr> r = run_parser<TypePtr>(source, full);
    EXPECT_TRUE(r.value) << source;
    return r.value && type_ends_with_brace(**r.value);
  };
  EXPECT_TRUE(ends_with_brace("m! {}"));
  // The answer comes from the innermost type at the right edge: the reference leads to the
  // pointer, and the pointer to the macro.
  EXPECT_TRUE(ends_with_brace("&*const m! {}"));
  EXPECT_TRUE(ends_with_brace("fn() -> m! {}"));
  EXPECT_TRUE(ends_with_brace("impl Fn() -> m! {}"));
  EXPECT_FALSE(ends_with_brace("m! ()"));
  // The brace is inside, but the last token is `]`, so the type does not end with a brace. The
  // same holds for the closing `>` of the next case.
  EXPECT_FALSE(ends_with_brace("[m! {}]"));
  EXPECT_FALSE(ends_with_brace("Vec<m! {}>"));
}

TEST(TypeTest, DeepNestingIsATypeOrAnErrorNotACrash) {
  // Each pair wraps one more level around `u8`, through a different recursive route: prefixes,
  // delimiters, arguments, return types, binders and constraints. Two levels of the binder pair
  // give `for<T: for<T: u8> X> X`.
  const std::pair<const char*, const char*> units[] = {
      {"&", ""},        {"[", "]"}, {"(", ")"},           {"*const ", ""},    {"Vec<", ">"},
      {"fn() -> ", ""}, {"«", "»"}, {"dyn Fn() -> ", ""}, {"for<T: ", "> X"}, {"Tr<Item: ", ">"}};
  for (auto [open, close] : units) {
    std::string source;
    for (int i = 0; i < 5000; ++i) source += open;
    source += "u8";
    for (int i = 0; i < 5000; ++i) source += close;
    const char* unit = open;
    Outcome<TypePtr> r = run_parser<TypePtr>(source, full);
    // As deep as the stack allows: a type, or the nesting error.
    if (r.error) {
      EXPECT_EQ(r.error->first_message(), "expression nested too deeply") << unit;
    }
  }
}

// Random token soup from the words of these grammars: every entry point
// ends with a tree or an error whose spans are tokens of the input or the
// call site, and never reads past its scope.
TEST(GrammarFuzz, RandomInputEndsInATreeOrAnError) {
  // Unlike the atoms of a balanced generator, this list holds single delimiters; the loop below
  // pairs them up, so that the lexer gets balanced text.
  const std::vector<std::string> words = {
      "a",      "T",      "Self",  "self",  "super", "crate", "_",   "dyn", "impl", "fn",    "for",
      "unsafe", "extern", "\"C\"", "const", "mut",   "ref",   "box", "use", "as",   "where", "'a",
      "1",      "-",      "::",    ":",     ",",     ";",     "+",   "?",   "!",    "&",     "*",
      "<",      ">",      ">>",    "=",     "==",    "=>",    "|",   "||",  "@",    "..",    "..=",
      "...",    "->",     "#",     "(",     ")",     "[",     "]",   "{",   "}",    "«",     "»"};
  std::mt19937 rng(12345);
  for (int round = 0; round < 20000; ++round) {
    std::string source;
    // Stack of the closing delimiters still owed, innermost last.
    std::vector<std::string> open;
    int length = std::uniform_int_distribution<int>(1, 14)(rng);
    for (int i = 0; i < length; ++i) {
      std::string word = words[rng() % words.size()];
      static const std::string closers[][2] = {{"(", ")"}, {"[", "]"}, {"{", "}"}, {"«", "»"}};
      bool is_close = false;
      for (const auto& pair : closers) {
        if (word == pair[1]) is_close = true;
        if (word == pair[0]) open.push_back(pair[1]);
      }
      // A drawn closer is replaced by the one owed to the innermost open delimiter, or dropped if
      // none is open. The words `(`, `[`, `)`, `a` thus become `( [ ] a )`, with the last `)`
      // added after the loop.
      if (is_close) {
        if (open.empty()) continue;
        word = open.back();
        open.pop_back();
      }
      source += word + " ";
    }
    // Closes what is still open, innermost first; any other order would cross the pairs.
    while (!open.empty()) {
      source += open.back() + " ";
      open.pop_back();
    }
    SCOPED_TRACE(source);
    // A generic lambda, because the outcomes hold different tree types. Only errors are examined;
    // a tree of any shape is accepted.
    auto check = [&](auto outcome) {
      if (!outcome.error) return;
      for (const ErrorMessage& m : outcome.error->messages) {
        // Handles count from 1 up to the size of the token map, so a larger one would point at no
        // token of this input. A start of 0 is refused as well.
        EXPECT_LE(m.start.handle, outcome.lexed.map.size());
        EXPECT_LE(m.end.handle, outcome.lexed.map.size());
        EXPECT_GE(m.start.handle, 1u);
      }
    };
    // Every call starts again from the source text and returns its own token map, so one parser
    // cannot affect the next, and handles are compared with the map they belong to.
    check(run_parser<TypePtr>(source, full));
    check(run_parser<TypePtr>(source, cast));
    check(run_parser<PatternPtr>(source, [](ParseCursor& c) { return parse_pattern_multi(c); }));
    check(run_parser<PathPtr>(source, [](ParseCursor& c) { return parse_expr_path(c); }));
    check(run_parser<std::optional<Generics>>(source,
                                              [](ParseCursor& c) { return parse_generics(c); }));
  }
}

}  // namespace
}  // namespace zorvane::testing
