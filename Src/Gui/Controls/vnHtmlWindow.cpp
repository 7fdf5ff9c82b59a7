/*
 * Turns plain text into a themed page and routes clicked links. setPage passes the text through
 * makePage and gives the result to the toolkit. OnLinkClicked sends web addresses to launchBrowser
 * and emits other targets through signalLinkClicked. The launcher is shared by all panels and can
 * be replaced at run time.
 */
#include "Gui/Controls/vnHtmlWindow.h"

#include <wx/settings.h>
#include <wx/utils.h>

#include "Core/Log.h"

namespace
{
vnHtmlWindow::BrowserLauncher& browserLauncher()
{
    static vnHtmlWindow::BrowserLauncher launcher;
    return launcher;
}
}

vnHtmlWindow::vnHtmlWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                           const wxString& name)
    : wxHtmlWindow(parent, id, pos, size, style, name)
{
    SetFonts(GetFont().GetFaceName(), "Courier New", nullptr);
}

vnHtmlWindow::~vnHtmlWindow() = default;

void vnHtmlWindow::setFilteredByStyle()
{
    SetStandardFonts(11, GetFont().GetFaceName(), "Courier New");
}

wxString vnHtmlWindow::makePage(const wxString& text, int flags)
{
    if (text.Lower().Contains("<html"))
        return text;

    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    const wxString background = wxString::Format("rgb(%d,%d,%d)", face.Red(), face.Green(), face.Blue());

    wxString body = text;
    // Centring is applied first, so both flags together give <i><center>text</center></i>.
    if (flags & PAGE_CENTER)
        body = "<center>" + body + "</center>";
    if (flags & PAGE_ITALIC)
        body = "<i>" + body + "</i>";
    // Only the colour goes through Format. The text is joined on afterwards, so a percent sign in
    // it is not read as a conversion.
    return wxString::Format("<html><body link='rgb(0,88,0)' bgcolor='%s'>", background) + body + "</body></html>";
}

void vnHtmlWindow::setPage(const wxString& text, int flags)
{
    SetPage(makePage(text, flags));
}

wxSize vnHtmlWindow::getInternalSize()
{
    const wxHtmlContainerCell* root = GetInternalRepresentation();
    // Null until the toolkit has parsed a page.
    if (!root)
        return GetSize();
    return wxSize(root->GetWidth(), root->GetHeight());
}

vnHtmlWindow::BrowserLauncher vnHtmlWindow::setBrowserLauncher(BrowserLauncher launcher)
{
    // After the swap the parameter holds the previous launcher, which is handed back so that a
    // caller can restore it.
    std::swap(launcher, browserLauncher());
    return launcher;
}

bool vnHtmlWindow::launchBrowser(const wxString& url)
{
    const BrowserLauncher& launcher = browserLauncher();
    if (launcher)
        return launcher(url);
    return wxLaunchDefaultBrowser(url);
}

void vnHtmlWindow::OnLinkClicked(const wxHtmlLinkInfo& link)
{
    const wxString target = link.GetHref();
    if (target.StartsWith("http://") || target.StartsWith("https://"))
    {
        logMessage("vnHtmlWindow", "Launch Browser: " + target);
        launchBrowser(target);
        return;
    }
    signalLinkClicked.emit(target);
}
