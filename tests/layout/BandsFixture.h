/*
 * Provides the common ground for tests of sections and strips: a document is loaded, its own
 * layouts are removed, and a test layout with a body is registered in their place. Tests then add
 * sections with AddSection or DetailWith and look at strips, definition nodes, XML or recorded
 * events through the helpers. Undo entries and notifications pile up in services and recorder
 * until Forget clears them, so a test should call it just before the action it wants to observe.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CRWDocument.h"
#include "core/CRWStorage.h"
#include "core/CRWStringConcatenator.h"
#include "editing/CRWDocumentSelection.h"
#include "layout/CRWBody.h"
#include "layout/CRWLayouts.h"
#include "layout/CRWSection.h"
#include "layout/CRWSubsection.h"
#include "layout/CRWSubsections.h"
#include "platform/server/CServerBuilder.h"
#include "platform/xml/XMLDOMDocument.h"
#include "support/DocumentParts.h"
#include "support/LayoutObjects.h"
#include "support/TrackedDocument.h"
#include "support/XmlOf.h"
#include "tracking/RecordingPaused.h"

// A loaded document on scripted host services with one test layout (the current one) holding a
// body, and real sections read from nodes of the server definition.
namespace rw::test {

class BodyDouble : public TestObject, public CRWBody {
public:
    explicit BodyDouble(std::string id) : TestObject(std::move(id), RWObjectType::Body) {}
    RW_TEST_OBJECT_IDENTITY
    bool RenderChildrenHorizontally() override { return renderHorizontally; }
    // Tests set this directly to choose what RenderChildrenHorizontally reports.
    bool renderHorizontally = false;
};

// Returns whatever layout it was given, and null until then, so the current layout does not depend
// on a real selection.
class CurrentLayoutSelection : public CRWDocumentSelection {
public:
    std::shared_ptr<CRWLayout> CurrentLayout() override { return layout; }
    std::shared_ptr<CRWLayout> layout;
};

class Bands : public ReportingRuntime {
protected:
    // The recorder is registered before the load and therefore listens during it as well. The test
    // layout is registered before the body because the body is stored under the layout's ID.
    Bands() {
        modRWProperties::Initialize();
        document->Observers()->Register(recorder, 1);
        document->Load(session, banded.definition, false, errorInfo, status);
        EXPECT_EQ(status, RWStatus::Done);
        // The layout read from the definition gives way to the test layout, which these tests steer.
        RemoveLoadedLayouts(*document);
        auto selection = std::make_shared<CurrentLayoutSelection>();
        selection->layout = layout;
        DocumentPeer::SetSelection(*document, selection);
        Register(layout, document->Layouts()->ID());
        Register(body, layout->ID());
    }

    CRWStorage& Storage() { return *document->Storage(); }
    // Storage places an object under its parent's ID, so parents have to be registered before
    // their children.
    void Register(const std::shared_ptr<IRWObject>& object, const std::string& parentId) {
        Storage().Add1(object, parentId, errorInfo, status);
        ASSERT_EQ(status, RWStatus::Done);
    }

    // A section of `type` under `parentId`, read from `node` (none: only constructed), without a
    // record or a notification; a reset of the layout renames its strips.
    std::shared_ptr<CRWSection> AddSection(RWSectionType type, const std::string& parentId,
                                           const std::shared_ptr<IDefinitionNode>& node) {
        auto section = std::make_shared<CRWSection>();
        section->Construct(*document, std::string(), type, errorInfo, status);
        Register(section, parentId);
        if (node) {
            // Recording is paused for this block only and resumes when quiet is destroyed.
            // Notifications are still sent, and the Forget below drops them.
            RecordingPaused quiet(*document->UndoStack());
            section->Load(node, errorInfo, status);
            EXPECT_EQ(status, RWStatus::Done);
        }
        layout->sections.push_back(section);
        // This also drops what the test itself had recorded before, so earlier events must be
        // checked before another section is added.
        Forget();
        return section;
    }
    // A detail section in the body whose node holds `strips` strips without format.
    std::shared_ptr<CRWSection> DetailWith(int strips) {
        // The strips are put into the definition node first, and loading the section then reads
        // them. DetailWith(2) gives strips at positions 1 and 2, and 0 gives a node to which no
        // strip was added.
        auto node = banded.content.Section(server::kSectionDetail);
        for (int strip = 0; strip < strips; ++strip) node.Subsection();
        return AddSection(RWSectionType::Detail, body->ID(), node.Node());
    }
    static std::shared_ptr<CRWSubsection> Strip(CRWSection& section, int32_t index) {
        return section.Subsections()->ItemByIndex(index);
    }
    // What was logged and heard so far is forgotten.
    void Forget() {
        services->manager->pushed.clear();
        recorder->heard.clear();
    }
    template <class Writer>
    std::string XmlOf(Writer& writer) {
        // The qualifier is needed: inside the class the plain name finds this member and not the
        // function of the namespace.
        return test::XmlOf(writer, errorInfo, status);
    }
    static XMLDOMElement Parse(XMLDOMDocument& xml, const std::string& text) {
        xml.Load(text);
        return xml.DocumentElement();
    }
    // The keys of the node's children, in order.
    static std::vector<std::string> ChildKeys(const std::shared_ptr<IDefinitionNode>& node) {
        std::vector<std::string> keys;
        for (auto child = node->FirstChild(); child; child = child->NextSibling()) keys.push_back(child->NodeKey());
        return keys;
    }
    // Lists the keys that tie strips to definition nodes, in position order, so they can be set
    // against ChildKeys of the section's node. StripIDs gives the IDs used in the document
    // instead.
    std::vector<std::string> StripKeys(CRWSection& section) {
        std::vector<std::string> keys;
        for (int32_t index = 1; index <= section.Subsections()->Count(); ++index)
            keys.push_back(Strip(section, index)->COMKey());
        return keys;
    }
    std::vector<std::string> StripIDs(CRWSection& section) {
        std::vector<std::string> ids;
        for (int32_t index = 1; index <= section.Subsections()->Count(); ++index)
            ids.push_back(Strip(section, index)->ID());
        return ids;
    }
    std::shared_ptr<IDefinitionNode> NodeOf(CRWSection& section) {
        return document->VKBDocumentDefinition()->FindNode(1, section.COMKey());
    }
    // Gives the ids in the order they were heard since the last Forget.
    std::vector<int32_t> HeardIds() const {
        std::vector<int32_t> ids;
        for (const auto& heard : recorder->heard) ids.push_back(heard.id);
        return ids;
    }

    // The order of these members matters. The host component hands out services, so it comes after
    // them, and the documents come after the host. Destruction runs the other way, so the fixture
    // lets go of document and face while the host component is still registered.
    std::shared_ptr<ScriptedHostServices> services = std::make_shared<ScriptedHostServices>();
    ScopedComponent hostComponent{clsid::HostApplication, [this] { return std::make_shared<ScriptedHost>(services); }};
    server::CServerBuilder builder;
    server::BandedDefinition banded = builder.AddBandedDefinition("Bands");
    std::shared_ptr<IServerSession> session = builder.NewSession();
    std::shared_ptr<IZEPRWDocument> face = ZEPRWFactory::Create()->NewZEPRWDocument();
    // Taken out of face, so both handles lead to the same document and a test that wants it gone
    // must reset both.
    std::shared_ptr<CRWDocument> document = std::dynamic_pointer_cast<CRWDocumentFace>(face)->Document();
    std::shared_ptr<EventRecorder> recorder = std::make_shared<EventRecorder>();
    std::shared_ptr<TestLayout> layout = std::make_shared<TestLayout>("L1");
    std::shared_ptr<BodyDouble> body = std::make_shared<BodyDouble>("B1");
    ErrorInfoPtr errorInfo;
    // Starts as Failed so that a call which never sets it cannot pass for a success.
    RWStatus status = RWStatus::Failed;
};

}  // namespace rw::test
