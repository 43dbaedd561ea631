// Blocks and statements: `let` statements, expression statements, macro
// statements and stray `;`. Items inside blocks are not parsed yet: a
// statement that starts one is an error at its first token.
#include "syntax/parse_pattern.h"
#include "syntax/parse_type.h"
#include "syntax/parser.h"

namespace zorvane {

namespace {

// Works on a copy, so `input` does not move and callers can look ahead freely.
ParseCursor after(const ParseCursor& input, int n) {
  ParseCursor c = input;
  for (int i = 0; i < n; ++i) c.skip_token();
  return c;
}

bool peek_any_keyword(const ParseCursor& input, std::initializer_list<std::string_view> words) {
  for (std::string_view w : words) {
    if (input.peek_keyword(w)) return true;
  }
  return false;
}

// Whether the statement at `input` (after its attributes) starts an item.
bool starts_item(const ParseCursor& input) {
  // Both lookahead cursors are built before anything is checked, so `skip_token` also runs when
  // fewer than two tokens are left.
  ParseCursor second = after(input, 1);
  ParseCursor third = after(input, 2);
  if (peek_any_keyword(input, {"pub", "extern", "use", "fn", "mod", "type", "struct", "enum",
                               "trait", "impl", "macro"})) {
    return true;
  }
  // `crate::f()` is an expression that starts with a path; any other token after `crate` makes it
  // an item.
  if (input.peek_keyword("crate")) return !second.peek_punct("::");
  // `static X` and `static mut X` are items, while `static || ...` is a closure and so an
  // expression.
  if (input.peek_keyword("static")) {
    return second.peek_keyword("mut") || second.peek_plain_ident();
  }
  // `const` opens an expression before a block or a closure. For `const async` the third token
  // decides: `const async fn` is an item, `const async move` is not.
  if (input.peek_keyword("const")) {
    bool async_not_fn =
        second.peek_keyword("async") && !peek_any_keyword(third, {"unsafe", "extern", "fn"});
    return !(second.peek_group(Delimiter::Brace) || second.peek_keyword("static") || async_not_fn ||
             second.peek_keyword("move") || second.peek_punct("|"));
  }
  if (input.peek_keyword("unsafe")) return !second.peek_group(Delimiter::Brace);
  if (input.peek_keyword("async")) return peek_any_keyword(second, {"unsafe", "extern", "fn"});
  // `union`, `auto` and `default` are also ordinary names, so the next token must confirm the
  // item: `union U` is one, `union = 1` is not.
  if (input.peek_keyword("union")) return second.peek_plain_ident();
  if (input.peek_keyword("auto")) return second.peek_keyword("trait");
  if (input.peek_keyword("default")) return peek_any_keyword(second, {"unsafe", "impl"});
  return false;
}

ParseResult<Stmt> parse_local(ParseCursor& input, Attributes attrs) {
  StmtLocal local;
  local.attrs = std::move(attrs);
  // The dereference relies on the caller having peeked `let`.
  local.let_kw = *input.eat_keyword("let");
  ZV_TRY(pattern, parse_pattern(input));
  local.pattern = std::move(pattern);
  if (input.peek_punct(":")) {
    local.colon = input.eat_punct(":")->first();
    ZV_TRY(type, parse_type(input));
    local.type = std::move(type);
  }
  if (std::optional<PunctSpans> eq = input.eat_punct("=")) {
    LocalInit init;
    init.eq = eq->first();
    ZV_TRY(expr, parse_expr(input, StructRule::Allowed));
    init.expr = std::move(expr);
    // When the initialiser ends with a brace, `else` is not taken here, and the `;` check below
    // then fails on it.
    if (!ends_with_brace(*init.expr) && input.peek_keyword("else")) {
      init.else_kw = input.eat_keyword("else");
      ZV_TRY(diverge, parse_block(input, false));
      init.diverge = std::move(diverge);
    }
    local.init = std::move(init);
  }
  ZV_TRY(semi, parse_punct(input, ";"));
  local.semi = semi.first();
  return Stmt{std::move(local)};
}

ParseResult<Stmt> parse_stmt(ParseCursor& input) {
  // Kept from before the attributes, so the error for an item points at its first attribute rather
  // than at its keyword.
  ParseCursor begin = input;
  ZV_TRY(attrs, parse_outer_attrs(input));

  // `path! { ... }` not followed by `.` or `?` is a macro statement;
  // `path! name ...` is an item macro.
  bool item_macro = false;
  // The probe runs on a copy; if no path is found, its error is dropped and `input` is still at
  // the start of the statement.
  ParseCursor look = input;
  if (parse_mod_style_path(look).ok() && look.peek_punct("!")) {
    ParseCursor bang_next = after(look, 1);
    // `macro_rules! name` gets here, and `try` is tested separately so that `macro_rules! try`
    // counts too.
    if (bang_next.peek_plain_ident() || bang_next.peek_keyword("try")) {
      item_macro = true;
    } else if (bang_next.peek_group(Delimiter::Brace)) {
      ParseCursor brace_next = after(bang_next, 1);
      // `m! {}.len()` goes on as an expression and is left to `parse_stmt_expr`. `..` is excluded
      // from the `.` test, so `m! {} ..` ends the macro statement at the brace.
      if (!((brace_next.peek_punct(".") && !brace_next.peek_punct("..")) ||
            brace_next.peek_punct("?"))) {
        ZV_TRY(path, parse_mod_style_path(input));
        Span bang = input.eat_punct("!")->first();
        const Group& group = *input.peek_group(Delimiter::Brace);
        // The returned cursor is ignored: the body stays as unparsed tokens, and the call just
        // moves `input` past the group.
        input.enter_group(Delimiter::Brace);
        std::optional<Span> semi;
        if (std::optional<PunctSpans> s = input.eat_punct(";")) semi = s->first();
        return Stmt{
            StmtExpr{make_expr(ExprMacro{std::move(path), bang, group}, std::move(attrs)), semi}};
      }
    }
  }

  if (input.peek_keyword("let") && !input.peek_invisible_group()) {
    return parse_local(input, std::move(attrs));
  }
  if (item_macro || starts_item(input)) {
    return begin.error("items inside blocks are not supported");
  }
  ZV_TRY(expr, parse_stmt_expr(input, std::move(attrs)));
  // A missing `;` is not an error here, because `parse_block_contents` knows whether the block
  // ends after this expression.
  std::optional<Span> semi;
  if (std::optional<PunctSpans> s = input.eat_punct(";")) semi = s->first();
  return Stmt{StmtExpr{std::move(expr), semi}};
}

}  // namespace

ParseResult<Block> parse_block(ParseCursor& input, bool inner_attrs) {
  Block block;
  std::optional<ParseCursor> content = input.enter_group(Delimiter::Brace, &block.brace);
  if (!content) return input.error("expected curly braces");
  // With `inner_attrs` false, inner attributes are not looked for, and whatever stands there goes
  // to the statement parser.
  if (inner_attrs) {
    ZV_TRY(attrs, parse_inner_attrs(*content));
    block.inner_attrs = std::move(attrs);
  }
  ZV_TRY(stmts, parse_block_contents(*content));
  block.stmts = std::move(stmts);
  return block;
}

ParseResult<std::vector<Stmt>> parse_block_contents(ParseCursor& content) {
  std::vector<Stmt> stmts;
  for (;;) {
    while (std::optional<PunctSpans> semi = content.eat_punct(";")) {
      // A stray `;` becomes a statement with a null expression, so code that walks the statements
      // must test for null.
      stmts.push_back(Stmt{StmtExpr{nullptr, semi->first()}});
    }
    if (content.at_end()) break;
    ZV_TRY(stmt, parse_stmt(content));
    const StmtExpr* expr_stmt = std::get_if<StmtExpr>(&stmt.kind);
    // Worked out before the move below, because `expr_stmt` points into `stmt`.
    bool requires_semi = expr_stmt && !expr_stmt->semi && needs_semicolon(*expr_stmt->expr);
    stmts.push_back(std::move(stmt));
    // The end is tested before the missing `;`, so `{ a; b }` keeps `b` as its last expression,
    // while `{ a b }` fails at `b`.
    if (content.at_end()) break;
    if (requires_semi) return content.error("unexpected token, expected `;`");
  }
  return stmts;
}

}  // namespace zorvane
