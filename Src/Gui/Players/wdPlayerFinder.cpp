#include "Gui/Players/wdPlayerFinder.h"

#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "Players/Player.h"
#include "HandHistory/Input/SiteInterface.h"
#include "HandHistory/Input/SiteInterfaceManager.h"

namespace
{
wdPlayerFinder::ModalHook& modalHook()
{
    static wdPlayerFinder::ModalHook hook;
    return hook;
}
}

wdPlayerFinder::wdPlayerFinder(wxWindow* parent, bool makeActive)
    : wxDialog(parent, wxID_ANY, "Search for Player", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
    , m_makeActive(makeActive)
{
    m_nameField = new wxTextCtrl(this, wxID_ANY);
    m_sites = new wxChoice(this, wxID_ANY);
    for (int i = 0; i < SiteInterfaceManager::sm_inst.getInterfaceCount(false); ++i)
    {
        SiteInterface* site = SiteInterfaceManager::sm_inst.getInterface(i);
        m_sites->Append(site->getSiteDisplayName(), reinterpret_cast<void*>(static_cast<intptr_t>(site->getSiteID())));
    }
    if (m_sites->GetCount() > 0)
        m_sites->SetSelection(0);

    auto* fields = new wxFlexGridSizer(2, 5, 5);
    fields->AddGrowableCol(1);
    fields->Add(new wxStaticText(this, wxID_ANY, "Player Name:"), 0, wxALIGN_CENTER_VERTICAL);
    fields->Add(m_nameField, 1, wxEXPAND);
    fields->Add(new wxStaticText(this, wxID_ANY, "Poker Site:"), 0, wxALIGN_CENTER_VERTICAL);
    fields->Add(m_sites, 1, wxEXPAND);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(fields, 1, wxEXPAND | wxALL, 10);
    sizer->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 7);
    SetSizerAndFit(sizer);
    SetSize(wxSize(std::max(GetSize().x, 350), GetSize().y));
    CentreOnParent();
}

wdPlayerFinder::~wdPlayerFinder() = default;

wdPlayerFinder::ModalHook wdPlayerFinder::setModalHook(ModalHook hook)
{
    std::swap(modalHook(), hook);
    return hook;
}

void wdPlayerFinder::choose(int siteId, const wxString& name)
{
    m_siteId = siteId;
    m_name = name;
}

int wdPlayerFinder::ShowModal()
{
    if (modalHook())
    {
        const int code = modalHook()(*this);
        finish(code);
        return code;
    }
    const int code = wxDialog::ShowModal();
    if (code == wxID_OK)
    {
        const int selected = m_sites->GetSelection();
        const wxString name = m_nameField->GetValue().Strip(wxString::both);
        if (selected == wxNOT_FOUND || name.IsEmpty())
            return wxID_CANCEL;
        choose(static_cast<int>(reinterpret_cast<intptr_t>(m_sites->GetClientData(static_cast<unsigned>(selected)))),
               name);
    }
    finish(code);
    return code;
}

void wdPlayerFinder::finish(int code)
{
    if (code == wxID_OK && m_makeActive && !m_name.IsEmpty())
        Player::inst()->setActivePlayer(m_name, m_siteId);
}
