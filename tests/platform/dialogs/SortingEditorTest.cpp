/*
 * Checks the sorting editor: the lists of objects, criteria and positions it offers, and how a
 * scripted user's choices become selected sorts. The script fills an answer and returns a code. On
 * 1, Show rebuilds the part's selected list from the choices, looking their keys up among the
 * available objects; on 2 or 3 the list stays as it was. Each part keeps its own changed mark, so
 * an answer for the details leaves the grouping unmarked.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/dialogs/CSortingEditor.h"
#include "reportwriting/RWError.h"

namespace rw {
namespace {

TEST(SortingEditor, WithoutAScriptTheUserCancels) {
    CSortingEditor editor;
    ErrorInfoPtr errorInfo;
    EXPECT_EQ(editor.Show(errorInfo), 2);
    EXPECT_FALSE(editor.Details()->Selected()->Changed());
}

TEST(SortingEditor, EachListRefusesAKeyItHoldsWithoutRegardToCase) {
    CSortingEditor editor;
    // This object owns the criteria and positions tested below, and its own key already stands in
    // the list of objects.
    const auto object = editor.Details()->Available()->Add("Key", false);
    // Callbacks give the three lists one shape, so the same checks run on each.
    const struct {
        const char* list;
        std::function<void(const std::string&)> add;
        std::function<bool(const std::string&)> holds;
        std::function<int32_t()> count;
    } lists[] = {
        {"objects", [&](const std::string& key) { editor.Details()->Available()->Add(key, false); },
         [&](const std::string& key) { return editor.Details()->Available()->Item(key) != nullptr; },
         [&] { return editor.Details()->Available()->Count(); }},
        {"criteria", [&](const std::string& key) { object->Criteria()->Add(key); },
         [&](const std::string& key) { return object->Criteria()->Item(key) != nullptr; },
         [&] { return object->Criteria()->Count(); }},
        {"positions", [&](const std::string& key) { object->Positions()->Add(key); },
         [&](const std::string& key) { return object->Positions()->Item(key) != nullptr; },
         [&] { return object->Positions()->Count(); }},
    };
    for (const auto& list : lists) {
        // The list of objects holds "Key" already and would refuse it here; the other two start
        // empty.
        if (!list.holds("Key")) list.add("Key");
        const int32_t count = list.count();
        try {
            list.add("KEY");
            // ADD_FAILURE does not leave the function as FAIL would, so the lists that follow are
            // still checked.
            ADD_FAILURE() << list.list << ": no error";
        } catch (const RWError& error) {
            EXPECT_EQ(error.Number(), errors::DuplicateKey) << list.list;
        }
        EXPECT_EQ(list.count(), count) << list.list;
        // Lookups ignore case as well, and an unknown key gives null instead of raising.
        EXPECT_TRUE(list.holds("kEY")) << list.list;
        EXPECT_FALSE(list.holds("other")) << list.list;
    }
}

// The details offer A (criterion X, position 1) and hold two invalid sorts on B.
class SortingEditorChoices : public testing::Test {
protected:
    // The body runs once all members are initialised, so editor is ready here although it is
    // declared further down.
    SortingEditorChoices() {
        const auto available = editor->Details()->Available();
        a = available->Add("A", false);
        a->Criteria()->Add("X");
        a->Positions()->Add("1");
        b = available->Add("B", true);
        // Both sorts are on B and differ only in identity, which lets a test see which of them is
        // used first.
        first = editor->Details()->Selected()->AddInvalid(b, nullptr);
        second = editor->Details()->Selected()->AddInvalid(b, nullptr);
    }
    // The script reads result and choices when Show runs, so a test sets them after the editor has
    // been built.
    int32_t result = 1;
    std::vector<SortingChoice> choices;
    std::shared_ptr<CSortingEditor> editor = std::make_shared<CSortingEditor>(
        [this](ISortingEditorList&, SortingAnswer& answer, ErrorInfoPtr&) {
            answer.details = choices;
            return result;
        });
    std::shared_ptr<ISortingEditorObject> a, b;
    std::shared_ptr<ISortingEditorSort> first, second;
};

TEST_F(SortingEditorChoices, TheChosenSortsReplaceThePartsAndTheInvalidOnesMoveWhereTheyArePut) {
    // The first Invalid("B") takes the first sort held for B, the fourth choice takes the second,
    // and the fifth finds none left and gets a new one. By names the object, the criterion, the
    // ascending flag and the position; "a" and "x" still find A and X.
    choices = {SortingChoice::Invalid("B"), SortingChoice::By("a", "x", false, "1"), SortingChoice::By("C", "X"),
               SortingChoice::Invalid("B"), SortingChoice::Invalid("B")};
    ErrorInfoPtr errorInfo;
    EXPECT_EQ(editor->Show(errorInfo), 1);
    const auto selected = editor->Details()->Selected();
    EXPECT_TRUE(selected->Changed());
    EXPECT_FALSE(editor->GroupBy()->Selected()->Changed());
    ASSERT_EQ(selected->Count(), 5);
    EXPECT_EQ(selected->ItemByIndex(1), first);
    const auto chosen = selected->ItemByIndex(2);
    EXPECT_EQ(chosen->Object(), a);
    EXPECT_EQ(chosen->Criterion(), a->Criteria()->Item("X"));
    EXPECT_EQ(chosen->Position(), a->Positions()->Item("1"));
    EXPECT_FALSE(chosen->Ascending());
    // An object the part does not offer stands outside it, with nothing to sort it by.
    const auto stranger = selected->ItemByIndex(3);
    EXPECT_EQ(stranger->Object()->Key(), "C");
    // The unknown object was made for this sort alone; the available list has not gained it.
    EXPECT_EQ(editor->Details()->Available()->Item("C"), nullptr);
    EXPECT_EQ(stranger->Criterion(), nullptr);
    EXPECT_EQ(selected->ItemByIndex(4), second);
    // More invalid sorts than the part held: a new one.
    const auto added = selected->ItemByIndex(5);
    EXPECT_TRUE(added->Invalid());
    EXPECT_NE(added, first);
    EXPECT_NE(added, second);
    EXPECT_EQ(added->Object(), b);
}

TEST_F(SortingEditorChoices, ACancelOrAFailureTakesNoChoice) {
    // The choice is a good one, so only the answer can keep it out.
    choices = {SortingChoice::By("A", "X")};
    for (const int32_t answer : {2, 3}) {
        result = answer;
        ErrorInfoPtr errorInfo;
        EXPECT_EQ(editor->Show(errorInfo), answer);
        // The fixture's AddInvalid calls do not count as a change, and its two sorts are still the
        // only ones.
        EXPECT_FALSE(editor->Details()->Selected()->Changed());
        EXPECT_EQ(editor->Details()->Selected()->Count(), 2);
    }
}

}  // namespace
}  // namespace rw
