// One expansion through run_client against the fake compiler: the answer
// bytes, the buffers, the handles and the thread's state afterwards.
#include "bridge/run_client.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "bridge/client.h"
#include "bridge/symbol.h"
#include "bridge/tests/fake_compiler.h"
#include "bridge/token_stream.h"
#include "runtime/panic.h"
#include "tokens/lexer.h"
#include "tokens/print.h"

namespace zorvane::bridge {
namespace {

using ::testing::ElementsAreArray;
using zorvane::testing::bytes_of;
using zorvane::testing::drop_buffer;
using zorvane::testing::FakeCompiler;
using zorvane::testing::is_host_buffer;
using zorvane::testing::live_host_buffers;

std::vector<uint8_t> failure_bytes(std::string_view text) {
  std::vector<uint8_t> out = {1, 0};
  for (int i = 0; i < 8; ++i) out.push_back(uint8_t(uint64_t{text.size()} >> (8 * i)));
  out.insert(out.end(), text.begin(), text.end());
  return out;
}

std::vector<uint8_t> success_bytes(uint32_t handle) {
  return {
      0, 0, uint8_t(handle), uint8_t(handle >> 8), uint8_t(handle >> 16), uint8_t(handle >> 24)};
}

class RunClientTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // After every expansion the thread is as it was: no bridge, empty
    // interner, and every buffer released by its own pair.
    EXPECT_EQ(BRIDGE_STATE, nullptr);
    EXPECT_FALSE(is_available());
    EXPECT_EQ(INTERNER.size(), 0u);
    EXPECT_THAT(compiler.faults(), ::testing::IsEmpty());
    EXPECT_EQ(live_host_buffers(), 0u);
  }

  uint32_t input(std::string_view source) {
    return compiler.add_stream(zorvane::testing::lex(source).tokens);
  }

  // Runs macro and returns the answer bytes, releasing the answer buffer.
  std::vector<uint8_t> expand(ExpansionRequest request, MacroFunction macro) {
    Buffer answer = run_client(request, macro);
    answer_was_host_buffer = is_host_buffer(answer);
    std::vector<uint8_t> bytes = bytes_of(answer);
    drop_buffer(answer);
    return bytes;
  }

  FakeCompiler compiler;
  bool answer_was_host_buffer = false;
};

// Round trip through the library's token sequences: exercises every tree
// kind in both directions.
TokenStream echo(TokenStream input) { return from_sequence(into_sequence(std::move(input))); }

TEST_F(RunClientTest, EchoRoundTripsEveryTreeKindWithFewestCalls) {
  const char* source =
      "f((a), [], {b c}) r#type 'a' b'x' 1u8 2.5f32 \"s\" r#\"raw\"# b\"bs\" br##\"x\"## "
      "c\"c\" cr\"c\" 'lt x += y «i j» «»";
  auto lexed = zorvane::testing::lex(source);
  uint32_t in = compiler.add_stream(lexed.tokens);

  auto answer = expand(compiler.request(in, false), echo);
  ASSERT_EQ(answer.size(), 6u);
  uint32_t out = answer[2] | answer[3] << 8 | answer[4] << 16 | answer[5] << 24;
  EXPECT_THAT(answer, ElementsAreArray(success_bytes(out)));

  ASSERT_NE(compiler.stream(out), nullptr);
  EXPECT_EQ(debug_string(*compiler.stream(out)), debug_string(lexed.tokens));
  // Input: the stream and its four non-empty groups (one invisible); `[]`
  // and the empty invisible group come without a stream. Output: the same
  // count of joins. Nothing to drop.
  EXPECT_EQ(compiler.calls(uint8_t(Method::TsIntoTrees)), 5);
  EXPECT_EQ(compiler.calls(uint8_t(Method::TsConcatTrees)), 5);
  EXPECT_EQ(compiler.calls(uint8_t(Method::TsDrop)), 0);
  // Only the output is left, and it belongs to the compiler now.
  EXPECT_EQ(compiler.live_streams(), 1u);
  // One buffer served every call and came back as the answer.
  EXPECT_TRUE(compiler.only_host_buffers());
  EXPECT_TRUE(answer_was_host_buffer);
}

TEST_F(RunClientTest, EmptyOutputIsAnsweredWithoutStream) {
  auto drop_all = [](TokenStream) { return TokenStream(); };
  auto answer = expand(compiler.request(input("a b"), false), drop_all);
  EXPECT_THAT(answer, ElementsAreArray({0, 1}));
  // The unused input is released once, by the macro.
  EXPECT_EQ(compiler.calls(uint8_t(Method::TsDrop)), 1);
  EXPECT_EQ(compiler.live_streams(), 0u);
}

