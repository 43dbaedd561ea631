#!/usr/bin/env python3
"""Times real rustc runs on a crate that uses both macros against the same
crate with the expansions written out by hand, and prints the ratio.

  scripts/bench_rustc.py [--lib build/zorvane/libzorvane.so] [--rustc rustc]
                         [--calls 200] [--len 32] [--runs 7]

The hand-written crate is rustc's own expansion of the macro crate
(-Zunpretty=expanded), so both compile the same `match` expressions; the
ratio is the whole cost of loading the library and expanding the calls.
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time


def source(calls, length):
    # Distinct characters of all four UTF-8 lengths, and distinct bytes, so
    # that no arm is unreachable.
    bases = (0x61, 0xC0, 0x4E00, 0x1F600)
    text = "".join(chr(bases[i % 4] + i // 4) for i in range(length))
    alnum = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
    data = "".join(alnum[i % len(alnum)] for i in range(min(length, len(alnum))))
    fns = []
    for i in range(calls):
        if i % 2:
            fns.append(f"pub fn f{i}(b: u8) -> Option<usize> {{ zorvane::gen_ascii_match!(b, b\"{data}\") }}")
        else:
            fns.append(f"pub fn f{i}(c: char) -> Option<usize> {{ zorvane::gen_char_match!(c, \"{text}\") }}")
    return "\n".join(fns) + "\n"


def time_runs(cmd, runs, env):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        subprocess.run(cmd, check=True, env=env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        times.append(time.perf_counter() - start)
    return statistics.median(times)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--lib", default="build/zorvane/libzorvane.so")
    ap.add_argument("--rustc", default="rustc")
    ap.add_argument("--calls", type=int, default=200)
    ap.add_argument("--len", type=int, default=32, help="at most 62 for the byte strings")
    ap.add_argument("--runs", type=int, default=7)
    args = ap.parse_args()
    lib = os.path.abspath(args.lib)
    env = dict(os.environ, RUSTC_BOOTSTRAP="1")
    with tempfile.TemporaryDirectory() as tmp:
        macro_rs = os.path.join(tmp, "with_macros.rs")
        plain_rs = os.path.join(tmp, "expanded.rs")
        with open(macro_rs, "w") as f:
            f.write(source(args.calls, args.len))
        base = [args.rustc, "--edition", "2021", "--crate-type", "lib", "--cap-lints",
                "allow", "--emit=metadata", "--out-dir", tmp]
        expanded = subprocess.run(
            base[:-2] + ["-Zunpretty=expanded", "--extern", f"zorvane={lib}", macro_rs],
            check=True, env=env, capture_output=True, text=True).stdout
        with open(plain_rs, "w") as f:
            f.write(expanded)
        with_macros = time_runs(base + ["--extern", f"zorvane={lib}", macro_rs], args.runs, env)
        by_hand = time_runs(base + [plain_rs], args.runs, env)
    print(f"{args.calls} calls, literals of {args.len} characters, median of {args.runs} runs")
    print(f"rustc with the macros:     {with_macros * 1000:8.1f} ms")
    print(f"rustc on the expansions:   {by_hand * 1000:8.1f} ms")
    print(f"ratio (macros / by hand):  {with_macros / by_hand:8.3f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
