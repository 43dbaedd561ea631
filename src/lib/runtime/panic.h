// Panics: the library's equivalent of a Rust panic. A panic runs the
// installed panic hook at the place it is raised (which may print it),
// then unwinds as a C++ exception to the entry point's guard. Nothing
// ever unwinds into the compiler.
#pragma once

#include <optional>
#include <version>
#if defined(__cpp_lib_source_location)
#include <source_location>
#endif
#include <string>
#include <utility>

namespace zorvane {

// What a caught panic carries back: a static text, an owned text, or none.
class PanicMessage {
 public:
  enum class Kind { Static, Owned, None };

  static PanicMessage from_static(const char* text) { return PanicMessage(Kind::Static, text); }
  static PanicMessage from_owned(std::string text) {
    return PanicMessage(Kind::Owned, std::move(text));
  }
  static PanicMessage none() { return PanicMessage(Kind::None, {}); }

  Kind kind() const { return kind_; }
  bool has_text() const { return kind_ != Kind::None; }
  const std::string& text() const { return text_; }

 private:
  PanicMessage(Kind k, std::string t) : kind_(k), text_(std::move(t)) {}
  Kind kind_;
  std::string text_;
};

// Where a panic is raised, filled in at the caller. std::source_location
// where the library has it; clang 14 lacks its builtin, so there the
// older location builtins stand in.
#if defined(__cpp_lib_source_location)
using SourceLocation = std::source_location;
#else
class SourceLocation {
 public:
  static constexpr SourceLocation current(const char* file = __builtin_FILE(),
                                          unsigned line = __builtin_LINE(),
                                          unsigned column = __builtin_COLUMN()) noexcept {
    return SourceLocation(file, line, column);
  }
  constexpr const char* file_name() const noexcept { return file_; }
  constexpr unsigned line() const noexcept { return line_; }
  constexpr unsigned column() const noexcept { return column_; }

 private:
  constexpr SourceLocation(const char* file, unsigned line, unsigned column) noexcept
      : file_(file), line_(line), column_(column) {}
  const char* file_;
  unsigned line_;
  unsigned column_;
};
#endif

// The exception that carries a panic while it unwinds.
struct Panic {
  PanicMessage message;
  SourceLocation location;
};

// What the panic hook is told about a panic, at the place it is raised.
struct PanicInfo {
  const PanicMessage& message;
  SourceLocation location;
  bool can_unwind = true;
  // Set for a panic that must print no backtrace whatever the style.
  bool force_no_backtrace = false;
};

// Raise a panic with a static or an owned message text.
[[noreturn]] void panic_static(const char* text, SourceLocation where = SourceLocation::current());
[[noreturn]] void panic_owned(std::string text, SourceLocation where = SourceLocation::current());
// Raise a panic whose payload is neither kind of string.
[[noreturn]] void panic_any(SourceLocation where = SourceLocation::current());

// Unwind with a payload that came from elsewhere (the compiler's side of the
// bridge): the hook is not run again, as it already ran where it started.
[[noreturn]] void resume_unwind(PanicMessage message);

// A panic that cannot unwind: runs the hook, writes the runtime's abort
// line and aborts the process.
[[noreturn]] void panic_nounwind(const char* text,
                                 SourceLocation where = SourceLocation::current());
// What an unwind turns into when it reaches a function that must not
// unwind, such as an entry point the compiler calls.
[[noreturn]] void panic_cannot_unwind(SourceLocation where = SourceLocation::current());

// Number of panics in progress on this thread: raised and not yet caught.
unsigned panic_count();

namespace detail {
void panic_caught();
}

// Runs f; a panic that unwinds out of it is caught and its message
// returned. Any other C++ exception counts as a panic without text.
template <class F>
std::optional<PanicMessage> catch_unwind(F&& f) {
  try {
    std::forward<F>(f)();
    return std::nullopt;
  } catch (Panic& p) {
    detail::panic_caught();
    return std::move(p.message);
  } catch (...) {
    return PanicMessage::none();
  }
}

}  // namespace zorvane
