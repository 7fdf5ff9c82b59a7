#include "Gui/StatEditor/vnStatEditPage.h"

#include <wx/checkbox.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Controls/vnSignalButton.h"
#include "Gui/StatEditor/StatEditorSupport.h"
#include "Gui/StatEditor/StatEditorText.h"

using StatEditorSupport::box;

vnStatEditPage::vnStatEditPage(wxWindow* parent, const wxString& gameType, const wxString& sectionType)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER)
    , gameType(gameType)
    , sectionType(sectionType)
{
}

void vnStatEditPage::showAsCopy(const wxString& suffix, wxTextCtrl* notes)
{
    const wxString oldName = nameCtrl->GetValue();
    currentItemName = oldName + suffix;
    nameCtrl->SetValue(currentItemName);
    nameCtrl->SetFocus();
    nameCtrl->SelectAll();
    const wxString text = notes->GetValue();
    notes->SetValue(wxString::Format("%s%s(Copied from %s)", text, text.empty() ? "" : "\n\n", oldName));
}

bool vnStatEditPage::matchesFilter(vnReportCtrl*, int, const wxString&)
{
    return false;
}

bool vnStatEditPage::validName(const wxString& name)
{
    return StatEditorText::validName(name);
}

vnStatEditPageContainer::vnStatEditPageContainer(wxWindow* parent, int id, StatManager* stats,
                                                 const wxString& gameType, const wxString& sectionType,
                                                 const wxString& itemType)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER)
    , statManager(stats)
    , gameType(gameType)
    , sectionType(sectionType)
    , itemType(itemType)
{
}

vnStatEditPageContainer::~vnStatEditPageContainer()
{
    slots.disconnectAll();
}

void vnStatEditPageContainer::init(vnStatEditPage* newPage)
{
    using StatEditorSupport::connect;
    if (newPage)
    {
        newPage->container = this;
        page = newPage;
    }
    grid = new vnReportCtrl(this, "RPT-SEPC-" + gameType + "-" + sectionType + "-" + itemType, wxID_ANY,
                            wxVSCROLL | wxHSCROLL | wxBORDER_STATIC | wxTAB_TRAVERSAL | wxWANTS_CHARS);
    grid->allowRowHighlight(true);
    grid->drawGridLines(false);

    chkProtected = new wxCheckBox(this, wxID_ANY, "Protected");
    btnNewItem = new vnSignalButton(this, ID_NEW, "New", 0);
    btnDuplicateItem = new vnSignalButton(this, ID_DUPLICATE, "Duplicate", 0);
    btnSaveItem = new vnSignalButton(this, ID_SAVE, "Save", 0);
    btnDeleteItem = new vnSignalButton(this, ID_DELETE, "Delete", 0);
    slots.addSlot(connect(btnNewItem->signalPushed, this, &vnStatEditPageContainer::btnNew));
    slots.addSlot(connect(btnDuplicateItem->signalPushed, this, &vnStatEditPageContainer::btnDuplicate));
    slots.addSlot(connect(btnSaveItem->signalPushed, this, &vnStatEditPageContainer::btnSave));
    slots.addSlot(connect(btnDeleteItem->signalPushed, this, &vnStatEditPageContainer::btnDelete));

    const wxString title = itemType + " Name";
    grid->addColumn(title, title, 120, vnReportCtrl::SORT_TEXT, vnReportCtrl::ALIGN_LEFT,
                    vnReportCtrl::ALIGN_CENTER, false);
    grid->addColumn("Protect", wxString(), 0, vnReportCtrl::SORT_TEXT, vnReportCtrl::ALIGN_LEFT,
                    vnReportCtrl::ALIGN_CENTER, false);
    grid->addColumn("3rd Party", wxString(), 0, vnReportCtrl::SORT_TEXT, vnReportCtrl::ALIGN_LEFT,
                    vnReportCtrl::ALIGN_CENTER, false);
    grid->setColumnStretch(0, true);

    if (page)
    {
        page->populateItems(grid);
        nextRowId = grid->getRowCount();
    }
    grid->sort(0, true, false);
    if (grid->getActiveRow() >= 0)
        grid->makeRowVisible(grid->getActiveRow());
    colorRows();

    slots.addSlot(connect(grid->sigAllowRowChange, this, &vnStatEditPageContainer::lstAllowRowChange));
    slots.addSlot(connect(grid->sigRowChanged, this, &vnStatEditPageContainer::lstAfterRowChange));
    if (grid->getRowCount() > 0)
        grid->setActiveRow(0, true, false, false);
    updateControlState();
}

