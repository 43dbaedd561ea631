/*
 * Holds the process-wide hook behind a reader-writer lock and supplies the printout used when none
 * is installed. run_panic_hook copies the shared pointer under the lock and calls the hook after
 * releasing it, so a hook can replace itself while its own object stays alive. The standard
 * printout gathers its text in one string and writes it under a separate mutex.
 */
#include "runtime/panic_hook.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>

#include "runtime/backtrace.h"
#include "runtime/stderr.h"

namespace zorvane {
namespace {

// The installed hook; null stands for the standard printout.
std::shared_mutex hook_lock;
std::shared_ptr<const PanicHook> installed_hook;

// Printouts of panics on two threads do not interleave.
std::mutex backtrace_lock;

}  // namespace

void set_panic_hook(PanicHook hook) {
  // Built before locking, so the allocation does not hold up panicking threads.
  auto next = std::make_shared<const PanicHook>(std::move(hook));
  std::unique_lock lock(hook_lock);
  installed_hook = std::move(next);
}

PanicHook take_panic_hook() {
  std::shared_ptr<const PanicHook> hook;
  {
    std::unique_lock lock(hook_lock);
    // Moving out leaves installed_hook null, which brings back the standard printout.
    hook = std::move(installed_hook);
  }
  if (hook == nullptr) return default_panic_hook;
  return *hook;
}

void run_panic_hook(const PanicInfo& info) {
  std::shared_ptr<const PanicHook> hook;
  {
    std::shared_lock lock(hook_lock);
    hook = installed_hook;
  }
  if (hook == nullptr) {
    default_panic_hook(info);
  } else {
    (*hook)(info);
  }
}

void default_panic_hook(const PanicInfo& info) {
  // A panic while another is in progress on the thread always shows where
  // it came from in full.
  std::optional<BacktraceStyle> style;
  if (!info.force_no_backtrace) {
    // raise_panic counts a panic before running the hook, so a first panic sees 1 here and a
    // nested one 2, which forces Full even with RUST_BACKTRACE=0.
    style = panic_count() >= 2 ? BacktraceStyle::Full : backtrace_style();
  }

  std::string out;
  out.reserve(256);
  out += "\nthread '<unnamed>' (";
  out += std::to_string(static_cast<long>(::syscall(SYS_gettid)));
  out += ") panicked at ";
  out += info.location.file_name();
  out += ':';
  out += std::to_string(info.location.line());
  out += ':';
  out += std::to_string(info.location.column());
  out += ":\n";
  out += info.message.has_text() ? std::string_view(info.message.text()) : "Box<dyn Any>";
  out += '\n';

  std::lock_guard lock(backtrace_lock);
  // An empty style matches neither branch, so a panic that forbids a backtrace also leaves the
  // one-time note unused for a later panic.
  if (style == BacktraceStyle::Off) {
    if (take_backtrace_note_mark()) {
      out += "note: run with `RUST_BACKTRACE=1` environment variable to display a backtrace\n";
    }
  } else if (style.has_value()) {
    out += "stack backtrace:\n";
    append_backtrace(out, *style);
    if (style == BacktraceStyle::Short) {
      out +=
          "note: Some details are omitted, run with `RUST_BACKTRACE=full` for a verbose "
          "backtrace.\n";
    }
  }
  write_stderr(out);
}

}  // namespace zorvane
