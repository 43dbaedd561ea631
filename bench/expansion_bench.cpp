// Expansion throughput of both macros, from input tokens to output tokens,
// for literals of growing length and for a scrutinee that exercises the
// expression parser and printer.
#include <benchmark/benchmark.h>

#include <string>

#include "macros/macros.h"
#include "tokens/lexer.h"

namespace {

using zorvane::testing::lex;

std::string char_input(size_t n) {
  // Mixed UTF-8 lengths: 1, 2, 3 and 4 bytes.
  static const char* const pieces[] = {"a", "\xc3\xa9", "\xe2\x82\xac", "\xf0\x9f\x98\x80"};
  std::string text = "c, \"";
  for (size_t i = 0; i < n; ++i) text += pieces[i % 4];
  return text + "\"";
}

std::string ascii_input(size_t n) {
  std::string text = "b, b\"";
  for (size_t i = 0; i < n; ++i) text += static_cast<char>('a' + i % 26);
  return text + "\"";
}

void BM_CharMatch(benchmark::State& state) {
  auto lexed = lex(char_input(static_cast<size_t>(state.range(0))));
  for (auto _ : state) {
    benchmark::DoNotOptimize(zorvane::gen_char_match(lexed.tokens, lexed.map.call_site()));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CharMatch)->Arg(1)->Arg(16)->Arg(256)->Arg(4096);

void BM_AsciiMatch(benchmark::State& state) {
  auto lexed = lex(ascii_input(static_cast<size_t>(state.range(0))));
  for (auto _ : state) {
    benchmark::DoNotOptimize(zorvane::gen_ascii_match(lexed.tokens, lexed.map.call_site()));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AsciiMatch)->Arg(1)->Arg(16)->Arg(256)->Arg(4096);

// A scrutinee with closures, method chains, casts, blocks and a match: the
// cost of parsing and printing the expression itself.
void BM_ComplexScrutinee(benchmark::State& state) {
  auto lexed =
      lex("match v.iter().map(|x: &u8| -> u32 { (*x as u32) << 2 }).filter(|&y| y % 3 == 0)"
          ".next() { Some(n) if n > 10 => (n as u8 + b'0') as char, Some(_) | None => { let z = "
          "[1u8; 4]; z[0] as char } }, \"0123456789\"");
  for (auto _ : state) {
    benchmark::DoNotOptimize(zorvane::gen_char_match(lexed.tokens, lexed.map.call_site()));
  }
}
BENCHMARK(BM_ComplexScrutinee);

// A syntax error: parse, render the compile error.
void BM_SyntaxError(benchmark::State& state) {
  auto lexed = lex("a < b < c, \"x\"");
  for (auto _ : state) {
    benchmark::DoNotOptimize(zorvane::gen_char_match(lexed.tokens, lexed.map.call_site()));
  }
}
BENCHMARK(BM_SyntaxError);

}  // namespace

BENCHMARK_MAIN();
