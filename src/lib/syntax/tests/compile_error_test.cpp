/*
 * Checks that render_compile_error turns the messages of a SyntaxError into runs of eight token
 * trees, one run per message and in message order. ExpectInvocation walks one run from a given
 * index with the help of ExpectPunct and ExpectIdent, and hands back the literal's symbol for the
 * test to compare. The path and the `!` must carry the start span, the braces and the literal the
 * end span. The escaping of the message text is tested apart, with a table of rows.
 */
#include <gtest/gtest.h>

#include <string>

#include "syntax/error.h"

namespace zorvane {
namespace {

// A failed ASSERT leaves only this helper, before the pointer from punct() is used; the caller
// carries on with the next tree.
void ExpectPunct(const TokenTree& tree, char ch, Spacing spacing, Span span) {
  ASSERT_TRUE(tree.is_punct());
  EXPECT_EQ(tree.punct()->ch, ch);
  EXPECT_EQ(tree.punct()->spacing, spacing);
  EXPECT_EQ(tree.punct()->span, span);
}

void ExpectIdent(const TokenTree& tree, const char* text, Span span) {
  ASSERT_TRUE(tree.is_ident());
  EXPECT_EQ(tree.ident()->text, text);
  EXPECT_FALSE(tree.ident()->is_raw);
  EXPECT_EQ(tree.ident()->span, span);
}

// Checks the eight trees of one `::core::compile_error! { "..." }` from
// `tokens[at]` and returns the message literal's symbol.
std::string ExpectInvocation(const TokenSequence& tokens, size_t at, Span start, Span end) {
  EXPECT_GE(tokens.size(), at + 8);
  // ASSERT macros need a void function, so a failed check that later lines depend on is followed
  // by a plain return of an empty string.
  if (tokens.size() < at + 8) return {};
  ExpectPunct(tokens[at], ':', Spacing::Joint, start);
  ExpectPunct(tokens[at + 1], ':', Spacing::Alone, start);
  ExpectIdent(tokens[at + 2], "core", start);
  ExpectPunct(tokens[at + 3], ':', Spacing::Joint, start);
  ExpectPunct(tokens[at + 4], ':', Spacing::Alone, start);
  ExpectIdent(tokens[at + 5], "compile_error", start);
  ExpectPunct(tokens[at + 6], '!', Spacing::Alone, start);

  const Group* group = tokens[at + 7].group();
  EXPECT_NE(group, nullptr);
  if (!group) return {};
  EXPECT_EQ(group->delimiter, Delimiter::Brace);
  EXPECT_EQ(group->open, end);
  EXPECT_EQ(group->close, end);
  EXPECT_EQ(group->entire, end);
  EXPECT_EQ(group->contents().size(), 1u);
  if (group->contents().size() != 1) return {};
  const Literal* literal = group->contents()[0].literal();
  EXPECT_NE(literal, nullptr);
  if (!literal) return {};
  EXPECT_EQ(literal->kind, LitKind::Str);
  EXPECT_EQ(literal->suffix, "");
  EXPECT_EQ(literal->span, end);
  return literal->symbol;
}

// The two spans differ so that a token given the wrong one is noticed.
TEST(RenderCompileError, OneInvocationWithStartAndEndSpans) {
  const SyntaxError error("parentheses required", Span{3}, Span{9});
  const TokenSequence tokens = render_compile_error(error);
  ASSERT_EQ(tokens.size(), 8u);
  EXPECT_EQ(ExpectInvocation(tokens, 0, Span{3}, Span{9}), "parentheses required");
}

// The first message is built from a single span, which must serve as both start and end. Two
// messages give 16 trees, the second run starting at index 8.
TEST(RenderCompileError, OneInvocationPerMessageInOrder) {
  SyntaxError error("first", Span{1});
  error.messages.push_back({"second", Span{2}, Span{5}});
  const TokenSequence tokens = render_compile_error(error);
  ASSERT_EQ(tokens.size(), 16u);
  EXPECT_EQ(ExpectInvocation(tokens, 0, Span{1}, Span{1}), "first");
  EXPECT_EQ(ExpectInvocation(tokens, 8, Span{2}, Span{5}), "second");
}

TEST(RenderCompileError, EscapesTheMessage) {
  struct Row {
    std::string message;
    const char* symbol;
  };
  const Row rows[] = {
      {"expected `,`", "expected `,`"},
      {"say \"x\"", "say \\\"x\\\""},
      {"a\\b", "a\\\\b"},
      {"it's", "it's"},
      {std::string("nul\0 tab\t lf\n cr\r", 17), "nul\\0 tab\\t lf\\n cr\\r"},
      {"bell\x07 del\x7f", "bell\\u{7} del\\u{7f}"},
      {"e\u0301 \u200d", "e\\u{301} \\u{200d}"},
      {"déjà vu \u4e2d \U0001F600", "déjà vu \u4e2d \U0001F600"},
      {"nbsp\u00a0", "nbsp\\u{a0}"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.message);
    const TokenSequence tokens = render_compile_error(SyntaxError(row.message, Span{4}));
    ASSERT_EQ(tokens.size(), 8u);
    const std::string symbol = ExpectInvocation(tokens, 0, Span{4}, Span{4});
    EXPECT_EQ(symbol, row.symbol);
    // The symbol is the escaped text without quotes; text() must add them.
    EXPECT_EQ(tokens[7].group()->contents()[0].literal()->text(),
              "\"" + std::string(row.symbol) + "\"");
  }
}

}  // namespace
}  // namespace zorvane
