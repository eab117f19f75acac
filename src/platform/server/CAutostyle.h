#pragma once

#include <memory>
#include <string>

#include "platform/server/CServerObject.h"
#include "reportwriting/server/IAutostyle.h"

namespace rw::server {

// A grid/graph autostyle (type 6). Its formatting is its property sets, those a template has; the
// template's "Template Formatting" set is no formatting but names the style the template selects.
class CAutostyle : public CServerObject, public IAutostyle {
public:
    CAutostyle(std::weak_ptr<CServer> server, std::string id);

    void SaveFromTemplate(const std::shared_ptr<IServerObject>& templateObject) override;
    void ApplyToTemplate(const std::shared_ptr<IServerObject>& templateObject) override;
};

}  // namespace rw::server
