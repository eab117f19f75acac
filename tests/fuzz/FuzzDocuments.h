#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>

#include "FuzzCheck.h"
#include "core/CRWDocument.h"
#include "core/CRWDocumentFace.h"
#include "core/CRWStorage.h"
#include "core/CRWStringConcatenator.h"
#include "fields/CRWFieldsData.h"
#include "fields/simple/CRWFieldKind.h"
#include "platform/server/CServerBuilder.h"
#include "platform/xml/XMLDOMDocument.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/IZEPRWDocument.h"
#include "reportwriting/RWStatus.h"
#include "reportwriting/ZEPRWFactory.h"

// The documents the fuzz targets read their inputs into.
namespace rw::fuzz {

// A document made by the factory beside an in-memory server. A target adds what its inputs need
// to `builder`, then loads one of its definitions; the document is not terminated here, as a
// fixture kept for the whole run outlives the library's run-time objects.
struct LoadedDocument {
    // Loads the definition over a new session of the builder's server; a failed load stops the run.
    void Load(const server::BandedDefinition& banded) {
        face->Load(builder.NewSession(), banded.definition, false, errorInfo, status);
        Check("the document loads");
    }
    // Stops the run, saying `what` failed, unless the last step with `status` succeeded.
    void Check(const char* what) const { Require(status == RWStatus::Done, what); }
    // The document's XML; a document that cannot write itself stops the run.
    std::string Xml() {
        std::shared_ptr<CRWStringConcatenator> buffer;
        document->SaveToXML(buffer, errorInfo, status);
        Check("the document writes itself");
        return buffer->GetString();
    }

    server::CServerBuilder builder;
    std::shared_ptr<IZEPRWDocument> face = ZEPRWFactory::Create()->NewZEPRWDocument();
    std::shared_ptr<CRWDocument> document = std::dynamic_pointer_cast<CRWDocumentFace>(face)->Document();
    ErrorInfoPtr errorInfo;
    RWStatus status = RWStatus::Failed;
};

// A constructed document without a server, with an empty field table registered below it as "F".
// Not terminated here either.
struct FieldTable {
    FieldTable() {
        document->Construct(nullptr, errorInfo, status);
        document->Storage()->Add2("F", document->ID(), errorInfo, status);
        table->Construct(*document, "F", errorInfo, status);
    }
    // Adds a row of `kind` and binds `field` to it; an input never sees a failure here.
    void Bind(CRWFieldKind& field, RWFieldType kind) {
        int32_t row = -1;
        table->AddNew(kind, row, errorInfo, 0, status);
        Require(status == RWStatus::Done, "a field is added");
        field.Initialize(*document, table, row, errorInfo, status);
        Require(status == RWStatus::Done, "a field is bound");
    }
    // The field's whole element: what a load may have changed.
    std::string Saved(CRWFieldKind& field) {
        CRWStringConcatenator buffer;
        ErrorInfoPtr info;
        Require(field.SaveToXML(buffer, info) == RWStatus::Done, "the field is written");
        return buffer.GetString();
    }

    std::shared_ptr<CRWDocument> document = CRWDocument::Create();
    std::shared_ptr<CRWFieldsData> table = std::make_shared<CRWFieldsData>();
    ErrorInfoPtr errorInfo;
    RWStatus status = RWStatus::Failed;
};

// A field-loading input: the masks of the load from its first two bytes (and what is left of the
// first byte for the target's own choice), the element from the rest.
struct FieldLoadInput {
    // False when the input is too short or the rest is no XML.
    bool Read(const uint8_t* data, size_t size) {
        if (size < 2) return false;
        constexpr int32_t kWhats[] = {-1, 0, 1, 2, 3, 4, 5, 6, 7};
        what = kWhats[data[0] % std::size(kWhats)];
        except = data[1] & 7;
        choice = data[0] / std::size(kWhats);
        return xml.LoadXML(TextOf(data + 2, size - 2));
    }
    int32_t what = 0;
    int32_t except = 0;
    size_t choice = 0;
    XMLDOMDocument xml;
};

}  // namespace rw::fuzz
