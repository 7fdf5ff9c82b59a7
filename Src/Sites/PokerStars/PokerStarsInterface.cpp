#include "Sites/PokerStars/PokerStarsInterface.h"

#include "Sites/Common/SitePanels.h"
#include "Sites/PokerStars/PokerStarsAutoImporter.h"
#include "Sites/PokerStars/PokerStarsExportFeeder.h"
#include "Sites/PokerStars/PokerStarsHandHistory.h"
#include "Sites/PokerStars/PokerStarsInstall.h"
#include "Sites/PokerStars/PokerStarsOptions.h"

#include <wx/filefn.h>

int PokerStarsInterface::getSiteID()
{
    return PokerStarsHandHistory::SITE_ID;
}

wxString PokerStarsInterface::getSiteAbbr()
{
    return "PS";
}

wxString PokerStarsInterface::getSiteName()
{
    return "PokerStars";
}

SmartPointer<HandHistory> PokerStarsInterface::getHandHistory()
{
    return SmartPointer<HandHistory>(new PokerStarsHandHistory());
}

SmartPointer<HandHistoryFeeder> PokerStarsInterface::getHandHistoryFeeder()
{
    // Handed out through its text base: the import asks the text feeder's questions.
    HandHistoryFeederText* feeder = new PokerStarsHandHistoryFeeder(feederFlags());
    return SmartPointer<HandHistoryFeeder>(feeder);
}

int PokerStarsInterface::getExportEncoding()
{
    return 1;
}

wxString PokerStarsInterface::getSiteLaunchEXEName(wxString)
{
    return "PokerStars";
}

bool PokerStarsInterface::keepTourneySummaryText()
{
    return true;
}

wxString PokerStarsInterface::getActiveHero()
{
    return wxString();
}

bool PokerStarsInterface::autoStartSuggestion()
{
    return PokerStarsOptions::isSavingHands();
}

bool PokerStarsInterface::isLobbyOpen()
{
    return PokerStarsCommon::isLobbyOpen();
}

wxWindow* PokerStarsInterface::getConfiguration(wxWindow* parent)
{
    return SitePanels::create(getSiteID(), parent);
}

void PokerStarsInterface::getDefaultLaunch(Array<wxString>& names, Array<wxString>& paths)
{
    wxString path;
    wxString name;
    PokerStarsOptions::getExecutable(path, name);
    if (!path.empty() && wxDirExists(path))
    {
        names.add(name);
        paths.add(path);
    }
}

void PokerStarsInterface::checkConfiguration()
{
    PokerStarsOptions::checkZoomHudConfiguration();
}

wxString PokerStarsInterface::tableTypeRetainFlags()
{
    return "SATELLITE|STEPS|SPEED|PROGBOUNT";
}

bool PokerStarsInterface::isSameFastFoldTable(const wxString& first, const wxString& second)
{
    wxString pool = first;
    if (pool.Contains("#"))
    {
        const int cut = pool.Find(" #");
        pool = cut == wxNOT_FOUND ? wxString() : pool.Left(static_cast<size_t>(cut));
    }
    return pool == second;
}

bool PokerStarsInterface::ignoreStatColorConditions()
{
    return true;
}

uint32_t PokerStarsInterface::feederFlags()
{
    static const uint32_t flags = HandHistoryFeederText::FLAG_DETECT_UTF8 | HandHistoryFeederText::FLAG_DETECT_UTF16 |
                                  (PokerStarsOptions::encodingFix() ? HandHistoryFeederText::FLAG_FALLBACK_CP1252 : 0u);
    return flags;
}

SmartPointer<AutoImporter> PokerStarsInterface::getAutoImporter()
{
    return SmartPointer<AutoImporter>(new PokerStarsAutoImporter(this));
}
