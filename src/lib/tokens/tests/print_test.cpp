#include "tokens/print.h"

#include <gtest/gtest.h>

#include "tokens/lexer.h"

namespace zorvane {
namespace {
TEST(Print, Placeholder) { EXPECT_EQ(to_string(testing::lex("a").tokens), "a"); }
}  // namespace
}  // namespace zorvane
