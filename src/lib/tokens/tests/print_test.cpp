/*
 * Tests both text forms of token trees on lexed source and on one sequence built by hand. Tables
 * give the expected text with invisible groups shown or left out, and a round trip lexes printed
 * text again and compares shapes. The last test fixes the debug format down to the span handles.
 */
#include "tokens/print.h"

#include <gtest/gtest.h>

#include "tokens/lexer.h"
#include "tokens/tests/token_shape.h"

namespace zorvane {
namespace {

using testing::lex;
using testing::shape;

struct PrintCase {
  const char* source;
  const char* printed;
};

TEST(Print, SpacesAllButJointPunctuation) {
  // Spacing comes from the tokens, not from the blanks in the source: in `::std` the second colon
  // is alone before a name, so a space follows it. Doc comments are printed as the attribute
  // tokens they were lexed to.
  const PrintCase cases[] = {
      {"a+ -b", "a + - b"},
      {"x >>= 1 ..= y", "x >>= 1 ..= y"},
      {"::std::mem", ":: std :: mem"},
      {"f(a, b)", "f (a , b)"},
      {"&'a T", "& 'a T"},
      {"match c { 'a' => Some(0usize), _ => None, }",
       "match c {'a' => Some (0usize) , _ => None ,}"},
      {"() [] {} «»", "() [] {} «»"},
      {"«a + b» * c", "«a + b» * c"},
      {"r#match r#\"a\"# br##\"b\"## b'x' c\"z\"s 1.5e3f32 '\\''",
       "r#match r#\"a\"# br##\"b\"## b'x' c\"z\"s 1.5e3f32 '\\''"},
      {"/// x\n//! \"y\"", "# [doc = \" x\"] # ! [doc = \" \\\"y\\\"\"]"},
      {"", ""},
  };
  for (const PrintCase& c : cases) {
    EXPECT_EQ(to_string(lex(c.source).tokens), c.printed) << "source: " << c.source;
  }
}

// Without marks the grouping is lost: `«a + b» * c` prints as `a + b * c`.
TEST(Print, InvisibleGroupsAsContentsOnly) {
  const PrintCase cases[] = {
      {"«a + b» * c", "a + b * c"},     {"-«1»", "- 1"}, {"«»x«»", "x"},
      {"f(«x», «(y)»)", "f (x , (y))"}, {"««a»»", "a"},
  };
  for (const PrintCase& c : cases) {
    EXPECT_EQ(to_string(lex(c.source).tokens, {.invisible_as_text = false}), c.printed)
        << "source: " << c.source;
  }
}

TEST(Print, PrintedTextLexesBackToTheSameTokens) {
  const char* sources[] = {
      "a..=b",
      "Vec<Vec<u8>>",
      "x >>= 1",
      "a+ -b",
      "x.0.1",
      "1.max(2.)",
      "'a' 'b 'r#c",
      "r##\"a\"#\"##x b\"z\" cr\"y\"",
      "/// \"doc\" it's\n#![x]",
      "f(a, [b], {c})",
      "«a + «b»» * c",
      "$x:expr => { $x }",
      "a<-b && c||d",
  };
  for (const char* s : sources) {
    TokenSequence once = lex(s).tokens;
    std::string printed = to_string(once);
    // Shapes cover kind, text and spacing but no spans, which may differ as the printed text has
    // other blanks. The default options keep the `«»` marks, so invisible groups survive the trip.
    EXPECT_EQ(shape(lex(printed).tokens), shape(once))
        << "source: " << s << "\nprinted: " << printed;
  }
}

TEST(Print, JointSlashNeverStartsAComment) {
  // Built by hand: the compiler never marks `/` joint before `/` or `*`,
  // but printing such tokens must not turn them into a comment.
  TokenSequence seq;
  seq.push(Punct{'/', Spacing::Joint, Span{2}});
  seq.push(Punct{'/', Spacing::Joint, Span{3}});
  seq.push(Punct{'*', Spacing::Joint, Span{4}});
  seq.push(Punct{'=', Spacing::Alone, Span{5}});
  std::string printed = to_string(seq);
  // Each `/` is joint, yet gets a space as `/` or `*` follows; the joint `*` before `=` gets none.
  // Lexed again, the slashes are therefore alone.
  EXPECT_EQ(printed, "/ / *=");
  EXPECT_EQ(shape(lex(printed).tokens), "p:/ p:/ p:*J p:=");
}

TEST(Print, DebugStringShowsKindTextSpacingAndSpans) {
  testing::Lexed lexed = lex("f('a, r#\"x\"#y) «z»");
  // Handle 1 is the call site, so tokens start at 2. A group's open handle comes before its
  // contents, close and entire after them: 3, then 4 to 7, then 8 and 9.
  EXPECT_EQ(debug_string(lexed.tokens),
            "Ident `f` #2\n"
            "Group Parenthesis open=#3 close=#8 entire=#9\n"
            "  Punct `'` Joint #4\n"
            "  Ident `a` #5\n"
            "  Punct `,` Alone #6\n"
            "  Literal StrRaw hashes=1 `r#\"x\"#y` symbol=`x` suffix=`y` #7\n"
            "Group None open=#10 close=#12 entire=#13\n"
            "  Ident `z` #11\n");
}

}  // namespace
}  // namespace zorvane
