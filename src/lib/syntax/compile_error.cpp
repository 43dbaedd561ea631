#include "syntax/error.h"
