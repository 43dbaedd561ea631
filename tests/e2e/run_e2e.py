#!/usr/bin/env python3
"""End-to-end tests of the proc-macro library with a real rustc.

  run    compiles each run/*.rs against the library and runs it; the
         programs assert their own results.
  ui     compiles each ui/*.rs, which must fail, and compares rustc's
         diagnostics (level, message, line, column, and the notes and helps
         under them) and any other output on standard error with
         ui/<name>.expected. --bless rewrites those files.
  cargo  builds and runs the cargo project in cargo/ offline, with the
         library given through cargo's configuration.
  shown-panic
         (nightly rustc) compiles panic/ascii_panic.rs with
         -Zproc-macro-backtrace, which asks the library to print its panics,
         and checks the printout on standard error.
"""

import argparse
import re
import difflib
import json
import os
import shutil
import subprocess
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent


def rustc_command(args, source, extra):
    return [args.rustc, "--edition", "2021", "--extern", f"zorvane={args.library}",
            *args.rustc_flag, *extra, str(source)]


def run_programs(args, work):
    failures = 0
    sources = sorted((HERE / "run").glob("*.rs"))
    for source in sources:
        exe = work / source.stem
        build = subprocess.run(rustc_command(args, source, ["-o", str(exe)]),
                               capture_output=True, text=True)
        if build.returncode != 0:
            print(f"FAIL {source.name}: does not compile\n{build.stderr}")
            failures += 1
            continue
        result = subprocess.run([str(exe)], capture_output=True, text=True)
        if result.returncode != 0:
            print(f"FAIL {source.name}: exit {result.returncode}\n{result.stdout}{result.stderr}")
            failures += 1
            continue
        print(f"ok   {source.name}")
    return len(sources), failures


def describe(diagnostic):
    """One diagnostic as lines: level, message and place of its primary span,
    then its children indented."""
    primary = [s for s in diagnostic["spans"] if s["is_primary"]]
    place = ""
    if primary:
        place = f" at {primary[0]['line_start']}:{primary[0]['column_start']}"
    lines = [f"{diagnostic['level']}: {diagnostic['message']}{place}"]
    for child in diagnostic["children"]:
        lines.append(f"  {child['level']}: {child['message']}")
    return lines


def diagnostics_of(stderr):
    lines = []
    for raw in stderr.splitlines():
        if not raw.startswith("{"):
            # Anything else on standard error, such as a panic printout that
            # should have been hidden, is part of the result.
            lines.append(f"stderr: {raw}")
            continue
        diagnostic = json.loads(raw)
        if diagnostic.get("$message_type", "diagnostic") != "diagnostic":
            continue
        if diagnostic["message"].startswith("aborting due to"):
            continue
        lines.extend(describe(diagnostic))
    return "".join(line + "\n" for line in lines)


def check_ui(args, work):
    failures = 0
    sources = sorted((HERE / "ui").glob("*.rs"))
    for source in sources:
        result = subprocess.run(
            rustc_command(args, source, ["--error-format=json", "--emit=metadata",
                                         "--crate-type=lib", "--out-dir", str(work)]),
            capture_output=True, text=True)
        actual = diagnostics_of(result.stderr)
        expected_file = source.with_suffix(".expected")
        if args.bless:
            expected_file.write_text(actual)
        expected = expected_file.read_text() if expected_file.exists() else ""
        if result.returncode == 0 or actual != expected:
            print(f"FAIL {source.name}" + (" (compiled)" if result.returncode == 0 else ""))
            sys.stdout.writelines(difflib.unified_diff(
                expected.splitlines(True), actual.splitlines(True), "expected", "actual"))
            failures += 1
            continue
        print(f"ok   {source.name}")
    return len(sources), failures


def build_cargo_project(args, work):
    project = work / "project"
    shutil.rmtree(project, ignore_errors=True)
    shutil.copytree(HERE / "cargo", project)
    env = dict(os.environ, RUSTC=args.rustc, CARGO_TARGET_DIR=str(work / "target"))
    flags = json.dumps(["--extern", f"zorvane={args.library}"])
    result = subprocess.run(
        [args.cargo, "run", "--offline", "--quiet", "--config", f"build.rustflags={flags}"],
        cwd=project, env=env, capture_output=True, text=True)
    expected = (HERE / "cargo" / "expected-output.txt").read_text()
    if result.returncode != 0 or result.stdout != expected:
        print(f"FAIL cargo project: exit {result.returncode}\n{result.stdout}{result.stderr}")
        return 1, 1
    print("ok   cargo project")
    return 1, 0


def check_shown_panic(args, work):
    source = HERE / "panic" / "ascii_panic.rs"
    env = dict(os.environ)
    env.pop("RUST_BACKTRACE", None)
    result = subprocess.run(
        rustc_command(args, source, ["-Zproc-macro-backtrace", "--emit=metadata",
                                     "--crate-type=lib", "--out-dir", str(work)]),
        env=env, capture_output=True, text=True)
    printout = re.compile(
        r"\nthread '<unnamed>' \(\d+\) panicked at src/lib/macros/[\w/]+\.cpp:\d+:\d+:\n"
        r"must use an ascii string\n")
    note = "note: run with `RUST_BACKTRACE=1` environment variable to display a backtrace\n"
    found = len(printout.findall(result.stderr))
    notes = result.stderr.count(note)
    if (result.returncode == 0 or found != 2 or notes != 1
            or result.stderr.count("proc macro panicked") != 2):
        print(f"FAIL shown panic: {found} printouts, {notes} notes\n{result.stderr}")
        return 1, 1
    print("ok   shown panic")
    return 1, 0


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("mode", choices=["run", "ui", "cargo", "shown-panic"])
    parser.add_argument("--rustc", required=True)
    parser.add_argument("--library", required=True)
    parser.add_argument("--work", required=True, help="directory for build products")
    parser.add_argument("--cargo", default="cargo")
    parser.add_argument("--rustc-flag", action="append", default=[],
                        help="a further rustc flag for every compilation")
    parser.add_argument("--bless", action="store_true", help="rewrite the ui expectations")
    args = parser.parse_args()

    work = Path(args.work) / args.mode
    work.mkdir(parents=True, exist_ok=True)
    modes = {"run": run_programs, "ui": check_ui, "cargo": build_cargo_project,
             "shown-panic": check_shown_panic}
    total, failures = modes[args.mode](args, work)
    print(f"{total - failures} of {total} passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
