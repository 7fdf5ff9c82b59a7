// Velvane4: the entry point of the main program.

#include <wx/app.h>
#include <wx/debug.h>
#include <wx/log.h>

#include "Filters/Panels/FilterPanelsServices.h"
#include "Gui/App.h"
#include "Gui/Database/wdDatabaseExport.h"
#include "Gui/HandViews/HandViewsServices.h"
#include "Gui/Icm/Replayer/IcmReplayerServices.h"
#include "Gui/Notes/NotesServices.h"
#include "Gui/Replayer/ReplayerServices.h"
#include "Gui/Reports/vnQueryReportHands.h"
#include "Gui/Reports/wpCashGraphs.h"
#include "Gui/Reports/wpCashLeaksLuck.h"
#include "Gui/Reports/wpReportEditor.h"
#include "Gui/Reports/wpResultsPages.h"
#include "Gui/Reports/wpTourneyGraphs.h"
#include "Gui/StatEditor/StatEditorServices.h"
#include "Gui/Tournaments/wdTourneyResults.h"

// Registers App as the toolkit's application factory (with the toolkit's check that this
// program was built against the same toolkit version and options as the library) and
// defines wxGetApp.
wxIMPLEMENT_APP_NO_MAIN(App);

int main(int argc, char** argv)
{
    // Toolkit assertions are neither reported nor turned into exceptions, and the
    // toolkit's debug messages are dropped.
    wxSetAssertHandler(nullptr);
    wxLog::SetLogLevel(wxLOG_Info);
    // The filter panels lie above the shell: the menu reaches them through its hooks.
    FilterPanelsServices::install();
    // So do the results pages: the main window makes them through its page maker.
    ResultsPages::install();
    // And the Gapscope page of cash games.
    LeaksLuckPage::install();
    // And the Graphs page of cash games.
    CashGraphsPage::install();
    // And the report editor ("My Reports") with the grids' "Configure Report" dialog.
    ReportEditor::install();
    // The tournament graphs page.
    TourneyGraphsPage::install();
    // And the statistic editor: Configure > Statistics and File > Import Statistic.
    StatEditorServices::install();
    // The HUD program's hand copies reach the hand views through the HUD manager's hook.
    HandViewsServices::install();
    // The hand lists open a hand's note in the notes dialog, tag hands through the tag menu
    // and fill their tags chooser from the tag manager, following its changes.
    vnQueryReportHands::Hooks handLists = vnQueryReportHands::hooks();
    NotesServices::fillHandListHooks(handLists);
    vnQueryReportHands::setHooks(handLists);
    // The hand lists' View Details, Replay and double click open the hand details window
    // and the hand replayer.
    ReplayerServices::install();
    // The replayer window plays tournament hands on the table with ICM analysis.
    IcmReplayerServices::install();
    // The report grids' "Edit Tournament" opens the tournament results editor.
    wdTourneyResults::install();
    // The hand lists' history export writes tournament summaries through the export dialog.
    wdDatabaseExport::installHandListSummaries();
    return wxEntry(argc, argv);
}
