// Prints, for every Unicode scalar value whose debug form is not the
// character itself, one line: the code point in hexadecimal, a tab, the
// text between the quotes of `{:?}` of the char, a tab, and the same for a
// one-character string.
use std::io::Write;

fn inner(debug: String) -> String {
    debug[1..debug.len() - 1].to_string()
}

fn main() {
    let stdout = std::io::stdout();
    let mut out = std::io::BufWriter::new(stdout.lock());
    for c in (0..=0x10FFFFu32).filter_map(char::from_u32) {
        let plain = c.to_string();
        let as_char = inner(format!("{:?}", c));
        let as_str = inner(format!("{:?}", plain));
        if as_char != plain || as_str != plain {
            writeln!(out, "{:x}\t{}\t{}", c as u32, as_char, as_str).unwrap();
        }
    }
}
