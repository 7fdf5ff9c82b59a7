#include "Gui/ImportServices.h"

#include "Core/Settings/ImportOptions.h"
#include "HandHistory/Builder/HandHistoryDatabase.h"
#include "Import/ImportStatus.h"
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

    PokerStarsServices::setStatusMessage(
        [](int type, const wxString& text) { vnImportStatusMessage(lineType(type), text); });
}
