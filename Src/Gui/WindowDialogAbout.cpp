#include "Gui/WindowDialogAbout.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/html/htmlcell.h>
#include <wx/html/htmlwin.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "Core/BitmapManager.h"
#include "Core/CoreHooks.h"
#include "Core/FileFunctions.h"
#include "Core/Log.h"
#include "Core/Settings/Options.h"

wxBEGIN_EVENT_TABLE(WindowDialogAbout, WindowDialog)
    EVT_HTML_LINK_CLICKED(wxID_ANY, WindowDialogAbout::winLink)
wxEND_EVENT_TABLE()

namespace
{
const char* const kDefaultSilkUrl = "http://www.famfamfam.com/lab/icons/silk/";
const char* const kDefaultIcons8Url = "https://icons8.com/";

bool isWebAddress(const wxString& url)
{
    return url.StartsWith("http://") || url.StartsWith("https://");
}
}

void WindowDialogAbout::display()
{
    auto* dialog = new WindowDialogAbout();
    dialog->ShowModal();
    dialog->Destroy();
}

WindowDialogAbout::WindowDialogAbout()
    : WindowDialog(nullptr, "About Velvane", false, false, false, true, false, false)
{
    const wxString logoPath = Options::getDataDirectory() + "/Images/logo_vn.png";
    const wxBitmap logo = BitmapManager::inst().getBitmap("logo_vn.png");
    const int logoWidth = logo.IsOk() ? logo.GetWidth() : 0;

    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    const wxString background = wxString::Format("rgb(%d,%d,%d)", face.Red(), face.Green(), face.Blue());
    const wxString fontFace = GetFont().GetFaceName();

    m_page = "<html><body bgcolor='" + background + "'><font face='" + fontFace + "' size='6'><center><img src='" +
             logoPath + "'/></center><br><br><center><b>Velvane</b><br><font face='" + fontFace +
             "' size='4'><b>Version 4.18.14</b><br><br>";
    m_page += "Copyright &copy; 2025 the makers of Velvane.<br>";
    m_page += "All rights reserved.<br>";
    m_page += "<br>Icons by <a href='" + Options::getString("General", "SilkIconsUrl", kDefaultSilkUrl) +
              "'>Silk Icon Set</a> and <a href='" + Options::getString("General", "Icons8Url", kDefaultIcons8Url) +
              "'>Icons8</a></center></font></body></html>";

    m_html = new wxHtmlWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHW_SCROLLBAR_AUTO);
    m_html->SetPage(m_page);
    const int htmlWidth = logoWidth + 30;
    m_html->SetMinSize(wxSize(htmlWidth, std::max(280, laidOutPageHeight(htmlWidth))));

    const wxString licences = wxReadFile(Options::getDataDirectory() + "/Docs/Licenses.txt");
    auto* label = new wxStaticText(this, wxID_ANY, "Velvane uses the following open-source software and libraries:");
    auto* text = new wxTextCtrl(this, wxID_ANY, licences, wxDefaultPosition, wxDefaultSize,
                                wxTE_MULTILINE | wxTE_READONLY);
    text->SetMinSize(wxSize(std::max(logoWidth, licenceBoxWidth(text, licences)), 150));
    auto* ok = new wxButton(this, wxID_OK, "&OK");

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_html, 0, wxEXPAND, 0);
    sizer->AddSpacer(5);
    sizer->Add(label, 0, wxLEFT, 10);
    sizer->Add(text, 1, wxEXPAND | wxALL, 5);
    sizer->Add(ok, 0, wxALIGN_CENTER_HORIZONTAL | wxBOTTOM, 15);
    SetSizerAndFit(sizer);

    // On a screen too low for the whole page the view gives up the excess and scrolls
    // instead, with room for its scroll bar so that the logo still fits across. The
    // excess is taken from what the layout asks for: the toolkit may already have cut
    // the dialog to the screen, at the expense of the licence box.
    const int excess =
        ClientToWindowSize(sizer->GetMinSize()).GetHeight() - wxGetClientDisplayRect().GetHeight();
    if (excess > 0)
    {
        const wxSize shown = m_html->GetMinSize();
        m_html->SetMinSize(wxSize(shown.GetWidth() + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, m_html),
                                  std::max(280, shown.GetHeight() - excess)));
        Fit();
    }
    Centre(wxBOTH);
}

WindowDialogAbout::~WindowDialogAbout() = default;

int WindowDialogAbout::laidOutPageHeight(int viewWidth) const
{
    wxHtmlContainerCell* page = m_html->GetInternalRepresentation();
    if (!page)
        return 0;
    // The view lays its page out leaving room for a vertical scroll bar before it knows
    // whether one is needed; that narrower layout is the taller one.
    const wxSize border = m_html->GetWindowBorderSize();
    page->Layout(viewWidth - border.GetWidth() - wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, m_html));
    return page->GetHeight() + border.GetHeight();
}

int WindowDialogAbout::licenceBoxWidth(wxTextCtrl* box, const wxString& licences)
{
    // The licence file is wrapped by hand; a box narrower than its longest line breaks
    // every long line again into ragged halves.
    int longest = 0;
    for (const wxString& line : wxSplit(licences, '\n', '\0'))
        longest = std::max(longest, box->GetTextExtent(line).GetWidth());
    // The toolkit adds the box's frame, margins and scroll bar to the text's width.
    const int wanted = box->GetSizeFromTextSize(longest).GetWidth();
    return std::min(wanted, wxGetClientDisplayRect().GetWidth() - 40);
}

void WindowDialogAbout::winLink(wxHtmlLinkEvent& event)
{
    const wxString target = event.GetLinkInfo().GetHref();
    if (!isWebAddress(target))
        return;
    logMessage("WindowDialogAbout", "Launch Browser: " + target);
    CoreHooks::openUrl(target);
}
