// One expansion from the compiler's request to the answer buffer.
#pragma once

#include "bridge/abi.h"
#include "bridge/client.h"
#include "runtime/panic.h"

namespace zorvane::bridge {

// A macro function: takes the input stream, returns the output stream. It
// may panic.
using MacroFunction = TokenStream (*)(TokenStream input);

// Installs, at its first call in the process, the panic hook that hides
// panics raised while a macro function runs, unless show_panics was set at
// that first call. Later calls do nothing.
void maybe_install_panic_hook(bool show_panics);

// Runs macro on the request under the panic guard and answers with the
// output stream or with the panic's failure. Takes ownership of the
// request's buffer; the returned buffer passes to the caller.
Buffer run_client(ExpansionRequest request, MacroFunction macro);

// The answers, written from the buffer's first byte; output 0 is the empty
// stream.
void encode_success(Buffer& b, uint32_t output);
void encode_failure(Buffer& b, const PanicMessage& message);

// The two macros on compiler streams.
TokenStream gen_char_match(TokenStream input);
TokenStream gen_ascii_match(TokenStream input);

}  // namespace zorvane::bridge
