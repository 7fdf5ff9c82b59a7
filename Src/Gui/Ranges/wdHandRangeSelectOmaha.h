/*
 * Declares the dialog that edits one Omaha range through checkboxes, combos and a manual text
 * field. Range text goes in through the constructor or setControlsFromString and comes out of
 * getRange, with Params as the form in between. After presetting controls through the getters or
 * setControlsFromString, call updateControlState, because changes made from code do not in general
 * trigger the handlers. The static members are shared by all open dialogs of this class, the
 * controls are not.
 */
#pragma once

#include <wx/hyperlink.h>
#include <wx/timer.h>

#include "Gui/WindowDialog.h"
#include "Ranges/OmahaRange.h"

class vnComboBox;
class vnTextCtrl;
class wxCheckBox;
class wxCheckListBox;
class wxSlider;
class wxStaticBitmap;
class wxStaticText;
class wxTextCtrl;

// "Omaha Hand Range Selector": one Omaha range block built from categories, with the share
// of all Omaha hands the current settings select. The range language, the hand table and
// the selection are the static operations of OmahaRange, reached through this class too.
class wdHandRangeSelectOmaha : public WindowDialog, public OmahaRange
{
    wxDECLARE_EVENT_TABLE();

public:
    // Ties the timer made in the constructor to its entry in the event table; both must use this
    // id.
    static constexpr int ID_TIMER_REFRESH = 10439;

    // The range is taken by value because the constructor normalises it in place. An empty range
    // leaves the default settings.
    wdHandRangeSelectOmaha(wxWindow* parent, wxString range, const wxString& game);
    ~wdHandRangeSelectOmaha() override;

    // Answers false to refuse the OK button, after telling the user why.
    bool permitOkay() override;
    virtual void onTimerRefresh(wxTimerEvent& event);

    void setControlsFromString(const wxString& range);
    void updateControlState();
    // Overwrites the whole object, so nothing set in it beforehand survives.
    void fillParamsFromControls(Params& params);
    wxString getRange();

    // The controls, for the tests and the callers that preset them.
    wxSlider* getSlider() const { return m_sldPct; }
    wxTextCtrl* getPctText() const { return m_txtPct; }
    wxCheckBox* getRundownBox() const { return m_chkRundown; }
    vnComboBox* getRundownRank() const { return m_cmbRundownRank; }
    wxCheckBox* getRundownBetter() const { return m_chkRundownBetter; }
    wxCheckListBox* getRundownTypes() const { return m_lstRundown; }
    wxCheckBox* getAnyPairs() const { return m_chkAnyPair; }
    wxCheckBox* getPairRankBox() const { return m_chkPairRank; }
    vnComboBox* getPairRank() const { return m_cmbPairRank; }
    wxCheckBox* getPairBetter() const { return m_chkPairBetter; }
    wxCheckBox* getNoTrips() const { return m_chkNoTrips; }
    wxCheckBox* getDoubleSuited() const { return m_chkDbl; }
    vnComboBox* getDblSuit1() const { return m_cmbDblSuit1; }
    wxCheckBox* getDblRankBox1() const { return m_chkDblRank1; }
    vnComboBox* getDblRank1() const { return m_cmbDblRank1; }
    wxCheckBox* getDblBetter1() const { return m_chkDblBetter1; }
    vnComboBox* getDblSuit2() const { return m_cmbDblSuit2; }
    wxCheckBox* getDblRankBox2() const { return m_chkDblRank2; }
    vnTextCtrl* getManualText() const { return m_txtManual; }
    wxStaticBitmap* getWarningIcon() const { return m_bmpWarning; }
    wxStaticText* getPctLabel() const { return m_lblPct; }

    // Public, unlike the other change handlers, so it can be called without a real drag of the
    // slider.
    void sldReleased(wxScrollEvent& event);

private:
    void chkChanged(wxCommandEvent& event);
    void cmbChanged(wxCommandEvent& event);
    void txtChanged(wxCommandEvent& event);
    void sldChanged(wxCommandEvent& event);
    void hlClicked(wxHyperlinkEvent& event);

    // Label and index rules for the combos: fillRankCombo and setRank must agree on firstRank,
    // while getRankOf reads the label and needs none.
    static void fillRankCombo(vnComboBox* combo, int firstRank, bool high);
    static void fillSuitCombo(vnComboBox* combo);
    static void setRank(vnComboBox* combo, int firstRank, int rank);
    static int getRankOf(vnComboBox* combo);
    static int getSuitOf(vnComboBox* combo);

    // Selects the points used for the percentages, so it is set before the first calculation and
    // stays the same afterwards.
    wxString m_game;
    // The controls are child windows, which wxWidgets destroys together with the dialog, so the
    // destructor does not delete them.
    wxSlider* m_sldPct = nullptr;
    wxTextCtrl* m_txtPct = nullptr;
    wxCheckBox* m_chkRundown = nullptr;
    vnComboBox* m_cmbRundownRank = nullptr;
    wxCheckBox* m_chkRundownBetter = nullptr;
    wxCheckListBox* m_lstRundown = nullptr;
    wxCheckBox* m_chkAnyPair = nullptr;
    wxCheckBox* m_chkPairRank = nullptr;
    vnComboBox* m_cmbPairRank = nullptr;
    wxCheckBox* m_chkPairBetter = nullptr;
    wxCheckBox* m_chkNoTrips = nullptr;
    wxCheckBox* m_chkAnySuited = nullptr;
    wxCheckBox* m_chkRainbow = nullptr;
    wxCheckBox* m_chkMono = nullptr;
    vnComboBox* m_cmbMonoSuit = nullptr;
    wxCheckBox* m_chkMonoRank = nullptr;
    vnComboBox* m_cmbMonoRank = nullptr;
    wxCheckBox* m_chkMonoBetter = nullptr;
    wxCheckBox* m_chkDbl = nullptr;
    vnComboBox* m_cmbDblSuit1 = nullptr;
    wxCheckBox* m_chkDblRank1 = nullptr;
    vnComboBox* m_cmbDblRank1 = nullptr;
    wxCheckBox* m_chkDblBetter1 = nullptr;
    vnComboBox* m_cmbDblSuit2 = nullptr;
    wxCheckBox* m_chkDblRank2 = nullptr;
    vnComboBox* m_cmbDblRank2 = nullptr;
    wxCheckBox* m_chkDblBetter2 = nullptr;
    wxCheckBox* m_chkFd = nullptr;
    vnComboBox* m_cmbFdSuit = nullptr;
    vnComboBox* m_cmbFdRank = nullptr;
    wxCheckBox* m_chkFdBetter = nullptr;
    wxCheckBox* m_chkDp = nullptr;
    vnComboBox* m_cmbDpRank1 = nullptr;
    wxCheckBox* m_chkDpBetter1 = nullptr;
    vnComboBox* m_cmbDpRank2 = nullptr;
    wxCheckBox* m_chkDpBetter2 = nullptr;
    vnTextCtrl* m_txtManual = nullptr;
    wxStaticBitmap* m_bmpWarning = nullptr;
    wxStaticText* m_lblPct = nullptr;
    // Not a window, so the dialog owns it and deletes it itself.
    wxTimer* m_timer = nullptr;
    // Starts as true, so events raised while the constructor is still creating controls cannot
    // reach a null pointer in updateControlState.
    bool m_building = true;

    static wxTimer* m_timerRefresh;
    static uint32_t sm_ticks;
};
