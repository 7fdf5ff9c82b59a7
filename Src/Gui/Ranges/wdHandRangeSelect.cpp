/*
 * Wraps a hand range panel in a dialog and answers questions about the chosen range. Both
 * constructors load the range models first, then build m_panel and call layout; if loading fails,
 * m_panel stays null. The getters here go through isValid and fall back to a neutral value, so
 * they can be called on a dialog that has no panel. postProcess acts only when the return code is
 * wxID_OK.
 */
#include "Gui/Ranges/wdHandRangeSelect.h"

#include <wx/button.h>
#include <wx/sizer.h>

#include "Core/Log.h"
#include "Core/MessageBox.h"

wdHandRangeSelect::wdHandRangeSelect(wxWindow* parent, int modelIndex, double include, double exclude,
                                     bool lockMethod, bool showExclude, bool showGroupSelect, int minSelected,
                                     bool readOnly)
    : WindowDialog(parent, "Hand Range Selector", false, false, false, true, false, false)
    , m_minSelected(minSelected)
{
    // Returning here leaves m_panel null and the dialog without sizer or buttons, which is why
    // callers ask isValid before showing it.
    if (!RangeModelManager::g_inst.init())
        return;
    m_panel = new vnHandRangeSelectPanel(this, modelIndex, include, exclude, lockMethod, showExclude,
                                         showGroupSelect, minSelected, readOnly);
    layout();
}

wdHandRangeSelect::wdHandRangeSelect(wxWindow* parent, const HandRangeSelection& selection, bool lockMethod,
                                     bool showExclude, bool showGroupSelect, int minSelected, bool readOnly)
    : WindowDialog(parent, "Hand Range Selector", false, false, false, true, false, false)
    , m_minSelected(minSelected)
{
    if (!RangeModelManager::g_inst.init())
        return;
    m_panel = new vnHandRangeSelectPanel(this, selection, lockMethod, showExclude, showGroupSelect, minSelected,
                                         readOnly);
    layout();
}

// Uses m_panel, so the constructors call it last. The panel has proportion 1 and takes the spare
// height, while the button row keeps its own. The standard ids let wxDialog end the dialog and set
// the return code that postProcess reads.
void wdHandRangeSelect::layout()
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(m_panel, 1, wxEXPAND | wxALL, 3);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, wxID_OK, "&OK"), 0, wxALL, 2);
    buttons->Add(new wxButton(this, wxID_CANCEL, "&Cancel"), 0, wxALL, 2);
    column->Add(buttons, 0, wxALIGN_CENTER | wxALL, 3);
    SetSizerAndFit(column);
    CentreOnScreen();
}

bool wdHandRangeSelect::isValid() const
{
    // The null test must come first, as the panel may not exist.
    return m_panel && m_panel->isValid();
}

double wdHandRangeSelect::getRangePct()
{
    return isValid() ? m_panel->getRangeSelection().pct : 0;
}

double wdHandRangeSelect::getRangePctExclude()
{
    return isValid() ? m_panel->getRangeSelection().pctExclude : 0;
}

int wdHandRangeSelect::getMethod()
{
    // The temporary selection lives until the end of the full expression, so the raw model pointer
    // stays valid during the lookup.
    return isValid() ? RangeModelManager::g_inst.findIndexByModel(m_panel->getRangeSelection().model.get()) : -1;
}

HandRangeSelection wdHandRangeSelect::getRangeSelection()
{
    return isValid() ? m_panel->getRangeSelection() : HandRangeSelection();
}

wxString wdHandRangeSelect::getStringSelectedDescs() const
{
    return isValid() ? m_panel->getStringSelectedDescs() : wxString();
}

wxString wdHandRangeSelect::getStringSliderDescs() const
{
    return isValid() ? m_panel->getStringSliderDescs() : wxString();
}

wxColour wdHandRangeSelect::getRangeColor()
{
    if (!isValid())
        return wxColour();
    // Even a valid panel may return a selection without a model; the answer is then a default
    // wxColour, for which IsOk() is false.
    const RangeModelPtr model = m_panel->getRangeSelection().model;
    return model ? model->getColour() : wxColour();
}

void wdHandRangeSelect::setDescs(const Array<wxString>& hands, bool reset)
{
    if (!isValid())
        return;
    m_panel->setDescs(hands, reset);
    m_panel->panelRefresh();
}

void wdHandRangeSelect::postProcess()
{
    if (GetReturnCode() != wxID_OK || !isValid())
        return;
    const int count = m_panel->countSelected();
    logMessage("wdHandRangeSelect::postProcess",
               wxString::Format("%d selected: %s", count, m_panel->getStringSelectedDescs()));
    // With a minimum of 1 the text says "description", from 2 on "descriptions". This step only
    // informs the user and leaves the return code as it is.
    if (count < m_minSelected)
        wxMessageBoxVN3(wxString::Format("You must select at least %d hand description%s.", m_minSelected,
                                         m_minSelected >= 2 ? "s" : ""),
                        "Error", wxOK | wxICON_ERROR, this, false, 4, 0, "&OK", "&Cancel", "&Yes", "&No");
}
