#include "Gui/Reports/Filters/wdEditFilters.h"

#include <wx/busyinfo.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "Core/MessageBox.h"
#include "Core/Settings/Options.h"
#include "Core/StringFunctions.h"
#include "Database/Stats/StatManager.h"
#include "Filters/FilterManager.h"
#include "Gui/Controls/vnButtonBar.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/StatEditor/vnStatExpression.h"

namespace
{
const char* const kGroup = "Filter";
const char* const kColour = "{CLR:000099}";
const char* const kWildcard = "Filter Files (*.vn4filt)|*.vn4filt|All Files (*.*)|*.*";

int ask(wxWindow* parent, const wxString& message, const wxString& caption, int style)
{
    return wxMessageBoxVN3(message, caption, style, parent, false, 0, 0, "&OK", "&Cancel", "&Yes", "&No");
}

void error(wxWindow* parent, const wxString& message, const wxString& caption)
{
    ask(parent, message, caption, wxOK | wxICON_ERROR);
}

// Line breaks of the file's one-line values are a backslash and the letter n. The settings
// store writes every line break of a value in that form (and a backslash as two), so the
// value is handed over with plain line feeds.
wxString encodeBreaks(const wxString& text)
{
    wxString out = text;
    out.Replace("\r\n", "\n");
    return out;
}

// The store reads the file's backslash-n back as a line break; one left as text (a file
// that wrote its backslashes doubled) becomes a line break too.
wxString decodeBreaks(const wxString& text)
{
    wxString out = text;
    out.Replace("\\n", "\n");
    return out;
}
} // namespace

wxBEGIN_EVENT_TABLE(wdEditFilters, WindowDialog)
    EVT_BUTTON(wxID_OK, wdEditFilters::btnOK)
    EVT_BUTTON(wxID_CANCEL, wdEditFilters::btnCancel)
    EVT_BUTTON(wdEditFilters::ID_NEW, wdEditFilters::btnNew)
    EVT_BUTTON(wdEditFilters::ID_DUP, wdEditFilters::btnDup)
    EVT_BUTTON(wdEditFilters::ID_SAVE, wdEditFilters::btnSav)
    EVT_BUTTON(wdEditFilters::ID_REMOVE, wdEditFilters::btnRem)
    EVT_BUTTON(wdEditFilters::ID_EXPORT, wdEditFilters::btnExp)
    EVT_BUTTON(wdEditFilters::ID_IMPORT, wdEditFilters::btnImp)
    EVT_CHOICE(wdEditFilters::ID_TYPE, wdEditFilters::cmbType)
wxEND_EVENT_TABLE()

std::function<void()>& wdEditFilters::bell()
{
    static std::function<void()> ring = [] { wxBell(); };
    return ring;
}

wdEditFilters* wdEditFilters::open(wxWindow* parent)
{
    auto* dialog = new wdEditFilters(parent);
    dialog->ShowModal();
    dialog->Destroy();
    return dialog;
}

wdEditFilters::wdEditFilters(wxWindow* parent)
    : WindowDialog(parent, "Configure Filters", true, false, true, true, false, false)
{
    wxBusyCursor busy;
    m_pages = new vnButtonBar(this, wxID_ANY, "BBAR-EditFilters");
    auto* filtersPage = new wxPanel(this);
    initFilters(filtersPage);
    m_pages->addPage("Filters", filtersPage);
    m_pages->show();

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(m_pages, 1, wxEXPAND | wxALL, 5);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, wxID_OK, "&OK"), 0, wxALL, 5);
    buttons->Add(new wxButton(this, wxID_CANCEL, "&Cancel"), 0, wxALL, 5);
    top->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxBOTTOM, 5);
    SetSizer(top);
    WindowDialog::SetSize(900, 525);
    Centre();
    refreshFilters();
}

wdEditFilters::~wdEditFilters()
{
    m_slots.disconnectAll();
}

