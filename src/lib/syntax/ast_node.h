// The common shape of a syntax-tree node that is one of several kinds
// (`Expr`, `Pattern`, `Type`): the kind as a variant, with typed access.
#pragma once

#include <variant>

namespace zorvane {

template <typename... Kinds>
struct NodeVariant {
  using Kind = std::variant<Kinds...>;
  Kind kind;

  template <typename T>
  const T* as() const {
    return std::get_if<T>(&kind);
  }
  template <typename T>
  T* as() {
    return std::get_if<T>(&kind);
  }
  template <typename T>
  bool is() const {
    return std::holds_alternative<T>(kind);
  }
};

}  // namespace zorvane
