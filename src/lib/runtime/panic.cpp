#include "runtime/panic.h"

#include <cstdlib>
#include <exception>

#include "runtime/panic_hook.h"
#include "runtime/stderr.h"

namespace zorvane {
namespace {

thread_local unsigned panics_in_progress = 0;

[[noreturn]] void abort_nounwind(const PanicInfo& info) {
  run_panic_hook(info);
  write_stderr("thread caused non-unwinding panic. aborting.\n");
  std::abort();
}

}  // namespace

namespace detail {

// Every unwinding panic passes through here; the short backtrace starts
// below this frame.
[[gnu::noinline]] [[noreturn]] void raise_panic(Panic panic) {
  ++panics_in_progress;
  run_panic_hook(PanicInfo{panic.message, panic.location});
  if (std::uncaught_exceptions() > 0) {
    // Raised by a destructor while another panic unwinds: a second exception
    // cannot leave it, so this ends the process as an unwinding drop would.
    PanicMessage text = PanicMessage::from_static("panic in a destructor during cleanup");
    abort_nounwind(PanicInfo{text, panic.location, false, true});
  }
  throw std::move(panic);
}

void panic_caught() {
  if (panics_in_progress > 0) --panics_in_progress;
}

}  // namespace detail

[[gnu::noinline]] void panic_static(const char* text, SourceLocation where) {
  detail::raise_panic(Panic{PanicMessage::from_static(text), where});
}

[[gnu::noinline]] void panic_owned(std::string text, SourceLocation where) {
  detail::raise_panic(Panic{PanicMessage::from_owned(std::move(text)), where});
}

[[gnu::noinline]] void panic_any(SourceLocation where) {
  detail::raise_panic(Panic{PanicMessage::none(), where});
}

void resume_unwind(PanicMessage message) {
  ++panics_in_progress;
  throw Panic{std::move(message), SourceLocation::current()};
}

[[gnu::noinline]] void panic_nounwind(const char* text, SourceLocation where) {
  ++panics_in_progress;
  PanicMessage message = PanicMessage::from_static(text);
  abort_nounwind(PanicInfo{message, where, false, false});
}

void panic_cannot_unwind(SourceLocation where) {
  panic_nounwind("panic in a function that cannot unwind", where);
}

unsigned panic_count() { return panics_in_progress; }

}  // namespace zorvane
