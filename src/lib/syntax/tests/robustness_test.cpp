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

// Puts the parser under three kinds of stress: sources nested or chained thousands of levels deep,
// random runs of Rust tokens, and valid expressions with one or two token trees edited. Each parse
// may end in a tree or in an error with a non-empty message, and a crash would end the whole test
// process. Sources mostly finish with `, "x"`, the string that ExprThenString wants after the
// expression. The random tests use fixed seeds, so a failure repeats with the same standard
// library.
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
    // Success is not asserted, because the depth that fits depends on the stack. If parsing does
    // fail, the message has to be the nesting one, so a form that breaks for another grammar
    // reason is still caught.
    std::string source = nested(10000, c.open, c.inner, c.close) + ", \"x\"";
    SCOPED_TRACE(c.open);
    // The parser goes as deep as the stack allows; some forms fit.
    Parsed parsed = parse_source(source);
    if (!parsed.result.ok()) {
      EXPECT_EQ(parsed.result.error().first_message(), "expression nested too deeply");
    }
  }
}

// Operator and postfix chains are built in a loop and nest on their left
// without bound; a tree of such depth must also be released without deep
// recursion.
TEST(DeepNesting, LongChainsParseAndAreReleased) {
  // The link also selects how the source is built. The two ending in a space are repeated as
  // prefixes and closed by a last `a`; the others start with their operand.
  for (const char* link : {"a + ", "a = ", "a.f()", "a[0]", "a as u8"}) {
    std::string source;
    if (std::string(link) == "a + ") {
      for (int i = 0; i < 200000; ++i) source += link;
      source += "a";
    } else if (std::string(link) == "a = ") {
      // Right-nested through recursion: bounded by the stack.
      for (int i = 0; i < 10000; ++i) source += link;
      source += "a";
    } else {
      source = "a";
      // Dropping the leading `a` leaves the postfix part, so "a.f()" grows into `a.f().f().f()` on
      // a single operand.
      std::string suffix = std::string(link).substr(1);
      for (int i = 0; i < 200000; ++i) source += suffix;
    }
    source += ", \"x\"";
    SCOPED_TRACE(link);
    // Parsed is destroyed at the end of each iteration, which is where a tree of 200000
    // left-nested levels gets released.
    Parsed parsed = parse_source(source);
    // Assignment nests to the right through recursion and may hit the depth limit, so only the
    // chains built in a loop must succeed.
    if (std::string(link) != "a = ") {
      EXPECT_TRUE(parsed.result.ok());
    }
  }
}

TEST(DeepNesting, ModerateDepthParses) {
  for (const char* open : {"(", "[", "-", "!"}) {
    // Prefix operators have nothing to close, so they get an empty closer.
    std::string close = open[0] == '(' ? ")" : open[0] == '[' ? "]" : "";
    std::string source = nested(1000, open, "a", close) + ", \"x\"";
    SCOPED_TRACE(open);
    // This sets a floor for the depth limit: 1000 levels must parse, so a limit made too strict
    // fails here.
    EXPECT_TRUE(parse_source(source).result.ok());
  }
}

// Random token soup from pieces of Rust syntax, with balanced delimiters.
TEST(RandomInput, AlwaysATreeOrAnError) {
  // Delimiters are left out of the atoms and come only in pairs from `groups`, which keeps the
  // generated text balanced.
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
  // Returns 0 to n - 1. n must be at least 1, since 0 - 1 wraps round to the largest size_t.
  auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
  // Writes up to 7 items, each with a one in five chance of being a group while depth is below 4,
  // so groups nest at most four deep. It is a std::function because the lambda calls itself.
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
    // About half of the inputs lack the closing string, so the parser also meets an end of input
    // where it still wants tokens.
    if (pick(2)) source += ", \"x\"";
    // Declared outside the try block because the parse below still uses its tokens and map. Text
    // that the lexer refuses is skipped, as only the parser is under test.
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
  // Shows that the loop reached the parser and drew errors; otherwise the checks above could pass
  // without running.
  EXPECT_GT(errors, 0);
}