TEST_F(RunClientTest, BridgeIsAvailableOnlyInsideTheMacroAndGivesTheCallSite) {
  static Span seen;
  static bool available;
  static bool available_elsewhere;
  auto probe = [](TokenStream in) {
    available = is_available();
    // Another thread runs no macro function meanwhile.
    std::thread([] { available_elsewhere = is_available(); }).join();
    seen = call_site();
    return in;
  };
  auto answer = expand(compiler.request(input("x"), false, 40), probe);
  EXPECT_TRUE(available);
  EXPECT_FALSE(available_elsewhere);
  EXPECT_EQ(seen, Span{40});
  EXPECT_EQ(answer.size(), 6u);
  // The macro handed its input back untouched: no call at all.
  EXPECT_EQ(compiler.total_calls(), 0);
}

TEST_F(RunClientTest, PanicsBecomeFailureAnswers) {
  struct Case {
    const char* name;
    MacroFunction macro;
    std::vector<uint8_t> expected;
  };
  const Case cases[] = {
      {"static text", [](TokenStream) -> TokenStream { panic_static("must use an ascii string"); },
       failure_bytes("must use an ascii string")},
      {"owned text",
       [](TokenStream) -> TokenStream { panic_owned("formatted " + std::to_string(42)); },
       failure_bytes("formatted 42")},
      {"no text", [](TokenStream) -> TokenStream { panic_any(); }, {1, 1}},
      {"other exception", [](TokenStream) -> TokenStream { throw std::bad_alloc(); }, {1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto answer = expand(compiler.request(input("a (b)"), false), c.macro);
    EXPECT_THAT(answer, ElementsAreArray(c.expected));
    // The answer is written into a library buffer: the request's buffer was
    // the bridge's and was released through the host's drop while unwinding.
    EXPECT_FALSE(answer_was_host_buffer);
    // The input that the macro held was released as the panic unwound.
    EXPECT_EQ(compiler.live_streams(), 0u);
  }
  EXPECT_EQ(panic_count(), 0u);
}

TEST_F(RunClientTest, StaticPanicAnswerIsThirtyFourBytes) {
  auto ascii = [](TokenStream) -> TokenStream { panic_static("must use an ascii string"); };
  EXPECT_EQ(expand(compiler.request(input("x"), false), ascii).size(), 34u);
}

TEST_F(RunClientTest, CompilerSideFailureUnwindsWithItsMessage) {
  compiler.fail_next(uint8_t(Method::TsIntoTrees), "compiler panicked");
  EXPECT_THAT(expand(compiler.request(input("a"), false), echo),
              ElementsAreArray(failure_bytes("compiler panicked")));

  compiler.fail_next(uint8_t(Method::TsIntoTrees), std::nullopt);
  EXPECT_THAT(expand(compiler.request(input("a"), false), echo), ElementsAreArray({1, 1}));

  // A failure while joining the output: the group streams already made were
  // passed on with the call; nothing is released twice.
  compiler.fail_next(uint8_t(Method::TsConcatTrees), "join failed");
  auto answer = expand(compiler.request(input("a (b) [c]"), false), [](TokenStream in) {
    TokenSequence seq = into_sequence(std::move(in));
    return from_sequence(seq);
  });
  EXPECT_THAT(answer, ElementsAreArray(failure_bytes("join failed")));
}

TEST_F(RunClientTest, MalformedRequestsFailBeforeTheMacroRuns) {
  struct Case {
    std::vector<uint8_t> request;
    std::string message;
  };
  auto le = [](std::initializer_list<uint32_t> words) {
    std::vector<uint8_t> out;
    for (uint32_t w : words) {
      for (int i = 0; i < 4; ++i) out.push_back(uint8_t(w >> (8 * i)));
    }
    return out;
  };
  std::vector<uint8_t> fifteen = le({1, 2, 3, 4});
  fifteen.pop_back();
  const Case cases[] = {
      {{}, "range end index 4 out of range for slice of length 0"},
      {{1, 0, 0}, "range end index 4 out of range for slice of length 3"},
      {fifteen, "range end index 4 out of range for slice of length 3"},
      {le({0, 2, 3, 4}), "called `Option::unwrap()` on a `None` value"},
      {le({1, 2, 3, 0}), "called `Option::unwrap()` on a `None` value"},
  };
  static bool ran;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message + " / request of " + std::to_string(c.request.size()) + " bytes");
    ran = false;
    auto answer = expand(compiler.request_with(c.request, false), [](TokenStream in) {
      ran = true;
      return in;
    });
    EXPECT_THAT(answer, ElementsAreArray(failure_bytes(c.message)));
    EXPECT_FALSE(ran);
    // No bridge was made yet: the failure goes back in the request's buffer.
    EXPECT_TRUE(answer_was_host_buffer);
  }
}

