// The input records of the two macros: an expression, a `,` and a literal
// of the macro's kind. The `,` is read and discarded.
#pragma once

#include "literal/literal.h"
#include "syntax/ast.h"
#include "syntax/cursor.h"
#include "syntax/error.h"

namespace zorvane {

// The input of gen_char_match: `scrutinee, "elements"`.
struct CharMatch {
  ExpressionTree scrutinee;
  StringLiteral elements;

  CharMatch(ExpressionTree scrutinee, StringLiteral elements)
      : scrutinee(std::move(scrutinee)), elements(std::move(elements)) {}
  CharMatch(CharMatch&&) = default;
  CharMatch& operator=(CharMatch&&) = default;
  // The scrutinee goes first, then the literal.
  ~CharMatch() { scrutinee.reset(); }

  static ParseResult<CharMatch> parse(ParseCursor& input);
};

// The input of gen_ascii_match: `scrutinee, b"elements"`.
struct AsciiMatch {
  ExpressionTree scrutinee;
  ByteStringLiteral elements;

  AsciiMatch(ExpressionTree scrutinee, ByteStringLiteral elements)
      : scrutinee(std::move(scrutinee)), elements(std::move(elements)) {}
  AsciiMatch(AsciiMatch&&) = default;
  AsciiMatch& operator=(AsciiMatch&&) = default;
  ~AsciiMatch() { scrutinee.reset(); }

  static ParseResult<AsciiMatch> parse(ParseCursor& input);
};

}  // namespace zorvane
