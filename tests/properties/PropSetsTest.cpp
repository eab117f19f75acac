/*
 * Checks the free functions that move property values between server objects and the library,
 * using formats and definitions created through a CServerBuilder. The fixture registers a logger
 * and an error reporter before it asks for the current runtime, so a failure that a function turns
 * into a plain return value can still be looked up in the reporter's records. Tests typically
 * plant a raw value by set id and number, call the function under test, and compare its answer or
 * read the stored value back. UnreachableObject supplies the failing path, and WidgetIndex adds a
 * document with widget lists and references.
 */
#include <gtest/gtest.h>

#include "core/RWRuntime.h"
#include "platform/messaging/CErrorHandler.h"
#include "platform/server/CFormatFactory.h"
#include "platform/server/CObjectSource.h"
#include "platform/server/CServerBuilder.h"
#include "properties/modRWPropSets.h"
#include "reportwriting/ClassIds.h"
#include "reportwriting/ComponentRegistry.h"
#include "support/FreshRuntime.h"
#include "support/RecordingLogger.h"
#include "support/ServerDocument.h"

namespace rw {
namespace {

class PropSets : public test::FreshRuntime {
protected:
    // Reads straight from the defaults interface, so a test can tell a stored Empty from the
    // default that RWGetPropertyValueByIndex would put in its place.
    Variant Numbered(std::string_view setId, int32_t number) const {
        return QueryInterface<IPropertyDefaults>(format->PropertySets())->PropertyValue(setId, number);
    }
    // Writes without passing through RWSavePropertyValueByIndex and its comparison with a default
    // value.
    void SetNumbered(std::string_view setId, int32_t number, const Variant& value) {
        QueryInterface<IPropertyDefaults>(format->PropertySets())->SetPropertyValue(setId, number, value);
    }

