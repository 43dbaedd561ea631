// Invocations of gen_char_match with input that does not fit its grammar:
// each is answered with a compile error at the offending token, or at the
// invocation when the input ends too early.

pub fn end_of_input(c: char) {
    zorvane::gen_char_match!();
    zorvane::gen_char_match!(c);
    zorvane::gen_char_match!(c,);
}

pub fn wrong_literal(c: char) {
    zorvane::gen_char_match!(c, 'x');
    zorvane::gen_char_match!(c, b"x");
    zorvane::gen_char_match!(c, 1);
}

pub fn misplaced_tokens(c: char) {
    zorvane::gen_char_match!(c "x");
    zorvane::gen_char_match!(, "x");
    zorvane::gen_char_match!(c, "x", 1);
    zorvane::gen_char_match!(c, "x" (y));
}

pub fn malformed_scrutinee(c: char) {
    zorvane::gen_char_match!(f(c d), "x");
    zorvane::gen_char_match!((c + ), "x");
    zorvane::gen_char_match!(c[1 2], "x");
    zorvane::gen_char_match!(c == , "x");
}
