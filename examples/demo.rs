// Both macros at work: where does a character (or byte) stand in a text?

fn char_index(c: char) -> Option<usize> {
    zorvane::gen_char_match!(c, "añ€😀")
}

fn byte_index(b: u8) -> Option<usize> {
    zorvane::gen_ascii_match!(b, b"rust")
}

fn main() {
    for c in ['a', 'ñ', '€', '😀', 'z'] {
        println!("gen_char_match!(c, \"añ€😀\") with c = {c:?}: {:?}", char_index(c));
    }
    for b in *b"tsx" {
        println!("gen_ascii_match!(b, b\"rust\") with b = b'{}': {:?}", b as char, byte_index(b));
    }
}
