/*
 * Tells a component registry which concrete class stands behind each platform class ID, so code
 * that asks by ID need not name the class. Nothing is constructed here: registration hands over
 * factories, and a component comes into being when its factory is run. The registry belongs to the
 * caller, and no state is kept on this side.
 */
#include "platform/PlatformComponents.h"

#include <memory>

#include "platform/desktop/CClipboard.h"
#include "platform/desktop/CHelpViewer.h"
#include "platform/desktop/CMessageBox.h"
#include "platform/desktop/CMousePointer.h"
#include "platform/dialogs/CCommonDialog.h"
#include "platform/dialogs/CDerivedMetricEditor.h"
#include "platform/dialogs/CFormatDialog.h"
#include "platform/dialogs/CObjectBrowser.h"
#include "platform/dialogs/CObjectSelectionDialog.h"
#include "platform/dialogs/CFilterExpressionControl.h"
#include "platform/dialogs/CPropertiesDialog.h"
#include "platform/dialogs/CSortingEditor.h"
#include "platform/desktop/CLocaleMeasurement.h"
#include "platform/host/CHostApplication.h"
#include "platform/host/CIdGenerator.h"
#include "platform/host/CNameValueListFactory.h"
#include "platform/host/CPreferencesReader.h"
#include "platform/messaging/CErrorHandler.h"
#include "platform/messaging/CLogger.h"
#include "platform/messaging/CMessageFormatter.h"
#include "platform/messaging/CMessageService.h"
#include "platform/picture/CPictureFetcher.h"
#include "platform/server/CServerObjectList.h"
#include "platform/server/CThresholdSetList.h"
#include "reportwriting/ClassIds.h"
#include "reportwriting/ComponentRegistry.h"
#include "reportwriting/IClipboard.h"
#include "reportwriting/IMousePointer.h"
#include "reportwriting/IObjectSelectionDialog.h"
#include "reportwriting/IPictureFetcher.h"
#include "reportwriting/IFilterExpressionControl.h"
#include "reportwriting/IPropertiesDialog.h"
#include "reportwriting/ISortingEditor.h"

namespace rw {

namespace {
// T needs a default constructor and must convert to what Factory returns; a class that does not
// fit fails to compile and is not left to fail at run time.
template <class T>
ComponentRegistry::Factory Make() {
    // Captures nothing and makes a new object on each run, so the factory itself never shares an
    // instance between two requests.
    return [] { return std::make_shared<T>(); };
}
}  // namespace

// Has to run before one of these IDs is requested from `registry`. No line uses another's result,
// so a component may be listed ahead of one it relies on.
void RegisterPlatformComponents(ComponentRegistry& registry) {
    registry.Register(clsid::MessageService, Make<CMessageService>());
    registry.Register(clsid::Logger, Make<CLogger>());
    registry.Register(clsid::MessageFormatter, Make<CMessageFormatter>());
    registry.Register(clsid::ErrorHandler, Make<CErrorHandler>());
    registry.Register(clsid::HelpViewer, Make<CHelpViewer>());
    // The one pair whose ID and class names differ, so a search for the ID's name does not lead to
    // the class.
    registry.Register(clsid::MeasurementSetting, Make<CLocaleMeasurement>());
    // This class and the next live in the nested `server` namespace, though their IDs sit in
    // `clsid` with the rest.
    registry.Register(clsid::ServerObjectList, Make<server::CServerObjectList>());
    registry.Register(clsid::ThresholdSetList, Make<server::CThresholdSetList>());
    registry.Register(clsid::HostApplication, Make<CHostApplication>());
    registry.Register(clsid::NameValueListFactory, Make<CNameValueListFactory>());
    registry.Register(clsid::IdGenerator, Make<CIdGenerator>());
    registry.Register(clsid::PreferencesReader, Make<CPreferencesReader>());
    registry.Register(clsid::PictureFetcher, Make<CPictureFetcher>());
    registry.Register(clsid::CommonDialog, Make<CCommonDialog>());
    registry.Register(clsid::ObjectSelectionDialog, Make<CObjectSelectionDialog>());
    registry.Register(clsid::MessageBox, Make<CMessageBox>());
    registry.Register(clsid::DerivedMetricEditor, Make<CDerivedMetricEditor>());
    registry.Register(clsid::SortingEditor, Make<CSortingEditor>());
    registry.Register(clsid::MousePointer, Make<CMousePointer>());
    registry.Register(clsid::FormatDialog, Make<CFormatDialog>());
    registry.Register(clsid::PropertiesDialog, Make<CPropertiesDialog>());
    registry.Register(clsid::ObjectBrowser, Make<CObjectBrowser>());
    registry.Register(clsid::Clipboard, Make<CClipboard>());
    // A further component needs its ID, a line here and its full header included above, since
    // make_shared cannot build an incomplete type.
    registry.Register(clsid::FilterExpressionControl, Make<CFilterExpressionControl>());
}

}  // namespace rw
