// A stand-in for the compiler's side of the bridge: a handle store of
// token streams served through compiler_callback, and buffers with the
// host's own reserve and drop functions. It records every call and every
// fault (unknown or released handle, foreign buffer) for the tests.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bridge/abi.h"
#include "tokens/token.h"

namespace zorvane::testing {

using bridge::Buffer;
using bridge::ExpansionRequest;

// Buffers made by the host: grown and freed only by the host's pair.
Buffer host_buffer(const std::vector<uint8_t>& bytes);
bool is_host_buffer(const Buffer& b);
size_t live_host_buffers();
// Frees an answer buffer through its own drop function.
void drop_buffer(Buffer b);
std::vector<uint8_t> bytes_of(const Buffer& b);

class FakeCompiler {
 public:
  uint32_t add_stream(TokenSequence stream);
  const TokenSequence* stream(uint32_t handle) const;
  size_t live_streams() const { return streams_.size(); }

  // The request for an expansion of the stream, with call-site span
  // `call_site` between two other spans.
  ExpansionRequest request(uint32_t input, bool show_panics, uint32_t call_site = 2);
  ExpansionRequest request_with(std::vector<uint8_t> bytes, bool show_panics);

  // Answer the next call of this method with a failure carrying text.
  void fail_next(uint8_t method, std::optional<std::string> text) {
    fail_method_ = method;
    fail_text_ = std::move(text);
  }

  int calls(uint8_t method) const;
  int total_calls() const;
  // Whether every call was handed a buffer that the host made.
  bool only_host_buffers() const { return foreign_buffers_ == 0; }
  const std::vector<std::string>& faults() const { return faults_; }

  static Buffer callback(void* env, Buffer request);

 private:
  Buffer serve(Buffer b);
  std::optional<TokenSequence> take(uint32_t handle);

  std::map<uint32_t, TokenSequence> streams_;
  uint32_t next_handle_ = 1;
  std::map<uint8_t, int> calls_;
  std::vector<std::string> faults_;
  int foreign_buffers_ = 0;
  std::optional<uint8_t> fail_method_;
  std::optional<std::string> fail_text_;
};

}  // namespace zorvane::testing
