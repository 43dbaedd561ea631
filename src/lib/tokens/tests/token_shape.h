// A compact one-line form of token trees without spans, for test tables:
// identifiers as written (`r#x` when raw), punctuation as `p:=` when alone
// and `p:=J` when joint, literals as `Kind(symbol)` or `Kind(symbol|suffix)`
// with `Kind#N` for N raw hashes, groups as their delimiters around their
// contents (`«...»` for an invisible group).
#pragma once

#include <string>

#include "tokens/print.h"
#include "tokens/token.h"

namespace zorvane::testing {

inline const char* lit_kind_name(LitKind k) {
  switch (k) {
    case LitKind::Byte:
      return "Byte";
    case LitKind::Char:
      return "Char";
    case LitKind::Integer:
      return "Int";
    case LitKind::Float:
      return "Float";
    case LitKind::Str:
      return "Str";
    case LitKind::StrRaw:
      return "StrRaw";
    case LitKind::ByteStr:
      return "ByteStr";
    case LitKind::ByteStrRaw:
      return "ByteStrRaw";
    case LitKind::CStr:
      return "CStr";
    case LitKind::CStrRaw:
      return "CStrRaw";
    case LitKind::Err:
      break;
  }
  return "Err";
}

inline void append_shape(std::string& out, const TokenSequence& tokens) {
  bool first = true;
  for (const TokenTree& tree : tokens) {
    if (!first) out += ' ';
    first = false;
    if (const Ident* id = tree.ident()) {
      if (id->is_raw) out += "r#";
      out += id->text;
    } else if (const Punct* p = tree.punct()) {
      out += "p:";
      out += p->ch;
      if (p->spacing == Spacing::Joint) out += 'J';
    } else if (const Literal* lit = tree.literal()) {
      out += lit_kind_name(lit->kind);
      if (lit->raw_hashes != 0) out += "#" + std::to_string(lit->raw_hashes);
      out += '(';
      out += lit->symbol;
      if (!lit->suffix.empty()) out += "|" + lit->suffix;
      out += ')';
    } else if (const Group* g = tree.group()) {
      out += printed_open(g->delimiter);
      append_shape(out, g->contents());
      out += printed_close(g->delimiter);
    }
  }
}

inline std::string shape(const TokenSequence& tokens) {
  std::string out;
  append_shape(out, tokens);
  return out;
}

}  // namespace zorvane::testing
