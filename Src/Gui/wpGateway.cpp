#include "Gui/wpGateway.h"

#include <wx/checkbox.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statline.h>

#include "Core/Buffer.h"
#include "Core/Digests.h"
#include "Core/Settings/GuiOptions.h"
#include "Core/Settings/ImportOptions.h"
#include "Core/Settings/Options.h"
#include "Gui/App.h"
#include "Gui/Controls/vnHtmlWindowFull.h"
#include "Gui/WindowMain.h"
#include "Net/Sha256.h"
#include "Net/Url.h"

namespace
{
const char* const kDefaultOrigin = "https://www.velvane.com";
// Shared with the community site; a setting so that it can be changed without a build.
const char* const kDefaultSigningSecret = "vN4cMty7Qe2xLp9R";
} // namespace

wxBEGIN_EVENT_TABLE(wpGateway, WindowPage)
    EVT_CHECKBOX(wpGateway::ID_OPEN_BY_DEFAULT, wpGateway::chkDefault)
wxEND_EVENT_TABLE()

wpGateway::wpGateway(wxWindow* parent, wxWindowID id)
    : WindowPage("WP-Gateway", parent, id, Array<wxString>(), false, false)
{
}

wpGateway::~wpGateway() = default;

bool wpGateway::openByDefault()
{
    return GuiOptions::getBoolean("Community", "OpenByDefault", true);
}

wxString wpGateway::generateGatewayUrl()
{
    const wxString origin = Options::getString("Community", "Origin", kDefaultOrigin, wxString());
    const wxString secret = Options::getString("Community", "SigningSecret", kDefaultSigningSecret, wxString());
    const wxString account = ImportOptions::cloudUserName();
    if (account.empty() || secret.empty())
        return origin;
    const wxString payload =
        "email=" + Url::encodeResourceExt(account) + "&version=" + wxString(App::version) + "&os=linux";
    wxString encoded = vnxBase64Encode(Buffer(payload));
    encoded.Replace("+", "-");
    encoded.Replace("/", "_");
    while (encoded.EndsWith("="))
        encoded.RemoveLast();
    return origin + "/community/login/" + encoded + "/" + vnxSha256Hex(encoded + secret);
}

wxWindow* wpGateway::createRightSide(wxWindow* parent)
{
    auto* outer = new wxPanel(parent, wxID_ANY);
    auto* inner = new wxPanel(outer, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_SUNKEN);
    auto* toolbar = new vnHtmlWindowToolbar(inner, wxID_ANY);
    auto* check = new wxCheckBox(inner, ID_OPEN_BY_DEFAULT, "Open Community When Velvane Starts");
    check->SetValue(openByDefault());
    m_web = new vnHtmlWindowFull(inner, wxID_ANY, generateGatewayUrl());
    m_web->setToolbar(toolbar);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(toolbar, 0, wxALL | wxALIGN_CENTER_VERTICAL, 1);
    row->AddStretchSpacer(1);
    row->Add(check, 0, wxALL | wxALIGN_CENTER_VERTICAL, 1);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(row, 0, wxEXPAND);
    column->Add(new wxStaticLine(inner, wxID_ANY), 0, wxEXPAND);
    column->Add(m_web, 1, wxEXPAND);
    inner->SetSizer(column);
    auto* fill = new wxBoxSizer(wxVERTICAL);
    fill->Add(inner, 1, wxEXPAND);
    outer->SetSizer(fill);
    return outer;
}

void wpGateway::loadControlBarItems(vnControlBar*)
{
}

void wpGateway::chkDefault(wxCommandEvent&)
{
    if (auto* check = dynamic_cast<wxCheckBox*>(FindWindow(ID_OPEN_BY_DEFAULT)))
        GuiOptions::setBoolean("Community", "OpenByDefault", check->GetValue());
}

void wpGateway::install()
{
    WindowMain::Services& services = WindowMain::services();
    auto previous = services.createPage;
    services.createPage = [previous](const wxString& kind, wxWindow* parent) -> WindowPage* {
        if (kind == "wpGateway")
            return new wpGateway(parent, wxID_ANY);
        return previous ? previous(kind, parent) : nullptr;
    };
}
