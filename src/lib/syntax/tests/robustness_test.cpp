// Arbitrary and deeply nested input yields a tree or a SyntaxError: the
// parser neither crashes nor hangs nor exhausts the stack.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "syntax/tests/parse_test_support.h"

namespace zorvane::testing {
namespace {

std::string nested(int depth, const std::string& open, const std::string& inner,
                   const std::string& close) {
  std::string s;
  for (int i = 0; i < depth; ++i) s += open;
  s += inner;
  for (int i = 0; i < depth; ++i) s += close;
  return s;
}

TEST(DeepNesting, TooDeepIsAnErrorNotAStackOverflow) {
  struct Case {
    std::string open, inner, close;
  };
  const std::vector<Case> cases = {
      {"(", "a", ")"},
      {"[", "a", "]"},
      {"{", "a", "}"},
      {"-", "a", ""},
      {"&", "a", ""},
      {"|x| ", "a", ""},
      {"«", "a", "»"},
      {"a + (", "b", ")"},
      {"if a { ", "b", " }"},
      {"{ let x = ", "a", "; }"},
      {"if a {} else ", "{}", ""},
  };
  for (const Case& c : cases) {
    std::string source = nested(10000, c.open, c.inner, c.close) + ", \"x\"";
    SCOPED_TRACE(c.open);
    Parsed parsed = parse_source(source);
    ASSERT_FALSE(parsed.result.ok());
    EXPECT_EQ(parsed.result.error().first_message(), "expression nested too deeply");
  }
}

// Operator and postfix chains are built in a loop and nest on their left
// without bound; a tree of such depth must also be released without deep
// recursion.
TEST(DeepNesting, LongChainsParseAndAreReleased) {
  for (const char* link : {"a + ", "a = ", "a.f()", "a[0]", "a as u8"}) {
    std::string source;
    if (std::string(link) == "a + ") {
      for (int i = 0; i < 200000; ++i) source += link;
      source += "a";
    } else if (std::string(link) == "a = ") {
      // Right-nested through recursion: bounded by the nesting limit.
      for (int i = 0; i < 10000; ++i) source += link;
      source += "a";
    } else {
      source = "a";
      std::string suffix = std::string(link).substr(1);
      for (int i = 0; i < 200000; ++i) source += suffix;
    }
    source += ", \"x\"";
    SCOPED_TRACE(link);
    Parsed parsed = parse_source(source);
    if (std::string(link) == "a = ") {
      EXPECT_FALSE(parsed.result.ok());
    } else {
      EXPECT_TRUE(parsed.result.ok());
    }
  }
}

TEST(DeepNesting, ModerateDepthParses) {
  for (const char* open : {"(", "[", "-", "!"}) {
    std::string close = open[0] == '(' ? ")" : open[0] == '[' ? "]" : "";
    std::string source = nested(200, open, "a", close) + ", \"x\"";
    SCOPED_TRACE(open);
    EXPECT_TRUE(parse_source(source).result.ok());
  }
}

// Random token soup from pieces of Rust syntax, with balanced delimiters.
TEST(RandomInput, AlwaysATreeOrAnError) {
  const std::vector<std::string> atoms = {
      "a",     "1",     "1.5",    "\"s\"", "'a",    "_",      "self",   "Self",    "::",  ":",
      ",",     ";",     ".",      "..",    "..=",   "...",    "=",      "==",      "=>",  "+",
      "-",     "*",     "&",      "&&",    "|",     "||",     "!",      "?",       "#",   "<",
      ">",     ">>",    "as",     "if",    "else",  "match",  "let",    "for",     "in",  "while",
      "loop",  "break", "return", "move",  "async", "const",  "static", "unsafe",  "fn",  "struct",
      "mut",   "ref",   "box",    "try",   "await", "0.1",    "x.0",    "@",       "->",  "$",
      "~",     "^",     "%",      "/",     "yield", "become", "raw",    "builtin", "dyn", "impl",
      "where", "use",   "pub",
  };
  const std::vector<std::pair<std::string, std::string>> groups = {
      {"(", ")"}, {"[", "]"}, {"{", "}"}, {"«", "»"}};
  std::mt19937 rng(12345);
  auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
  std::function<std::string(int)> gen = [&](int depth) {
    std::string s;
    size_t len = pick(8);
    for (size_t i = 0; i < len; ++i) {
      if (depth < 4 && pick(5) == 0) {
        const auto& g = groups[pick(groups.size())];
        s += g.first + " " + gen(depth + 1) + " " + g.second + " ";
      } else {
        s += atoms[pick(atoms.size())] + " ";
      }
    }
    return s;
  };
  int errors = 0;
  for (int i = 0; i < 5000; ++i) {
    std::string source = gen(0);
    if (pick(2)) source += ", \"x\"";
    std::optional<Lexed> lexed;
    try {
      lexed.emplace(lex(source));
    } catch (const std::exception&) {
      continue;
    }
    ParseResult<ExprThenString> result =
        parse_complete<ExprThenString>(lexed->tokens, lexed->map.call_site());
    if (!result.ok()) {
      ++errors;
      ASSERT_FALSE(result.error().messages.empty()) << source;
      ASSERT_FALSE(result.error().first_message().empty()) << source;
    }
  }
  EXPECT_GT(errors, 0);
}

}  // namespace
}  // namespace zorvane::testing