void wdEditFilters::initFilters(wxWindow* page)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);

    auto* existing = new wxStaticBoxSizer(wxVERTICAL, page, "Existing Filters");
    m_list = new vnReportCtrl(existing->GetStaticBox(), "EditFiltersList", ID_LIST);
    m_list->addColumn(wxString(), wxString(), 0, vnReportCtrl::SORT_TEXT, vnReportCtrl::ALIGN_LEFT,
                      vnReportCtrl::ALIGN_LEFT, false);
    m_list->addColumn(wxString(), wxString(), 0, vnReportCtrl::SORT_TEXT, vnReportCtrl::ALIGN_LEFT,
                      vnReportCtrl::ALIGN_LEFT, false);
    m_list->addColumn("Section", wxString(), 80, vnReportCtrl::SORT_TEXT, vnReportCtrl::ALIGN_LEFT,
                      vnReportCtrl::ALIGN_LEFT, false);
    m_list->addColumn("Filter", wxString(), 375, vnReportCtrl::SORT_TEXT, vnReportCtrl::ALIGN_LEFT,
                      vnReportCtrl::ALIGN_LEFT, false);
    m_list->allowRowHighlight(true);
    m_list->drawGridLines(false);
    m_list->sort(COL_SECTION_KEY, true, false);
    m_list->sort(COL_NAME_KEY, true, true);
    existing->Add(m_list, 1, wxEXPAND | wxALL, 3);
    row->Add(existing, 1, wxEXPAND | wxALL, 3);

    auto* edit = new wxStaticBoxSizer(wxVERTICAL, page, "Edit Filter Info");
    wxWindow* box = edit->GetStaticBox();
    auto label = [&](const wxString& text) { edit->Add(new wxStaticText(box, wxID_ANY, text), 0, wxLEFT | wxTOP, 3); };

    wxArrayString sections;
    for (int i = 0; i < FilterManager::getSections().getCount(); ++i)
        sections.Add(FilterManager::getSections()[i]);
    label("Section:");
    m_section = new wxChoice(box, wxID_ANY, wxDefaultPosition, wxDefaultSize, sections);
    edit->Add(m_section, 0, wxEXPAND | wxALL, 3);
    label("Name:");
    m_name = new wxTextCtrl(box, wxID_ANY);
    m_name->SetToolTip("How the column will be identified.  Format: good_column_name_format");
    edit->Add(m_name, 0, wxEXPAND | wxALL, 3);
    label("Description:");
    m_description = new wxTextCtrl(box, wxID_ANY);
    edit->Add(m_description, 0, wxEXPAND | wxALL, 3);
    m_expression = new vnStatExpression(box, StatManager::inst(), "Expression:", wxString(), this,
                                        &wdEditFilters::validate,
                                        vnStatExpression::INSERT_DB_FIELDS | vnStatExpression::INSERT_FUNCTIONS);
    edit->Add(m_expression, 1, wxEXPAND | wxALL, 3);
    label("Type:");
    wxArrayString types;
    types.Add("Check Box");
    types.Add("Drop Down Box");
    types.Add("Button");
    m_type = new wxChoice(box, ID_TYPE, wxDefaultPosition, wxDefaultSize, types);
    m_type->SetSelection(0);
    edit->Add(m_type, 0, wxEXPAND | wxALL, 3);
    label("Type Data (separate with '|'):");
    m_typeData = new wxTextCtrl(box, wxID_ANY);
    edit->Add(m_typeData, 0, wxEXPAND | wxALL, 3);

    auto* actions = new wxBoxSizer(wxHORIZONTAL);
    m_protected = new wxCheckBox(box, wxID_ANY, "&Protected");
    actions->Add(m_protected, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    actions->AddStretchSpacer();
    actions->Add(new wxButton(box, ID_NEW, "&New"), 0, wxALL, 3);
    auto* dup = new wxButton(box, ID_DUP, "&Dup");
    dup->SetToolTip("Duplicate this Filter");
    actions->Add(dup, 0, wxALL, 3);
    m_save = new wxButton(box, ID_SAVE, "&Save");
    actions->Add(m_save, 0, wxALL, 3);
    actions->Add(new wxButton(box, ID_REMOVE, "&Remove"), 0, wxALL, 3);
    edit->Add(actions, 0, wxEXPAND);
    auto* files = new wxBoxSizer(wxHORIZONTAL);
    files->AddStretchSpacer();
    files->Add(new wxButton(box, ID_EXPORT, "&Export"), 0, wxALL, 3);
    files->Add(new wxButton(box, ID_IMPORT, "&Import"), 0, wxALL, 3);
    edit->Add(files, 0, wxEXPAND);
    row->Add(edit, 1, wxEXPAND | wxALL, 3);
    page->SetSizer(row);

    m_slots.addSlot(m_list->sigAllowRowChange.connect(new Slot_1_MemFunc<wdEditFilters, bool&>(
        &m_list->sigAllowRowChange, this, &wdEditFilters::lstChangeAllow)));
    m_slots.addSlot(m_list->sigRowChanged.connect(
        new Slot_1_MemFunc<wdEditFilters, int>(&m_list->sigRowChanged, this, &wdEditFilters::lstChange)));
}

