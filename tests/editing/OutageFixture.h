#pragma once

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include <gtest/gtest.h>

#include "core/modRWUserMessages.h"
#include "data/CRWDataset.h"
#include "data/CRWDatasets.h"
#include "editing/FailedEditsFixture.h"
#include "layout/CRWLayoutFace.h"
#include "platform/desktop/CMessageBox.h"
#include "platform/messaging/CErrorHandler.h"
#include "reportwriting/IMessageBox.h"
#include "reportwriting/IObserverRegistry.h"
#include "reportwriting/IZEPRWDatasets.h"
#include "reportwriting/IZEPRWDocumentProperties.h"
#include "reportwriting/IZEPRWFields.h"
#include "reportwriting/IZEPRWGroups.h"
#include "reportwriting/IZEPRWLayouts.h"
#include "reportwriting/IZEPRWObject.h"
#include "reportwriting/IZEPRWSelection.h"
#include "reportwriting/IZEPRWUndoStack.h"
#include "support/RefusingManipulator.h"
#include "support/ServerAgreement.h"
#include "support/StoreText.h"
#include "tracking/modRWOutOfStep.h"

// A document the host edits while the server goes away from some call of a step on, and answers
// again at the next step; and the rule each step keeps. Either the document and the server agree
// after it, a step that failed having left the document, its undo log (an edit's) and the
// server's store as they were; or the host was told that the two may differ and to reload the
// document from the server (message 10790: in the error an edit raised; for an undo or a redo,
// which raise nothing, in what the error reporter heard), the document loaded again after closing
// agrees with the server, and the closed one differed from it. Every step here is the host's own,
// outside a batch of the host's, where the library can tell whether the two differ.
namespace rw::test {

// The error reporter, counting the reports that carry the out-of-step message, and keeping the
// last lookup the object registry reported of a key it does not hold.
class OutOfStepReports : public CErrorHandler {
public:
    void HandleError(RWError& error, const std::string& productCaption, const std::string& componentCaption,
                     const std::string& className, const std::string& procedureName, int32_t line,
                     std::shared_ptr<ILogger>& logger, ErrorInfoPtr& errorInfo) override {
        ++reported;
        if (onReport) onReport();
        if (className == "CRWStorage" && procedureName == "GetObject") lostLookup = error.Description();
        if (error.Description().find(RWResourceText(kOutOfStepMessage)) != std::string::npos) {
            ++heard;
            lastHeard = error.Description();
        }
        CErrorHandler::HandleError(error, productCaption, componentCaption, className, procedureName, line, logger,
                                   errorInfo);
    }
    long heard = 0;
    long reported = 0;
    // The host's own work on hearing of a failure, before the report is handled: an edit, an undo.
    std::function<void()> onReport;
    std::string lastHeard;  // the description of the last report that carried the message
    std::string lostLookup;
};

class Outages : public FailedEdits {
protected:
    // What a step did, as the host saw it.
    struct Step {
        bool replay = false;   // an undo or a redo
        bool failed = false;   // it raised, or (an undo or a redo) stayed where it was
        bool told = false;     // the host was told that the two may differ and to reload
        bool heard = false;    // the error reporter heard message 10790 during the step
        bool reported = false;  // the error reporter heard of a failure during the step
        bool refused = false;  // the outage began: the server refused a call of the step
        bool fateUnknown = false;  // it refused to cancel changes it held, which it may keep or drop
        // The server refused one call alone, and answered those after it (but, by the shape, the
        // rollbacks).
        bool oneRefused = false;
        std::string error;     // what it raised
        std::string lostLookup;  // a lookup of a key the document does not hold, reported in the step
        std::string calls;     // the server calls it made, numbered
        bool handled = false;  // the host's handler edited or undid during the step
    };
    // A host's handler that acts once in a step, the first time it is called: the error reporter
    // that adds a text to the report header's strip, or undoes the latest step, on hearing of a
    // failure; an observer that adds the text on hearing of the step's first change. What it does
    // is the host's own edit: the step that failed may keep it, on both sides alike.
    enum class Handler { None, ReporterAdds, ReporterUndoes, ObserverAdds };
    static std::string Named(Handler handler) {
        static const char* const kNames[] = {"", ", the error reporter adding a text",
                                             ", the error reporter undoing", ", an observer adding a text"};
        return kNames[static_cast<int>(handler)];
    }
    static constexpr const char* kNotRunTime = "what is no run-time error: ";
    // The document before a step.
    struct Before {
        std::string xml;
        std::pair<int32_t, int32_t> steps;
        std::string server;  // its store, as ServerState writes it
    };

