#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/RWRuntime.h"
#include "editing/CRWDocumentSelection.h"
#include "data/CRWCriterion.h"
#include "data/CRWSorts.h"
#include "data/CRWSortsFace.h"
#include "fields/CRWFields.h"
#include "fields/CRWFieldsFace.h"
#include "fields/gridgraph/CRWWidgets.h"
#include "fields/panels/CRWSelectorItem.h"
#include "layout/CRWBody.h"
#include "layout/CRWLayout.h"
#include "platform/com/ServiceCall.h"
#include "platform/desktop/CMessageBox.h"
#include "reportwriting/IMessageBox.h"
#include "reportwriting/IZEPCommand.h"
#include "reportwriting/IZEPObservable.h"
#include "reportwriting/IZEPRWCriteria.h"
#include "reportwriting/IZEPRWCriterion.h"
#include "reportwriting/IZEPRWDefaults.h"
#include "reportwriting/IZEPRWDerivedMetrics.h"
#include "reportwriting/IZEPRWDocumentProperties.h"
#include "reportwriting/IZEPRWFieldContainer.h"
#include "reportwriting/IZEPRWFieldHTML.h"
#include "reportwriting/IZEPRWFieldsCollection.h"
#include "reportwriting/IZEPRWGridGraphTargets.h"
#include "reportwriting/IZEPRWLayoutProperties.h"
#include "reportwriting/IZEPRWLayoutSections.h"
#include "reportwriting/IZEPRWLayoutSubsections.h"
#include "reportwriting/IZEPRWObject.h"
#include "reportwriting/IZEPRWPropValue.h"
#include "reportwriting/IZEPRWPropValues.h"
#include "reportwriting/IZEPRWSelectedFields.h"
#include "reportwriting/IZEPRWSelection.h"
#include "reportwriting/IZEPRWSelectorItem.h"
#include "reportwriting/IZEPRWSort.h"
#include "reportwriting/IZEPRWSorts.h"
#include "reportwriting/IZEPRWUndoStack.h"
#include "reportwriting/IZEPRWWidget.h"
#include "reportwriting/IZEPRWWidgets.h"
#include "reportwriting/IZEPUndoCommand.h"
#include "reportwriting/ZEPRWFactory.h"
#include "support/HostDocument.h"
#include "support/HostHeaderMembers.h"
#include "support/HostMemberTable.h"
#include "tracking/CRWCommand.h"
#include "tracking/RWHostEdit.h"

// The one door every member of every object the library hands the host passes before it touches
// anything: the walk calls each member the public headers declare, on every kind of object that
// answers its interface, from inside each service the library only waits on (refused with 10,
// naming the service, heard by the host once, nothing changed), from another thread (refused,
// nothing changed), and as a handler's or a question's call inside a call of the host's (taken,
// as a step of that call). A member a header gains without a row in the walk fails the first test.
namespace rw::test {
namespace {

constexpr const char* kServices[] = {service::Clipboard,   service::MousePointer, service::Logger,
                                     service::PictureFetcher, service::TextMeasurer, service::IdGenerator,
                                     service::Preferences, service::HelpViewer,   service::MeasurementSetting};

// How a call answered: the error it raised or answered (its number and text), and the reports of
// a refusal the error reporter heard while it ran.
struct Outcome {
    int32_t number = 0;
    std::string said;
    int refusalsReported = 0;
    std::string reportedSaid;
};

std::ostream& operator<<(std::ostream& out, const Outcome& outcome) {
    return out << "error " << outcome.number << " \"" << outcome.said << "\", " << outcome.refusalsReported
               << " refusal(s) reported \"" << outcome.reportedSaid << "\"";
}

class OneDoor : public HostDocument {
protected:
    void SetUp() override {
        HostDocument::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        Gather();
    }

