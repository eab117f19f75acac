/*
 * Forwards the host's calls on a dataset to the model object behind it. Plain reads and the join
 * setter go through Call, and the lookups go through Answer, which reports a failure and returns a
 * fallback instead. GetText does its own reporting because it has a partial result to keep.
 */
#include "data/CRWDatasetFace.h"

#include "core/CRWDocument.h"
#include "core/modRWErrorTrap.h"
#include "data/CRWDataset.h"
#include "data/CRWDatasets.h"
#include "data/CRWDerivedMetrics.h"

namespace rw {

namespace {
constexpr const char* kClass = "CRWDataset";
}

template <class T, class Body>
T CRWDatasetFace::Answer(const char* procedure, T fallback, Body&& body) {
    // Held sits inside the reporting wrapper, so what it raises is caught here and turns into the
    // fallback.
    return HostReportAndSwallow(kClass, procedure, std::move(fallback), [&] {
        return Held([&](CRWDocument&, CRWDataset& dataset) { return body(dataset); });
    });
}

std::shared_ptr<IZEPRWDerivedMetrics> CRWDatasetFace::DerivedMetrics() {
    return Call([](CRWDataset& dataset) -> std::shared_ptr<IZEPRWDerivedMetrics> { return dataset.DerivedMetrics(); });
}

bool CRWDatasetFace::Exists(const std::shared_ptr<IServerObject>& object) {
    return Answer("IZEPRWDataset_Exists", false, [&](CRWDataset& dataset) { return dataset.Exists(object); });
}

std::string CRWDatasetFace::GetAlias(const std::shared_ptr<IServerObject>& object) {
    return Answer("IZEPRWDataset_GetAlias", std::string(), [&](CRWDataset& dataset) { return dataset.GetAlias(object); });
}

std::string CRWDatasetFace::GetText(const std::shared_ptr<IServerObject>& object, bool braced) {
    std::string text;
    // A failure on the way leaves the text as far as it got.
    HostReportAndSwallow(kClass, "IZEPRWDataset_GetText", false, [&] {
        Pass();
        TraceScope trace(kClass, "IZEPRWDataset_GetText", TraceScope::Lines::LeaveOnly);
        trace.Enter();
        // The name is stored before the dataset is reached, so it is what the caller gets when
        // Held or the text lookup raises. A null object raises on this line and leaves the text
        // empty.
        text = RWRequire(object, "server object")->Name();
        text = Held([&](CRWDocument& document, CRWDataset& dataset) {
            return RWRequire(document.Datasets(), "datasets")
                ->GetTextForObject(dataset.shared_from_this(), object, braced);
        });
        return true;
    });
    return text;
}

std::string CRWDatasetFace::ID() {
    return Call([](CRWDataset& dataset) { return dataset.ID(); });
}

int32_t CRWDatasetFace::JoinBehavior() {
    return Call([](CRWDataset& dataset) { return dataset.JoinBehavior(); });
}

void CRWDatasetFace::SetJoinBehavior(int32_t value) {
    Call([&](CRWDataset& dataset) { dataset.SetJoinBehavior(value); });
}

std::shared_ptr<IServerObject> CRWDatasetFace::Object() {
    return Call([](CRWDataset& dataset) { return dataset.Object(); });
}

}  // namespace rw
