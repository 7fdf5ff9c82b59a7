/*
 * Lists the quick filters of one section, shows the selected one as text and applies renames,
 * deletes, imports and exports straight to the FilterManager. The list control holds the
 * selection, and getFilterName reads it for every action. After a change to the store, loadFilters
 * refills the list and rptRowChanged brings the text view and the buttons back in line with it.
 * Import can also run without the dialog being shown, through a temporary instance.
 */
#include "Filters/Panels/wdQuickFiltersEdit.h"

#include <wx/button.h>
#include <wx/sizer.h>

#include "Core/CoreHooks.h"
#include "Core/FileDialogs.h"
#include "Core/MessageBox.h"
#include "Core/Settings/Options.h"
#include "Filters/Filter.h"
#include "Filters/FilterManager.h"
#include "Filters/Panels/QuickFilterNames.h"
#include "Gui/Controls/vnHyperlinkCtrl.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Controls/vnTextCtrl.h"
#include "Gui/WindowDialogUserInput.h"

namespace
{
enum
{
    ID_RENAME = 11798,
    ID_DELETE = 11799,
    ID_IMPORT = 11800,
    ID_EXPORT = 11801,
};

const char* const kWildcard = "VN4 Quick Filter Files (*.vn4qf)|*.vn4qf|All Files (*.*)|*.*";
const char* const kFolderKey = "QuickFilterImportExportDirectory";
const char* const kDefaultWebSite = "https://www.velvane.com";

// Fills in the arguments that are the same for every box here, so that callers give just text,
// caption, style and parent.
int messageBox(const wxString& message, const wxString& caption, int style, const wxWindow* parent)
{
    return wxMessageBoxVN3(message, caption, style, parent, false, wxOK, 0, "&OK", "&Cancel", "&Yes", "&No");
}

// The user sees the SQL a file brings before any query runs it.
bool confirmLiterals(const wxString& section, const wxString& name, const Array<wxString>& conditions,
                     const wxWindow* parent)
{
    // Puts each condition on an indented line of its own, so that several conditions stay
    // distinguishable in the message.
    wxString list;
    for (const wxString& condition : conditions)
        list += "    " + condition + "\n";
    const wxString message = "The quick filter '" + name + "' (" + section +
                             ") holds conditions written in SQL, which every report it filters will run:\n\n" + list +
                             "\nImport it only if you trust where the file came from.\n\nImport this quick filter?";
    // Any answer other than Yes counts as a refusal.
    return messageBox(message, "Confirm Quick Filter Import", wxYES_NO | wxICON_EXCLAMATION, parent) == wxYES;
}
} // namespace

wxBEGIN_EVENT_TABLE(wdQuickFiltersEdit, WindowDialog)
    EVT_BUTTON(ID_RENAME, wdQuickFiltersEdit::btnRename)
    EVT_BUTTON(ID_DELETE, wdQuickFiltersEdit::btnDelete)
    EVT_BUTTON(ID_IMPORT, wdQuickFiltersEdit::btnImport)
    EVT_BUTTON(ID_EXPORT, wdQuickFiltersEdit::btnExport)
    EVT_HYPERLINK(wxID_ANY, wdQuickFiltersEdit::lnkDownload)
wxEND_EVENT_TABLE()

