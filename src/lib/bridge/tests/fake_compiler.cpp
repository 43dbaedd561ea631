/*
 * Plays the compiler's side of the bridge for tests: it builds requests, answers callbacks and
 * records faults. Token streams live in a map under rising numbers, and an operation that consumes
 * a stream removes it, so a second use is noticed. serve() decodes a request, carries it out on
 * the map and writes the answer into the same buffer. Host storage is tracked in a locked set,
 * which exposes a block freed twice or passed to the wrong allocator.
 */
#include "bridge/tests/fake_compiler.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <stdexcept>

namespace zorvane::testing {
namespace {

// Host buffers may be made and freed on several threads at once.
std::mutex host_lock;

// Addresses of host blocks not yet freed. Callers hold host_lock, as this function does not take
// it.
std::set<void*>& host_allocations() {
  static std::set<void*> live;
  return live;
}

extern "C" Buffer host_reserve(Buffer b, size_t additional) {
  std::lock_guard lock(host_lock);
  // Each call moves the bytes to a new block, even when room remains, so a data pointer kept
  // across a call goes stale. Len 5 with 10 more gives a capacity of 31.
  size_t capacity = b.len + additional + 16;
  void* data = std::malloc(capacity);
  if (b.len != 0) std::memcpy(data, b.data, b.len);
  // An address missing from the set was freed already or came from another allocator, so the
  // process stops before free() sees it.
  if (b.capacity != 0) {
    if (host_allocations().erase(b.data) == 0) std::abort();
    std::free(b.data);
  }
  host_allocations().insert(data);
  b.data = static_cast<uint8_t*>(data);
  b.capacity = capacity;
  return b;
}

extern "C" void host_drop(Buffer b) {
  if (b.capacity == 0) return;
  std::lock_guard lock(host_lock);
  // A buffer that the host did not make must never reach its drop.
  if (host_allocations().erase(b.data) == 0) std::abort();
  std::free(b.data);
}

// The host's own encoding, written apart from the library's.
struct Out {
  // A reference, so storage replaced in bytes() is what serve() returns.
  Buffer& b;
  void bytes(const void* p, size_t n) {
    if (b.capacity - b.len < n) b = b.reserve(b, n);
    std::memcpy(b.data + b.len, p, n);
    b.len += n;
  }
  void u8(uint8_t v) { bytes(&v, 1); }
  void u32(uint32_t v) {
    uint8_t x[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    bytes(x, 4);
  }
  void u64(uint64_t v) {
    uint8_t x[8];
    for (int i = 0; i < 8; ++i) x[i] = uint8_t(v >> (8 * i));
    bytes(x, 8);
  }
  void str(std::string_view s) {
    u64(s.size());
    bytes(s.data(), s.size());
  }
};

// Reads a request front to back; take() checks the length first and throws rather than read past
// the end.
struct In {
  const uint8_t* p;
  size_t n;
  const uint8_t* take(size_t k) {
    if (k > n) throw std::runtime_error("request ends early");
    const uint8_t* at = p;
    p += k;
    n -= k;
    return at;
  }
  uint8_t u8() { return *take(1); }
  uint32_t u32() {
    const uint8_t* x = take(4);
    return uint32_t{x[0]} | uint32_t{x[1]} << 8 | uint32_t{x[2]} << 16 | uint32_t{x[3]} << 24;
  }
  uint64_t u64() {
    const uint8_t* x = take(8);
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = v << 8 | x[i];
    return v;
  }
  std::string str() {
    size_t len = static_cast<size_t>(u64());
    const uint8_t* x = take(len);
    return std::string(reinterpret_cast<const char*>(x), len);
  }
};

constexpr uint8_t kTsDrop = 5, kTsClone = 6, kTsConcatTrees = 12, kTsIntoTrees = 14;

}  // namespace

Buffer host_buffer(const std::vector<uint8_t>& bytes) {
  Buffer b{nullptr, 0, 0, host_reserve, host_drop};
  // Even an empty vector gets a block of 16 bytes, so the buffer counts as live until it is
  // dropped.
  b = host_reserve(b, bytes.size());
  if (!bytes.empty()) std::memcpy(b.data, bytes.data(), bytes.size());
  b.len = bytes.size();
  return b;
}

bool is_host_buffer(const Buffer& b) {
  std::lock_guard lock(host_lock);
  // Both function pointers must match and, where there is capacity, the block must still be live,
  // so an alias of freed storage fails too.
  return b.reserve == host_reserve && b.drop == host_drop &&
         (b.capacity == 0 || host_allocations().count(b.data) == 1);
}

size_t live_host_buffers() {
  std::lock_guard lock(host_lock);
  return host_allocations().size();
}

void drop_buffer(Buffer b) { b.drop(b); }

std::vector<uint8_t> bytes_of(const Buffer& b) { return {b.data, b.data + b.len}; }

uint32_t FakeCompiler::add_stream(TokenSequence stream) {
  // The counter only moves up, so a released handle stays unknown instead of naming a newer
  // stream.
  uint32_t h = next_handle_++;
  streams_.emplace(h, std::move(stream));
  return h;
}

const TokenSequence* FakeCompiler::stream(uint32_t handle) const {
  auto it = streams_.find(handle);
  return it == streams_.end() ? nullptr : &it->second;
}

// Removes the stream from the store. An unknown or already consumed number is recorded as a fault
// and gives nullopt, so serve() can still send an answer.
std::optional<TokenSequence> FakeCompiler::take(uint32_t handle) {
  auto it = streams_.find(handle);
  if (it == streams_.end()) {
    faults_.push_back("unknown or released stream handle " + std::to_string(handle));
    return std::nullopt;
  }
  TokenSequence s = std::move(it->second);
  streams_.erase(it);
  return s;
}

ExpansionRequest FakeCompiler::request(uint32_t input, bool show_panics, uint32_t call_site) {
  std::vector<uint8_t> bytes;
  // The three spans in the order run_client reads them, then the input. A call_site of 10 gives 9,
  // 10, 11, so swapped spans can be told apart; it must be at least 2, because the library panics
  // on a zero handle.
  for (uint32_t v : {call_site - 1, call_site, call_site + 1, input}) {
    for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(v >> (8 * i)));
  }
  return request_with(std::move(bytes), show_panics);
}

ExpansionRequest FakeCompiler::request_with(std::vector<uint8_t> bytes, bool show_panics) {
  ExpansionRequest r{};
  r.input = host_buffer(bytes);
  r.callback = &FakeCompiler::callback;
  // callback() casts this pointer back, so the object must stay at its address until the expansion
  // ends.
  r.callback_env = this;
  r.show_panics = show_panics ? 1 : 0;
  return r;
}

int FakeCompiler::calls(uint8_t method) const {
  auto it = calls_.find(method);
  return it == calls_.end() ? 0 : it->second;
}

int FakeCompiler::total_calls() const {
  int n = 0;
  for (auto& [m, c] : calls_) n += c;
  return n;
}

Buffer FakeCompiler::callback(void* env, Buffer request) {
  return static_cast<FakeCompiler*>(env)->serve(request);
}

namespace {

// Writes a count, then each tree as a tag byte and its fields. Group contents are not written
// inline: a non-empty group adds a new stream to the store and sends its handle, which the
// receiver then has to consume or drop. Nested groups are encoded only when that stream is itself
// opened.
void encode_trees(Out& out, const TokenSequence& trees, FakeCompiler& store) {
  out.u64(trees.size());
  for (const TokenTree& t : trees) {
    if (const Group* g = t.group()) {
      out.u8(0);
      out.u8(static_cast<uint8_t>(g->delimiter));
      // Like the compiler: an empty group has no stream.
      if (g->contents().empty()) {
        out.u8(1);
      } else {
        out.u8(0);
        out.u32(store.add_stream(g->contents()));
      }
      out.u32(g->open.handle);
      out.u32(g->close.handle);
      out.u32(g->entire.handle);
    } else if (const Punct* p = t.punct()) {
      out.u8(1);
      out.u8(static_cast<uint8_t>(p->ch));
      out.u8(p->spacing == Spacing::Joint);
      out.u32(p->span.handle);
    } else if (const Ident* id = t.ident()) {
      out.u8(2);
      out.str(id->text);
      out.u8(id->is_raw);
      out.u32(id->span.handle);
    } else {
      const Literal* l = t.literal();
      out.u8(3);
      out.u8(static_cast<uint8_t>(l->kind));
      // The hash count is present for raw kinds alone, so a reader must look at the kind before it
      // goes on to the symbol.
      if (l->kind == LitKind::StrRaw || l->kind == LitKind::ByteStrRaw ||
          l->kind == LitKind::CStrRaw) {
        out.u8(l->raw_hashes);
      }
      out.str(l->symbol);
      if (l->suffix.empty()) {
        out.u8(1);
      } else {
        out.u8(0);
        out.str(l->suffix);
      }
      out.u32(l->span.handle);
    }
  }
}

}  // namespace

// Takes over b and returns it as the answer, possibly with new storage. The request is copied out
// first because the answer overwrites the same bytes.
Buffer FakeCompiler::serve(Buffer b) {
  if (!is_host_buffer(b)) ++foreign_buffers_;
  std::vector<uint8_t> request = bytes_of(b);
  In in{request.data(), request.size()};
  uint8_t method = in.u8();
  ++calls_[method];
  b.len = 0;
  Out out{b};

  if (fail_method_ == method) {
    // The failure is spent after one call. The request's arguments are not acted on, so a stream
    // it names stays in the store.
    fail_method_.reset();
    out.u8(1);
    if (fail_text_) {
      out.u8(0);
      out.str(*fail_text_);
    } else {
      out.u8(1);
    }
    return b;
  }

  switch (method) {
    case kTsDrop:
      take(in.u32());
      out.u8(0);
      break;
    case kTsClone: {
      uint32_t h = in.u32();
      const TokenSequence* s = stream(h);
      if (s == nullptr) faults_.push_back("clone of unknown handle");
      out.u8(0);
      // An unknown handle still gets a new empty stream, so the expansion can go on while the
      // fault stays on record.
      out.u32(add_stream(s ? *s : TokenSequence()));
      break;
    }
    case kTsIntoTrees: {
      // The stream has left the map before encoding starts, so encode_trees may add group streams
      // to the map as it walks the trees.
      auto s = take(in.u32());
      out.u8(0);
      encode_trees(out, s ? *s : TokenSequence(), *this);
      break;
    }
    case kTsConcatTrees: {
      // Tag 1 is None in the bridge's option encoding: there is no stream to append to.
      if (in.u8() != 1) faults_.push_back("concat with a base stream");
      uint64_t count = in.u64();
      TokenSequence result;
      for (uint64_t i = 0; i < count; ++i) {
        switch (in.u8()) {
          case 0: {
            auto delimiter = static_cast<Delimiter>(in.u8());
            TokenSequence contents;
            if (in.u8() == 0) {
              auto s = take(in.u32());
              if (s) contents = std::move(*s);
            }
            Span open{in.u32()}, close{in.u32()}, entire{in.u32()};
            result.push(Group(delimiter, std::move(contents), open, close, entire));
            break;
          }
          case 1: {
            Punct p;
            p.ch = static_cast<char>(in.u8());
            p.spacing = in.u8() ? Spacing::Joint : Spacing::Alone;
            p.span = Span{in.u32()};
            result.push(p);
            break;
          }
          case 2: {
            Ident id;
            id.text = in.str();
            id.is_raw = in.u8() != 0;
            id.span = Span{in.u32()};
            result.push(std::move(id));
            break;
          }
          case 3: {
            Literal l;
            l.kind = static_cast<LitKind>(in.u8());
            if (l.kind == LitKind::StrRaw || l.kind == LitKind::ByteStrRaw ||
                l.kind == LitKind::CStrRaw) {
              l.raw_hashes = in.u8();
            }
            l.symbol = in.str();
            if (in.u8() == 0) l.suffix = in.str();
            l.span = Span{in.u32()};
            result.push(std::move(l));
            break;
          }
          default:
            faults_.push_back("bad tree tag");
            // With an unknown tag the size of its fields is unknown too, so decoding stops. The
            // answer has no bytes, and the library's reader panics on its missing first tag.
            return b;
        }
      }
      out.u8(0);
      out.u32(add_stream(std::move(result)));
      break;
    }
    default:
      faults_.push_back("unexpected method " + std::to_string(method));
  }
  return b;
}

}  // namespace zorvane::testing
