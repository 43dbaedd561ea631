// Printing patterns.
#include "syntax/print_internal.h"

namespace zorvane {

// Calls itself for nested patterns, and hands constants, ranges and literals to expr. Tokens leave
// in the order of the calls, so the statements in a branch must keep the order of the source
// syntax.
void Printer::pattern(const Pattern& pat) {
  // Shared by slices, tuples and tuple structs, which differ here only in their delimiters and in
  // the path that may come before them.
  const auto list = [&](const DelimSpan& spans, const Punctuated<PatternPtr>& elems) {
    group(spans, [&] { punctuated(elems, ',', [&](const PatternPtr& p) { pattern(*p); }); });
  };
  std::visit(
      [&](const auto& node) {
        using T = std::decay_t<decltype(node)>;
        if constexpr (std::is_same_v<T, PatBox>) {
          word("box", node.box_kw);
          pattern(*node.pat);
        } else if constexpr (std::is_same_v<T, PatConst>) {
          expr(*node.block);
        } else if constexpr (std::is_same_v<T, PatIdent>) {
          // The order is fixed by the syntax: `ref mut x @ sub`, with each absent part skipped.
          if (node.ref_kw) word("ref", *node.ref_kw);
          if (node.mut_kw) word("mut", *node.mut_kw);
          ident(node.ident);
          if (node.at) punct('@', *node.at);
          if (node.subpat) pattern(*node.subpat);
        } else if constexpr (std::is_same_v<T, PatLit>) {
          expr(*node.expr);
        } else if constexpr (std::is_same_v<T, PatMacro>) {
          macro_call(node.mac);
        } else if constexpr (std::is_same_v<T, PatOr>) {
          // This `|` stands before the first case rather than between two, so it is kept outside
          // the list.
          if (node.leading_vert) punct('|', *node.leading_vert);
          punctuated(node.cases, '|', [&](const PatternPtr& p) { pattern(*p); });
        } else if constexpr (std::is_same_v<T, PatParen>) {
          group(node.paren, [&] { pattern(*node.pat); });
        } else if constexpr (std::is_same_v<T, PatPath>) {
          path(*node.path);
        } else if constexpr (std::is_same_v<T, PatRange>) {
          if (node.start) expr(*node.start);
          // dot3 is tested first and wins over `limits`. The text decides the characters and
          // node.op supplies the spans: `..=` leaves as `.`, `.` and `=`, the first two joint.
          // Either end may be missing, as in `..=5` or `1..`.
          op(node.dot3 ? "..." : node.limits == PatRangeLimits::Closed ? "..=" : "..", node.op);
          if (node.end) expr(*node.end);
        } else if constexpr (std::is_same_v<T, PatReference>) {
          punct('&', node.and_token);
          if (node.mut_kw) word("mut", *node.mut_kw);
          pattern(*node.pat);
        } else if constexpr (std::is_same_v<T, PatRest>) {
          op("..", node.dot2);
        } else if constexpr (std::is_same_v<T, PatSlice>) {
          list(node.bracket, node.elems);
        } else if constexpr (std::is_same_v<T, PatStruct>) {
          path(*node.path);
          group(node.brace, [&] {
            punctuated(node.fields, ',', [&](const FieldPat& field) {
              attrs(field.attrs);
              // These keywords serve the shorthand `S { ref mut x }`, where the field name is also
              // the binding and no colon follows. In `S { x: ref y }` the `ref` belongs to the
              // pattern after the colon.
              if (field.box_kw) word("box", *field.box_kw);
              if (field.ref_kw) word("ref", *field.ref_kw);
              if (field.mut_kw) word("mut", *field.mut_kw);
              member(Member{field.member.value, field.member.span});
              if (field.colon) punct(':', *field.colon);
              if (field.pat) pattern(*field.pat);
            });
            // Nothing here adds a comma before `..`, so in `S { a, .. }` it has to come out of the
            // list of fields.
            if (const auto& rest = node.rest) {
              attrs(rest->attrs);
              op("..", rest->dot2);
              if (rest->comma) punct(',', *rest->comma);
            }
          });
        } else if constexpr (std::is_same_v<T, PatTuple>) {
          list(node.paren, node.elems);
        } else if constexpr (std::is_same_v<T, PatTupleStruct>) {
          path(*node.path);
          list(node.paren, node.elems);
        } else if constexpr (std::is_same_v<T, PatWild>) {
          word("_", node.underscore);
        } else {
          // The condition depends on T so that it fails only when this branch is instantiated. A
          // kind added to the variant without a branch above then stops the build.
          static_assert(sizeof(T) == 0, "every pattern kind is printed");
        }
      },
      pat.kind);
}

}  // namespace zorvane
