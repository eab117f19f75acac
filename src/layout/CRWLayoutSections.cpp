#include "layout/CRWLayoutSections.h"

#include "core/CRWDocument.h"
#include "core/modRWCalls.h"
#include "core/modRWErrorTrap.h"
#include "layout/CRWGroups.h"
#include "layout/CRWLayout.h"
#include "layout/CRWLayoutSectionsFace.h"
#include "layout/CRWSection.h"

namespace rw {

std::shared_ptr<CRWLayoutSectionsFace> CRWLayoutSections::Face() {
    if (auto face = face_.lock()) return face;
    auto face = std::make_shared<CRWLayoutSectionsFace>(Document().weak_from_this(), weak_from_this());
    face_ = face;
    return face;
}

std::shared_ptr<CRWSection> CRWLayoutSections::ItemByID(const std::string& id) {
    return QueryInterface<CRWSection>(EntryByID(id));
}

std::shared_ptr<CRWSection> CRWLayoutSections::ItemByIndex(int32_t index) {
    return QueryInterface<CRWSection>(EntryByIndex(index));
}

void CRWLayoutSections::Add(const std::shared_ptr<CRWSection>& section, ErrorInfoPtr& errorInfo, RWStatus& status) {
    status = Trapped(ClassName(), "Add", errorInfo, [&] {
        Append(section);
        return RWStatus::Done;
    });
}

void CRWLayoutSections::GetIterator(std::shared_ptr<CRWLayoutSectionsIterator>& iterator, ErrorInfoPtr& errorInfo,
                                    RWStatus& status) {
    status = Trapped(ClassName(), "GetIterator", errorInfo, [&] {
        auto made = std::make_shared<CRWLayoutSectionsIterator>();
        RWStatus bound = RWStatus::Failed;
        made->GetIterator(shared_from_this(), errorInfo, bound);
        iterator = made;
        return bound;
    });
}

RWStatus CRWLayoutSections::Collect(const std::shared_ptr<CRWSection>& section, ErrorInfoPtr&) {
    Append(section);
    return RWStatus::Done;
}

void CRWLayoutSections::Reset(ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(ClassName(), "Reset", errorInfo, status, [&] {
        Restart();
        auto& layout = Layout();
        Append(ShownPageSection(RWSectionType::PageHeader));
        Append(layout.ReportHeader());
        if (RWCallFailed(errorInfo, *this, &RWLayoutFlatList::ProcessObject,
                         std::shared_ptr<IRWObject>(RWRequire(layout.Groups(), "group levels"))))
            return RWStatus::Failed;
        Append(layout.ReportFooter());
        Append(ShownPageSection(RWSectionType::PageFooter));
        return RWStatus::Done;
    });
}

}  // namespace rw
