#pragma once

#include <functional>
#include <memory>
#include <string>

#include "reportwriting/IDerivedMetricEditor.h"

namespace rw {

// The derived-metric editor answered by a script: a function that plays the user on the metric
// and its name (and may leave error information in the call context) and answers the result.
// With no script it answers as a cautious headless user: cancelled (2).
class CDerivedMetricEditor : public IDerivedMetricEditor {
public:
    // What the editor was handed; `entry` is null when an existing metric is edited.
    struct Call {
        std::shared_ptr<IServerObject> report;
        std::shared_ptr<IDatasetDefinition> entry;
        bool hasReportInstance = false;
        bool hasDocumentInstance = false;
        bool hasSession = false;
    };
    using Script = std::function<int32_t(const Call& call, std::shared_ptr<IServerObject>& metric,
                                         std::string& name, std::shared_ptr<ICallContext>& context)>;

    explicit CDerivedMetricEditor(Script script = nullptr) : script_(std::move(script)) {}

    void Edit(const std::shared_ptr<IReportInstance>& reportInstance, const std::shared_ptr<IServerObject>& report,
              const std::shared_ptr<IDatasetDefinition>& entry, const UnknownPtr& documentInstance,
              const std::shared_ptr<IServerSession>& session, std::shared_ptr<IServerObject>& metric,
              std::string& name, std::shared_ptr<ICallContext>& context, int32_t& result) override;

private:
    Script script_;
};

}  // namespace rw
