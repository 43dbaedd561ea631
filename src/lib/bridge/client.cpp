/*
 * Carries single operations to the compiler and back through one reused buffer. start_call writes
 * the tag, the arguments follow, and finish_call trades the request for the answer. The borrow
 * must last until decoding ends, since the reader points into the spare buffer that the next
 * start_call clears.
 */
#include "bridge/client.h"

#include <string>

#include "runtime/panic.h"

namespace zorvane::bridge {

thread_local Bridge* BRIDGE_STATE = nullptr;

Buffer& Bridge::start_call(Method method) {
  spare_.clear();
  put_u8(spare_, static_cast<uint8_t>(method));
  return spare_;
}

Reader Bridge::finish_call() {
  // The request now belongs to the callback; spare_ is an empty library buffer until the answer
  // arrives.
  Buffer request = spare_.take();
  spare_ = callback_(env_, request);
  // Answer bytes 1, 1 are a failure without text; 1, 0 and a string carry a message, which is
  // copied because unwinding releases spare_.
  Reader reader(spare_.bytes());
  if (reader.option_is_some()) return reader;  // Ok shares Some's tag 0
  // Err: the compiler's side panicked; its message is an optional string.
  if (reader.option_is_some()) resume_unwind(PanicMessage::from_owned(std::string(reader.str())));
  resume_unwind(PanicMessage::none());
}

BridgeBorrow::BridgeBorrow() : bridge_(BRIDGE_STATE) {
  if (bridge_ == nullptr) {
    panic_static("procedural macro API is used outside of a procedural macro");
  }
  // Unwinding before the flag is set skips this object's destructor, so the outer borrow stays in
  // force.
  if (bridge_->borrowed_) panic_static("procedural macro API is used while it's already in use");
  bridge_->borrowed_ = true;
}

Span call_site() {
  BridgeBorrow bridge;
  return bridge->globals().call_site;
}

TokenStream& TokenStream::operator=(TokenStream&& other) noexcept {
  if (this != &other) {
    reset();
    handle_ = std::exchange(other.handle_, 0);
  }
  return *this;
}

TokenStream TokenStream::clone() const {
  if (handle_ == 0) return {};
  return TokenStream(call_method(
      Method::TsClone, [&](Buffer& b) { put_u32(b, handle_); },
      [](Reader& r) { return r.handle(); }));
}

void TokenStream::reset() noexcept {
  uint32_t handle = std::exchange(handle_, 0);
  if (handle == 0) return;
  // A failed release is reported by the panic hook; it must not leave a
  // destructor.
  (void)catch_unwind([&] {
    call_method(
        Method::TsDrop, [&](Buffer& b) { put_u32(b, handle); }, [](Reader&) {});
  });
}

}  // namespace zorvane::bridge
