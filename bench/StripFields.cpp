/*
 * Loads a banded server definition into a report document and fills its detail strips with text
 * fields for benchmarks to work on. The constructor finds the strips and the first strip's fields,
 * which the other methods then use. Load and Save write to the shared errorInfo_ and status_ and
 * then call Check, which turns a failure into an exception. Both bulk fills end by clearing the
 * undo log, so a measurement starts without the records of its setup.
 */
#include "StripFields.h"

#include <random>

#include "core/CRWDocumentFace.h"
#include "fields/gridgraph/CRWReferences.h"
#include "fields/gridgraph/CRWSDP.h"
#include "layout/CRWLayout.h"
#include "layout/CRWLayoutSections.h"
#include "layout/CRWLayouts.h"
#include "layout/CRWSection.h"
#include "layout/CRWSubsection.h"
#include "layout/CRWSubsections.h"
#include "reportwriting/RWError.h"
#include "reportwriting/ZEPRWFactory.h"
#include "tracking/CRWUndoStack.h"

namespace rw::bench {

StripFields::StripFields(int64_t strips) : document_(ZEPRWFactory::Create()->NewZEPRWDocument()) {
    server::CNodeBuilder detail(banded_.definition, banded_.detail.Node()->OwnParent(), builder_.Server()->Formats());
    // Counts from 1 because the definition already has one detail subsection: 3 strips means two
    // added here. They must exist before Load, which reads the definition.
    for (int64_t strip = 1; strip < strips; ++strip) detail.Subsection();
    document_->Load(session_, banded_.definition, false, errorInfo_, status_);
    Check();
    own_ = std::dynamic_pointer_cast<CRWDocumentFace>(document_)->Document();
    const auto sections = own_->Layouts()->ItemByIndex(1)->Sections();
    for (int32_t index = 1; index <= sections->Count() && !fields_; ++index) {
        const auto section = sections->ItemByIndex(index);
        if (section->SectionType() == RWSectionType::Detail) {
            strips_ = section->Subsections();
            fields_ = strips_->ItemByIndex(1)->Fields();
        }
    }
    if (!fields_) throw RWError(5, "the document has no detail strip");
}

// Members outlive this body, so the session and the server are still there while the document
// terminates.
StripFields::~StripFields() { document_->Terminate(); }

int32_t StripFields::AddText(int64_t n) {
    int32_t row = -1;
    // The left edge moves by 0.01 and wraps every 500 fields: n = 499 lands at 4.99, n = 500 at 0
    // again.
    if (fields_->AddText("Text", 0.01 * static_cast<double>(n % 500), 0.1, 1, 0.25, row, errorInfo_) !=
        RWStatus::Done)
        throw RWError(5, "a text field could not be added");
    return row;
}

std::vector<int32_t> StripFields::AddTexts(int64_t count) {
    std::vector<int32_t> rows;
    rows.reserve(static_cast<size_t>(count));
    for (int64_t n = 0; n < count; ++n) rows.push_back(AddText(n));
    const auto references = std::dynamic_pointer_cast<CRWReferences>(own_->References());
    // Pairs row 0 with 50, 100 with 150 and so on, as long as the partner exists: 150 rows give
    // one provider, 151 give two, 50 or fewer none.
    for (size_t from = 0; from + 50 < rows.size(); from += 100) {
        auto provider = std::make_shared<CRWSDP>();
        provider->Construct2(Data().ID(rows[from]), Data().ID(rows[from + 50]), errorInfo_, status_);
        references->Add(provider);
    }
    own_->UndoStack()->Clear();
    return rows;
}

void StripFields::AddTextsAcrossStrips(int64_t count) {
    // A fixed seed, so that repeated runs lay out the same fields.
    std::mt19937 random(63);
    std::uniform_real_distribution<double> left(0.0, 7.5);
    std::uniform_real_distribution<double> top(0.0, 1.0);
    std::uniform_real_distribution<double> width(0.2, 2.0);
    std::uniform_real_distribution<double> height(0.1, 0.5);
    std::shared_ptr<CRWFields> fields;
    for (int64_t n = 0; n < count; ++n) {
        // Moves to the next strip at every tenth field: n = 20 takes strip 3, as strips count from
        // 1.
        if (n % kFieldsPerStrip == 0) {
            const auto strip = strips_->ItemByIndex(static_cast<int32_t>(n / kFieldsPerStrip) + 1);
            if (!strip) throw RWError(9, "the detail section holds too few strips");
            fields = strip->Fields();
        }
        int32_t row = -1;
        if (fields->AddText("Text", left(random), top(random), width(random), height(random), row, errorInfo_) !=
            RWStatus::Done)
            throw RWError(5, "a text field could not be added");
    }
    own_->UndoStack()->Clear();
}

std::string StripFields::XML() {
    CRWStringConcatenator buffer;
    Save(buffer);
    return buffer.GetString();
}

void StripFields::Save(CRWStringConcatenator& buffer) {
    fields_->SaveToXML(buffer, errorInfo_, status_);
    Check();
}

void StripFields::Check() const {
    if (status_ != RWStatus::Done)
        throw RWError(errorInfo_ ? errorInfo_->Number() : 5, errorInfo_ ? errorInfo_->Description() : "failed");
}

}  // namespace rw::bench
