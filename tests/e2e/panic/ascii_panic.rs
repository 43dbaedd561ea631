// Two expansions that panic: with panics shown, each is printed, and the
// note about RUST_BACKTRACE only after the first.

pub fn first(b: u8) -> Option<usize> {
    zorvane::gen_ascii_match!(b, b"\xff")
}

pub fn second(b: u8) -> Option<usize> {
    zorvane::gen_ascii_match!(b, b"\x80")
}
