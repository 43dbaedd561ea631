/*
 * Flattens a token sequence into one array of entries and reads it through cursors. Building the
 * buffer links each group with its end entry, so a cursor can jump over a group or open a second
 * cursor on its contents. A failed eat or enter leaves the cursor where it was, which lets a
 * caller try one form after another. The cursors of a parse share a ParseState, where finish_group
 * notes the first unread token. The sequence, the buffer and that state must outlive the cursors.
 */
#include "syntax/cursor.h"

#include <pthread.h>

#include <algorithm>
#include <array>

#include "literal/literal.h"

namespace zorvane {

namespace {

using Kind = TokenBuffer::Entry::Kind;

// Sorted, so that the keywords with one first character stand together.
constexpr auto kKeywords = std::to_array<std::string_view>({
    "Self",   "_",        "abstract", "as",      "async",    "await", "become", "box",    "break",
    "const",  "continue", "crate",    "do",      "dyn",      "else",  "enum",   "extern", "false",
    "final",  "fn",       "for",      "if",      "impl",     "in",    "let",    "loop",   "macro",
    "match",  "mod",      "move",     "mut",     "override", "priv",  "pub",    "ref",    "return",
    "self",   "static",   "struct",   "super",   "trait",    "true",  "try",    "type",   "typeof",
    "unsafe", "unsized",  "use",      "virtual", "where",    "while", "yield",
});
// The ranges below hold one begin and one end per character, so a word out of order would stretch
// a range over foreign words or cut some off; this stops the build instead.
static_assert(std::is_sorted(kKeywords.begin(), kKeywords.end()));

// For each first character, the range of keywords that start with it (the
// list is sorted, so they stand together).
struct KeywordRanges {
  std::array<uint8_t, 128> begin{};
  std::array<uint8_t, 128> end{};
};
constexpr KeywordRanges kKeywordRanges = [] {
  KeywordRanges ranges;
  for (uint8_t i = 0; i < kKeywords.size(); ++i) {
    const auto c = static_cast<unsigned char>(kKeywords[i][0]);
    // Equal bounds mean that the character has not been seen yet. For `a`, `abstract` at index 2
    // sets begin to 2, and `as`, `async` and `await` then move end to 6. Characters without
    // keywords keep the empty range 0 to 0.
    if (ranges.begin[c] == ranges.end[c]) ranges.begin[c] = i;
    ranges.end[c] = static_cast<uint8_t>(i + 1);
  }
  return ranges;
}();

}  // namespace

bool is_keyword(std::string_view word) {
  if (word.empty()) return false;
  const auto c = static_cast<unsigned char>(word[0]);
  // The tables cover ASCII only. A word starting with a byte of 128 or more, as in UTF-8 text
  // outside ASCII, would index past them and cannot be a keyword.
  if (c >= kKeywordRanges.begin.size()) return false;
  for (uint8_t i = kKeywordRanges.begin[c]; i < kKeywordRanges.end[c]; ++i) {
    if (kKeywords[i] == word) return true;
  }
  return false;
}

std::string_view delimiter_name(Delimiter delimiter) {
  switch (delimiter) {
    case Delimiter::Parenthesis:
      return "parentheses";
    case Delimiter::Brace:
      return "curly braces";
    case Delimiter::Bracket:
      return "square brackets";
    case Delimiter::None:
      break;
  }
  return "invisible group";
}

uintptr_t ParseState::thread_stack_floor() {
  // The bounds are asked for once per thread and kept. Zero stands for unknown and makes
  // DepthGuard count levels instead of comparing addresses.
  thread_local const uintptr_t floor = [] {
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) != 0) return uintptr_t{0};
    void* low = nullptr;
    size_t size = 0;
    int rc = pthread_attr_getstack(&attr, &low, &size);
    pthread_attr_destroy(&attr);
    // The stack must hold the margin and a useful depth above it.
    if (rc != 0 || low == nullptr || size < 2 * kStackMargin) return uintptr_t{0};
    // `low` is the lowest address of the stack, which grows down towards it, so the margin is
    // added to stay clear of the end.
    return reinterpret_cast<uintptr_t>(low) + kStackMargin;
  }();
  return floor;
}

uintptr_t ParseState::parse_stack_floor() {
  uintptr_t floor = thread_stack_floor();
  uintptr_t here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
  // With an unknown floor there is nothing to halve. When the caller already stands at or below
  // the floor, the subtraction would wrap around, so the floor is returned as it is.
  if (floor == 0 || here <= floor) return floor;
  // With 6 MiB between here and the thread's floor, the parse may use 3 MiB and the result lies 3
  // MiB below this frame.
  return here - (here - floor) / 2;
}

