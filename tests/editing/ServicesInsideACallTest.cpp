#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "data/CRWDatasetFace.h"
#include "dialogs/CRWDefaultDialogs.h"
#include "dialogs/RWDialogs.h"
#include "dialogs/forms/RWLibraryForm.h"
#include "core/RWRuntime.h"
#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "editing/OutageFixture.h"
#include "layout/CRWGroup.h"
#include "layout/CRWGroups.h"
#include "platform/com/ServiceCall.h"
#include "platform/desktop/CClipboard.h"
#include "platform/desktop/CMessageBox.h"
#include "platform/desktop/CMousePointer.h"
#include "platform/dialogs/CFormatDialog.h"
#include "platform/dialogs/CObjectSelectionDialog.h"
#include "platform/dialogs/CPropertiesDialog.h"
#include "platform/forms/CScriptedFormPresenter.h"
#include "platform/forms/FormServices.h"
#include "reportwriting/IHelpViewer.h"
#include "reportwriting/IIdGenerator.h"
#include "reportwriting/ILogger.h"
#include "reportwriting/IMeasurementSetting.h"
#include "reportwriting/IPictureFetcher.h"
#include "reportwriting/IPreferencesReader.h"
#include "reportwriting/ITextMeasurer.h"
#include "reportwriting/IZEPRWField.h"
#include "reportwriting/IZEPRWFieldPanel.h"
#include "reportwriting/IZEPRWFieldPanelStack.h"
#include "reportwriting/IZEPRWPanels.h"
#include "reportwriting/IZEPRWLayout.h"
#include "reportwriting/IZEPRWSection.h"
#include "reportwriting/IZEPRWSubsection.h"
#include "reportwriting/IZEPRWSubsections.h"
#include "reportwriting/RWEditCommand.h"
#include "reportwriting/ZEPRWFactory.h"
#include "support/PictureSamples.h"
#include "support/TrackedDocument.h"

// What the host does from inside the services the library calls while a call of the host's runs:
// the services it only waits on (the clipboard, the mouse pointer, the logger, the picture fetcher,
// the text measurer, the id generator, the preferences, the help viewer, the measurement setting)
// take no call of the document; while it asks the user (a message box, a dialog, a form), and in a
// handler (an observer, the error reporter), the host's edit is held as the outage fixture's rule
// says, and what the call works on cannot be removed under it. Under the sanitizers nothing here
// may touch freed memory.
namespace rw {
namespace {

namespace E = RWEditCommand;
using Refusing = test::ServerCalls::Refusing;

constexpr int32_t kName = 87;  // a field's name, which every kind has

// What the host asks for from inside.
enum class Act {
    AddText, Rename, DeleteField, Undo, Redo, Save, RemoveStrip, RemoveLayout, RemoveDataset, EndDocument
};
constexpr Act kEveryAct[] = {Act::AddText,     Act::Rename,       Act::DeleteField,   Act::Undo,
                             Act::Redo,        Act::Save,         Act::RemoveStrip,   Act::RemoveLayout,
                             Act::RemoveDataset, Act::EndDocument};
// The sanitized run, several times slower, runs what pulls the ground from under a call (the
// removals and the end of the document) and one edit, without the refusals in turn: what it looks
// for is memory the call touches after it was freed, which needs no refusal.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
constexpr Act kGroundActs[] = {Act::AddText, Act::DeleteField, Act::RemoveStrip, Act::RemoveLayout,
                               Act::RemoveDataset, Act::EndDocument};
// The acts a run asks for.
std::vector<Act> ActsOfTheRun() {
    return kSanitized ? std::vector<Act>(std::begin(kGroundActs), std::end(kGroundActs))
                      : std::vector<Act>(std::begin(kEveryAct), std::end(kEveryAct));
}
// Those that take away what the call works on.
constexpr bool Removes(Act act) {
    return act == Act::DeleteField || act == Act::RemoveStrip || act == Act::RemoveLayout || act == Act::RemoveDataset;
}
std::string ActNamed(Act act) {
    static const char* const kNames[] = {"add a text", "rename a field", "delete a field", "undo", "redo",
                                         "save", "remove the strip", "remove the layout", "remove a dataset",
                                         "end the document"};
    return kNames[static_cast<int>(act)];
}

// The reloads of a step the host was told to reload are the fixture's; its answers, the test's.
class ServicesInsideACall : public test::Outages {
protected:
    void SetUp() override { Fresh(); }

    // A new grouped document with a text in the detail (the field the host renames or deletes) and
    // the faces the host acts through, taken now: the picture fetcher acts on a thread of its own,
    // where nothing of the document may be reached but through a face's refusal.
    void Fresh() {
        FreshGrouped();
        victim = AddText(*detail, 3, 1);
        hand = Hand{FieldsOf(*header), Detail(), Detail()->Item(victim), face->UndoStack(),
                    detail->Face()->Section()->Subsections(), LayoutsFace(), DatasetsFace(), face,
                    detail->ID(), layout->ID(), stock->ID()};
    }

    // The host's request from inside, made once a step, at the `at`-th time the host's code is
    // called: what it answered ("done", or the error number).
    struct Reentry {
        Act act = Act::AddText;
        int at = 1;
        int called = 0;
        bool asked = false;
        std::string answer;
        std::string said;  // the refusal's description
    };
    // Called by every double at each call the library makes of it.
    void Inside() {
        if (reentry.asked || ++reentry.called < reentry.at) return;
        reentry.asked = true;
        reentry.answer = AnswerOf([this] { Do(reentry.act); }, &reentry.said);
    }
    // What the host's call was answered: "done", or the number of the error it raised, whose
    // description goes to `said`.
    static std::string AnswerOf(const std::function<void()>& call, std::string* said = nullptr) {
        try {
            call();
            return "done";
        } catch (const RWError& error) {
            if (said) *said = error.Description();
            return std::to_string(error.Number());
        }
    }
    void Do(Act act) {
        switch (act) {
            case Act::AddText: hand.header->AddText("the host's", 3, 0.05, 1, 0.2); break;
            case Act::Rename: hand.victim->ChangeProperty(kName, Variant("Renamed by the host")); break;
            case Act::DeleteField: hand.detail->Remove(victim); break;
            case Act::Undo: hand.undoStack->Undo(1); break;
            case Act::Redo: hand.undoStack->Redo(1); break;
            case Act::Save: hand.document->Save(Variant()); break;
            case Act::RemoveStrip: hand.strips->Remove(hand.stripID); break;
            case Act::RemoveLayout: hand.layouts->Remove(hand.layoutID); break;
            case Act::RemoveDataset: hand.datasets->Remove(hand.datasetID); break;
            case Act::EndDocument: hand.document->Terminate(); break;
        }
    }

