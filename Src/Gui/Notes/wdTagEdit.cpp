/*
 * Shows the hand tags of a database in a grid and lets the user add, edit and delete them.
 * wdTagEdit takes the connection and hands it to the vnTagEdit page; the page asks for name and
 * icon in vnTagNameDialog and passes them to TagManager. After each attempt, failed or not, it
 * queues vnEVT_UPDATE_TAGS, whose handler reads the tags again and refills the grid. Row ids are
 * indexes into m_tags, which ties the active row to its tag.
 */
#include "Gui/Notes/wdTagEdit.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include "Core/BusyCursor.h"
#include "Core/Exception.h"
#include "Core/Log.h"
#include "Core/MessageBox.h"
#include "Database/Connection.h"
#include "Database/ConnectionManager.h"
#include "Gui/Controls/vnReportCtrl.h"

wxDEFINE_EVENT(vnEVT_UPDATE_TAGS, wxCommandEvent);

namespace
{
int box(const wxString& message, const wxString& caption, int style, wxWindow* parent)
{
    return wxMessageBoxVN3(message, caption, style, parent, false, wxOK, 0, "&OK", "&Cancel", "&Yes", "&No");
}

vnTagEdit::NameDialogFn& nameDialogHook()
{
    static vnTagEdit::NameDialogFn hook;
    return hook;
}

int showNameDialog(vnTagNameDialog& dialog)
{
    // Works on a copy, so the function stays alive even if the hook is replaced while it runs. An
    // empty hook means the normal modal dialog.
    const vnTagEdit::NameDialogFn hook = nameDialogHook();
    return hook ? hook(dialog) : dialog.ShowModal();
}
} // namespace

// ---- Name dialog ------------------------------------------------------------------------------

