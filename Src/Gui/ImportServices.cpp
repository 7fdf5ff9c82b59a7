#include "Gui/ImportServices.h"

#include "Core/Settings/ImportOptions.h"
#include "Database/Expressions/QE_FunctionEquityICM.h"
#include "Gui/App.h"
#include "Gui/WindowMain.h"
#include "HandHistory/Builder/HandHistoryDatabase.h"
#include "HandHistory/Input/AutoImporter.h"
#include "Hud/HandManager.h"
#include "Import/ImportAuto.h"
#include "Import/ImportManual.h"
#include "Net/Cloud/CloudImporter.h"
#include "Import/ImportStatus.h"
#include "Sites/GGPoker/GGPokerServices.h"
#include "Sites/PokerStars/PokerStarsServices.h"

namespace
{
// The site modules name the line types by their numbers; an unknown number is shown as
// an ordinary line rather than lost.
vnImportStatus::message_type_e lineType(int type)
{
    switch (type)
    {
    case vnImportStatus::MSG_WHISPER:
        return vnImportStatus::MSG_WHISPER;
    case vnImportStatus::MSG_WARNING:
        return vnImportStatus::MSG_WARNING;
    case vnImportStatus::MSG_ERROR:
        return vnImportStatus::MSG_ERROR;
    default:
        return vnImportStatus::MSG_INFO;
    }
}
}

void ImportServices::install()
{
    // The lookup entries stay as they are: the lookup tables install their own.
    HandHistoryDatabase::Services services = HandHistoryDatabase::services();
    services.importObservedHands = []() { return ImportOptions::importObservedHands(); };
    services.equityHeroDeadCards = []() { return ImportOptions::equityHeroDeadCards(); };
    services.equityPreflopEnumeration = []() { return static_cast<int>(ImportOptions::equityPreflopEnumeration()); };
    HandHistoryDatabase::setServices(services);

    // The sites' readers write their status lines to the import-status log.
    const auto siteStatus = [](int type, const wxString& text) { vnImportStatusMessage(lineType(type), text); };
    PokerStarsServices::setStatusMessage(siteStatus);
    GGPokerServices::setStatusMessage(siteStatus);

    ImportAuto::installImporterServices();
    AutoImporter::Services& importers = AutoImporter::services();
    importers.clearEquityCache = []() { QE_FunctionEquityICM::clearICMCache(); };
    importers.updateHudMenu = [](bool importing, bool running) { WindowMain::updateHudMenu(importing, running); };
    importers.handImported = [](const HandHistoryDatabase::hand_info& hand, int status) {
        HandManager::inst()->handImported(hand, static_cast<HandManager::import_status_e>(status));
    };
    // Every imported hand goes to the cloud importer, which queues it only while cloud
    // syncing is on; a manual import's end flushes what it collected.
    importers.cloudPush = [](const wxString& text, int siteId) { CloudImporter::pushHandHistory(text, siteId); };
    ImportManual::Services& manual = ImportManual::services();
    manual.cloudPush = [](const wxString& text, int siteId) { CloudImporter::pushHandHistory(text, siteId); };
    manual.cloudFlush = []() { CloudImporter::flush(); };
    ImportOptions::setCloudResetHook([]() { CloudImporter::reset(); });

    ImportAuto::Services& automatic = ImportAuto::services();
    automatic.waitForThread = [](wxThread* thread) { App::WaitAndProcessEvents(thread); };
    automatic.setupImportHands = []() {
        if (WindowMain* window = WindowMain::get())
            window->GetEventHandler()->QueueEvent(new wxCommandEvent(vnEVT_SETUP_IMPORT_HANDS));
    };

    WindowMain::Services& window = WindowMain::services();
    window.autoImportState = []() { return ImportAuto::inst()->getState(); };
    window.autoImportStoppingTourneyDetect = []() { return ImportAuto::inst()->isDetectStopping(); };
    window.autoImportStopProgress = []() { return ImportAuto::inst()->getStopStep(); };
    window.autoImportShutdown = []() { ImportAuto::inst()->shutdown(); };
}
