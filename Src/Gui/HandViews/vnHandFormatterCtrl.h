#pragma once

#include <mutex>
#include <vector>

#include <wx/panel.h>

#include "Core/SmartPointer.h"
#include "Gui/HandViews/vnHandFormatter.h"

class wxHtmlWindow;
class wxMenu;
class CHF_HandHistoryInfoExecutor;

// The hand view: copy buttons (plain text, forum markup, the site's own text) and an
// Options button above an HTML view of the hand. The Options menu toggles the display
// settings (the view is rendered again at once) and the copy settings (read by the next
// copy) of the group "HandFormatting".
class vnHandFormatterCtrl : public wxPanel
{
public:
    enum
    {
        ID_COPY_FORUM = 10290,
        ID_COPY_CLIPBOARD = 10291,
        ID_COPY_RAW = 10292,
        ID_OPTIONS = 10293,
        ID_HIDE_PLAYERS = 10294,
        ID_HIDE_RESULTS = 10295,
        ID_RESULTS_IN_SPOIL = 10296,
        ID_INCLUDE_NOTES = 10297,
        ID_EXPORT_STATS = 10298,
        ID_INCLUDE_RAKE = 10299,
        ID_DISPLAY_HIDE_PLAYERS = 10300,
        ID_DISPLAY_HIDE_RESULTS = 10301,
        ID_DISPLAY_MASK_PLAYERS = 10302,
        ID_DISPLAY_SMALL_CARDS = 10304,
        ID_DISPLAY_CHIPS_IN_BB = 10305,
        ID_DISPLAY_RAKE = 10306,
    };

    vnHandFormatterCtrl(wxWindow* parent, int id);
    ~vnHandFormatterCtrl() override;

    void init();
    // Shows the hand. Any thread: from another thread the hand is handed to the GUI
    // thread and shown there with an empty database name.
    void setHandHistoryInfo(const wxString& hand, const wxString& database);

    void btnCopyForum(wxCommandEvent& event);
    void btnCopyClipboard(wxCommandEvent& event);
    void btnCopyRaw(wxCommandEvent& event);
    void btnCopyOptions(wxCommandEvent& event);
    void menuHidePlayers(wxCommandEvent& event);
    void menuHideResults(wxCommandEvent& event);
    void menuShowResultsInSpoil(wxCommandEvent& event);
    void menuIncludeNotes(wxCommandEvent& event);
    void menuExportStats(wxCommandEvent& event);
    void menuIncludeRake(wxCommandEvent& event);
    void menuDisplayHidePlayers(wxCommandEvent& event);
    void menuDisplayHideResults(wxCommandEvent& event);
    void menuDisplayMaskPlayers(wxCommandEvent& event);
    void menuDisplaySmallCards(wxCommandEvent& event);
    void menuDisplayChipsInBB(wxCommandEvent& event);
    void menuDisplayRake(wxCommandEvent& event);

    // The Options menu as the button pops it up, check marks set; the caller owns it.
    wxMenu* createOptionsMenu() const;
    // The page the view shows, and the hand and database the buttons act on.
    const wxString& getPage() const { return m_page; }
    const vnHandFormatter& getFormatter() const { return *formatter; }

private:
    friend class CHF_HandHistoryInfoExecutor;
    void delivered(CHF_HandHistoryInfoExecutor* executor);
    void toggle(const char* key, bool defaultValue, bool render);

    wxHtmlWindow* html = nullptr;
    SmartPointer<vnHandFormatter> formatter;
    wxString hand;
    wxString database;
    wxString m_page;
    std::mutex m_pendingLock;
    std::vector<CHF_HandHistoryInfoExecutor*> m_pending;

    wxDECLARE_CLASS(vnHandFormatterCtrl);
    wxDECLARE_EVENT_TABLE();
};
