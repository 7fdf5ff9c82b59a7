#pragma once

#include <functional>

#include <wx/listctrl.h>
#include <wx/timer.h>

#include "Core/SmartPointer.h"
#include "Gui/WindowDialog.h"

class Connection;
class vnReportCtrl;
class vnTextCtrl;

// "Search for Player": the user types part of a screen name, the dialog searches the
// active database as he types (500 ms after the last keystroke, on its own connection and
// without waiting for it) and lists the players that are no alias of another, with their
// site's icon. OK, or activating a row, chooses the active row's player; with `setActive`
// he becomes the active player. GUI thread only.
class wdPlayerFinder : public WindowDialog
{
public:
    wdPlayerFinder(wxWindow* parent, bool setActive);
    ~wdPlayerFinder() override;

    // Leaves that player (on that site only) out of the results; set before showing.
    void setExcludePlayer(const wxString& name, int siteId);

    // With a modal hook installed the hook answers instead of the user: it may call
    // choose and returns the id the dialog ends with.
    int ShowModal() override;

    // The chosen player, after ShowModal returned wxID_OK; empty and -1 otherwise.
    wxString m_selectedName;
    int m_selectedSiteId = -1;
    int getSiteId() const { return m_selectedSiteId; }
    const wxString& getPlayerName() const { return m_selectedName; }
    void choose(int siteId, const wxString& name);

    // Answers the modal run in place of the user (tests). Returns the hook it replaces.
    using ModalHook = std::function<int(wdPlayerFinder& finder)>;
    static ModalHook setModalHook(ModalHook hook);

    // One tick of the search timer, as the timer gives it.
    void tick();
    bool isTimerRunning() const { return m_tmrSearch.IsRunning(); }
    // The number of statements started, and the last one.
    int searchesStarted() const { return m_searches; }
    const wxString& lastStatement() const { return m_lastStatement; }
    vnTextCtrl* searchCtrl() const { return m_txtSearch; }
    vnReportCtrl* results() const { return m_rptPlayers; }

    // The search statement for a text (empty exclusion: none).
    static wxString searchStatement(const wxString& text, const wxString& excludeName, int excludeSiteId);

protected:
    void postProcess() override;

private:
    void txtChange(wxCommandEvent& event);
    void tmrSearch(wxTimerEvent& event);
    void rptActivate(wxListEvent& event);
    bool usable() const;

    vnTextCtrl* m_txtSearch = nullptr;
    vnReportCtrl* m_rptPlayers = nullptr;
    wxTimer m_tmrSearch;
    wxString m_lastSearch;
    SmartPointer<Connection> m_connection;
    wxString m_excludeName;
    int m_excludeSiteId = -1;
    bool m_setActive;
    bool m_textChanged = false;
    int m_searches = 0;
    wxString m_lastStatement;
};
