#include "fields/RWFieldGroupKey.h"

#include "core/CRWDocument.h"
#include "core/CRWStorage.h"
#include "core/modRWErrorTrap.h"
#include "fields/IRWFieldContainer.h"
#include "tracking/CRWDocumentManipulator.h"

namespace rw {

// The container is found again by its ID: it may have left the document by then (the take-back
// that runs this removed it), which is no failure to report. The document outlives what its
// manipulator keeps.
void RWForgetFieldGroupOnTakeBack(CRWDocument& document, const std::string& containerID, const std::string& key) {
    TrapSilently(0, [&] {
        const auto manipulator = document.DocumentManipulator(true);
        if (!manipulator) return 0;
        manipulator->ForgetOnTakeBack([&document, containerID, key] {
            const auto& storage = document.Storage();
            const bool there = storage && storage->IsRegistered(containerID);
            const auto container = there ? QueryInterface<IRWFieldContainer>(storage->GetObject(containerID)) : nullptr;
            if (container && container->KeptFieldGroupKey() == key) container->ForgetFieldGroup();
        });
        return 0;
    });
}

}  // namespace rw
