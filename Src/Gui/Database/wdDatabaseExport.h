#pragma once

// The hand-history export dialog: writes the stored hands of one database as hand-history
// text files, one folder per site under a folder the user picks. The Sessions page writes
// one file per highlighted session, with the hands of every session that shares hand
// numbers with it. GUI thread; long loops run under a progress display the user can
// cancel. Every open, write and close is checked and a failure named in the errors box.
#include <functional>
#include <memory>
#include <mutex>

#include <wx/datetime.h>
#include <wx/ffile.h>

#include "Core/SmartPointer.h"
#include "Gui/Database/DatabaseExportFiles.h"
#include "Gui/Database/DatabaseSelectionPages.h"
#include "Gui/WindowDialog.h"

class Connection;
class vnButtonBar;

class wdDatabaseExport : public WindowDialog
{
    wxDECLARE_EVENT_TABLE();

public:
    static void open(wxWindow* parent, const wxString& database);

    // The folder dialog ("Choose Directory to Export"): true with the chosen folder. The
    // toolkit's dialog unless replaced; returns the one it replaces.
    using FolderChooser = std::function<bool(wxWindow* parent, const wxString& start, wxString& chosen)>;
    static FolderChooser setFolderChooser(FolderChooser chooser);

    wdDatabaseExport(wxWindow* parent, const wxString& database);
    ~wdDatabaseExport() override;

    void btnExportCash(wxCommandEvent& event);
    void btnExportTny(wxCommandEvent& event);
    void btnAdvCashExport(wxCommandEvent& event);
    void btnAdvTnyExport(wxCommandEvent& event);
    void btnHideTny(wxCommandEvent& event);
    void btnChangePlayer(wxCommandEvent& event);

    // One tournament's hands file (when hands are given) and its summary: under the
    // folder's site folder as "T#<number> - <buy-in> - <year><day><month>.txt" and
    // "... - Summary.txt", or the summary alone into the caller's open file. The text form
    // is read back by the generic summary reader, the JSON form is an OTS document. False
    // when the tournament is not found, a hand cannot be read, or a file of its own cannot
    // be opened or written (then `error`, when given, names the file and the reason).
    // Holds m_cs throughout.
    static bool exportGenericSummary(SmartPointer<Connection> connection, const wxString& folder, int tourneyId,
                                     Array<int> hands, wxFFile* file, bool json, wxString* error = nullptr);
    // The base of a tournament's file names.
    static wxString summaryBaseName(const wxString& tourneyNumber, double buyin, double bounty, double fee,
                                    const wxString& symbol, const wxDateTime& start);
    static std::recursive_mutex m_cs;
    // Gives the hand lists' history export this summary writer (program start).
    static void installHandListSummaries();

    bool exportTournament(SmartPointer<Connection> connection, const wxString& folder, int tourney, wxString& error);

    // One session's file; false with the reason in `error`.
    bool exportSession(SmartPointer<Connection> connection, const wxString& folder, int session, wxString& error);

    // Every hand matching the Advanced page's cash or tournament criteria, in files of at
    // most the page's hands per file (at least 100), a new file at every change of site.
    void exportHands(bool tournament);

    DatabaseSelectionPages& pages() { return *m_pages; }

private:
    // Asks for the folder, starting at the remembered one; false when cancelled.
    bool chooseFolder(wxString& folder);

    wxString m_database;
    vnButtonBar* m_bar = nullptr;
    std::unique_ptr<DatabaseSelectionPages> m_pages;
    ExportRunNames m_names;
};
