#include "Sites/OnGame/OnGameInterface.h"

#include "Sites/OnGame/OnGameHandHistory.h"
#include "Sites/OnGame/OnGameHandHistoryFeeder.h"

int OnGameInterface::getSiteID()
{
    return SITE_ID;
}

wxString OnGameInterface::getSiteAbbr()
{
    return "PR";
}

wxString OnGameInterface::getSiteName()
{
    return "OnGame";
}

wxString OnGameInterface::getSiteDisplayName()
{
    return "OnGame Network";
}

SmartPointer<HandHistory> OnGameInterface::getHandHistory()
{
    return SmartPointer<HandHistory>(new OnGameHandHistory());
}

SmartPointer<HandHistoryFeeder> OnGameInterface::getHandHistoryFeeder()
{
    return SmartPointer<HandHistoryFeeder>(new OnGameHandHistoryFeeder(false));
}

bool OnGameInterface::allowAutoTreatAs(bool)
{
    return true;
}

int OnGameInterface::getExportEncoding()
{
    return 1;
}

bool OnGameInterface::autoStartSuggestion()
{
    return false;
}

wxWindow* OnGameInterface::getConfiguration(wxWindow*)
{
    return nullptr;
}

bool OnGameInterface::supportsAutoImport()
{
    return false;
}
