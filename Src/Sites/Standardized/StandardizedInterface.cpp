/*
 * Answers the program's questions about the Standardized site with fixed values and hands out its
 * working parts. The factory methods build a new parser, feeder or importer on every call, so two
 * callers share no parsing state through this class. The importer is the one part that is given a
 * pointer back to this interface, and it is available from its factory even though
 * supportsAutoImport() answers false.
 */
#include "Sites/Standardized/StandardizedInterface.h"

#include "Sites/Standardized/StandardizedAutoImporter.h"
#include "Sites/Standardized/StandardizedHandHistory.h"
#include "Sites/Standardized/StandardizedHandHistoryFeeder.h"

int StandardizedInterface::getSiteID()
{
    return StandardizedHandHistory::SITE_ID;
}

wxString StandardizedInterface::getSiteAbbr()
{
    return "STD";
}

wxString StandardizedInterface::getSiteName()
{
    return "Standardized";
}

SmartPointer<HandHistory> StandardizedInterface::getHandHistory()
{
    return SmartPointer<HandHistory>(new StandardizedHandHistory());
}

SmartPointer<HandHistoryFeeder> StandardizedInterface::getHandHistoryFeeder()
{
    return SmartPointer<HandHistoryFeeder>(new StandardizedHandHistoryFeeder());
}

int StandardizedInterface::getExportEncoding()
{
    return 1;
}

bool StandardizedInterface::autoStartSuggestion()
{
    return false;
}

wxWindow* StandardizedInterface::getConfiguration(wxWindow*)
{
    return nullptr;
}

bool StandardizedInterface::supportsAutoImport()
{
    return false;
}

SmartPointer<AutoImporter> StandardizedInterface::getAutoImporter()
{
    return SmartPointer<AutoImporter>(new StandardizedAutoImporter(this));
}
