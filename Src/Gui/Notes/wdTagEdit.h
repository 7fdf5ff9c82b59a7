#pragma once

// The tag editor: the dialog "Tag Edit" over the hand tags of one database (wdTagEdit),
// the page that lists the tags of one kind with Add, Delete and Edit (vnTagEdit) and the
// small dialog asking for a tag's name and icon (vnTagNameDialog). Storage goes through
// the tag manager; every change is followed by a queued refresh of the list. GUI thread.
#include <wx/bmpcbox.h>
#include <wx/panel.h>
#include <wx/textctrl.h>

#include "Core/Signals.h"
#include "Core/SmartPointer.h"
#include "Gui/WindowDialog.h"
#include "Notes/TagManager.h"

class Connection;
class vnReportCtrl;

wxDECLARE_EVENT(vnEVT_UPDATE_TAGS, wxCommandEvent);

class vnTagNameDialog : public WindowDialog
{
public:
    vnTagNameDialog(wxWindow* parent, const wxString& title, const wxString& name, const wxString& icon);

    // The name typed, blanks removed, and the chosen icon's file name (empty when none).
    wxString tagName() const;
    wxString iconName() const;

    wxTextCtrl* nameField() const { return m_name; }
    wxBitmapComboBox* iconChooser() const { return m_icons; }

private:
    wxTextCtrl* m_name = nullptr;
    wxBitmapComboBox* m_icons = nullptr;
    Array<TagManager::icon_info_t> m_iconList;
};

class vnTagEdit : public wxPanel
{
public:
    vnTagEdit(wxWindow* parent, SmartPointer<Connection> connection, char kind, const wxString& kindName);

    void btnAdd(wxCommandEvent& event);
    void btnDelete(wxCommandEvent& event);
    void btnEdit(wxCommandEvent& event);
    void onUpdateTags(wxCommandEvent& event);

    vnReportCtrl* grid() const { return m_grid; }
    const Array<TagManager::tag_info_t>& tags() const { return m_tags; }

    // Where the name dialog is shown: the toolkit's modal run by default; tests answer
    // for the user (return wxID_OK after filling the dialog, or wxID_CANCEL).
    using NameDialogFn = std::function<int(vnTagNameDialog& dialog)>;
    static NameDialogFn setNameDialog(NameDialogFn fn);

private:
    void queueUpdate();
    bool activeTag(TagManager::tag_info_t& tag);
    void showError(const wxString& error);

    vnReportCtrl* m_grid = nullptr;
    SmartPointer<Connection> m_connection;
    char m_kind;
    Array<TagManager::tag_info_t> m_tags;
    SlotContainer m_slots;
};

class wdTagEdit : public WindowDialog
{
public:
    // Shows the editor for the database modally. Throws Exception, after telling the
    // user, when the database cannot be reached.
    static void open(wxWindow* parent, const wxString& database);

    wdTagEdit(wxWindow* parent, const wxString& database);

    vnTagEdit* page() const { return m_page; }

private:
    vnTagEdit* m_page = nullptr;
    wxString m_database;
    SmartPointer<Connection> m_connection;
    SlotContainer m_slots;
};