    // A new document on a new server, grouped by region, then city, on the datasets sales (its
    // default, which can group by county too) and stock; nothing selected. The server holds that
    // document alone, so that its store text stays short.
    void FreshGrouped() {
        builder = server::CServerBuilder();
        sales = builder.AddReport("Sales");
        stock = builder.AddReport("Stock");
        returns = builder.AddReport("Returns");
        region = builder.AddAttribute("Region");
        city = builder.AddAttribute("City");
        county = builder.AddAttribute("County");
        for (const auto& object : {region, city, county}) sales->AddWorkingSetObject(object, object->Name());
        stock->AddWorkingSetObject(region, "Region");
        session = std::make_shared<RefusingSession>(builder.NewSession(), calls);
        banded = builder.AddBandedDefinition("Edited", {{region}, {city}});
        banded.definition->OwnDatasets()->Add(sales, true);
        banded.definition->OwnDatasets()->Add(stock, false);
        face = ZEPRWFactory::Create()->NewZEPRWDocument();
        document = std::dynamic_pointer_cast<CRWDocumentFace>(face)->Document();
        Selecting::SetUp();
    }

    // The handler the next steps run with.
    Handler handler = Handler::None;

    // The step as a line of a failure's message: how it ended, the calls it made, what it raised.
    static std::string Described(const Step& step) {
        return std::string(step.failed ? "failed" : "done") + (step.told ? ", told to reload" : "") +
               (step.heard && !step.told ? ", message 10790 heard by the error reporter only" : "") +
               "; calls: " + step.calls + (step.error.empty() ? "" : "; raised: " + step.error);
    }
    // RW_OUTAGE_TRACE set: every step is written out, with what broke.
    static void Traced(const std::string& name, const Step& step, const std::string& broken) {
        static const bool tracing = std::getenv("RW_OUTAGE_TRACE") != nullptr;
        if (tracing)
            std::cerr << name << ": " << Described(step) << (broken.empty() ? "" : "\n  BROKEN: ") << broken << "\n";
    }

    Before Now() {
        std::string why;
        return {XmlOfDocument(*document, why), Steps(), ServerState()};
    }
    // The host's call, every server call from the `from`-th on refused (0: none) until it returns;
    // or, `how` Commits, every commit from there on.
    Step Edit(const std::function<void()>& call, int from, ServerCalls::Refusing how = ServerCalls::Refusing::Onward) {
        return Stepped(false, from, how, [&](Step& step) {
            try {
                call();
            } catch (const RWError& error) {
                step.failed = true;
                step.error = error.Description();
            } catch (const std::exception& error) {
                step.failed = true;
                step.error = kNotRunTime + std::string(error.what());
            }
        });
    }
    // One undo (redo) through the host's undo stack, as Edit.
    Step Replay(void (IZEPRWUndoStack::*replay)(int32_t), int from,
                ServerCalls::Refusing how = ServerCalls::Refusing::Onward) {
        return Stepped(true, from, how, [&](Step& step) {
            const auto steps = Steps();
            ((*face->UndoStack()).*replay)(1);
            step.failed = Steps() == steps;
        });
    }

