// Unbuffered writes to standard error.
#pragma once

#include <string_view>

namespace zorvane {

// Writes all of text to file descriptor 2, retrying short writes; errors
// are ignored, as there is nowhere left to report them.
void write_stderr(std::string_view text);

}  // namespace zorvane
