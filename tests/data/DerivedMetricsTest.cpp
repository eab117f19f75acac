/*
 * Runs a dataset's collection of derived metrics against the definition on the server, with a
 * scripted callback in place of the dialog. A test sets the result, name and formula the pretended
 * user leaves, calls the collection, then compares the returned status, the names in the
 * definition and the document's dirty flag. The callback reads those fields when the editor opens,
 * so they must be set before the call that opens it. It also logs what it was given, which lets a
 * test check the proposed name or that no editor opened.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "data/CRWDatasetFace.h"
#include "data/CRWDerivedMetrics.h"
#include "data/DataSourcesFixture.h"
#include "platform/dialogs/CDerivedMetricEditor.h"
#include "reportwriting/IDerivedMetricEditor.h"
#include "reportwriting/server/IDerivedMetricEntry.h"

namespace rw::test {
namespace {

using ::testing::ElementsAre;

// The dataset Sales with its derived metric Margin, and an editor that plays the user.
class DerivedMetrics : public DataSources {
protected:
    void SetUp() override {
        // The base fixture must run first, since the next lines use its dataset and document.
        // Clearing the dirty flag last means a true seen later comes from the test's own calls.
        DataSources::SetUp();
        metrics = dataset->DerivedMetrics();
        document->SetIsDirty(false);
    }

    // The names the dataset's derived metrics go by on the server, in order.
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (const auto& metric : banded.definition->OwnDatasets()->Entries().back()->Metrics())
            names.push_back(metric->StoredName());
        return names;
    }
    // Looks the metric up anew on each call, so it follows whatever was added last. The list must
    // not be empty.
    const server::CDerivedMetric& Last() { return *banded.definition->OwnDatasets()->Entries().back()->Metrics().back(); }

    std::shared_ptr<CRWDerivedMetrics> metrics;
    std::vector<CDerivedMetricEditor::Call> calls;
    std::vector<std::string> proposed;
    // What the user does: the result, and the name and formula left in the editor (empty: unchanged).
    int32_t result = 1;
    std::string newName;
    std::string newFormula;
    // Declared after the fields its callback reaches through this, so it is built after them and
    // destroyed before them.
    ScopedComponent editor{clsid::DerivedMetricEditor, [this] {
                               return std::make_shared<CDerivedMetricEditor>(
                                   [this](const CDerivedMetricEditor::Call& call, std::shared_ptr<IServerObject>& metric,
                                          std::string& name, std::shared_ptr<ICallContext>& context) {
                                       calls.push_back(call);
                                       proposed.push_back(name);
                                       // The name goes back through the reference, while the
                                       // formula is written straight into the metric object the
                                       // editor was handed.
                                       if (!newName.empty()) name = newName;
                                       if (!newFormula.empty()) QueryInterface<IFormulaObject>(metric)->SetFormulaText(newFormula);
                                       // Result 1 accepts, 2 ends in NotApplicable, and 3 ends in
                                       // Failed with this context handed back as the error.
                                       if (result == 3) context = std::make_shared<ErrorInfo>(1008, "the editor broke", "test");
                                       return result;
                                   });
                           }};
};

TEST_F(DerivedMetrics, AddProposesAFreeNameFromItsOwnCounter) {
    // Put straight into the definition, so the collection's own counter has not seen it.
    AddDerivedMetric(*banded.definition->OwnDatasets()->Entries().back(), "NEW METRIC (1)");
    result = 2;
    // The cancelled Add still uses up the plain name: the second proposal is numbered although no
    // metric is called New Metric.
    EXPECT_EQ(metrics->Add(Variant(), errorInfo), RWStatus::NotApplicable);
    EXPECT_EQ(metrics->Count(), 2);
    EXPECT_FALSE(document->IsDirty());

    result = 1;
    newFormula = "Sum([Revenue])";
    EXPECT_EQ(metrics->Add(Variant(), errorInfo), RWStatus::Done);
    // The first proposal is the plain name; the next skips the number an alias takes (any case).
    EXPECT_THAT(proposed, ElementsAre("New Metric", "New Metric (2)"));
    EXPECT_THAT(Names(), ElementsAre("Margin", "NEW METRIC (1)", "New Metric (2)"));
    EXPECT_EQ(Last().Formula(), "Sum([Revenue])");
    EXPECT_FALSE(Last().Summary());
    EXPECT_TRUE(document->IsDirty());
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].report, sales);
    // entry is true for a metric being added and false when an existing one is edited.
    EXPECT_TRUE(calls[1].entry);
    EXPECT_TRUE(calls[1].hasReportInstance && calls[1].hasDocumentInstance && calls[1].hasSession);
    EXPECT_EQ(metrics->Count(), 3);
    EXPECT_TRUE(metrics->Exists(Last().ID()));
}

TEST_F(DerivedMetrics, AFailingEditorChangesNothingAndHandsBackItsError) {
    result = 3;
    EXPECT_EQ(metrics->Add(Variant(), errorInfo), RWStatus::Failed);
    ASSERT_TRUE(errorInfo);
    EXPECT_EQ(errorInfo->Description(), "the editor broke");
    // Reset so that the error read below can only come from Edit.
    errorInfo = nullptr;
    EXPECT_EQ(metrics->Edit(margin->ID(), errorInfo), RWStatus::Failed);
    EXPECT_EQ(errorInfo->Number(), 1008);
    EXPECT_THAT(Names(), ElementsAre("Margin"));
    EXPECT_FALSE(document->IsDirty());
}

TEST_F(DerivedMetrics, SummaryMetricsByFunctionCode) {
    // The code decides both texts: 34 gives Geomean in the formula but Geometric Mean in the name.
    // Refused rows carry null texts, which are not read because the loop continues before
    // comparing them.
    const struct {
        int32_t code;
        std::string metricId;
        RWStatus status;
        const char* formula;
        const char* name;
    } cases[] = {
        {14, revenue->ID(), RWStatus::Done, "Avg([Revenue]) {~}", "Average of Revenue"},
        {12, margin->ID(), RWStatus::Done, "Sum([Margin]) {~}", "Sum of Margin"},  // a derived metric
        {34, revenue->ID(), RWStatus::Done, "Geomean([Revenue]) {~}", "Geometric Mean of Revenue"},
        {17, revenue->ID(), RWStatus::NotApplicable, nullptr, nullptr},
        {28, revenue->ID(), RWStatus::NotApplicable, nullptr, nullptr},
        {12, "R404", RWStatus::NotApplicable, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        document->SetIsDirty(false);
        // Metrics added by earlier rows stay, so the count is taken anew for each row.
        const int32_t before = metrics->Count();
        EXPECT_EQ(metrics->AddSummaryMetric(c.code, c.metricId, errorInfo), c.status);
        if (c.status != RWStatus::Done) {
            EXPECT_EQ(metrics->Count(), before);
            EXPECT_FALSE(document->IsDirty());
            continue;
        }
        EXPECT_EQ(Last().Formula(), c.formula);
        EXPECT_EQ(Last().StoredName(), c.name);
        EXPECT_TRUE(Last().Summary());
        EXPECT_TRUE(document->IsDirty());
    }
    EXPECT_TRUE(calls.empty());  // no editor
}

TEST_F(DerivedMetrics, EditUpdatesOnlyWhatChanged) {
    // Nothing changed: not applicable, the document stays clean.
    EXPECT_EQ(metrics->Edit(margin->ID(), errorInfo), RWStatus::NotApplicable);
    EXPECT_FALSE(document->IsDirty());
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_FALSE(calls[0].entry);
    EXPECT_EQ(proposed[0], "Margin");

    newName = "Net Margin";
    EXPECT_EQ(metrics->Edit(margin->ID(), errorInfo), RWStatus::Done);
    EXPECT_THAT(Names(), ElementsAre("Net Margin"));
    EXPECT_TRUE(document->IsDirty());

    document->SetIsDirty(false);
    // With the name left alone, the formula alone has to account for the Done below.
    newName.clear();
    newFormula = "2";
    EXPECT_EQ(metrics->Edit(margin->ID(), errorInfo), RWStatus::Done);
    EXPECT_EQ(margin->Formula(), "2");
    EXPECT_TRUE(document->IsDirty());

    // A summary metric counts only its name.
    ASSERT_EQ(metrics->AddSummaryMetric(13, revenue->ID(), errorInfo), RWStatus::Done);
    document->SetIsDirty(false);
    // newName is still empty, so the editor changes only the formula, and Edit treats that as no
    // change.
    newFormula = "Count([Revenue]) {Year}";
    EXPECT_EQ(metrics->Edit(Last().ID(), errorInfo), RWStatus::NotApplicable);
    EXPECT_FALSE(document->IsDirty());

    // An unknown ID is a failure here, whereas AddSummaryMetric answers NotApplicable to one.
    EXPECT_EQ(metrics->Edit("R404", errorInfo), RWStatus::Failed);
}

TEST_F(DerivedMetrics, RemoveAndLookups) {
    ASSERT_EQ(metrics->AddSummaryMetric(12, revenue->ID(), errorInfo), RWStatus::Done);
    const std::string sum = Last().ID();
    // Item takes a position counted from 1 or an ID. Margin is 1 and the sum is 2, so 3 is past
    // the end and gives null, as an unknown ID does.
    EXPECT_EQ(metrics->Item(Variant(1))->Object()->ID(), margin->ID());
    EXPECT_EQ(metrics->Item(Variant(sum))->Object()->ID(), sum);
    EXPECT_FALSE(metrics->Item(Variant(3)));
    EXPECT_FALSE(metrics->Item(Variant("R404")));
    const auto units = metrics->GetUnits();
    ASSERT_EQ(units->Count(), 2);
    EXPECT_EQ(units->Item(Variant(2))->ID(), sum);

    document->SetIsDirty(false);
    // The fixture still holds margin, so its ID can be read after the removal.
    EXPECT_EQ(metrics->Remove(margin->ID(), errorInfo), RWStatus::Done);
    EXPECT_EQ(metrics->Count(), 1);
    EXPECT_FALSE(metrics->Exists(margin->ID()));
    EXPECT_TRUE(document->IsDirty());
    EXPECT_EQ(metrics->Remove(margin->ID(), errorInfo), RWStatus::Failed);
    EXPECT_EQ(metrics->Count(), 1);
    // The host reaches the same object through the dataset's face.
    EXPECT_EQ(dataset->Face()->DerivedMetrics(), std::static_pointer_cast<IZEPRWDerivedMetrics>(metrics));
}

}  // namespace
}  // namespace rw::test
