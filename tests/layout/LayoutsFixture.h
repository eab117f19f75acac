#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/CRWDocument.h"
#include "core/CRWDocumentFace.h"
#include "core/CRWStorage.h"
#include "core/CRWStringConcatenator.h"
#include "formatting/CRWLayoutProperties.h"
#include "layout/CRWLayout.h"
#include "layout/CRWLayouts.h"
#include "layout/CRWSection.h"
#include "platform/server/CServerBuilder.h"
#include "platform/server/DefinitionEdits.h"
#include "reportwriting/ZEPRWFactory.h"
#include "reportwriting/server/ServerConstants.h"
#include "support/TrackedDocument.h"
#include "support/XmlOf.h"

// Documents loaded from definitions of an in-memory server, with the layouts the load builds.
namespace rw::test {

class Layouts : public TrackedDocument {
protected:
    // Loads `definition` into `target`; false when the load failed.
    bool LoadInto(CRWDocument& target, const std::shared_ptr<server::CDocumentDefinition>& definition) {
        target.Load(session, definition, false, errorInfo, status);
        return status == RWStatus::Done;
    }
    bool Load(const std::shared_ptr<server::CDocumentDefinition>& definition) { return LoadInto(*document, definition); }
    // A new document loaded from `definition`; null when the load failed.
    std::shared_ptr<CRWDocument> Reloaded(const std::shared_ptr<server::CDocumentDefinition>& definition) {
        auto made = std::dynamic_pointer_cast<CRWDocumentFace>(ZEPRWFactory::Create()->NewZEPRWDocument())->Document();
        return LoadInto(*made, definition) ? made : nullptr;
    }
    std::shared_ptr<CRWLayout> LayoutAt(CRWDocument& of, int32_t index) { return of.Layouts()->ItemByIndex(index); }
    std::shared_ptr<CRWLayout> LayoutAt(int32_t index) { return LayoutAt(*document, index); }
    // The content tree as the server keeps it once a layout was added: the bands of the first
    // layout moved into a layout node, and a new layout node after it.
    void SplitIntoTwoLayouts(server::CDocumentDefinition& definition) {
        server::SplitIntoLayouts(definition);
        auto second = server::NewLayout(definition, *builder.Server()->Formats());
        definition.Attach(*definition.Root(server::kTreeContent), 1, second);
    }
    // The object type of each registry child of `id`, with the section type of a section.
    std::vector<std::pair<RWObjectType, int32_t>> ChildKinds(const std::string& id) {
        std::vector<std::pair<RWObjectType, int32_t>> kinds;
        const auto children = document->Storage()->GetChildren(id);
        while (children->MoveNext()) {
            const auto child = QueryInterface<IRWObject>(children->Current());
            const auto section = QueryInterface<CRWSection>(child);
            kinds.emplace_back(child->ObjectType(), section ? static_cast<int32_t>(section->SectionType()) : -1);
        }
        return kinds;
    }
    template <class Writer>
    std::string XmlOf(Writer& writer) {
        return test::XmlOf(writer, errorInfo, status);
    }
    std::string DocumentXml(CRWDocument& of) {
        std::shared_ptr<CRWStringConcatenator> buffer;
        of.SaveToXML(buffer, errorInfo, status);
        EXPECT_EQ(status, RWStatus::Done);
        return buffer ? buffer->GetString() : std::string();
    }

    server::CServerBuilder builder;
    std::shared_ptr<server::CReport> sales = builder.AddReport("Sales");
    std::shared_ptr<server::CReport> stock = builder.AddReport("Stock");
    std::shared_ptr<server::CAttribute> region = builder.AddAttribute("Region");
    std::shared_ptr<server::CAttribute> city = builder.AddAttribute("City");
    std::shared_ptr<IServerSession> session = builder.NewSession();
    ErrorInfoPtr errorInfo;
    RWStatus status = RWStatus::Failed;
};

}  // namespace rw::test
