#include "Sites/PokerStars/PokerStarsIndiaInterface.h"

#include "HandHistory/Input/HandHistoryFeeder.h"
#include "Sites/PokerStars/PokerStarsIndiaHandHistory.h"

int PokerStarsIndiaInterface::getSiteID()
{
    return PokerStarsIndiaHandHistory::SITE_ID;
}

wxString PokerStarsIndiaInterface::getSiteAbbr()
{
    return "PSI";
}

wxString PokerStarsIndiaInterface::getSiteName()
{
    return "PokerStars India";
}

SmartPointer<HandHistory> PokerStarsIndiaInterface::getHandHistory()
{
    return SmartPointer<HandHistory>(new PokerStarsIndiaHandHistory());
}

SmartPointer<HandHistoryFeeder> PokerStarsIndiaInterface::getHandHistoryFeeder()
{
    return SmartPointer<HandHistoryFeeder>(new HandHistoryFeederText(wxString(), HandHistoryFeederText::FLAG_DETECT_UTF8));
}

bool PokerStarsIndiaInterface::autoStartSuggestion()
{
    return false;
}

wxWindow* PokerStarsIndiaInterface::getConfiguration(wxWindow*)
{
    return nullptr;
}
