// Patterns.
#pragma once

#include <memory>

#include "syntax/ast_type.h"

namespace zorvane {

struct Pattern {};
using PatternPtr = std::unique_ptr<Pattern>;

}  // namespace zorvane
