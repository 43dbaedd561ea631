/*
 * Caches the backtrace style and the one-time note flag in process-wide atomics, and turns the
 * calling thread's stack into text. append_backtrace works in three steps: the unwinder fills a
 * fixed array through collect_frame, the first frame to show is chosen, and append_frame then
 * resolves and formats each remaining address.
 */
#include "runtime/backtrace.h"

#include <dlfcn.h>
#include <unwind.h>

#include <atomic>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "runtime/panic.h"

namespace zorvane {

namespace detail {
[[noreturn]] void raise_panic(Panic panic);
}

namespace {

// 0: not read yet, else 1 + BacktraceStyle.
std::atomic<uint8_t> stored_style{0};
std::atomic<bool> note_pending{true};

constexpr int kMaxFrames = 128;

struct Frames {
  uintptr_t ip[kMaxFrames];
  int count = 0;
};

_Unwind_Reason_Code collect_frame(_Unwind_Context* context, void* arg) {
  auto* frames = static_cast<Frames*>(arg);
  // Any result but _URC_NO_REASON ends the walk, so a stack deeper than the array loses its
  // outermost frames, not the ones nearest the panic.
  if (frames->count == kMaxFrames) return _URC_END_OF_STACK;
  uintptr_t ip = _Unwind_GetIP(context);
  if (ip == 0) return _URC_END_OF_STACK;
  frames->ip[frames->count++] = ip;
  return _URC_NO_REASON;
}

void append_frame(std::string& out, int index, uintptr_t ip) {
  char line[512];
  Dl_info info{};
  // Return addresses point after the call; look up the call instruction.
  if (dladdr(reinterpret_cast<void*>(ip - 1), &info) != 0 && info.dli_fname != nullptr) {
    std::snprintf(line, sizeof line, "  %2d: 0x%016" PRIxPTR " - %s+0x%" PRIxPTR "\n", index, ip,
                  info.dli_fname, ip - reinterpret_cast<uintptr_t>(info.dli_fbase));
  } else {
    std::snprintf(line, sizeof line, "  %2d: 0x%016" PRIxPTR " - <unknown>\n", index, ip);
  }
  out += line;
}

}  // namespace

BacktraceStyle parse_backtrace_style(const char* value) {
  if (value == nullptr || std::strcmp(value, "0") == 0) return BacktraceStyle::Off;
  if (std::strcmp(value, "full") == 0) return BacktraceStyle::Full;
  return BacktraceStyle::Short;
}

BacktraceStyle backtrace_style() {
  uint8_t stored = stored_style.load(std::memory_order_acquire);
  // The offset of one keeps 0 free as the unread mark: Short is 1 in the enum and is stored as 2.
  if (stored != 0) return static_cast<BacktraceStyle>(stored - 1);
  auto style = parse_backtrace_style(std::getenv("RUST_BACKTRACE"));
  uint8_t expected = 0;
  uint8_t wanted = static_cast<uint8_t>(style) + 1;
  // When another thread stored first, the failed exchange loads that thread's value into expected,
  // so both return the same style.
  if (!stored_style.compare_exchange_strong(expected, wanted, std::memory_order_acq_rel)) {
    return static_cast<BacktraceStyle>(expected - 1);
  }
  return style;
}

// The exchange hands back the old value, so of several racing threads a single one sees true.
bool take_backtrace_note_mark() { return note_pending.exchange(false, std::memory_order_acq_rel); }

void append_backtrace(std::string& out, BacktraceStyle style) {
  Frames frames;
  _Unwind_Backtrace(collect_frame, &frames);
  int first = 0;
  if (style == BacktraceStyle::Short) {
    // Start at the caller of the panic function: below the frame of
    // raise_panic and the panic_* function that called it.
    auto raise = reinterpret_cast<uintptr_t>(&detail::raise_panic);
    for (int i = 0; i < frames.count; ++i) {
      auto start = reinterpret_cast<uintptr_t>(
          _Unwind_FindEnclosingFunction(reinterpret_cast<void*>(frames.ip[i] - 1)));
      if (start == raise) {
        // With raise_panic at index 3, its panic_* caller is 4 and printing starts at 5, shown as
        // frame 0. The clamp covers raise_panic being the last frame recorded. Without a match
        // first stays 0 and the whole stack is printed.
        first = i + 2 <= frames.count ? i + 2 : frames.count;
        break;
      }
    }
  }
  for (int i = first; i < frames.count; ++i) append_frame(out, i - first, frames.ip[i]);
}

}  // namespace zorvane
