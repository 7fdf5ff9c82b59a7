/*
 * Lets the user tick several entries of one combo box. Entry 0 is a summary with the count, and
 * the entries after it have a check state in m_checks under their index in the inner combo box.
 * Picking an entry reaches cmbChanged, which flips the state, changes the icon and the summary and
 * goes back to entry 0; setChecked sets a state from code without that jump. Both change
 * m_checkedCount together with the state, because the summary is built from the count alone.
 */
#include "Gui/Controls/vnComboCheckBox.h"

#include "Core/BitmapManager.h"

wxBitmap vnComboCheckBox::sm_checkOff;
wxBitmap vnComboCheckBox::sm_checkOn;
wxFont vnComboCheckBox::sm_defaultFont;
wxSize vnComboCheckBox::sm_defaultSize;

wxIMPLEMENT_DYNAMIC_CLASS(vnComboCheckBox, wxControlWithItems);

wxBEGIN_EVENT_TABLE(vnComboCheckBox, wxControlWithItems)
    EVT_SIZE(vnComboCheckBox::winSize)
    EVT_COMBOBOX(wxID_ANY, vnComboCheckBox::cmbChanged)
wxEND_EVENT_TABLE()

vnComboCheckBox::vnComboCheckBox(wxWindow* parent, int id, const wxBitmap& statusBitmap, const wxString& caption)
    : m_someChecked(statusBitmap)
    , m_noneChecked(statusBitmap)
    , m_caption(caption)
{
    Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "control");
    SetWindowStyle(wxBORDER_NONE);
    if (!sm_defaultFont.IsOk())
    {
        auto* probe = new wxBitmapComboBox(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0);
        sm_defaultFont = probe->GetFont();
        sm_defaultSize = probe->GetSize();
        probe->Destroy();
    }
    m_bestSize = wxSize(150, sm_defaultSize.y);
    // Shared by the controls of this class; as long as an icon is not valid, each new control asks
    // for it again.
    if (!sm_checkOff.IsOk())
        sm_checkOff = BitmapManager::inst().getBitmap("Icons/chk_off.png");
    if (!sm_checkOn.IsOk())
        sm_checkOn = BitmapManager::inst().getBitmap("Icons/chk_on.png");

    m_combo = new wxBitmapComboBoxPublicAccess(this, id, wxCB_DROPDOWN | wxCB_READONLY);
    m_combo->SetFont(sm_defaultFont);
    m_combo->Move(0, 0);
    m_combo->SetSize(wxSize(0, 0));
    m_combo->SetMinSize(m_bestSize);
    appendSummary();
}

vnComboCheckBox::~vnComboCheckBox()
{
    if (m_combo)
    {
        for (int i = static_cast<int>(m_combo->GetCount()) - 1; i >= 0; --i)
            m_combo->Delete(static_cast<unsigned int>(i));
    }
}

void vnComboCheckBox::appendSummary()
{
    // Runs on an empty inner combo box, since the summary is taken to be entry 0. The check states
    // shrink to one false value for it. With the caption "Layers" it reads "No Layers", and "2
    // Layers" once two entries are checked.
    m_checks.assign(1, false);
    m_combo->Append("No " + m_caption);
    m_combo->SetItemBitmap(0, m_noneChecked);
    m_combo->SetSelection(0);
    m_checkedCount = 0;
}

bool vnComboCheckBox::validItem(int index) const
{
    // An index needs both a check state and an item, as the two lists can differ in length.
    return index >= 0 && index < static_cast<int>(m_checks.size()) &&
           static_cast<unsigned int>(index) < m_combo->GetCount();
}

void vnComboCheckBox::updateSummary()
{
    const bool some = m_checkedCount > 0;
    m_combo->SetItemBitmap(0, some ? m_someChecked : m_noneChecked);
    m_combo->SetString(0, some ? wxString::Format("%d ", m_checkedCount) + m_caption : "No " + m_caption);
}

void vnComboCheckBox::showMark(int index)
{
    // The index is not checked here, so callers pass it through validItem first. An entry's own
    // icon wins if valid; otherwise the shared one is used, decided separately for the checked and
    // the unchecked state.
    const size_t i = static_cast<size_t>(index);
    wxBitmap mark;
    if (m_checks[i])
        mark = i < m_checked.size() && m_checked[i].IsOk() ? m_checked[i] : sm_checkOn;
    else
        mark = i < m_unchecked.size() && m_unchecked[i].IsOk() ? m_unchecked[i] : sm_checkOff;
    m_combo->SetItemBitmap(static_cast<unsigned int>(index), mark);
}

void vnComboCheckBox::cmbChanged(wxCommandEvent& event)
{
    const int i = event.GetSelection();
    if (i > 0 && validItem(i))
    {
        // The state flips first because showMark reads it, and the count must be right before
        // updateSummary puts it into the text.
        m_checks[static_cast<size_t>(i)] = !m_checks[static_cast<size_t>(i)];
        showMark(i);
        m_checkedCount += m_checks[static_cast<size_t>(i)] ? 1 : -1;
        updateSummary();
        // The closed control shows the summary again, and picking the same entry once more toggles
        // it back. This call sends no event of its own.
        m_combo->SetSelection(0);
    }
    // Lets the event travel on to the owner's parent; it still carries the picked index, while
    // GetSelection already answers 0 after a toggle.
    event.Skip();
}

