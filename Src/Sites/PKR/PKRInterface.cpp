#include "Sites/PKR/PKRInterface.h"

#include "HandHistory/Input/HandHistoryFeeder.h"
#include "Sites/PKR/PKRHandHistory.h"

int PKRInterface::getSiteID()
{
    return SITE_ID;
}

wxString PKRInterface::getSiteAbbr()
{
    return "PKR";
}

wxString PKRInterface::getSiteName()
{
    return "PKR";
}

SmartPointer<HandHistory> PKRInterface::getHandHistory()
{
    return SmartPointer<HandHistory>(new PKRHandHistory());
}

SmartPointer<HandHistoryFeeder> PKRInterface::getHandHistoryFeeder()
{
    return SmartPointer<HandHistoryFeeder>(new HandHistoryFeederText(HandHistoryFeederText::FLAG_DETECT_UTF8));
}

bool PKRInterface::allowAutoTreatAs(bool)
{
    return false;
}

wxString PKRInterface::getSiteLaunchEXEName(wxString)
{
    return "PKR";
}

bool PKRInterface::isLobbyOpen()
{
    return false;
}

bool PKRInterface::autoStartSuggestion()
{
    return false;
}

wxWindow* PKRInterface::getConfiguration(wxWindow*)
{
    return nullptr;
}

void PKRInterface::getSelectionSites(Array<int>&, Array<wxString>&, Array<int>&, Array<int>&)
{
}

bool PKRInterface::canOpenTable(int)
{
    return true;
}

bool PKRInterface::supportsAutoImport()
{
    return false;
}

wxString PKRInterface::tableTypeRetainFlags()
{
    return "DON";
}
