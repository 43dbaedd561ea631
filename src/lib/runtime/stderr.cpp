/*
 * Drops from the text what each write accepted; an interrupted call is retried, other errors end
 * the loop.
 */
#include "runtime/stderr.h"

#include <unistd.h>

#include <cerrno>

namespace zorvane {

void write_stderr(std::string_view text) {
  while (!text.empty()) {
    ssize_t n = ::write(2, text.data(), text.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return;
    }
    text.remove_prefix(static_cast<size_t>(n));
  }
}

}  // namespace zorvane
