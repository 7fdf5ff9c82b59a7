/*
 * Connects the site to the program: it states the site's identity and creates the objects that
 * read its files, a feeder supplying text to a GGPokerHandHistory. Each request makes a new
 * object, so no parsing state is shared between two imports.
 */
#include "Sites/GGPoker/GGPokerInterface.h"

#include "HandHistory/Input/HandHistoryFeeder.h"
#include "Sites/GGPoker/GGPokerHandHistory.h"

int GGPokerInterface::getSiteID()
{
    return SITE_ID;
}

wxString GGPokerInterface::getSiteAbbr()
{
    return "GGP";
}

wxString GGPokerInterface::getSiteName()
{
    return "GG Poker";
}

SmartPointer<HandHistory> GGPokerInterface::getHandHistory()
{
    return SmartPointer<HandHistory>(new GGPokerHandHistory());
}

SmartPointer<HandHistoryFeeder> GGPokerInterface::getHandHistoryFeeder()
{
    return SmartPointer<HandHistoryFeeder>(new HandHistoryFeederText(wxString(), HandHistoryFeederText::FLAG_DETECT_UTF8));
}

SmartPointer<AutoImporter> GGPokerInterface::getAutoImporter()
{
    // Must agree with supportsAutoImport and autoStartSuggestion, which both answer false.
    return SmartPointer<AutoImporter>();
}

bool GGPokerInterface::autoStartSuggestion()
{
    return false;
}

wxWindow* GGPokerInterface::getConfiguration(wxWindow*)
{
    return nullptr;
}

bool GGPokerInterface::supportsAutoImport()
{
    return false;
}

SiteInterface* GGPokerInterface::create()
{
    return new GGPokerInterface;
}
