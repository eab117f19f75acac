#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "reportwriting/ErrorInfo.h"
#include "reportwriting/IUnknown.h"
#include "reportwriting/server/IDocumentDefinition.h"
#include "reportwriting/server/IServerObject.h"
#include "reportwriting/server/IServerSession.h"

namespace rw {

namespace clsid {
inline constexpr std::string_view DerivedMetricEditor = "{3B9C0E41-7D25-4F6A-8C13-5E2D9A6B0F74}";
}

// The outside editor of a derived metric's formula and name.
//
// The library shows it inside a call of the host's, and the host's own events may run while it
// waits: a call of the document the host makes then is a step of that call, held as a handler's is
// (IErrorHandler.h). What it changes stands on both sides or the host is told to reload (message
// 10790); it is logged with the call where the call stands (inside the undo group the call has
// open, else a step of its own) and never taken back with the edit that asked; an Undo or a Redo
// waits for the call to end. Removing what the call works on (the layout it works in or anything
// of it, a dataset) is refused with error 10 (errors::TemporarilyLocked); ending the document ends
// it once the call has returned.
class IDerivedMetricEditor : public virtual IUnknown {
public:
    // Lets the user edit `metric` and `name` over the dataset's report instance and report.
    // `entry` is the dataset's definition entry, or null when an existing metric is edited.
    // `result` ends 2 when the user cancelled, 3 when the editor failed (its error information in
    // `context`), and any other value when the user accepted: `metric` (its text property holds
    // the formula) and `name` then hold the edit.
    virtual void Edit(const std::shared_ptr<IReportInstance>& reportInstance,
                      const std::shared_ptr<IServerObject>& report,
                      const std::shared_ptr<IDatasetDefinition>& entry, const UnknownPtr& documentInstance,
                      const std::shared_ptr<IServerSession>& session, std::shared_ptr<IServerObject>& metric,
                      std::string& name, std::shared_ptr<ICallContext>& context, int32_t& result) = 0;
};

}  // namespace rw
