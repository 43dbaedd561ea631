// Encoding of values in bridge buffers: little-endian integers, strings as
// a 64-bit length and their UTF-8 bytes, enums as one tag byte, handles as
// nonzero 32-bit numbers.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "bridge/buffer.h"

namespace zorvane::bridge {

// The operations of the compiler's bridge, numbered as the compiler numbers
// them; only those the library calls are listed.
enum class Method : uint8_t {
  TsDrop = 5,
  TsClone = 6,
  TsConcatTrees = 12,
  TsIntoTrees = 14,
};

// Tags of the encoded token-tree variants.
enum class TreeTag : uint8_t { Group = 0, Punct = 1, Ident = 2, Literal = 3 };

// Reads encoded values; running past the end or reading a zero handle
// panics with the runtime's messages for those faults.
class Reader {
 public:
  explicit Reader(std::span<const uint8_t> bytes) : p_(bytes.data()), left_(bytes.size()) {}

  uint8_t u8();
  bool boolean();
  uint32_t u32();
  uint64_t u64();
  uint32_t handle();
  std::string_view str();
  // Some(x) is tag 0, None tag 1.
  bool option_is_some();

  size_t remaining() const { return left_; }

 private:
  const uint8_t* take(uint64_t n);

  const uint8_t* p_;
  size_t left_;
};

inline void put_u8(Buffer& b, uint8_t v) { b.push(v); }
void put_u32(Buffer& b, uint32_t v);
void put_u64(Buffer& b, uint64_t v);
void put_str(Buffer& b, std::string_view s);

[[noreturn]] void unreachable_tag();

}  // namespace zorvane::bridge
