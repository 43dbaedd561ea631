// Literal tokens: their kind by text, and the decoded values of string and
// byte-string literals.
#pragma once
