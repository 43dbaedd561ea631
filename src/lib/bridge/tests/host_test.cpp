// The built library loaded as rustc loads it: dlopen, the declaration table
// through its exported symbol, and the entry points called with hand-made
// requests served by the fake compiler.
#include <dlfcn.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "bridge/abi.h"
#include "bridge/tests/fake_compiler.h"
#include "crate_id.h"
#include "tokens/lexer.h"

namespace {

using namespace zorvane;
using namespace zorvane::testing;
using bridge::MacroDeclaration;
using bridge::MacroDeclarations;
using ::testing::ElementsAreArray;

// Needs ZORVANE_LIBRARY and ZORVANE_CRATE_ID to be string literals, since the symbol name is
// joined at compile time.
const MacroDeclarations* load() {
  // Opened once per process, and a failed open is remembered too. The handle is never closed, so
  // pointers into the table stay valid for every test.
  static void* lib = dlopen(ZORVANE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  if (lib == nullptr) return nullptr;
  // The symbol's address is the declarations struct itself, not a pointer to it.
  return static_cast<const MacroDeclarations*>(
      dlsym(lib, "__rustc_proc_macro_decls_" ZORVANE_CRATE_ID "__"));
}

// Checks neither a failed load nor the range of i, so i must be below the table's count.
const MacroDeclaration& macro(int i) { return load()->table[i]; }

// Copies the answer before dropping it, and drops it through its own function because it may lie
// in a host or a library buffer.
std::vector<uint8_t> call(const MacroDeclaration& m, ExpansionRequest request) {
  Buffer answer = m.entry(request);
  std::vector<uint8_t> bytes = bytes_of(answer);
  drop_buffer(answer);
  return bytes;
}

TEST(HostTest, DeclarationTable) {
  const MacroDeclarations* decls = load();
  ASSERT_NE(decls, nullptr) << dlerror();
  ASSERT_EQ(decls->count, 2u);
  const char* names[] = {"gen_char_match", "gen_ascii_match"};
  for (int i = 0; i < 2; ++i) {
    const MacroDeclaration& m = macro(i);
    EXPECT_EQ(m.kind, 2u);
    // The name is read by its length, so no terminator is relied on.
    EXPECT_EQ(std::string(m.name, m.name_len), names[i]);
    EXPECT_EQ(m.name_len, std::strlen(names[i]));
    EXPECT_NE(m.entry, nullptr);
    EXPECT_EQ(m.unused[0], 0u);
    EXPECT_EQ(m.unused[1], 0u);
  }
  // Compares addresses: both rows must share one set of counters.
  EXPECT_EQ(macro(0).counters, macro(1).counters);
  EXPECT_THAT(macro(0).counters->counters, ElementsAreArray({1u, 1u, 1u}));
}

TEST(HostTest, NothingElseIsVisible) {
  ASSERT_NE(load(), nullptr);
  // RTLD_NOLOAD only finds a library already loaded, hence the load() above. It still takes a
  // reference, which the dlclose below gives back.
  void* lib = dlopen(ZORVANE_LIBRARY, RTLD_NOW | RTLD_NOLOAD);
  // dlsym on a handle searches dependencies as well, so the last two names also fail if a shared
  // C++ runtime is pulled in.
  for (const char* name : {"gen_char_match_entry", "gen_ascii_match_entry", "COUNTERS",
                           "zorvane_proc_macro_decls", "_ZSt4cout", "__cxa_throw"}) {
    EXPECT_EQ(dlsym(lib, name), nullptr) << name;
  }
  dlclose(lib);
}

class HostExpansionTest : public ::testing::Test {
 protected:
  void TearDown() override {
    EXPECT_THAT(compiler.faults(), ::testing::IsEmpty());
    EXPECT_EQ(live_host_buffers(), 0u);
    // The counters belong to the compiler; the library never writes them.
    EXPECT_THAT(macro(0).counters->counters, ElementsAreArray({1u, 1u, 1u}));
  }
  uint32_t input(std::string_view source) { return compiler.add_stream(lex(source).tokens); }
  FakeCompiler compiler;
};

TEST_F(HostExpansionTest, SuccessAnswersWithTheOutputHandleOnly) {
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(std::string(macro(i).name, macro(i).name_len));
    // One compiler per macro keeps the counts apart. TearDown looks only at the fixture's
    // compiler, so faults are checked here as well.
    FakeCompiler fresh;
    uint32_t in = fresh.add_stream(lex(i == 0 ? "(c), \"aé\"" : "[b][0], b\"ab\"").tokens);
    auto answer = call(macro(i), fresh.request(in, false));
    ASSERT_EQ(answer.size(), 6u);
    EXPECT_EQ(answer[0], 0);
    EXPECT_EQ(answer[1], 0);
    // Little-endian: bytes 4, 1, 0, 0 give 4 + 256 = 260.
    uint32_t out = answer[2] | answer[3] << 8 | answer[4] << 16 | answer[5] << 24;
    // The output is the one stream left: the input and every group stream
    // were taken apart, and none needed dropping.
    EXPECT_NE(fresh.stream(out), nullptr);
    EXPECT_EQ(fresh.live_streams(), 1u);
    EXPECT_EQ(fresh.calls(5), 0);
    EXPECT_TRUE(fresh.only_host_buffers());
    EXPECT_THAT(fresh.faults(), ::testing::IsEmpty());
  }
}

TEST_F(HostExpansionTest, NonAsciiByteStringFailsWithTheStaticMessage) {
  auto answer = call(macro(1), compiler.request(input("b, b\"a\\xff\""), false));
  // 1 for failure, 0 for text present, then the length 24 in eight little-endian bytes.
  std::vector<uint8_t> expected = {1, 0, 24, 0, 0, 0, 0, 0, 0, 0};
  for (char c : std::string_view("must use an ascii string")) expected.push_back(uint8_t(c));
  EXPECT_THAT(answer, ElementsAreArray(expected));
  EXPECT_EQ(compiler.live_streams(), 0u);
}

TEST_F(HostExpansionTest, ShortRequestAndZeroHandleFail) {
  // The first span takes four of the five bytes; the second finds one left, hence "length 1".
  auto answer = call(macro(0), compiler.request_with({1, 0, 0, 0, 2}, false));
  // The text starts after two tag bytes and eight length bytes.
  EXPECT_EQ(std::string(answer.begin() + 10, answer.end()),
            "range end index 4 out of range for slice of length 1");
  // Four words: spans 1, 2 and 3, then input handle 0, which is refused.
  answer = call(macro(1),
                compiler.request_with({1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0}, false));
  EXPECT_EQ(std::string(answer.begin() + 10, answer.end()),
            "called `Option::unwrap()` on a `None` value");
}

// A reserve function that hands the buffer back without room: writing the
// failure answer into it panics outside the guard.
extern "C" Buffer no_room(Buffer b, size_t) { return b; }

// The empty request fails at its first span, so the failure goes into the request's own buffer,
// where no_room applies. The abort happens in the death test's child process.
TEST(HostDeathTest, PanicPastTheGuardAbortsWithoutUnwindingIntoTheCaller) {
  ASSERT_NE(load(), nullptr);
  EXPECT_EXIT(
      {
        FakeCompiler compiler;
        ExpansionRequest request = compiler.request_with({}, false);
        request.input.reserve = no_room;
        macro(0).entry(request);
      },
      ::testing::KilledBySignal(SIGABRT),
      "buffer reserve function returned too little room\n(.|\n)*"
      "panic in a function that cannot unwind\n(.|\n)*"
      "thread caused non-unwinding panic. aborting.\n$");
}

}  // namespace
