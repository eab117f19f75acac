/*
 * Test fixture that makes a document through the factory and can load it from a banded definition
 * held by an in-memory server. Members initialise in declaration order: the scripted doubles and
 * their scopes first, then the server content and its session, then the face and the document
 * behind it. Later initialisers use earlier members, so the order must stay. A derived test can
 * adjust the doubles, call LoadDocument and read the outcome from the shared error and status
 * fields.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/CRWDocument.h"
#include "core/CRWDocumentFace.h"
#include "platform/server/CServerBuilder.h"
#include "reportwriting/ClassIds.h"
#include "reportwriting/ComponentRegistry.h"
#include "reportwriting/IMeasurementSetting.h"
#include "reportwriting/IPreferencesReader.h"
#include "reportwriting/ZEPRWFactory.h"
#include "support/DialogDoubles.h"
#include "support/ReportingRuntime.h"

namespace rw::test {

// Preferences as the test sets them.
class ScriptedPreferences : public IPreferencesReader,
                            public IPreferenceItem,
                            public IPreferenceGroup,
                            public std::enable_shared_from_this<ScriptedPreferences> {
public:
    void Initialize(const std::shared_ptr<IServerSession>&, ErrorInfoPtr& errorInfo, RWStatus& status) override {
        // With `fails` set this reports Failed and error 53; otherwise it reports Done and leaves
        // `errorInfo` as it was.
        status = fails ? RWStatus::Failed : RWStatus::Done;
        if (fails) errorInfo = std::make_shared<ErrorInfo>(53, "File not found", "preferences");
    }
    // Root and group are this same object, so one set of fields answers for both. shared_from_this
    // needs a shared_ptr owner, which the fixture's make_shared provides.
    std::shared_ptr<IPreferenceItem> Root() override { return shared_from_this(); }
    std::shared_ptr<IPreferenceGroup> Group() override { return shared_from_this(); }
    int32_t RulerUnit() override { return rulerUnit; }
    int32_t GridSize() override { return gridSize; }

    int32_t rulerUnit = 0;
    int32_t gridSize = 1;
    bool fails = false;
};

// The system's measurement setting as the test sets it.
class ScriptedMeasurement : public IMeasurementSetting {
public:
    std::optional<std::string> Value() override { return value; }
    std::optional<std::string> value = "1";
};

// A document made by the factory next to a banded definition of an in-memory server, with
// scripted preferences, measurement setting and dialogs.
class LoadedDocument : public ReportingRuntime {
protected:
    // Loads the definition; false, with `errorInfo` and `status` set, when the load failed.
    bool LoadDocument(bool loadPreferences = false) {
        face->Load(session, banded.definition, loadPreferences, errorInfo, status);
        return status == RWStatus::Done;
    }

    std::shared_ptr<ScriptedPreferences> preferences = std::make_shared<ScriptedPreferences>();
    std::shared_ptr<ScriptedMeasurement> measurement = std::make_shared<ScriptedMeasurement>();
    // The lambda reads `preferences` when it is called, so a test that swaps the pointer changes
    // what later calls return.
    ScopedComponent preferencesComponent{clsid::PreferencesReader, [this] { return preferences; }};
    ScopedComponent measurementComponent{clsid::MeasurementSetting, [this] { return measurement; }};
    std::shared_ptr<ScriptedDialogs> dialogs = std::make_shared<ScriptedDialogs>();
    ScopedDialogs dialogsScope{dialogs};

    server::CServerBuilder builder;
    std::shared_ptr<server::CReport> sales = builder.AddReport("Sales");
    std::shared_ptr<server::CAttribute> region = builder.AddAttribute("Region");
    server::BandedDefinition banded = builder.AddBandedDefinition("Sales by region");
    std::shared_ptr<IServerSession> session = builder.NewSession();

    std::shared_ptr<IZEPRWDocument> face = ZEPRWFactory::Create()->NewZEPRWDocument();
    // Relies on the factory's face being a CRWDocumentFace, as the cast result is used unchecked.
    std::shared_ptr<CRWDocument> document = std::dynamic_pointer_cast<CRWDocumentFace>(face)->Document();
    ErrorInfoPtr errorInfo;
    RWStatus status = RWStatus::Failed;
};

}  // namespace rw::test
