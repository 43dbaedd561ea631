/*
 * Renders token trees as text in two forms. For source-like text, a printer walks the trees depth
 * first and appends to one string, while two flags carried from token to token decide whether a
 * space goes before the next one. For the debug form, a recursive function writes one line per
 * token with its span handles and indents the contents of groups. Both forms read the trees
 * without changing them.
 */
#include "tokens/print.h"

#include <charconv>

namespace zorvane {

namespace {

class Printer {
 public:
  explicit Printer(PrintOptions options) : options_(options) {}

  void sequence(const TokenSequence& tokens) {
    for (const TokenTree& tree : tokens) tree_(tree);
  }

  // Moves the text out, so a printer serves for one result; to_string makes a new one for each
  // call.
  std::string take() { return std::move(out_); }

 private:
  // A space before the next token unless the previous one was joint.
  // `/` joint with a following `/` or `*` would start a comment.
  void separate(char next_first) {
    // Both flags start false, so the text has no leading space. After a joint `/` the first flag
    // is false too, and only the second keeps `/` `/` apart as `/ /`.
    if (need_space_ || (joint_slash_ && (next_first == '/' || next_first == '*'))) out_ += ' ';
    need_space_ = false;
    joint_slash_ = false;
  }

  void tree_(const TokenTree& tree) {
    if (const Punct* p = tree.punct()) {
      separate(p->ch);
      out_ += p->ch;
      bool joint = p->spacing == Spacing::Joint;
      need_space_ = !joint;
      joint_slash_ = joint && p->ch == '/';
    } else if (const Ident* id = tree.ident()) {
      // Zero equals neither `/` nor `*`, so only need_space_ matters here: the `'` of a lifetime
      // is joint and gives `'a` without a space.
      separate(0);
      if (id->is_raw) out_ += "r#";
      out_ += id->text;
      need_space_ = true;
    } else if (const Literal* lit = tree.literal()) {
      separate(0);
      out_ += lit->text();
      need_space_ = true;
    } else if (const Group* g = tree.group()) {
      bool shown = g->delimiter != Delimiter::None || options_.invisible_as_text;
      if (!shown) {
        // The contents stand in the group's place, spaced as tokens of
        // this sequence.
        sequence(g->contents());
        // The flags stay as the last inner token left them, and an empty invisible group leaves no
        // trace: `«»x«»` prints as `x`.
        return;
      }
      separate(0);
      out_ += printed_open(g->delimiter);
      // Cleared so that the first inner token follows the open delimiter directly, as in `(a`.
      need_space_ = false;
      joint_slash_ = false;
      sequence(g->contents());
      // Written without separate(), so no space comes before the close delimiter even though the
      // last inner token asked for one.
      out_ += printed_close(g->delimiter);
      need_space_ = true;
      joint_slash_ = false;
    }
  }

  PrintOptions options_;
  std::string out_;
  bool need_space_ = false;
  bool joint_slash_ = false;
};

std::string_view delimiter_name(Delimiter d) {
  switch (d) {
    case Delimiter::Parenthesis:
      return "Parenthesis";
    case Delimiter::Brace:
      return "Brace";
    case Delimiter::Bracket:
      return "Bracket";
    case Delimiter::None:
      break;
  }
  return "None";
}

std::string_view kind_name(LitKind k) {
  switch (k) {
    case LitKind::Byte:
      return "Byte";
    case LitKind::Char:
      return "Char";
    case LitKind::Integer:
      return "Integer";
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

void append_span(std::string& out, Span s) {
  // A 32-bit handle has at most ten digits, so the buffer suffices and the error code needs no
  // check. to_chars writes no terminator, hence the append up to res.ptr.
  char buf[16];
  auto res = std::to_chars(buf, buf + sizeof buf, s.handle);
  out += '#';
  out.append(buf, res.ptr);
}

void debug_lines(std::string& out, const TokenSequence& tokens, int depth) {
  for (const TokenTree& tree : tokens) {
    out.append(static_cast<size_t>(depth) * 2, ' ');
    if (const Punct* p = tree.punct()) {
      out += "Punct `";
      out += p->ch;
      out += p->spacing == Spacing::Joint ? "` Joint " : "` Alone ";
      append_span(out, p->span);
    } else if (const Ident* id = tree.ident()) {
      out += id->is_raw ? "Ident raw `" : "Ident `";
      out += id->text;
      out += "` ";
      append_span(out, id->span);
    } else if (const Literal* lit = tree.literal()) {
      out += "Literal ";
      out += kind_name(lit->kind);
      if (lit->raw_hashes != 0) {
        out += " hashes=";
        out += std::to_string(lit->raw_hashes);
      }
      out += " `";
      out += lit->text();
      out += "` symbol=`";
      out += lit->symbol;
      out += "` suffix=`";
      out += lit->suffix;
      out += "` ";
      append_span(out, lit->span);
    } else if (const Group* g = tree.group()) {
      out += "Group ";
      out += delimiter_name(g->delimiter);
      out += " open=";
      append_span(out, g->open);
      out += " close=";
      append_span(out, g->close);
      out += " entire=";
      append_span(out, g->entire);
      out += '\n';
      debug_lines(out, g->contents(), depth + 1);
      // The group's own line was ended before its contents were written; the shared newline below
      // would add a blank line.
      continue;
    }
    out += '\n';
  }
}

}  // namespace

// open_text gives an empty string for None, so the visible mark has to be chosen here. The views
// point to string literals and stay valid.
std::string_view printed_open(Delimiter d) { return d == Delimiter::None ? "«" : open_text(d); }

std::string_view printed_close(Delimiter d) { return d == Delimiter::None ? "»" : close_text(d); }

std::string to_string(const TokenSequence& tokens, PrintOptions options) {
  Printer printer(options);
  printer.sequence(tokens);
  return printer.take();
}

std::string debug_string(const TokenSequence& tokens) {
  std::string out;
  debug_lines(out, tokens, 0);
  return out;
}

}  // namespace zorvane
