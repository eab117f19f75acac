/*
 * Looks up message texts and shows dialogs through the current runtime's services, except that the
 * message box is a component created anew for each question.
 */
#include "core/modRWUserMessages.h"

#include "core/RWRuntime.h"
#include "core/modRWErrorTrap.h"
#include "platform/com/ServiceCall.h"
#include "reportwriting/ComponentRegistry.h"
#include "reportwriting/IMessageBox.h"

namespace rw {

std::string RWResourceText(int32_t resourceId) {
    return RWRuntime::Current()->MessageService()->GetString(resourceId);
}

std::string RWFormatResource(int32_t resourceId, std::vector<Variant> inserts) {
    // Held in a local for the whole call, because `formatter` below may refer into the runtime.
    const auto runtime = RWRuntime::Current();
    const std::string pattern = runtime->MessageService()->GetString(resourceId);
    const auto& formatter = runtime->Formatter();
    if (!formatter) throw RWError::MissingObject("message formatter");
    return formatter->Format(pattern, inserts);
}

int32_t RWMsgBox(const std::string& text, int32_t style) {
    const AskingTheUser asking;
    return CreateComponent<IMessageBox>(clsid::MessageBox)->Show(text, style, RWProductCaption());
}

bool RWAskYesNo(const std::string& text) {
    // Any answer other than Yes, such as a closed box, counts as No.
    return RWMsgBox(text, msgbox::YesNo + msgbox::Question) == msgbox::Yes;
}

ErrorInfoPtr RWDisplayError(const ErrorInfoPtr& error) {
    // Starting the runtime happens inside the trap too, so its failure also yields the copy of
    // `error` taken beforehand.
    return TrapSilently(error, [&] {
        const AskingTheUser asking;
        return RWRuntime::Current()->ErrorHandler()->DisplayError(error, msgbox::Exclamation, std::string(),
                                                                  RWProductCaption());
    });
}

}  // namespace rw
