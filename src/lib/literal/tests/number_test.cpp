/*
 * Checks the number parsers on source text. parse_integer and parse_float split a text into sign,
 * digits and suffix, and give nothing for a text of the other sort or a malformed one.
 * parse_tuple_index and split_float_indices yield 32-bit indices instead, and report a failure
 * through a message that is null on success.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "literal/literal.h"

namespace zorvane {
namespace {

TEST(ParseInteger, SplitsSignBaseDigitsSuffix) {
  struct Row {
    const char* text;
    bool negative;
    uint32_t base;
    const char* digits;
    const char* suffix;
  };
  // Sign and base prefix are removed, underscores among the digits are not: `-0x1F_u8` gives base
  // 16, digits `1F_`, suffix `u8`. In `0b1e5` the `e` is no binary digit, so `e5` becomes the
  // suffix.
  const Row rows[] = {
      {"0", false, 10, "0", ""},           {"1_000usize", false, 10, "1_000", "usize"},
      {"-0x1F_u8", true, 16, "1F_", "u8"}, {"0o17", false, 8, "17", ""},
      {"0b1_0", false, 2, "1_0", ""},      {"1f32", false, 10, "1", "f32"},
      {"0x1e5", false, 16, "1e5", ""},     {"0b1e5", false, 2, "1", "e5"},
      {"1e_x", false, 10, "1", "e_x"},     {"7_é", false, 10, "7_", "é"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    const auto parts = parse_integer(row.text);
    ASSERT_TRUE(parts);
    EXPECT_EQ(parts->negative, row.negative);
    EXPECT_EQ(parts->base, row.base);
    EXPECT_EQ(parts->digits, row.digits);
    EXPECT_EQ(parts->suffix, row.suffix);
  }
  // `1e5` is refused as a float, though `1e_x` above passes, because no digit follows its `e`.
  // `0x_` has a prefix but no digit, and `0b12` has a digit outside its base.
  for (const char* text :
       {"", "-", "x1", "0x", "0x_", "0b12", "1.0", "1e5", "1e+x", "1E-1", "1$", "1u8$"}) {
    EXPECT_FALSE(parse_integer(text)) << text;
  }
}

TEST(ParseFloat, SplitsDigitsAndSuffix) {
  struct Row {
    const char* text;
    const char* digits;
    const char* suffix;
  };
  // Digits keep the point and the exponent as written. An `e` with no digits after it opens the
  // suffix, as in `1.5ex`; so does a second one, which splits `1e5e5` into `1e5` and `e5`.
  const Row rows[] = {
      {"1.0", "1.0", ""},
      {"1.", "1.", ""},
      {"1e5", "1e5", ""},
      {"1E+5", "1E+5", ""},
      {"1.5e-3f64", "1.5e-3", "f64"},
      {"2.5f32", "2.5", "f32"},
      {"1e_5", "1e_5", ""},
      {"1.5ex", "1.5", "ex"},
      {"1e5e5", "1e5", "e5"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    const auto parts = parse_float(row.text);
    ASSERT_TRUE(parts);
    EXPECT_EQ(parts->digits, row.digits);
    EXPECT_EQ(parts->suffix, row.suffix);
  }
  EXPECT_TRUE(parse_float("-1.5")->negative);
  for (const char* text :
       {"", ".5", "-.5", "1.5.", "1e5.0", "1e+", "1e+-5", "1+5", "1e+e5", "1.5$"}) {
    EXPECT_FALSE(parse_float(text)) << text;
  }
}

TEST(TupleIndex, ValueOrParserMessage) {
  struct Row {
    const char* text;
    uint32_t value;
    const char* error;
  };
  // 4294967295 is the largest value that fits, in either base; one more fails. `-0` is refused for
  // its sign although its value would fit. Only literals that parse_integer accepts get as far as
  // the suffix, sign or range messages.
  const Row rows[] = {
      {"0", 0, nullptr},
      {"1_0", 10, nullptr},
      {"0x1", 1, nullptr},
      {"0b11", 3, nullptr},
      {"0o777", 511, nullptr},
      {"4294967295", 4294967295u, nullptr},
      {"0xFFFF_FFFF", 4294967295u, nullptr},
      {"4294967296", 0, "number too large to fit in target type"},
      {"0x1_0000_0000", 0, "number too large to fit in target type"},
      {"99999999999999999999999", 0, "number too large to fit in target type"},
      {"0u8", 0, "expected unsuffixed integer"},
      {"1f32", 0, "expected unsuffixed integer"},
      {"-1", 0, "invalid digit found in string"},
      {"-0", 0, "invalid digit found in string"},
      {"1e5", 0, "expected integer literal"},
      {"1.0", 0, "expected integer literal"},
      {"\"1\"", 0, "expected integer literal"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    const TupleIndex index = parse_tuple_index(row.text);
    if (row.error) {
      ASSERT_NE(index.error, nullptr);
      EXPECT_STREQ(index.error, row.error);
    } else {
      EXPECT_EQ(index.error, nullptr);
      EXPECT_EQ(index.value, row.value);
    }
  }
}

TEST(FloatIndices, SplitsAtDots) {
  struct Row {
    const char* text;
    std::vector<uint32_t> indices;
    bool trailing_dot;
    const char* error;
  };
  // A trailing dot is reported by a flag, not by an extra index. In `0.4294967296` the first part
  // is fine, yet the failure of the second leaves no indices at all.
  const Row rows[] = {
      {"0.1", {0, 1}, false, nullptr},
      {"1.", {1}, true, nullptr},
      {"1_0.2_0", {10, 20}, false, nullptr},
      {"0.1u8", {}, false, "expected unsuffixed integer"},
      {"0.1f32", {}, false, "expected unsuffixed integer"},
      {"1e5", {}, false, "expected integer literal"},
      {"0.1e5", {}, false, "expected integer literal"},
      {"1.5e3", {}, false, "expected integer literal"},
      {"0.4294967296", {}, false, "number too large to fit in target type"},
      {"-1.5", {}, false, "invalid digit found in string"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    const FloatIndices split = split_float_indices(row.text);
    // Checked on error rows too, where the list must be empty; the flag is compared only on
    // success.
    EXPECT_EQ(split.indices, row.indices);
    if (row.error) {
      ASSERT_NE(split.error, nullptr);
      EXPECT_STREQ(split.error, row.error);
    } else {
      EXPECT_EQ(split.error, nullptr);
      EXPECT_EQ(split.trailing_dot, row.trailing_dot);
    }
  }
}

}  // namespace
}  // namespace zorvane
