// gen_char_match on ASCII and multi-byte text, raw strings, escapes,
// repeated characters, the empty string, and scrutinees that need care.

fn multi_byte(c: char) -> Option<usize> {
    // 1, 2, 3 and 4 bytes in UTF-8: indices are byte offsets.
    zorvane::gen_char_match!(c, "aé€🦀z")
}

// Fragments passed on by another macro arrive in invisible groups.
macro_rules! via_expr {
    ($e:expr, $s:expr) => {
        zorvane::gen_char_match!($e, $s)
    };
}

macro_rules! via_literal {
    ($e:expr, $s:literal) => {
        zorvane::gen_char_match!($e, $s)
    };
}

struct Holder {
    c: char,
}

fn main() {
    let offsets: Vec<_> = ['a', 'é', '€', '🦀', 'z', 'b'].into_iter().map(multi_byte).collect();
    assert_eq!(offsets, [Some(0), Some(1), Some(3), Some(6), Some(10), None]);

    let ascii = |c: char| zorvane::gen_char_match!(c, "hello");
    // A repeated character keeps its first arm.
    assert_eq!(ascii('h'), Some(0));
    assert_eq!(ascii('l'), Some(2));
    assert_eq!(ascii('o'), Some(4));
    assert_eq!(ascii('x'), None);

    let escaped = |c: char| zorvane::gen_char_match!(c, "\n\t\\\"\u{1F600}\x41'");
    assert_eq!(escaped('\n'), Some(0));
    assert_eq!(escaped('\t'), Some(1));
    assert_eq!(escaped('\\'), Some(2));
    assert_eq!(escaped('"'), Some(3));
    assert_eq!(escaped('😀'), Some(4));
    assert_eq!(escaped('A'), Some(8));
    assert_eq!(escaped('\''), Some(9));

    let raw = |c: char| zorvane::gen_char_match!(c, r#"\n"#);
    assert_eq!(raw('\\'), Some(0));
    assert_eq!(raw('n'), Some(1));
    assert_eq!(raw('\n'), None);

    let continued = |c: char| zorvane::gen_char_match!(c, "a\
                                                           b");
    assert_eq!(continued('b'), Some(1));

    let empty = |c: char| -> Option<usize> { zorvane::gen_char_match!(c, "") };
    assert_eq!(empty('a'), None);

    // A suffix on the literal is accepted and left out.
    let suffixed = |c: char| zorvane::gen_char_match!(c, "q"suffix);
    assert_eq!(suffixed('q'), Some(0));

    // A struct literal as the scrutinee needs parentheses around it in the
    // expansion; a method call on it and a block work as written.
    assert_eq!(zorvane::gen_char_match!(Holder { c: 'y' }.c, "xy"), Some(1));
    assert_eq!(zorvane::gen_char_match!({ let c = 'x'; c }, "xy"), Some(0));
    assert_eq!(zorvane::gen_char_match!(if true { 'é' } else { 'a' }, "aé"), Some(1));

    assert_eq!(via_expr!('é', "aé"), Some(1));
    assert_eq!(via_literal!(Holder { c: 'b' }.c, "ab"), Some(1));
    assert_eq!(via_expr!(if 1 + 1 == 2 { 'x' } else { 'y' }, "yx"), Some(1));

    // The names Some and None mean what they mean where the macro is used.
    assert_eq!(zorvane::gen_char_match!('b', "ab").map(|i| i * 10), Some(10));
}
