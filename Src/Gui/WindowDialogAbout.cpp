#include "Gui/WindowDialogAbout.h"

#include <wx/button.h>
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
    m_html->SetMinSize(wxSize(logoWidth + 30, 280));

    const wxString licences = wxReadFile(Options::getDataDirectory() + "/Docs/Licenses.txt");
    auto* label = new wxStaticText(this, wxID_ANY, "Velvane uses the following open-source software and libraries:");
    auto* text = new wxTextCtrl(this, wxID_ANY, licences, wxDefaultPosition, wxDefaultSize,
                                wxTE_MULTILINE | wxTE_READONLY);
    text->SetMinSize(wxSize(logoWidth, 150));
    auto* ok = new wxButton(this, wxID_OK, "&OK");

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_html, 0, wxEXPAND, 0);
    sizer->AddSpacer(5);
    sizer->Add(label, 0, wxLEFT, 10);
    sizer->Add(text, 1, wxEXPAND | wxALL, 5);
    sizer->Add(ok, 0, wxALIGN_CENTER_HORIZONTAL | wxBOTTOM, 15);
    SetSizerAndFit(sizer);
    Centre(wxBOTH);
}

WindowDialogAbout::~WindowDialogAbout() = default;

void WindowDialogAbout::winLink(wxHtmlLinkEvent& event)
{
    const wxString target = event.GetLinkInfo().GetHref();
    if (!isWebAddress(target))
        return;
    logMessage("WindowDialogAbout", "Launch Browser: " + target);
    CoreHooks::openUrl(target);
}