// -- TokenBuffer ----------------------------------------------------------------

TokenBuffer::TokenBuffer(const TokenSequence& tokens) {
  // Iterative, so that deeply nested input cannot exhaust the stack here.
  // The open groups form a stack threaded through the entries themselves:
  // while a group is open, its entry's link holds the index of the group
  // around it (-1 at the top), and the group's tree tells where the walk
  // goes on in the enclosing sequence.
  if (2 * tokens.size() + 2 > capacity_) grow(2 * tokens.size() + 2);
  const TokenTree* it = tokens.trees().data();
  const TokenTree* end = it + tokens.size();
  int32_t open = -1;
  for (;;) {
    if (it != end) {
      const TokenTree& tree = *it++;
      if (const Group* group = tree.group()) {
        push({Kind::Group, &tree, open, group->delimiter == Delimiter::None});
        open = static_cast<int32_t>(size_ - 1);
        const std::vector<TokenTree>& inner = group->contents().trees();
        it = inner.data();
        end = it + inner.size();
      } else if (tree.is_ident()) {
        push({Kind::Ident, &tree, 0});
      } else if (tree.is_punct()) {
        push({Kind::Punct, &tree, 0});
      } else {
        push({Kind::Literal, &tree, 0});
      }
      continue;
    }
    if (open < 0) {
      // The final end entry has no tree and closes no group; end_entry() relies on it being the
      // last one pushed.
      push({Kind::End, nullptr, 0});
      break;
    }
    // This reference is good only until the push below, which may grow the buffer and move the
    // entries. The tree and the parent index are therefore read, and the link written, before it.
    Entry& group = data_[open];
    const TokenTree* group_tree = group.tree;
    int32_t parent = group.link;
    // For `(a)` at index 0, the group is entry 0 and `a` entry 1, so size_ is 2: the group gets
    // link 2 and its end entry, at index 2, gets -2.
    int32_t distance = static_cast<int32_t>(size_) - open;
    group.link = distance;
    push({Kind::End, group_tree, -distance});
    open = parent;
    // The trees of one sequence lie side by side in a vector, so the tree after the group is where
    // the enclosing sequence goes on.
    it = group_tree + 1;
    const std::vector<TokenTree>& outer =
        open < 0 ? tokens.trees() : data_[open].tree->group()->contents().trees();
    end = outer.data() + outer.size();
  }
}

void TokenBuffer::grow(size_t capacity) {
  std::vector<Entry> more(capacity);
  // Copying comes first because data_ may point into far_, whose old storage goes away with the
  // assignment. Pointers to entries taken before this call are invalid after it.
  std::copy(data_, data_ + size_, more.begin());
  far_ = std::move(more);
  data_ = far_.data();
  capacity_ = capacity;
}

// -- ParseCursor: position --------------------------------------------------------

ParseCursor::ParseCursor(const TokenBuffer& buffer, Span scope_span, ParseState& state)
    : ParseCursor(buffer.begin(), buffer.begin(), buffer.end_entry(), scope_span, &state) {}

ParseCursor::ParseCursor(const Entry* start, const Entry* ptr, const Entry* scope, Span scope_span,
                         ParseState* state)
    : start_(start), ptr_(ptr), scope_(scope), scope_span_(scope_span), state_(state) {
  normalize();
}

// Keeps the cursor off end entries, so that below the scope's end `ptr_->tree` is a token to be
// read. The scope's own end is an end entry too and must stop the loop, or the cursor would run on
// into the enclosing tokens.
void ParseCursor::normalize() {
  while (ptr_ != scope_ && ptr_->kind == Kind::End) ++ptr_;
}

// Bumping on a group entry lands on its first content. For an empty invisible group that is its
// end entry, which normalize passes, so the loop goes on with whatever follows the group.
void ParseCursor::ignore_none() {
  while (ptr_ != scope_ && ptr_->invisible) bump();
}

void ParseCursor::bump() {
  ++ptr_;
  normalize();
}

Delimiter ParseCursor::scope_delimiter() const {
  return scope_->tree ? scope_->tree->group()->delimiter : Delimiter::None;
}

