// The parser's view of its input.
//
// A `TokenBuffer` flattens a `TokenSequence` once per parse: each group is
// an entry followed by its contents and an end entry, and the two know each
// other, so skipping or entering a group costs nothing. A `ParseCursor` is
// a cheap copyable position in that buffer together with the end of the
// scope it may read (the whole input, or one group's contents) and the
// scope's span, which errors at the end of the scope stand at. Copying a
// cursor forks it for looking ahead.
//
// Invisible groups (delimiter None) are transparent to every peek at the
// next identifier, punctuation, lifetime or literal: the peek steps into
// them, and the end of such a group is passed as if it were not there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "syntax/ast_token.h"
#include "syntax/error.h"
#include "tokens/token.h"

namespace zorvane {

class TokenBuffer {
 public:
  struct Entry {
    enum class Kind : uint8_t { Ident, Punct, Literal, Group, End };
    Kind kind;
    // The token; for an end entry, the group it closes (null at the end of
    // the whole input).
    const TokenTree* tree;
    // Group: distance to its end entry; End: distance back to its group.
    int32_t link;
    // A group with delimiter None, which peeks look through.
    bool invisible = false;
  };

  // The buffer points into `tokens`, which must outlive it.
  explicit TokenBuffer(const TokenSequence& tokens);
  TokenBuffer(const TokenBuffer&) = delete;
  TokenBuffer& operator=(const TokenBuffer&) = delete;

  const Entry* begin() const { return data_; }
  const Entry* end_entry() const { return data_ + size_ - 1; }

 private:
  void push(const Entry& entry) {
    if (size_ == capacity_) grow(2 * capacity_);
    data_[size_++] = entry;
  }
  void grow(size_t capacity);

  // Small inputs (a match arm) need no allocation.
  static constexpr size_t kNear = 16;
  Entry near_[kNear];
  std::vector<Entry> far_;
  Entry* data_ = near_;
  size_t size_ = 0;
  size_t capacity_ = kNear;
};

// State shared by all cursors of one parse.
struct ParseState {
  // The first group given up with tokens unread ("group leftover").
  std::optional<SyntaxError> leftover;
  // Nesting depth of the recursive descent.
  uint32_t depth = 0;
  // The lowest stack address the recursion may reach; zero where the
  // thread's stack bounds are unknown, and then the depth is bounded by
  // kFallbackMaxDepth instead. The parse may use half of the stack left
  // below it (less kStackMargin, which the error path and the callers
  // keep): the other half is for the walks over the tree that follow it
  // from the same depth (printing, release), which take more stack per
  // level than the parser for some forms.
  uintptr_t stack_floor = parse_stack_floor();

  static constexpr size_t kStackMargin = size_t{256} << 10;
  static constexpr uint32_t kFallbackMaxDepth = 300;

  // The low end of the calling thread's stack plus kStackMargin, found
  // once per thread; zero if unknown.
  static uintptr_t thread_stack_floor();
  // The floor for a parse that starts here.
  static uintptr_t parse_stack_floor();

  // Look-ahead: notes made after a mark are dropped by `rollback` unless
  // the look-ahead is adopted.
  struct Mark {
    bool had_leftover;
  };
  Mark mark() const { return {leftover.has_value()}; }
  void rollback(Mark m) {
    if (!m.had_leftover) leftover.reset();
  }
};

// A literal as the grammar reads "a literal": a literal token, `true` or
// `false`, or `-` followed by a number literal.
struct AnyLiteral {
  std::optional<Span> minus;         // the `-` of a negative number
  const Literal* literal = nullptr;  // null for `true` / `false`
  const Ident* boolean = nullptr;

  Span span() const { return minus ? *minus : literal ? literal->span : boolean->span; }
};

// True for the words that cannot be identifiers in expressions and paths
// (`fn`, `match`, `Self`, `_`, ...). A raw identifier is never a keyword.
bool is_keyword(std::string_view word);
inline bool is_keyword(const Ident& ident) { return !ident.is_raw && is_keyword(ident.text); }

class ParseCursor {
 public:
  using Entry = TokenBuffer::Entry;

  // A cursor over the whole buffer.
  ParseCursor(const TokenBuffer& buffer, Span scope_span, ParseState& state);

  // -- Position ---------------------------------------------------------------

