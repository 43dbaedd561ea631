/*
 * Puts literals back into source form, builds groups around shared contents, and answers for spans
 * and delimiter text. The printers and the test helpers rely on these functions.
 */
#include "tokens/token.h"

namespace zorvane {

// Pastes the symbol unchanged, so it must already be escaped. Hashes count only for raw kinds: `a`
// with two hashes and the suffix `sfx` gives `r##"a"##sfx`.
std::string Literal::text() const {
  std::string hashes(raw_hashes, '#');
  switch (kind) {
    case LitKind::Byte:
      return "b'" + symbol + "'" + suffix;
    case LitKind::Char:
      return "'" + symbol + "'" + suffix;
    case LitKind::Str:
      return "\"" + symbol + "\"" + suffix;
    case LitKind::StrRaw:
      return "r" + hashes + "\"" + symbol + "\"" + hashes + suffix;
    case LitKind::ByteStr:
      return "b\"" + symbol + "\"" + suffix;
    case LitKind::ByteStrRaw:
      return "br" + hashes + "\"" + symbol + "\"" + hashes + suffix;
    case LitKind::CStr:
      return "c\"" + symbol + "\"" + suffix;
    case LitKind::CStrRaw:
      return "cr" + hashes + "\"" + symbol + "\"" + hashes + suffix;
    case LitKind::Integer:
    case LitKind::Float:
    case LitKind::Err:
      break;
  }
  return symbol + suffix;
}

// An empty group still gets a sequence, because contents() dereferences the pointer unchecked.
// Moving from a group leaves that pointer null, so its contents must not be read afterwards.
Group::Group() : stream(std::make_shared<const TokenSequence>()) {}

Group::Group(Delimiter d, TokenSequence contents, Span o, Span c, Span e)
    : delimiter(d),
      stream(std::make_shared<const TokenSequence>(std::move(contents))),
      open(o),
      close(c),
      entire(e) {}

Group::Group(Delimiter d, TokenSequence contents, Span span)
    : Group(d, std::move(contents), span, span, span) {}

Span TokenTree::span() const {
  return std::visit(
      [](const auto& t) -> Span {
        // Must be `if constexpr`: Group has no member `span`, so a plain `if` would not compile.
        if constexpr (std::is_same_v<std::decay_t<decltype(t)>, Group>) {
          return t.entire;
        } else {
          return t.span;
        }
      },
      v_);
}

// Takes a copy or a moved sequence, as the caller chooses, and keeps the order. An empty target
// takes over the whole vector without moving single trees.
void TokenSequence::append(TokenSequence other) {
  if (trees_.empty()) {
    trees_ = std::move(other.trees_);
    return;
  }
  trees_.reserve(trees_.size() + other.trees_.size());
  for (auto& t : other.trees_) trees_.push_back(std::move(t));
}

// An invisible group has no text here; printed_open puts `«` in its place.
std::string_view open_text(Delimiter d) {
  switch (d) {
    case Delimiter::Parenthesis:
      return "(";
    case Delimiter::Brace:
      return "{";
    case Delimiter::Bracket:
      return "[";
    case Delimiter::None:
      break;
  }
  return "";
}

std::string_view close_text(Delimiter d) {
  switch (d) {
    case Delimiter::Parenthesis:
      return ")";
    case Delimiter::Brace:
      return "}";
    case Delimiter::Bracket:
      return "]";
    case Delimiter::None:
      break;
  }
  return "";
}

}  // namespace zorvane
