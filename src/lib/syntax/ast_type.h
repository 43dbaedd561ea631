// Types.
#pragma once

#include <memory>

#include "syntax/ast_path.h"

namespace zorvane {

struct Type {};
using TypePtr = std::unique_ptr<Type>;

}  // namespace zorvane
