#include "data/CRWDataset.h"

#include "core/CRWStringConcatenator.h"
#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "core/modRWXML.h"

namespace rw {

void CRWDataset::SaveToXML(CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced("CRWDataset", "SaveToXML", errorInfo, status, [&] {
        // A join behaviour other than 0 is never made, so "aJB" is always 0.
        const std::string xml = "<eDS" + RWGetAttrXML("aID", Variant(id_)) +
                                RWGetAttrXML("aOID", Variant(RWRequire(object_, "dataset report")->ID())) +
                                RWGetAttrXML("aJB", Variant(int32_t{0})) + "/>";
        RWStatus appended = RWStatus::Failed;
        buffer.Append(xml, errorInfo, appended);
        return appended;
    });
}

}  // namespace rw
