// Paths: `a::b`, `::a`, `a::<T>`, `<T as Trait>::x`, generic arguments and
// `for<...>` binders.
#pragma once

#include <memory>

#include "syntax/ast_attr.h"

namespace zorvane {

// A path as written, with its qualified self type when it starts `<T as Trait>::`.
struct Path {};
using PathPtr = std::unique_ptr<Path>;

// `<...>` generic arguments (after a segment, or after `::` as a turbofish).
struct GenericArgs {};
using GenericArgsPtr = std::unique_ptr<GenericArgs>;

// `for<'a, T>`: a binder's generic parameters.
struct BoundLifetimes {};
using BoundLifetimesPtr = std::unique_ptr<BoundLifetimes>;

}  // namespace zorvane
