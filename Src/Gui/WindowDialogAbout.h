#pragma once

#include "Gui/WindowDialog.h"

class wxHtmlLinkEvent;
class wxHtmlWindow;
class wxTextCtrl;

// The About box of the Help menu: the logo, name and version with the icon credits, and
// below them the licences of the open-source software the program ships with
// (Data/Docs/Licenses.txt). Web links open in the user's browser and the box stays;
// other link targets are ignored. GUI thread only.
class WindowDialogAbout : public WindowDialog
{
    wxDECLARE_EVENT_TABLE();

public:
    // Builds the box, runs it modally and destroys it.
    static void display();

    WindowDialogAbout();
    ~WindowDialogAbout() override;

    wxHtmlWindow* getHtmlView() const { return m_html; }
    // The page the HTML view shows.
    const wxString& getPage() const { return m_page; }

private:
    void winLink(wxHtmlLinkEvent& event);
    // The height the view needs to show its whole page at the given width.
    int laidOutPageHeight(int viewWidth) const;
    // The width at which the box shows each line of the licence text on one line, at
    // most the screen's.
    static int licenceBoxWidth(wxTextCtrl* box, const wxString& licences);

    wxHtmlWindow* m_html = nullptr;
    wxString m_page;
};
