/*
 * Decodes and encodes the bridge's values byte by byte, so the result does not depend on host byte
 * order or alignment. Multi-byte reads go through take(), which checks the length before it moves
 * the cursor. Strings come back as views into the buffer and last only as long as its bytes do.
 */
#include "bridge/rpc.h"

#include <cstring>
#include <string>

#include "runtime/panic.h"

namespace zorvane::bridge {

const uint8_t* Reader::take(uint64_t n) {
  if (n > left_) {
    panic_owned("range end index " + std::to_string(n) + " out of range for slice of length " +
                std::to_string(left_));
  }
  const uint8_t* at = p_;
  p_ += n;
  left_ -= n;
  return at;
}

uint8_t Reader::u8() {
  // Checked apart from take(), whose panic text is a different one.
  if (left_ == 0) panic_static("index out of bounds: the len is 0 but the index is 0");
  --left_;
  return *p_++;
}

bool Reader::boolean() {
  switch (u8()) {
    case 0:
      return false;
    case 1:
      return true;
  }
  unreachable_tag();
}

uint32_t Reader::u32() {
  const uint8_t* at = take(4);
  return uint32_t{at[0]} | uint32_t{at[1]} << 8 | uint32_t{at[2]} << 16 | uint32_t{at[3]} << 24;
}

uint64_t Reader::u64() {
  const uint8_t* at = take(8);
  uint64_t v = 0;
  // Starts at the highest byte: the bytes 2, 1 and six zeros give 1 * 256 + 2 = 258.
  for (int i = 7; i >= 0; --i) v = v << 8 | at[i];
  return v;
}

uint32_t Reader::handle() {
  uint32_t h = u32();
  if (h == 0) panic_static("called `Option::unwrap()` on a `None` value");
  return h;
}

std::string_view Reader::str() {
  uint64_t n = u64();
  const uint8_t* at = take(static_cast<size_t>(n));
  return {reinterpret_cast<const char*>(at), static_cast<size_t>(n)};
}

// The tag values run opposite to boolean(), where 0 means false, so the two readers are not
// interchangeable.
bool Reader::option_is_some() {
  switch (u8()) {
    case 0:
      return true;
    case 1:
      return false;
  }
  unreachable_tag();
}

void put_u32(Buffer& b, uint32_t v) {
  // Lowest byte first: 0x01020304 goes out as 4, 3, 2, 1.
  uint8_t bytes[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
  b.extend(bytes, 4);
}

void put_u64(Buffer& b, uint64_t v) {
  uint8_t bytes[8];
  for (int i = 0; i < 8; ++i) bytes[i] = uint8_t(v >> (8 * i));
  b.extend(bytes, 8);
}

void put_str(Buffer& b, std::string_view s) {
  put_u64(b, s.size());
  b.extend(s.data(), s.size());
}

void unreachable_tag() { panic_static("internal error: entered unreachable code"); }

}  // namespace zorvane::bridge
