#pragma once

#include <functional>

#include "Core/Array.h"
#include "Core/Signals.h"
#include "Gui/WindowDialog.h"

class vnStatList;

// "Choose a Statistic": the statistics of one section in a searchable tree, with OK and
// Cancel. Without a signal a double-clicked statistic (or OK on a selected one) ends the
// dialog and the caller reads `m_stat`; with a signal every double-clicked statistic is
// handed on at once and the dialog stays open, OK then delivering the selection unless it
// is the one just handed on. GUI thread only.
class wdHudStatSelector : public WindowDialog
{
public:
    // `percentageOnly` lists only the section's percentage statistics, `includeUnusable`
    // also those the HUD cannot show (grouped columns); `extra` names are listed besides.
    wdHudStatSelector(wxWindow* parent, const wxString& section, Signal_1<const wxString&>* signal,
                      bool percentageOnly, bool includeUnusable, const Array<wxString>& extra);
    ~wdHudStatSelector() override;

    // Runs the dialog modally (the program shows it; tests answer it); the end code.
    using RunFn = std::function<int(wdHudStatSelector& dialog)>;
    static RunFn setRunner(RunFn runner);
    static int run(wdHudStatSelector& dialog);

    void statSelected(vnStatList* list, const wxString& section, const wxString& name);
    void postProcess() override;

    vnStatList* m_statList = nullptr;
    // The chosen statistic once the dialog ended; empty when nothing (more) was chosen.
    wxString m_stat;

private:
    Signal_1<const wxString&>* m_signal = nullptr;
    SlotContainer m_slots;
};
