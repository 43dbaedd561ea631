// The client side of the compiler's bridge: the state of one expansion on
// its thread, and the calls made through the compiler's callback.
#pragma once

#include <cstdint>
#include <utility>

#include "bridge/abi.h"
#include "bridge/buffer.h"
#include "bridge/rpc.h"
#include "tokens/token.h"

namespace zorvane::bridge {

// The three spans the compiler hands every expansion.
struct ExpnGlobals {
  Span def_site;
  Span call_site;
  Span mixed_site;
};

// The state of one expansion, held on the entry point's stack while its
// macro function runs. Every operation borrows it exclusively.
class Bridge {
 public:
  Bridge(CompilerCallbackFn callback, void* env, Buffer spare, ExpnGlobals globals)
      : callback_(callback), env_(env), spare_(spare), globals_(globals) {}
  ~Bridge() { spare_.release(); }
  Bridge(const Bridge&) = delete;
  Bridge& operator=(const Bridge&) = delete;

  const ExpnGlobals& globals() const { return globals_; }
  bool borrowed() const { return borrowed_; }

  // Hands out the spare buffer, leaving an empty library buffer.
  Buffer take_spare() { return spare_.take(); }

  // Starts an operation in the spare buffer: cleared, then the method tag.
  Buffer& start_call(Method method);
  // Sends the spare buffer, keeps the answer as the new spare buffer and
  // returns a reader past its success tag. A failure from the compiler's
  // side unwinds here with its message.
  Reader finish_call();

 private:
  friend class BridgeBorrow;

  CompilerCallbackFn callback_;
  void* env_;
  Buffer spare_;
  ExpnGlobals globals_;
  bool borrowed_ = false;
};

// The Bridge whose macro function runs on this thread, else null.
extern thread_local Bridge* BRIDGE_STATE;

// True exactly while a macro function runs on the calling thread.
inline bool is_available() { return BRIDGE_STATE != nullptr; }

// Publishes a Bridge on the thread for the scope's lifetime; the previous
// value comes back when the scope ends, by return or by unwinding.
class BridgeScope {
 public:
  explicit BridgeScope(Bridge* bridge) : outer_(std::exchange(BRIDGE_STATE, bridge)) {}
  ~BridgeScope() { BRIDGE_STATE = outer_; }
  BridgeScope(const BridgeScope&) = delete;
  BridgeScope& operator=(const BridgeScope&) = delete;

 private:
  Bridge* outer_;
};

// Exclusive use of the thread's Bridge. Panics when no macro function runs
// on the thread or the Bridge is already in use.
class BridgeBorrow {
 public:
  BridgeBorrow();
  ~BridgeBorrow() { bridge_->borrowed_ = false; }
  BridgeBorrow(const BridgeBorrow&) = delete;
  BridgeBorrow& operator=(const BridgeBorrow&) = delete;

  Bridge& operator*() const { return *bridge_; }
  Bridge* operator->() const { return bridge_; }

 private:
  Bridge* bridge_;
};

// The invocation's call-site span; no call to the compiler.
Span call_site();

// One operation through the compiler's callback: encode writes the
// arguments after the tag, decode reads the result.
template <class Encode, class Decode>
decltype(auto) call_method(Method method, Encode&& encode, Decode&& decode) {
  BridgeBorrow bridge;
  std::forward<Encode>(encode)(bridge->start_call(method));
  Reader result = bridge->finish_call();
  return std::forward<Decode>(decode)(result);
}

// An owned compiler stream handle; no handle stands for the empty stream.
// Released exactly once: by the compiler when the handle is passed into an
// operation that takes it, else by the destructor.
class TokenStream {
 public:
  TokenStream() = default;
  explicit TokenStream(uint32_t handle) : handle_(handle) {}
  TokenStream(TokenStream&& other) noexcept : handle_(std::exchange(other.handle_, 0)) {}
  TokenStream& operator=(TokenStream&& other) noexcept;
  ~TokenStream() { reset(); }

  bool empty() const { return handle_ == 0; }
  uint32_t handle() const { return handle_; }
  // Gives up ownership: the caller passes the handle on.
  uint32_t release() { return std::exchange(handle_, 0); }
  TokenStream clone() const;

 private:
  void reset() noexcept;
  uint32_t handle_ = 0;
};

}  // namespace zorvane::bridge
