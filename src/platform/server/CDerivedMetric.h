#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/server/CTemplateSource.h"
#include "reportwriting/server/IDerivedMetricEntry.h"

namespace rw::server {

// A metric (type 4) a document defines on one of its datasets by a formula. It stands in the
// repository while its dataset has it, so that templates can find it by ID. Its text property is
// the formula. It is its own template unit, as every metric is.
class CDerivedMetric : public CTemplateSource<ITemplateUnit>, public IFormulaObject {
public:
    CDerivedMetric(std::weak_ptr<CServer> server, std::string id, std::string formula, bool summary);

    const std::string& Formula() const { return formula_; }
    bool Summary() const { return summary_; }
    void SetFormula(std::string formula) { formula_ = std::move(formula); }
    std::string FormulaText() const override { return formula_; }
    void SetFormulaText(const std::string& text) override { formula_ = text; }

private:
    std::string formula_;
    bool summary_;
};

}  // namespace rw::server
