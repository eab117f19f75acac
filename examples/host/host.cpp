// A host of the library in one file: a document on the library's own server gets a layout with a
// text field, whose text is changed and the change undone; the document is saved, the server
// stored in a file and opened again, and the field printed as the reloaded document holds it.
//
//   rwhost [store-file]      (rwhost-server.xml in the current folder by default)
#include <cstdio>
#include <memory>
#include <string>

#include <reportwriting/ClassIds.h>
#include <reportwriting/ComponentRegistry.h>
#include <reportwriting/EmbeddedServer.h>
#include <reportwriting/IZEPRWDocument.h>
#include <reportwriting/IZEPRWField.h>
#include <reportwriting/IZEPRWFieldText.h>
#include <reportwriting/IZEPRWFields.h>
#include <reportwriting/IZEPRWLayout.h>
#include <reportwriting/IZEPRWLayoutSubsections.h>
#include <reportwriting/IZEPRWLayouts.h>
#include <reportwriting/IZEPRWSection.h>
#include <reportwriting/IZEPRWSubsection.h>
#include <reportwriting/IZEPRWUndoStack.h>
#include <reportwriting/RWError.h>
#include <reportwriting/RWSectionType.h>
#include <reportwriting/IZEPRWFactory.h>

using namespace rw;

// A new document loaded from the server's definition. The library's factory is created by its
// class id, as any component is.
std::shared_ptr<IZEPRWDocument> Load(EmbeddedServer& server, const std::shared_ptr<IDocumentDefinition2>& definition) {
    auto document = CreateComponent<IZEPRWFactory>(clsid::ZEPRWFactory)->NewZEPRWDocument();
    ErrorInfoPtr errorInfo;
    RWStatus status = RWStatus::Failed;
    document->Load(server.NewSession(), definition, false, errorInfo, status);
    if (status != RWStatus::Done) throw RWError(errorInfo->Number(), errorInfo->Description());
    return document;
}

// The fields of the layout's first detail strip, a strip of the layout's own: its first strip of
// all is the page header's, which every layout of the document shares.
std::shared_ptr<IZEPRWFields> DetailFields(IZEPRWLayout& layout) {
    const auto strips = layout.Subsections()->GetIterator();
    while (strips->MoveNext()) {
        const auto strip = QueryInterface<IZEPRWSubsection>(strips->Current());
        if (strip->Section()->SectionType() == RWSectionType::Detail)
            return QueryInterface<IZEPRWFields>(strip->Fields());
    }
    throw RWError(errors::ObjectRequired, "The layout has no detail strip");
}

int main(int argc, char** argv) {
    const std::string store = argc > 1 ? argv[1] : "rwhost-server.xml";
    try {
        const auto server = EmbeddedServer::Create();
        const auto document = Load(*server, server->NewDocumentDefinition("Greetings"));
        const auto layout = QueryInterface<IZEPRWLayout>(QueryInterface<IZEPRWLayouts>(document->Layouts())->Add());
        const auto text = DetailFields(*layout)->AddText("Hello", 0.5, 0.25, 2.0, 0.3);
        text->SetText("Goodbye");
        document->UndoStack()->Undo(1);
        std::printf("layout %s holds %s, its text \"%s\" again after the undo\n", layout->ID().c_str(),
                    text->FieldInfo()->Name().c_str(), text->Text().c_str());
        document->Save(Variant());
        document->Terminate();
        server->Save(store);

        // A store file may hold no definition at all (another host's, say): the list is then empty.
        const auto reopened = EmbeddedServer::Open(store);
        const auto definitions = reopened->DocumentDefinitions();
        if (definitions.empty()) throw RWError(errors::ObjectRequired, "The store file holds no document definition");
        const auto again = Load(*reopened, definitions.front());
        const auto layouts = QueryInterface<IZEPRWLayouts>(again->Layouts());
        const auto last = layouts->GetIterator();
        std::shared_ptr<IZEPRWLayout> reloaded;
        while (last->MoveNext()) reloaded = QueryInterface<IZEPRWLayout>(last->Current());
        const auto fields = DetailFields(*reloaded)->GetIterator(0);
        if (!fields->MoveNext()) throw RWError(errors::ObjectRequired, "The reloaded layout lost its field");
        const auto field = QueryInterface<IZEPRWField>(fields->Current());
        const auto reloadedText = QueryInterface<IZEPRWFieldText>(field->Special());
        const std::string shown = reloadedText ? reloadedText->Text() : "(not a text field)";
        std::printf("reloaded from %s: %d layouts; %s \"%s\" at (%g, %g), %g x %g in\n", store.c_str(),
                    layouts->Count(), field->Name().c_str(), shown.c_str(), field->Left(), field->Top(),
                    field->Width(), field->Height());
        again->Terminate();
        return shown == "Hello" ? 0 : 1;
    } catch (const RWError& error) {
        std::fprintf(stderr, "rwhost: error %d: %s\n", error.Number(), error.Description().c_str());
        return 1;
    }
}
