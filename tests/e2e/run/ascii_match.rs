// gen_ascii_match on plain and raw byte strings, escapes and the empty
// byte string.

fn main() {
    let index = |b: u8| zorvane::gen_ascii_match!(b, b"abc\x00\x7f\n");
    let found: Vec<_> = [b'a', b'b', b'c', 0, 0x7f, b'\n', b'd', 0x80].map(index).into();
    assert_eq!(found, [Some(0), Some(1), Some(2), Some(3), Some(4), Some(5), None, None]);

    let raw = |b: u8| zorvane::gen_ascii_match!(b, br"\x41");
    assert_eq!(raw(b'\\'), Some(0));
    assert_eq!(raw(b'x'), Some(1));
    assert_eq!(raw(b'1'), Some(3));
    assert_eq!(raw(b'A'), None);

    let repeated = |b: u8| zorvane::gen_ascii_match!(b, b"aa");
    assert_eq!(repeated(b'a'), Some(0));

    let empty = |b: u8| -> Option<usize> { zorvane::gen_ascii_match!(b, b"") };
    assert_eq!(empty(b'a'), None);

    // The scrutinee is any expression of type u8.
    let bytes = *b"xyz";
    assert_eq!(zorvane::gen_ascii_match!(bytes[2], b"zyx"), Some(0));
    assert_eq!(zorvane::gen_ascii_match!(bytes.len() as u8 + 96, b"abc"), Some(2));
}
