#pragma once

#include <vector>

#include <wx/bitmap.h>
#include <wx/ctrlsub.h>

#include "Core/Array.h"
#include "Gui/Controls/vnComboBoxPaint.h"

// A drop-down list whose items are checked and unchecked one click at a time. The inner
// combo box's item 0 is the summary ("No " or "<count> " followed by the caption, with a
// status icon) and stays selected; the caller's items follow from index 1. The owner
// keeps every item's check state and icons; both are bounded by the items the inner
// combo box holds, which shrink on Clear while the icon lists keep their old length.
// GUI thread only.
class vnComboCheckBox : public wxControlWithItems
{
    wxDECLARE_DYNAMIC_CLASS_NO_COPY(vnComboCheckBox);
    wxDECLARE_EVENT_TABLE();

public:
    vnComboCheckBox(wxWindow* parent, int id, const wxBitmap& statusBitmap, const wxString& caption);
    ~vnComboCheckBox() override;

    void setBitmaps(int index, const wxBitmap& unchecked, const wxBitmap& checked);
    void setChecked(int index, bool checked);
    void setStatusBitmaps(const wxBitmap& someChecked, const wxBitmap& noneChecked);
    Array<wxString> getSelections() const;
    bool isChecked(int index) const;

    unsigned int GetCount() const override;
    wxString GetString(unsigned int n) const override;
    void SetString(unsigned int n, const wxString& text) override;
    void SetSelection(int n) override;
    virtual void SetValue(const wxString& text);
    int GetSelection() const override;
    // Removes the caller's items, leaving the summary.
    void Clear() override;
    void Delete(unsigned int n);
    void Fit() override {}

    vnComboBoxPaint* getCombo() const { return m_combo; }

protected:
    wxSize DoGetBestSize() const override;
    void DoSetItemClientData(unsigned int n, void* data) override;
    void* DoGetItemClientData(unsigned int n) const override;
    void DoDeleteOneItem(unsigned int) override {}
    int DoInsertItems(const wxArrayStringsAdapter& items, unsigned int pos, void** clientData,
                      wxClientDataType type) override;
    void DoClear() override {}

private:
    vnComboCheckBox() = default;
    void winSize(wxSizeEvent& event);
    void cmbChanged(wxCommandEvent& event);

    void updateSummary();
    void showMark(int index);
    void appendSummary();
    // Inside both the check states and the inner combo box's items.
    bool validItem(int index) const;

    wxBitmapComboBoxPublicAccess* m_combo = nullptr;
    wxSize m_bestSize;
    wxBitmap m_someChecked;
    wxBitmap m_noneChecked;
    wxString m_caption;
    int m_checkedCount = 0;
    std::vector<bool> m_checks;
    std::vector<wxBitmap> m_unchecked;
    std::vector<wxBitmap> m_checked;

    static wxBitmap sm_checkOff;
    static wxBitmap sm_checkOn;
    static wxFont sm_defaultFont;
    static wxSize sm_defaultSize;
};
