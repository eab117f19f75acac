#pragma once

// The edit commands are numbered for the host; the library refers to them by the same names.
#include "reportwriting/RWEditCommand.h"
