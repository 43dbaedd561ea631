// The whole syntax tree. Include this header (not the parts) wherever nodes
// are made or destroyed, so that every boxed node type is complete.
#pragma once

// clang-format off
#include "syntax/ast_attr.h"
#include "syntax/ast_path.h"
#include "syntax/ast_type.h"
#include "syntax/ast_pattern.h"
#include "syntax/ast_expr.h"
// clang-format on