void ParseCursor::skip_tree() {
  if (at_end()) return;
  // Moves to the group's end entry, and bump then leaves it: a group at entry 4 with link 3 ends
  // at 7, and reading goes on at 8. Without the jump, bump would step into the group.
  if (ptr_->kind == Kind::Group) ptr_ += ptr_->link;
  bump();
}

// Does what bump does but keeps count. An empty group adds one and takes it off again in the same
// call. The count can fall below zero if the walk began inside an invisible group, whose end is
// passed without its start having been counted.
void ParseCursor::step_entry(int& depth) {
  if (ptr_->kind == Kind::Group) {
    ++depth;
  }
  ++ptr_;
  while (ptr_ != scope_ && ptr_->kind == Kind::End) {
    --depth;
    ++ptr_;
  }
}

bool ParseCursor::skip_token() {
  ignore_none();
  if (at_end()) return false;
  // A lifetime is two entries, `'` and an identifier, so skip_tree alone would leave the
  // identifier behind.
  if (peek_lifetime()) {
    eat_lifetime();
    return true;
  }
  skip_tree();
  return true;
}

Span ParseCursor::prev_span() const {
  if (ptr_ == start_) return span();
  const Entry* prev = ptr_ - 1;
  // An end entry before the position means a group was just passed, a group entry that one was
  // just entered. As start_ is the buffer's first entry even for inner cursors, the start of a
  // group's contents yields its opening delimiter.
  if (prev->kind == Kind::End) return prev->tree ? prev->tree->group()->close : scope_span_;
  if (prev->kind == Kind::Group) return prev->tree->group()->open;
  return prev->tree->span();
}

TokenSequence ParseCursor::tokens_since(const ParseCursor& begin) const {
  TokenSequence tokens;
  ParseCursor c = begin;
  // Copies whole trees only: if this position lies inside an invisible group that `begin` stands
  // in front of, the entire group is taken, including what has not been read yet.
  while (!c.at_end() && c.ptr_ < ptr_) {
    tokens.push(*c.ptr_->tree);
    c.skip_tree();
  }
  return tokens;
}

// -- Peeking ------------------------------------------------------------------------

const TokenBuffer::Entry* ParseCursor::peek_entry_slow() const {
  ParseCursor c = *this;
  c.ignore_none();
  return c.at_end() ? nullptr : c.ptr_;
}

bool ParseCursor::peek_plain_ident() const {
  const Ident* ident = peek_ident();
  return ident && !is_keyword(*ident);
}

bool ParseCursor::peek_lifetime() const {
  ParseCursor c = *this;
  return c.eat_lifetime().has_value();
}

// -- Advancing ----------------------------------------------------------------------

std::optional<Ident> ParseCursor::eat_ident() {
  // Even stepping into invisible groups happens on the copy, so a mismatch leaves the cursor in
  // front of them, where enter_invisible_group can still find the group.
  ParseCursor c = *this;
  c.ignore_none();
  if (c.at_end()) return std::nullopt;
  const Ident* ident = c.ptr_->tree->ident();
  if (!ident) return std::nullopt;
  c.bump();
  *this = c;
  return *ident;
}

std::optional<Span> ParseCursor::eat_keyword(std::string_view word) {
  if (!peek_keyword(word)) return std::nullopt;
  // The peek has just seen an identifier here, so the optional holds a value.
  return eat_ident()->span;
}

std::optional<PunctSpans> ParseCursor::eat_punct_rest(std::string_view op) {
  ParseCursor c = *this;
  PunctSpans spans;
  for (size_t i = 0; i < op.size(); ++i) {
    c.ignore_none();
    if (c.at_end()) return std::nullopt;
    const Punct* punct = c.ptr_->tree->punct();
    if (!punct || punct->ch == '\'' || punct->ch != op[i]) return std::nullopt;
    // Each character but the last must be joint, so `. .` does not match `..`. The spacing of the
    // last is not looked at: `..` also matches the start of `..=`, and a caller that tells them
    // apart must try the longer one first.
    if (i + 1 < op.size() && punct->spacing != Spacing::Joint) return std::nullopt;
    spans.spans[i] = punct->span;
    spans.len = static_cast<uint8_t>(i + 1);
    c.bump();
  }
  *this = c;
  return spans;
}

std::optional<Lifetime> ParseCursor::eat_lifetime() {
  ParseCursor c = *this;
  c.ignore_none();
  if (c.at_end()) return std::nullopt;
  const Punct* punct = c.ptr_->tree->punct();
  if (!punct || punct->ch != '\'' || punct->spacing != Spacing::Joint) return std::nullopt;
  Span apostrophe = punct->span;
  c.bump();
  // Takes keywords too, which `'static` needs.
  std::optional<Ident> ident = c.eat_ident();
  if (!ident) return std::nullopt;
  *this = c;
  return Lifetime{apostrophe, std::move(*ident)};
}

