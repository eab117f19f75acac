#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/server/CServerObject.h"

namespace rw::server {

// A metric (type 4) a document defines on one of its datasets by a formula. It stands in the
// repository while its dataset has it, so that templates can find it by ID.
class CDerivedMetric : public CServerObject {
public:
    CDerivedMetric(std::weak_ptr<CServer> server, std::string id, std::string formula, bool summary);

    const std::string& Formula() const { return formula_; }
    bool Summary() const { return summary_; }
    void SetFormula(std::string formula) { formula_ = std::move(formula); }

private:
    std::string formula_;
    bool summary_;
};

}  // namespace rw::server
