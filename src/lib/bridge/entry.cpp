// What the compiler reads and calls: the declaration table, the handle
// counters and the two entry points.
#include "bridge/abi.h"
#include "bridge/run_client.h"
#include "crate_id.h"
#include "runtime/panic.h"

namespace zorvane::bridge {
namespace {

extern "C" Buffer gen_char_match_entry(ExpansionRequest request) noexcept {
  try {
    return run_client(request, gen_char_match);
  } catch (...) {
    panic_cannot_unwind();
  }
}

extern "C" Buffer gen_ascii_match_entry(ExpansionRequest request) noexcept {
  try {
    return run_client(request, gen_ascii_match);
  } catch (...) {
    panic_cannot_unwind();
  }
}

// Written by the compiler as it hands out handles.
HandleCounters COUNTERS = {{1, 1, 1}};

const MacroDeclaration kDeclarations[2] = {
    {kFunctionLikeMacro, "gen_char_match", 14, &COUNTERS, gen_char_match_entry, {0, 0}},
    {kFunctionLikeMacro, "gen_ascii_match", 15, &COUNTERS, gen_ascii_match_entry, {0, 0}},
};

}  // namespace
}  // namespace zorvane::bridge

// The compiler finds the table under a name that carries its identifier of
// the library.
extern "C" [[gnu::visibility("default")]] const zorvane::bridge::MacroDeclarations
    zorvane_proc_macro_decls __asm__("__rustc_proc_macro_decls_" ZORVANE_CRATE_ID "__");
extern "C" const zorvane::bridge::MacroDeclarations zorvane_proc_macro_decls = {
    zorvane::bridge::kDeclarations, 2};
