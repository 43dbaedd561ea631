#include "literal/char_text.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "literal/unicode.h"
#include "literal/utf8.h"

namespace zorvane {
namespace {

TEST(CharLiteralText, WritesEscapes) {
  struct Row {
    char32_t c;
    const char* text;
  };
  const Row rows[] = {
      {U'a', "a"},
      {U' ', " "},
      {U'\'', "\\'"},
      {U'"', "\""},
      {U'\\', "\\\\"},
      {U'\0', "\\0"},
      {U'\t', "\\t"},
      {U'\n', "\\n"},
      {U'\r', "\\r"},
      {0x01, "\\u{1}"},
      {0x7F, "\\u{7f}"},
      {0xA0, "\\u{a0}"},      // Zs
      {0xAD, "\\u{ad}"},      // Cf
      {0x200B, "\\u{200b}"},  // Cf
      {0xFEFF, "\\u{feff}"},  // Cf
      {0x2028, "\\u{2028}"},  // Zl
      {0x0378, "\\u{378}"},   // unassigned
      {0xE000, "\\u{e000}"},  // private use
      {0x10FFFF, "\\u{10ffff}"},
      {0x0301, "\\u{301}"},  // printable Mn, but Grapheme_Extend
      {0x09BE, "\\u{9be}"},  // Mc with Grapheme_Extend
      {0x0903, "\u0903"},    // Mc without it
      {U'é', "é"},
      {0x1F600, "\U0001F600"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(char_literal_text(row.c), row.text) << std::hex << static_cast<uint32_t>(row.c);
  }
}

TEST(StringLiteralText, EscapesDoubleQuoteNotSingle) {
  EXPECT_EQ(string_literal_text("say \"hi\" it's \\ ok"), "say \\\"hi\\\" it's \\\\ ok");
  EXPECT_EQ(string_literal_text(std::string("a\0\t\n\rb", 6)), "a\\0\\t\\n\\rb");
  EXPECT_EQ(string_literal_text("e\u0301 é ünï \u200b"), "e\\u{301} é ünï \\u{200b}");
  EXPECT_EQ(string_literal_text("\x1b[0m\x7f"), "\\u{1b}[0m\\u{7f}");
  // An ill-formed byte becomes U+FFFD, so the literal stays well-formed.
  EXPECT_EQ(string_literal_text("a\xFF"
                                "b\xC3"),
            "a\uFFFDb\uFFFD");
}

// Compiles and runs a small Rust program that lists every scalar value whose
// debug form differs from the character, and compares both escapers with it
// over all 1,114,112 code points.
TEST(CharLiteralText, AgreesWithRustStdOnEveryScalarValue) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("zorvane_escape_debug_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const auto exe = dir / "escape_debug";
  const std::string compile = std::string(ZORVANE_TEST_RUSTC) + " -O --edition 2021 -o '" +
                              exe.string() + "' '" + ZORVANE_ESCAPE_DEBUG_RS + "' 2>&1";
  ASSERT_EQ(std::system(compile.c_str()), 0) << compile;

  FILE* pipe = popen(("'" + exe.string() + "'").c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buf[1 << 16];
  for (size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;) output.append(buf, n);
  ASSERT_EQ(pclose(pipe), 0);
  std::filesystem::remove_all(dir);

  size_t pos = 0;
  size_t escaped = 0;
  size_t mismatches = 0;
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    if (c == 0xD800) c = 0xE000;
    std::string plain;
    append_utf8(plain, c);
    std::string want_char = plain;
    std::string want_str = plain;
    // The program's lines come in code point order.
    if (pos < output.size() && std::stoul(output.substr(pos, 8), nullptr, 16) == c) {
      const size_t tab1 = output.find('\t', pos);
      const size_t tab2 = output.find('\t', tab1 + 1);
      const size_t eol = output.find('\n', tab2 + 1);
      want_char = output.substr(tab1 + 1, tab2 - tab1 - 1);
      want_str = output.substr(tab2 + 1, eol - tab2 - 1);
      pos = eol + 1;
      ++escaped;
    }
    const std::string got_char = char_literal_text(c);
    const std::string got_str = string_literal_text(plain);
    if (got_char != want_char || got_str != want_str) {
      if (++mismatches <= 20) {
        ADD_FAILURE() << "U+" << std::hex << static_cast<uint32_t>(c) << ": char " << got_char
                      << " (rust " << want_char << "), str " << got_str << " (rust " << want_str
                      << ")";
      }
    }
  }
  EXPECT_EQ(pos, output.size());
  EXPECT_EQ(mismatches, 0u);
  EXPECT_GT(escaped, 900000u);  // mostly unassigned and private-use code points
}

}  // namespace
}  // namespace zorvane
