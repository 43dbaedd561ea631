// Expressions that reach the macros through `macro_rules!` wrappers arrive
// in invisible groups; the expansion keeps their grouping, whatever
// operator surrounds them.

use std::ops::{Add, RangeTo};

macro_rules! times_ten {
    ($e:expr) => { zorvane::gen_ascii_match!($e * 10, b"\x15\x1e") };
}

macro_rules! hundred_minus {
    ($e:expr) => { zorvane::gen_ascii_match!(100 - $e, b"\x32\x6e") };
}

macro_rules! as_char {
    ($e:expr) => { zorvane::gen_char_match!($e as char, "de") };
}

macro_rules! squared {
    ($e:expr) => { zorvane::gen_ascii_match!($e.pow(2), b"\x05\x09") };
}

macro_rules! negated {
    ($e:expr) => { zorvane::gen_ascii_match!((-$e) as u8, b"\x02") };
}

macro_rules! eq_false {
    ($e:expr) => { zorvane::gen_char_match!(if $e == false { 't' } else { 'f' }, "tf") };
}

macro_rules! up_to {
    ($e:expr) => { zorvane::gen_ascii_match!(End + ..$e, b"\x03\x05") };
}

macro_rules! start_end {
    ($e:expr) => { zorvane::gen_ascii_match!(($e..).start.end, b"\x02\x05") };
}

macro_rules! alone {
    ($e:expr) => { zorvane::gen_ascii_match!($e, b"\x03") };
}

macro_rules! in_call {
    ($e:expr) => { zorvane::gen_ascii_match!(id($e), b"\x03") };
}

// `End + ..n` is `n`: a range end as the right operand of `+`.
struct End;
impl Add<RangeTo<u8>> for End {
    type Output = u8;
    fn add(self, range: RangeTo<u8>) -> u8 {
        range.end
    }
}

struct Holder {
    n: u8,
}

fn id(n: u8) -> u8 {
    n
}

fn main() {
    // (1 + 2) * 10 = 30, not 1 + 2 * 10 = 21.
    assert_eq!(times_ten!(1u8 + 2), Some(1));
    // 100 - (20 + 30) = 50, not 100 - 20 + 30 = 110.
    assert_eq!(hundred_minus!(20u8 + 30), Some(0));
    // (100 + 1) as char = 'e'.
    assert_eq!(as_char!(100u8 + 1), Some(1));
    // (1 + 2)^2 = 9, not 1 + 2^2 = 5.
    assert_eq!(squared!(1u8 + 2u8), Some(1));
    // -(3 - 5) = 2, not -3 - 5 = -8.
    assert_eq!(negated!(3i8 - 5), Some(0));
    // (false && false) == false, not false && (false == false).
    assert_eq!(eq_false!(false && false), Some(0));
    // A struct literal as a range end of the scrutinee.
    assert_eq!(up_to!(Holder { n: 5 }.n), Some(1));
    // A range as the start of a range: ((1..5)..).start.end = 5.
    assert_eq!(start_end!(1u8..5), Some(1));

    // Atoms need nothing and keep their value.
    let x = 3u8;
    assert_eq!(times_ten!(x), Some(1));
    assert_eq!(times_ten!(id(x)), Some(1));
    assert_eq!(times_ten!((1u8 + 2)), Some(1));
    assert_eq!(alone!(1u8 + 2), Some(0));
    assert_eq!(in_call!(1u8 + 2), Some(0));
}