vnTagNameDialog::vnTagNameDialog(wxWindow* parent, const wxString& title, const wxString& name, const wxString& icon)
    : WindowDialog(parent, title, true, false, false, true, false, false)
    , m_iconList(TagManager::m_inst.getTagIcons())
{
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
    m_icons = new wxBitmapComboBox(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(48, -1), 0, nullptr,
                                   wxCB_READONLY);
    m_name = new wxTextCtrl(this, wxID_ANY, name);
    row->Add(m_icons, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    row->Add(m_name, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    top->Add(row, 0, wxEXPAND);
    wxBoxSizer* buttons = new wxBoxSizer(wxHORIZONTAL);
    wxButton* ok = new wxButton(this, wxID_OK, "&OK");
    ok->SetDefault();
    buttons->Add(ok, 0, wxALL, 5);
    buttons->Add(new wxButton(this, wxID_CANCEL, "&Cancel"), 0, wxALL, 5);
    top->Add(buttons, 0, wxALIGN_RIGHT);
    SetSizerAndFit(top);
    Centre();

    int selected = -1;
    for (int i = 0; i < m_iconList.getCount(); ++i)
    {
        const TagManager::icon_info_t& entry = m_iconList[i];
        // Each entry is appended, with a null bitmap when its icon is unusable, so that combo
        // positions and m_iconList indexes stay equal; iconName relies on this.
        m_icons->Append(wxString(), entry.icon.IsOk() ? entry.icon : wxNullBitmap);
        if (selected < 0 && entry.name == icon)
            selected = i;
    }
    // An icon name not in the list falls back to the first entry. With an empty list nothing may
    // be selected, as index 0 would be out of range.
    if (m_iconList.getCount() > 0)
        m_icons->SetSelection(selected < 0 ? 0 : selected);
    m_name->SetFocus();
}

wxString vnTagNameDialog::tagName() const
{
    wxString name = m_name->GetValue();
    // Takes out each space, not just those at the ends: " big pot " becomes "bigpot". A name of
    // spaces alone becomes empty and is passed on as such.
    name.Replace(" ", "");
    return name;
}

wxString vnTagNameDialog::iconName() const
{
    const int selected = m_icons->GetSelection();
    return selected >= 0 && selected < m_iconList.getCount() ? m_iconList[selected].name : wxString();
}

// ---- Page ------------------------------------------------------------------------------------

vnTagEdit::NameDialogFn vnTagEdit::setNameDialog(NameDialogFn fn)
{
    // The swap leaves the former hook in fn, so the caller can put it back later; passing an empty
    // function brings back the modal dialog.
    std::swap(nameDialogHook(), fn);
    return fn;
}

vnTagEdit::vnTagEdit(wxWindow* parent, SmartPointer<Connection> connection, char kind, const wxString& kindName)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER)
    , m_connection(connection)
    , m_kind(kind)
{
    wxStaticBoxSizer* group = new wxStaticBoxSizer(wxHORIZONTAL, this, kindName + " Tags");
    m_grid = new vnReportCtrl(group->GetStaticBox(), "{RPT-TagEdit}");
    m_grid->allowRowHighlight(true);
    m_grid->drawGridLines(false);
    m_grid->addColumn("Icon", wxString(), 50, vnReportCtrl::SORT_NONE, vnReportCtrl::ALIGN_CENTER,
                      vnReportCtrl::ALIGN_CENTER, false);
    m_grid->addColumn("Tag", wxString(), 150, vnReportCtrl::SORT_TEXT, vnReportCtrl::ALIGN_LEFT,
                      vnReportCtrl::ALIGN_LEFT, false);
    m_grid->setColumnStretch(1, true);
    group->Add(m_grid, 1, wxEXPAND | wxALL, 3);
    wxBoxSizer* buttons = new wxBoxSizer(wxVERTICAL);
    wxButton* add = new wxButton(group->GetStaticBox(), wxID_ANY, "Add");
    wxButton* remove = new wxButton(group->GetStaticBox(), wxID_ANY, "Delete");
    wxButton* edit = new wxButton(group->GetStaticBox(), wxID_ANY, "Edit");
    buttons->Add(add, 0, wxALL, 3);
    buttons->Add(remove, 0, wxALL, 3);
    buttons->Add(edit, 0, wxALL, 3);
    group->Add(buttons, 0);
    SetSizer(group);
    // The buttons have no fixed ids, so each handler is bound to its own button instead of going
    // through an event table.
    add->Bind(wxEVT_BUTTON, &vnTagEdit::btnAdd, this);
    remove->Bind(wxEVT_BUTTON, &vnTagEdit::btnDelete, this);
    edit->Bind(wxEVT_BUTTON, &vnTagEdit::btnEdit, this);
    Bind(vnEVT_UPDATE_TAGS, &vnTagEdit::onUpdateTags, this);
    queueUpdate();
}

// The event is handled once control is back in the event loop, so the grid is still empty when the
// constructor returns, and a reload starts only after the handler that queued it has finished.
// wxQueueEvent takes ownership of the event.
void vnTagEdit::queueUpdate() { wxQueueEvent(this, new wxCommandEvent(vnEVT_UPDATE_TAGS)); }

void vnTagEdit::onUpdateTags(wxCommandEvent&)
{
    const wxString database = ConnectionManager::inst()->getDatabaseName(m_connection);
    m_tags = TagManager::m_inst.getTags(database.empty() ? m_connection->getDatabaseName() : database, m_kind);
    Freeze();
    m_grid->clear();
    for (int i = 0; i < m_tags.getCount(); ++i)
    {
        // The row id is the index in m_tags and stays with the row when sort moves it: tags z and
        // a get ids 0 and 1, a is shown first, and its id 1 still finds m_tags[1].
        m_grid->addRow(i);
        m_grid->setData(i, 0, "{IMG:Tags/" + m_tags[i].icon_name + "}");
        m_grid->setData(i, 1, m_tags[i].tag);
    }
    m_grid->sort(1, true, true);
    m_grid->Refresh();
    Thaw();
}

bool vnTagEdit::activeTag(TagManager::tag_info_t& tag)
{
    const int id = m_grid->getActiveRowID();
    if (id < 0 || id >= m_tags.getCount())
        return false;
    // A copy, so it stays valid if m_tags is reloaded while a dialog is open.
    tag = m_tags[id];
    return true;
}

void vnTagEdit::showError(const wxString& error) { box(error, "Error", wxOK | wxICON_ERROR, this); }

void vnTagEdit::btnAdd(wxCommandEvent&)
{
    vnTagNameDialog dialog(this, "Add Tag", wxString(), wxString());
    if (showNameDialog(dialog) != wxID_OK)
        return;
    wxString error;
    if (!TagManager::m_inst.addTag(m_connection, m_kind, dialog.tagName(), dialog.iconName(), error))
        showError(error);
    queueUpdate();
}

void vnTagEdit::btnEdit(wxCommandEvent&)
{
    TagManager::tag_info_t tag;
    if (!activeTag(tag))
        return;
    vnTagNameDialog dialog(this, "Edit Tag", tag.tag, tag.icon_name);
    if (showNameDialog(dialog) != wxID_OK)
        return;
    // The old name goes along to say which tag is meant; the dialog supplies the new name and
    // icon.
    wxString error;
    if (!TagManager::m_inst.renTag(m_connection, m_kind, tag.tag, dialog.tagName(), dialog.iconName(), error))
        showError(error);
    queueUpdate();
}

void vnTagEdit::btnDelete(wxCommandEvent&)
{
    TagManager::tag_info_t tag;
    if (!activeTag(tag))
        return;
    if (box("Are you sure you want to delete the tag '" + tag.tag + "'?", "Confirm Tag Delete",
            wxYES_NO | wxICON_QUESTION, this) != wxYES)
        return;
    wxString error;
    bool deleted = false;
    {
        BusyCursor busy;
        logMessage("vnTagEdit", wxString::Format("Delete '%c' Tag: %s", m_kind, tag.tag));
        // Each kind has its own delete call. A kind other than these four deletes nothing, so
        // deleted stays false.
        switch (m_kind)
        {
        case 'H': deleted = TagManager::m_inst.delHandTag(m_connection, tag.tag, error); break;
        case 'P': deleted = TagManager::m_inst.delPlayerTag(m_connection, tag.tag, error); break;
        case 'S': deleted = TagManager::m_inst.delSessionTag(m_connection, tag.tag, error); break;
        case 'T': deleted = TagManager::m_inst.delTournamentTag(m_connection, tag.tag, error); break;
        default: break;
        }
    }
    if (!deleted)
        showError(error);
    queueUpdate();
}

// ---- Dialog ----------------------------------------------------------------------------------

void wdTagEdit::open(wxWindow* parent, const wxString& database)
{
    // When no connection can be had the constructor throws, so the dialog is not shown and the
    // exception passes on to the caller of open.
    wdTagEdit* dialog = new wdTagEdit(parent, database);
    dialog->ShowModal();
    dialog->Destroy();
}

wdTagEdit::wdTagEdit(wxWindow* parent, const wxString& database)
    : WindowDialog(parent, "Tag Edit", true, false, true, true, false, false)
    , m_database(database)
{
    wxString error;
    m_connection = ConnectionManager::inst()->getConnectionWait(database, error, wxString(), true);
    if (!m_connection)
    {
        const wxString text = "Unable to connect to database " + database;
        // The parent owns the box because this dialog is not built yet and is about to be given up
        // by the throw.
        box(text, "Database Error", wxOK | wxICON_ERROR, parent);
        throw Exception(text);
    }
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    m_page = new vnTagEdit(this, m_connection, 'H', "Hand");
    top->Add(m_page, 1, wxEXPAND | wxALL, 10);
    top->Add(new wxButton(this, wxID_OK, "C&lose"), 0, wxALIGN_CENTER | wxBOTTOM, 10);
    SetSizer(top);
    SetSize(wxSize(400, 350));
    Centre();
}