  // At the end of this cursor's scope. An empty invisible group at the
  // position is something, not the end.
  bool at_end() const { return ptr_ == scope_; }
  Span scope_span() const { return scope_span_; }
  // The delimiter of the group whose contents this cursor reads (None for
  // the whole input and for an invisible group).
  Delimiter scope_delimiter() const;
  ParseState& state() const { return *state_; }

  // The token tree at the position without looking into invisible groups;
  // null at the end.
  const TokenTree* tree() const { return at_end() ? nullptr : ptr_->tree; }
  // Skips the token tree at the position (a group as a whole).
  void skip_tree();
  // Skips one token, a lifetime counting as one and a group as a whole,
  // looking through invisible groups; false at the end.
  bool skip_token();
  // The span of the token before the position (a group: its closing
  // delimiter).
  Span prev_span() const;
  // Copies of the token trees from `begin` (a copy of this cursor made
  // earlier) up to this position.
  TokenSequence tokens_since(const ParseCursor& begin) const;
  // Moves to the next entry, into an invisible group or out of one;
  // `depth` counts the groups entered.
  void step_entry(int& depth);
  // The same positions (for detecting progress).
  bool same_position(const ParseCursor& other) const { return ptr_ == other.ptr_; }

  // -- Peeking (invisible groups transparent) ----------------------------------

  const Ident* peek_ident() const {  // any identifier, keywords included
    const Entry* e = peek_entry();
    return e && e->kind == Entry::Kind::Ident ? e->tree->ident() : nullptr;
  }
  // A non-raw identifier with this text (keywords, `_`, `raw`, `union`, ...).
  bool peek_keyword(std::string_view word) const {
    const Ident* ident = peek_ident();
    if (!ident || ident->is_raw || ident->text.size() != word.size() || word.empty()) return false;
    // The first character settles most tests without a call to compare.
    return ident->text[0] == word[0] && std::string_view(ident->text) == word;
  }
  // An identifier that is not a keyword.
  bool peek_plain_ident() const;
  // The next punctuation character; a `'` is never punctuation.
  const Punct* peek_punct_char() const {
    const Entry* e = peek_entry();
    if (!e || e->kind != Entry::Kind::Punct) return nullptr;
    const Punct* punct = e->tree->punct();
    return punct->ch != '\'' ? punct : nullptr;
  }
  // The operator `op` of one to three characters: each but the last joint.
  bool peek_punct(std::string_view op) const {
    const Punct* first = peek_punct_char();
    if (!first || first->ch != op[0]) return false;
    if (op.size() == 1) return true;
    ParseCursor c = *this;
    return c.eat_punct_rest(op).has_value();
  }
  bool peek_lifetime() const;
  const Literal* peek_literal() const {
    const Entry* e = peek_entry();
    return e && e->kind == Entry::Kind::Literal ? e->tree->literal() : nullptr;
  }
  // A delimited group (not None) of this delimiter.
  const Group* peek_group(Delimiter delimiter) const {
    const Group* group = peek_any_group();
    return group && group->delimiter == delimiter ? group : nullptr;
  }
  // Any delimited group (not None).
  const Group* peek_any_group() const {
    const Entry* e = peek_entry();
    return e && e->kind == Entry::Kind::Group ? e->tree->group() : nullptr;
  }
  // An invisible group at the position itself (not looked into).
  const Group* peek_invisible_group() const {
    return !at_end() && ptr_->invisible ? ptr_->tree->group() : nullptr;
  }

  // -- Advancing (each returns nothing and leaves the cursor if no match) ------

  std::optional<Ident> eat_ident();  // any identifier, keywords included
  std::optional<Span> eat_keyword(std::string_view word);
  std::optional<PunctSpans> eat_punct(std::string_view op) {
    const Punct* first = peek_punct_char();
    if (!first || first->ch != op[0]) return std::nullopt;
    return eat_punct_rest(op);
  }
  std::optional<Lifetime> eat_lifetime();
  const Literal* eat_literal();
  // Reads "a literal" (see AnyLiteral) looking through invisible groups.
  std::optional<AnyLiteral> eat_any_literal();
  // Enters a delimited group of this delimiter (looking through invisible
  // groups): returns a cursor over its contents, whose scope span is the
  // closing delimiter, and moves this cursor past the group.
  std::optional<ParseCursor> enter_group(Delimiter delimiter, DelimSpan* spans = nullptr);
  // The same for any delimited group.
  std::optional<ParseCursor> enter_any_group(DelimSpan* spans = nullptr);
  // Enters the invisible group at the position (a grouped expression or
  // type): its scope span is the group's closing span.
  std::optional<ParseCursor> enter_invisible_group(DelimSpan* spans = nullptr);

