// Panics: the library's equivalent of a Rust panic. A panic runs the
// installed panic hook at the place it is raised (which may print it),
// then unwinds as a C++ exception to the entry point's guard. Nothing
// ever unwinds into the compiler.
#pragma once

#include <source_location>
#include <string>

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

// The exception that carries a panic while it unwinds.
struct Panic {
  PanicMessage message;
  std::source_location location;
};

// Raise a panic with a static or an owned message text.
[[noreturn]] void panic_static(const char* text,
                               std::source_location where = std::source_location::current());
[[noreturn]] void panic_owned(std::string text,
                              std::source_location where = std::source_location::current());

}  // namespace zorvane