    // One call of the host's, `act` asked for from inside at the `at`-th call of the host's code,
    // under the refusal; the step as it went.
    Step Run(const std::function<void()>& call, Act act, int at, int from, Refusing how) {
        reentry = Reentry{};
        reentry.act = act;
        reentry.at = at;
        before = Now();
        Step step = Edit(call, from, how);
        // An edit the host made inside tells it, as an undo does, through the error reporter.
        step.handled = reentry.answer == "done";
        if (step.handled) step.told = step.told || step.heard;
        return step;
    }
    // The same on a new document `prepare` made ready, its `from`-th server call refused alone (0:
    // none), with the library's forms shown to a user who asks for help and closes them.
    Step RunAskingHelp(const std::function<void()>& prepare, const std::function<void()>& call, Act act, int at,
                       int from) {
        Fresh();
        const auto presenter = std::make_shared<CScriptedFormPresenter>();
        presenter->Click({"cmdAction", RWLibraryForm::kHelp}).Close();
        const ScopedFormPresenter presenterScope{presenter};
        prepare();
        return Run(call, act, at, from, Refusing::Only);
    }
    // The fixture's rule, once the step ended.
    void ExpectTheRuleKept(const Step& step, const std::string& row) {
        EXPECT_EQ(Broken(step, before), "") << row << "\n" << Described(step);
    }
    // A document a handler ended goes once the call returns, and nothing of it answers.
    void ExpectEnded(const std::string& row) {
        EXPECT_EQ(document->DocumentManipulator(true), nullptr) << row;
        EXPECT_EQ(document->Layouts(), nullptr) << row;
    }
    void RaisedOn(RWStatus ran) {
        if (ran == RWStatus::Failed) RWRaiseError(errorInfo);
    }
    // A document to import: one layout grouped by region, on the dataset returns.
    std::shared_ptr<IServerObject> ImportSource() {
        auto source = builder.AddBandedDefinition("Imported", {{region}});
        source.definition->OwnDatasets()->Add(returns, true);
        return QueryInterface<IServerObject>(source.definition);
    }
    static std::string Row(const std::string& service, const std::string& route, Act act, int from, Refusing how) {
        return service + ", " + route + ", " + ActNamed(act) + (from ? ", refused from call " + std::to_string(from) +
                                                                      (how == Refusing::Only ? " alone" : " on")
                                                                : "");
    }

