#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/dialogs/CPropertiesDialogItem.h"
#include "platform/dialogs/CPropertiesDialogList.h"
#include "reportwriting/IPropertiesDialog.h"

namespace rw {

// The properties dialog, answered by a script: a function that plays the user on what the library
// filled in (reading it through the dialog's getters, items and lists), chooses through the items'
// Choose, may change the tab mask, may leave error information in the call context, and answers the
// dialog's result. With no script the dialog answers as a cautious headless user: cancelled (2).
class CPropertiesDialog : public IPropertiesDialog {
public:
    using Script = std::function<int32_t(CPropertiesDialog& dialog, int32_t& tabs, std::shared_ptr<ICallContext>& context)>;

    explicit CPropertiesDialog(Script script = nullptr);

    std::shared_ptr<IPropertiesDialogItem> Item(int32_t itemId) override { return Shown(itemId); }
    void SetRange(int32_t tab, int32_t itemId, int32_t decimals, double minimum, double maximum,
                  double increment) override;

#define RW_PROPERTIES_DIALOG_FLAG_MEMBERS(Name)                                  \
    bool Name() const override { return flags_[static_cast<size_t>(Flag::Name)]; } \
    void Set##Name(bool value) override { flags_[static_cast<size_t>(Flag::Name)] = value; }
    RW_PROPERTIES_DIALOG_FLAGS(RW_PROPERTIES_DIALOG_FLAG_MEMBERS)
#undef RW_PROPERTIES_DIALOG_FLAG_MEMBERS

#define RW_PROPERTIES_DIALOG_LIST_MEMBER(Name) \
    std::shared_ptr<IPropertiesDialogList> Name() override { return lists_[static_cast<size_t>(List::Name)]; }
    RW_PROPERTIES_DIALOG_LISTS(RW_PROPERTIES_DIALOG_LIST_MEMBER)
#undef RW_PROPERTIES_DIALOG_LIST_MEMBER

    double AspectRatio() const override { return aspectRatio_; }
    void SetAspectRatio(double ratio) override { aspectRatio_ = ratio; }
    void SetObjectTitle(const std::string& title) override { objectTitle_ = title; }
    void SetInitialTab(int32_t tab) override { initialTab_ = tab; }
    void SetMeasurementUnits(int32_t units) override { measurementUnits_ = units; }
    void SetDocument(const std::shared_ptr<IZEPRWDocument>& document) override { document_ = document; }
    void SetCaption(const std::string& caption) override { caption_ = caption; }
    void Show(std::shared_ptr<ICallContext>& context, int32_t& tabs, int32_t& result) override;

    // What the script reads. Shown raises as Item does; ShownList gives the list's entries.
    std::shared_ptr<CPropertiesDialogItem> Shown(int32_t itemId);
    // Whether the library ever asked for the item.
    bool Filled(int32_t itemId) const { return items_.count(itemId) != 0; }
#define RW_PROPERTIES_DIALOG_LIST_ENTRIES(Name) \
    CPropertiesDialogList& Name##Entries() { return *lists_[static_cast<size_t>(List::Name)]; }
    RW_PROPERTIES_DIALOG_LISTS(RW_PROPERTIES_DIALOG_LIST_ENTRIES)
#undef RW_PROPERTIES_DIALOG_LIST_ENTRIES
    const std::string& ObjectTitle() const { return objectTitle_; }
    int32_t InitialTab() const { return initialTab_; }
    // -1 until the library set it.
    int32_t MeasurementUnits() const { return measurementUnits_; }
    const std::shared_ptr<IZEPRWDocument>& Document() const { return document_; }
    const std::string& Caption() const { return caption_; }
    // Whether Show was called, and with which tab mask.
    bool WasShown() const { return shown_; }
    int32_t ShownTabs() const { return shownTabs_; }

private:
#define RW_PROPERTIES_DIALOG_ENUM(Name) Name,
    enum class Flag : size_t { RW_PROPERTIES_DIALOG_FLAGS(RW_PROPERTIES_DIALOG_ENUM) Count };
    enum class List : size_t { RW_PROPERTIES_DIALOG_LISTS(RW_PROPERTIES_DIALOG_ENUM) Count };
#undef RW_PROPERTIES_DIALOG_ENUM

    Script script_;
    std::map<int32_t, std::shared_ptr<CPropertiesDialogItem>> items_;
    std::array<bool, static_cast<size_t>(Flag::Count)> flags_{};
    std::array<std::shared_ptr<CPropertiesDialogList>, static_cast<size_t>(List::Count)> lists_;
    double aspectRatio_ = 1.0;
    std::string objectTitle_;
    int32_t initialTab_ = 0;
    int32_t measurementUnits_ = -1;
    std::shared_ptr<IZEPRWDocument> document_;
    std::string caption_;
    bool shown_ = false;
    int32_t shownTabs_ = 0;
};

}  // namespace rw
