/*
 * Shows a statistic list with OK and Cancel and leaves the choice in m_stat. A double-click
 * arrives in statSelected through the list's signal, while OK is evaluated in postProcess, which
 * reads the list's selection afresh. In signal mode m_stat also remembers the name emitted last,
 * so that OK doesn't deliver it twice.
 */
#include "Gui/Hud/wdHudStatSelector.h"

#include <wx/button.h>
#include <wx/sizer.h>

#include "Gui/Controls/vnStatList.h"

wdHudStatSelector::wdHudStatSelector(wxWindow* parent, const wxString& section, Signal_1<const wxString&>* signal,
                                     bool percentageOnly, bool includeUnusable, const Array<wxString>& extra)
    : WindowDialog(parent, "Choose a Statistic", true, false, false, true, false, false)
    , m_signal(signal)
{
    m_statList = new vnStatList(this, wxID_ANY, section, includeUnusable,
                                vnStatList::STYLE_SEARCH | vnStatList::STYLE_SECTION_BOX | vnStatList::STYLE_ESSENTIAL |
                                    vnStatList::STYLE_HINT,
                                Array<wxString>(), extra, percentageOnly);
    m_slots.addSlot(m_statList->sigStatSelected.connect(
        new Slot_3_MemFunc<wdHudStatSelector, vnStatList*, const wxString&, const wxString&>(
            &m_statList->sigStatSelected, this, &wdHudStatSelector::statSelected)));

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, wxID_OK, "&OK"), 1, wxALL | wxEXPAND, 3);
    buttons->Add(new wxButton(this, wxID_CANCEL, "&Cancel"), 1, wxALL | wxEXPAND, 3);
    auto* box = new wxBoxSizer(wxVERTICAL);
    box->Add(m_statList, 1, wxALL | wxEXPAND, 10);
    box->Add(buttons, 0, wxLEFT | wxRIGHT | wxBOTTOM | wxEXPAND, 7);
    SetSizer(box);
    SetSize(400, 450);
    Centre();
}

wdHudStatSelector::~wdHudStatSelector() = default;

namespace
{
// A function-local static is constructed on first use, so a runner can be installed at any time,
// even during static initialisation.
wdHudStatSelector::RunFn& runnerHook()
{
    static wdHudStatSelector::RunFn fn;
    return fn;
}
} // namespace

// Returns the runner it replaces, so a caller can put that one back afterwards; an empty one
// restores ShowModal.
wdHudStatSelector::RunFn wdHudStatSelector::setRunner(RunFn runner)
{
    RunFn previous = runnerHook();
    runnerHook() = std::move(runner);
    return previous;
}

int wdHudStatSelector::run(wdHudStatSelector& dialog)
{
    if (runnerHook())
        return runnerHook()(dialog);
    return dialog.ShowModal();
}

void wdHudStatSelector::statSelected(vnStatList*, const wxString&, const wxString& name)
{
    m_stat = name;
    if (m_signal)
        m_signal->emit(name);
    else
        EndModal(wxID_OK);
}

void wdHudStatSelector::postProcess()
{
    if (GetReturnCode() != wxID_OK)
        return;
    // With a signal, double-clicking A and then pressing OK on A clears m_stat, as A was already
    // emitted; OK on B returns B. Without a signal the selection is taken as it is.
    const wxString selected = m_statList->getSelectedStat();
    if (m_signal && selected == m_stat)
        m_stat.clear();
    else
        m_stat = selected;
}
