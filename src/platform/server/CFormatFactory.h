#pragma once

#include <memory>

#include "platform/server/CFormatObject.h"
#include "platform/server/CServerObject.h"
#include "reportwriting/server/IServerObject.h"

namespace rw::server {

class CServer;

// Makes the embedded format objects of definition nodes and fields.
class CFormatFactory : public IFormatFactory {
public:
    explicit CFormatFactory(std::weak_ptr<CServer> server);

    // Besides formats (23) and metrics (4), an empty filter (1) that answers IFilterExpression.
    std::shared_ptr<IServerObject> NewObject(int32_t type, const UnknownPtr& parent) override;
    std::shared_ptr<ITemplateUnit> CreateUnit(const Variant& objectId) override;
    std::shared_ptr<CFormatObject> NewFormat();
    // A new format object with the values of `format`; null for null.
    std::shared_ptr<CFormatObject> CloneFormat(const std::shared_ptr<CFormatObject>& format);

private:
    std::shared_ptr<CServer> Server() const;

    std::weak_ptr<CServer> server_;
};

}  // namespace rw::server