wdQuickFiltersEdit::wdQuickFiltersEdit(wxWindow* parent, const wxString& section)
    : WindowDialog(parent, "Edit Quick Filters", true, false, false, true, false, false)
    , m_section(section)
{
    m_list = QuickFilterNames::createList(this);
    // The slot is connected before the list is filled, so rptRowChanged may run as soon as a row
    // becomes active.
    m_slots.addSlot(m_list->sigRowChanged.connect(
        new Slot_1_MemFunc<wdQuickFiltersEdit, int>(&m_list->sigRowChanged, this, &wdQuickFiltersEdit::rptRowChanged)));
    m_view = new vnTextCtrl(this, wxID_ANY, wxString(), wxTE_MULTILINE | wxTE_READONLY);
    m_view->SetBackgroundColour(GetBackgroundColour());

    m_rename = new wxButton(this, ID_RENAME, "Rename");
    m_delete = new wxButton(this, ID_DELETE, "Delete");
    auto* load = new wxButton(this, wxID_OK, "Load Filters");
    auto* import = new wxButton(this, ID_IMPORT, "Import");
    m_export = new wxButton(this, ID_EXPORT, "Export");
    auto* close = new wxButton(this, wxID_CANCEL, "Close");
    m_download = new vnHyperlinkCtrl(this, wxID_ANY, "Download New Quick Filters", downloadAddress());

    auto* grid = new wxGridSizer(3);
    for (wxButton* button : {m_rename, m_delete, load, import, m_export, close})
        grid->Add(button, 0, wxEXPAND | wxALL, 3);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(m_list, 1, wxEXPAND | wxALL, 3);
    column->Add(m_view, 1, wxEXPAND | wxALL, 3);
    column->Add(grid, 0, wxALIGN_CENTER_HORIZONTAL);
    column->Add(m_download, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 3);
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(column, 1, wxEXPAND | wxALL, 10);
    SetSizer(outer);

    // Must come after all controls are created: it ends in rptRowChanged, which writes to m_view
    // and enables m_rename, m_delete and m_export.
    loadFilters();
    SetSize(400, 350);
    Layout();
    Centre(wxBOTH);
}

wdQuickFiltersEdit::~wdQuickFiltersEdit() = default;

wxString wdQuickFiltersEdit::downloadAddress()
{
    return Options::getString("General", "WebSiteUrl", kDefaultWebSite) + "/custom/quick-filters";
}

void wdQuickFiltersEdit::loadFilters()
{
    m_view->Clear();
    // Names come from the store each time, so the list also reflects changes made elsewhere. The
    // first row becomes active when there is one; otherwise the three row buttons end up disabled.
    const Array<wxString> names = QuickFilterNames::fill(m_list, m_section);
    if (!names.isEmpty())
        m_list->setActiveRow(0, true, false, false);
    // The grid reports the new row on its own; the view and the buttons follow the list
    // as it is now.
    rptRowChanged(m_list->getActiveRow());
}

// A negative active row means that nothing is selected. Load, Import and Close stay enabled, as
// they are not touched here.
void wdQuickFiltersEdit::enableButtons()
{
    const bool any = m_list->getActiveRow() >= 0;
    m_rename->Enable(any);
    m_delete->Enable(any);
    m_export->Enable(any);
}

// Ignores the row it is given and asks the list for its current selection, so it gives the right
// result both as a slot and when called directly. Without a selection the filter stays as
// constructed, and the view shows the text of that.
void wdQuickFiltersEdit::rptRowChanged(int)
{
    Filter filter(m_section);
    const wxString name = getFilterName();
    if (!name.empty())
        FilterManager::inst()->loadQuickFilter(m_section, name, filter);
    m_view->SetValue(filter.getFilterList(false));
    enableButtons();
}

wxString wdQuickFiltersEdit::getFilterName()
{
    return QuickFilterNames::selected(m_list);
}

void wdQuickFiltersEdit::btnRename(wxCommandEvent&)
{
    const wxString old = getFilterName();
    const wxString renamed =
        vnGetTextFromUser("Rename Quick Filter '" + old + "' to:", "Rename Quick Filter", old, this);
    // An empty answer ends the rename without a message. The empty test comes first, so acceptable
    // is not called for it.
    if (renamed.empty() || !QuickFilterNames::acceptable(renamed, this))
        return;
    FilterManager* store = FilterManager::inst();
    // Taking the name of another quick filter replaces that one, so the user has to agree first.
    // Entering the old name again asks as well, because that name is still stored at this point.
    if (store->hasQuickFilter(m_section, renamed) && !QuickFilterNames::confirmOverwrite(renamed, this))
        return;
    Filter filter(m_section);
    // The order matters: the filter is read before its old name is removed, and stored under the
    // new name last. When both names are equal, removing after storing would delete the result.
    store->loadQuickFilter(m_section, old, filter);
    store->removeQuickFilter(m_section, old);
    store->setQuickFilter(m_section, renamed, filter);
    // Refilling makes the first row active, so the renamed filter is selected again afterwards,
    // and the view is then updated for that row.
    loadFilters();
    QuickFilterNames::select(m_list, renamed);
    rptRowChanged(m_list->getActiveRow());
}

