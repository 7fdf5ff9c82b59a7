/*
 * Writes hand histories from one database to text files below a folder the user picks. The session
 * and tournament lists export the selected items one by one, while the Advanced page runs a single
 * query for its criteria and spreads the hands over numbered files. Both ways need a folder and a
 * connection first, then work under a progress dialog that can be aborted, and gather error texts
 * in an array that is shown in one box at the end. DatabaseSelectionPages supplies the grids, the
 * criteria and the hands-per-file fields; the site of a hand decides its folder, separator and
 * last text adjustments.
 */
#include "Gui/Database/wdDatabaseExport.h"

#include <map>

#include <wx/button.h>
#include <wx/textctrl.h>
#include <wx/dirdlg.h>
#include <wx/panel.h>
#include <wx/progdlg.h>
#include <wx/sizer.h>

#include "Core/BusyCursor.h"
#include "Core/Log.h"
#include "Core/MessageBox.h"
#include "Core/Profiler.h"
#include "Core/Settings/GuiOptions.h"
#include "Core/StringFunctions.h"
#include "Database/Connection.h"
#include "Database/ConnectionManager.h"
#include "Gui/Controls/vnButtonBar.h"
#include "Gui/Reports/vnQueryReport.h"
#include "HandHistory/Input/SiteInterface.h"

namespace
{
const char* const kComponent = "wdDatabaseExport";
const char* const kDirectoryKey = "DatabaseExportDirectory";

// Fixes the button labels for the boxes of this dialog. The finish messages of the session and
// tournament exports pass optOut as true; errors keep the default.
int box(const wxString& text, const wxString& caption, int style, wxWindow* parent, bool optOut = false)
{
    return wxMessageBoxVN3(text, caption, style, parent, optOut, wxOK, 0, "&OK", "&Cancel", "&Yes", "&No");
}

void errorsBox(const Array<wxString>& errors, wxWindow* parent)
{
    wxString text = "There were errors during the export:\n\n";
    for (const wxString& line : errors)
        text += line + "\n";
    box(text, "Errors During Export", wxOK | wxICON_ERROR, parent);
}

SelectionPagesConfig exportConfig()
{
    SelectionPagesConfig config;
    config.sessionsList = "wdDatabaseExport::Sessions";
    config.sessionsAction = "&Export Hands";
    config.tourneysList = "wdDatabaseExport::Tournies";
    config.tourneysAction = "&Export Hands";
    config.tourneyHandsList = "wdDatabaseExport::TnyHands";
    config.siteDisplayName = true;
    config.cashTitle = "Cash";
    config.tourneyTitle = "Tournament";
    config.fileBox = true;
    config.cashAction = "&Export Hands";
    config.tourneyAction = "&Export Hands";
    return config;
}

// Holds the replaceable folder chooser. As a static inside the function it is created on first use
// and starts empty, which makes chooseFolder fall back to the toolkit dialog.
wdDatabaseExport::FolderChooser& folderChooser()
{
    static wdDatabaseExport::FolderChooser chooser;
    return chooser;
}

// Fills chosen only when the user confirms; on cancel the caller's string is left alone.
bool toolkitFolderChooser(wxWindow* parent, const wxString& start, wxString& chosen)
{
    wxDirDialog dialog(parent, "Choose Directory to Export", start, wxDD_DEFAULT_STYLE);
    dialog.Centre(wxBOTH);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    chosen = dialog.GetPath();
    return true;
}
} // namespace

wxBEGIN_EVENT_TABLE(wdDatabaseExport, WindowDialog)
    EVT_BUTTON(ID_SESSIONS_ACTION, wdDatabaseExport::btnExportCash)
    EVT_BUTTON(ID_TOURNEYS_ACTION, wdDatabaseExport::btnExportTny)
    EVT_BUTTON(ID_ADVANCED_CASH_ACTION, wdDatabaseExport::btnAdvCashExport)
    EVT_BUTTON(ID_ADVANCED_TOURNEY_ACTION, wdDatabaseExport::btnAdvTnyExport)
    EVT_BUTTON(ID_HIDE_INFORMATION, wdDatabaseExport::btnHideTny)
    EVT_BUTTON(ID_CHANGE_PLAYER, wdDatabaseExport::btnChangePlayer)