const Literal* ParseCursor::eat_literal() {
  ParseCursor c = *this;
  c.ignore_none();
  if (c.at_end()) return nullptr;
  const Literal* literal = c.ptr_->tree->literal();
  if (!literal) return nullptr;
  c.bump();
  *this = c;
  return literal;
}

std::optional<AnyLiteral> ParseCursor::eat_any_literal() {
  ParseCursor c = *this;
  AnyLiteral result;
  if (const Literal* literal = c.eat_literal()) {
    result.literal = literal;
  } else if (c.peek_keyword("true") || c.peek_keyword("false")) {
    // The peek looked through invisible groups without moving, so the copy must step into them
    // before its own entry is the word.
    c.ignore_none();
    result.boolean = c.ptr_->tree->ident();
    c.bump();
  } else if (c.peek_punct_char() && c.peek_punct_char()->ch == '-') {
    result.minus = c.peek_punct_char()->span;
    c.eat_punct("-");
    const Literal* number = c.eat_literal();
    // A `-` before anything but a number, as in `-"s"`, is no literal; returning here drops the
    // copy, and the `-` stays unread.
    LiteralKind kind = number ? literal_kind(*number) : LiteralKind::None;
    if (kind != LiteralKind::Integer && kind != LiteralKind::Float) {
      return std::nullopt;
    }
    result.literal = number;
  } else {
    return std::nullopt;
  }
  *this = c;
  return result;
}

std::optional<ParseCursor> ParseCursor::enter_group(Delimiter delimiter, DelimSpan* spans) {
  if (!peek_group(delimiter)) return std::nullopt;
  return enter_any_group(spans);
}

std::optional<ParseCursor> ParseCursor::enter_any_group(DelimSpan* spans) {
  ParseCursor c = *this;
  c.ignore_none();
  if (c.at_end() || c.ptr_->kind != Kind::Group) return std::nullopt;
  const Group* group = c.ptr_->tree->group();
  const Entry* end = c.ptr_ + c.ptr_->link;
  // The contents end at the group's end entry, and errors there stand at the closing delimiter.
  // The outer cursor moves past the group at once, however much the inner one reads, so unread
  // tokens go unnoticed unless finish_group or leftover_error is called on the inner cursor.
  ParseCursor inner(start_, c.ptr_ + 1, end, group->close, state_);
  if (spans) *spans = DelimSpan{group->delimiter, group->open, group->close, group->entire};
  c.ptr_ = end;
  c.bump();
  *this = c;
  return inner;
}

std::optional<ParseCursor> ParseCursor::enter_invisible_group(DelimSpan* spans) {
  // Unlike enter_any_group, this looks only at the entry under the cursor, so nested invisible
  // groups are entered one per call.
  const Group* group = peek_invisible_group();
  if (!group) return std::nullopt;
  const Entry* end = ptr_ + ptr_->link;
  ParseCursor inner(start_, ptr_ + 1, end, group->close, state_);
  if (spans) *spans = DelimSpan{group->delimiter, group->open, group->close, group->entire};
  ptr_ = end;
  bump();
  return inner;
}

// -- Errors -------------------------------------------------------------------------

Span ParseCursor::span() const {
  if (at_end()) return scope_span_;
  if (const Group* group = ptr_->tree->group()) return group->open;
  return ptr_->tree->span();
}

Span ParseCursor::tree_span() const {
  if (at_end()) return scope_span_;
  return ptr_->tree->span();
}

SyntaxError ParseCursor::error(std::string_view message) const {
  if (at_end()) {
    std::string text = "unexpected end of input, ";
    text += message;
    return SyntaxError(std::move(text), scope_span_);
  }
  return SyntaxError(std::string(message), span());
}

SyntaxError ParseCursor::punct_error(std::string_view op) const {
  std::string text = "expected `";
  text += op;
  text += '`';
  if (const Punct* punct = peek_punct_char()) return SyntaxError(std::move(text), punct->span);
  return SyntaxError(std::move(text), span());
}

SyntaxError nesting_error(const ParseCursor& at) {
  return SyntaxError("expression nested too deeply", at.span());
}

