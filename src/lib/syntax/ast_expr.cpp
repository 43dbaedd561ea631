/*
 * Destroys left-nested expression chains in a loop, so stack use does not grow with their length.
 * left_operand exposes the owning pointer of a node's left child, or null for kinds without one,
 * and the destructor uses it to detach that child before freeing the node.
 */
#include <type_traits>

#include "syntax/ast.h"

namespace zorvane {

namespace {

// The left operand of the node kinds that the parser builds in a loop.
ExprPtr* left_operand(Expr& e) {
  return std::visit(
      [](auto& node) -> ExprPtr* {
        using T = std::decay_t<decltype(node)>;
        if constexpr (std::is_same_v<T, ExprBinary> || std::is_same_v<T, ExprAssign>) {
          return &node.lhs;
        } else if constexpr (std::is_same_v<T, ExprField> || std::is_same_v<T, ExprAwait>) {
          return &node.base;
        } else if constexpr (std::is_same_v<T, ExprMethodCall>) {
          return &node.receiver;
        } else if constexpr (std::is_same_v<T, ExprCall>) {
          return &node.func;
        } else if constexpr (std::is_same_v<T, ExprIndex> || std::is_same_v<T, ExprTry> ||
                             std::is_same_v<T, ExprCast>) {
          return &node.expr;
        } else if constexpr (std::is_same_v<T, ExprRange>) {
          return &node.start;
        } else {
          return nullptr;
        }
      },
      e.kind);
}

}  // namespace

Expr::~Expr() {
  ExprPtr* left = left_operand(*this);
  if (!left || !*left) return;
  ExprPtr next = std::move(*left);
  while (next) {
    ExprPtr* inner = left_operand(*next);
    ExprPtr after = inner ? std::move(*inner) : nullptr;
    // The left child must be detached by now: for `a + b + c`, the node `a + b` has given up `a`,
    // so its own destructor finds a null operand and returns without descending.
    next.reset();
    next = std::move(after);
  }
}

}  // namespace zorvane
