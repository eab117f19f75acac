/*
 * Recognises an out-of-step error by its text alone, and makes one out of whatever error the
 * server gave. Both functions build the text through the same helper, so what one writes the other
 * finds.
 */
#include "tracking/modRWOutOfStep.h"

#include <string>

#include "core/modRWErrorTrap.h"
#include "core/modRWUserMessages.h"
#include "reportwriting/RWError.h"

namespace rw {

namespace {

std::string OutOfStepText() { return RWResourceText(kOutOfStepMessage); }

}  // namespace

bool RWSaysOutOfStep(const ErrorInfoPtr& errorInfo) {
    // A null error answers false before any text is looked up.
    return errorInfo && TrapSilently(false, [&] {
               return errorInfo->Description().find(OutOfStepText()) != std::string::npos;
           });
}

// A destructor's take-back calls this too, so a failure of the reporter itself goes no further.
void RWSayOutOfStep(ErrorInfoPtr& errorInfo, const char* className, const char* procedure) {
    TrapSilently(0, [&] {
        if (RWSaysOutOfStep(errorInfo)) return 0;
        const std::string outOfStep = OutOfStepText();
        const std::string reason = errorInfo ? errorInfo->Description() : std::string();
        // A reason "Refused" becomes "Refused", a line break and the message; with no error or an
        // empty reason the message stands alone, without a blank first line.
        const RWError error(errorInfo ? errorInfo->Number() : errors::InvalidProcedureCall,
                            reason.empty() ? outOfStep : reason + "\n" + outOfStep,
                            errorInfo ? errorInfo->Source() : std::string(),
                            errorInfo ? errorInfo->HelpFile() : std::string(), errorInfo ? errorInfo->HelpContext() : 0);
        Trapped(className, procedure, errorInfo, [&]() -> RWStatus { throw error; });
        return 0;
    });
}

}  // namespace rw