void wdEditFilters::refreshFilters()
{
    const wxString section = m_section->GetStringSelection();
    const wxString name = m_name->GetValue();
    FilterManager* manager = FilterManager::inst();
    m_list->clear();
    m_list->Freeze();
    int id = 0;
    int activeId = -1;
    const Array<wxString> sections = FilterManager::getSections();
    for (int s = 0; s < sections.getCount(); ++s)
    {
        const Array<wxString> names = manager->getFilters(sections[s]);
        for (int n = 0; n < names.getCount(); ++n)
        {
            const wxString prefix = manager->getFilterProtected(sections[s], names[n]) ? wxString() : wxString(kColour);
            m_list->addRow(id);
            m_list->setData(id, COL_SECTION_KEY, sections[s], sections[s]);
            m_list->setData(id, COL_NAME_KEY, names[n], names[n]);
            m_list->setData(id, COL_SECTION, prefix + sections[s], prefix + sections[s]);
            m_list->setData(id, COL_NAME, prefix + names[n], prefix + names[n]);
            if (sections[s] == section && names[n] == name)
                activeId = id;
            ++id;
        }
    }
    m_list->Thaw();
    m_list->sort(COL_SECTION, true, false);
    m_list->sort(COL_NAME, true, true);
    if (activeId >= 0)
    {
        // The row of the edit box's own definition; no question, nothing to show anew.
        m_list->setActiveRowID(activeId, true);
    }
    m_list->Refresh();
}

void wdEditFilters::resetFilters()
{
    m_name->SetValue(wxString());
    m_expression->setExpression(wxString());
    m_description->SetValue(wxString());
    m_typeData->SetValue(wxString());
    m_protected->SetValue(false);
    m_section->Enable(true);
    m_name->Enable(true);
    m_expression->Enable(true);
    m_description->Enable(true);
    m_protected->Enable(true);
    m_save->Enable(true);
    setType(0);
    m_name->SetFocus();
    m_list->setActiveRow(-1, false);
}

int wdEditFilters::typeOf() const
{
    const int selection = m_type->GetSelection();
    // An unlisted number shows as "Check Box" and stays until another entry is chosen.
    if (selection == 0 && m_unlistedType >= 0)
        return m_unlistedType;
    return selection < 0 ? 0 : selection;
}

void wdEditFilters::setType(int type)
{
    if (type >= 0 && type <= 2)
    {
        m_unlistedType = -1;
        m_type->SetSelection(type);
    }
    else
    {
        m_unlistedType = type;
        m_type->SetSelection(0);
    }
}

void wdEditFilters::selectSection(const wxString& section)
{
    const int index = m_section->FindString(section, true);
    if (index != wxNOT_FOUND)
        m_section->SetSelection(index);
}

bool wdEditFilters::changed()
{
    const wxString expression = m_expression->getExpression();
    if (m_name->GetValue().empty() && expression.empty())
        return false;
    const wxString section = m_section->GetStringSelection();
    const wxString name = m_name->GetValue();
    FilterManager* manager = FilterManager::inst();
    return expression != manager->getFilterExpr(section, name) ||
           m_description->GetValue() != manager->getFilterDescription(section, name) ||
           m_protected->GetValue() != manager->getFilterProtected(section, name) ||
           typeOf() != manager->getFilterType(section, name) ||
           m_typeData->GetValue() != manager->getFilterData(section, name);
}

