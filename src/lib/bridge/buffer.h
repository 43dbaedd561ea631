// The byte buffer that crosses the library boundary. It carries its own
// grow and release functions, so whichever side made a buffer, its storage
// is always grown and freed by the allocator that made it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace zorvane::bridge {

struct Buffer;

extern "C" {
using BufferReserveFn = Buffer (*)(Buffer buffer, size_t additional);
using BufferDropFn = void (*)(Buffer buffer);
}

// Laid out and passed exactly as the compiler's side has it: 40 bytes,
// trivially copyable so it travels in memory by value. Copies alias the
// same storage; the owner releases it once with release().
struct Buffer {
  uint8_t* data;
  size_t len;
  size_t capacity;
  BufferReserveFn reserve;
  BufferDropFn drop;

  // An empty buffer with the library's own functions; it owns no storage.
  static Buffer make();

  std::span<const uint8_t> bytes() const { return {data, len}; }

  void clear() { len = 0; }
  // Moves the buffer out, leaving an empty library buffer in its place.
  Buffer take();
  // Releases the storage through the buffer's own drop function and leaves
  // an empty library buffer.
  void release();

  void push(uint8_t byte) {
    if (len == capacity) grow(1);
    data[len++] = byte;
  }
  void extend(const void* bytes, size_t n);

 private:
  void grow(size_t additional);
};

static_assert(sizeof(Buffer) == 40);

}  // namespace zorvane::bridge
