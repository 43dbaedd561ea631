#include "literal/literal.h"