    // Every object of the fixture the host may hold, by the interfaces it answers.
    void Gather() {
        const auto factory = ZEPRWFactory::Create();
        values = factory->NewZEPRWPropValues();
        values->Add(2, Variant(int32_t{255}));
        const auto valueWalk = values->GetIterator();
        const auto sort = unit->Sort();
        ASSERT_TRUE(sort);
        const auto criteria = sort->Criteria();
        auto criterion = criteria ? criteria->Item(1) : nullptr;
        if (!criterion) criterion = std::make_shared<CRWCriterion>();
        const auto selection = QueryInterface<IZEPRWSelection>(face->Selection());
        selection->SelectField(text->FieldInfo(), false);
        const auto widgets = QueryInterface<IZEPRWWidgets>(face->Widgets());
        ASSERT_TRUE(widgets);
        std::dynamic_pointer_cast<CRWWidgets>(document->Widgets())
            ->Parse(R"(<widgets><widget id="w" title="A widget"/></widgets>)", errorInfo, status);
        const auto widget = widgets->Item(0, 1);
        const auto html = LooseFields()->AddHTML(0.1, 1.2, 1.0, 0.5);
        const auto command = Command();

        Add("IZEPCommand", {command});
        Add("IZEPUndoCommand", {command});
        Add("IZEPIterator", {layouts->GetIterator(), criteria->GetIterator(), valueWalk});
        Add("IZEPObservable", {face->Observable()});
        Add("IZEPRWCriteria", {criteria});
        Add("IZEPRWCriterion", {criterion});
        Add("IZEPRWDataset", {dataset});
        Add("IZEPRWDatasets", {datasets});
        Add("IZEPRWDefaults", {face->Defaults()});
        Add("IZEPRWDerivedMetrics", {dataset->DerivedMetrics()});
        Add("IZEPRWDocument", {face});
        Add("IZEPRWDocumentProperties", {face->Properties()});
        Add("IZEPRWFactory", {factory});
        Add("IZEPRWField", {text->FieldInfo(), line->FieldInfo(), shape->FieldInfo(), image->FieldInfo(),
                            gridGraph->FieldInfo(), stack->FieldInfo(), panel->FieldInfo(), selector->FieldInfo(),
                            html->FieldInfo()});
        Add("IZEPRWFieldContainer", {panel, stack, strip});
        Add("IZEPRWFieldGridGraph", {gridGraph});
        Add("IZEPRWFieldHTML", {html});
        Add("IZEPRWFieldImage", {image});
        Add("IZEPRWFieldLine", {line});
        Add("IZEPRWFieldPanel", {panel});
        Add("IZEPRWFieldPanelStack", {stack});
        Add("IZEPRWFieldSelector", {selector});
        Add("IZEPRWFieldShape", {shape});
        Add("IZEPRWFieldText", {text});
        Add("IZEPRWFields", {fields, panel->Fields()});
        Add("IZEPRWFieldsCollection", {face->NewRWFieldsCollection()});
        Add("IZEPRWGridGraphTargets", {face->GridGraphTargets()});
        Add("IZEPRWGroup", {level});
        Add("IZEPRWGroupUnit", {unit});
        Add("IZEPRWGroupUnits", {level->Units()});
        Add("IZEPRWGroups", {layout->Groups()});
        Add("IZEPRWLayout", {layout});
        Add("IZEPRWLayoutProperties", {layout->Properties()});
        Add("IZEPRWLayoutSections", {layout->Sections()});
        Add("IZEPRWLayoutSubsections", {layout->Subsections()});
        Add("IZEPRWLayouts", {layouts});
        Add("IZEPRWObject", {face, layout, detail, strip, level, text->FieldInfo()});
        Add("IZEPRWPanels", {stack->Panels()});
        Add("IZEPRWPropValue", {FirstOf<IZEPRWPropValue>(values->GetIterator())});
        Add("IZEPRWPropValues", {values});
        Add("IZEPRWSection", {detail});
        Add("IZEPRWSelectedFields", {selection->SelectedFields()});
        Add("IZEPRWSelection", {selection});
        Add("IZEPRWSelectorItem", {SelectorItem()});
        Add("IZEPRWSelectorTargets", {selector->SelectorTargets()});
        Add("IZEPRWSort", {sort});
        Add("IZEPRWSorts", {Sorts()});
        Add("IZEPRWSubsection", {strip});
        Add("IZEPRWSubsections", {detail->Subsections()});
        Add("IZEPRWUndoStack", {face->UndoStack()});
        Add("IZEPRWWidget", {widget});
        Add("IZEPRWWidgets", {widgets});
    }
    void Add(const std::string& interface, std::vector<UnknownPtr> objects) {
        for (const auto& object : objects) ASSERT_TRUE(object) << "an object answering " << interface;
        instances[interface] = std::move(objects);
    }
    // A logged change as the host's undo manager is handed it.
    UnknownPtr Command() {
        auto command = std::make_shared<CRWCommand>();
        command->Initialize(document, 0, RWRuntime::Here().ListFactory()->NewList());
        return command;
    }
    // A selector's item: the library hands none out, yet its members are the host's.
    UnknownPtr SelectorItem() {
        auto item = std::make_shared<CRWSelectorItem>();
        item->Construct(*document, "ITEM", errorInfo, status);
        return item;
    }
    // The sort list of the first layout's body.
    UnknownPtr Sorts() {
        auto layoutModel = document->Selection()->CurrentLayout();
        const auto sorts = layoutModel ? layoutModel->Body()->Sorts() : nullptr;
        return sorts ? UnknownPtr(sorts->Face()) : nullptr;
    }