    // Empty when the step kept the rule; otherwise what broke, its kind on the first line. A step
    // that told the host to reload leaves the document reloaded from the server, as the host would
    // do, and the document it told closed.
    std::string Broken(const Step& step, const Before& before) {
        if (step.error.rfind(kNotRunTime, 0) == 0) return "the step raised " + step.error;
        // Where a key may be gone (a take-back's own, say) the library asks first.
        if (!step.lostLookup.empty()) return "the error reporter heard of a key looked up in vain: " + step.lostLookup;
        // Either way the server takes, one of them parts the two sides.
        if (step.fateUnknown && !step.told)
            return "not told, and the server refused to cancel changes it held, which it may keep";
        if (step.told) {
            // The server refused one call alone and took back all it was asked to: the step could
            // fall whole on both sides.
            // (A host's handler that edited inside the step may leave what it cannot.)
            if (step.oneRefused && !step.handled && step.calls.find("RollBack (refused)") == std::string::npos)
                return "told, where the server refused one call alone and took back all it was asked to";
            std::string why;
            const Held told = HeldBy(*document, why);
            // (What a host's handler did after may have put back what the step told of.)
            const bool changed = step.fateUnknown || step.handled || Amiss(step, before);
            if (!step.fateUnknown && UndoneQuietly(step, before))
                return "told, where the step could fall quietly: the server holds what it held, and its records "
                       "undone without a word to the server give the document back as it was";
            return Reloaded(changed, told);
        }
        const std::string heardOnly =
            step.heard ? " (the error reporter heard message 10790; the step's error did not carry it)" : "";
        if (step.failed && !step.handled) {
            const std::string changed = FailedStepChanged(step, before);
            if (!changed.empty() && !RemadeAlike(step, changed))
                return "not told, and the failed step changed " + changed + heardOnly;
        }
        if (!Manipulator().PendingID().empty()) return "not told, and the step left a batch open" + heardOnly;
        // Before the save, which writes the model over the server: what the edit sends is there
        // when it ends, so a host reloading without saving loses only what a save alone writes.
        const std::string unsaved = UnsavedDisagreement(*document, session, banded.definition);
        if (!unsaved.empty())
            return "not told, and the server lacks what the edit sent" + heardOnly + "\n" + unsaved;
        const std::string differs = Disagreement(*document, session, banded.definition);
        if (!differs.empty()) return "not told, and the two sides differ" + heardOnly + "\n" + differs;
        return {};
    }
    // With one call alone refused, the server answers the take-back an edit sends into its batch:
    // what the edit removed is made anew, on new keys, and the server holds what it held, as the
    // model does.
    static bool RemadeAlike(const Step& step, const std::string& changed) {
        return step.oneRefused && changed.rfind("the server (the two sides agree)", 0) == 0;
    }
    // A step that failed (or reported a failure while answering none) and changed the document or
    // the server: a reload is what shows the host where it left them.
    bool Amiss(const Step& step, const Before& before) {
        if (!step.failed && !step.reported) return false;
        std::string why;
        return XmlOfDocument(*document, why) != before.xml || ServerState() != before.server;
    }
    // Whether a failed edit could have been taken back without the server, which holds what it held
    // before: the steps it left in the undo log, undone while the manipulator answers without a
    // word to the server, give back the document it began with. An undo or a redo logs nothing to
    // undo so; nor can an edit that removed something on the server, which only the server can make
    // again under a key of its own (the undo here comes after the server was given back its own, where
    // the node it removed stands again). Leaves the document as the undo leaves it.
    bool UndoneQuietly(const Step& step, const Before& before) {
        if (step.replay || !step.failed || step.calls.find(" Remove") != std::string::npos ||
            ServerState() != before.server)
            return false;
        const int32_t made = Steps().first - before.steps.first;
        if (made < 0) return false;  // the log was cleared in the step
        if (made > 0) {
            const CRWDocumentManipulator::Quiet quiet(Manipulator());
            face->UndoStack()->Undo(made);
        }
        std::string why;
        return Steps().first == before.steps.first && Renumbered(XmlOfDocument(*document, why)) == Renumbered(before.xml);
    }
    // What a failed step changed, of the document, its undo log (an edit's) and the server (what
    // no reload shows too, say an empty field group made on the way), and whether the two sides
    // then differ; empty when it changed none of them.
    std::string FailedStepChanged(const Step& step, const Before& before) {
        std::string why;
        const std::string xml = XmlOfDocument(*document, why);
        const std::string server = ServerState();
        std::string changed;
        std::string where;
        if (xml != before.xml) {
            changed = "the document";
            where = WhereTheyPart(before.xml, "before", xml, "after");
        }
        if (!step.replay && Steps() != before.steps)
            changed += std::string(changed.empty() ? "" : ", ") + "the undo log";
        if (server != before.server) {
            changed += std::string(changed.empty() ? "" : ", ") + "the server";
            if (where.empty()) where = WhereTheyPart(before.server, "before", server, "after");
        }
        if (changed.empty()) return {};
        const bool differ = !AnyDisagreement(*document, session, banded.definition).empty();
        return changed + (differ ? " (the two sides differ)" : " (the two sides agree)") + "\n" + where;
    }