bool wdEditFilters::askSave()
{
    if (!changed())
        return true;
    const int answer = ask(this, "Save changes to this filter?", "Save Changes?", wxYES_NO | wxCANCEL);
    if (answer == wxCANCEL)
        return false;
    if (answer == wxYES)
        return saved();
    return true;
}

bool wdEditFilters::validate(void* dialog)
{
    return static_cast<wdEditFilters*>(dialog)->validate(true);
}

bool wdEditFilters::validate(bool showValid)
{
    if (m_name->GetValue().empty())
    {
        error(this, "You must enter a valid name.", "Invalid Expression");
        return false;
    }
    const wxString expression = m_expression->getExpression();
    if (expression.empty())
    {
        error(this, "You must enter an expression", "Invalid Expression");
        return false;
    }
    if (!FilterManager::inst()->validFilterExpr(m_section->GetStringSelection(), expression))
    {
        error(this, "Expression is NOT valid!", "Invalid Expression");
        return false;
    }
    if (showValid)
        ask(this, "Expression is valid.", "Valid Expression", wxOK | wxICON_INFORMATION);
    return true;
}

bool wdEditFilters::saved(const wxString&)
{
    if (!validate(false))
        return false;
    const wxString section = m_section->GetStringSelection();
    if (section.empty())
    {
        // A definition without a section would be stored where no list shows it.
        error(this, "You must choose a section.", "Unable to Save");
        return false;
    }
    const wxString name = m_name->GetValue();
    const wxString expression = m_expression->getExpression();
    const wxString description = m_description->GetValue();
    const int type = typeOf();
    const wxString data = m_typeData->GetValue();
    const bool isProtected = m_protected->GetValue();
    FilterManager* manager = FilterManager::inst();

    const int active = m_list->getActiveRow();
    if (active < 0 || m_list->getDataIndex(active, COL_NAME_KEY) != name)
    {
        for (int row = 0; row < m_list->getRowCount(); ++row)
        {
            if (m_list->getDataIndex(row, COL_NAME_KEY) != name)
                continue;
            if (ask(this, "A filter with this name already exists.  Do you want to overwrite it?",
                    "Overwrite Existing?", wxYES_NO | wxICON_QUESTION) != wxYES)
                return false;
            if (!isProtected && manager->getFilterProtected(section, name))
            {
                error(this, "You cannot overwrite a protected filter!", "Unable to Save");
                return false;
            }
        }
    }
    manager->addFilter(section, name, description, expression, type, data, isProtected);
    refreshFilters();
    m_section->Enable(false);
    m_name->Enable(false);
    return true;
}

void wdEditFilters::lstChangeAllow(bool& allow)
{
    if (!askSave())
        allow = false;
}

void wdEditFilters::lstChange(int row)
{
    if (row < 0 || row >= m_list->getRowCount())
        return;
    const wxString section = m_list->getDataIndex(row, COL_SECTION_KEY);
    const wxString name = m_list->getDataIndex(row, COL_NAME_KEY);
    if (section == m_section->GetStringSelection() && name == m_name->GetValue())
        return;
    FilterManager* manager = FilterManager::inst();
    const bool isProtected = manager->getFilterProtected(section, name);
    selectSection(section);
    m_name->SetValue(name);
    m_expression->setExpression(manager->getFilterExpr(section, name));
    m_description->SetValue(manager->getFilterDescription(section, name));
    setType(manager->getFilterType(section, name));
    m_typeData->SetValue(manager->getFilterData(section, name));
    m_protected->SetValue(isProtected);
    m_name->Enable(false);
    m_section->Enable(!isProtected);
}

void wdEditFilters::btnNew(wxCommandEvent&)
{
    if (askSave())
        resetFilters();
}

void wdEditFilters::btnDup(wxCommandEvent&)
{
    if (!askSave())
        return;
    m_section->Enable(true);
    m_name->Enable(true);
    m_name->SetFocus();
    m_protected->SetValue(false);
}

void wdEditFilters::btnSav(wxCommandEvent&)
{
    saved();
}

