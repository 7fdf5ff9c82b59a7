#pragma once

#include <wx/panel.h>

#include "Gui/WindowDialog.h"

class vnConfigPanelPrefSeatCombo;
class wxCheckBox;

// The replayer's preferred-seat panel: the table picture of a size, on which the user
// clicks the seat where the hero is put, and the "Enabled" box beside the size choice.
// A picked seat is stored at once (and ticks or clears "Enabled"); the box itself is
// stored by applyPrefSeatButton. GUI thread.
class vnReplayerOptions : public wxPanel
{
public:
    static constexpr int ID_ENABLED = 10282;

    vnReplayerOptions(wxWindow* parent, int tableSize, double scale);

    // Stores the "Enabled" box as "PrefSeatEnabled".
    void applyPrefSeatButton();
    // The slot of the preferred-seat item's seat signal.
    static void prefSeatChanged(int tableSize, int seat);

    wxCheckBox* getEnabledBox() const { return m_enabled; }
    vnConfigPanelPrefSeatCombo* getSeatPanel() const { return m_seats; }

private:
    vnConfigPanelPrefSeatCombo* m_seats = nullptr;
    wxCheckBox* m_enabled = nullptr;
};

// "Configure Replayer Preferred Seat": the panel above OK and Cancel. OK stores the
// "Enabled" box; Cancel puts back every seat picked since the panel was built.
class wdReplayerOptions : public WindowDialog
{
public:
    wdReplayerOptions(wxWindow* parent, int tableSize);

    void processOkay() override;
    void processCancel() override;

    vnReplayerOptions* getPanel() const { return m_panel; }

private:
    vnReplayerOptions* m_panel = nullptr;
};
