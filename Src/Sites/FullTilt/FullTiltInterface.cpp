#include "Sites/FullTilt/FullTiltInterface.h"

#include "Core/Settings/Options.h"
#include "HandHistory/Input/HandHistoryFeeder.h"
#include "Sites/Common/WatchedFolderImporter.h"
#include "Sites/FullTilt/FullTiltHandHistory.h"
#include "Sites/FullTilt/FullTiltHandHistoryFeeder.h"
#include "Sites/FullTilt/FullTiltOptions.h"

namespace
{
// The hand-history folder of the settings; "-" (or "-;") means the user chose none.
Array<wxString> handHistoryFolders()
{
    Array<wxString> folders;
    const wxString folder = Options::getString(FullTiltOptions::GROUP, "HandHistoryDirectory", wxString());
    if (!folder.empty() && folder != "-" && folder != "-;")
        folders.add(folder);
    return folders;
}

WatchedFolderImporter::Texts importerTexts()
{
    WatchedFolderImporter::Texts texts;
    texts.siteName = "Full Tilt";
    texts.monitorWord = "Full Tilt";
    texts.notConfigured = "Full Tilt auto-importer needs to be configured.";
    texts.checkFolders = true;
    texts.inclusions.add("*.txt");
    texts.inclusions.add("*.tmp");
    texts.exclusions.add("FTC*");
    return texts;
}
}

int FullTiltInterface::getSiteID()
{
    return SITE_ID;
}

wxString FullTiltInterface::getSiteAbbr()
{
    return "FT";
}

wxString FullTiltInterface::getSiteName()
{
    return "Full Tilt";
}

wxString FullTiltInterface::getSiteDisplayName()
{
    return "Full Tilt";
}

SmartPointer<HandHistory> FullTiltInterface::getHandHistory()
{
    return SmartPointer<HandHistory>(new FullTiltHandHistory());
}

SmartPointer<HandHistoryFeeder> FullTiltInterface::getHandHistoryFeeder()
{
    return SmartPointer<HandHistoryFeeder>(new FullTiltHandHistoryFeeder());
}

bool FullTiltInterface::autoStartSuggestion()
{
    return handHistoryFolders().getCount() > 0;
}

SmartPointer<AutoImporter> FullTiltInterface::getAutoImporter()
{
    return SmartPointer<AutoImporter>(new WatchedFolderImporter(
        this, importerTexts(), [] { return handHistoryFolders(); },
        [] { return SmartPointer<HandHistory>(new FullTiltHandHistory()); }));
}

wxWindow* FullTiltInterface::getConfiguration(wxWindow*)
{
    return nullptr;
}
