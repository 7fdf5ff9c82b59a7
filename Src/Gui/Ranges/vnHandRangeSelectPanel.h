#pragma once

#include <wx/panel.h>
#include <wx/slider.h>

#include "Core/Array.h"
#include "Core/Signals.h"
#include "Ranges/RangeModelManager.h"

class RMEHoleCardToggleButton;
class vnComboBox;
class vnRangeSelectPanel;
class vnTextCtrl;
class wxStaticText;
class wxTextCtrl;

// A hold'em range as a value: the model that orders the hands, the include and exclude
// percentages (the band exclude < p <= include of the hands' cumulative percentages), and
// the hands that were selected when the record was taken ("AA,AKs,AKo"; empty when none or
// when the record was made from percentages only). The record shares its model with the
// model list, so the model stays alive and in place for as long as the record exists.
struct HandRangeSelection
{
    RangeModelPtr model;
    double pct = 0;
    double pctExclude = 0;
    wxString descs;
};

// A horizontal slider whose mouse wheel moves it by 2 and reports the move as a drag.
class vnSlider : public wxSlider
{
    wxDECLARE_EVENT_TABLE();

public:
    vnSlider(wxWindow* parent, int id, int value, int minValue, int maxValue, const wxSize& size);
    void mouseWheel(wxMouseEvent& event);
};

// The panel on which the user picks hold'em starting hands: the 13 x 13 grid of cells, the
// model chooser, the "Include" slider and box (the strongest N percent of all hands in the
// model's order), optionally the "Exclude" slider and box, a box for range text
// ("22+,A2s+,KTo+"), the share of all combinations selected, and optionally the group bar.
// Without range models the panel stays empty and isValid is false. GUI thread only.
class vnHandRangeSelectPanel : public wxPanel
{
    wxDECLARE_EVENT_TABLE();

public:
    enum
    {
        ID_INCLUDE_SLIDER = 6000,
        ID_EXCLUDE_SLIDER = 6001,
        ID_MODEL = 6003,
        ID_SELECTION = 6007,
        ID_INCLUDE_BOX = 6008,
        ID_EXCLUDE_BOX = 6009
    };

    explicit vnHandRangeSelectPanel(wxWindow* parent);
    vnHandRangeSelectPanel(wxWindow* parent, int modelIndex, double include, double exclude, bool lockMethod,
                           bool showExclude, bool showGroupSelect, int minSelected, bool readOnly);
    vnHandRangeSelectPanel(wxWindow* parent, const HandRangeSelection& selection, bool lockMethod, bool showExclude,
                           bool showGroupSelect, int minSelected, bool readOnly);
    ~vnHandRangeSelectPanel() override;

    // Applies an include/exclude band to the grid (values clamped to 0..100).
    void setRange(double include, double exclude, bool moveSliders, bool writeBoxes);
    // Recomputes the share label and, when asked, rewrites the selection box from the grid.
    void updatePercentage(bool writeSelectionText);
    void panelRefresh();

    wxString getStringSelectedDescs() const;
    // The panel's own record, with descs set to the selected hands.
    HandRangeSelection& getRangeSelection();
    Array<wxString> getArrStringSelectedDescs() const;
    // LookupManager::getCardPairIndex of each selected hand, in grid order.
    Array<int> getArrIntSelectedDescs() const;
    // The hands of the current band, exclude < p <= include.
    wxString getStringSliderDescs() const;
    // With reset, deselects everything and sets the sliders and boxes to 0 first; then
    // selects each listed hand (texts longer than 3 characters are skipped).
    void setDescs(const Array<wxString>& hands, bool reset);
    int countSelected() const;
    bool isValid() const { return m_valid; }
    int getMinSelected() const { return m_minSelected; }

    // Controls, for the owners and tests.
    const Array<RMEHoleCardToggleButton*>& getCells() const { return m_cells; }
    vnRangeSelectPanel* getGroupBar() const { return m_groupBar; }
    wxStaticText* getPercentLabel() const { return m_label; }
    vnTextCtrl* getSelectionBox() const { return m_selectionBox; }
    vnComboBox* getModelChooser() const { return m_chooser; }
    vnSlider* getIncludeSlider() const { return m_include; }
    vnSlider* getExcludeSlider() const { return m_exclude; }
    wxTextCtrl* getIncludeBox() const { return m_includeBox; }
    wxTextCtrl* getExcludeBox() const { return m_excludeBox; }

private:
    void init(int modelIndex, double include, double exclude, bool lockMethod, bool showExclude,
              bool showGroupSelect, const wxString& descs);
    void setCellPercentages();

    void sldrTrack(wxScrollEvent& event);
    void sldrTrackExclude(wxScrollEvent& event);
    void toggle(wxCommandEvent& event);
    void cmbMethod(wxCommandEvent& event);
    void txtSelection(wxCommandEvent& event);
    void onKeyDownInclude(wxCommandEvent& event);
    void onKeyDownExclude(wxCommandEvent& event);

    Array<RMEHoleCardToggleButton*> m_cells;
    HandRangeSelection m_selection;
    wxStaticText* m_label = nullptr;
    vnTextCtrl* m_selectionBox = nullptr;
    vnComboBox* m_chooser = nullptr;
    vnSlider* m_include = nullptr;
    wxTextCtrl* m_includeBox = nullptr;
    wxTextCtrl* m_excludeBox = nullptr;
    vnSlider* m_exclude = nullptr;
    vnRangeSelectPanel* m_groupBar = nullptr;
    bool m_busy = false;
    bool m_valid = false;
    int m_minSelected = 0;
    bool m_readOnly = false;
    SlotContainer m_slots;
};
