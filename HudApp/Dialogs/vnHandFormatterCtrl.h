#pragma once

#include <mutex>
#include <vector>

#include <wx/panel.h>

class wxHtmlWindow;
class wxMenu;
class CHF_HandHistoryInfoExecutor;

// The hand view of the HUD's viewer: the forum, clipboard and raw copy buttons, which send
// the hand to the main program (request 14, modes 0, 1 and 2) rather than copy it here,
// an options button with the display option "Show Hand History Text"
// ("HandFormatting"/"DisplayHandHistory"), and an HTML view that shows either the hand
// text as the site wrote it, one table row per line, or the hand formatted by the
// program's HTML hand formatter (following the "Display..." switches of
// "HandFormatting").
class vnHandFormatterCtrl : public wxPanel
{
public:
    enum
    {
        ID_COPY_FORUM = 10290,
        ID_COPY_CLIPBOARD = 10291,
        ID_COPY_RAW = 10292,
        ID_OPTIONS = 10293,
        ID_SHOW_HAND_HISTORY = 10303,
    };

    vnHandFormatterCtrl(wxWindow* parent, wxWindowID id);
    ~vnHandFormatterCtrl() override;

    // Shows a hand. From another thread the hand is handed to the GUI thread, where it is
    // shown with an empty second text.
    void setHandHistoryInfo(const wxString& hand, const wxString& second);
    void btnCopyForum(wxCommandEvent& event);
    void btnCopyClipboard(wxCommandEvent& event);
    void btnCopyRaw(wxCommandEvent& event);
    void btnOptions(wxCommandEvent& event);
    // Flips "Show Hand History Text" and shows the current hand again.
    void menuShowHandHistory(wxCommandEvent& event);
    // The options menu the options button pops up; the caller owns it.
    wxMenu* createOptionsMenu() const;

    // The hand the copy buttons send, and the page the view shows.
    const wxString& getHandText() const { return m_text; }
    const wxString& getPage() const { return m_page; }
    // The page of the site's own hand text, one table row per line; empty when the hand
    // holds none.
    static wxString rawPage(const wxString& hand);

private:
    friend class CHF_HandHistoryInfoExecutor;
    void copy(uint8_t mode);
    void delivered(CHF_HandHistoryInfoExecutor* executor);

    wxHtmlWindow* m_html = nullptr;
    // What the copy buttons send (the formatter's texts) ...
    wxString m_text;
    wxString m_second;
    // ... and the hand an option change shows again.
    wxString m_currentHand;
    wxString m_currentSecond;
    wxString m_page;
    std::mutex m_mutex;
    std::vector<CHF_HandHistoryInfoExecutor*> m_pending;
};
