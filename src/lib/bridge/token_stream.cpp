#include "bridge/token_stream.h"

#include <string>
#include <utility>
#include <vector>

namespace zorvane::bridge {
namespace {

Delimiter decode_delimiter(Reader& r) {
  uint8_t tag = r.u8();
  if (tag > static_cast<uint8_t>(Delimiter::None)) unreachable_tag();
  return static_cast<Delimiter>(tag);
}

// The compiler's literal kinds, in its tag order; raw kinds carry their
// number of `#` in a following byte.
void decode_lit_kind(Reader& r, Literal& lit) {
  switch (r.u8()) {
    case 0:
      lit.kind = LitKind::Byte;
      return;
    case 1:
      lit.kind = LitKind::Char;
      return;
    case 2:
      lit.kind = LitKind::Integer;
      return;
    case 3:
      lit.kind = LitKind::Float;
      return;
    case 4:
      lit.kind = LitKind::Str;
      return;
    case 5:
      lit.kind = LitKind::StrRaw;
      lit.raw_hashes = r.u8();
      return;
    case 6:
      lit.kind = LitKind::ByteStr;
      return;
    case 7:
      lit.kind = LitKind::ByteStrRaw;
      lit.raw_hashes = r.u8();
      return;
    case 8:
      lit.kind = LitKind::CStr;
      return;
    case 9:
      lit.kind = LitKind::CStrRaw;
      lit.raw_hashes = r.u8();
      return;
    case 10:
      lit.kind = LitKind::Err;
      return;
  }
  unreachable_tag();
}

void encode_lit_kind(Buffer& b, const Literal& lit) {
  uint8_t tag = 10;
  bool raw = false;
  switch (lit.kind) {
    case LitKind::Byte:
      tag = 0;
      break;
    case LitKind::Char:
      tag = 1;
      break;
    case LitKind::Integer:
      tag = 2;
      break;
    case LitKind::Float:
      tag = 3;
      break;
    case LitKind::Str:
      tag = 4;
      break;
    case LitKind::StrRaw:
      tag = 5, raw = true;
      break;
    case LitKind::ByteStr:
      tag = 6;
      break;
    case LitKind::ByteStrRaw:
      tag = 7, raw = true;
      break;
    case LitKind::CStr:
      tag = 8;
      break;
    case LitKind::CStrRaw:
      tag = 9, raw = true;
      break;
    case LitKind::Err:
      tag = 10;
      break;
  }
  put_u8(b, tag);
  if (raw) put_u8(b, lit.raw_hashes);
}

// A group whose contents are still a compiler stream; its place in the
// sequence holds a stand-in until the contents are converted.
struct PendingGroup {
  size_t index;
  uint32_t stream;
  Delimiter delimiter;
  Span open;
  Span close;
  Span entire;
};

// The answer of ts_into_trees. Group streams come back as raw handles
// first and are owned once the whole answer is read.
struct DecodedTrees {
  TokenSequence trees;
  std::vector<PendingGroup> groups;
};

DecodedTrees decode_trees(Reader& r) {
  DecodedTrees out;
  uint64_t count = r.u64();
  // Each tree takes at least six bytes, which bounds a bogus count.
  out.trees.reserve(static_cast<size_t>(std::min<uint64_t>(count, r.remaining() / 6)));
  for (uint64_t i = 0; i < count; ++i) {
    switch (static_cast<TreeTag>(r.u8())) {
      case TreeTag::Group: {
        Delimiter delimiter = decode_delimiter(r);
        uint32_t stream = r.option_is_some() ? r.handle() : 0;
        Span open{r.handle()};
        Span close{r.handle()};
        Span entire{r.handle()};
        if (stream == 0) {
          out.trees.push(Group(delimiter, TokenSequence(), open, close, entire));
        } else {
          out.groups.push_back({out.trees.size(), stream, delimiter, open, close, entire});
          out.trees.push(Punct{});
        }
        break;
      }
      case TreeTag::Punct: {
        Punct p;
        p.ch = static_cast<char>(r.u8());
        p.spacing = r.boolean() ? Spacing::Joint : Spacing::Alone;
        p.span = Span{r.handle()};
        out.trees.push(p);
        break;
      }
      case TreeTag::Ident: {
        Ident id;
        id.text = r.str();
        id.is_raw = r.boolean();
        id.span = Span{r.handle()};
        out.trees.push(std::move(id));
        break;
      }
      case TreeTag::Literal: {
        Literal lit;
        decode_lit_kind(r, lit);
        lit.symbol = r.str();
        if (r.option_is_some()) lit.suffix = r.str();
        lit.span = Span{r.handle()};
        out.trees.push(std::move(lit));
        break;
      }
      default:
        unreachable_tag();
    }
  }
  return out;
}

void encode_span(Buffer& b, Span s) { put_u32(b, s.handle); }

// Writes one tree; a group's contents are the next of the prepared streams.
void encode_tree(Buffer& b, const TokenTree& tree, std::vector<TokenStream>::iterator& streams) {
  if (const Group* g = tree.group()) {
    put_u8(b, static_cast<uint8_t>(TreeTag::Group));
    put_u8(b, static_cast<uint8_t>(g->delimiter));
    if (g->contents().empty()) {
      put_u8(b, 1);
    } else {
      // The handle passes to the compiler with the call.
      put_u8(b, 0);
      put_u32(b, (streams++)->release());
    }
    encode_span(b, g->open);
    encode_span(b, g->close);
    encode_span(b, g->entire);
  } else if (const Punct* p = tree.punct()) {
    put_u8(b, static_cast<uint8_t>(TreeTag::Punct));
    put_u8(b, static_cast<uint8_t>(p->ch));
    put_u8(b, p->spacing == Spacing::Joint ? 1 : 0);
    encode_span(b, p->span);
  } else if (const Ident* id = tree.ident()) {
    put_u8(b, static_cast<uint8_t>(TreeTag::Ident));
    put_str(b, id->text);
    put_u8(b, id->is_raw ? 1 : 0);
    encode_span(b, id->span);
  } else {
    const Literal* lit = tree.literal();
    put_u8(b, static_cast<uint8_t>(TreeTag::Literal));
    encode_lit_kind(b, *lit);
    put_str(b, lit->symbol);
    if (lit->suffix.empty()) {
      put_u8(b, 1);
    } else {
      put_u8(b, 0);
      put_str(b, lit->suffix);
    }
    encode_span(b, lit->span);
  }
}

}  // namespace

TokenSequence into_sequence(TokenStream stream) {
  if (stream.empty()) return {};
  DecodedTrees decoded = call_method(
      Method::TsIntoTrees, [&](Buffer& b) { put_u32(b, stream.release()); },
      [](Reader& r) { return decode_trees(r); });

  // Own every group stream before converting any, so a panic in one
  // releases the rest.
  std::vector<TokenStream> streams;
  streams.reserve(decoded.groups.size());
  for (const PendingGroup& g : decoded.groups) streams.emplace_back(g.stream);

  auto& trees = decoded.trees.trees();
  for (size_t i = 0; i < streams.size(); ++i) {
    const PendingGroup& g = decoded.groups[i];
    trees[g.index] = TokenTree(
        Group(g.delimiter, into_sequence(std::move(streams[i])), g.open, g.close, g.entire));
  }
  return std::move(decoded.trees);
}

TokenStream from_sequence(const TokenSequence& sequence) {
  if (sequence.empty()) return {};
  // Groups' contents first: each becomes a stream that the call below
  // passes on to the compiler.
  std::vector<TokenStream> streams;
  for (const TokenTree& tree : sequence) {
    if (const Group* g = tree.group(); g != nullptr && !g->contents().empty()) {
      streams.push_back(from_sequence(g->contents()));
    }
  }
  auto next = streams.begin();
  return TokenStream(call_method(
      Method::TsConcatTrees,
      [&](Buffer& b) {
        put_u8(b, 1);  // no base stream
        put_u64(b, sequence.size());
        for (const TokenTree& tree : sequence) encode_tree(b, tree, next);
      },
      [](Reader& r) { return r.handle(); }));
}

}  // namespace zorvane::bridge
