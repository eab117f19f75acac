// The readers of band and strip XML: a strip's "eSu" read into a new strip or added to a section,
// a section's "eSus" and "eSe", and the replay of a logged strip addition. A refused text answers
// status 3 with a reason and leaves the registry, the section and its server node as they were; an
// accepted one, written back and read again, gives the same text. What an input added is removed
// again before the next, so the inputs do not see each other.
#include <algorithm>
#include <initializer_list>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FuzzDocuments.h"
#include "editing/modRWExecuteCommand.h"
#include "layout/CRWSection.h"
#include "layout/CRWSubsection.h"
#include "layout/CRWSubsections.h"
#include "platform/host/CNameValueList.h"
#include "platform/xml/XMLDOMDocument.h"
#include "reportwriting/RWError.h"
#include "reportwriting/server/ServerConstants.h"
#include "support/TreeDump.h"
#include "tracking/CRWCommand.h"
#include "tracking/CRWDocumentManipulator.h"
#include "tracking/RWCommandRecords.h"
#include "tracking/RWCommandType.h"
#include "tracking/RecordingPaused.h"

namespace {

using namespace rw;
using rw::fuzz::Require;
using rw::fuzz::Written;

// A loaded document with a detail section of two strips read from its node, and a second, empty
// detail node that the sections read from "eSe" are bound to.
struct Bands : fuzz::LoadedDocument {
    // The body runs after the member initialisers, so "banded" already exists. Both nodes must be
    // put into the definition before Load(banded), as the detail section is then read from a node
    // that belongs to the loaded document. The strips of "detail" come from its own Load, not from
    // the XML readers under test.
    Bands() {
        auto detailBuilder = banded.content.Section(server::kSectionDetail);
        detailBuilder.Subsection();
        detailBuilder.Subsection();
        detailNode = detailBuilder.Node();
        copyNode = banded.content.Section(server::kSectionDetail).Node();
        Load(banded);
        detail = NewSection(std::string());
        detail->Load(detailNode, errorInfo, status);
        Check("the detail section loads");
    }

    // Constructs the section and then registers it under the document's ID. ReadSection passes an
    // empty id for the first read and the ID of that first section for the second, so that the two
    // written texts can be compared in full.
    std::shared_ptr<CRWSection> NewSection(const std::string& id) {
        auto section = std::make_shared<CRWSection>();
        section->Construct(*document, id, RWSectionType::Detail, errorInfo, status);
        Check("a section is made");
        document->Storage()->Add1(section, document->ID(), errorInfo, status);
        Check("a section is registered");
        return section;
    }
    std::shared_ptr<CRWSubsections> Strips() { return detail->Subsections(); }
    // Positions count from 1 up to and including Count(). The IDs are copied out, so a caller can
    // remove strips while it walks the answer, although each removal changes the list itself.
    std::vector<std::string> StripIDs(CRWSubsections& strips) {
        std::vector<std::string> ids;
        for (int32_t index = 1; index <= strips.Count(); ++index) ids.push_back(strips.ItemByIndex(index)->ID());
        return ids;
    }
    // Writes each child's key with a comma after it, in sibling order: children "A" and "B" give
    // "A,B,", and a node without children gives an empty string. A node added, lost or moved
    // therefore changes the snapshot.
    static std::string ChildKeys(const std::shared_ptr<IDefinitionNode>& node) {
        std::string keys;
        for (auto child = node->FirstChild(); child; child = child->NextSibling()) keys += child->NodeKey() + ",";
        return keys;
    }
    // What an input may not change: the registry, the detail section and both server nodes.
    std::string Snapshot() {
        // Four parts joined by "|": the registry dumped from the document down, the detail
        // section's XML, and the child keys of both nodes. The keys are needed as well because a
        // server node can be left over without a strip that refers to it.
        return test::Dump(*document->Storage(), document->ID()) + "|" +
               Written([&](auto& buffer, auto& info, auto& done) { detail->SaveToXML(buffer, info, done); }) + "|" +
               ChildKeys(detailNode) + "|" + ChildKeys(copyNode);
    }
    // Removes the strips given, quietly, from the server and the registry, and puts back the
    // section's flag that a strip's "aSE" sets.
    void RemoveStrips(CRWSubsections& strips, const std::vector<std::string>& ids, bool expanded) {
        // The pause holds until the function returns, so it covers the removals and the change of
        // the flag below.
        RecordingPaused quiet(document->UndoStack());
        for (const auto& id : ids) {
            strips.Remove(id, errorInfo, status);
            Check("an added strip can be removed");
        }
        // The flag put back is that of the detail section, even when ReadSection passes the strips
        // of another section. The value must have been taken before the input was read.
        detail->SetExpanded(expanded);
    }
    // The server nodes a refused section made for the strips it read before the failing one stay
    // on the server; they go before the next input.
    void RemoveStrayNodes() {
        // Each round starts again from the first child, since the one just removed can't be asked
        // for its sibling. The loop ends only when the node is empty, which is right for copyNode
        // because it holds no strips between inputs.
        for (auto child = copyNode->FirstChild(); child; child = copyNode->FirstChild()) {
            document->DocumentManipulator(false)->ManipRemoveSubsection(*document, child->NodeKey(), errorInfo, status);
            Check("a stray node can be removed");
        }
    }
    // Finds the new strips by ID: with A and B before and A, B and C now, the answer is C alone.
    // The order of the list is kept, which LoadStrips relies on when it writes the added strips
    // out again.
    std::vector<std::string> Added(CRWSubsections& strips, const std::vector<std::string>& before) {
        std::vector<std::string> added;
        for (const auto& id : StripIDs(strips))
            if (std::find(before.begin(), before.end(), id) == before.end()) added.push_back(id);
        return added;
    }

