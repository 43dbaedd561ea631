#include "runtime/panic.h"

namespace zorvane {

[[noreturn]] void panic_static(const char* text, std::source_location where) {
  throw Panic{PanicMessage::from_static(text), where};
}

[[noreturn]] void panic_owned(std::string text, std::source_location where) {
  throw Panic{PanicMessage::from_owned(std::move(text)), where};
}

}  // namespace zorvane