ParseResult<Ident> parse_ident(ParseCursor& input) {
  if (const Ident* ident = input.peek_ident()) {
    // `_` is in the keyword list and is refused here as well, while a raw identifier such as
    // `r#fn` passes.
    if (is_keyword(*ident)) {
      return SyntaxError("expected identifier, found keyword `" + ident->text + "`", ident->span);
    }
    return *input.eat_ident();
  }
  return input.error("expected identifier");
}

ParseResult<Span> parse_keyword(ParseCursor& input, std::string_view word) {
  if (std::optional<Span> span = input.eat_keyword(word)) return *span;
  std::string text = "expected `";
  text += word;
  text += '`';
  return input.error(text);
}

ParseResult<PunctSpans> parse_punct(ParseCursor& input, std::string_view op) {
  if (std::optional<PunctSpans> spans = input.eat_punct(op)) return *spans;
  return input.punct_error(op);
}

// -- Leftovers ----------------------------------------------------------------------

namespace {

// The first token at `c`, looking into invisible groups and passing empty
// ones, with the delimiter of the group that directly holds it.
std::optional<std::pair<Span, Delimiter>> first_unexpected(ParseCursor c) {
  int depth = 0;  // invisible groups entered
  while (!c.at_end()) {
    const TokenTree* tree = c.tree();
    if (tree) {
      // A visible group counts as one unexpected token and is not searched; only invisible groups
      // are walked into.
      if (const Group* group = tree->group(); !group || group->delimiter != Delimiter::None) {
        // Inside an invisible group a closing delimiter is not what is missing, so None selects
        // the plain message. A stray `b` directly in `(a b)` gives "expected `)`".
        return std::make_pair(tree->span(), depth > 0 ? Delimiter::None : c.scope_delimiter());
      }
    }
    c.step_entry(depth);
  }
  return std::nullopt;
}

std::string_view leftover_message(Delimiter delimiter) {
  switch (delimiter) {
    case Delimiter::Parenthesis:
      return "unexpected token, expected `)`";
    case Delimiter::Brace:
      return "unexpected token, expected `}`";
    case Delimiter::Bracket:
      return "unexpected token, expected `]`";
    case Delimiter::None:
      break;
  }
  return "unexpected token";
}

}  // namespace

void ParseCursor::finish_group() const {
  // The first note wins, so an earlier leftover is not replaced by one from a group finished
  // later.
  if (state_->leftover) return;
  if (auto found = first_unexpected(*this)) {
    state_->leftover = SyntaxError(std::string(leftover_message(found->second)), found->first);
  }
}

std::optional<SyntaxError> ParseCursor::leftover_error() const {
  if (auto found = first_unexpected(*this)) return SyntaxError("unexpected token", found->first);
  return std::nullopt;
}

// -- Alternatives -------------------------------------------------------------------

bool Alternatives::keyword(std::string_view word) {
  if (at_.peek_keyword(word)) return true;
  std::string name = "`";
  name += word;
  name += '`';
  names_.push_back(std::move(name));
  return false;
}

bool Alternatives::punct(std::string_view op) {
  if (at_.peek_punct(op)) return true;
  std::string name = "`";
  name += op;
  name += '`';
  names_.push_back(std::move(name));
  return false;
}

bool Alternatives::lifetime() { return test(at_.peek_lifetime(), "lifetime"); }

bool Alternatives::plain_ident() { return test(at_.peek_plain_ident(), "identifier"); }

bool Alternatives::group(Delimiter delimiter) {
  return test(at_.peek_group(delimiter) != nullptr, delimiter_name(delimiter));
}

bool Alternatives::test(bool ok, std::string_view name) {
  if (!ok) names_.emplace_back(name);
  return ok;
}

SyntaxError Alternatives::error() const {
  if (names_.empty()) {
    if (at_.at_end()) return SyntaxError("unexpected end of input", at_.scope_span());
    return SyntaxError("unexpected token", at_.tree_span());
  }
  std::string text = "expected ";
  if (names_.size() == 1) {
    text += names_[0];
  } else if (names_.size() == 2) {
    text += names_[0];
    text += " or ";
    text += names_[1];
  } else {
    text += "one of: ";
    for (size_t i = 0; i < names_.size(); ++i) {
      if (i) text += ", ";
      text += names_[i];
    }
  }
  // At the end of the scope the cursor puts its own words in front, giving for example "unexpected
  // end of input, expected `,` or identifier".
  return at_.error(text);
}

}  // namespace zorvane
