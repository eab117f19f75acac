#pragma once

// The property ids are the host's as much as the library's.
#include "reportwriting/RWPropertyID.h"