    // Calls `member` on `object` and tells how it answered.
    Outcome Call(const HostMember& member, const UnknownPtr& object) {
        const std::size_t heard = reporter->Records().size();
        Outcome outcome;
        MemberOut out;
        try {
            member.call(*object, out);
            if (out.info) {
                outcome.number = out.info->Number();
                outcome.said = out.info->Description();
            } else {
                outcome.number = out.answered;
            }
        } catch (const RWError& error) {
            outcome.number = error.Number();
            outcome.said = error.Description();
        } catch (...) {
            outcome.number = -1;
        }
        Heard(heard, outcome);
        return outcome;
    }
    void Heard(std::size_t from, Outcome& outcome) const {
        const auto& records = reporter->Records();
        for (std::size_t at = from; at < records.size(); ++at) {
            if (records[at].number != errors::TemporarilyLocked) continue;
            ++outcome.refusalsReported;
            outcome.reportedSaid = records[at].description;
        }
    }

    // Runs `each` for every member on every object of its interface.
    void Walk(const std::function<void(const HostMember&, const UnknownPtr&)>& each) {
        for (const HostMember& member : HostMembers()) {
            for (const auto& object : instances.at(member.interface)) each(member, object);
        }
    }

    // What the host can see changed: the document's text and its history.
    std::string Seen() { return face->SaveToXML() + "|" + std::to_string(face->UndoStack()->UndoCount()); }