  // -- Errors -------------------------------------------------------------------

  // The span an error at the position stands at: the scope span at the end,
  // a group's opening delimiter, otherwise the token's span.
  Span span() const;
  // A cursor error: "unexpected end of input, " + message at the scope span
  // at the end, otherwise the message at `span()`.
  SyntaxError error(std::string_view message) const;
  // "expected `op`", spanned: at the next punctuation character (looking
  // into invisible groups), else the scope span at the end, else `span()`.
  SyntaxError punct_error(std::string_view op) const;
  // The span of the next token tree, a group's whole span.
  Span tree_span() const;

  // -- Leftovers ------------------------------------------------------------

  // Called when a construct is done with the group this cursor reads: if
  // tokens remain (looking into invisible groups, skipping empty ones), the
  // first is noted as the parse's group leftover unless one was noted
  // before.
  void finish_group() const;
  // The "unexpected token" error for the first token left at the position
  // (looking into invisible groups, skipping empty ones), if any.
  std::optional<SyntaxError> leftover_error() const;

 private:
  ParseCursor(const Entry* start, const Entry* ptr, const Entry* scope, Span scope_span,
              ParseState* state);

  // The entry that peeks read: the position with invisible groups stepped
  // into; null at the end of the scope.
  const Entry* peek_entry() const {
    if (at_end()) return nullptr;
    if (!ptr_->invisible) return ptr_;
    return peek_entry_slow();
  }
  const Entry* peek_entry_slow() const;
  // `eat_punct` once the first character is known to match.
  std::optional<PunctSpans> eat_punct_rest(std::string_view op);

  // Passes end entries of invisible groups that are not this scope's end.
  void normalize();
  // Steps into invisible groups at the position.
  void ignore_none();
  // Moves to the entry after the current one.
  void bump();

  const Entry* start_;  // the buffer's first entry
  const Entry* ptr_;
  const Entry* scope_;
  Span scope_span_;
  ParseState* state_;
};

// An alternative set: tests made at one position, in order; each test that
// fails adds its display name. `error()` words what was expected.
class Alternatives {
 public:
  explicit Alternatives(const ParseCursor& at) : at_(at) {}

  bool keyword(std::string_view word);  // adds "`word`" on failure
  bool punct(std::string_view op);      // adds "`op`" on failure
  bool lifetime();                      // adds "lifetime"
  bool plain_ident();                   // adds "identifier"
  bool group(Delimiter delimiter);      // "parentheses", "curly braces", "square brackets"
  // A test of the caller's: adds `name` when `ok` is false.
  bool test(bool ok, std::string_view name);
  void add(std::string_view name) { names_.emplace_back(name); }

  // "expected A", "expected A or B", "expected one of: A, B, C" as a cursor
  // error; with no names "unexpected end of input" at the scope span or
  // "unexpected token" at the whole next tree.
  SyntaxError error() const;

 private:
  ParseCursor at_;
  std::vector<std::string> names_;
};

// Bounds the recursion of the parser so that deep nesting yields a
// SyntaxError instead of exhausting the stack: the parser goes as deep as
// the thread's stack allows.
class DepthGuard {
 public:
  explicit DepthGuard(const ParseCursor& cursor) : state_(cursor.state()) { ++state_.depth; }
  ~DepthGuard() { --state_.depth; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;

  bool exceeded() const {
    if (state_.stack_floor == 0) return state_.depth > ParseState::kFallbackMaxDepth;
    return reinterpret_cast<uintptr_t>(__builtin_frame_address(0)) < state_.stack_floor;
  }

 private:
  ParseState& state_;
};

// The error for input nested deeper than the parser follows.
SyntaxError nesting_error(const ParseCursor& at);

// `Ident` where an identifier is required: "expected identifier" (a cursor
// error), or "expected identifier, found keyword `K`" at a keyword.
ParseResult<Ident> parse_ident(ParseCursor& input);
// A required keyword: "expected `word`" (a cursor error).
ParseResult<Span> parse_keyword(ParseCursor& input, std::string_view word);
// A required operator: "expected `op`" (a punctuation error).
ParseResult<PunctSpans> parse_punct(ParseCursor& input, std::string_view op);

// The display name of a delimiter in alternative sets: "parentheses", ...
std::string_view delimiter_name(Delimiter delimiter);

}  // namespace zorvane
