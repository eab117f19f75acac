/*
 * Carries host calls over to a group-by level. Each member hands Call a lambda that receives the
 * level, and turns a model object in the answer into its own face, so the host gets interfaces and
 * never the model classes. A missing part comes back as null. The face headers are included
 * because converting a face pointer to its interface needs the complete face type.
 */
#include "layout/CRWGroupFace.h"

#include "layout/CRWGroup.h"
#include "layout/CRWGroupElements.h"
#include "layout/CRWGroupUnits.h"
#include "layout/CRWGroupUnitsFace.h"
#include "layout/CRWLayout.h"
#include "layout/CRWLayoutFace.h"
#include "layout/CRWSection.h"
#include "layout/CRWSectionFace.h"

namespace rw {

std::string CRWGroupFace::Caption() {
    return Call([](CRWGroup& level) { return level.Caption(); });
}

std::shared_ptr<IZEPRWGroup> CRWGroupFace::Child() {
    return Call([](CRWGroup& level) { return RWFaceOrNull(level.Child()); });
}

std::shared_ptr<IZEPRWSection> CRWGroupFace::Detail() {
    // The level reaches its body through the innermost level, so the face of an outer level gives
    // the same detail section as the face of the innermost one. The detail header and footer
    // follow the same path.
    return Call([](CRWGroup& level) { return RWFaceOrNull(level.Detail()); });
}

std::shared_ptr<IZEPRWSection> CRWGroupFace::DetailFooter() {
    return Call([](CRWGroup& level) { return RWFaceOrNull(level.DetailFooter()); });
}

std::shared_ptr<IZEPRWSection> CRWGroupFace::DetailHeader() {
    return Call([](CRWGroup& level) { return RWFaceOrNull(level.DetailHeader()); });
}

std::shared_ptr<IElementList> CRWGroupFace::Elements() {
    return Call([](CRWGroup& level) -> std::shared_ptr<IElementList> {
        // The finder is copied into a local shared pointer, which keeps it alive while its walk
        // runs; a level without a finder gives null.
        const auto finder = level.GroupElements();
        return finder ? finder->Elements() : nullptr;
    });
}

std::shared_ptr<IZEPRWSection> CRWGroupFace::GroupFooter() {
    return Call([](CRWGroup& level) { return RWFaceOrNull(level.GroupFooter()); });
}

std::shared_ptr<IZEPRWSection> CRWGroupFace::GroupHeader() {
    return Call([](CRWGroup& level) { return RWFaceOrNull(level.GroupHeader()); });
}

std::string CRWGroupFace::ID() {
    return Call([](CRWGroup& level) { return level.ID(); });
}

UnknownPtr CRWGroupFace::Layout() {
    // The return type is spelled out so that the layout's face converts to UnknownPtr inside the
    // lambda.
    return Call([](CRWGroup& level) -> UnknownPtr { return RWFaceOrNull(level.Layout()); });
}

std::shared_ptr<IZEPRWGroup> CRWGroupFace::Next() {
    return Call([](CRWGroup& level) { return RWFaceOrNull(level.Next()); });
}

int32_t CRWGroupFace::PageByStyle() {
    return Call([](CRWGroup& level) { return level.PageByStyle(); });
}

void CRWGroupFace::SetCurrentElement(const std::shared_ptr<IElement>& element) {
    Call([&](CRWGroup& level) { level.SetCurrentElement(element); });
}

int32_t CRWGroupFace::KeepGroupTogether() {
    return Call([](CRWGroup& level) { return level.KeepGroupTogether(); });
}

void CRWGroupFace::SetKeepGroupTogether(int32_t value) {
    Call([&](CRWGroup& level) { level.SetKeepGroupTogether(value); });
}

bool CRWGroupFace::PageBreakBetweenGroups() {
    return Call([](CRWGroup& level) { return level.PageBreakBetweenGroups(); });
}

void CRWGroupFace::SetPageBreakBetweenGroups(bool value) {
    Call([&](CRWGroup& level) { level.SetPageBreakBetweenGroups(value); });
}

bool CRWGroupFace::RestartPageNumbering() {
    return Call([](CRWGroup& level) { return level.RestartPageNumbering(); });
}

void CRWGroupFace::SetRestartPageNumbering(bool value) {
    Call([&](CRWGroup& level) { level.SetRestartPageNumbering(value); });
}

std::shared_ptr<IZEPRWGroupUnits> CRWGroupFace::Units() {
    return Call([](CRWGroup& level) -> std::shared_ptr<IZEPRWGroupUnits> {
        // Units are looked up once, so the null test and the call to Face use the same object.
        const auto units = level.Units();
        return units ? units->Face() : nullptr;
    });
}

}  // namespace rw
