/*
 * Wraps a painted combo box in an owner window that behaves like the item control itself. The
 * constructors create the owner, measure the toolkit's font and size once per class with a
 * throwaway control, then build the inner combo box at zero size; the owner's size event later
 * stretches it. Item calls on the owner go to the inner combo box, so the items live in one place,
 * and both classes search through the helpers in vnComboBoxes.
 */
#include "Gui/Controls/vnComboBox.h"

#include <wx/combo.h>

wxFont vnComboBox::sm_defaultFont;
wxSize vnComboBox::sm_defaultSize;
wxFont vnBitmapComboBox::sm_defaultFont;
wxSize vnBitmapComboBox::sm_defaultSize;

wxIMPLEMENT_DYNAMIC_CLASS(vnComboBox, wxControlWithItems);
wxIMPLEMENT_DYNAMIC_CLASS(vnBitmapComboBox, wxControlWithItems);

wxBEGIN_EVENT_TABLE(vnComboBox, wxControlWithItems)
    EVT_SIZE(vnComboBox::winSize)
wxEND_EVENT_TABLE()

wxBEGIN_EVENT_TABLE(vnBitmapComboBox, wxControlWithItems)
    EVT_SIZE(vnBitmapComboBox::winSize)
wxEND_EVENT_TABLE()

int vnComboBoxes::findString(const wxItemContainerImmutable& items, const wxString& text, bool caseSensitive)
{
    // Runs upwards, so the first of several equal items wins: in "red", "Red" the text "RED" gives
    // 0 when case is ignored, while "Red" gives 1 when case counts.
    for (unsigned int i = 0; i < items.GetCount(); ++i)
    {
        if (items.GetString(i).IsSameAs(text, caseSensitive))
            return static_cast<int>(i);
    }
    return wxNOT_FOUND;
}

void vnComboBoxes::selectValue(vnComboBoxPaint* combo, const wxString& text)
{
    if (!(combo->GetWindowStyle() & wxCB_READONLY))
    {
        combo->SetValue(text);
        return;
    }
    const int found = findString(*combo, text, false);
    if (found != wxNOT_FOUND)
        combo->SetSelection(found);
}

namespace
{
template <typename Probe>
void measureDefaults(wxWindow* owner, wxFont& font, wxSize& size)
{
    // A valid font doubles as the mark that the measuring is done, so font and size have to be set
    // together; later controls of the class reuse both.
    if (font.IsOk())
        return;
    auto* probe = new Probe(owner, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0);
    font = probe->GetFont();
    size = probe->GetSize();
    probe->Destroy();
}

template <typename Inner>
Inner* createInner(wxWindow* owner, int id, long style, const wxFont& font, const wxSize& best)
{
    auto* combo = new Inner(owner, id, style);
    combo->SetFont(font);
    combo->Move(0, 0);
    combo->SetSize(wxSize(0, 0));
    combo->SetMinSize(best);
    return combo;
}
}

// ---- vnComboBox -----------------------------------------------------------------------

vnComboBox::vnComboBox(wxWindow* parent, int id, long style)
{
    Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "control");
    SetWindowStyle(wxBORDER_NONE);
    measureDefaults<wxGenericComboCtrl>(this, sm_defaultFont, sm_defaultSize);
    m_bestSize = wxSize(50, sm_defaultSize.y);
    m_combo = createInner<wxComboBoxPublicAccess>(this, id, style, sm_defaultFont, m_bestSize);
}

vnComboBox::~vnComboBox() = default;

unsigned int vnComboBox::GetCount() const
{
    return m_combo->GetCount();
}

wxString vnComboBox::GetString(unsigned int n) const
{
    return n < m_combo->GetCount() ? m_combo->GetString(n) : wxString();
}

void vnComboBox::SetString(unsigned int n, const wxString& text)
{
    m_combo->SetString(n, text);
}

void vnComboBox::SetSelection(int n)
{
    // The sign is tested before the cast, since a negative number would become a huge unsigned
    // one. With three items 2 is passed on, while 3 and -5 both become wxNOT_FOUND.
    m_combo->SetSelection(n >= 0 && static_cast<unsigned int>(n) < m_combo->GetCount() ? n : wxNOT_FOUND);
}

int vnComboBox::GetSelection() const
{
    return m_combo->GetSelection();
}

void vnComboBox::SetValue(const wxString& text)
{
    vnComboBoxes::selectValue(m_combo, text);
}

wxString vnComboBox::GetValue() const
{
    return m_combo->GetValue();
}

void vnComboBox::Clear()
{
    m_combo->Clear();
    // The toolkit does not let one container mix client objects and untyped pointers, so the kind
    // is forgotten with the items and the next fill may choose either.
    SetClientDataType(wxClientData_None);
}

// Hides the toolkit's Delete, which is not virtual; a call through a base class pointer arrives at
// DoDeleteOneItem instead. Both end in the inner Delete, which also frees a client object the item
// holds.
void vnComboBox::Delete(unsigned int n)
{
    m_combo->Delete(n);
}

int vnComboBox::FindString(const wxString& text, bool caseSensitive) const
{
    return vnComboBoxes::findString(*this, text, caseSensitive);
}

void vnComboBox::Fit()
{
    // Fits the inner combo box alone, so it may not fill the owner until fixSize or the next size
    // event stretches it again.
    m_combo->Fit();
}

