#include "Sites/Winning/TruePokerInterface.h"

#include <wx/filename.h>

#include "Sites/Common/SiteText.h"
#include "Sites/Enet/EnetHandHistoryFeeder.h"
#include "Sites/Winning/YatahayHandHistory.h"

using namespace SiteText;

int TruePokerInterface::getSiteID()
{
    return SITE_ID;
}

wxString TruePokerInterface::getSiteAbbr()
{
    return "YN";
}

wxString TruePokerInterface::getSiteName()
{
    return "Yatahay Network";
}

wxString TruePokerInterface::getSiteDisplayName()
{
    return "Winning Poker Network";
}

SmartPointer<HandHistory> TruePokerInterface::getHandHistory()
{
    return SmartPointer<HandHistory>(new YatahayHandHistory());
}

SmartPointer<HandHistoryFeeder> TruePokerInterface::getHandHistoryFeeder()
{
    return SmartPointer<HandHistoryFeeder>(new EnetHandHistoryFeeder(EnetHandHistoryFeeder::WINNING_POKER));
}

int TruePokerInterface::getExportEncoding()
{
    return 1;
}

bool TruePokerInterface::supportsOpenHandHistory(const wxString& networkName, ohh_support kind)
{
    return kind == 2 && (networkName == "Winning Poker Network" || networkName == "WinningPokerNetwork");
}

wxString TruePokerInterface::fixGenericTourneyNum(const wxString& number, const wxDateTime&, int kind)
{
    if (kind == 3 && number.length() >= 8)
        return number.Mid(0, number.length() - 3) + "-" + number.Right(3);
    return number;
}

bool TruePokerInterface::keepTourneySummaryText()
{
    return true;
}

bool TruePokerInterface::autoStartSuggestion()
{
    return false;
}

void TruePokerInterface::postSetupImportFiles(Array<wxString>& files)
{
    for (int i = files.getCount() - 1; i >= 0; --i)
    {
        const wxString file = files[i];
        if (!file.EndsWith(".phh"))
            continue;
        const wxString companion = file.Mid(0, file.length() - 4) + ".dhh";
        if (wxFileName::FileExists(companion))
            files.add(companion);
    }
}

wxWindow* TruePokerInterface::getConfiguration(wxWindow*)
{
    return nullptr;
}

bool TruePokerInterface::isSameFastFoldTable(const wxString& first, const wxString& second)
{
    if (has(first, "Cyclone"))
        return first.StartsWith(second);
    return first == second || first == replaced(second, ".00", "");
}
