// Deeply nested input on threads with small and ordinary stacks: the
// expansion answers with the `match` or with "expression nested too deeply",
// and neither parsing, printing nor releasing the trees exhausts the stack.
#include <gtest/gtest.h>
#include <pthread.h>

#include <functional>
#include <optional>
#include <string>

#include "macros/tests/expand_support.h"

namespace zorvane::testing {
namespace {

// Runs `body` on a new thread with a stack of `size` bytes.
void on_stack(size_t size, std::function<void()> body) {
  pthread_attr_t attr;
  ASSERT_EQ(pthread_attr_init(&attr), 0);
  ASSERT_EQ(pthread_attr_setstacksize(&attr, size), 0);
  pthread_t thread;
  auto run = [](void* arg) -> void* {
    (*static_cast<std::function<void()>*>(arg))();
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&thread, &attr, run, &body), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
}

enum class Outcome { Match, TooDeep, Other };

// The first token tells the expansion from the compile error; the error's
// message is the literal inside its braces.
Outcome outcome_of(const TokenSequence& out) {
  if (out.empty()) return Outcome::Other;
  if (const Ident* first = out[0].ident(); first && first->text == "match") return Outcome::Match;
  const Group* braces = out[out.size() - 1].group();
  if (!braces || braces->contents().empty()) return Outcome::Other;
  const Literal* message = braces->contents()[0].literal();
  return message && message->symbol == "expression nested too deeply" ? Outcome::TooDeep
                                                                      : Outcome::Other;
}

std::string nested(int depth, const std::string& open, const std::string& close) {
  std::string s;
  for (int i = 0; i < depth; ++i) s += open;
  s += "a";
  for (int i = 0; i < depth; ++i) s += close;
  return s + ", \"xy\"";
}

struct Unit {
  const char* open;
  const char* close;
};
const Unit kUnits[] = {{"(", ")"},
                       {"[", "]"},
                       {"-", ""},
                       {"&", ""},
                       {"|x| ", ""},
                       {"{ ", " }"},
                       {"a = ", ""},
                       {"«", "»"},
                       {"if a { ", " }"},
                       {"[", "; 1]"},
                       {"x(", ")"},
                       {"S { f: ", " }"},
                       {"match a { _ => ", " }"}};

Outcome expand_on_stack(size_t stack, const Unit& unit, int depth) {
  // Lexed on a large stack: the test lexer recurses on groups.
  std::optional<Lexed> lexed;
  on_stack(size_t{256} << 20, [&] { lexed.emplace(lex(nested(depth, unit.open, unit.close))); });
  Outcome outcome = Outcome::Other;
  on_stack(stack, [&] {
    outcome = outcome_of(gen_char_match(std::move(lexed->tokens), lexed->map.call_site()));
  });
  return outcome;
}

// The deepest input that still expands is printed and released too: the
// walks after the parse must fit where the parse did.
TEST(DeepInput, DeepestAcceptedInputIsPrintedAndReleased) {
  // Large enough that the margin the parse leaves is small beside it.
  constexpr size_t kStack = size_t{8} << 20;
  for (const Unit& unit : kUnits) {
    SCOPED_TRACE(unit.open);
    int accepted = 1, rejected = 50000;
    ASSERT_EQ(expand_on_stack(kStack, unit, accepted), Outcome::Match);
    ASSERT_EQ(expand_on_stack(kStack, unit, rejected), Outcome::TooDeep);
    while (rejected - accepted > 1) {
      int depth = (accepted + rejected) / 2;
      Outcome outcome = expand_on_stack(kStack, unit, depth);
      ASSERT_NE(outcome, Outcome::Other) << depth;
      (outcome == Outcome::Match ? accepted : rejected) = depth;
    }
  }
}

// rustc's compiler thread has 8 MiB of stack.
TEST(DeepInput, ThousandLevelsFitAnOrdinaryStack) {
  for (const Unit& unit : kUnits) {
    SCOPED_TRACE(unit.open);
    EXPECT_EQ(expand_on_stack(size_t{8} << 20, unit, 1000), Outcome::Match);
  }
}

}  // namespace
}  // namespace zorvane::testing