    // The document the host was told to reload, closed and loaded again from the server: empty
    // when that loads and agrees with the server, and the closed one differed from it, unless the
    // step left the server `changed` in what no reload shows (an empty field group made on the
    // way) or in what nobody can tell.
    std::string Reloaded(bool changed) {
        std::string why;
        return Reloaded(changed, HeldBy(*document, why));
    }
    // The same, `told` what the document the host was told to reload held: its XML and its
    // layouts' default datasets, which the XML does not carry.
    std::string Reloaded(bool changed, const Held& told) {
        std::string why;
        if (!LoadedAgain())
            return "told, and the document does not load from the server again: " +
                   (errorInfo ? errorInfo->Description() : std::string("?"));
        const std::string differs = Disagreement(*document, session, banded.definition);
        if (!differs.empty()) return "told, and the document loaded again does not agree with the server\n" + differs;
        const Held again = HeldBy(*document, why);
        if (!changed && Renumbered(again.xml) == Renumbered(told.xml) && DefaultDatasetsPart(told, again).empty())
            return "told while the two sides agree: the document loaded again is the one the host had";
        return {};
    }

    // The server's store, rekeyed, without its template objects: the repository keeps a grid/graph's
    // template object apart from its node, and puts one that a take-back gave back after the others
    // (which keys the store by first appearance would count as a change).
    std::string ServerState() {
        std::string text = server::CServerStore::SaveToText(*builder.Server());
        static constexpr std::string_view kObject = "<object ", kTemplate = " type=\"2\">", kEnd = "</object>";
        for (std::size_t at = text.find(kObject); at != std::string::npos; at = text.find(kObject, at)) {
            const std::size_t tag = text.find('>', at);
            const std::size_t end = text.find(kEnd, at);
            if (tag == std::string::npos || end == std::string::npos) break;
            if (text.compare(tag + 1 - kTemplate.size(), kTemplate.size(), kTemplate) == 0) {
                text.erase(at, end + kEnd.size() - at);
            } else {
                at = tag;
            }
        }
        return Rekeyed(text);
    }

    // The document closed, every object of it let go, and loaded again from the server; false
    // when that does not load.
    bool LoadedAgain() {
        face->Terminate();
        layout.reset();
        selection.reset();
        detail.reset();
        header.reset();
        document.reset();
        face = ZEPRWFactory::Create()->NewZEPRWDocument();
        document = std::dynamic_pointer_cast<CRWDocumentFace>(face)->Document();
        Selecting::SetUp();
        return status == RWStatus::Done;
    }

