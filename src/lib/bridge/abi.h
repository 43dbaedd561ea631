// The layouts through which the compiler loads the library and calls it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "bridge/buffer.h"

namespace zorvane::bridge {

extern "C" {
using CompilerCallbackFn = Buffer (*)(void* env, Buffer request);
}

// The single argument of an entry point, passed by value.
struct ExpansionRequest {
  Buffer input;  // the encoded spans and input stream handle
  CompilerCallbackFn callback;
  void* callback_env;   // passed back to callback on every call
  uint8_t show_panics;  // bit 0: print panics
};

static_assert(sizeof(ExpansionRequest) == 64);
static_assert(offsetof(ExpansionRequest, callback) == 40);
static_assert(offsetof(ExpansionRequest, show_panics) == 56);

extern "C" {
using EntryPointFn = Buffer (*)(ExpansionRequest request);
}

// Handle counters the compiler allocates its handles from; each starts at 1.
// The library never touches them.
struct HandleCounters {
  uint32_t counters[3];
};

inline constexpr uint64_t kFunctionLikeMacro = 2;

// One entry of the declaration table: a function-like macro.
struct MacroDeclaration {
  uint64_t kind;
  const char* name;  // UTF-8, no terminator needed
  size_t name_len;
  HandleCounters* counters;
  EntryPointFn entry;
  uint64_t unused[2];
};

static_assert(sizeof(MacroDeclaration) == 56);

// What the exported declaration symbol holds.
struct MacroDeclarations {
  const MacroDeclaration* table;
  size_t count;
};

static_assert(sizeof(MacroDeclarations) == 16);

}  // namespace zorvane::bridge