    struct Hand {
        std::shared_ptr<IZEPRWFields> header, detail;
        std::shared_ptr<IZEPRWField> victim;
        std::shared_ptr<IZEPRWUndoStack> undoStack;
        std::shared_ptr<IZEPRWSubsections> strips;
        std::shared_ptr<IZEPRWLayouts> layouts;
        std::shared_ptr<IZEPRWDatasets> datasets;
        std::shared_ptr<IZEPRWDocument> document;
        std::string stripID, layoutID, datasetID;
    };
    std::string victim;
    Hand hand;
    Reentry reentry;
    Before before;
};

// ---- The services the library only waits on ----

// The clipboard whose calls run the host's code: those a copy, a cut and a paste make, or only the
// count of its changes (asked whether the formatting copied may still be pasted).
class ReenteringClipboard : public CClipboard {
public:
    enum class Reenters { Editing, ChangeCount };
    ReenteringClipboard(std::shared_ptr<Store> store, std::function<void()> inside,
                        Reenters reenters = Reenters::Editing)
        : CClipboard(std::move(store)), inside_(std::move(inside)), reenters_(reenters) {}
    bool Open() override {
        Inside(Reenters::Editing);
        return CClipboard::Open();
    }
    bool SetText(int32_t format, Text text) override {
        Inside(Reenters::Editing);
        return CClipboard::SetText(format, std::move(text));
    }
    Text GetText(int32_t format) override {
        Inside(Reenters::Editing);
        return CClipboard::GetText(format);
    }
    uint64_t ChangeCount() const override {
        Inside(Reenters::ChangeCount);
        return CClipboard::ChangeCount();
    }

private:
    void Inside(Reenters call) const {
        if (call == reenters_) inside_();
    }
    std::function<void()> inside_;
    Reenters reenters_;
};

// The logger whose calls run the host's code: each line and its start, or (the library starting
// up on the thread) its start alone.
class ReenteringLogger : public ILogger {
public:
    explicit ReenteringLogger(std::function<void()> inside, bool atEachLine = true)
        : inside_(std::move(inside)), atEachLine_(atEachLine) {}
    void Initialize(const std::string&, const Variant&) override { inside_(); }
    void Log(int32_t, const std::string&, std::vector<Variant>&) override {
        if (atEachLine_) inside_();
    }
    bool IsEnabled(int32_t) const override { return atEachLine_; }

private:
    std::function<void()> inside_;
    bool atEachLine_;
};

class ReenteringFetcher : public IPictureFetcher {
public:
    explicit ReenteringFetcher(std::function<void()> inside) : inside_(std::move(inside)) {}
    std::vector<uint8_t> Download(const std::string&, const PictureLimits&, const std::atomic<bool>&) override {
        inside_();
        return test::BmpOf({});
    }
    std::vector<uint8_t> ReadFile(const std::string&, const PictureLimits&, const std::atomic<bool>&) override {
        inside_();
        return test::BmpOf({});
    }

private:
    std::function<void()> inside_;
};

class ReenteringMeasurer : public ITextMeasurer {
public:
    explicit ReenteringMeasurer(std::function<void()> inside) : inside_(std::move(inside)) {}
    float TextWidth(const std::string& text) override {
        inside_();
        return 90.0f * static_cast<float>(text.size());
    }
    float TextHeight(const std::string&) override { return 195.0f; }

private:
    std::function<void()> inside_;
};

class ReenteringSettings : public IIdGenerator,
                           public IPreferencesReader,
                           public IPreferenceItem,
                           public IPreferenceGroup,
                           public IMeasurementSetting,
                           public IHelpViewer,
                           public std::enable_shared_from_this<ReenteringSettings> {
public:
    explicit ReenteringSettings(std::function<void()> inside) : inside_(std::move(inside)) {}
    std::string NewId() override {
        inside_();
        return "{the host's batch " + std::to_string(++ids_) + "}";
    }
    void Initialize(const std::shared_ptr<IServerSession>&, ErrorInfoPtr&, RWStatus& status) override {
        inside_();
        status = RWStatus::Done;
    }
    std::shared_ptr<IPreferenceItem> Root() override { return shared_from_this(); }
    std::shared_ptr<IPreferenceGroup> Group() override { return shared_from_this(); }
    int32_t RulerUnit() override { return 5; }  // neither: the system's measurement decides
    int32_t GridSize() override { return 1; }
    std::optional<std::string> Value() override {
        inside_();
        return "0";
    }
    bool ShowHelp(int64_t, const std::string&, int32_t, int32_t) override {
        inside_();
        return true;
    }

private:
    std::function<void()> inside_;
    int ids_ = 0;
};

// The host's code of every service the library waits on asks for each edit, undo, redo, save,
// removal and end of the document at its first call in the call of the host's that reaches it (the
// logger at lines along the way): each is refused with error 10 and changes nothing, and the call
// keeps the fixture's rule, under no refusal and with its first server call refused.
TEST_F(ServicesInsideACall, TheServicesTheLibraryWaitsOnTakeNoCallOfTheDocument) {
    const auto inside = [this] { Inside(); };
    const auto clipboardStore = std::make_shared<CClipboard::Store>();
    ScopedComponent clipboard{clsid::Clipboard,
                              [&] { return std::make_shared<ReenteringClipboard>(clipboardStore, inside); }};
    ScopedComponent pointer{clsid::MousePointer, [&] {
                                return std::make_shared<CMousePointer>(std::make_shared<int32_t>(0),
                                                                       [&](int32_t) { Inside(); });
                            }};
    const auto settings = std::make_shared<ReenteringSettings>(inside);
    ScopedComponent ids{clsid::IdGenerator, [&] { return settings; }};
    ScopedComponent preferencesReader{clsid::PreferencesReader, [&] { return settings; }};
    ScopedComponent measurementSetting{clsid::MeasurementSetting, [&] { return settings; }};
    ScopedComponent help{clsid::HelpViewer, [&] { return settings; }};
    ScopedComponent fetcher{clsid::PictureFetcher, [&] { return std::make_shared<ReenteringFetcher>(inside); }};
    const ScopedTextMeasurer measurer{std::make_shared<ReenteringMeasurer>(inside)};

    struct Route {
        const char* service;
        const char* name;
        std::function<void()> prepare;
        std::function<void()> call;
        std::vector<int> at = {1};  // which call of the host's code asks
        std::vector<int> from = {0, 1};  // the server call refused from (0: none)
    };
    std::shared_ptr<ILogger> logger;
    std::string text;
    const auto copied = [&] {
        Select({text = AddText(*header, 0.5, 0.25)});
        Command(E::Copy);
        SelectionFace()->SelectSubsection(detail->Face());
    };
    const auto logging = [&] { RWRuntime::Current()->Logger() = std::make_shared<ReenteringLogger>(inside); };
    const auto groupDialog = [&] {
        const std::string level = layout->Groups()->GetChild()->ID();
        if (layout->Face()->ShowGroupPropertiesDialog(level, errorInfo) == RWStatus::Failed) RWRaiseError(errorInfo);
    };
    std::shared_ptr<IZEPRWDocument> loaded;
    const std::vector<Route> routes = {
        {"the clipboard", "copy", [&] { Select({AddText(*header, 0.5, 0.25)}); }, [&] { Command(E::Copy); }},
        {"the clipboard", "cut", [&] { Select({AddText(*detail, 0.5, 0.25)}); }, [&] { Command(E::Cut); }},
        {"the clipboard", "paste", copied, [&] { Command(E::Paste); }, {2}},
        {"the mouse pointer", "delete", [&] { Select({AddText(*detail, 0.5, 0.25)}); }, [&] { Command(E::Delete); },
         {1, 2}},
        {"the logger", "paste", [&] { copied(); logging(); }, [&] { Command(E::Paste); }, {1, 15, 60}},
        {"the logger", "a default dataset", logging,
         [&] { layout->Face()->SetDefaultDataset(document->Datasets()->Item(stock->ID())->Face()); }, {1, 8, 30}},
        // The picture is fetched once the image stands, so a refusal would stop before it.
        {"the picture fetcher", "an image", [] {}, [&] { Detail()->AddImage("picture.bmp", 0.5, 0.25, 1, 1); },
         {1}, {0}},
        {"the text measurer", "the group dialog", [] {}, groupDialog},
        {"the help viewer", "the group dialog's help", [] {}, groupDialog},
        {"the id generator", "a batch of the host's", [] {},
         [&] {
             std::string batch;
             document->DocumentManipulator(false)->EnableManipulator(batch, errorInfo, status);
             document->DocumentManipulator(false)->CancelPendingManipulations(errorInfo, status);
         }},
        {"the preferences", "a document loaded", [] {},
         [&] {
             loaded = ZEPRWFactory::Create()->NewZEPRWDocument();
             loaded->Load(session, banded.definition, true, errorInfo, status);
         },
         {1, 2}},  // the reader, then the system's measurement setting
    };
    const auto logged = RWRuntime::Current()->Logger();
    // The library's own forms, each shown to a user who asks for help and closes it.
    const ScopedDialogs ownForms{std::make_shared<CRWDefaultDialogs>()};
    for (const Route& route : routes) {
        for (const int at : route.at) {
            for (const Act act : ActsOfTheRun()) {
                for (const int from : route.from) {
                    if (kSanitized && from != 0) continue;
                    const std::string row = Row(route.service, route.name, act, from, Refusing::Only) +
                                            ", its call " + std::to_string(at);
                    SCOPED_TRACE(row);
                    const Step step = RunAskingHelp(route.prepare, route.call, act, at, from);
                    RWRuntime::Current()->Logger() = logged;
                    if (loaded) std::exchange(loaded, nullptr)->Terminate();
                    EXPECT_TRUE(reentry.asked);
                    EXPECT_EQ(reentry.answer, "10");
                    ExpectTheRuleKept(step, row);
                }
            }
        }
    }
}

// ---- Where the host's own code runs as the call's step: asking the user, and the handlers ----

// Who hears of the call and may act inside it.
enum class Asked { MessageBox, PropertiesDialog, FormattingDialog, ObjectSelection, Form, Observer, Reporter };
constexpr const char* kAskedNames[] = {"the message box", "the properties dialog", "the formatting dialog",
                                       "the object selection dialog", "a form", "an observer",
                                       "the error reporter"};

// The host acts from inside a question to the user (a message box, the properties and formatting
// dialogs, the object selection dialog, one of the library's forms) or a handler (an observer on
// the first event, the error reporter on the first report), every server call of the call refused
// alone in turn, and every commit refused: an edit, an undo, a redo or a save keeps the fixture's
// rule; removing the field, the strip, the layout or a dataset under the call is refused with 10;
// the end of the document comes once the call has returned.
TEST_F(ServicesInsideACall, WhatTheHostDoesWhileAskedOrHearingIsHeldOrRefused) {
    static constexpr int32_t kLeftItem = 47, kFontSizeItem = 21;
    const auto box = [this](int32_t style) {
        Inside();
        return (style & 7) == msgbox::YesNo ? msgbox::Yes : msgbox::Ok;
    };
    const auto answering = [&](const std::string&, int32_t style, const std::string&) { return box(style); };
    ScopedComponent messageBox{clsid::MessageBox, [&] { return std::make_shared<CMessageBox>(answering); }};
    ScopedComponent propertiesDialog{clsid::PropertiesDialog, [&] {
                                         return std::make_shared<CPropertiesDialog>(
                                             [&](CPropertiesDialog& shown, int32_t&, std::shared_ptr<ICallContext>&) {
                                                 Inside();
                                                 shown.Shown(kLeftItem)->Choose(propertiesitemstate::Value,
                                                                                Variant(1.5));
                                                 return 1;
                                             });
                                     }};
    ScopedComponent formatDialog{clsid::FormatDialog, [&] {
                                     return std::make_shared<CFormatDialog>(
                                         [&](CFormatDialog& shown, int32_t, std::shared_ptr<ICallContext>&) {
                                             Inside();
                                             shown.ShownTarget(1)->Shown(kFontSizeItem)->Choose(
                                                 formatitemstate::Value, Variant(int32_t{14}));
                                             return 1;
                                         });
                                 }};
    std::shared_ptr<IServerObject> picked;
    ScopedComponent picker{clsid::ObjectSelectionDialog, [&] {
                               return std::make_shared<CObjectSelectionDialog>(
                                   nullptr, [&](const ObjectSelectionSettings&, std::shared_ptr<IServerObject>& chosen,
                                                std::shared_ptr<ICallContext>&) {
                                       Inside();
                                       chosen = picked;
                                       return 1;
                                   });
                           }};
    const ScopedDialogs ownForms{std::make_shared<CRWDefaultDialogs>()};

    struct Route {
        Asked who;
        const char* name;
        std::function<void()> prepare;
        std::function<void()> call;
    };
    const auto copiedFrom = [this](std::vector<std::string> ids) {
        Select(ids);
        Command(E::Copy);
        SelectionFace()->SelectSubsection(detail->Face());
    };
    const auto text = [this] { Select({AddText(*detail, 0.5, 0.25)}); };
    const auto paste = [this] { Command(E::Paste); };
    const std::vector<Route> routes = {
        {Asked::MessageBox, "a paste that leaves a panel stack out",
         [&] { copiedFrom({AddStack(*header)->ID(), AddText(*header, 4, 1)}); }, paste},
        {Asked::MessageBox, "the delete of a strip",
         [&] {
             SelectionFace()->SelectSubsection(header->Face());
             Command(E::AddSubsectionAfter);  // a section keeps its last strip
             SelectionFace()->SelectSubsection(header->Face());
         },
         [&] { Command(E::Delete); }},
        {Asked::MessageBox, "the removal of a dataset", [] {}, [&] { DatasetsFace()->Remove(stock->ID()); }},
        {Asked::PropertiesDialog, "a text's place", text,
         [&] { RaisedOn(face->ShowPropertiesDialog2("Change", errorInfo)); }},
        {Asked::FormattingDialog, "a text's font", text,
         [&] { RaisedOn(face->ShowFormattingDialog3(formattab::All, "Format", errorInfo)); }},
        {Asked::ObjectSelection, "an import", [&] { picked = ImportSource(); },
         [&] { LayoutsFace()->Import("", nullptr); }},
        {Asked::Form, "the group dialog", [] {},
         [&] { RaisedOn(layout->Face()->ShowGroupPropertiesDialog(layout->Groups()->GetChild()->ID(), errorInfo)); }},
        {Asked::Observer, "a paste", [&] { copiedFrom({AddText(*header, 0.5, 0.25)}); }, paste},
        {Asked::Observer, "a cut", text, [&] { Command(E::Cut); }},
        {Asked::Observer, "a rename", [] {}, [&] { hand.victim->ChangeProperty(kName, Variant("Renamed")); }},
        {Asked::Observer, "a default dataset", [] {},
         [&] { layout->Face()->SetDefaultDataset(document->Datasets()->Item(stock->ID())->Face()); }},
        {Asked::Reporter, "a paste", [&] { copiedFrom({AddText(*header, 0.5, 0.25)}); }, paste},
        {Asked::Reporter, "a delete", text, [&] { Command(E::Delete); }},
        {Asked::Reporter, "an added text", [] {}, [&] { Detail()->AddText("text", 0.5, 0.25, 1, 0.5); }},
    };
    const auto observer = std::make_shared<test::EventRecorder>();
    observer->onNotify = [this] { Inside(); };
    for (const Route& route : routes) {
        int asked = 0;
        for (const Act act : ActsOfTheRun()) {
            const auto run = [&](int from, Refusing how) {
                const std::string row = Row(kAskedNames[static_cast<int>(route.who)], route.name, act, from, how);
                SCOPED_TRACE(row);
                Fresh();
                const auto presenter = std::make_shared<CScriptedFormPresenter>();
                presenter->Inspect([this](CForm&) { Inside(); }).Click({"cmdAction", RWLibraryForm::kOK});
                const ScopedFormPresenter presenterScope{presenter};
                route.prepare();
                if (route.who == Asked::Observer) face->Observable()->Register(observer, 77);
                if (route.who == Asked::Reporter) reports->onReport = [this] { Inside(); };
                const Step step = Run(route.call, act, 1, from, how);
                reports->onReport = nullptr;
                asked += reentry.asked ? 1 : 0;
                if (act == Act::EndDocument) {
                    if (reentry.asked) {
                        EXPECT_EQ(reentry.answer, "done");
                        ExpectEnded(row);
                    }
                    return step;
                }
                if (route.who == Asked::Observer) face->Observable()->Unregister(77);
                if (reentry.asked && Removes(act)) {
                    EXPECT_EQ(reentry.answer, "10");
                }
                ExpectTheRuleKept(step, row);
                return step;
            };
            // The reporter hears of a refusal only.
            if (route.who != Asked::Reporter) {
                run(0, Refusing::Only);
                EXPECT_TRUE(reentry.asked) << route.name;
            }
            for (int from = 1; run(from, Refusing::Only).refused && !kSanitized; ++from) {
            }
            run(1, Refusing::Commits);
        }
        EXPECT_GT(asked, 0) << route.name;
    }
}

}  // namespace
}  // namespace rw

