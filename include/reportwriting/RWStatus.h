#pragma once

namespace rw {

// Outcome of every procedure that reports through a status: it starts at Failed and becomes Done
// or NotApplicable only when its work is done.
enum class RWStatus { Done = 1, NotApplicable = 2, Failed = 3 };

}  // namespace rw
