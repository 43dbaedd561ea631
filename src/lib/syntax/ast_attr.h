// Attributes: `#[...]` (outer) and `#![...]` (inner). The bracket group is
// kept verbatim; the parser checks its meta item but the tree needs only the
// tokens to print the attribute back.
#pragma once

#include <optional>
#include <vector>

#include "syntax/ast_token.h"

namespace zorvane {

struct Attribute {
  Span pound;
  std::optional<Span> bang;  // present for an inner attribute
  Group bracket;             // the `[...]` group as written

  bool is_inner() const { return bang.has_value(); }
};

using Attributes = std::vector<Attribute>;

}  // namespace zorvane