void wdQuickFiltersEdit::btnDelete(wxCommandEvent&)
{
    const wxString name = getFilterName();
    const wxString message = "Please confirm that you want to delete the quick filter:\n\n'" + name +
                             "'\n\nThere is no way to recover a deleted quick filter.";
    // Deleting happens only on an explicit Yes; any other answer leaves the store and the list
    // alone.
    if (messageBox(message, "Confirm Delete", wxYES_NO | wxICON_QUESTION, this) != wxYES)
        return;
    FilterManager::inst()->removeQuickFilter(m_section, name);
    loadFilters();
}

void wdQuickFiltersEdit::btnExport(wxCommandEvent&)
{
    const wxString name = getFilterName();
    wxString path;
    // The quick filter's name is offered as the file name. Without a chosen path nothing is
    // written.
    if (!vnxGetFileNameExport(name + ".vn4qf", kWildcard, kFolderKey, path, this))
        return;
    wxString error;
    if (!FilterManager::inst()->exportQuickFilter(m_section, name, path, error))
        messageBox(error, "Unable to Export Quick Filter", wxOK | wxICON_ERROR, this);
}

void wdQuickFiltersEdit::btnImport(wxCommandEvent&)
{
    doImport();
}

void wdQuickFiltersEdit::lnkDownload(wxHyperlinkEvent&)
{
    CoreHooks::openUrl(downloadAddress());
}

int wdQuickFiltersEdit::doImport()
{
    Array<wxString> paths;
    if (!vnxGetFileNameImportMultiple(kWildcard, kFolderKey, paths, this))
        return 0;

    // The callback captures this to give the question a parent window, so it must not be used
    // after the dialog is gone. Its section and name parameters are its own and hide the locals
    // declared below.
    const FilterManager::LiteralConfirm confirm = [this](const wxString& section, const wxString& name,
                                                         const Array<wxString>& conditions) {
        return confirmLiterals(section, name, conditions, this);
    };
    int count = 0;
    // Declared outside the loop because the final message needs them. They are reused for each
    // file, so their values are meaningful only when a single file was picked.
    wxString section;
    wxString name;
    for (const wxString& path : paths)
    {
        // A fresh text for each file keeps an earlier error from being reported again. A failure
        // that leaves it empty passes without a message, and the loop goes on with the next file
        // either way.
        wxString error;
        if (FilterManager::inst()->importQuickFilter(path, section, name, error, confirm))
            ++count;
        else if (!error.empty())
            messageBox(error, "Unable to Import Quick Filter", wxOK | wxICON_ERROR, this);
    }
    // Refilled even when nothing was imported, which also resets the selection to the first row.
    loadFilters();

    if (count > 0)
    {
        wxString message;
        // The wording depends on the number of files picked, not on the number imported. One file
        // is named, along with its section if that differs from the dialog's. With two files of
        // which one fails, the text is "Successfully imported 1 quick filter."
        if (paths.getCount() == 1 && section != m_section)
            message = "Successfully imported quick filter:\n\n" + section + " - " + name +
                      "\n\nIt will be available in the " + section + " filters.";
        else if (paths.getCount() == 1)
            message = "Successfully imported quick filter:\n\n" + name;
        else
            message = wxString::Format("Successfully imported %d quick filter%s.", count, count >= 2 ? "s" : "");
        messageBox(message, "Quick Filter Imported", wxOK | wxICON_INFORMATION, this);
    }
    return count;
}

// The editor is built in full but never shown; it serves as the parent of the file and message
// boxes. It is a heap window, so Destroy releases it.
int wdQuickFiltersEdit::importQuickFilters()
{
    auto* editor = new wdQuickFiltersEdit(nullptr, wxString());
    const int count = editor->doImport();
    editor->Destroy();
    return count;
}
