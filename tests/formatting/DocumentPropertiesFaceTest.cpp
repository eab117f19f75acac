/*
 * Checks the properties interface that a document hands out against the model object behind it.
 * The fixture queries the interface once from the document's face, and the tests call it and then
 * look at the model, the XML, the notifications and the undo captions. Failures reach the caller
 * as raised errors here, not as a status, so ErrorOf is used to catch the error number. The last
 * test ends the document while the interface is still held.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "properties/CRWPropValues.h"
#include "reportwriting/IZEPRWDocumentProperties.h"
#include "reportwriting/server/IServerObject.h"
#include "support/ErrorOf.h"
#include "support/PropertiesDocument.h"

namespace rw {
namespace {

using testing::ElementsAre;
using test::ErrorOf;

constexpr int32_t kBackColor = 2;
constexpr int32_t kTOCTitle = 185;

// A list the library did not make.
class ForeignList : public IZEPRWPropValues {
public:
    void Add(int32_t, const Variant&) override {}
    int32_t Count() override { return 0; }
    std::shared_ptr<IZEPIterator> GetIterator() override { return nullptr; }
};

class DocumentPropertiesFace : public test::PropertiesDocument {
protected:
    // Initialised with the fixture itself, so face has to be usable as soon as the base class is
    // constructed.
    std::shared_ptr<IZEPRWDocumentProperties> host = QueryInterface<IZEPRWDocumentProperties>(face->Properties());

    std::shared_ptr<IZEPRWPropValues> List(int32_t id, const Variant& value) {
        auto list = std::make_shared<CRWPropValues>();
        list->Add(id, value);
        return list;
    }
};

template <class T>
T Changed(T value) {
    // A flag is flipped because adding T(3) to true would give true again; a number such as 0
    // becomes 3.
    if constexpr (std::is_same_v<T, bool>) return !value;
    else if constexpr (std::is_same_v<T, std::string>) return value + "x";
    else return value + T(3);
}

TEST_F(DocumentPropertiesFace, TheDocumentAnswersOneFaceWhoseMembersForward) {
    ASSERT_TRUE(host);
    EXPECT_EQ(QueryInterface<IZEPRWDocumentProperties>(face->Properties()), host);
// The new value is derived from the current one, so the setter has a real change to make whatever
// was loaded.
#define RW_CHECK_PAIR(Type, Name)                         \
    {                                                     \
        SCOPED_TRACE(#Name);                              \
        const Type changed = Changed(host->Name());       \
        host->Set##Name(changed);                         \
        EXPECT_EQ(Properties().Name(), changed);          \
        EXPECT_EQ(host->Name(), changed);                 \
    }
    RW_ZEPRW_DOCUMENT_PROPERTIES(RW_CHECK_PAIR)
#undef RW_CHECK_PAIR
}

TEST_F(DocumentPropertiesFace, AnUnchangedTitleIsNothingButAnUnchangedWidthIsNotified) {
    host->SetTOCTitle(host->TOCTitle());
    EXPECT_TRUE(Heard().empty());
    // Width differs from the title: setting an equal value still raises one notification, though
    // no undo record.
    host->SetWidth(host->Width());
    ASSERT_EQ(Heard().size(), 1u);
    EXPECT_EQ(PropertyOf(Heard().back()), 214);
    EXPECT_TRUE(Logged().empty());
}

TEST_F(DocumentPropertiesFace, ChangesByIdRaiseWhatFails) {
    // The document has no property 218, so the call has to return without raising.
    host->ChangeProperty(218, Variant("anything"));
    host->ChangeProperty(kBackColor, Variant(255));
    EXPECT_EQ(Properties().BackColor(), 255);
    const std::string xml = XML();
    EXPECT_EQ(ErrorOf([&] { host->ChangeProperty(kBackColor, Variant("blue")); }), errors::TypeMismatch);
    EXPECT_EQ(XML(), xml);
}

TEST_F(DocumentPropertiesFace, ListsAreCaptionedFormatDocumentUnlessGivenACaption) {
    host->ChangeProperties(List(kTOCTitle, Variant("One")));
    // An empty caption falls back to the default one, just as ChangeProperties does.
    host->ChangeProperties2(List(kTOCTitle, Variant("Two")), "");
    host->ChangeProperties2(List(kTOCTitle, Variant("Three")), "Title");
    EXPECT_THAT(services->manager->captions, ElementsAre("Format Document", "Format Document", "Title"));
    EXPECT_EQ(Properties().TOCTitle(), "Three");
    EXPECT_EQ(ErrorOf([&] { host->ChangeProperties(List(kBackColor, Variant("blue"))); }), errors::TypeMismatch);
}

TEST_F(DocumentPropertiesFace, AListOfAnotherMakeIsRefusedBeforeAnyChange) {
    const std::string xml = XML();
    EXPECT_EQ(ErrorOf([&] { host->ChangeProperties(std::make_shared<ForeignList>()); }), errors::TypeMismatch);
    EXPECT_EQ(ErrorOf([&] { host->ChangeProperties2(nullptr, "Title"); }), errors::ObjectRequired);
    // No caption means that both lists were refused before an undo group was opened.
    EXPECT_TRUE(services->manager->captions.empty());
    EXPECT_EQ(XML(), xml);
}

TEST_F(DocumentPropertiesFace, WithoutADefaultGridStyleItsIDCannotBeRead) {
    host->SetDefaultGridStyle(blue);
    EXPECT_EQ(host->DefaultGridStyle(), blue);
    EXPECT_EQ(host->DefaultGridStyleID(), blue->ID());
    host->SetDefaultGridStyle(nullptr);
    EXPECT_EQ(host->DefaultGridStyle(), nullptr);
    // With no style there is no object to take an ID from, so the interface raises where the
    // model's own getter answers an empty text.
    EXPECT_EQ(ErrorOf([&] { host->DefaultGridStyleID(); }), errors::ObjectRequired);
    EXPECT_THROW(host->DefaultGridStyleID(), ComError);
}

TEST_F(DocumentPropertiesFace, AFaceKeptAfterTheDocumentIsTornDownRaises) {
    face->Terminate();
    EXPECT_EQ(face->Properties(), nullptr);
    // host still owns the interface object, so the call arrives and fails for want of a document.
    EXPECT_THROW(host->TOCTitle(), ComError);
    EXPECT_EQ(ErrorOf([&] { host->SetTOCTitle("Sales"); }), errors::ObjectRequired);
}

}  // namespace
}  // namespace rw