bool vnStatEditPageContainer::hasChanged()
{
    if (deleting || !page)
        return false;
    return page->hasChangedCurrentItem();
}

bool vnStatEditPageContainer::canClose()
{
    int answer = wxCANCEL;
    return confirmClose(answer, wxString(), wxString());
}

void vnStatEditPageContainer::reload()
{
    grid->clear();
    if (page)
        page->populateItems(grid);
    nextRowId = grid->getRowCount();
    grid->sort();
    if (grid->getActiveRow() >= 0)
        grid->makeRowVisible(grid->getActiveRow());
    colorRows();
}

void vnStatEditPageContainer::selectItem(const wxString& name)
{
    if (!canClose())
        return;
    for (int row = 0; row < grid->getRowCount(); ++row)
    {
        if (grid->getSortDataIndex(row, 0) == name)
        {
            grid->setActiveRow(row, true, false, true);
            return;
        }
    }
}

bool vnStatEditPageContainer::rowActive()
{
    return grid->getRowCount() > 0 && grid->getActiveRow() != -1;
}

void vnStatEditPageContainer::updateControlState()
{
    const bool active = rowActive();
    btnSaveItem->Enable(active && !chkProtected->GetValue());
    btnDeleteItem->Enable(active && !chkProtected->GetValue());
    btnDuplicateItem->Enable(active && !isNewItem);
    btnNewItem->Enable(true);
}

void vnStatEditPageContainer::colorRows()
{
    Freeze();
    for (int row = grid->getRowCount() - 1; row >= 0; --row)
    {
        const wxString name = grid->getSortDataIndex(row, 0);
        if (grid->getDataIndex(row, 1) != "true")
            grid->setDataIndex(row, 0, "{CLR:0000FF}" + name, name, ".");
        const wxString thirdParty = grid->getDataIndex(row, 2);
        if (!thirdParty.empty() && thirdParty != "0")
            grid->setDataIndex(row, 0, "{CLR:FF8000}" + name, name, ".");
    }
    Thaw();
}

bool vnStatEditPageContainer::saveCurrent()
{
    if (!page)
        return false;
    bool overwrite = false;
    if (!page->validateCurrentItem(false, overwrite))
        return false;
    if (!page->saveCurrentItem(grid, chkProtected->GetValue(), overwrite))
        return false;
    isNewItem = false;
    colorRows();
    updateControlState();
    sigPageModified.emit(*page);
    return true;
}

void vnStatEditPageContainer::btnSave(int)
{
    saveCurrent();
}

bool vnStatEditPageContainer::confirmClose(int& answer, const wxString& message, const wxString& caption)
{
    if (deleting || !page)
        return true;
    if (!page->hasChangedCurrentItem())
        return true;
    wxString text = message;
    if (text.empty())
        text = isNewItem ? "This new {0} has not been saved! Would you like to save it now?"
                         : "You have made changes to this {0}.\n\nWould you like to save your changes?";
    wxString title = caption.empty() ? wxString("Save Changes to {0}?") : caption;
    text.Replace("{0}", itemType.Lower());
    title.Replace("{0}", itemType);
    answer = box(text, title, wxYES_NO | wxCANCEL | wxICON_QUESTION, this);
    if (answer == wxYES)
    {
        bool overwrite = false;
        if (page->validateCurrentItem(false, overwrite) &&
            page->saveCurrentItem(grid, chkProtected->GetValue(), overwrite))
        {
            isNewItem = false;
            sigPageModified.emit(*page);
            return true;
        }
        return false;
    }
    if (answer == wxNO)
    {
        if (isNewItem)
            actionDelete(true);
        return true;
    }
    if (answer == wxCANCEL)
        return false;
    return true;
}

