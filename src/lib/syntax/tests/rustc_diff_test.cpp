// Differential test against the compiler's own parser: expressions that
// rustc accepts (`let _ = (EXPR);` in a function body) are accepted here,
// and expressions that it rejects are rejected here too.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "syntax/tests/parse_test_support.h"

#ifndef ZORVANE_RUSTC
// Feeds two lists of expressions to both the rustc binary and the local parser and requires the
// same verdict from each. The expressions are written as small functions into a temporary file,
// and the exit status of the compiler is the answer. The valid list shares one file, while each
// broken expression gets its own, because one error is enough to fail a file. Both tests are
// skipped when rustc cannot be run. A build can define the macro beforehand to choose another
// binary.
#define ZORVANE_RUSTC "rustc"
#endif

namespace zorvane::testing {
namespace {

// Entries only have to parse: names such as `a` or `Trait` are declared nowhere, and the compiler
// is told to stop before it looks them up. As the whole list is compiled as one file, a single
// entry that rustc refuses fails them all; the compiler's output in valid.log tells which one.
const std::vector<std::string> kValid = {
    "#[a] #[b] x",
    "a.b::<u8>()",
    "x as Vec<u8>",
    "'a: while x {}",
    "async { a.await }",
    "|| async {}",
    "unsafe { *p }",
    "[(); 0]",
    "(1, 2).0",
    "a.0.1.2",
    "x.await?",
    "-(-a)",
    "a - -b",
    "a & &b",
    "a && &b",
    "m::n!{}",
    "Ok::<u8, ()>(1)",
    "<[u8]>::len(&x)",
    "<u8 as Default>::default()",
    "x.f().g::<u8>().h",
    "f(|x| x + 1)",
    "vec![1; 3]",
    "{ let x; x = 1; }",
    "match x { 0 | 1 => {} 2..=3 => {} _ => {} }",
    "match x { (a, b) => a, }",
    "match x { Foo::Bar { x, .. } => x }",
    "match x { &[ref a, ..] => a }",
    "&mut *x",
    "*&x",
    "a as u8 + 1",
    "(a as u8) < b",
    "a..=b.c()",
    "x = y += 1",
    "1 + 2 * 3 - 4 / 5 % 6 << 7 >> 8 & 9 ^ 10 | 11",
    "a == b && c != d || e < f",
    "{ #[a] let x = 1; x }",
    "{ m!(); m![]; m!{} }",
    "'a: { if x { break 'a 1 } 2 }",
    "|x| |y| x + y",
    "S { ..Default::default() }",
    "Self { a: 1 }",
    "move || { let y = x; y }",
    "if a {} else { b }.c",
    "match () { () => {} }",
    "{ unsafe { a } - 1 }",
    "return match x { _ => 1 }",

    "1",
    "a",
    "a::b::<T>::c",
    "<T as Trait>::x",
    "<Vec<u8>>::new()",
    "Self::X",
    "crate::a",
    "super::a",
    "self::a",
    "m!(a b c)",
    "m![]",
    "m!{}",
    "S { a, b: 1, ..c }",
    "S { 0: a }",
    "a::S::<T> { x }",
    "(a, b)",
    "(a,)",
    "()",
    "[1, 2, 3]",
    "[0u8; 4]",
    "(a)",
    "{ a }",
    "'l: { break 'l 1 }",
    "unsafe { a }",
    "const { 1 }",
    "async {}",
    "async move { a }",
    "|x: u8, y| -> u8 { x + y }",
    "move |x| x",
    "async move |x| x",
    "for<'a> |x: &'a u8| *x",
    "if a { b } else if c { d } else { e }",
    "if let Some(x) = y { x } else { 0 }",
    "if let Some(x) = a && let Some(y) = b && x == y {}",
    "while let Some(x) = it.next() {}",
    "for (i, x) in v.iter().enumerate() {}",
    "loop { break }",
    "'a: loop { continue 'a }",
    "match x { Some(y) if y > 0 => y, None | Some(_) => 0 }",
    "match x { 1..=5 => {} _ => {} }",
    "match x { S { a, .. } => a, }",
    "match x { [a, .., b] => a + b, [] => 0 }",
    "match x { ref mut y @ 1 => y }",
    "return",
    "return a",
    "break",
    "-a",
    "!a",
    "*a",
    "&a",
    "&&a",
    "&mut a",
    "&raw const a",
    "&raw mut a",
    "a as u8 as u32",
    "a + b * c - d / e % f",
    "a && b || c",
    "a & b | c ^ d << e >> f",
    "a == b",
    "a != b",
    "a <= b",
    "a >= b",
    "a = b",
    "a += b",
    "a <<= b",
    "a..b",
    "a..=b",
    "..b",
    "a..",
    "..",
    "a.b.c()",
    "a.f::<T>(b)",
    "a.0.1",
    "a.0",
    "a?",
    "a.await",
    "a[b][c]",
    "f(a)(b)",
    "#[attr] a",
    "#[a = \"b\"] c",
    "x.1.0.f()",
    "|| || 1",
    "|| -> () {}",
    "S {}",
    "{ let x = 1; let y: u8 = 2; x + y }",
    "{ let Some(x) = a else { return }; x }",
    "{ ;; a }",
    "{ {} - 1 }",
    "{ m!{} 1 }",
    "{ if a {} b }",
    "_",
    "[a..]",
    "x as *const u8",
    "x as &'static dyn Fn(u8) -> u8",
    "x as fn(u8) -> u8",
    "x as [u8; 4]",
    "x as (u8, u16)",
    "Vec::<Vec<u8>>::new()",
    "a::<Vec<u8>>()",
    "|&(a, b)| a",
    "|[a, b]: [u8; 2]| a",
};

// Broken expressions: both parsers reject each.
const std::vector<std::string> kBroken = {
    "a.b.",       "f(,)",
    "[,]",        "(a,,)",
    "a[1 2]",     "S { a: }",
    "S { , }",    "match x { => 1 }",
    "if {}",      "|| -> {}",
    "x as",       "1 2",
    "a < b > c",  "break 'a: {}",
    "a.0.1u8",    "{ let }",

    "a < b < c",  "a == b == c",
    "[1 2]",      "(a b)",
    "f(a b)",     "'a: 1",
    "x.",         "x.0u8",
    "a ... b",    "if a {} else x",
    "for x y {}", "match a { x => 1 y => 2 }",
    "move x",     "a = = b",
    "a as u8 .b", "a as u8 (0)",
    "{ a b }",    "{ let x = 1 }",
    "S { 0 }",    "break 'a: loop {}",
    "#[a] ..b",   "a +",
    "&",          "if a",
    "a..=",       "|a b| 1",
    "m!",         "a::",
    "<T",         "x.f::<u8>",
    "let x",
};

// Returning a std::string lets callers join the command with `+`, which two plain literals would
// not allow.
std::string rustc() { return ZORVANE_RUSTC; }

// Asks for the version and discards the output. The shell also returns a non-zero status when the
// binary does not exist, so one comparison covers both a missing and a failing compiler.
bool rustc_available() {
  std::string cmd = rustc() + " --version >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

// Whether rustc parses the file made of these expressions.
bool rustc_parses(const std::vector<std::string>& exprs, const std::string& name) {
  // The name keeps the source and log files of different calls apart. They stay in the temporary
  // directory afterwards, so the log can be read after a failure.
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "zorvane_rustc_diff";
  std::filesystem::create_directories(dir);
  std::filesystem::path file = dir / (name + ".rs");
  {
    // The inner block closes the stream, which flushes the file before the compiler opens it.
    std::ofstream out(file);
    for (size_t i = 0; i < exprs.size(); ++i) {
      // Numbering the functions keeps them distinct. The first valid entry becomes `fn _f0() { let
      // _ = (#[a] #[b] x); }`.
      out << "fn _f" << i << "() { let _ = (" << exprs[i] << "); }\n";
    }
  }
  // RUSTC_BOOTSTRAP=1 makes a stable compiler accept the -Z option, and that option ends the run
  // after parsing, so unknown names and types do not count as errors. Edition 2024 is needed for
  // entries such as `if let Some(x) = a && let Some(y) = b`. The leading variable assignment
  // relies on a POSIX shell.
  std::string cmd = "RUSTC_BOOTSTRAP=1 " + rustc() + " --edition 2024 -Zparse-crate-root-only " +
                    file.string() + " >" + (dir / (name + ".log")).string() + " 2>&1";
  return std::system(cmd.c_str()) == 0;
}

TEST(RustcDifferential, ValidExpressionsAreAcceptedByBoth) {
  if (!rustc_available()) GTEST_SKIP() << "no rustc at " << rustc();
  // Stops the test if the compiler refuses the list, since the entries would then no longer be a
  // valid reference for the local parser.
  ASSERT_TRUE(rustc_parses(kValid, "valid")) << "rustc rejected the list of valid expressions";
  for (const std::string& expr : kValid) expect_accepted(expr);
}

TEST(RustcDifferential, BrokenExpressionsAreRejectedByBoth) {
  if (!rustc_available()) GTEST_SKIP() << "no rustc at " << rustc();
  // One compiler run per entry. In a shared file, one rejected expression would hide another that
  // rustc accepts.
  for (size_t i = 0; i < kBroken.size(); ++i) {
    const std::string& expr = kBroken[i];
    SCOPED_TRACE(expr);
    // The index gives each entry its own files, broken0.rs and broken0.log for the first, so an
    // earlier log is not overwritten.
    EXPECT_FALSE(rustc_parses({expr}, "broken" + std::to_string(i))) << "rustc accepted it";
    // The added `, "x"` completes the input the local parser expects, so the failure has to come
    // from the expression and not from a missing string.
    EXPECT_FALSE(parse_source(expr + " , \"x\"").result.ok()) << "accepted here";
  }
}

}  // namespace
}  // namespace zorvane::testing