// Valid expressions with one or two token trees removed, duplicated, swapped
// or replaced, at any depth: near misses reach far into the grammar.
class Mutator {
 public:
  explicit Mutator(uint32_t seed) : rng_(seed) {}

  // Picks one tree among those at all depths, then copies the sequence with an edit at that
  // position. count and copy must agree on what they number, or the target could be missed.
  TokenSequence mutate(const TokenSequence& tokens) {
    size_t total = count(tokens);
    if (total == 0) return tokens;
    target_ = pick(total);
    return copy(tokens);
  }

 private:
  size_t pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng_); }

  static size_t count(const TokenSequence& tokens) {
    size_t n = tokens.size();
    for (const TokenTree& t : tokens) {
      if (const Group* g = t.group()) n += count(g->contents());
    }
    return n;
  }

  // target_ counts down in reading order, a group before its contents. For `a (b c)` count gives
  // 4; target 2 passes `a` and the group and edits `b`. After the hit the unsigned counter wraps
  // to its maximum, so no second edit follows.
  TokenSequence copy(const TokenSequence& tokens) {
    TokenSequence out;
    for (size_t i = 0; i < tokens.size(); ++i) {
      const TokenTree& tree = tokens[i];
      if (target_-- == 0) {
        switch (pick(4)) {
          case 0:  // remove
            break;
          case 1:  // duplicate
            out.push(tree);
            out.push(tree);
            break;
          case 2:  // swap with the next
            if (i + 1 < tokens.size()) {
              out.push(tokens[i + 1]);
              out.push(tree);
              // The next tree has already been written, so the loop must step over it.
              ++i;
            }
            break;
          default:  // replace by punctuation
            // The index covers the 13 characters of the string. Joint spacing lets the mark fuse
            // with a following one into a longer operator.
            out.push(Punct{",;.=|&<>#!?:-"[pick(13)], pick(2) ? Spacing::Joint : Spacing::Alone,
                           tree.span()});
            break;
        }
        continue;
      }
      if (const Group* g = tree.group()) {
        out.push(Group(g->delimiter, copy(g->contents()), g->open, g->close, g->entire));
      } else {
        out.push(tree);
      }
    }
    return out;
  }

  std::mt19937 rng_;
  size_t target_ = 0;
};

TEST(RandomInput, MutatedValidExpressions) {
  const std::vector<std::string> seeds = {
      "match x { Some(y) if y > 0 => y, _ => { let z = 1; z } }",
      "|a: u8, (b, c)| -> u8 { a + b * c }",
      "S { a, b: f(x)[0].y?, ..base }",
      "'a: for x in 0..n { if let Some(v) = m.get(&x) { break 'a v; } }",
      "#[a] async move { x.await? as u32 }",
      "<T as Tr<U>>::f::<V>(&mut [1; 4], ..=2, !x, -y)",
      "{ let Some(x) = y else { return }; m!{}; x.0.1 }",
      "«a» + «b».c::<D>() * «S» { e: 1 }",
      "loop { while a < b { a += 1 } }",
  };
  Mutator mutator(7);
  for (const std::string& seed : seeds) {
    Lexed lexed = lex(seed + " , \"x\"");
    for (int i = 0; i < 400; ++i) {
      // Each round starts from the original tokens, so edits do not pile up over the 400 rounds;
      // odd rounds apply a second one.
      TokenSequence input = mutator.mutate(lexed.tokens);
      if (i % 2) input = mutator.mutate(input);
      ParseResult<ExprThenString> result =
          parse_complete<ExprThenString>(input, lexed.map.call_site());
      // Success is fine too: without its `-`, the argument `-y` is still valid.
      if (!result.ok()) {
        ASSERT_FALSE(result.error().first_message().empty());
      }
    }
  }
}

}  // namespace
}  // namespace zorvane::testing
