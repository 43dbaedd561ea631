#!/usr/bin/env bash
# Builds the library, then compiles and runs examples/demo.rs against it.
set -euo pipefail
cd "$(dirname "$0")/.."
export PATH="$HOME/.cargo/bin:$PATH"
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target zorvane
rustc=$(sed -n 's/^ZORVANE_RUSTC:[A-Z]*=//p' "$build/CMakeCache.txt")
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"${rustc:-rustc}" --edition 2021 -o "$out/demo" \
  --extern "zorvane=$PWD/$build/zorvane/libzorvane.so" examples/demo.rs
"$out/demo"
