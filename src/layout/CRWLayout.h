#pragma once

#include <memory>
#include <string>

#include "core/IRWObject.h"
#include "core/TerminateMode.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/RWStatus.h"

namespace rw {

class CRWDataset;
class CRWGroups;
class CRWLayoutProperties;
class CRWLayoutSelection;
class CRWLayoutSubsections;
class CRWStringConcatenator;

// One report design of the document: its bands, its properties and its selection. The getters
// answer null for a part the layout does not have.
class CRWLayout : public virtual IRWObject {
public:
    // Makes `dataset` (null: none) the default dataset, on the server first. With `check` the
    // change is refused when the layout's groupings need the old one. Status 3 with `errorInfo`.
    virtual void ChangeDefaultDataset(const std::shared_ptr<CRWDataset>& dataset, bool check,
                                      ErrorInfoPtr& errorInfo, RWStatus& status) = 0;
    // The key of the layout's node in the server definition.
    virtual std::string COMKey() = 0;
    virtual std::shared_ptr<CRWDataset> DefaultDataset() = 0;
    virtual std::shared_ptr<CRWGroups> Groups() = 0;
    // The height that every subsection of the layout's horizontally rendered sections shows, in
    // inches. The setter only stores: the subsection that changes it logs and notifies.
    virtual double HorizontalHeight() = 0;
    virtual void SetHorizontalHeight(double height) = 0;
    virtual std::shared_ptr<CRWLayoutProperties> Properties() = 0;
    // Rebuilds the flat section and subsection lists and renames every section's subsections.
    // Status 3 with `errorInfo` on failure.
    virtual void Reset(ErrorInfoPtr& errorInfo, RWStatus& status) = 0;
    // Saves the layout's bands and properties into the server definition. Status 3 with
    // `errorInfo` on failure.
    virtual void Save(ErrorInfoPtr& errorInfo, RWStatus& status) = 0;
    // Appends the layout's "eL" element. Status 3 with `errorInfo` on failure.
    virtual void SaveToXML(CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo,
                           RWStatus& status) = 0;
    virtual std::shared_ptr<CRWLayoutSelection> Selection() = 0;
    // The layout's subsections in band order.
    virtual std::shared_ptr<CRWLayoutSubsections> Subsections() = 0;
    // Terminates the layout's bands with `mode`. Never raises.
    virtual void Terminate(TerminateMode mode) = 0;
};

}  // namespace rw
