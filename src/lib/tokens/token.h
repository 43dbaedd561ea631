// Token trees as the compiler's procedural-macro interface has them.
//
// A TokenSequence is the library-side copy of a compiler TokenStream: the
// parser walks it, the quasi-quotation builder appends to it, and the bridge
// converts it to and from compiler streams. Spans are opaque handles that
// the compiler hands out; this layer never interprets them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace zorvane {

// An opaque span handle. The compiler never hands out 0.
struct Span {
  uint32_t handle = 0;
  friend bool operator==(Span, Span) = default;
};

enum class Delimiter : uint8_t { Parenthesis, Brace, Bracket, None };

// Joint: the next token is punctuation written directly after this one.
enum class Spacing : uint8_t { Joint, Alone };

// The literal kinds of the compiler's interface. Raw forms carry their
// number of `#` marks in Literal::raw_hashes.
enum class LitKind : uint8_t {
  Byte,
  Char,
  Integer,
  Float,
  Str,
  StrRaw,
  ByteStr,
  ByteStrRaw,
  CStr,
  CStrRaw,
  Err,
};

class TokenSequence;

struct Ident {
  std::string text;  // without the `r#` of a raw identifier
  bool is_raw = false;
  Span span;
};

struct Punct {
  char ch = 0;  // one ASCII punctuation character
  Spacing spacing = Spacing::Alone;
  Span span;
};

// A literal split the way the compiler's interface splits it: the text
// between the quotes (or the digits), and the suffix after them.
struct Literal {
  LitKind kind = LitKind::Err;
  uint8_t raw_hashes = 0;  // only for StrRaw, ByteStrRaw, CStrRaw
  std::string symbol;
  std::string suffix;  // empty: no suffix
  Span span;

  // The literal's whole text as the compiler's interface prints it,
  // e.g. `b"ab"`, `r#"x"#`, `'a'`, `10usize`.
  std::string text() const;
};

struct Group {
  Delimiter delimiter = Delimiter::None;
  // Contents are shared and immutable once the group is made, so copying a
  // group (and with it a whole tree) is cheap.
  std::shared_ptr<const TokenSequence> stream;
  Span open;
  Span close;
  Span entire;

  Group();
  Group(Delimiter d, TokenSequence contents, Span open, Span close, Span entire);
  Group(Delimiter d, TokenSequence contents, Span span);  // one span for all three

  const TokenSequence& contents() const { return *stream; }
};

class TokenTree {
 public:
  using Variant = std::variant<Group, Ident, Punct, Literal>;

  TokenTree(Group g) : v_(std::move(g)) {}
  TokenTree(Ident i) : v_(std::move(i)) {}
  TokenTree(Punct p) : v_(std::move(p)) {}
  TokenTree(Literal l) : v_(std::move(l)) {}

  bool is_group() const { return std::holds_alternative<Group>(v_); }
  bool is_ident() const { return std::holds_alternative<Ident>(v_); }
  bool is_punct() const { return std::holds_alternative<Punct>(v_); }
  bool is_literal() const { return std::holds_alternative<Literal>(v_); }

  const Group* group() const { return std::get_if<Group>(&v_); }
  const Ident* ident() const { return std::get_if<Ident>(&v_); }
  const Punct* punct() const { return std::get_if<Punct>(&v_); }
  const Literal* literal() const { return std::get_if<Literal>(&v_); }

  // The tree's own span; a group's whole span.
  Span span() const;

  const Variant& variant() const { return v_; }
  Variant& variant() { return v_; }

 private:
  Variant v_;
};

class TokenSequence {
 public:
  TokenSequence() = default;
  explicit TokenSequence(std::vector<TokenTree> trees) : trees_(std::move(trees)) {}

  void push(TokenTree t) { trees_.push_back(std::move(t)); }
  // A token made in place, without a TokenTree to move from.
  template <typename Token>
  requires std::is_constructible_v<TokenTree::Variant, Token&&> &&
      (!std::is_same_v<std::remove_cvref_t<Token>, TokenTree>)void push(Token&& token) {
    trees_.emplace_back(std::forward<Token>(token));
  }
  void append(TokenSequence other);
  void reserve(size_t n) { trees_.reserve(n); }

  size_t size() const { return trees_.size(); }
  bool empty() const { return trees_.empty(); }
  const TokenTree& operator[](size_t i) const { return trees_[i]; }
  auto begin() const { return trees_.begin(); }
  auto end() const { return trees_.end(); }

  const std::vector<TokenTree>& trees() const { return trees_; }
  std::vector<TokenTree>& trees() { return trees_; }

 private:
  std::vector<TokenTree> trees_;
};

// Text of the delimiters: "(" ")", "{" "}", "[" "]", "" "".
std::string_view open_text(Delimiter d);
std::string_view close_text(Delimiter d);

}  // namespace zorvane
