/*
 * Declares an attribute object that owns two form lists, created with it and handed out as shared
 * pointers. The interface methods check first that the object is alive; the Own accessors skip
 * that check.
 */
#pragma once

#include <memory>

#include "platform/server/CElementSource.h"
#include "platform/server/CServerObject.h"
#include "reportwriting/server/IAttributeForms.h"

namespace rw::server {

// An attribute (type 12) with its forms and the forms it takes from outside data sources.
class CAttribute : public CServerObject,
                   public IAttribute,
                   public std::enable_shared_from_this<CAttribute> {
public:
    CAttribute(std::weak_ptr<CServer> server, std::string id);

    std::shared_ptr<IServerObject> Info() override;
    std::shared_ptr<IElementSource> Forms() override;
    std::shared_ptr<IElementSource> XDAForms() override;

    // Gives the concrete list type. The reference lasts only as long as the attribute, so copy the
    // pointer to keep the list longer.
    const std::shared_ptr<CElementSource>& OwnForms() const { return forms_; }
    const std::shared_ptr<CElementSource>& OwnXDAForms() const { return xdaForms_; }

private:
    std::shared_ptr<CElementSource> forms_ = std::make_shared<CElementSource>();
    std::shared_ptr<CElementSource> xdaForms_ = std::make_shared<CElementSource>();
};

}  // namespace rw::server
