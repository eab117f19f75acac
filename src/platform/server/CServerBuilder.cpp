/*
 * Fills a server through AddObject, which makes, names and files an object; the typed Add methods
 * call it and cast the result. Forms are wrapped around such an object, and an attribute then
 * lists them. AddBandedDefinition builds a whole report layout by moving node builders through the
 * definition's trees, so the order of its calls decides the order of the bands.
 */
#include "platform/server/CServerBuilder.h"

#include "platform/server/CFormatFactory.h"
#include "platform/server/CObjectSource.h"
#include "platform/server/CProjectServices.h"
#include "platform/server/ServerCommon.h"

namespace rw::server {

CServerBuilder::CServerBuilder() : CServerBuilder(CServer::Create()) {}

CServerBuilder::CServerBuilder(std::shared_ptr<CServer> server) : server_(std::move(server)) {}

std::shared_ptr<CServerObject> CServerBuilder::AddObject(int32_t type, const std::string& name,
                                                         const std::string& id) {
    auto object = server_->MakeObject(type, id.empty() ? server_->NewObjectID() : id);
    object->SetName(name);
    server_->Objects()->Add(object);
    return object;
}

std::shared_ptr<CReport> CServerBuilder::AddReport(const std::string& name, const std::string& id) {
    // The static cast holds because MakeObject answers kTypeReport with a CReport; the attribute
    // and definition casts below rest on the same switch.
    return std::static_pointer_cast<CReport>(AddObject(kTypeReport, name, id));
}

std::shared_ptr<CAttribute> CServerBuilder::AddAttribute(const std::string& name,
                                                         const std::string& id) {
    return std::static_pointer_cast<CAttribute>(AddObject(kTypeAttribute, name, id));
}

std::shared_ptr<CAttributeForm> CServerBuilder::NewForm(
    const std::string& name, std::optional<int32_t> baseForm,
    std::vector<std::shared_ptr<CAttributeForm>> subForms) {
    // Only the object of kTypeForm is filed in the repository; the CAttributeForm around it is
    // held by whoever lists it.
    return std::make_shared<CAttributeForm>(AddObject(kTypeForm, name), baseForm, std::move(subForms));
}

std::shared_ptr<CAttributeForm> CServerBuilder::AddForm(
    CAttribute& attribute, const std::string& name, std::optional<int32_t> baseForm,
    std::vector<std::shared_ptr<CAttributeForm>> subForms, bool outside) {
    auto form = NewForm(name, baseForm, std::move(subForms));
    (outside ? attribute.OwnXDAForms() : attribute.OwnForms())->Add(form);
    return form;
}

std::shared_ptr<CDocumentDefinition> CServerBuilder::AddDefinition(const std::string& name,
                                                                   const std::string& id) {
    return std::static_pointer_cast<CDocumentDefinition>(AddObject(kTypeDocument, name, id));
}

BandedDefinition CServerBuilder::AddBandedDefinition(
    const std::string& name, const std::vector<std::vector<std::shared_ptr<IServerObject>>>& levels) {
    auto definition = AddDefinition(name);
    auto content = Tree(definition, kTreeContent);
    // The sections of the content are made in the order in which they are to stand: the report
    // header before the levels, the report footer after the body.
    auto reportHeader = content.Section(kSectionReportHeader).Subsection();
    std::vector<CNodeBuilder> built;
    // Starting at the content root makes a definition without levels work too: its body hangs
    // directly on the content, and no footer has to be moved.
    CNodeBuilder innermost = content;
    for (const auto& units : levels) {
        // Each level is built inside the one before it: for levels A and B, B is nested in A, and
        // innermost ends at B.
        built.push_back(innermost.GroupBy(units));
        innermost = built.back();
    }
    auto body = innermost.Section(kSectionBody);
    if (!built.empty()) {
        // The body stands between the innermost level's header and footer.
        auto footer = innermost.Node()->Children().At(1);
        // The local pointer keeps the footer alive while it hangs in no tree.
        definition->Detach(*footer);
        // The children were header, footer, body. After the detachment they are header and body,
        // so the size read now is 2, and attaching there gives header, body, footer.
        definition->Attach(*innermost.Node(), innermost.Node()->Children().Size(), footer);
    }
    auto detailHeader = body.Section(kSectionDetailHeader).Subsection();
    auto detail = body.Section(kSectionDetail).Subsection();
    auto detailFooter = body.Section(kSectionDetailFooter).Subsection();
    auto reportFooter = content.Section(kSectionReportFooter).Subsection();
    // These values must follow the order of the members of BandedDefinition. Most have the same
    // type, so two swapped builders would still compile.
    return BandedDefinition{definition,
                            content,
                            body,
                            std::move(built),
                            Tree(definition, kTreePageHeader).Subsection(),
                            reportHeader,
                            detailHeader,
                            detail,
                            detailFooter,
                            reportFooter,
                            Tree(definition, kTreePageFooter).Subsection()};
}

CNodeBuilder CServerBuilder::Tree(const std::shared_ptr<CDocumentDefinition>& definition,
                                  int32_t tree) const {
    return CNodeBuilder(definition, definition->Root(tree), server_->Formats());
}

void CServerBuilder::SetProjectDefault(int32_t setNumber, const std::string& property,
                                       const Variant& value) {
    auto set = server_->Project()->Set(setNumber);
    auto own = set->Find(property);
    // Under number 0 the property is known by its name alone, which is how the store finds it
    // again on a load.
    if (!own) own = set->Add(property, 0, Variant());
    own->SetDefaultValue(value);
}

}  // namespace rw::server