namespace rw {
namespace {

// The host's edit made while the library asks the user is logged with the call where the call
// stands: inside the undo group the call has open as it asks (one undo takes back both: the text a
// message box adds as it tells of a panel stack the paste left out goes with the paste), else as a
// step of its own before the call's (the text added as the box asks to confirm a strip's delete).
// An observer's edit is logged into the step of the edit it heard of.
TEST_F(ServicesInsideACall, TheHostsEditWhileAskedOrHearingIsLoggedWhereTheCallStands) {
    const auto answering = [&](const std::string&, int32_t, const std::string&) {
        Inside();
        return msgbox::Ok;
    };
    ScopedComponent messageBox{clsid::MessageBox, [&] { return std::make_shared<CMessageBox>(answering); }};
    const auto observer = std::make_shared<test::EventRecorder>();
    observer->onNotify = [this] { Inside(); };
    struct Case {
        const char* name;
        std::function<void()> prepare;
        std::function<void()> call;
        bool observed;
        int32_t ownSteps;  // the steps the host's edit adds to the call's
        int32_t undoneWithIt;  // the undos after which the host's text is gone
    };
    const auto pasting = [&](bool withStack) {
        return [&, withStack] {
            Select(withStack ? std::vector<std::string>{AddStack(*header)->ID(), AddText(*header, 4, 0.25)}
                             : std::vector<std::string>{AddText(*header, 4, 0.25)});
            Command(E::Copy);
            SelectionFace()->SelectSubsection(detail->Face());
        };
    };
    const auto strip = [&] {
        SelectionFace()->SelectSubsection(header->Face());
        Command(E::AddSubsectionAfter);
        SelectionFace()->SelectSubsection(layout->ReportHeader()->Subsections()->ItemByIndex(2)->Face());
    };
    const Case cases[] = {
        // A paste logs its step, then the step of the strips' growth: the text goes with the first.
        {"a paste that leaves a panel stack out", pasting(true), [&] { Command(E::Paste); }, false, 0, 2},
        {"the delete of a strip", strip, [&] { Command(E::Delete); }, false, 1, 2},
        {"a paste an observer hears of", pasting(false), [&] { Command(E::Paste); }, true, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The call alone, for the steps it makes.
        Fresh();
        c.prepare();
        const int32_t bare = face->UndoStack()->UndoCount();
        c.call();
        const int32_t callSteps = face->UndoStack()->UndoCount() - bare;
        // The call with the host's edit inside.
        Fresh();
        c.prepare();
        const std::string xml = Now().xml;
        const int32_t steps = face->UndoStack()->UndoCount();
        if (c.observed) face->Observable()->Register(observer, 77);
        const Step step = Run(c.call, Act::AddText, 1, 0, Refusing::Only);
        if (c.observed) face->Observable()->Unregister(77);
        ASSERT_EQ(reentry.answer, "done");
        EXPECT_FALSE(step.failed) << step.error;
        EXPECT_EQ(face->UndoStack()->UndoCount(), steps + callSteps + c.ownSteps);
        const auto hostsText = [this] {
            std::string why;
            return test::XmlOfDocument(*document, why).find("host") != std::string::npos;
        };
        EXPECT_TRUE(hostsText());
        // The call's steps are undone, the latest first: the host's text goes with the step it is in.
        for (int32_t undone = 1; undone <= callSteps + c.ownSteps; ++undone) {
            face->UndoStack()->Undo(1);
            EXPECT_EQ(hostsText(), undone < c.undoneWithIt) << "after " << undone << " undos";
        }
        EXPECT_EQ(test::Renumbered(Now().xml), test::Renumbered(xml));
        EXPECT_EQ(test::AnyDisagreement(*document, session, banded.definition), "");
    }
}

}  // namespace
}  // namespace rw

namespace rw {
namespace {

// An observer's edit is logged into the holds of the edit it heard of, where a question's or the
// error reporter's is held with the call: when that edit then fails and takes itself back (a delete
// of two texts whose second removal the server refuses, the first made anew), the observer's text
// goes with it, on both sides.
TEST_F(ServicesInsideACall, AnObserversEditGoesWithTheEditItHeardOf) {
    Select({AddText(*detail, 0.5, 0.25), AddText(*detail, 2, 0.25)});
    const auto observer = std::make_shared<test::EventRecorder>();
    observer->onNotify = [this] { Inside(); };
    face->Observable()->Register(observer, 77);
    const int32_t steps = face->UndoStack()->UndoCount();
    const int32_t headerFields = FieldsOf(*header)->Count();
    calls->named = true;
    const Step step = Run([&] { Command(E::Delete); }, Act::AddText, 1, 4, Refusing::Only);
    face->Observable()->Unregister(77);
    ASSERT_EQ(reentry.answer, "done");
    ASSERT_NE(step.calls.find("4 RemoveField (refused)"), std::string::npos) << step.calls;
    EXPECT_TRUE(step.failed);
    EXPECT_EQ(face->UndoStack()->UndoCount(), steps);
    EXPECT_EQ(FieldsOf(*header)->Count(), headerFields);
    ExpectTheRuleKept(step, "the delete");
}

}  // namespace
}  // namespace rw

namespace rw {
namespace {

// The properties dialog an observer shows during an undo would move a panel and drop another that
// holds fields: under the undo, which may reach anything, the list is refused with 10 before
// anything of the dialog is applied, and the undo keeps the fixture's rule, also with the server
// refusing a call of it.
TEST_F(ServicesInsideACall, APanelListAHandlerWouldChangeUnderACallIsRefused) {
    for (const int from : {0, 1, 2, 3}) {
        SCOPED_TRACE("refused from call " + std::to_string(from));
        Fresh();
        const std::string stack = IDOf(Detail()->AddPanelStack(1, 2, 3, 2));
        const auto panels = QueryInterface<IZEPRWFieldPanelStack>(Detail()->Item(stack)->Special())->Panels();
        while (panels->Count() < 3) panels->Insert(0);
        QueryInterface<IZEPRWFields>(panels->Item(2)->Fields())->AddText("text", 0.5, 0.25, 1, 0.5);
        chosen = {{kPanelList, PanelList({{panels->Item(3)->FieldInfo()->ID(), "True", "C"},
                                          {panels->Item(1)->FieldInfo()->ID(), "False", "A"}})}};
        Select({stack});
        AddText(*header, 1, 0.25);
        std::string answered;
        const auto observer = std::make_shared<test::EventRecorder>();
        observer->onNotify = [&] {
            if (!answered.empty()) return;
            const RWStatus shown = face->ShowPropertiesDialog2("Change", errorInfo);
            answered = shown == RWStatus::Failed && errorInfo ? std::to_string(errorInfo->Number()) : "shown";
        };
        face->Observable()->Register(observer, 77);
        const Before undone = Now();
        Step step = Replay(&IZEPRWUndoStack::Undo, from, Refusing::Only);
        face->Observable()->Unregister(77);
        if (answered.empty()) continue;  // the undo stopped before it announced anything
        EXPECT_EQ(answered, "10");
        EXPECT_EQ(panels->Count(), 3);
        EXPECT_EQ(Broken(step, undone), "") << Described(step);
    }
}

}  // namespace
}  // namespace rw

namespace rw {
namespace {

// The services the library calls at one place each, there the first of the host's code a call
// reaches: the help viewer a form shows its help with, the clipboard asked how often it changed
// (whether the formatting copied may still be pasted), the picture fetcher as it is made, the
// logger as the library starts up on the thread. The host's call of the document from inside each
// is refused with 10 naming the service, and changes nothing.
TEST_F(ServicesInsideACall, TheServicesCalledAtOnePlaceEachRefuseTheCallNamingThemselves) {
    const auto inside = [this] { Inside(); };
    const auto clipboardStore = std::make_shared<CClipboard::Store>();
    ScopedComponent clipboard{clsid::Clipboard,
                              [&] {
                                  return std::make_shared<ReenteringClipboard>(
                                      clipboardStore, inside, ReenteringClipboard::Reenters::ChangeCount);
                              }};
    const auto settings = std::make_shared<ReenteringSettings>(inside);
    ScopedComponent help{clsid::HelpViewer, [&] { return settings; }};
    ScopedComponent fetcher{clsid::PictureFetcher, [&] {
                                Inside();
                                return std::make_shared<ReenteringFetcher>([] {});
                            }};
    ScopedComponent logger{clsid::Logger, [&] { return std::make_shared<ReenteringLogger>(inside, false); }};
    const ScopedDialogs ownForms{std::make_shared<CRWDefaultDialogs>()};

    struct Route {
        const char* service;
        const char* name;
        std::function<void()> prepare;
        std::function<void()> call;
    };
    std::shared_ptr<IZEPRWDocument> started;
    const Route routes[] = {
        {service::HelpViewer, "the group dialog's help", [] {},
         [&] { RaisedOn(layout->Face()->ShowGroupPropertiesDialog(layout->Groups()->GetChild()->ID(), errorInfo)); }},
        {service::Clipboard, "whether the formatting copied may be pasted",
         [&] {
             Select({AddText(*header, 0.5, 0.25)});
             Command(E::Copy);
         },
         [&] { SelectionFace()->QueryEditCmd(E::PasteFormatting); }},
        {service::PictureFetcher, "an image", [] {}, [&] { Detail()->AddImage("picture.bmp", 0.5, 0.25, 1, 1); }},
        // Last: the library starts anew on the thread, as on a thread the host never called it from.
        {service::Logger, "a document made as the library starts up", [] {},
         [&] {
             RWRuntime::ResetForThread();
             started = ZEPRWFactory::Create()->NewZEPRWDocument();
         }},
    };
    for (const Route& route : routes) {
        const std::string row = std::string(route.service) + ", " + route.name;
        SCOPED_TRACE(row);
        const Step step = RunAskingHelp(route.prepare, route.call, Act::AddText, 1, 0);
        if (started) std::exchange(started, nullptr)->Terminate();
        EXPECT_TRUE(reentry.asked);
        EXPECT_EQ(reentry.answer, "10");
        EXPECT_NE(reentry.said.find(route.service), std::string::npos) << reentry.said;
        ExpectTheRuleKept(step, row);
    }
}

// Marking the document changed or not and loading it again, asked for from inside a service (the
// clipboard as a copy writes to it), are refused with 10 as every other call is, and change
// nothing; the refusal reaches the host's code that asked (raised, or answered by Load) and never
// the error reporter.
TEST_F(ServicesInsideACall, MarkingAndLoadingAreRefusedInsideAServiceAndOnlyTheAskerHearsOfIt) {
    std::function<void()> asked;
    const auto clipboardStore = std::make_shared<CClipboard::Store>();
    ScopedComponent clipboard{clsid::Clipboard, [&] {
                                  return std::make_shared<ReenteringClipboard>(clipboardStore, [&] {
                                      if (asked) std::exchange(asked, nullptr)();
                                  });
                              }};
    const struct {
        const char* name;
        std::function<void()> act;
    } cases[] = {
        {"marking it changed", [&] { face->SetIsDirty(!face->IsDirty()); }},
        {"loading it", [&] {
             ErrorInfoPtr loadError;
             RWStatus loaded = RWStatus::Done;
             face->Load(session, banded.definition, false, loadError, loaded);
             if (loaded == RWStatus::Failed) RWRaiseError(loadError);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool dirty : {false, true}) {
            Fresh();
            Select({AddText(*header, 0.5, 0.25)});
            face->SetIsDirty(dirty);
            const long reported = reports->reported;
            std::string answer = "not asked", said;
            asked = [&] { answer = AnswerOf(c.act, &said); };
            before = Now();
            const Step step = Edit([&] { Command(E::Copy); }, 0);
            EXPECT_EQ(answer, "10");
            EXPECT_NE(said.find(service::Clipboard), std::string::npos) << said;
            EXPECT_EQ(face->IsDirty(), dirty);
            EXPECT_EQ(reports->reported, reported);
            ExpectTheRuleKept(step, c.name);
        }
    }
}

// The library reporting a failure of its own from inside a service it waits on (here the clipboard)
// calls the error reporter as the host's handler, whose edit is taken; once the reporter returned,
// the service's next call of the document is refused again.
TEST_F(ServicesInsideACall, TheErrorReporterInsideAServiceMayEditAndTheServiceIsRefusedAgainAfter) {
    std::string reporterAnswer = "not asked", afterAnswer, said;
    reports->onReport = [&] { reporterAnswer = AnswerOf([&] { Do(Act::AddText); }); };
    const int32_t headerFields = hand.header->Count();
    {
        const ServiceCall clipboard(service::Clipboard);
        ReportAndSwallow("modRWClipboard", "RWGetClipboard", 0,
                         []() -> int { throw RWError(errors::InvalidProcedureCall, "The clipboard broke"); });
        afterAnswer = AnswerOf([&] { Do(Act::AddText); }, &said);
    }
    reports->onReport = nullptr;
    EXPECT_EQ(reporterAnswer, "done");
    EXPECT_EQ(afterAnswer, "10");
    EXPECT_NE(said.find(service::Clipboard), std::string::npos) << said;
    EXPECT_EQ(hand.header->Count(), headerFields + 1);
    EXPECT_EQ(test::AnyDisagreement(*document, session, banded.definition), "");
}

// A handler that ends the document and then calls it again (an observer, the host's code while a
// message box is up): the end waits for the call the handler runs in, so its later call is taken
// on a document still whole, and the document ends once that call has returned.
TEST_F(ServicesInsideACall, AHandlersEndOfTheDocumentWaitsForTheCallThroughItsLaterCalls) {
    struct Seen {
        bool ran = false;
        std::string added;
        bool whole = false;
    } seen;
    const auto endThenAdd = [&] {
        if (std::exchange(seen.ran, true)) return;
        hand.document->Terminate();
        seen.added = AnswerOf([&] { Do(Act::AddText); });
        seen.whole = document->UndoStack() && document->Layouts() && document->DocumentManipulator(true);
    };
    const auto answering = [&](const std::string&, int32_t, const std::string&) {
        endThenAdd();
        return msgbox::Ok;
    };
    ScopedComponent messageBox{clsid::MessageBox, [&] { return std::make_shared<CMessageBox>(answering); }};
    const auto observer = std::make_shared<test::EventRecorder>();
    observer->onNotify = endThenAdd;
    const struct {
        const char* name;
        bool observed;
        std::function<void()> prepare;
        std::function<void()> call;
    } rows[] = {
        {"an observer of an added text", true, [] {}, [&] { Detail()->AddText("text", 0.5, 0.25, 1, 0.5); }},
        {"the message box of a paste that leaves a panel stack out", false,
         [&] {
             Select({AddStack(*header)->ID(), AddText(*header, 4, 1)});
             Command(E::Copy);
             SelectionFace()->SelectSubsection(detail->Face());
         },
         [&] { Command(E::Paste); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Fresh();
        row.prepare();
        seen = Seen{};
        if (row.observed) face->Observable()->Register(observer, 77);
        EXPECT_EQ(AnswerOf(row.call), "done");
        EXPECT_TRUE(seen.ran);
        EXPECT_EQ(seen.added, "done");
        EXPECT_TRUE(seen.whole);
        ExpectEnded(row.name);
    }
}

// What a handler removes while a call works in a layout (an observer of a field's rename there):
// a panel, a group-by level, or the fields the selection's cut, delete, panel removal and move
// across would take, each of that layout, is refused with 10 and nothing changes; the invalid
// datasets, outside every layout, are refused under any call. A field of another layout, removed
// itself or through the selection there, is taken: the rule holds per layout.
TEST_F(ServicesInsideACall, AHandlerRemovesNothingOfTheLayoutACallWorksInButMayOfAnother) {
    std::string text, stack, otherText;
    std::shared_ptr<IZEPRWPanels> panels;
    std::shared_ptr<IZEPRWFields> other;  // the detail of a second layout
    std::shared_ptr<IZEPRWLayout> second;
    const auto headerCount = [&] { return hand.header->Count(); };
    const auto panelCount = [&] { return panels->Count(); };
    const auto otherCount = [&] { return other->Count(); };
    struct Row {
        const char* name;
        bool refused;
        std::function<void()> prepare;
        std::function<void()> remove;
        std::function<int32_t()> count;  // of what the removal takes from
    };
    const auto none = [] {};
    const Row rows[] = {
        {"a panel", true, none, [&] { panels->Remove(2); }, panelCount},
        {"a group-by level", true, none, [&] { Groups()->Remove(Groups()->Child()->ID(), Variant()); },
         [&] { return Groups()->Count(); }},
        {"the selection's cut", true, [&] { Select({text}); }, [&] { Command(E::Cut); }, headerCount},
        {"the selection's delete", true, [&] { Select({text}); }, [&] { Command(E::Delete); }, headerCount},
        {"the selection's panel removal", true, [&] { Select({stack}); }, [&] { Command(E::RemovePanel); },
         panelCount},
        {"the selection's move across", true, [&] { Select({text}); },
         [&] { SelectionFace()->CutAndPaste(detail->ID(), 0, 0); }, headerCount},
        {"the invalid datasets", true, none, [&] { DatasetsFace()->RemoveInvalids(); },
         [&] { return DatasetsFace()->Count(); }},
        {"a field of another layout", false, none, [&] { other->Remove(otherText); }, otherCount},
        {"another layout's selected field, deleted", false,
         [&] {
             SelectionFace()->SetCurrentLayout(second);
             SelectionFace()->SelectField(other->Item(otherText), false);
         },
         [&] { Command(E::Delete); }, otherCount},
    };
    std::function<void()> removal;
    std::string answer;
    const auto observer = std::make_shared<test::EventRecorder>();
    observer->onNotify = [&] {
        if (removal) answer = AnswerOf(std::exchange(removal, nullptr));
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Fresh();
        text = AddText(*header, 4, 0.25);
        stack = AddStack(*header, 2)->ID();
        panels = QueryInterface<IZEPRWFieldPanelStack>(hand.header->Item(stack)->Special())->Panels();
        second = QueryInterface<IZEPRWLayout>(LayoutsFace()->Add());
        other = FieldsOf(*document->Layouts()->ItemByIndex(2)->Body()->Detail()->Subsections()->ItemByIndex(1));
        otherText = IDOf(other->AddText("another layout's", 0.5, 0.25, 1, 0.5));
        row.prepare();
        const int32_t count = row.count();
        answer = "not asked";
        removal = row.remove;
        face->Observable()->Register(observer, 77);
        before = Now();
        const Step step = Edit([&] { hand.victim->ChangeProperty(kName, Variant("Renamed")); }, 0);
        face->Observable()->Unregister(77);
        EXPECT_EQ(answer, row.refused ? "10" : "done");
        EXPECT_EQ(row.count(), row.refused ? count : count - 1);
        EXPECT_FALSE(step.failed) << step.error;
        ExpectTheRuleKept(step, row.name);
    }
}

}  // namespace
}  // namespace rw

namespace rw {
namespace {

// A question to the user inside a call, and an edit made while it is up, whose take-back is what
// the tests below watch: the host's code in the message box (a layout asking whether it may lose
// its groupings to a new default dataset, answered no) runs `inBox` once.
class QuestionsInsideAnEdit : public ServicesInsideACall {
protected:
    // Asks the question: the default dataset of the layout set to one that cannot group by city.
    void Ask() { layout->Face()->SetDefaultDataset(DatasetsFace()->Item(stock->ID())); }
    // A copy of two texts of the header, pasted into the detail by Paste.
    void CopyTwoTexts() {
        Select({AddText(*header, 0.5, 0.25), AddText(*header, 2, 0.25)});
        Command(E::Copy);
        SelectionFace()->SelectSubsection(detail->Face());
    }
    bool HostsText() {
        std::string why;
        return test::XmlOfDocument(*document, why).find("host") != std::string::npos;
    }

    std::function<void()> inBox;
    ScopedComponent messageBox{clsid::MessageBox, [this] {
                                   return std::make_shared<CMessageBox>([this](const std::string&, int32_t,
                                                                               const std::string&) {
                                       if (inBox) std::exchange(inBox, nullptr)();
                                       return msgbox::No;
                                   });
                               }};
    std::shared_ptr<test::EventRecorder> observer = std::make_shared<test::EventRecorder>();
};

// The host's edit made while the library asks the user is an edit of its own, logged with the call
// and never taken back with the edit that asked: a delete of two texts, whose observer asks the
// question on hearing of the first removal, fails at the second and takes itself back; the text
// the host added while the box was up stays, on both sides, as one step an undo takes back.
TEST_F(QuestionsInsideAnEdit, TheHostsEditWhileAskedStaysWhenTheEditItCameInFails) {
    int failedAfterIt = 0;
    for (int from = 1;; ++from) {
        SCOPED_TRACE("refused at call " + std::to_string(from));
        Fresh();
        Select({AddText(*detail, 0.5, 0.25), AddText(*detail, 2, 0.25)});
        bool heard = false;
        observer->onNotify = [&] {
            if (std::exchange(heard, true)) return;
            inBox = [this] { Inside(); };
            Ask();
        };
        face->Observable()->Register(observer, 77);
        const Step step = Run([&] { Command(E::Delete); }, Act::AddText, 1, from, Refusing::Only);
        face->Observable()->Unregister(77);
        if (!step.refused) break;
        ExpectTheRuleKept(step, "the delete");
        if (!step.failed || reentry.answer != "done") continue;
        ++failedAfterIt;
        EXPECT_TRUE(HostsText()) << Described(step);
        EXPECT_FALSE(step.told) << Described(step);
        EXPECT_EQ(test::AnyDisagreement(*document, session, banded.definition), "");
        EXPECT_EQ(face->UndoStack()->UndoCount(), before.steps.first + 1);
        face->UndoStack()->Undo(1);
        EXPECT_EQ(test::Renumbered(Now().xml), test::Renumbered(before.xml));
    }
    EXPECT_GT(failedAfterIt, 0);
}

// An observer's edit goes with the edit it heard of, also one the host made while a message box is
// up: a paste of two texts made in the box, whose observer adds a text on hearing of the first,
// fails at the second and takes itself back with the observer's text, as the host finds the
// document once the paste returned; the call that asked then ends with both sides as they were.
TEST_F(QuestionsInsideAnEdit, AnObserversEditWhileAskedGoesWithThePasteItHeardOf) {
    int failedAfterIt = 0;
    observer->onNotify = [this] { Inside(); };
    for (int from = 1;; ++from) {
        SCOPED_TRACE("refused at call " + std::to_string(from));
        Fresh();
        CopyTwoTexts();
        std::string pasted = "not asked";
        bool textAfterPaste = false;
        inBox = [&] {
            face->Observable()->Register(observer, 77);
            pasted = AnswerOf([&] { Command(E::Paste); });
            face->Observable()->Unregister(77);
            textAfterPaste = HostsText();
        };
        const Step step = Run([&] { Ask(); }, Act::AddText, 1, from, Refusing::Only);
        if (!step.refused) break;
        ExpectTheRuleKept(step, "the paste in the box");
        if (pasted == "done" || reentry.answer != "done") continue;
        ++failedAfterIt;
        EXPECT_FALSE(textAfterPaste) << Described(step);
        EXPECT_EQ(test::Renumbered(Now().xml), test::Renumbered(before.xml));
        EXPECT_EQ(Steps(), before.steps);
        EXPECT_EQ(test::AnyDisagreement(*document, session, banded.definition), "");
    }
    EXPECT_GT(failedAfterIt, 0);
}

}  // namespace
}  // namespace rw
