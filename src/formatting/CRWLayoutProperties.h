#pragma once

#include <string>

#include "core/TerminateMode.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/IUnknown.h"
#include "reportwriting/RWStatus.h"
#include "reportwriting/server/IServerObject.h"

namespace rw {

class CRWDocument;
class CRWLayout;
class CRWStringConcatenator;

// A layout's page setup and formatting. So far it holds the name and whether the layout shows the
// document's page header and footer; the page setup comes with the layout's formatting. The
// members stay virtual so that tests can stand in for it.
class CRWLayoutProperties : public virtual IUnknown {
public:
    // The layout's name.
    virtual std::string Name() { return name_; }
    // An empty name keeps the stored one (a new default layout name when that is empty too, without
    // record or notification); any other new name is stored, notified and logged (87). Never raises.
    virtual void SetName(const std::string& name);
    // The width of a page that fields may fill, in inches.
    virtual double PrintableWidth();
    // True (the starting value) when the layout shows the document's page header and footer
    // instead of its own.
    virtual bool UseMasterPageHeaderFooter() { return useMasterPageHeaderFooter_; }

    // Keeps the document and the owning layout. Status 1.
    virtual void Initialize(CRWDocument& document, CRWLayout& layout, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Reads the page setup from the source's property sets; nothing is read yet. Status 1.
    virtual void Load(const std::shared_ptr<IServerObject>& source, const std::shared_ptr<IServerObject>& format,
                      ErrorInfoPtr& errorInfo, RWStatus& status);
    // Writes the page setup into the target's property sets; nothing is written yet. Status 1.
    virtual void Save(const std::shared_ptr<IServerObject>& target, const std::shared_ptr<IServerObject>& format,
                      ErrorInfoPtr& errorInfo, RWStatus& status);
    // Appends the layout's "eP" element. Status 3 with `errorInfo` when the append fails.
    virtual void SaveToXML(CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Releases the document and the layout whatever the mode. Never raises.
    virtual void Terminate(TerminateMode mode);

private:
    CRWDocument* document_ = nullptr;  // the document owns the layout, which owns its properties
    CRWLayout* layout_ = nullptr;
    std::string name_;
    bool useMasterPageHeaderFooter_ = false;
};

}  // namespace rw
