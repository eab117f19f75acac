#pragma once

// The event numbers and what each event carries are the host's as much as the library's.
#include "reportwriting/RWDocumentEvent.h"