wxEND_EVENT_TABLE()

void wdDatabaseExport::open(wxWindow* parent, const wxString& database)
{
    // ShowModal blocks until the dialog closes. Destroy is the toolkit's way to delete a window,
    // as it lets events still pending for it be handled first.
    wdDatabaseExport* dialog = new wdDatabaseExport(parent, database);
    dialog->ShowModal();
    dialog->Destroy();
}

// Returns the chooser that was active, so a caller can put it back later. The copy has to be taken
// before the new one is moved over it.
wdDatabaseExport::FolderChooser wdDatabaseExport::setFolderChooser(FolderChooser chooser)
{
    FolderChooser previous = folderChooser();
    folderChooser() = std::move(chooser);
    return previous;
}

wdDatabaseExport::wdDatabaseExport(wxWindow* parent, const wxString& database)
    : WindowDialog(parent, wxGetTranslation("Export - Database: ") + database, true, false, false, true, false, false)
    , m_database(database)
    , m_pages(std::make_unique<DatabaseSelectionPages>(this, database, exportConfig()))
{
    m_bar = new vnButtonBar(this, wxID_ANY, "BBAR-Database-Export");
    // Each page panel is a child of the button bar and is filled by m_pages, which afterwards
    // holds the controls that the export handlers read.
    wxPanel* sessions = new wxPanel(m_bar, wxID_ANY);
    m_bar->addPage("Sessions", sessions);
    m_pages->initSessions(sessions);
    wxPanel* tourneys = new wxPanel(m_bar, wxID_ANY);
    m_bar->addPage("Tournaments", tourneys);
    m_pages->initTournaments(tourneys);
    wxPanel* advanced = new wxPanel(m_bar, wxID_ANY);
    m_bar->addPage("Advanced", advanced);
    m_pages->initAdvanced(advanced);
    m_bar->show();
    m_bar->loadSettings();

    wxBoxSizer* line = new wxBoxSizer(wxHORIZONTAL);
    line->AddSpacer(25);
    line->Add(m_pages->buildPlayerLine(this, ID_CHANGE_PLAYER), 1, wxEXPAND);
    line->Add(new wxButton(this, wxID_CLOSE, "&Close"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    // Esc now acts like a click on the Close button.
    SetEscapeId(wxID_CLOSE);

    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    top->Add(m_bar, 1, wxEXPAND | wxTOP | wxLEFT | wxRIGHT, 8);
    top->Add(line, 0, wxEXPAND | wxBOTTOM | wxLEFT | wxRIGHT, 7);
    SetSizer(top);
    SetMinSize(wxSize(900, 500));
    SetSize(wxSize(900, 500));
    Centre();
}

wdDatabaseExport::~wdDatabaseExport() = default;

void wdDatabaseExport::btnHideTny(wxCommandEvent&)
{
    m_pages->btnHideTny();
}

void wdDatabaseExport::btnChangePlayer(wxCommandEvent&)
{
    m_pages->btnChangePlayer();
}

// Asks for the target folder, starting at the one used last. The choice is remembered only when it
// is confirmed, so a cancel returns false and keeps the earlier folder.
bool wdDatabaseExport::chooseFolder(wxString& folder)
{
    const wxString start = GuiOptions::directory(kDirectoryKey);
    const FolderChooser& chooser = folderChooser();
    if (!(chooser ? chooser(this, start, folder) : toolkitFolderChooser(this, start, folder)))
        return false;
    GuiOptions::directory(kDirectoryKey, folder);
    return true;
}

// Exports the selected sessions, one file for each. A session that fails adds its error to the
// list and the loop goes on with the next.
void wdDatabaseExport::btnExportCash(wxCommandEvent&)
{
    wxString folder;
    if (!chooseFolder(folder))
        return;
    BusyCursor busy;
    // The selection is read once, before the progress dialog opens, and also sets its range.
    const Array<int> ids = DatabaseSelection::selectedIds(m_pages->sessions->grid, false);
    Array<wxString> errors;
    {
        // The range is at least 1, so an empty selection still gives a valid progress dialog. The
        // enclosing block destroys the dialog and lets go of the connection before a result box
        // appears.
        wxProgressDialog progress("Exporting sessions...", "Exporting sessions...",
                                  ids.getCount() > 0 ? ids.getCount() : 1, this,
                                  wxPD_APP_MODAL | wxPD_AUTO_HIDE | wxPD_ELAPSED_TIME | wxPD_ESTIMATED_TIME |
                                      wxPD_CAN_ABORT);
        wxString error;
        SmartPointer<Connection> connection =
            ConnectionManager::inst()->getConnectionWait(m_database, error, "exportSession", true);
        if (!connection)
        {
            logMessage("wdDatabaseExport::btnExportCash", "NULL connection err:" + error);
            errors.add("Unable to connect to the database: " + m_database + (error.empty() ? "" : " (" + error + ")"));
        }
        else
        {
            // File names claimed by an earlier run are forgotten; within this run m_names keeps
            // collecting them across the sessions.
            m_names.clear();
            int handled = 0;
            for (int id : ids)
            {
                wxString itemError;
                if (!exportSession(connection, folder, id, itemError))
                    errors.add(itemError);
                // Update returns false when the user aborts. The count is raised first, so three
                // sessions report 1, 2 and 3; files already written stay.
                if (!progress.Update(++handled))
                    break;
            }
        }
    }
    if (!errors.isEmpty())
        errorsBox(errors, this);
    else
        box("Session export has finished.", "Export Complete", wxOK | wxICON_INFORMATION, this, true);
}

// Writes one session to one file: find the sessions that share hands with it, collect their hand
// ids in playing order, name the file after the first hand, then write text after text. Returns
// false with the reason in error.
bool wdDatabaseExport::exportSession(SmartPointer<Connection> connection, const wxString& folder, int session,
                                     wxString& error)
{
    const double start = Profiler::time();
    // Links sessions by hand number: the inner query takes the hand numbers of this session, the
    // outer one every session with a statistics row for a hand with such a number. If sessions 7
    // and 9 both recorded hand 1001, exporting 7 takes in the hands of 9 as well.
    SmartPointer<ResultSet> rows = connection->execute(
        wxString::Format("SELECT DISTINCT id_session FROM cash_hand_summary, cash_hand_player_statistics WHERE "
                         "cash_hand_summary.id_hand = cash_hand_player_statistics.id_hand AND cash_hand_summary.hand_no "
                         "in (SELECT DISTINCT hand_no FROM cash_hand_summary, cash_hand_player_statistics WHERE "
                         "cash_hand_summary.id_hand = cash_hand_player_statistics.id_hand AND "
                         "cash_hand_player_statistics.id_session=%d)",
                         session),
        error, nullptr);
    if (!rows)
        return false;
    // The requested session goes in first, so the list is valid SQL even if the query gives no
    // rows. For session 7 and the rows 7 and 9 it becomes "7,7,9"; the repeated id does no harm
    // inside IN.
    wxString list = wxString::Format("%d,", session);
    while (rows->next())
        list += wxString::Format("%d,", rows->getInt(0));
    list.RemoveLast();
    const double sessionsDone = Profiler::time();

    // DISTINCT folds several statistics rows of a hand into one. PostgreSQL wants the sort columns
    // of a SELECT DISTINCT in its select list, which is why date_played is fetched though only the
    // id is read.
    rows = connection->execute("SELECT DISTINCT id_hand, date_played FROM cash_hand_player_statistics WHERE id_session "
                               "IN (" +
                                   list + ") ORDER BY date_played, id_hand;",
                               error, nullptr);
    if (!rows)
        return false;
    Array<int> hands;
    while (rows->next())
        hands.add(rows->getInt(0));
    logMessage(kComponent, wxString::Format("exportSession: %d", session) +
                               " GS: " + Profiler::format(sessionsDone - start) +
                               " GH: " + Profiler::format(Profiler::time() - sessionsDone));
    // Must come before the next query, which reads hands[0].
    if (hands.isEmpty())
    {
        error = "No hands found.";
        return false;
    }

    // The earliest hand stands for the whole session: its site, stake, table and time decide the
    // folder and the name of the file.
    rows = connection->execute(
        wxString::Format("SELECT id_site, limit_name, table_name, date_played FROM cash_hand_summary, cash_limit, "
                         "cash_table WHERE cash_hand_summary.id_table=cash_table.id_table AND "
                         "cash_hand_summary.id_limit=cash_limit.id_limit AND cash_hand_summary.id_hand=%d;",
                         hands[0]),
        error, nullptr);
    if (!rows)
        return false;
    if (!rows->next())
    {
        error = wxString::Format("Session %d: the first hand has no table or stake.", session);
        return false;
    }
    const int siteId = rows->getInt(0);
    const wxString stake = rows->getString(1);
    const wxString table = rows->getString(2);
    const wxDateTime played = rows->getDateTime(3);
    rows = SmartPointer<ResultSet>();

    const ExportSite site = exportSiteFor(siteId);
    const wxString siteFolder = DatabaseExport::siteFolder(folder, site, error);
    // An empty path means the site folder is not available; siteFolder was given error to fill.
    if (siteFolder.empty())
        return false;
    // Table "Alpha", stake "NL50" and a first hand on 5 March 2024 at 14:07 give "Alpha - NL50 -
    // 202403051407" before safeFileName goes over it.
    const wxString stem = DatabaseExport::safeFileName(table + " - " + stake + " - " + played.Format("%Y%m%d%H%M"));
    const wxString path = m_names.claim(siteFolder, stem, ".txt");
    wxFFile file;
    if (!DatabaseExport::openForWrite(file, path, error))
    {
        logMessage(kComponent, "Error Opening: " + path);
        return false;
    }
    // From here on a failed write only sets the flag. It ends the loop, and closeWritten turns it
    // into the result.
    bool failed = !writeExportBom(file, site.site);
    for (int i = 0; i < hands.getCount() && !failed; ++i)
    {
        // Texts are fetched one hand at a time, so only one history is held in memory, and the
        // order of hands is the order in the file.
        rows = connection->execute(wxString::Format("SELECT history FROM cash_hand_histories WHERE id_hand=%d;", hands[i]),
                                   error, nullptr);
        if (!rows)
        {
            file.Close();
            return false;
        }
        // A hand without a stored history is left out and the rest of the session is still
        // written.
        if (!rows->next())
            continue;
        wxString text = rows->getString(0);
        if (site.site)
            site.site->adjustExportHandHistory(text);
        failed = !writeExportText(file, site.site, text) || !writeExportText(file, site.site, site.separator);
    }
    // Output is buffered, so a full disk may show only on closing; the result therefore comes from
    // the close and not from the last write.
    return DatabaseExport::closeWritten(file, path, failed, error);
}

// Exports the selected tournaments. The connection is made before the folder is asked for, so a
// database that cannot be reached is reported without troubling the user with a folder dialog.
void wdDatabaseExport::btnExportTny(wxCommandEvent&)
{
    const char* const component = "wdDatabaseExport::btnExportTny";
    logMessage(component, "Enter");
    wxString error;
    SmartPointer<Connection> connection =
        ConnectionManager::inst()->getConnectionWait(m_database, error, "exportTourney", true);
    if (!connection)
    {
        logMessage(component, "NULL connection error:" + error);
        box("Unable to connect to the database: " + m_database + (error.empty() ? "" : " (" + error + ")"),
            "Errors During Export", wxOK | wxICON_ERROR, this);
        return;
    }
    wxString folder;
    if (!chooseFolder(folder))
        return;
    const Array<int> ids = DatabaseSelection::selectedIds(m_pages->tourneys->grid, false);
    Array<wxString> errors;
    {
        // Cursor and progress dialog live in this block, so both are gone when the result box
        // opens.
        BusyCursor busy;
        wxProgressDialog progress("Exporting tournaments...", "Exporting tournaments...",
                                  ids.getCount() > 0 ? ids.getCount() : 1, this,
                                  wxPD_APP_MODAL | wxPD_AUTO_HIDE | wxPD_ELAPSED_TIME | wxPD_ESTIMATED_TIME |
                                      wxPD_CAN_ABORT);
        int handled = 0;
        for (int id : ids)
        {
            wxString itemError;
            if (!exportTournament(connection, folder, id, itemError))
                errors.add(itemError);
            if (!progress.Update(++handled))
                break;
        }
    }
    logMessage(component, "Done");
    if (!errors.isEmpty())
        errorsBox(errors, this);
    else
        box(wxString::Format("Tournament export has finished.\n\n%d tournament%s exported.", ids.getCount(),
                             ids.getCount() >= 2 ? "s" : ""),
            "Export Complete", wxOK | wxICON_INFORMATION, this, true);
}

// Collects the hand ids of one tournament in playing order and leaves folder, file and text to
// exportGenericSummary. A tournament without hands is an error here.
bool wdDatabaseExport::exportTournament(SmartPointer<Connection> connection, const wxString& folder, int tourney,
                                        wxString& error)
{
    const char* const component = "wdDatabaseExport::exportTournament";
    logMessage(component, wxString::Format("Enter - id:%d", tourney));
    SmartPointer<ResultSet> rows = connection->execute(
        wxString::Format("SELECT id_hand, date_played FROM tourney_hand_summary WHERE id_tourney=%d ORDER BY "
                         "date_played, id_hand",
                         tourney),
        error, nullptr);
    if (!rows)
        return false;
    Array<int> hands;
    while (rows->next())
        hands.add(rows->getInt(0));
    rows = SmartPointer<ResultSet>();
    if (hands.isEmpty())
    {
        error = "No hands found.";
        return false;
    }
    wxString failure;
    if (!exportGenericSummary(connection, folder, tourney, hands, nullptr, false, &failure))
    {
        // Not every failure comes with a text, so a general one naming the tournament id fills the
        // gap and the error box gets no blank line.
        error = failure.empty() ? wxString::Format("Tournament %d could not be written.", tourney) : failure;
        return false;
    }
    logMessage(component, "Exit");
    return true;
}

void wdDatabaseExport::btnAdvCashExport(wxCommandEvent&)
{
    exportHands(false);
}

void wdDatabaseExport::btnAdvTnyExport(wxCommandEvent&)
{
    exportHands(true);
}

namespace
{
// The export file being written: at most one open at a time.
struct HandsFile
{
    wxFFile file;
    wxString path;
    bool failed = false;

    // Does nothing when no file is open, so it can be called before the first file and again at
    // the end. The failed flag is cleared for the next file, because the same object is used for
    // all of them.
    bool close(Array<wxString>& errors)
    {
        if (!file.IsOpened())
            return true;
        wxString error;
        const bool ok = DatabaseExport::closeWritten(file, path, failed, error);
        if (!ok)
            errors.add(error);
        failed = false;
        return ok;
    }
};

// How many hands' texts one statement fetches: the files and their order are those of
// one statement per hand.
const int kHistoryBatch = 500;
} // namespace

// Exports all hands that match the criteria of the Advanced page. One query gives the hand ids and
// sites in their final order; the texts follow in batches and go to files that change with the
// site or when the limit is reached. For tournaments the summaries are written afterwards.
void wdDatabaseExport::exportHands(bool tournament)
{
    wxString folder;
    if (!chooseFolder(folder))
        return;
    BusyCursor busy;
    wxString error;
    SmartPointer<Connection> connection =
        ConnectionManager::inst()->getConnectionWait(m_database, error, "DatabaseExport", false);
    if (!connection)
    {
        box(error.empty() ? "Unable to connect to the database: " + m_database : error, "Unable to Export",
            wxOK | wxICON_ERROR, this);
        return;
    }
    const AdvancedCriteria criteria = tournament ? m_pages->tourneyCriteria() : m_pages->cashCriteria();
    const wxString sql = connection->fix(DatabaseSelection::exportHandsSQL(tournament, criteria));
    logMessage(kComponent, "Executing: " + sql);
    SmartPointer<ResultSet> rows = connection->execute(sql, error, nullptr);
    if (!rows)
    {
        box(error, "Unable to Export", wxOK | wxICON_ERROR, this);
        return;
    }
    // Parallel arrays: sites[i] is the site of hands[i], so they must always grow together.
    Array<int> hands;
    Array<int> sites;
    while (rows->next())
    {
        hands.add(rows->getInt(0));
        sites.add(rows->getInt(1));
    }
    rows = SmartPointer<ResultSet>();

    const wxString kind = tournament ? "tourney" : "cash";
    const wxString progressText = wxString("Exporting ") + (tournament ? "tournament" : "cash") + " hands...";
    const wxDateTime now = wxDateTime::Now();
    // GetMonth counts from 0, hence the + 1. The stamp is taken once, so all files of a run share
    // it: 5 March 2024 at 14:07 gives "_HandsExport_202403051407".
    const wxString stamp = wxString::Format("_HandsExport_%04d%02d%02d%02d%02d", now.GetYear(),
                                            static_cast<int>(now.GetMonth()) + 1, now.GetDay(), now.GetHour(),
                                            now.GetMinute());
    wxTextCtrl* field = tournament ? m_pages->tourneyHandsPerFile : m_pages->cashHandsPerFile;
    const int asked = field ? wxGetAsInt(field->GetValue(), 10, 0) : 0;
    // Files hold at least 100 hands if there are enough: 50 or a missing field gives 100, while
    // 250 stays 250.
    const int limit = asked > 100 ? asked : 100;

    Array<wxString> errors;
    // Starting at the limit makes the first hand open a file through the same branch as every
    // later change of file.
    int inFile = limit;
    int fileSite = 0;
    int fileNumber = 0;
    int written = 0;
    bool textFailed = false;
    HandsFile out;
    ExportSite site;
    {
        wxProgressDialog progress(progressText, progressText, hands.getCount() > 0 ? hands.getCount() : 1, this,
                                  wxPD_APP_MODAL | wxPD_AUTO_HIDE | wxPD_ELAPSED_TIME | wxPD_ESTIMATED_TIME |
                                      wxPD_CAN_ABORT);
        bool stop = false;
        for (int first = 0; first < hands.getCount() && !stop; first += kHistoryBatch)
        {
            // With 1200 hands the batches are 0 to 499, 500 to 999 and 1000 to 1199. A batch is
            // never empty, so there is always a trailing comma to remove.
            const int last = std::min(first + kHistoryBatch, hands.getCount());
            wxString list;
            for (int i = first; i < last; ++i)
                list += wxString::Format("%d,", hands[i]);
            list.RemoveLast();
            SmartPointer<ResultSet> texts = connection->execute(
                "SELECT id_hand, history FROM " + kind + "_hand_histories WHERE id_hand IN (" + list + ");", error,
                nullptr);
            if (!texts)
            {
                errors.add(error);
                // Ends the hand loop and also keeps the tournament summaries below from being
                // written; the file still open is closed after the loop.
                textFailed = true;
                break;
            }
            // IN returns rows in no promised order. The map finds each text by its id while the
            // loop below follows hands, which keeps the order of the first query.
            std::map<int, wxString> byHand;
            while (texts->next())
                byHand[texts->getInt(0)] = texts->getString(1);
            texts = SmartPointer<ResultSet>();

            for (int i = first; i < last; ++i)
            {
                // Updating every 100 hands keeps the dialog cheap, and also means that an abort is
                // noticed only at those hands. The value i + 1 never exceeds the range.
                if (i % 100 == 0 && !progress.Update(i + 1))
                {
                    stop = true;
                    break;
                }
                // With a limit of 100, 250 hands of one site fill files of 100, 100 and 50. A
                // change of site starts a new file however few hands the current one holds.
                if (inFile >= limit || sites[i] != fileSite)
                {
                    out.close(errors);
                    site = exportSiteFor(sites[i]);
                    const wxString siteFolder = DatabaseExport::siteFolder(folder, site, error);
                    ++fileNumber;
                    fileSite = sites[i];
                    // Reset even if the file cannot be opened: the skipped hands leave it at 0, so
                    // the same site is not tried again for each hand and the error is listed once.
                    inFile = 0;
                    // The stamp becomes part of the format string, which works because it holds
                    // only digits, letters and underscores. The third file of a cash export ends
                    // in "_cash_00003.txt".
                    const wxString name = wxString::Format("%s" + stamp + "_%s_%05d.txt",
                                                           DatabaseExport::safeFileName(site.folderName), kind,
                                                           fileNumber);
                    out.path = siteFolder + "/" + name;
                    if (siteFolder.empty())
                        errors.add(error);
                    else if (DatabaseExport::openForWrite(out.file, out.path, error))
                        out.failed = !writeExportBom(out.file, site.site);
                    else
                        errors.add(error);
                }
                auto found = byHand.find(hands[i]);
                // A file that could not be made takes no hands; its hands are not counted.
                if (found == byHand.end() || !out.file.IsOpened())
                    continue;
                wxString text = found->second;
                // The site may alter the text before it is written, so it works on a copy and not
                // on the map entry.
                if (site.site)
                    site.site->adjustExportHandHistory(text);
                if (!out.failed)
                    out.failed = !writeExportText(out.file, site.site, text) ||
                                 !writeExportText(out.file, site.site, site.separator);
                ++inFile;
                ++written;
            }
        }
        // The last file is closed here, after a normal end as well as after an abort or a failed
        // batch, so that its errors still reach the list.
        out.close(errors);
    }

    int summaries = 0;
    if (tournament && !textFailed)
    {
        const wxString statement = connection->fix(DatabaseSelection::exportSummariesSQL(criteria));
        logMessage(kComponent, "Executing: " + statement);
        SmartPointer<ResultSet> tourneys = connection->execute(statement, error, nullptr);
        if (tourneys)
        {
            Array<int> ids;
            while (tourneys->next())
                ids.add(tourneys->getInt(0));
            tourneys = SmartPointer<ResultSet>();
            wxProgressDialog progress("Exporting tournament summaries...", "Exporting tournament summaries...",
                                      ids.getCount() > 0 ? ids.getCount() : 1, this,
                                      wxPD_APP_MODAL | wxPD_AUTO_HIDE | wxPD_ELAPSED_TIME | wxPD_ESTIMATED_TIME |
                                          wxPD_CAN_ABORT);
            int previous = 0;
            for (int row = 0; row < ids.getCount(); ++row)
            {
                // Equal ids in neighbouring rows are exported once: 5, 5, 8 gives two summaries.
                // The test for row 0 is needed because previous starts at 0, which says nothing
                // about the first id.
                if (row == 0 || ids[row] != previous)
                {
                    wxString failure;
                    // The empty array passes no hand ids, unlike the call in exportTournament,
                    // since the hands themselves went to the files above.
                    if (!exportGenericSummary(connection, folder, ids[row], Array<int>(), nullptr, false, &failure) &&
                        !failure.empty())
                        errors.add(failure);
                    ++summaries;
                }
                previous = ids[row];
                // Counts rows and not tournaments, to match the range, so skipped repeats move the
                // bar as well.
                if (!progress.Update(row + 1))
                    break;
            }
        }
    }

    // Errors do not replace the final message: the user sees them first and then how many hands
    // were written all the same.
    if (!errors.isEmpty())
        errorsBox(errors, this);
    const wxString count = wxFormatNumber(written, 0, true);
    if (summaries > 0)
        box("Export Complete.\n\n" + count + " hands and " + wxFormatNumber(summaries, 0, true) +
                " tournament summaries exported.",
            "Export Complete", wxOK | wxICON_INFORMATION, this);
    else
        box("Export Complete.\n\n" + count + " hands exported.", "Export Complete", wxOK | wxICON_INFORMATION, this);
}
