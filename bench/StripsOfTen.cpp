/*
 * Builds a loaded document whose detail section is filled strip by strip, ten text fields to each,
 * and keeps the fields' IDs for the benchmarks. The constructor does all the work: it loads the
 * definition, finds the detail section, adds strips as they are needed and clears the undo log
 * last. Any failure on the way is thrown as an RWError.
 */
#include "StripsOfTen.h"

#include "core/CRWDocumentFace.h"
#include "fields/CRWFields.h"
#include "fields/CRWFieldsData.h"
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

namespace {

std::shared_ptr<CRWSection> DetailSection(CRWDocument& document) {
    const auto sections = document.Layouts()->ItemByIndex(1)->Sections();
    for (int32_t index = 1; index <= sections->Count(); ++index) {
        const auto section = sections->ItemByIndex(index);
        if (section->SectionType() == RWSectionType::Detail) return section;
    }
    throw RWError(5, "the document has no detail section");
}

}  // namespace

StripsOfTen::StripsOfTen(int64_t count) : document_(ZEPRWFactory::Create()->NewZEPRWDocument()) {
    document_->Load(session_, banded_.definition, false, errorInfo_, status_);
    Check();
    own_ = std::dynamic_pointer_cast<CRWDocumentFace>(document_)->Document();
    const auto strips = DetailSection(*own_)->Subsections();
    std::shared_ptr<CRWSubsection> strip = strips->ItemByIndex(1);
    ids_.reserve(static_cast<size_t>(count));
    for (int64_t n = 0; n < count; ++n) {
        // The loaded strip takes the first ten fields, so no strip is added at n = 0. A count of
        // 25 adds strips at n = 10 and n = 20, and the third holds five fields. Each goes after
        // the current one, which keeps ids_ in strip order.
        if (n > 0 && n % kFieldsPerStrip == 0) {
            std::shared_ptr<CRWSubsection> next;
            strips->AddAfter(strip->ID(), next, errorInfo_, status_);
            Check();
            strip = next;
        }
        const auto fields = strip->Fields();
        int32_t row = -1;
        // Steps of 0.5 match the field width, so the ten stand edge to edge from 0 to 4.5.
        const double left = 0.5 * static_cast<double>(n % kFieldsPerStrip);
        if (fields->AddText("Text", left, 0.1, 0.5, 0.25, row, errorInfo_) != RWStatus::Done)
            throw RWError(5, "a text field could not be added");
        ids_.push_back(fields->Data()->ID(row));
    }
    own_->UndoStack()->Clear();
}

StripsOfTen::~StripsOfTen() { document_->Terminate(); }

void StripsOfTen::Check() const {
    if (status_ != RWStatus::Done)
        throw RWError(errorInfo_ ? errorInfo_->Number() : 5, errorInfo_ ? errorInfo_->Description() : "failed");
}

}  // namespace rw::bench
