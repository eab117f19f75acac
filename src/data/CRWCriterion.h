#pragma once

#include <string>

#include "core/RWDoorway.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/IZEPRWCriterion.h"
#include "reportwriting/RWStatus.h"
#include "reportwriting/Variant.h"

namespace rw {

// One way a sort key's object can order rows: a caption for the host, the value the sort takes
// as its criterion (Empty, a whole number or an attribute form kept by reference) and whether
// the host may offer it for sorting.
class CRWCriterion : public IZEPRWCriterion, private RWOwnDoor {
public:
    // ID := key. Status 1.
    void Initialize(const std::string& key, ErrorInfoPtr& errorInfo, RWStatus& status);
    std::string Caption() override {
        Pass();
        return caption_;
    }
    void SetCaption(std::string caption) { caption_ = std::move(caption); }
    Variant Data() override {
        Pass();
        return data_;
    }
    void SetData(Variant data) { data_ = std::move(data); }
    const std::string& ID() const { return id_; }
    bool Sortable() override {
        Pass();
        return sortable_;
    }
    void SetSortable(bool sortable) { sortable_ = sortable; }

private:
    bool sortable_ = false;
    std::string caption_;
    std::string id_;
    Variant data_;
};

}  // namespace rw
