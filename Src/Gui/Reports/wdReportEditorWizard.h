#pragma once

#include "Gui/WindowDialog.h"

class vnTextCtrl;
class wxBoxSizer;
class wxCheckBox;
class wxChoice;
class wxPanel;
class wxRadioButton;
class wxStaticText;
class wxButton;

// "Report Wizard": the two pages with which the user starts a new report of their own:
// its name, its type (player, all players or hand report), for player reports the
// grouping of the rows, and whether the common statistics are added. It returns the
// choices as texts and flags and adds nothing to any report. GUI thread only.
class wdReportEditorWizard : public WindowDialog
{
    wxDECLARE_EVENT_TABLE();

public:
    static constexpr int ID_NEXT = 9533;
    static constexpr int GROUPINGS = 10;

    wdReportEditorWizard(wxWindow* parent, const wxString& name, const wxString& section);

    // The name as typed.
    wxString getName() const;
    // "Player", "All Players" or "Hand".
    wxString getReportType() const;
    // "Player", "Stake", "Session", ... or a street followed by " Bet Size" or " 2Bet Size";
    // empty when no grouping is selected.
    wxString getReportGroupBy() const;
    bool addCommonStats() const;

    void btnNext(wxCommandEvent& event);
    void radChanged(wxCommandEvent& event);

    // For owners and tests.
    bool isGroupByPageShown() const;
    vnTextCtrl* getNameCtrl() const { return m_name; }
    wxRadioButton* getTypeButton(int index) const { return m_types[index]; }
    wxRadioButton* getGroupButton(int index) const { return m_groups[index]; }
    wxCheckBox* getCommonStatsBox() const { return m_common; }
    wxChoice* getStreetList() const { return m_streets; }
    wxStaticText* getStreetLabel() const { return m_streetLabel; }
    wxStaticText* getDescription() const { return m_description; }
    wxButton* getNextButton() const { return m_next; }

private:
    void createInfoPage(const wxString& name);
    void createGroupByPage();
    void update();

    wxString m_section;
    wxBoxSizer* m_sizer = nullptr;
    wxPanel* m_infoPage = nullptr;
    wxPanel* m_groupPage = nullptr;
    vnTextCtrl* m_name = nullptr;
    wxRadioButton* m_types[3] = {};
    wxCheckBox* m_common = nullptr;
    wxRadioButton* m_groups[GROUPINGS] = {};
    wxStaticText* m_description = nullptr;
    wxStaticText* m_streetLabel = nullptr;
    wxChoice* m_streets = nullptr;
    wxButton* m_next = nullptr;
    int m_streetGroup = -1;
};