    // Members are built in this order and destroyed in reverse. Each callback reads a pointer
    // through the fixture, so the pointer is declared before the ScopedComponent that hands it out
    // and outlives it; the runtime is fetched after both registrations.
    std::shared_ptr<test::RecordingLogger> logger = std::make_shared<test::RecordingLogger>();
    ScopedComponent loggerComponent{clsid::Logger, [this] { return logger; }};
    std::shared_ptr<CErrorHandler> reporter = std::make_shared<CErrorHandler>();
    ScopedComponent reporterComponent{clsid::ErrorHandler, [this] { return reporter; }};
    std::shared_ptr<RWRuntime> runtime = RWRuntime::Current();
    server::CServerBuilder builder;
    std::shared_ptr<IServerObject> format = builder.Server()->Formats()->NewFormat();
};

// An object whose server cannot be reached.
class UnreachableObject : public IServerObject {
    std::string ID() const override { return "x"; }
    std::string Name() const override { return {}; }
    int32_t Type() const override { return 23; }
    int32_t Subtype() const override { return 0; }
    int32_t Flags() const override { return 0; }
    int32_t ExtendedFlags() const override { return 0; }
    // The only member that throws, so a test using this object fails at the moment its property
    // sets are asked for.
    std::shared_ptr<IPropertySets> PropertySets() override { throw RWError(-2147467259, "unreachable"); }
    std::shared_ptr<IFormatFactory> FormatFactory() override { return nullptr; }
    std::shared_ptr<IObjectSource> ObjectSource() override { return nullptr; }
};

TEST_F(PropSets, NamedValuesAreReadOnlyFromSetsThatHoldThem) {
    auto font = RWGetPropertySet(format, propset::FormattingFont);
    ASSERT_TRUE(font);
    EXPECT_EQ(RWGetPropertySet(format, "NoSuchSet"), nullptr);
    EXPECT_EQ(RWGetPropertySet(nullptr, propset::FormattingFont), nullptr);

    // A preset value shows that failed named reads leave the caller's variable alone: both the
    // null set and the unknown property must keep "kept".
    Variant value("kept");
    EXPECT_FALSE(RWGetPropertyValue(nullptr, "Name", value));
    EXPECT_FALSE(RWGetPropertyValue(font, "NoSuchProperty", value));
    EXPECT_EQ(value, Variant("kept"));
    EXPECT_TRUE(RWGetPropertyValue(font, "Name", value));
    EXPECT_EQ(value, Variant("Arial"));
}

TEST_F(PropSets, NumberedReadsTellUnsetFromSetAndFailedFromBoth) {
    Variant value;
    // The last argument decides what an unset property gives. With false the supplied default is
    // filled in, here "Tahoma"; with true the value comes back Empty. Both calls return true,
    // because unset is not a failure.
    EXPECT_TRUE(RWGetPropertyValueByIndex(format, propset::FontId, 1, Variant("Tahoma"), value, false));
    EXPECT_EQ(value, Variant("Tahoma"));
    EXPECT_TRUE(RWGetPropertyValueByIndex(format, propset::FontId, 1, Variant("Tahoma"), value, true));
    EXPECT_TRUE(value.IsEmpty());

    SetNumbered(propset::FontId, 1, Variant("Verdana"));
    EXPECT_TRUE(RWGetPropertyValueByIndex(format, propset::FontId, 1, Variant("Tahoma"), value, false));
    EXPECT_EQ(value, Variant("Verdana"));

    // Unlike the named read, a failed numbered read clears the caller's value, so "stale" must not
    // survive and the default must not appear either. The failure is told by the return value
    // alone and leaves no record in the reporter.
    value = Variant("stale");
    EXPECT_FALSE(RWGetPropertyValueByIndex(std::make_shared<UnreachableObject>(), propset::FontId, 1,
                                           Variant("Tahoma"), value, false));
    EXPECT_TRUE(value.IsEmpty());
    EXPECT_TRUE(reporter->Records().empty());
}

TEST_F(PropSets, ANumberedWriteEqualToItsDefaultIsStoredAsEmpty) {
    SetNumbered(propset::FontId, 4, Variant(int32_t{12}));
    // The default comes before the new value. Integer 10 and double 10.0 compare as equal, so the
    // earlier 12 is replaced by Empty rather than by 10.0, and a later read fills in whatever
    // default its caller passes.
    EXPECT_TRUE(RWSavePropertyValueByIndex(format, propset::FontId, 4, Variant(int32_t{10}), Variant(10.0)));
    EXPECT_TRUE(Numbered(propset::FontId, 4).IsEmpty());
    Variant value;
    RWGetPropertyValueByIndex(format, propset::FontId, 4, Variant(int32_t{10}), value, false);
    EXPECT_EQ(value, Variant(int32_t{10}));

    // An Empty default does not count as equal to 0, so the zero is really stored.
    EXPECT_TRUE(RWSavePropertyValueByIndex(format, propset::FontId, 4, Variant(), Variant(int32_t{0})));
    EXPECT_EQ(Numbered(propset::FontId, 4), Variant(int32_t{0}));
    EXPECT_FALSE(RWSavePropertyValueByIndex(format, "not an id", 4, Variant(), Variant(int32_t{1})));
}

TEST_F(PropSets, ANamedWriteEqualToTheServersDefaultResetsTheProperty) {
    auto font = RWGetPropertySet(format, propset::FormattingFont);
    // "Arial" is what the font set holds before any write, so "Courier" switches UseDefault off
    // and writing "Arial" again switches it back on instead of storing a copy.
    EXPECT_TRUE(RWSaveVKBPropertyValue(font, "Name", Variant("Courier")));
    EXPECT_FALSE(font->Item("Name")->UseDefault());
    EXPECT_TRUE(RWSaveVKBPropertyValue(font, "Name", Variant("Arial")));
    EXPECT_TRUE(font->Item("Name")->UseDefault());

    // A failed named write returns false and also leaves one record, which names the module and
    // the function.
    EXPECT_FALSE(RWSaveVKBPropertyValue(font, "NoSuchProperty", Variant(1)));
    ASSERT_EQ(reporter->Records().size(), 1u);
    EXPECT_EQ(reporter->Records()[0].className, "modRWPropSets");
    EXPECT_EQ(reporter->Records()[0].procedureName, "RWSaveVKBPropertyValue");
}

TEST_F(PropSets, EveryNumberedSetReachesTheValuesOfItsNamedTwin) {
    for (const auto& set : RWNumberedSets()) {
        if (set.twin.empty()) continue;
        auto named = RWGetPropertySet(format, set.twin);
        ASSERT_TRUE(named) << set.twin;
        // Property 99 is expected to be new to the set, so the write must lengthen the named twin
        // by exactly one. Items count from 1, which puts the new one at before + 1.
        const int32_t before = named->Count();
        // The set's own id serves as the value, so a numbered set wired to the wrong twin would
        // show up as a foreign text.
        SetNumbered(set.id, 99, Variant(std::string(set.id)));
        ASSERT_EQ(named->Count(), before + 1) << set.twin;
        EXPECT_EQ(named->Item(before + 1)->Value(), Variant(std::string(set.id)));
    }
}

TEST_F(PropSets, GradientVariantsRoundTrip) {
    EXPECT_EQ(RWLoadGradientVariant(format), 0);
    ErrorInfoPtr errorInfo;
    for (int32_t variant = 0; variant <= 5; ++variant) {
        EXPECT_EQ(RWSaveGradientVariant(format, variant, errorInfo), RWStatus::Done);
        EXPECT_EQ(RWLoadGradientVariant(format), variant);
    }
    // 9 lies outside the variants 0 to 5 just tried. It is saved without an error and loads as 2,
    // with 90 stored under number 7.
    EXPECT_EQ(RWSaveGradientVariant(format, 9, errorInfo), RWStatus::Done);
    EXPECT_EQ(RWLoadGradientVariant(format), 2);
    EXPECT_EQ(Numbered(propset::PatternsId, 7), Variant(int32_t{90}));
    EXPECT_TRUE(Numbered(propset::PatternsId, 8).IsEmpty());  // equal to the default 0
    SetNumbered(propset::PatternsId, 9, Variant(50.4));  // only exactly 50 or 100 name a variant
    EXPECT_EQ(RWLoadGradientVariant(format), 2);
    // An unreachable server gives the same 0 as a format with no gradient stored.
    EXPECT_EQ(RWLoadGradientVariant(std::make_shared<UnreachableObject>()), 0);
}

TEST_F(PropSets, TransitionDurationsLoadAsTheirCodes) {
    EXPECT_EQ(RWLoadTransitionDuration(format), 0);  // unset
    // The first six rows hold the recognised durations, and 400.0 shows that a double matches as
    // well as an integer. The last two, a number outside the list and a text, fall back to 3, the
    // code that 1000 also gets.
    const std::pair<Variant, int32_t> cases[] = {
        {Variant(int32_t{-1}), 0}, {Variant(int32_t{2000}), 1}, {Variant(int32_t{1500}), 2},
        {Variant(int32_t{1000}), 3}, {Variant(int32_t{700}), 4}, {Variant(400.0), 5},
        {Variant(int32_t{500}), 3}, {Variant("fast"), 3},
    };
    for (const auto& [stored, code] : cases) {
        SetNumbered(propset::TransitionsId, 3, stored);
        EXPECT_EQ(RWLoadTransitionDuration(format), code) << stored.ToString();
    }
    // A failed read gives the fallback 3, whereas an unset duration gives 0.
    EXPECT_EQ(RWLoadTransitionDuration(std::make_shared<UnreachableObject>()), 3);
}

TEST_F(PropSets, TransitionEffectsLoadByExactName) {
    EXPECT_EQ(RWLoadTransitionType(format), 0);
    // The effect name alone is not enough: until property 1 is true the loader answers 0 whatever
    // name is stored.
    SetNumbered(propset::TransitionsId, 2, Variant("Fade"));
    EXPECT_EQ(RWLoadTransitionType(format), 0);  // transitions off
    SetNumbered(propset::TransitionsId, 1, Variant(true));
    // Names match with their exact case, so "Fade" gives 10 but "fade" drops to 1, the same code
    // as "Auto".
    const std::pair<const char*, int32_t> cases[] = {
        {"Fade", 10}, {"fade", 1}, {"", 1}, {"Auto", 1}, {"ZoomCentered", 17}, {"WipeDown", 6},
    };
    for (const auto& [name, code] : cases) {
        SetNumbered(propset::TransitionsId, 2, Variant(name));
        EXPECT_EQ(RWLoadTransitionType(format), code) << name;
    }
    EXPECT_EQ(RWLoadTransitionType(std::make_shared<UnreachableObject>()), 0);
}

class WidgetIndex : public PropSets {
protected:
    WidgetIndex() {
        // The grid and graph tests search list 0 and the selector tests list 1. Positions are
        // answered from 1, which leaves 0 free to mean not found.
        document.widgets->lists[0] = std::vector<std::shared_ptr<IRWWidget>>{
            std::make_shared<test::TestWidget>("com.example.Gauge", ""),
            std::make_shared<test::TestWidget>("com.example.HeatMap", "../swf/HeatMapWidget.swf")};
        document.widgets->lists[1] = std::vector<std::shared_ptr<IRWWidget>>{
            std::make_shared<test::TestWidget>("com.example.Slider", "slider.swf")};
    }
    test::ServerDocument document;
};

TEST_F(WidgetIndex, SelectorWidgetsAreFoundByTheirTrimmedPath) {
    EXPECT_EQ(RWGetWidgetIndex(document, "   "), 0);
    EXPECT_EQ(RWGetWidgetIndex(document, "  slider.swf "), 1);
    EXPECT_EQ(RWGetWidgetIndex(document, "Slider.swf"), 0);
    // With the whole list gone, the path that was found at 1 a moment ago gives 0 instead of an
    // error.
    document.widgets->lists[1].reset();
    EXPECT_EQ(RWGetWidgetIndex(document, "slider.swf"), 0);
}

TEST_F(WidgetIndex, GridGraphWidgetsAreFoundByPathOrElseByClassName) {
    EXPECT_EQ(RWLoadWidgetIndex(document, format), 0);
    // Property 2 holds the class name and property 1 the path. The class name is used here because
    // no path has been stored yet.
    SetNumbered(propset::WidgetId, 2, Variant("com.example.HeatMap"));
    SetNumbered(propset::WidgetId, 3, Variant(true));
    EXPECT_EQ(RWLoadWidgetIndex(document, format), 2);
    SetNumbered(propset::WidgetId, 2, Variant("com.example.Gauge"));
    EXPECT_EQ(RWLoadWidgetIndex(document, format), 1);
    // The stored path now decides: property 2 still names the Gauge at position 1, yet the answer
    // is 2.
    SetNumbered(propset::WidgetId, 1, Variant("../swf/HeatMapWidget.swf"));
    EXPECT_EQ(RWLoadWidgetIndex(document, format), 2);
    // A path that matches no widget gives 0; the search does not go back to the class name.
    SetNumbered(propset::WidgetId, 1, Variant("other.swf"));
    EXPECT_EQ(RWLoadWidgetIndex(document, format), 0);
}

TEST_F(WidgetIndex, ProviderListsJoinTheProvidersNodeKeys) {
    EXPECT_EQ(RWGetSDPList(document, "R7"), "");
    // R10 is deliberately left without a key, so it stands for a provider that has vanished.
    document.fieldKeys = {{"R9", "KEY9"}, {"R11", "KEY11"}};
    for (const char* target : {"R9", "", "R10", "R11"}) {
        document.references->Add(std::make_shared<test::ProviderReference>("R7", "", target));
    }
    // Neither the unresolved provider nor the vanished one hides the providers after them.
    EXPECT_EQ(RWGetSDPList(document, "R7"), "KEY9,KEY11");
}

TEST_F(WidgetIndex, ProviderListsAreReadIntoReferencesWithTrimmedKeys) {
    RWLoadSDPList(document, "   ", "R7");
    EXPECT_TRUE(document.references->clusters.empty());
    RWLoadSDPList(document, "  KEY9 ,  KEY11  ", "R7");
    // Clusters are looked up by the object id and the property id joined by a comma; 122 is
    // RWPropertyID::SecondaryDataProviders.
    auto cluster = document.references->GetCluster("R7,122");
    ASSERT_TRUE(cluster);
    ASSERT_EQ(cluster->Count(), 2);
    EXPECT_EQ(cluster->Item(1)->COMTargetNodeKey(), "KEY9");
    EXPECT_EQ(cluster->Item(2)->COMTargetNodeKey(), "KEY11");
    EXPECT_EQ(cluster->Item(2)->ReferringObjectID(), "R7");
}

TEST_F(PropSets, EachDocumentKeepsTheProjectDefaultsOfItsOwnProject) {
    // A second server with its own project defaults, so values leaking from one RWProjectDefaults
    // into the other would be seen. The integer position 3 arrives as the text "3".
    server::CServerBuilder other;
    other.SetProjectDefault(propset::ProjectFont, "Name", Variant("Garamond"));
    other.SetProjectDefault(propset::ProjectCurrency, "CurrencySymbol", Variant("EUR"));
    other.SetProjectDefault(propset::ProjectCurrency, "CurrencyPosition", Variant(int32_t{3}));

    RWProjectDefaults first;
    RWProjectDefaults second;
    RWLoadCurrencySettings(builder.AddDefinition("First"), first);
    RWLoadCurrencySettings(other.AddDefinition("Second"), second);

    EXPECT_EQ(first.DefaultFontName, "Arial");
    EXPECT_EQ(first.DefaultFontScript, "0");
    EXPECT_EQ(first.DefaultCurrencySymbol, "$");
    EXPECT_EQ(first.DefaultCurrencyPosition, "0");
    EXPECT_EQ(second.DefaultFontName, "Garamond");
    EXPECT_EQ(second.DefaultCurrencySymbol, "EUR");
    EXPECT_EQ(second.DefaultCurrencyPosition, "3");

    // A null definition is accepted and leaves the fields as they were.
    RWProjectDefaults untouched{"a", "b", "c", "d"};
    RWLoadCurrencySettings(nullptr, untouched);
    EXPECT_EQ(untouched.DefaultFontName, "a");
}

TEST_F(PropSets, AServerFailureWhileReadingProjectDefaultsReachesTheCaller) {
    auto definition = builder.AddDefinition("Gone");
    // The definition pointer outlives the object on the server, so the load fails there, and the
    // RWError must come through instead of being turned into defaults.
    builder.Server()->Objects()->Delete(definition->ID());
    RWProjectDefaults defaults;
    EXPECT_THROW(RWLoadCurrencySettings(definition, defaults), RWError);
}

}  // namespace
}  // namespace rw