void vnStatEditPageContainer::lstAllowRowChange(bool& allow)
{
    int answer = wxCANCEL;
    allow = confirmClose(answer, wxString(), wxString());
}

void vnStatEditPageContainer::greyProtected()
{
    chkProtected->Enable(false);
    chkProtected->SetForegroundColour(StatEditorSupport::grey());
}

void vnStatEditPageContainer::lstAfterRowChange(int row)
{
    bool isProtected = false;
    if (page && row >= 0)
        page->loadItem(grid, row, isProtected);
    chkProtected->SetValue(isProtected);
    chkProtected->Show(isProtected);
    greyProtected();
    Layout();
    updateControlState();
}

bool vnStatEditPageContainer::actionNewItem(int sourceId)
{
    if (!canClose())
        return false;
    int position = grid->getActiveRow();
    if (position < 0 || grid->getRowCount() == 0)
        position = 0;
    ++nextRowId;
    grid->addRow(nextRowId, position);
    grid->setActiveRow(position, true, false, false);
    grid->makeRowVisible(position);
    if (page)
    {
        page->SetFocus();
        if (sourceId == -1)
            page->newItem(-1);
        else
            page->duplicateItem();
        const wxString name = page->getCurrentItemName();
        grid->setDataIndex(position, 0, name, name, wxString());
        grid->setDataIndex(position, 1, "false", wxString(), wxString());
        if (wxTextCtrl* nameText = page->getNameCtrl())
            nameText->Bind(wxEVT_TEXT, &vnStatEditPageContainer::onTitleChanged, this);
    }
    isNewItem = true;
    chkProtected->SetValue(false);
    chkProtected->Hide();
    greyProtected();
    Layout();
    updateControlState();
    colorRows();
    return true;
}

void vnStatEditPageContainer::btnNew(int)
{
    actionNewItem(-1);
}

void vnStatEditPageContainer::btnDuplicate(int)
{
    actionNewItem(rowActive() ? grid->getActiveRowID() : -1);
}

void vnStatEditPageContainer::onTitleChanged(wxCommandEvent& event)
{
    event.Skip();
    const int row = grid->getActiveRow();
    if (row < 0 || !page || !page->getNameCtrl())
        return;
    const wxString text = page->getNameCtrl()->GetValue();
    if (grid->getDataIndex(row, 1) != "true")
        grid->setDataIndex(row, 0, "{CLR:0000FF}" + text, text, ".");
    else
        grid->setDataIndex(row, 0, text, text, wxString());
    grid->Refresh();
}

void vnStatEditPageContainer::actionDelete(bool silent)
{
    if (grid->getRowCount() == 0)
        return;
    if (chkProtected->GetValue())
    {
        box("You cannot delete a protected " + itemType.Lower(), "Cannot Delete", wxOK | wxICON_ERROR, this);
        return;
    }
    const int row = grid->getActiveRow();
    if (row == -1)
        return;
    if (!silent &&
        box("Deleting this " + itemType.Lower() +
                " may affect other columns, variables or statistics.\n\nAre you certain you want to delete it?",
            "Confirm Deletion", wxYES_NO | wxICON_WARNING, this) != wxYES)
        return;
    if (page)
        page->deleteItem();
    deleting = true;
    isNewItem = false;
    const int count = grid->getRowCount();
    grid->removeRowIndex(row);
    const int next = row == count - 1 ? row - 1 : row;
    grid->setActiveRow(next, true, false, true);
    deleting = false;
    updateControlState();
    if (page)
        sigPageModified.emit(*page);
}

void vnStatEditPageContainer::btnDelete(int)
{
    actionDelete(false);
}
