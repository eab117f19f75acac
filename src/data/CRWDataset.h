#pragma once

#include <memory>
#include <string>

#include "reportwriting/ErrorInfo.h"
#include "reportwriting/IUnknown.h"
#include "reportwriting/RWStatus.h"
#include "reportwriting/server/IServerObject.h"

namespace rw {

class CRWStringConcatenator;

// One dataset of the document: a server report used as a data source.
class CRWDataset : public virtual IUnknown {
public:
    CRWDataset(std::string id, std::shared_ptr<IServerObject> object)
        : id_(std::move(id)), object_(std::move(object)), objectId_(object_ ? object_->ID() : std::string()) {}

    const std::string& ID() const { return id_; }
    // The server report the dataset stands for.
    const std::shared_ptr<IServerObject>& Object() const { return object_; }
    // Appends the dataset's "eDS" record. Status 3 with `errorInfo` when the report is gone or
    // the append fails.
    void SaveToXML(CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Releases the report. Never raises.
    void Terminate() { object_.reset(); }

private:
    std::string id_;
    std::shared_ptr<IServerObject> object_;
    std::string objectId_;  // the report's ID, kept so that writing the dataset copies nothing
};

}  // namespace rw
