// The cursor primitives that every grammar rule builds on: operator
// matching, error placement and the wording of alternative sets.
#include "syntax/cursor.h"

#include <gtest/gtest.h>

#include <string>

#include "tokens/lexer.h"

namespace zorvane::testing {
namespace {

// A cursor over lexed text, with the buffer and state it needs.
struct Fixture {
  explicit Fixture(std::string_view source)
      : lexed(lex(source)), buffer(lexed.tokens), cursor(buffer, lexed.map.call_site(), state) {}

  // The span of the n-th token with this text, so that tests can name positions by source text.
  Span at(std::string_view text, int n = 1) const { return lexed.map.find(text, n); }

  // Members are initialised in this order, whatever the constructor's list says: the buffer is
  // made from the lexed tokens, and the cursor from the buffer and the state. Moving `cursor` up
  // would hand it members that do not exist yet.
  Lexed lexed;
  TokenBuffer buffer;
  ParseState state;
  ParseCursor cursor;
};

TEST(CursorTest, OperatorsMatchJointChainsIgnoringTheLastSpacing) {
  Fixture f("&& & & >>= 'a");
  EXPECT_TRUE(f.cursor.peek_punct("&&"));
  EXPECT_TRUE(f.cursor.peek_punct("&"));  // the first of `&&`
  f.cursor.eat_punct("&&");
  EXPECT_FALSE(f.cursor.peek_punct("&&"));  // `& &` is two operators
  f.cursor.eat_punct("&");
  f.cursor.eat_punct("&");
  EXPECT_TRUE(f.cursor.peek_punct(">>="));
  // A shorter operator matches the front of a longer chain, although its last character is joined
  // to the `=` here. A grammar rule must therefore try the longer operator first where the
  // difference matters.
  EXPECT_TRUE(f.cursor.peek_punct(">>"));
  f.cursor.eat_punct(">>=");
  EXPECT_EQ(f.cursor.peek_punct_char(), nullptr);  // `'` is never punctuation
}

TEST(CursorTest, InvisibleGroupsAreTransparentToPeeks) {
  // The marks `«` and `»` stand for the delimiters of an invisible group in these sources.
  Fixture f("«+» «» a");
  EXPECT_TRUE(f.cursor.peek_punct("+"));
  f.cursor.eat_punct("+");
  EXPECT_FALSE(f.cursor.at_end());  // an empty invisible group is something
  // The peek passes the end of the first group and the whole empty one to reach `a`.
  EXPECT_TRUE(f.cursor.peek_plain_ident());
  f.cursor.eat_ident();
  EXPECT_TRUE(f.cursor.at_end());
}

TEST(CursorTest, ErrorPlacement) {
  Fixture f("(a) b");
  SyntaxError group = f.cursor.error("m");
  EXPECT_EQ(group.first_message(), "m");
  EXPECT_EQ(group.messages[0].start, f.at("("));  // a group by its opening delimiter
  EXPECT_EQ(f.cursor.punct_error(",").messages[0].start, f.at("("));

  // The inner cursor sees only `a`. Once that is eaten it is at its end, and its errors go to the
  // closing `)` rather than to `b` behind the group.
  ParseCursor inner = *f.cursor.enter_group(Delimiter::Parenthesis);
  inner.eat_ident();
  SyntaxError end = inner.error("expected x");
  EXPECT_EQ(end.first_message(), "unexpected end of input, expected x");
  EXPECT_EQ(end.messages[0].start, f.at(")"));
  SyntaxError punct = inner.punct_error(",");
  EXPECT_EQ(punct.first_message(), "expected `,`");  // never prefixed
  EXPECT_EQ(punct.messages[0].start, f.at(")"));
}

// An operator of two characters is reported by its first one alone, so the error for `=>` starts
// at `=`.
TEST(CursorTest, PunctuationErrorAtTheFirstCharacterSeen) {
  Fixture f("=> 'a");
  EXPECT_EQ(f.cursor.punct_error(",").messages[0].start, f.at("="));
  f.cursor.eat_punct("=>");
  EXPECT_EQ(f.cursor.punct_error(",").messages[0].start, f.at("'"));  // a lifetime by its `'`
}

TEST(CursorTest, AlternativeSetWording) {
  struct Case {
    std::vector<std::string> names;
    const char* message;
  };
  // One name stands alone, two are joined by "or", and three or more are listed with commas. A
  // name added twice is also listed twice.
  for (const Case& c : {Case{{"`a`"}, "expected `a`"}, Case{{"`a`", "b"}, "expected `a` or b"},
                        Case{{"`a`", "b", "`a`"}, "expected one of: `a`, b, `a`"}}) {
    Fixture f("x");
    Alternatives alts(f.cursor);
    for (const std::string& n : c.names) alts.add(n);
    EXPECT_EQ(alts.error().first_message(), c.message);
  }
  Fixture group("(a)");
  // With no alternatives there is nothing to name, so the wording is general. The error covers the
  // whole group here, unlike cursor.error, which points at the opening delimiter.
  SyntaxError none = Alternatives(group.cursor).error();
  EXPECT_EQ(none.first_message(), "unexpected token");
  EXPECT_EQ(none.messages[0].start, group.at("(a)"));  // the whole group

  Fixture empty("");
  EXPECT_EQ(Alternatives(empty.cursor).error().first_message(), "unexpected end of input");
}

// A failed test records its own wording, so the order of the calls is the order in the message.
// The literal `1` matches none of the five.
TEST(CursorTest, AlternativesListFailedTestsInOrder) {
  Fixture f("1");
  Alternatives alts(f.cursor);
  EXPECT_FALSE(alts.plain_ident());
  EXPECT_FALSE(alts.keyword("const"));
  EXPECT_FALSE(alts.punct("::"));
  EXPECT_FALSE(alts.group(Delimiter::Bracket));
  EXPECT_FALSE(alts.lifetime());
  EXPECT_EQ(alts.error().first_message(),
            "expected one of: identifier, `const`, `::`, square brackets, lifetime");
}

TEST(CursorTest, LeftoversLookIntoInvisibleGroups) {
  Fixture f("«» «b»");
  // The empty group does not count as a leftover; the search goes on into the next one and reports
  // `b`.
  std::optional<SyntaxError> left = f.cursor.leftover_error();
  ASSERT_TRUE(left);
  EXPECT_EQ(left->messages[0].start, f.at("b"));

  Fixture g("[x «» «y»]");
  ParseCursor inner = *g.cursor.enter_group(Delimiter::Bracket);
  inner.eat_ident();
  // finish_group returns no error here but leaves it in the parse state, which the inner cursor
  // shares with the fixture's own.
  inner.finish_group();
  ASSERT_TRUE(g.state.leftover);
  EXPECT_EQ(g.state.leftover->first_message(), "unexpected token");  // held by the invisible group
  EXPECT_EQ(g.state.leftover->messages[0].start, g.at("y"));

  // Empty invisible groups alone leave nothing to report, so the state stays clear.
  Fixture h("[x «»]");
  ParseCursor done = *h.cursor.enter_group(Delimiter::Bracket);
  done.eat_ident();
  done.finish_group();
  EXPECT_FALSE(h.state.leftover);
}

// The raw `r#fn` counts as a plain identifier and not as the keyword, and so does `union`, which
// is reserved only in certain places.
TEST(CursorTest, KeywordsAndRawIdentifiers) {
  Fixture f("r#fn fn union");
  EXPECT_TRUE(f.cursor.peek_plain_ident());
  EXPECT_FALSE(f.cursor.peek_keyword("fn"));
  f.cursor.eat_ident();
  EXPECT_FALSE(f.cursor.peek_plain_ident());
  ParseResult<Ident> kw = parse_ident(f.cursor);
  ASSERT_FALSE(kw.ok());
  EXPECT_EQ(kw.error().first_message(), "expected identifier, found keyword `fn`");
  // The failed parse_ident did not move the cursor, so `fn` is still next. eat_ident takes it
  // without asking whether it is a keyword.
  f.cursor.eat_ident();
  EXPECT_TRUE(f.cursor.peek_plain_ident());
}

}  // namespace
}  // namespace zorvane::testing
