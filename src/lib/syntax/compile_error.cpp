/*
 * Turns a syntax error into tokens that call `::core::compile_error!` once per message, so that
 * the compiler reports each text at the user's own code.
 */
#include "literal/char_text.h"
#include "syntax/error.h"

namespace zorvane {

TokenSequence render_compile_error(const SyntaxError& error) {
  TokenSequence out;
  // Seven path tokens and one brace group make eight trees per message.
  out.reserve(error.messages.size() * 8);
  for (const ErrorMessage& message : error.messages) {
    const Span start = message.start;
    out.push(Punct{':', Spacing::Joint, start});
    out.push(Punct{':', Spacing::Alone, start});
    out.push(Ident{"core", false, start});
    out.push(Punct{':', Spacing::Joint, start});
    out.push(Punct{':', Spacing::Alone, start});
    out.push(Ident{"compile_error", false, start});
    out.push(Punct{'!', Spacing::Alone, start});

    TokenSequence body;
    body.push(Literal{LitKind::Str, 0, string_literal_text(message.text), {}, message.end});
    out.push(Group(Delimiter::Brace, std::move(body), message.end));
  }
  return out;
}

}  // namespace zorvane