void vnComboCheckBox::setChecked(int index, bool checked)
{
    // Bounded by the items themselves: after Clear the icon lists are longer than the
    // check states, and an index between the two lengths is no item.
    if (index <= 0 || !validItem(index) || m_checks[static_cast<size_t>(index)] == checked)
        return;
    // The new state differs from the old one here, so the count moves by exactly one; checking an
    // entry twice counts it once.
    m_checks[static_cast<size_t>(index)] = checked;
    m_checkedCount += checked ? 1 : -1;
    showMark(index);
    updateSummary();
}

void vnComboCheckBox::setBitmaps(int index, const wxBitmap& unchecked, const wxBitmap& checked)
{
    if (!validItem(index))
        return;
    const size_t i = static_cast<size_t>(index);
    // The lists grow just as far as needed; gaps are filled with invalid bitmaps, for which
    // showMark uses the shared icons.
    if (m_unchecked.size() <= i)
        m_unchecked.resize(i + 1);
    if (m_checked.size() <= i)
        m_checked.resize(i + 1);
    m_unchecked[i] = unchecked;
    m_checked[i] = checked;
    showMark(index);
}

void vnComboCheckBox::setStatusBitmaps(const wxBitmap& someChecked, const wxBitmap& noneChecked)
{
    m_someChecked = someChecked;
    m_noneChecked = noneChecked;
    m_combo->SetItemBitmap(0, m_checkedCount > 0 ? m_someChecked : m_noneChecked);
}

Array<wxString> vnComboCheckBox::getSelections() const
{
    Array<wxString> selections;
    for (size_t i = 0; i < m_checks.size(); ++i)
    {
        // Entry 0 cannot appear in the result, as its state stays false: cmbChanged and setChecked
        // refuse that index.
        if (m_checks[i] && i < m_combo->GetCount())
            selections.add(m_combo->GetString(static_cast<unsigned int>(i)));
    }
    return selections;
}

bool vnComboCheckBox::isChecked(int index) const
{
    return validItem(index) && m_checks[static_cast<size_t>(index)];
}

int vnComboCheckBox::DoInsertItems(const wxArrayStringsAdapter& items, unsigned int pos, void** clientData,
                                   wxClientDataType type)
{
    if (type != wxClientData_None)
        SetClientDataType(type);
    const int result = m_combo->DoInsertItems(items, pos, clientData, type);
    // For an append, pos is the old number of entries: a summary with two entries plus two new
    // ones gives 3 + 2 = 5 states.
    const size_t length = pos + items.GetCount();
    m_checks.resize(length, false);
    m_unchecked.resize(length);
    m_checked.resize(length);
    for (unsigned int k = 0; k < items.GetCount(); ++k)
    {
        const size_t i = pos + k;
        m_checks[i] = false;
        // New entries begin with the shared icon; their own can follow through setBitmaps, which
        // ignores an index without an entry.
        m_combo->SetItemBitmap(static_cast<unsigned int>(i), sm_checkOff);
    }
    return result;
}

void vnComboCheckBox::Clear()
{
    m_combo->Clear();
    SetClientDataType(wxClientData_None);
    // The summary returns at once, so a cleared control still counts one entry.
    appendSummary();
}

unsigned int vnComboCheckBox::GetCount() const
{
    return m_combo->GetCount();
}

wxString vnComboCheckBox::GetString(unsigned int n) const
{
    return m_combo->GetString(n);
}

void vnComboCheckBox::SetString(unsigned int n, const wxString& text)
{
    m_combo->SetString(n, text);
}

void vnComboCheckBox::SetSelection(int n)
{
    m_combo->SetSelection(n);
}

void vnComboCheckBox::SetValue(const wxString& text)
{
    // Moves the selection without an event, so no check state changes; the search covers the
    // summary too.
    const int found = FindString(text, false);
    if (found != wxNOT_FOUND)
        m_combo->SetSelection(found);
}

int vnComboCheckBox::GetSelection() const
{
    return m_combo->GetSelection();
}

void vnComboCheckBox::Delete(unsigned int n)
{
    m_combo->Delete(n);
}

wxSize vnComboCheckBox::DoGetBestSize() const
{
    return m_bestSize;
}

void vnComboCheckBox::DoSetItemClientData(unsigned int n, void* data)
{
    m_combo->DoSetItemClientData(n, data);
}

void* vnComboCheckBox::DoGetItemClientData(unsigned int n) const
{
    return m_combo->DoGetItemClientData(n);
}

void vnComboCheckBox::winSize(wxSizeEvent& event)
{
    // Size events can arrive during Create, before the inner combo box exists.
    if (!m_combo)
        return;
    m_combo->SetSize(event.GetSize());
    m_combo->SetMinSize(event.GetSize());
    Refresh(true);
}