    ScopedComponent messageBox{clsid::MessageBox, [] {
                                   return std::make_shared<CMessageBox>(
                                       [](const std::string&, int32_t, const std::string&) { return msgbox::Yes; });
                               }};
    std::shared_ptr<IZEPRWPropValues> values;
    std::map<std::string, std::vector<UnknownPtr>> instances;
};

// Whether the call was refused from inside `service`, and the host heard so once: raised, answered
// as a status, or, by a member that tells its failures only to the error reporter, reported.
bool RefusedInside(const Outcome& outcome, const std::string& service) {
    if (outcome.number == errors::TemporarilyLocked) {
        // An undo command's replay answers the number alone.
        const bool named = outcome.said.empty() || outcome.said.find(service) != std::string::npos;
        return named && outcome.refusalsReported == 0;
    }
    return outcome.number == 0 && outcome.refusalsReported == 1 &&
           outcome.reportedSaid.find(service) != std::string::npos;
}

// Whether the door refused the call as one made inside a service.
bool RefusedAsInsideAService(const Outcome& outcome) {
    return outcome.said.find("takes no call from inside") != std::string::npos ||
           outcome.reportedSaid.find("takes no call from inside") != std::string::npos;
}

TEST_F(OneDoor, EveryMemberOfEveryHostHeaderIsWalked) {
    const auto declared = HostHeaderMembers(std::string(RW_TEST_SOURCE_DIR) + "/include/reportwriting");
    std::set<std::string> walked;
    for (const HostMember& member : HostMembers()) {
        EXPECT_TRUE(walked.insert(member.name).second) << member.name << " is walked twice";
        EXPECT_TRUE(instances.contains(member.interface)) << "no object of " << member.interface << " is walked";
    }
    for (const auto& name : declared) EXPECT_TRUE(walked.contains(name)) << name << " is declared but not walked";
    for (const auto& name : walked) EXPECT_TRUE(declared.contains(name)) << name << " is walked but declared nowhere";
    EXPECT_GT(declared.size(), 900u);
}

TEST_F(OneDoor, EveryMemberIsRefusedInsideEveryServiceAndChangesNothing) {
    const std::string before = Seen();
    for (const char* service : kServices) {
        Walk([&](const HostMember& member, const UnknownPtr& object) {
            Outcome outcome;
            {
                const ServiceCall running(service);
                outcome = Call(member, object);
            }
            EXPECT_TRUE(RefusedInside(outcome, service)) << member.name << " inside " << service << ": " << outcome;
        });
    }
    EXPECT_EQ(Seen(), before);
}

TEST_F(OneDoor, EveryMemberIsRefusedFromAnotherThreadAndChangesNothing) {
    const std::string before = Seen();
    const std::size_t heard = reporter->Records().size();
    std::vector<std::pair<std::string, Outcome>> outcomes;
    std::thread other([&] {
        Walk([&](const HostMember& member, const UnknownPtr& object) {
            Outcome outcome;
            MemberOut out;
            try {
                member.call(*object, out);
                outcome.number = out.info ? out.info->Number() : out.answered;
            } catch (const RWError& error) {
                outcome.number = error.Number();
                outcome.said = error.Description();
            } catch (...) {
                outcome.number = -1;
            }
            outcomes.emplace_back(member.name, outcome);
        });
    });
    other.join();
    for (const auto& [name, outcome] : outcomes) {
        EXPECT_EQ(outcome.number, errors::WrongThread) << name << ": " << outcome;
    }
    EXPECT_EQ(reporter->Records().size(), heard) << "a refusal from another thread is never reported";
    EXPECT_EQ(Seen(), before);
}

// The walk of the members a handler or a question calls inside a call of the host's: one object
// per interface each run, on a fresh document, since what they do is done.
class OneDoorInsideACall : public OneDoor, public ::testing::WithParamInterface<std::string> {};

TEST_P(OneDoorInsideACall, EveryMemberIsHeldAsAHandlersAndAQuestionsCall) {
    const std::string& interface = GetParam();
    for (const HostMember& member : HostMembers()) {
        if (member.interface != interface) continue;
        for (const bool asking : {false, true}) {
            Outcome outcome;
            // A call of the host's that calls its handler, or asks the user, as the library does.
            RWHostEdit(document.get(), [&] {
                if (asking) {
                    const AskingTheUser question;
                    outcome = Call(member, instances.at(interface).front());
                } else {
                    const NoServiceRunning handler;
                    outcome = Call(member, instances.at(interface).front());
                }
            });
            EXPECT_FALSE(RefusedAsInsideAService(outcome)) << member.name << (asking ? " asking" : " handler");
            EXPECT_NE(outcome.number, errors::WrongThread) << member.name;
        }
    }
}

std::vector<std::string> WalkedInterfaces() {
    std::set<std::string> interfaces;
    for (const HostMember& member : HostMembers()) interfaces.insert(member.interface);
    return {interfaces.begin(), interfaces.end()};
}

INSTANTIATE_TEST_SUITE_P(EveryInterface, OneDoorInsideACall, ::testing::ValuesIn(WalkedInterfaces()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
}  // namespace rw::test
