/*
 * Forwards an edit request to the script and hands its return value back as the result; without a
 * script the metric, name and context stay untouched.
 */
#include "platform/dialogs/CDerivedMetricEditor.h"

namespace rw {

void CDerivedMetricEditor::Edit(const std::shared_ptr<IReportInstance>& reportInstance,
                                const std::shared_ptr<IServerObject>& report,
                                const std::shared_ptr<IDatasetDefinition>& entry, const UnknownPtr& documentInstance,
                                const std::shared_ptr<IServerSession>& session, std::shared_ptr<IServerObject>& metric,
                                std::string& name, std::shared_ptr<ICallContext>& context, int32_t& result) {
    constexpr int32_t kCancelled = 2;
    if (!script_) {
        result = kCancelled;
        return;
    }
    // The script learns only whether the instances and the session were present, not the objects
    // themselves.
    const Call call{report, entry, reportInstance != nullptr, documentInstance != nullptr, session != nullptr};
    result = script_(call, metric, name, context);
}

}  // namespace rw
