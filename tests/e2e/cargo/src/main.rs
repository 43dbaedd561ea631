//! A cargo project that uses both macros.

fn char_index(c: char) -> Option<usize> {
    zorvane::gen_char_match!(c, "añ€🦀")
}

fn byte_index(b: u8) -> Option<usize> {
    zorvane::gen_ascii_match!(b, b"cargo")
}

fn main() {
    let chars: Vec<_> = "añ€🦀x".chars().map(char_index).collect();
    let bytes: Vec<_> = b"ogx".iter().map(|&b| byte_index(b)).collect();
    println!("{chars:?}");
    println!("{bytes:?}");
}
