#include "syntax/printer.h"

#include <utility>

#include "syntax/print_internal.h"

namespace zorvane {

void Printer::word(std::string_view text, Span span) {
  out_->push(Ident{std::string(text), false, span});
}

void Printer::op(std::string_view text, const PunctSpans& spans) {
  for (size_t i = 0; i < text.size(); ++i) {
    const Span span = i < spans.len ? spans.spans[i] : spans.last();
    // Made in place: moving a TokenTree here trips GCC's uninitialized-use
    // analysis.
    out_->trees().emplace_back(
        Punct{text[i], i + 1 < text.size() ? Spacing::Joint : Spacing::Alone, span});
  }
}

void Printer::lifetime(const Lifetime& lifetime) {
  out_->push(Punct{'\'', Spacing::Joint, lifetime.apostrophe});
  ident(lifetime.ident);
}

void Printer::verbatim_group(const Group& g) {
  Group copy = g;  // shares the contents
  copy.open = copy.close = copy.entire;
  out_->push(std::move(copy));
}

TokenSequence print_match_expression(MatchExpression match, Span paren_span) {
  TokenSequence out;
  {
    Printer printer(out, paren_span);
    printer.attrs(match.attrs);
    printer.word("match", match.match_kw);
    printer.expr(*match.scrutinee, PrintCtx::condition());
    // An arm of the expansions prints as six token trees.
    printer.group(
        match.brace,
        [&] {
          for (const MatchArm& arm : match.arms) printer.arm(arm);
        },
        6 * match.arms.size());
  }
  // The record goes as soon as its tokens are made.
  { MatchExpression done = std::move(match); }
  return out;
}

void print_expr(TokenSequence& out, const Expr& expr) { Printer(out, Span{}).expr(expr); }
void print_pattern(TokenSequence& out, const Pattern& pattern) {
  Printer(out, Span{}).pattern(pattern);
}
void print_type(TokenSequence& out, const Type& type) { Printer(out, Span{}).type(type); }
void print_path(TokenSequence& out, const Path& path) { Printer(out, Span{}).path(path); }

}  // namespace zorvane
