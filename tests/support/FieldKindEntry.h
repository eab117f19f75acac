#pragma once

#include <memory>

#include "fields/CRWFieldsData.h"
#include "fields/RWFieldKindTable.h"
#include "support/RegistryObjects.h"

namespace rw::test {

// Makes a lasting field that is a stand-in bound to the row's ID and kind.
inline std::shared_ptr<IRWObject> MakeStandIn(CRWDocument&, CRWFieldsData& table, int32_t row,
                                              ErrorInfoPtr&, RWStatus& status) {
    status = RWStatus::Done;
    return std::make_shared<TestField>(table.ID(row), static_cast<RWFieldType>(table.FieldType(row)));
}

// Puts a kind's entry in for one test and the old one back afterwards.
class KindEntry {
public:
    KindEntry(RWFieldType type, LastingFieldMaker maker) : type_(type), old_(SetFieldKindEntry(type, {maker})) {}
    ~KindEntry() { SetFieldKindEntry(type_, old_); }
    KindEntry(const KindEntry&) = delete;
    KindEntry& operator=(const KindEntry&) = delete;

private:
    RWFieldType type_;
    RWFieldKindEntry old_;
};

}  // namespace rw::test
