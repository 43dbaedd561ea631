// Test helpers: run a macro on lexed Rust text and read its output.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "macros/macros.h"
#include "runtime/panic.h"
#include "tokens/lexer.h"
#include "tokens/print.h"

namespace zorvane::testing {

enum class Macro { Char, Ascii };

inline const char* macro_name(Macro m) {
  return m == Macro::Char ? "gen_char_match" : "gen_ascii_match";
}

struct Expansion {
  Lexed lexed;
  TokenSequence out;
  std::optional<std::string> panic;  // the message, when the macro panicked
};

inline Expansion expand(Macro m, std::string_view input) {
  Expansion e{lex(input), {}, std::nullopt};
  const Span call_site = e.lexed.map.call_site();
  try {
    e.out = m == Macro::Char ? gen_char_match(e.lexed.tokens, call_site)
                             : gen_ascii_match(e.lexed.tokens, call_site);
  } catch (const Panic& panic) {
    e.panic = panic.message.text();
  }
  return e;
}

// The message and spans of an output that is one compile-error invocation.
struct CompileError {
  std::string message;
  Span start;
  Span end;
};

inline std::optional<CompileError> as_compile_error(const TokenSequence& out) {
  if (out.size() != 8 || !out[5].ident() || out[5].ident()->text != "compile_error") {
    return std::nullopt;
  }
  const Group* braces = out[7].group();
  if (!braces || braces->contents().size() != 1 || !braces->contents()[0].literal()) {
    return std::nullopt;
  }
  const Literal& message = *braces->contents()[0].literal();
  return CompileError{message.symbol, out[0].span(), message.span};
}

}  // namespace zorvane::testing