void vnComboBox::SetFocus()
{
    m_combo->SetFocus();
}

wxSize vnComboBox::DoGetBestSize() const
{
    return m_bestSize;
}

void vnComboBox::DoSetItemClientData(unsigned int n, void* data)
{
    m_combo->DoSetItemClientData(n, data);
}

void* vnComboBox::DoGetItemClientData(unsigned int n) const
{
    return m_combo->DoGetItemClientData(n);
}

void vnComboBox::DoDeleteOneItem(unsigned int n)
{
    m_combo->Delete(n);
}

int vnComboBox::DoInsertItems(const wxArrayStringsAdapter& items, unsigned int pos, void** clientData,
                              wxClientDataType type)
{
    // The owner answers the toolkit's client-data queries, so it must know the kind the
    // inner combo box holds; the objects themselves belong to the inner combo box.
    if (type != wxClientData_None)
        SetClientDataType(type);
    return m_combo->DoInsertItems(items, pos, clientData, type);
}

void vnComboBox::DoClear()
{
    m_combo->Clear();
}

void vnComboBox::fixSize()
{
    // Create can send a size event before the inner combo box exists.
    if (!m_combo)
        return;
    const wxSize size = GetSize();
    m_combo->SetSize(size);
    m_combo->SetMinSize(size);
    Refresh(true);
}

void vnComboBox::winSize(wxSizeEvent&)
{
    fixSize();
}

// ---- vnBitmapComboBox -----------------------------------------------------------------

vnBitmapComboBox::vnBitmapComboBox(wxWindow* parent, int id, long style)
{
    Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "control");
    SetWindowStyle(wxBORDER_NONE);
    // Measures the toolkit's bitmap combo box, not the generic one, so the height can differ from
    // that of vnComboBox; each class keeps its own pair of statics.
    measureDefaults<wxBitmapComboBox>(this, sm_defaultFont, sm_defaultSize);
    m_bestSize = wxSize(50, sm_defaultSize.y);
    m_combo = createInner<wxBitmapComboBoxPublicAccess>(this, id, style, sm_defaultFont, m_bestSize);
}

vnBitmapComboBox::~vnBitmapComboBox()
{
    if (m_combo)
    {
        // From the last item to the first, so a removal does not shift an index still to come:
        // three items go 2, 1, 0, and an empty box starts at -1 and skips the loop. The inner
        // window is still alive here, because the toolkit destroys child windows in the base
        // destructor, after this body.
        for (int i = static_cast<int>(m_combo->GetCount()) - 1; i >= 0; --i)
            m_combo->Delete(static_cast<unsigned int>(i));
    }
}

int vnBitmapComboBox::Append(const wxString& text, const wxBitmap& bitmap, wxClientData* data)
{
    // This ends in DoInsertItems below, which makes the bitmap slot; the bitmap has to come
    // afterwards, as SetItemBitmap ignores an index without a slot.
    const int n = wxItemContainer::Append(text, data);
    if (n >= 0 && bitmap.IsOk())
        m_combo->SetItemBitmap(static_cast<unsigned int>(n), bitmap);
    return n;
}

unsigned int vnBitmapComboBox::GetCount() const
{
    return m_combo->GetCount();
}

wxString vnBitmapComboBox::GetString(unsigned int n) const
{
    return n < m_combo->GetCount() ? m_combo->GetString(n) : wxString();
}

void vnBitmapComboBox::SetString(unsigned int n, const wxString& text)
{
    m_combo->SetString(n, text);
}

void vnBitmapComboBox::SetSelection(int n)
{
    m_combo->SetSelection(n >= 0 && static_cast<unsigned int>(n) < m_combo->GetCount() ? n : wxNOT_FOUND);
}

void vnBitmapComboBox::SetValue(const wxString& text)
{
    vnComboBoxes::selectValue(m_combo, text);
}

int vnBitmapComboBox::GetSelection() const
{
    return m_combo->GetSelection();
}

void vnBitmapComboBox::Clear()
{
    m_combo->Clear();
    SetClientDataType(wxClientData_None);
}

void vnBitmapComboBox::Delete(unsigned int n)
{
    m_combo->Delete(n);
}

int vnBitmapComboBox::FindString(const wxString& text, bool caseSensitive) const
{
    return vnComboBoxes::findString(*this, text, caseSensitive);
}

wxSize vnBitmapComboBox::DoGetBestSize() const
{
    return m_bestSize;
}

void vnBitmapComboBox::DoSetItemClientData(unsigned int n, void* data)
{
    m_combo->DoSetItemClientData(n, data);
}

void* vnBitmapComboBox::DoGetItemClientData(unsigned int n) const
{
    return m_combo->DoGetItemClientData(n);
}

int vnBitmapComboBox::DoInsertItems(const wxArrayStringsAdapter& items, unsigned int pos, void** clientData,
                                    wxClientDataType type)
{
    // A plain item leaves the recorded kind alone, so adding one after items with client data does
    // not make the owner forget theirs.
    if (type != wxClientData_None)
        SetClientDataType(type);
    return m_combo->DoInsertItems(items, pos, clientData, type);
}

void vnBitmapComboBox::winSize(wxSizeEvent& event)
{
    if (!m_combo)
        return;
    m_combo->SetSize(event.GetSize());
    m_combo->SetMinSize(event.GetSize());
    Refresh(true);
}
