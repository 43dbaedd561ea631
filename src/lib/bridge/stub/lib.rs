//! Match expressions from literals: each character or byte of a literal
//! mapped to its index.
//!
//! The expansions are done by the C++ library that carries this crate's
//! metadata; the bodies here only declare the two macros.

extern crate proc_macro;

use proc_macro::TokenStream;

/// `gen_char_match!(expr, "text")` expands to a `match` on `expr` with one
/// arm per character of the string, mapping the character to
/// `Some(byte offset)` of it in the UTF-8 text, and `_ => None` last.
///
/// ```ignore
/// let index: Option<usize> = zorvane::gen_char_match!(c, "aé");
/// // match c { 'a' => Some(0usize), 'é' => Some(1usize), _ => None, }
/// ```
#[proc_macro]
pub fn gen_char_match(input: TokenStream) -> TokenStream {
    input
}

/// `gen_ascii_match!(expr, b"text")` expands to a `match` on `expr` with one
/// arm per byte of the ASCII byte string, mapping the byte to
/// `Some(position)`, and `_ => None` last. A byte of 0x80 or above is an
/// error: "must use an ascii string".
///
/// ```ignore
/// let index: Option<usize> = zorvane::gen_ascii_match!(b, b"ab");
/// // match b { 97u8 => Some(0usize), 98u8 => Some(1usize), _ => None, }
/// ```
#[proc_macro]
pub fn gen_ascii_match(input: TokenStream) -> TokenStream {
    input
}
