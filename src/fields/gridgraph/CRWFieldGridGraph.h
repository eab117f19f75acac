#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/IRWObject.h"
#include "fields/IRWField.h"
#include "fields/IRWFieldTitleBar.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/RWStatus.h"

namespace rw {

class IServerObject;

// A grid or graph bound to a template of the server definition.
class CRWFieldGridGraph : public virtual IRWField,
                          public virtual IRWObject,
                          public virtual IRWFieldTitleBar {
public:
    // The autostyle object of the field's template, a server object; null when there is none.
    virtual std::shared_ptr<IServerObject> AutoStyle() = 0;
    // The ID of the data source's server object; "" when the field has none.
    virtual std::string DataSourceID() = 0;
    virtual int32_t GridAreaPercent() = 0;
    virtual int32_t GridDisplayMode() = 0;
    virtual int32_t GridExportOverflow() = 0;
    virtual int32_t GridOverflow() = 0;
    virtual int32_t GridPosition() = 0;
    virtual bool GridPrefetch() = 0;
    virtual bool Linked() = 0;
    // Binds the field's template to the picked dataset's server object (mode 1 also takes over the
    // report's formatting, 2 does not), adding the dataset to the document when it is new. Status
    // 3 with `errorInfo` on failure.
    virtual void PopulateTemplate(const std::shared_ptr<IServerObject>& dataset, int32_t mode,
                                  ErrorInfoPtr& errorInfo, RWStatus& status) = 0;
    // The IDs of the field's secondary data providers, separated by commas.
    virtual std::string SecondaryDataProviders() = 0;
    virtual int32_t WidgetID() = 0;
    virtual int32_t WidgetNonFlashRendering() = 0;
    virtual int32_t WindowState() = 0;
    // Binds the field to `source` (null: no data source) on the server too and notifies the
    // change of property 23; logs no undo record. Nothing happens when both are set and have the
    // same ID. A failure reaches the caller.
    virtual void SetDataSource(const std::shared_ptr<IServerObject>& source) = 0;
};

}  // namespace rw
