#pragma once

// The command line's output escapes a name as every line of text that names
// files does.
#include "common/line_escaping.h"
