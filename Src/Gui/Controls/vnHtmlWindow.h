#pragma once

#include <functional>

#include <wx/html/htmlwin.h>

#include "Core/Signals.h"

// The program's HTML panel: a bare text is set into the program's page (dark green
// links on the button-face colour), preformatted text uses a fixed-width face, web links
// open in the user's browser and every other link target ("action:enable_community",
// mail links, ...) goes to the owner through signalLinkClicked. GUI thread only.
class vnHtmlWindow : public wxHtmlWindow
{
public:
    // Centre the text.
    static constexpr int PAGE_CENTER = 1;
    // Set the text in italics.
    static constexpr int PAGE_ITALIC = 2;

    vnHtmlWindow(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                 const wxSize& size = wxDefaultSize, long style = wxHW_DEFAULT_STYLE,
                 const wxString& name = "htmlWindow");
    ~vnHtmlWindow() override;

    // The standard fonts at base size 11 (the report pages' panels).
    void setFilteredByStyle();

    // Shows the text: unchanged when it holds "<html" anywhere (any case), otherwise
    // inside the program's page; `flags` combines PAGE_CENTER and PAGE_ITALIC.
    void setPage(const wxString& text, int flags = 0);

    // The page that setPage shows for the text: what the panel is given.
    static wxString makePage(const wxString& text, int flags);

    // The size of the laid-out page content, or the window's size without a page.
    wxSize getInternalSize();

    // The target of a clicked link that is not a web address.
    Signal_1<const wxString&> signalLinkClicked;

    // Opens a web address in the user's browser. Tests install their own to see what
    // would be opened; an empty function restores the toolkit's default browser.
    // Returns the one it replaces.
    using BrowserLauncher = std::function<bool(const wxString& url)>;
    static BrowserLauncher setBrowserLauncher(BrowserLauncher launcher);
    // Opens the address through the installed launcher.
    static bool launchBrowser(const wxString& url);

protected:
    void OnLinkClicked(const wxHtmlLinkInfo& link) override;
};
