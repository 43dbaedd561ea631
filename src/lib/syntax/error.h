// Syntax errors: a value, never an exception. Each message carries a start
// and an end span (the same span for errors made at one token).
#pragma once

#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "tokens/token.h"

namespace zorvane {

struct ErrorMessage {
  std::string text;
  Span start;
  Span end;
};

struct SyntaxError {
  std::vector<ErrorMessage> messages;

  SyntaxError() = default;
  SyntaxError(std::string text, Span span) { messages.push_back({std::move(text), span, span}); }
  SyntaxError(std::string text, Span start, Span end) {
    messages.push_back({std::move(text), start, end});
  }

  const std::string& first_message() const { return messages.front().text; }
};

// Either a value or a SyntaxError.
template <typename T>
class ParseResult {
 public:
  ParseResult(T&& value) : v_(std::in_place_index<0>, std::move(value)) {}
  ParseResult(const T& value) : v_(std::in_place_index<0>, value) {}
  ParseResult(SyntaxError error) : v_(std::in_place_index<1>, std::move(error)) {}

  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & { return std::get<0>(v_); }
  const T& value() const& { return std::get<0>(v_); }
  T&& value() && { return std::get<0>(std::move(v_)); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  T& operator*() & { return value(); }

  SyntaxError& error() & { return std::get<1>(v_); }
  const SyntaxError& error() const& { return std::get<1>(v_); }
  SyntaxError&& error() && { return std::get<1>(std::move(v_)); }

 private:
  std::variant<T, SyntaxError> v_;
};

// Renders an error as one `::core::compile_error! { "message" }` invocation
// per message: the path and `!` carry the start span, the braces and the
// message literal the end span.
TokenSequence render_compile_error(const SyntaxError& error);

}  // namespace zorvane
