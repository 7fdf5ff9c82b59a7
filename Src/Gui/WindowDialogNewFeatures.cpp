#include "Gui/WindowDialogNewFeatures.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statline.h>

#include "Core/Settings/GuiOptions.h"
#include "Core/Settings/Options.h"
#include "Gui/Controls/vnHtmlWindowFull.h"

namespace
{
const char* const kDefaultAddress = "https://www.velvane.com/newfeatures/vn4/";
constexpr int kDefaultWidth = 760;
constexpr int kDefaultVersion = 41814;

wxString sizeKey(int version)
{
    return wxString::Format("DialogNewFeatures.%d", version);
}
}

WindowDialogNewFeatures::Description WindowDialogNewFeatures::description()
{
    Description d;
    d.address = Options::getString("General", "NewFeaturesUrl", kDefaultAddress);
    d.width = Options::getInteger("General", "NewFeaturesWidth", kDefaultWidth);
    d.version = Options::getInteger("General", "NewFeaturesVersion", kDefaultVersion);
    return d;
}

void WindowDialogNewFeatures::run(const Description& d)
{
    auto* dialog = new WindowDialogNewFeatures(d.address, d.width, d.version);
    dialog->ShowModal();
    dialog->Destroy();
}

void WindowDialogNewFeatures::display()
{
    run(description());
}

void WindowDialogNewFeatures::displayIfNew()
{
    const Description d = description();
    if (d.version == 0 || d.width == 0 || d.address.empty())
        return;
    const wxString key = wxString::Format("%d", d.version);
    if (GuiOptions::getBoolean("NewFeaturesShown", key, false))
        return;
    // Written first: a crash while the page shows must not bring it back at every start.
    GuiOptions::setBoolean("NewFeaturesShown", key, true);
    run(d);
}

WindowDialogNewFeatures::WindowDialogNewFeatures(const wxString& address, int width, int version)
    : WindowDialog(nullptr, "New Features", true, false, false, true, false, false)
    , m_version(version)
{
    m_page = new vnHtmlWindowFull(this, wxID_ANY, address);
    m_page->SetMinSize(wxSize(width + 30, 400));

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_page, 1, wxEXPAND | wxALL, 3);
    sizer->AddSpacer(5);
    sizer->Add(new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL), 0, wxEXPAND, 0);
    sizer->AddSpacer(10);
    sizer->Add(new wxButton(this, wxID_OK, "&Close"), 0, wxALIGN_CENTER_HORIZONTAL | wxBOTTOM, 10);
    SetSizerAndFit(sizer);
    m_fittedWidth = GetSize().GetWidth();

    GuiOptions::applyWindowSize(sizeKey(version), this);
    SetMaxSize(wxSize(m_fittedWidth, wxDefaultCoord));
    // A size stored by an older layout may be wider than the page needs now.
    if (GetSize().GetWidth() > m_fittedWidth)
        SetSize(m_fittedWidth, GetSize().GetHeight());
    CentreOnScreen(wxBOTH);
}

WindowDialogNewFeatures::~WindowDialogNewFeatures() = default;

void WindowDialogNewFeatures::postProcess()
{
    GuiOptions::saveWindowSize(sizeKey(m_version), this);
}
