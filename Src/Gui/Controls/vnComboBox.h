#pragma once

#include <wx/ctrlsub.h>
#include <wx/font.h>

#include "Gui/Controls/vnComboBoxPaint.h"

// The program's combo boxes: a thin owner window holding one painted inner combo box
// (vnComboBoxPaint) that always fills it. The owner takes a free id; the caller's id and
// style go to the inner combo box, so its selection, text and enter events carry the
// caller's id and reach the owner's parent through the owner. Sizers see a best size of
// 50 pixels by the toolkit's combo height, whatever the items. The item operations are
// forwarded to the inner combo box, which owns the items' client data.
// GUI thread only.
class vnComboBox : public wxControlWithItems
{
    wxDECLARE_DYNAMIC_CLASS_NO_COPY(vnComboBox);
    wxDECLARE_EVENT_TABLE();

public:
    vnComboBox(wxWindow* parent, int id, long style = wxCB_DROPDOWN | wxCB_READONLY);
    ~vnComboBox() override;

    unsigned int GetCount() const override;
    // Empty for an index at or beyond the count.
    wxString GetString(unsigned int n) const override;
    void SetString(unsigned int n, const wxString& text) override;
    // An index at or beyond the count selects nothing.
    void SetSelection(int n) override;
    int GetSelection() const override;
    // Read-only: selects the first item equal to the text ignoring case; no match
    // changes nothing. Editable: the text becomes the field's text.
    virtual void SetValue(const wxString& text);
    virtual wxString GetValue() const;
    void Clear() override;
    void Delete(unsigned int n);
    int FindString(const wxString& text, bool caseSensitive = false) const override;

    void Fit() override;
    void SetFocus() override;

    // The inner combo box takes the owner's size again (after a refill).
    void fixSize();
    vnComboBoxPaint* getCombo() const { return m_combo; }

protected:
    wxSize DoGetBestSize() const override;
    void DoSetItemClientData(unsigned int n, void* data) override;
    void* DoGetItemClientData(unsigned int n) const override;
    void DoDeleteOneItem(unsigned int n) override;
    int DoInsertItems(const wxArrayStringsAdapter& items, unsigned int pos, void** clientData,
                      wxClientDataType type) override;
    void DoClear() override;

private:
    vnComboBox() = default;
    void winSize(wxSizeEvent& event);

    wxComboBoxPublicAccess* m_combo = nullptr;
    wxSize m_bestSize;

    static wxFont sm_defaultFont;
    static wxSize sm_defaultSize;
};

// The combo box whose items carry icons. Items leave it only through Delete and Clear.
class vnBitmapComboBox : public wxControlWithItems
{
    wxDECLARE_DYNAMIC_CLASS_NO_COPY(vnBitmapComboBox);
    wxDECLARE_EVENT_TABLE();

public:
    vnBitmapComboBox(wxWindow* parent, int id, long style = wxCB_DROPDOWN | wxCB_READONLY);
    ~vnBitmapComboBox() override;

    using wxItemContainer::Append;
    // Appends the item with its client data (owned by the inner combo box) and, when
    // valid, its bitmap; returns its index.
    int Append(const wxString& text, const wxBitmap& bitmap, wxClientData* data);

    unsigned int GetCount() const override;
    wxString GetString(unsigned int n) const override;
    void SetString(unsigned int n, const wxString& text) override;
    void SetSelection(int n) override;
    virtual void SetValue(const wxString& text);
    int GetSelection() const override;
    void Clear() override;
    void Delete(unsigned int n);
    int FindString(const wxString& text, bool caseSensitive = false) const override;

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
    vnBitmapComboBox() = default;
    void winSize(wxSizeEvent& event);

    wxBitmapComboBoxPublicAccess* m_combo = nullptr;
    wxSize m_bestSize;

    static wxFont sm_defaultFont;
    static wxSize sm_defaultSize;
};

namespace vnComboBoxes
{
// The first index whose text equals the text, exactly or ignoring case; -1 for none.
int findString(const wxItemContainerImmutable& items, const wxString& text, bool caseSensitive);
// Selects the first item of a read-only combo box equal to the text ignoring case.
void selectValue(vnComboBoxPaint* combo, const wxString& text);
}
