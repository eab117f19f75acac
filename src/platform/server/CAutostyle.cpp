/*
 * Copies formatting between an autostyle and a template, in either direction, by replacing the
 * property sets of the receiving side. Both directions name the set that records the selected
 * style to ReplaceFrom, as it holds no formatting.
 */
#include "platform/server/CAutostyle.h"

#include "platform/server/CTemplate.h"
#include "platform/server/ServerCommon.h"
#include "reportwriting/server/ServerConstants.h"

namespace rw::server {

namespace {

constexpr const char* kSelection = "Template Formatting";

// The server's own template, still on its server.
std::shared_ptr<CTemplate> LiveTemplate(const std::shared_ptr<IServerObject>& templateObject) {
    auto own = OwnObject<CTemplate>(templateObject, "template");
    own->Type();  // fails for a deleted template
    return own;
}

}  // namespace

CAutostyle::CAutostyle(std::weak_ptr<CServer> server, std::string id)
    : CServerObject(std::move(server), std::move(id), kTypeAutostyle) {}

void CAutostyle::SaveFromTemplate(const std::shared_ptr<IServerObject>& templateObject) {
    CheckAlive();
    Sets()->ReplaceFrom(*LiveTemplate(templateObject)->Sets(), kSelection);
}

void CAutostyle::ApplyToTemplate(const std::shared_ptr<IServerObject>& templateObject) {
    CheckAlive();
    // Resolved before the first write, so a foreign or deleted template fails with nothing
    // changed.
    const auto target = LiveTemplate(templateObject);
    target->Sets()->ReplaceFrom(*Sets(), kSelection);
    // Only applying records this style as the template's selection; saving from a template leaves
    // the template as it was.
    target->Sets()->Named(kSelection)->Find("SelectedAutostyleID")->SetValue(Variant(ID()));
}

}  // namespace rw::server
