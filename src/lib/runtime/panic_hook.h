// The process-wide panic hook, run at the place of every panic before it
// unwinds. In place at first: the standard printout on standard error.
#pragma once

#include <functional>

#include "runtime/panic.h"

namespace zorvane {

using PanicHook = std::function<void(const PanicInfo&)>;

// Installs hook in place of the current one.
void set_panic_hook(PanicHook hook);
// Removes the current hook and returns it; the standard printout takes its
// place.
PanicHook take_panic_hook();

// Runs the current hook for a panic.
void run_panic_hook(const PanicInfo& info);

// The standard printout: the thread, the place and the message, then the
// backtrace or the note about RUST_BACKTRACE.
void default_panic_hook(const PanicInfo& info);

}  // namespace zorvane
