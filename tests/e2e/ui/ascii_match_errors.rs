// gen_ascii_match: a literal of the wrong kind, a syntax error that hides a
// non-ASCII value, and the panic on a non-ASCII byte string.

pub fn wrong_literal(b: u8) {
    zorvane::gen_ascii_match!(b, "x");
    zorvane::gen_ascii_match!(b, 'x');
}

pub fn syntax_error_first(b: u8) {
    zorvane::gen_ascii_match!(b b"\xff");
}

pub fn not_ascii(b: u8) -> Option<usize> {
    zorvane::gen_ascii_match!(b, b"a\xff")
}

pub fn first_byte_past_ascii(b: u8) -> Option<usize> {
    zorvane::gen_ascii_match!(b, b"\x7f\x80")
}
