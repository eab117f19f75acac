#pragma once

#include "reportwriting/IIdGenerator.h"

namespace rw {

// Ids in the form of a GUID: a number drawn once per process, then a process-wide counter.
class CIdGenerator : public IIdGenerator {
public:
    std::string NewId() override;
};

}  // namespace rw