void wdEditFilters::btnRem(wxCommandEvent&)
{
    const wxString section = m_section->GetStringSelection();
    const wxString name = m_name->GetValue();
    if (ask(this, "Are you sure you want to remove the filter '" + name + "'?", "Remove Filter?",
            wxYES_NO | wxICON_QUESTION) == wxYES)
        FilterManager::inst()->remFilter(section, name);
    m_name->SetValue(wxString());
    m_expression->setExpression(wxString());
    wxCommandEvent none;
    btnNew(none);
    refreshFilters();
}

void wdEditFilters::exportTo(const wxString& path)
{
    const wxString section = m_section->GetStringSelection();
    const wxString name = m_name->GetValue();
    FilterManager* manager = FilterManager::inst();
    Options::setString(kGroup, "Section", section, path);
    Options::setString(kGroup, "Filter", name, path);
    Options::setString(kGroup, "Description", manager->getFilterDescription(section, name), path);
    Options::setString(kGroup, "Expression", encodeBreaks(manager->getFilterExpr(section, name)), path);
    Options::setInteger(kGroup, "Type", manager->getFilterType(section, name), path);
    Options::setString(kGroup, "Data", encodeBreaks(manager->getFilterData(section, name)), path);
}

void wdEditFilters::btnExp(wxCommandEvent&)
{
    const wxString section = m_section->GetStringSelection();
    const wxString name = m_name->GetValue();
    if (FilterManager::inst()->getFilterExpr(section, name).empty())
    {
        bell()();
        return;
    }
    wxFileDialog dialog(this, "Choose File to Export", Options::getAppDirectory(), section + "-" + name + ".vn4filt",
                        kWildcard, wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    dialog.Centre();
    if (dialog.ShowModal() != wxID_OK)
        return;
    exportTo(dialog.GetPath());
}

void wdEditFilters::importFrom(const wxString& path)
{
    const wxString section = Options::getString(kGroup, "Section", wxString(), path);
    const wxString name = Options::getString(kGroup, "Filter", wxString(), path);
    const wxString description = Options::getString(kGroup, "Description", wxString(), path);
    const wxString expression = decodeBreaks(Options::getString(kGroup, "Expression", wxString(), path));
    const int type = Options::getInteger(kGroup, "Type", 0, path);
    const wxString data = decodeBreaks(Options::getString(kGroup, "Data", wxString(), path));
    if (section.empty())
    {
        error(this, "This file does not contain a valid filter definition.", "Invalid Filter");
        return;
    }
    wxCommandEvent none;
    btnNew(none);
    selectSection(section);
    m_name->SetValue(name);
    m_expression->setExpression(expression);
    m_description->SetValue(description);
    setType(type);
    m_typeData->SetValue(data);
}

void wdEditFilters::btnImp(wxCommandEvent&)
{
    wxFileDialog dialog(this, "Choose File to Import", Options::getAppDirectory(), wxString(), kWildcard,
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    dialog.Centre();
    if (dialog.ShowModal() != wxID_OK)
        return;
    importFrom(dialog.GetPath());
}

void wdEditFilters::cmbType(wxCommandEvent&)
{
    m_unlistedType = -1;
    m_typeData->Enable(m_type->GetSelection() != 0);
}

bool wdEditFilters::canClose(wxString& message, wxString& caption)
{
    if (changed())
    {
        m_pages->selectPageByTitle("Filters", false);
        const int answer = ask(this, "Would you like to save your changes to this filter?", "Save Changes",
                               wxYES_NO | wxCANCEL | wxICON_QUESTION);
        if (answer == wxCANCEL)
            return false;
        if (answer == wxYES)
        {
            if (!saved())
            {
                caption = "Unable to Save Filter";
                message = wxString();
                return false;
            }
            if (!checkSaveDisplay())
                return false;
            FilterManager::inst()->saveFilters(false);
            return true;
        }
    }
    return checkSaveDisplay();
}

void wdEditFilters::btnOK(wxCommandEvent&)
{
    wxString message;
    wxString caption;
    if (!canClose(message, caption))
        return;
    {
        wxBusyInfo info("Saving information...", this);
        FilterManager::inst()->saveFilters(false);
    }
    EndModal(wxID_OK);
}

void wdEditFilters::btnCancel(wxCommandEvent&)
{
    EndModal(wxID_CANCEL);
}
