/*
 * Grows, hands over and frees the byte storage that both sides of the bridge write into. Growth
 * and release go through the function pointers held in the buffer, so the library's malloc-based
 * pair serves the buffers that start from make(). A capacity of 0 marks a buffer that owns no
 * storage.
 */
#include "bridge/buffer.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "runtime/panic.h"
#include "runtime/stderr.h"

namespace zorvane::bridge {
namespace {

// Storage of every empty library buffer: never written, never freed.
uint8_t empty_storage;

extern "C" Buffer library_reserve(Buffer b, size_t additional);
extern "C" void library_drop(Buffer b);

[[noreturn]] void allocation_failed(size_t size) {
  write_stderr("memory allocation of " + std::to_string(size) + " bytes failed\n");
  std::abort();
}

extern "C" Buffer library_reserve(Buffer b, size_t additional) {
  if (b.capacity - b.len >= additional) return b;
  size_t needed = b.len + additional;
  if (needed < b.len) allocation_failed(SIZE_MAX);
  // Doubles, but never below the need or 64: capacity 64 with len 60 and 10 more gives 128, an
  // empty buffer asked for 200 gives 200.
  size_t capacity = b.capacity * 2;
  if (capacity < needed) capacity = needed;
  if (capacity < 64) capacity = 64;
  // At capacity 0 data may point at empty_storage, which realloc must not be given.
  void* data = b.capacity == 0 ? std::malloc(capacity) : std::realloc(b.data, capacity);
  if (data == nullptr) allocation_failed(capacity);
  b.data = static_cast<uint8_t*>(data);
  b.capacity = capacity;
  return b;
}

extern "C" void library_drop(Buffer b) {
  if (b.capacity != 0) std::free(b.data);
}

}  // namespace

Buffer Buffer::make() { return Buffer{&empty_storage, 0, 0, library_reserve, library_drop}; }

Buffer Buffer::take() {
  Buffer out = *this;
  *this = make();
  return out;
}

void Buffer::release() {
  Buffer b = take();
  b.drop(b);
}

void Buffer::extend(const void* bytes, size_t n) {
  if (capacity - len < n) grow(n);
  if (n != 0) std::memcpy(data + len, bytes, n);
  len += n;
}

void Buffer::grow(size_t additional) {
  // Taking first leaves no second alias here to storage that reserve may move or free.
  Buffer b = take();
  *this = b.reserve(b, additional);
  // Writing past what the reserve function handed back would corrupt the
  // other side's heap.
  if (capacity < len || capacity - len < additional) {
    panic_static("buffer reserve function returned too little room");
  }
}

}  // namespace zorvane::bridge
