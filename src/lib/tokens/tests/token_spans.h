// Test helpers for the spans of token trees.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "tokens/lexer.h"
#include "tokens/print.h"
#include "tokens/token.h"

namespace zorvane::testing {

// All spans of a tree, groups' three included, in tree order.
inline void collect_spans(const TokenSequence& tokens, std::vector<Span>& out) {
  for (const TokenTree& t : tokens) {
    if (const Group* g = t.group()) {
      out.push_back(g->open);
      collect_spans(g->contents(), out);
      out.push_back(g->close);
      out.push_back(g->entire);
    } else {
      out.push_back(t.span());
    }
  }
}

// Checks the spans of tokens printed back from lexed source: tokens that the
// code under test makes carry the call site, and the user's tokens keep their
// spans, in their order.
class SpanChecker {
 public:
  // How the user's groups carry their spans: the whole group's span for all
  // three, or (for the tokens of a macro call kept as written) optionally the
  // spans of their own delimiters.
  enum class Groups { Whole, WholeOrAsWritten };

  explicit SpanChecker(const SourceMap& map, Groups groups = Groups::Whole)
      : map_(map), groups_(groups) {}

  // Every token and delimiter carries the call site.
  void all_call_site(const TokenSequence& tokens) {
    for (const TokenTree& tree : tokens) {
      EXPECT_EQ(tree.span(), map_.call_site()) << "made token at " << map_.describe(tree.span());
      if (const Group* g = tree.group()) {
        EXPECT_EQ(g->open, map_.call_site());
        EXPECT_EQ(g->close, map_.call_site());
        all_call_site(g->contents());
      }
    }
  }

  // The user's tokens with their own spans, in order; only parenthesis
  // groups may carry the call site, and added() counts those.
  void user_tokens(const TokenSequence& tokens) {
    for (const TokenTree& tree : tokens) {
      const Group* g = tree.group();
      if (tree.span() == map_.call_site()) {
        EXPECT_TRUE(g && g->delimiter == Delimiter::Parenthesis) << "stray call-site token";
        if (g) {
          EXPECT_EQ(g->open, map_.call_site());
          EXPECT_EQ(g->close, map_.call_site());
          ++added_;
          user_tokens(g->contents());
        }
        continue;
      }
      const std::string_view source = map_.text(tree.span());
      if (g) {
        if (groups_ == Groups::Whole) {
          EXPECT_EQ(g->open, g->entire);
          EXPECT_EQ(g->close, g->entire);
        } else if (g->open != g->entire || g->close != g->entire) {
          EXPECT_EQ(map_.text(g->open), open_text(g->delimiter));
          EXPECT_EQ(map_.text(g->close), close_text(g->delimiter));
        }
        const std::string_view open = printed_open(g->delimiter);
        EXPECT_EQ(source.substr(0, open.size()), open);
      } else {
        std::string text;
        if (const Ident* id = tree.ident()) text = (id->is_raw ? "r#" : "") + id->text;
        if (const Punct* p = tree.punct()) text = std::string(1, p->ch);
        if (const Literal* lit = tree.literal()) text = lit->text();
        EXPECT_EQ(source, text);
      }
      const size_t begin = map_.begin(tree.span());
      EXPECT_TRUE(first_ || begin > last_begin_) << "out of order: " << map_.describe(tree.span());
      first_ = false;
      last_begin_ = begin;
      if (g) user_tokens(g->contents());
    }
  }

  size_t added() const { return added_; }

 private:
  const SourceMap& map_;
  Groups groups_;
  size_t added_ = 0;
  size_t last_begin_ = 0;
  bool first_ = true;
};

}  // namespace zorvane::testing
