#include "Sites/PokerStars/PokerStarsInterface.h"

#include "Sites/PokerStars/PokerStarsExportFeeder.h"
#include "Sites/PokerStars/PokerStarsHandHistory.h"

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
    // Suggested once the client's own setting for saving hand histories can be read.
    return false;
}

wxWindow* PokerStarsInterface::getConfiguration(wxWindow*)
{
    return nullptr;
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
    static const uint32_t flags = HandHistoryFeederText::FLAG_DETECT_UTF8 | HandHistoryFeederText::FLAG_DETECT_UTF16;
    return flags;
}
