#pragma once

// The purge dialog: removes cash sessions or tournaments, with all of their hands, from
// one database, picked on the Sessions and Tournaments pages or by the criteria of the
// Advanced page. After the deletes it brings the cache of every affected player up to
// date, removes the data left without use, vacuums when the user agrees and reports.
// Everything runs on the GUI thread under application-modal progress displays; each item
// is deleted in its own transaction by the connection manager, so a cancelled or failed
// run keeps what it purged before.
#include <memory>

#include "Core/Array.h"
#include "Core/SmartPointer.h"
#include "Gui/Database/DatabaseSelectionPages.h"
#include "Gui/WindowDialog.h"

class Connection;
class vnButtonBar;
class wxProgressDialog;

class wdDatabasePurge : public WindowDialog
{
    wxDECLARE_EVENT_TABLE();

public:
    static void open(wxWindow* parent, const wxString& database);

    wdDatabasePurge(wxWindow* parent, const wxString& database);
    ~wdDatabasePurge() override;

    void btnPurge(wxCommandEvent& event);
    void btnPurgeTny(wxCommandEvent& event);
    void btnAdvPurge(wxCommandEvent& event);
    void btnAdvTnyPurge(wxCommandEvent& event);
    void btnHideTny(wxCommandEvent& event);
    void btnChangePlayer(wxCommandEvent& event);

    bool confirmPurge(const wxString& what);
    void purgeFinalize(SmartPointer<Connection>& connection, Array<wxString>& errors);
    void purgeUpdate(double percentage);

    DatabaseSelectionPages& pages() { return *m_pages; }
    vnButtonBar* pageBar() const { return m_bar; }

private:
    // The item loop, the cache update and the finalisation; the errors in order.
    Array<wxString> purgeRun(SmartPointer<Connection>& connection, const Array<int>& ids, bool tournament,
                             const wxString& progressText);
    void pagePurge(bool tournament);
    void advancedPurge(bool tournament);
    // Whether "&Observed Only" may go on: refused, with a box, while no player is active.
    bool observedOnlyAllowed(bool checked, wxString& player, int& siteId);
    void refresh(bool tournament);

    wxString m_database;
    vnButtonBar* m_bar = nullptr;
    std::unique_ptr<DatabaseSelectionPages> m_pages;
    wxProgressDialog* m_cacheProgress = nullptr;
};
