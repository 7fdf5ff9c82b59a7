#pragma once

#include "Core/Array.h"
#include "Gui/WindowDialog.h"

class wxListBox;

// "ICM Quiz Advanced Opponent Parameters": the set of opponent models an ICM quiz draws its
// opponents from. Every loaded model on the left, the set on the right; a model may be in
// the set more than once, which makes it drawn more often.
class wdICMTestParamsOppModelAdv : public WindowDialog
{
    wxDECLARE_EVENT_TABLE();

public:
    enum
    {
        ID_LEFT_ARROW = 8842,
        ID_RIGHT_ARROW = 8843,
        ID_MODELS = 8845,
        ID_SET = 8846,
    };
    static constexpr int kMaxSetSize = 20;

    // The set is only read.
    wdICMTestParamsOppModelAdv(wxWindow* parent, Array<wxString> set);
    ~wdICMTestParamsOppModelAdv() override;

    // The set as it stands, in its order; a new array.
    Array<wxString> getSelections() const;

    void listInputDClick(wxCommandEvent& event);
    void listOutputDClick(wxCommandEvent& event);
    void btnRightArrow(wxCommandEvent& event);
    void btnLeftArrow(wxCommandEvent& event);

    wxListBox* modelList() const { return m_lstModels; }
    wxListBox* setList() const { return m_lstSet; }

private:
    // Appends the model to the set unless it is full.
    void addToSet(const wxString& name);

    wxListBox* m_lstModels = nullptr;
    wxListBox* m_lstSet = nullptr;
};
