#pragma once

#include "Gui/Ranges/vnHandRangeSelectPanel.h"
#include "Gui/WindowDialog.h"

// The modal "Hand Range Selector": one range grid panel with OK and Cancel. Without range
// models there is no panel: isValid is false, the getters answer 0, 0, -1, an empty record
// and empty texts, and callers do not show the dialog. After OK the dialog logs the
// selection and tells the user when fewer than minSelected hands were chosen.
class wdHandRangeSelect : public WindowDialog
{
public:
    wdHandRangeSelect(wxWindow* parent, int modelIndex, double include, double exclude, bool lockMethod,
                      bool showExclude, bool showGroupSelect, int minSelected, bool readOnly);
    wdHandRangeSelect(wxWindow* parent, const HandRangeSelection& selection, bool lockMethod, bool showExclude,
                      bool showGroupSelect, int minSelected, bool readOnly);

    bool isValid() const;
    double getRangePct();
    double getRangePctExclude();
    int getMethod();
    HandRangeSelection getRangeSelection();
    wxString getStringSelectedDescs() const;
    wxString getStringSliderDescs() const;
    wxColour getRangeColor();
    void setDescs(const Array<wxString>& hands, bool reset);
    void updatePercentage(bool) {}

    vnHandRangeSelectPanel* getPanel() const { return m_panel; }

    void postProcess() override;

private:
    void layout();

    vnHandRangeSelectPanel* m_panel = nullptr;
    int m_minSelected = 0;
};
