// Backtraces for the panic printout. The style comes from RUST_BACKTRACE,
// read once for the life of the process.
#pragma once

#include <cstdint>
#include <string>

namespace zorvane {

enum class BacktraceStyle : uint8_t { Off, Short, Full };

// Unset or "0": off; "full": full; any other value, the empty one too: short.
BacktraceStyle parse_backtrace_style(const char* value);

// The process's style: RUST_BACKTRACE read at the first call; the first
// value stored wins when two threads read it at once.
BacktraceStyle backtrace_style();

// True exactly once per process: whether the caller is the first to write
// the note about RUST_BACKTRACE.
bool take_backtrace_note_mark();

// Appends the frames of the calling thread's stack to out, one per line.
// The short form leaves out the frames of the panic machinery itself.
void append_backtrace(std::string& out, BacktraceStyle style);

}  // namespace zorvane
