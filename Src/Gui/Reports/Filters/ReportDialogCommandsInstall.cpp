/*
 * Binds the two command hooks of the shared ReportDialogCommands object to static open functions,
 * each handed the caller's parent window.
 */
#include "Gui/Reports/Filters/ReportDialogCommands.h"
#include "Gui/Reports/Filters/wdEditFilters.h"
#include "Gui/Reports/Filters/wdReportingOptions.h"

void ReportDialogCommands::install()
{
    ReportDialogCommands& commands = get();
    commands.reportingOptions = [](wxWindow* parent) { wdReportingOptions::open(parent); };
    commands.configureFilters = [](wxWindow* parent) { wdEditFilters::open(parent); };
}
