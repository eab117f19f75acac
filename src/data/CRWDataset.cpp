#include "data/CRWDataset.h"

#include "core/CRWStringConcatenator.h"
#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "core/RWXMLWriter.h"

namespace rw {

void CRWDataset::SaveToXML(CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced("CRWDataset", "SaveToXML", errorInfo, status, [&] {
        // A join behaviour other than 0 is never made, so "aJB" is always 0.
        RWRequire(object_, "dataset report");
        return RWXMLWriter(buffer, errorInfo)
            .Text("<eDS")
            .Attribute("aID", id_)
            .Attribute("aOID", objectId_)
            .Attribute("aJB", int32_t{0})
            .Text("/>")
            .Status();
    });
}

}  // namespace rw