    // Built from the base class's "builder", which is complete before this initialiser runs.
    server::BandedDefinition banded = builder.AddBandedDefinition("Bands");
    std::shared_ptr<IDefinitionNode> detailNode, copyNode;
    std::shared_ptr<CRWSection> detail;
};

// Made at the first call and then shared by all inputs of the process. Each reader below must
// therefore take away what it added, or the next snapshot would start from a changed document.
Bands& Fixture() {
    static Bands bands;
    return bands;
}

// Serves strips, strip lists and sections alike; the type needs only a SaveToXML that takes a
// buffer, an error and a status.
template <class Object>
std::string XmlOf(Object& object) {
    return Written([&](auto& buffer, auto& info, auto& done) { object.SaveToXML(buffer, info, done); });
}

// Compares with the fixture as it stands now, so a caller whose refused input may leave objects
// behind must remove them first. AddStrip and ReplayAddition call it straight away, which demands
// that those two paths clean up by themselves.
void RequireRefusedCleanly(RWStatus status, const ErrorInfoPtr& errorInfo, const std::string& before,
                           const char* property) {
    Require(status == RWStatus::Failed, "a reader answers 1 or 3");
    Require(errorInfo != nullptr, "a refused text comes with a reason");
    Require(Fixture().Snapshot() == before, property);
}

// CRWSubsection::LoadFromXML into a new strip of the detail section.
void ReadIntoNewStrip(const XMLDOMElement& element) {
    Bands& bands = Fixture();
    // The snapshot and the flag are taken before anything is made, since reading a strip can
    // change the section's flag as well as the registry.
    const std::string before = bands.Snapshot();
    const bool expanded = bands.detail->Expanded();
    // The strip is registered under the ID of the detail section's strip list before it reads, so
    // it already has its place in the registry when LoadFromXML runs.
    const auto readInto = [&](const std::string& id, const XMLDOMElement& from, RWStatus& status,
                              ErrorInfoPtr& errorInfo) {
        auto strip = std::make_shared<CRWSubsection>();
        strip->Construct(*bands.document, id, errorInfo, status);
        bands.Check("a strip is made");
        bands.document->Storage()->Add1(strip, bands.Strips()->ID(), errorInfo, status);
        bands.Check("a strip is registered");
        strip->LoadFromXML(from, errorInfo, status);
        return strip;
    };
    // Terminates the strip directly instead of removing it by ID through the list, and puts the
    // section's flag back by hand because RemoveStrips is not involved.
    const auto dropped = [&](const std::shared_ptr<CRWSubsection>& strip) {
        RecordingPaused quiet(bands.document->UndoStack());
        strip->Terminate(TerminateMode::SubsectionRemoved);
        bands.detail->SetExpanded(expanded);
    };
    ErrorInfoPtr errorInfo;
    RWStatus status = RWStatus::Failed;
    auto strip = readInto(std::string(), element, status, errorInfo);
    if (status != RWStatus::Done) {
        // The strip was registered before it read, so it is in the registry even when refused. It
        // has to go before the snapshots are compared.
        dropped(strip);
        RequireRefusedCleanly(status, errorInfo, before, "a refused strip changes nothing else");
        return;
    }
    // The text and the ID are taken while the strip still lives. The second strip is made under
    // the same ID, and its text is compared with this one, not with the input, which may be
    // spelled differently.
    const std::string written = XmlOf(*strip);
    const std::string id = strip->ID();
    dropped(strip);
    XMLDOMDocument again;
    Require(again.LoadXML(written), "a strip writes well-formed XML");
    errorInfo = nullptr;
    strip = readInto(id, again.DocumentElement(), status, errorInfo);
    Require(status == RWStatus::Done, "a strip reads what it wrote");
    Require(XmlOf(*strip) == written, "a strip read from its own XML writes the same text");
    dropped(strip);
    // This one comparison covers both reads, the input's and that of the written text.
    Require(bands.Snapshot() == before, "a strip read and dropped leaves nothing behind");
}

// CRWSubsections::AddFromXML into the detail section.
void AddStrip(const XMLDOMElement& element) {
    Bands& bands = Fixture();
    auto& strips = *bands.Strips();
    const std::string before = bands.Snapshot();
    const bool expanded = bands.detail->Expanded();
    ErrorInfoPtr errorInfo;
    RWStatus status = RWStatus::Failed;
    std::shared_ptr<CRWSubsection> added;
    strips.AddFromXML(element, added, errorInfo, status);
    if (status != RWStatus::Done) {
        RequireRefusedCleanly(status, errorInfo, before, "a refused strip is not added");
        return;
    }
    Require(added != nullptr, "an added strip is handed back");
    // Both texts must be taken before the removal: the strip's own text is what is added again,
    // and the text of the whole list is what the second result is compared with.
    const std::string written = XmlOf(*added);
    const std::string whole = XmlOf(strips);
    bands.RemoveStrips(strips, {added->ID()}, expanded);
    Require(bands.Snapshot() == before, "an added strip removed again leaves the section as it was");
    XMLDOMDocument again;
    Require(again.LoadXML(written), "a strip writes well-formed XML");
    strips.AddFromXML(again.DocumentElement(), added, errorInfo, status);
    Require(status == RWStatus::Done, "a strip is added again from its own XML");
    // Comparing the whole list, not just the strip, also catches a strip that lands at another
    // position or alters its neighbours.
    Require(XmlOf(strips) == whole, "a strip added from its own XML stands where it stood, the same");
    bands.RemoveStrips(strips, {added->ID()}, expanded);
}

// CRWSubsections::LoadFromXML into the detail section.
void LoadStrips(const XMLDOMElement& element) {
    Bands& bands = Fixture();
    auto& strips = *bands.Strips();
    const std::string before = bands.Snapshot();
    const bool expanded = bands.detail->Expanded();
    // LoadFromXML adds to the strips already there, so these IDs are what later tells the new
    // strips from the old.
    const auto ids = bands.StripIDs(strips);
    ErrorInfoPtr errorInfo;
    RWStatus status = RWStatus::Failed;
    strips.LoadFromXML(element, errorInfo, status);
    if (status != RWStatus::Done) {
        // The strips read before the failing one stay; taken away, nothing else has changed.
        bands.RemoveStrips(strips, bands.Added(strips, ids), expanded);
        RequireRefusedCleanly(status, errorInfo, before, "a refused strip list adds only the strips before the failing one");
        return;
    }
    const std::string whole = XmlOf(strips);
    const auto added = bands.Added(strips, ids);
    // Only the added strips go into the list. If the section holds A and B and the input adds C
    // and D, the text holds C and D, and reading it after the removal gives A, B, C, D again. An
    // input that adds none gives "<eSus></eSus>", which must be read too.
    std::string list = "<eSus>";
    for (const auto& id : added) list += XmlOf(*strips.ItemByID(id));
    list += "</eSus>";
    bands.RemoveStrips(strips, added, expanded);
    Require(bands.Snapshot() == before, "the strips of a list removed again leave the section as it was");
    XMLDOMDocument again;
    Require(again.LoadXML(list), "strips write well-formed XML");
    strips.LoadFromXML(again.DocumentElement(), errorInfo, status);
    Require(status == RWStatus::Done, "a list of strips written by the section reads again");
    Require(XmlOf(strips) == whole, "strips read from their own XML write the same text");
    bands.RemoveStrips(strips, bands.Added(strips, ids), expanded);
}

// CRWSection::LoadFromXML into a new section bound to the empty node.
void ReadSection(const XMLDOMElement& element) {
    Bands& bands = Fixture();
    const std::string before = bands.Snapshot();
    const bool expanded = bands.detail->Expanded();
    const auto readInto = [&](const std::string& id, const XMLDOMElement& from, RWStatus& status,
                              ErrorInfoPtr& errorInfo) {
        auto section = bands.NewSection(id);
        // The key must be set before the read, because the server nodes of the strips are made
        // under the node it names.
        section->SetCOMKey(bands.copyNode->NodeKey());
        section->LoadFromXML(from, errorInfo, status);
        return section;
    };
    // The strips go first, through their own list, and the section after them. A section may have
    // no strip list at all, hence the test.
    const auto dropped = [&](const std::shared_ptr<CRWSection>& section) {
        if (const auto strips = section->Subsections()) bands.RemoveStrips(*strips, bands.StripIDs(*strips), expanded);
        section->Terminate(TerminateMode::SubsectionRemoved);
    };
    ErrorInfoPtr errorInfo;
    RWStatus status = RWStatus::Failed;
    auto section = readInto(std::string(), element, status, errorInfo);
    if (status != RWStatus::Done) {
        Require(section->Subsections() == nullptr, "a refused section keeps no strips");
        section->Terminate(TerminateMode::SubsectionRemoved);
        // A refused section has no strip list left to remove strips through, so the nodes are
        // removed by key. This comes before the comparison, as the snapshot includes the children
        // of copyNode.
        bands.RemoveStrayNodes();
        RequireRefusedCleanly(status, errorInfo, before, "a refused section leaves nothing behind");
        return;
    }
    const std::string written = XmlOf(*section);
    const std::string id = section->ID();
    dropped(section);
    Require(bands.Snapshot() == before, "a section read and dropped leaves nothing behind");
    XMLDOMDocument again;
    Require(again.LoadXML(written), "a section writes well-formed XML");
    section = readInto(id, again.DocumentElement(), status, errorInfo);
    Require(status == RWStatus::Done, "a section reads what it wrote");
    Require(XmlOf(*section) == written, "a section read from its own XML writes the same text");
    dropped(section);
}

// The replay of a logged strip addition, with the text as the logged strip.
void ReplayAddition(const std::string& text) {
    Bands& bands = Fixture();
    auto& strips = *bands.Strips();
    const std::string before = bands.Snapshot();
    const bool expanded = bands.detail->Expanded();
    const auto ids = bands.StripIDs(strips);
    auto params = std::make_shared<CNameValueList>();
    params->Add(kParamSectionId, Variant(bands.detail->ID()));
    // The strip is not looked up by this ID afterwards; it is found by comparing the list's IDs
    // before and after.
    params->Add(kParamSubsectionId, Variant("X"));
    params->Add(kParamSubsectionData, Variant(text));
    CRWCommand command;
    command.Initialize(bands.document, static_cast<int32_t>(RWCommandType::AddSubsection), params);
    ErrorInfoPtr errorInfo;
    Variant reserved;
    // The status is the return value here, not an output argument as in the readers.
    const RWStatus status = ExecuteUndoCommand(*bands.document, command, reserved, errorInfo);
    if (status != RWStatus::Done) {
        RequireRefusedCleanly(status, errorInfo, before, "a refused replay adds no strip");
        return;
    }
    const auto added = bands.Added(strips, ids);
    // An answer of Done with no strip added fails here just as two strips would.
    Require(added.size() == 1, "a replayed addition adds one strip");
    bands.RemoveStrips(strips, added, expanded);
    Require(bands.Snapshot() == before, "a replayed strip removed again leaves the section as it was");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = rw::fuzz::TextOf(data, size);
    XMLDOMDocument xml;
    const bool parsed = xml.LoadXML(text);
    if (parsed && rw::fuzz::HoldsTextToEscape(xml.DocumentElement(), std::initializer_list<const char*>{"aID"})) return 0;
    // Runs before the test on "parsed", so the replay also meets text that is no XML at all.
    ReplayAddition(text);
    if (!parsed) return 0;  // the readers are handed parsed elements only
    const XMLDOMElement root = xml.DocumentElement();
    // The four readers share one parsed root and one fixture. Each takes its own snapshot at the
    // start and removes its additions at the end, so none builds on the strips of the one before.
    ReadIntoNewStrip(root);
    AddStrip(root);
    LoadStrips(root);
    ReadSection(root);
    return 0;
}
