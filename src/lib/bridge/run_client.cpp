/*
 * Runs one macro expansion from the request bytes to an encoded answer. run_client reads three
 * spans and an input handle, lends the buffer to a Bridge for the macro's calls, then takes it
 * back for the answer. A panic inside the guard becomes an encoded failure. The thread's symbols
 * are cleared before and after, so none carry over between expansions.
 */
#include "bridge/run_client.h"

#include <mutex>
#include <optional>

#include "bridge/rpc.h"
#include "bridge/symbol.h"
#include "bridge/token_stream.h"
#include "macros/macros.h"
#include "runtime/panic.h"
#include "runtime/panic_hook.h"

namespace zorvane::bridge {

void maybe_install_panic_hook(bool show_panics) {
  static std::once_flag HIDE_PANICS_DURING_EXPANSION;
  std::call_once(HIDE_PANICS_DURING_EXPANSION, [show_panics] {
    PanicHook previous = take_panic_hook();
    // A panic while the request is still being read also reaches the previous hook, since no
    // Bridge is published yet.
    set_panic_hook([previous = std::move(previous), show_panics](const PanicInfo& info) {
      // A panic that cannot unwind ends the process before the compiler
      // could report it, so it is always printed.
      if (show_panics || !is_available() || !info.can_unwind) previous(info);
    });
  });
}

void encode_success(Buffer& b, uint32_t output) {
  // The first tag is success, the second says whether a handle follows: output 7 gives 0, 0, 7, 0,
  // 0, 0 and output 0 gives 0, 1.
  put_u8(b, 0);
  if (output == 0) {
    put_u8(b, 1);
  } else {
    put_u8(b, 0);
    put_u32(b, output);
  }
}

void encode_failure(Buffer& b, const PanicMessage& message) {
  put_u8(b, 1);
  if (message.has_text()) {
    put_u8(b, 0);
    put_str(b, message.text());
  } else {
    put_u8(b, 1);
  }
}

Buffer run_client(ExpansionRequest request, MacroFunction macro) {
  Buffer buffer = request.input;
  bool show_panics = (request.show_panics & 1) != 0;

  std::optional<PanicMessage> failure = catch_unwind([&] {
    maybe_install_panic_hook(show_panics);
    Symbol::invalidate_all();

    Reader reader(buffer.bytes());
    ExpnGlobals globals;
    globals.def_site = Span{reader.handle()};
    globals.call_site = Span{reader.handle()};
    globals.mixed_site = Span{reader.handle()};
    uint32_t input = reader.handle();

    // The request's buffer serves the calls from here on.
    uint32_t output;
    {
      // take() leaves an empty library buffer outside, so if the macro panics, the Bridge alone
      // releases its storage and the failure is written to a fresh buffer.
      Bridge bridge(request.callback, request.callback_env, buffer.take(), globals);
      {
        BridgeScope scope(&bridge);
        output = macro(TokenStream(input)).release();
      }
      buffer.release();
      // The spare buffer must be taken out before the Bridge's destructor releases it.
      buffer = bridge.take_spare();
    }
    buffer.clear();
    // The output handle passes to the compiler with the answer.
    encode_success(buffer, output);
  });
  if (failure.has_value()) {
    buffer.clear();
    encode_failure(buffer, *failure);
  }
  Symbol::invalidate_all();
  return buffer;
}

TokenStream gen_char_match(TokenStream input) {
  Span span = call_site();
  return from_sequence(zorvane::gen_char_match(into_sequence(std::move(input)), span));
}

TokenStream gen_ascii_match(TokenStream input) {
  Span span = call_site();
  return from_sequence(zorvane::gen_ascii_match(into_sequence(std::move(input)), span));
}

}  // namespace zorvane::bridge
