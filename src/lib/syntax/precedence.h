// Binding strength of expressions, shared by the parser (which climbs the
// binary operators by it) and the printer (which adds parentheses by it).
#pragma once

#include <cstdint>

namespace zorvane {

// Weakest first. `Jump` is below every operator: the parser's lowest base,
// and for the printer the forms that take everything to their right
// (closures, `return`, `break`, `yield`, `become` and `let`).
enum class Prec : uint8_t {
  Jump,
  Assign,
  Range,
  Or,
  And,
  Compare,
  BitOr,
  BitXor,
  BitAnd,
  Shift,
  Sum,
  Product,
  Cast,
  Prefix,
  Postfix,
  Atom,
};

}  // namespace zorvane
