/*
 * Checks the token builders by comparing what they append with what the test lexer makes of the
 * same Rust text, and with shapes and printed text written out by hand. One helper builds a small
 * set of match arms, which the tests for shape and for spans share. The remaining tests look at
 * identifiers, groups, characters and integers one at a time, including the smallest and largest
 * values.
 */
#include "quote/builder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tokens/lexer.h"
#include "tokens/print.h"
#include "tokens/tests/token_shape.h"
#include "tokens/tests/token_spans.h"

namespace zorvane {
namespace {

using testing::collect_spans;
using testing::lex;
using testing::shape;

// An arbitrary span, different from the small ones used below, so that a mix-up shows.
constexpr Span kSite{7};

// `pattern => Some(index),` and `_ => None,` as the macros build them.
TokenSequence arms() {
  // Two element arms, one with a character pattern and one with a byte pattern, then the fallback.
  // No macro mixes the two kinds; here they share a sequence so that one comparison covers both.
  TokenSequence seq;
  push_char_literal(seq, U'a', kSite);
  push_fat_arrow(seq, kSite);
  push_ident(seq, "Some", kSite);
  TokenSequence index;
  push_usize_literal(index, 0, kSite);
  push_paren_group(seq, std::move(index), kSite);
  push_comma(seq, kSite);
  push_u8_literal(seq, 97, kSite);
  push_fat_arrow(seq, kSite);
  push_ident(seq, "Some", kSite);
  // A fresh sequence, because the first one was moved into its group.
  TokenSequence index2;
  push_usize_literal(index2, 1, kSite);
  push_paren_group(seq, std::move(index2), kSite);
  push_comma(seq, kSite);
  push_ident(seq, "_", kSite);
  push_fat_arrow(seq, kSite);
  push_ident(seq, "None", kSite);
  push_comma(seq, kSite);
  return seq;
}

TEST(Builder, ArmsMatchTheCompilersTokensForTheSameText) {
  TokenSequence built = arms();
  const char* text = "'a' => Some(0usize), 97u8 => Some(1usize), _ => None,";
  // Shapes carry no spans, so built and lexed tokens can be compared although they come from
  // different places.
  EXPECT_EQ(shape(built), shape(lex(text).tokens)) << debug_string(built);
  // Written out as well, so that a mistake shared by the builder and the lexer cannot pass. `p:=J`
  // is the joint `=`, and the `>` after it has no mark.
  EXPECT_EQ(shape(built),
            "Char(a) p:=J p:> Some (Int(0|usize)) p:, Int(97|u8) p:=J p:> Some (Int(1|usize)) p:, "
            "_ p:=J p:> None p:,");
  EXPECT_EQ(to_string(built), "'a' => Some (0usize) , 97u8 => Some (1usize) , _ => None ,");
}

TEST(Builder, EveryTokenCarriesTheGivenSpan) {
  TokenSequence built = arms();
  std::vector<Span> spans;
  collect_spans(built, spans);
  // The 15 tokens that are not groups give one span each, the groups give 2 * 3 = 6, and the
  // literals inside them 2 more: 15 + 6 + 2 = 23.
  ASSERT_EQ(spans.size(), 23u);  // 17 tokens, two groups with three spans each
  for (size_t i = 0; i < spans.size(); ++i) EXPECT_EQ(spans[i], kSite) << "span " << i;
}

TEST(Builder, IdentifiersAreNeverRaw) {
  TokenSequence seq;
  push_ident(seq, "_", kSite);
  // A second span shows that each call uses its own argument and leaves earlier tokens alone.
  push_ident(seq, "Some", Span{3});
  ASSERT_EQ(seq.size(), 2u);
  EXPECT_EQ(seq[0].ident()->text, "_");
  EXPECT_FALSE(seq[0].ident()->is_raw);
  EXPECT_EQ(seq[1].ident()->text, "Some");
  EXPECT_EQ(seq[1].span(), Span{3});
}

TEST(Builder, ParenGroupKeepsItsContents) {
  TokenSequence inner;
  // The inner span differs from that of the group, so the checks below would notice if wrapping
  // changed the contents.
  push_ident(inner, "x", Span{2});
  push_comma(inner, Span{2});
  TokenSequence seq;
  push_ident(seq, "f", Span{4});
  push_paren_group(seq, std::move(inner), Span{5});
  ASSERT_EQ(seq.size(), 2u);
  const Group& g = *seq[1].group();
  EXPECT_EQ(g.delimiter, Delimiter::Parenthesis);
  EXPECT_EQ(g.open, Span{5});
  EXPECT_EQ(g.close, Span{5});
  EXPECT_EQ(g.entire, Span{5});
  EXPECT_EQ(shape(g.contents()), "x p:,");
  EXPECT_EQ(g.contents()[0].span(), Span{2});
  // Empty contents still produce a group token, with nothing in it.
  TokenSequence empty;
  push_paren_group(seq, std::move(empty), kSite);
  EXPECT_TRUE(seq[2].group()->contents().empty());
}

struct CharCase {
  char32_t c;
  const char* text;  // the whole literal as printed
};

TEST(Builder, CharLiteralsAreEscapedAndHaveNoSuffix) {
  const CharCase cases[] = {
      {U'a', "'a'"},
      {U'\'', "'\\''"},
      {U'\\', "'\\\\'"},
      {U'\n', "'\\n'"},
      {U'\t', "'\\t'"},
      {U'\0', "'\\0'"},
      {U'"', "'\"'"},
      {U'_', "'_'"},
      {U'\u00e9', "'é'"},
      {U'\U0001F600', "'😀'"},
      {U'\u0301', "'\\u{301}'"},
  };
  for (const CharCase& c : cases) {
    TokenSequence seq;
    push_char_literal(seq, c.c, kSite);
    ASSERT_EQ(seq.size(), 1u);
    const Literal& lit = *seq[0].literal();
    EXPECT_EQ(lit.kind, LitKind::Char) << c.text;
    EXPECT_EQ(lit.text(), c.text);
    EXPECT_TRUE(lit.suffix.empty()) << c.text;
    EXPECT_EQ(lit.span, kSite);
    // The text is one character literal the compiler's lexer would accept.
    EXPECT_EQ(shape(lex(lit.text()).tokens), shape(seq)) << c.text;
  }
}

// The values sit where the number of digits changes or a type ends: 9 and 10, 255 for `u8`, and
// the largest 64-bit value, whose 20 digits fill the builder's buffer exactly.
TEST(Builder, IntegerLiteralsAreDecimalWithSuffix) {
  struct Case {
    bool u8;
    uint64_t value;
    const char* text;
  };
  const Case cases[] = {
      {true, 0, "0u8"},
      {true, 9, "9u8"},
      {true, 10, "10u8"},
      {true, 255, "255u8"},
      {false, 0, "0usize"},
      {false, 1234567, "1234567usize"},
      {false, UINT64_MAX, "18446744073709551615usize"},
  };
  for (const Case& c : cases) {
    TokenSequence seq;
    if (c.u8) {
      // The field is 64 bits wide to serve both kinds; the rows marked `u8` stay within 255, so
      // the cast loses nothing.
      push_u8_literal(seq, static_cast<uint8_t>(c.value), kSite);
    } else {
      push_usize_literal(seq, c.value, kSite);
    }
    ASSERT_EQ(seq.size(), 1u);
    const Literal& lit = *seq[0].literal();
    EXPECT_EQ(lit.kind, LitKind::Integer) << c.text;
    // The suffix is kept apart from the digits in the token, and `text()` joins them.
    EXPECT_EQ(lit.suffix, c.u8 ? "u8" : "usize");
    EXPECT_EQ(lit.text(), c.text);
    EXPECT_EQ(lit.span, kSite);
  }
}

}  // namespace
}  // namespace zorvane
