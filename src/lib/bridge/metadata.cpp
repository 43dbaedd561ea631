// The compiler's metadata for the crate, as it wrote it for the declaration
// stub: in the section .rustc, which is not loaded into memory, under the
// name the compiler looks up.
#include "crate_id.h"

asm(R"(.section .rustc,"",@progbits
.globl rust_metadata_zorvane_)" ZORVANE_CRATE_ID R"(
.type rust_metadata_zorvane_)" ZORVANE_CRATE_ID R"(,@object
rust_metadata_zorvane_)" ZORVANE_CRATE_ID R"(:
.incbin ")" ZORVANE_METADATA_FILE R"("
.size rust_metadata_zorvane_)" ZORVANE_CRATE_ID R"(, . - rust_metadata_zorvane_)" ZORVANE_CRATE_ID
    R"(
.previous
)");