    std::shared_ptr<IZEPRWFields> FieldsOf(CRWSubsection& strip) {
        return QueryInterface<IZEPRWFields>(strip.Face()->Fields());
    }
    std::shared_ptr<IZEPRWFields> Detail() { return FieldsOf(*detail); }
    // The selection's command as the host gives it, raising what it failed with.
    void Command(int32_t command, const Variant& argument = Variant()) {
        SelectionFace()->ExecuteEditCmd(command, argument);
    }
    std::shared_ptr<IZEPRWGroups> Groups() { return layout->Face()->Groups(); }
    std::shared_ptr<IZEPRWLayouts> LayoutsFace() { return QueryInterface<IZEPRWLayouts>(face->Layouts()); }
    std::shared_ptr<IZEPRWDatasets> DatasetsFace() { return QueryInterface<IZEPRWDatasets>(face->Datasets()); }
    std::shared_ptr<IZEPRWSelection> SelectionFace() { return QueryInterface<IZEPRWSelection>(face->Selection()); }
    std::shared_ptr<IZEPRWDocumentProperties> PropertiesFace() {
        return QueryInterface<IZEPRWDocumentProperties>(face->Properties());
    }
    static std::string IDOf(const UnknownPtr& made) { return QueryInterface<IZEPRWObject>(made)->ID(); }

    // Made with each new server.
    std::shared_ptr<server::CReport> stock, returns;
    std::shared_ptr<server::CAttribute> city, county;
    std::shared_ptr<OutOfStepReports> reports = std::make_shared<OutOfStepReports>();
    ScopedComponent reportsComponent{clsid::ErrorHandler, [this] { return reports; }};
    ScopedComponent agreeing{clsid::MessageBox, [] {
                                 return std::make_shared<CMessageBox>(
                                     [](const std::string&, int32_t, const std::string&) { return msgbox::Yes; });
                             }};

private:
    static constexpr int32_t kHandlerCookie = 7001;
    class HostsObserver : public IObserver {
    public:
        void Notify(const std::shared_ptr<IZEPObservable>&, const std::shared_ptr<IEvent>&) override { onNotify(); }
        std::function<void()> onNotify;
    };
    // What the handler does, a failure of it the handler's own.
    void HandlerActs() {
        try {
            if (handler == Handler::ReporterUndoes) {
                face->UndoStack()->Undo(1);
            } else if (header) {
                FieldsOf(*header)->AddText("the host's", 0.25, 0.05, 1, 0.2);
            }
        } catch (const RWError&) {
        }
    }

    Step Stepped(bool replay, int from, ServerCalls::Refusing how, const std::function<void(Step&)>& run) {
        Step step;
        step.replay = replay;
        const long heard = reports->heard;
        const long reported = reports->reported;
        reports->lostLookup.clear();
        const auto observer = std::make_shared<HostsObserver>();
        const auto acts = [&] {
            if (step.handled) return;
            step.handled = true;
            HandlerActs();
        };
        if (handler == Handler::ObserverAdds) {
            observer->onNotify = acts;
            face->Observable()->Register(observer, kHandlerCookie);
        } else if (handler != Handler::None) {
            reports->onReport = acts;
        }
        calls->Start(from, how);
        run(step);
        reports->onReport = nullptr;
        if (handler == Handler::ObserverAdds) face->Observable()->Unregister(kHandlerCookie);
        step.refused = from > 0 && calls->made >= from;
        step.calls = calls->Trace();
        step.fateUnknown = calls->fateUnknown;
        step.oneRefused = step.refused && (how == ServerCalls::Refusing::Only || how == ServerCalls::Refusing::OnlyAndRollBacks);
        calls->Start(0);
        step.heard = reports->heard > heard;
        step.reported = reports->reported > reported;
        step.lostLookup = reports->lostLookup;
        // An edit that raises tells the host in its error; one that answers a failure without
        // raising it (a dataset's add), an undo and a redo, through the error reporter.
        // A host's handler's own undo that could not fall whole tells it as an undo does.
        step.told = replay || !step.failed || step.handled ? step.heard
                                                           : step.error.find(OutOfStepText()) != std::string::npos;
        return step;
    }
};

}  // namespace rw::test
