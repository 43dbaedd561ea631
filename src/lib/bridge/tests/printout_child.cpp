// Runs a sequence of expansions in a fresh process, for the tests of the
// panic printout: the hook lives for the life of the process. Each argument
// is one expansion, "<show>:<what>" with show the digit of the request's
// show_panics byte and what one of
//   ok     the macro hands its input back
//   panic  the macro panics with "boom"
//   any    the macro panics with a payload that is no string
//   short  the request ends before the first span is complete
//   dtor   the macro panics, and a destructor panics again while unwinding
// Writes the thread id to standard output.
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "bridge/run_client.h"
#include "bridge/tests/fake_compiler.h"
#include "runtime/panic.h"

using namespace zorvane;
using namespace zorvane::bridge;

namespace {

struct PanicsWhenDropped {
  ~PanicsWhenDropped() { panic_static("in drop"); }
};

TokenStream identity(TokenStream in) { return in; }
TokenStream boom(TokenStream) { panic_static("boom"); }
TokenStream any(TokenStream) { panic_any(); }
TokenStream drop_panics(TokenStream) {
  PanicsWhenDropped guard;
  panic_static("boom");
}

}  // namespace

int main(int argc, char** argv) {
  std::printf("%ld\n", static_cast<long>(::syscall(SYS_gettid)));
  std::fflush(stdout);
  testing::FakeCompiler compiler;
  for (int i = 1; i < argc; ++i) {
    std::string step = argv[i];
    std::string what = step.substr(2);
    ExpansionRequest request = what == "short" ? compiler.request_with({1, 0}, false)
                                               : compiler.request(compiler.add_stream({}), false);
    // The whole byte goes into the request; only its bit 0 counts.
    request.show_panics = static_cast<uint8_t>(step[0] - '0');
    MacroFunction macro = what == "panic"  ? boom
                          : what == "any"  ? any
                          : what == "dtor" ? drop_panics
                                           : identity;
    testing::drop_buffer(run_client(request, macro));
  }
  return 0;
}