TEST_F(RunClientTest, BytesAfterTheInputHandleAreNotRead) {
  std::vector<uint8_t> request = {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0};
  uint32_t in = input("a");
  for (int i = 0; i < 4; ++i) request.push_back(uint8_t(in >> (8 * i)));
  request.insert(request.end(), {0xff, 0, 0, 0, 0});
  auto answer = expand(compiler.request_with(request, false), [](TokenStream s) { return s; });
  EXPECT_THAT(answer, ElementsAreArray(success_bytes(in)));
}

TEST_F(RunClientTest, BridgeStateIsRestoredOnEveryPath) {
  Bridge outer(nullptr, nullptr, Buffer::make(), ExpnGlobals{});
  {
    BridgeScope scope(&outer);
    expand(compiler.request(input("a"), false), echo);
    EXPECT_EQ(BRIDGE_STATE, &outer);
    expand(compiler.request(input("a"), false),
           [](TokenStream) -> TokenStream { panic_static("x"); });
    EXPECT_EQ(BRIDGE_STATE, &outer);
    expand(compiler.request_with({}, false), echo);
    EXPECT_EQ(BRIDGE_STATE, &outer);
  }
}

TEST_F(RunClientTest, InterfaceUseOutsideOrDuringAnotherOperationPanics) {
  // Outside any expansion.
  auto outside = catch_unwind([] { call_site(); });
  ASSERT_TRUE(outside.has_value());
  EXPECT_EQ(outside->text(), "procedural macro API is used outside of a procedural macro");

  // While an operation holds the bridge.
  auto nested = [](TokenStream in) {
    BridgeBorrow held;
    call_site();
    return in;
  };
  EXPECT_THAT(
      expand(compiler.request(input("a"), false), nested),
      ElementsAreArray(failure_bytes("procedural macro API is used while it's already in use")));
  EXPECT_EQ(compiler.live_streams(), 0u);
}

TEST_F(RunClientTest, SymbolsDoNotOutliveTheirExpansion) {
  static std::optional<Symbol> kept;
  auto intern = [](TokenStream in) {
    Symbol a = Symbol::intern("gen");
    EXPECT_EQ(Symbol::intern("gen"), a);
    EXPECT_EQ(a.text(), "gen");
    kept = a;
    return in;
  };
  expand(compiler.request(input("a"), false), intern);
  auto late = catch_unwind([] { (void)kept->text(); });
  ASSERT_TRUE(late.has_value());
  EXPECT_EQ(late->text(), "use-after-free of `proc_macro` symbol");
}

TEST(RunClientThreadsTest, ExpansionsOnTwoThreadsShareNoState) {
  // Each thread has its own bridge and interner: a macro that interns and
  // checks its symbols, and round-trips its input, never sees the other's.
  auto macro = [](TokenStream in) {
    TokenSequence seq = into_sequence(std::move(in));
    Symbol first = Symbol::intern(seq[0].ident()->text);
    for (int i = 0; i < 20; ++i) Symbol::intern(std::to_string(i));
    if (first.text() != seq[0].ident()->text) panic_static("symbol from another thread");
    return from_sequence(seq);
  };
  auto worker = [&](const char* name, int* failures) {
    for (int i = 0; i < 200; ++i) {
      FakeCompiler compiler;
      uint32_t in = compiler.add_stream(zorvane::testing::lex(std::string(name) + " (x)").tokens);
      Buffer answer = run_client(compiler.request(in, false), macro);
      if (answer.len != 6 || answer.data[0] != 0) ++*failures;
      drop_buffer(answer);
      if (INTERNER.size() != 0 || BRIDGE_STATE != nullptr) ++*failures;
    }
  };
  int failures_a = 0, failures_b = 0;
  std::thread a(worker, "alpha", &failures_a);
  std::thread b(worker, "beta", &failures_b);
  a.join();
  b.join();
  EXPECT_EQ(failures_a, 0);
  EXPECT_EQ(failures_b, 0);
  EXPECT_EQ(live_host_buffers(), 0u);
}

TEST(InternerTest, NumbersRunOutAndClearingSaturates) {
  constexpr uint32_t kMax = std::numeric_limits<uint32_t>::max();
  Interner interner(kMax);
  EXPECT_EQ(interner.intern("a"), kMax);
  EXPECT_EQ(interner.intern("a"), kMax);
  auto overflow = catch_unwind([&] { interner.intern("b"); });
  ASSERT_TRUE(overflow.has_value());
  EXPECT_EQ(overflow->text(), "`proc_macro` symbol name overflow");
  interner.clear();
  EXPECT_EQ(interner.base(), kMax);
  EXPECT_EQ(interner.size(), 0u);
}

}  // namespace
}  // namespace zorvane::bridge
