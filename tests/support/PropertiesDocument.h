#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/CRWDocument.h"
#include "core/CRWDocumentFace.h"
#include "core/CRWStringConcatenator.h"
#include "editing/modRWExecuteCommand.h"
#include "formatting/CRWDocumentProperties.h"
#include "platform/server/CObjectSource.h"
#include "platform/server/CServerBuilder.h"
#include "platform/server/CServerStore.h"
#include "properties/modRWProperties.h"
#include "reportwriting/ZEPRWFactory.h"
#include "reportwriting/server/IPropertySets.h"
#include "support/TrackedDocument.h"

namespace rw::test {

inline Variant I4(int32_t value) { return Variant(value); }

// A value of the kind of a document property that differs from `value`.
inline Variant Different(docprops::Kind kind, const Variant& value) {
    switch (kind) {
        case docprops::Kind::Boolean: return Variant(!value.ToBool());
        case docprops::Kind::Long: return Variant(value.ToLong() + 7);
        case docprops::Kind::Double: return Variant(value.ToDouble() + 0.25);
        default: return Variant(value.ToString() + "x");
    }
}

// A document loaded from a banded definition of an in-memory server that also holds two
// autostyles, on scripted host services with a recorder on its hub. Undo and redo go through the
// library's own replay.
class PropertiesDocument : public TrackedDocument {
protected:
    PropertiesDocument() {
        face->Load(session, banded.definition, false, errorInfo, status);
        EXPECT_EQ(status, RWStatus::Done);
        recorder->heard.clear();
        services->manager->captions.clear();
        services->manager->pushed.clear();  // the load's choice of the current layout
    }

    CRWDocumentProperties& Properties() { return *document->Properties(); }

    RWStatus Change(int32_t id, const Variant& value) {
        Properties().ChangeProperty(id, value, errorInfo, status);
        return status;
    }

    // A property's value as the catalogue reads it; Width, which the catalogue does not list for
    // the document, from its getter.
    Variant ValueOf(int32_t id) {
        if (id == static_cast<int32_t>(RWPropertyID::Width)) return Variant(Properties().Width());
        return GetDocumentPropValue(document, id);
    }

    static std::string XMLOf(CRWDocumentProperties& properties) {
        CRWStringConcatenator buffer;
        ErrorInfoPtr ignored;
        RWStatus written = RWStatus::Failed;
        properties.SaveToXML(buffer, ignored, written);
        EXPECT_EQ(written, RWStatus::Done);
        return buffer.GetString();
    }
    std::string XML() { return XMLOf(Properties()); }

    const std::vector<std::shared_ptr<CRWCommand>>& Logged() const { return services->manager->pushed; }

    // Type, property, old and new value of a logged record.
    static std::vector<Variant> RecordOf(CRWCommand& command) {
        const auto params = command.Params();
        return {Variant(command.CommandType()), params->Item(kParamProperty), params->Item(kParamOldValue),
                params->Item(kParamNewValue)};
    }

    // The one property a notification names.
    static int32_t PropertyOf(const EventRecorder::Heard& heard) {
        const auto props = QueryInterface<IPropertyIdList>(heard.params->Item("Props").ToObject());
        EXPECT_EQ(props->Count(), 1);
        return props->Item(1);
    }

    // The properties of a new document loaded from the same definition, or from a copy of the
    // server made from its store text (`throughTheStore`).
    CRWDocumentProperties& Reloaded(bool throughTheStore = false) {
        std::shared_ptr<IServerSession> from = session;
        std::shared_ptr<IDocumentDefinition2> definition = banded.definition;
        if (throughTheStore) {
            copies.push_back(server::CServerStore::LoadFromText(server::CServerStore::SaveToText(*builder.Server())));
            from = copies.back()->NewSession();
            definition = std::dynamic_pointer_cast<server::CDocumentDefinition>(
                copies.back()->Objects()->Find(banded.definition->ID()));
        }
        reloads.push_back(ZEPRWFactory::Create()->NewZEPRWDocument());
        ErrorInfoPtr loadError;
        RWStatus loaded = RWStatus::Failed;
        reloads.back()->Load(from, definition, false, loadError, loaded);
        EXPECT_EQ(loaded, RWStatus::Done);
        return *std::dynamic_pointer_cast<CRWDocumentFace>(reloads.back())->Document()->Properties();
    }

    // The definition's numbered property sets.
    std::shared_ptr<IPropertyDefaults> Stored() {
        return QueryInterface<IPropertyDefaults>(banded.definition->PropertySets());
    }

    ScopedUndoReplay libraryReplay{nullptr};
    server::CServerBuilder builder;
    std::shared_ptr<server::CServerObject> blue = builder.AddObject(server::kTypeAutostyle, "Blue grid");
    std::shared_ptr<server::CServerObject> plain = builder.AddObject(server::kTypeAutostyle, "Plain grid");
    server::BandedDefinition banded = builder.AddBandedDefinition("Sales");
    std::shared_ptr<IServerSession> session = builder.NewSession();
    std::vector<std::shared_ptr<server::CServer>> copies;  // before the documents loaded from them
    std::vector<std::shared_ptr<IZEPRWDocument>> reloads;
    ErrorInfoPtr errorInfo;
    RWStatus status = RWStatus::Failed;
};

}  // namespace rw::test
