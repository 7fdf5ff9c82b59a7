#include "Gui/Icm/ICMPopEdit.h"

// A first shape of the pop-up: created hidden, does nothing yet.

wdICMPopEdit::wdICMPopEdit(wxWindow* parent, ICMPopEditOwner* owner)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_SIMPLE | wxCLIP_CHILDREN), m_owner(owner)
{
    Hide();
}

wdICMPopEdit::~wdICMPopEdit() = default;

void wdICMPopEdit::init(wxWindow*, const wxPoint&, int player)
{
    m_activePlayer = player;
}

void wdICMPopEdit::setActivePlayer(int player)
{
    m_activePlayer = player;
}

void wdICMPopEdit::setHeroText(int, const wxString&) {}
void wdICMPopEdit::evalStarted() {}
void wdICMPopEdit::evalDone() {}
void wdICMPopEdit::errMessage(const wxString&) {}
void wdICMPopEdit::setGauge(int) {}

void wdICMPopEdit::reset()
{
    m_activePlayer = -1;
}
