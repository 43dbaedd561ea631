// Printing paths, generic arguments and macro calls.
#include "syntax/print_internal.h"

namespace zorvane {

// Without a qself, all segments and all invisible groups go through path_segments. With one, the
// first `q.position` segments belong inside the angle brackets: `<T as a::B>::C` with position 2
// prints `a::B` before `>` and `::C` after it. Without `as`, `start` stays 0 and the whole path
// follows `>`.
void Printer::path(const Path& p) {
  if (!p.qself) {
    path_segments(p, p.group_starts.size(), p.segments.size(), false);
    return;
  }
  const QSelf& q = *p.qself;
  size_t start = 0;
  if (q.lt) punct('<', *q.lt);
  type(*q.self_type);
  if (q.as_kw) {
    word("as", *q.as_kw);
    for (; start < q.position && start < p.segments.size(); ++start) {
      path_segment(p.segments[start], true);
    }
  }
  if (q.gt) punct('>', *q.gt);
  for (size_t i = start; i < p.segments.size(); ++i) path_segment(p.segments[i], true);
}

// Segments [0, end) of `p`, of which the first ones lie within the outermost
// `groups` invisible groups that another macro passed on.
void Printer::path_segments(const Path& p, size_t groups, size_t end, bool omit_last_args) {
  size_t start = 0;
  // The last of the `groups` entries is the outermost, so it is opened first and the recursion
  // prints the rest within it. For `a::b<T>::c` with one entry of 2 segments and args_outside set,
  // the group holds `a::b`, then `<T>` and `::c` follow it.
  if (groups > 0) {
    const PathGroupStart& g = p.group_starts[groups - 1];
    group(Delimiter::None, g.group.entire,
          [&] { path_segments(p, groups - 1, g.segments, g.args_outside); });
    start = g.segments;
    // The inner call left these arguments out, so they are printed here, after the group. The test
    // for zero segments keeps the index from wrapping around.
    if (g.args_outside && g.segments > 0) segment_args(p.segments[g.segments - 1]);
  }
  for (size_t i = start; i < end; ++i) {
    path_segment(p.segments[i], !(omit_last_args && i + 1 == end));
  }
}

// A caller that passes false for `with_args` has to print the arguments itself through
// segment_args.
void Printer::path_segment(const PathSegment& segment, bool with_args) {
  if (segment.colon2) op("::", *segment.colon2);
  ident(segment.ident);
  if (with_args) segment_args(segment);
}

void Printer::segment_args(const PathSegment& segment) {
  if (segment.args_colon2) op("::", *segment.args_colon2);
  if (const GenericArgs* args = segment.angle_args()) {
    generic_args(*args);
  } else if (const ParenthesizedArgs* paren = std::get_if<ParenthesizedArgs>(&segment.args)) {
    if (paren->colon2) op("::", *paren->colon2);
    group(paren->paren,
          [&] { punctuated(paren->inputs, ',', [&](const TypePtr& input) { type(*input); }); });
    return_type(paren->output);
  }
}

void Printer::generic_args(const GenericArgs& args) {
  punct('<', args.lt);
  punctuated(args.args, ',', [&](const GenericArg& arg) {
    std::visit(
        [&](const auto& a) {
          using T = std::decay_t<decltype(a)>;
          if constexpr (std::is_same_v<T, Lifetime>) {
            lifetime(a);
          } else if constexpr (std::is_same_v<T, TypePtr>) {
            type(*a);
          } else if constexpr (std::is_same_v<T, ConstArg>) {
            expr(*a.value);
          } else {
            // The three kinds left all begin with a name and optional arguments of their own, as
            // in `Item<'a> = T`, `N = 3` or `Item: Bound`. A new kind would also land here.
            ident(a.ident);
            if (a.generics) generic_args(*a.generics);
            if constexpr (std::is_same_v<T, AssocType>) {
              punct('=', a.eq);
              type(*a.type);
            } else if constexpr (std::is_same_v<T, AssocConst>) {
              punct('=', a.eq);
              expr(*a.value);
            } else {
              punct(':', a.colon);
              bounds(a.bounds);
            }
          }
        },
        arg.kind);
  });
  punct('>', args.gt);
}

// An absent return type leaves both fields unset and prints nothing.
void Printer::return_type(const ReturnType& output) {
  if (output.arrow) op("->", *output.arrow);
  if (output.type) type(*output.type);
}

void Printer::macro_call(const MacroCall& mac) {
  path(*mac.path);
  punct('!', mac.bang);
  // The argument tokens were never parsed into a tree; only the spans of the group's delimiters
  // change, to the whole group's span.
  verbatim_group(mac.tokens);
}

}  // namespace zorvane
