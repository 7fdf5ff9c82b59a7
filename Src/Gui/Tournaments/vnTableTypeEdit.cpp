/*
 * Translates between table-type descriptions and a set of choice boxes and flag check boxes, and
 * offers a dialog that stores a new description. A change in a control runs changeTable, which
 * settles the rebuy and re-entry conflict and then lets updateType write the composed text into
 * the description box. In the other direction setFromType has LookupManager parse a description
 * and sets the controls from the parts. The check boxes and the flag letters are matched by
 * position, so both sides go through checkBoxOrder.
 */
#include "Gui/Tournaments/vnTableTypeEdit.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/wupdlock.h>

#include "Core/CoreHooks.h"
#include "Core/StringFunctions.h"
#include "Database/Lookups/LookupManager.h"
#include "Database/Lookups/TourneyDetect.h"
#include "Gui/Controls/vnComboBox.h"

wxBEGIN_EVENT_TABLE(vnTableTypeEdit, wxPanel)
    EVT_COMBOBOX(vnTableTypeEdit::ID_TABLES_SEATS, vnTableTypeEdit::changeTable)
    EVT_COMBOBOX(vnTableTypeEdit::ID_SPEED, vnTableTypeEdit::changeTable)
    EVT_CHECKBOX(vnTableTypeEdit::ID_FLAG, vnTableTypeEdit::changeTable)
wxEND_EVENT_TABLE()

wxBEGIN_EVENT_TABLE(WindowDialogAddTableType, WindowDialog)
    EVT_BUTTON(WindowDialogAddTableType::ID_ADD, WindowDialogAddTableType::btnAdd)
wxEND_EVENT_TABLE()

namespace
{
Array<wxString> list(std::initializer_list<const char*> entries)
{
    Array<wxString> out;
    for (const char* entry : entries)
        out.add(entry);
    return out;
}

// The flags in check-box order: the tag order with SHOOTOUT before REBUY.
std::vector<TourneyDetect::flag_word> checkBoxOrder()
{
    std::vector<TourneyDetect::flag_word> order(std::begin(TourneyDetect::FLAG_WORDS),
                                                std::end(TourneyDetect::FLAG_WORDS));
    // The swap goes by position, so a change to the order of FLAG_WORDS also changes which two
    // flags trade places here.
    std::swap(order[3], order[4]);
    return order;
}

// Gives null for a code outside the table; setFromType then leaves the speed box as it is.
const char* speedName(const wxString& code)
{
    const struct
    {
        const char* code;
        const char* name;
    } names[] = {{TourneyDetect::TVAL_SPEED_NORMAL, "Normal"},         {TourneyDetect::TVAL_SPEED_SEMI_TURBO, "Semi-Turbo"},
                 {TourneyDetect::TVAL_SPEED_TURBO, "Turbo"},           {TourneyDetect::TVAL_SPEED_SUPER_TURBO, "Super-Turbo"},
                 {TourneyDetect::TVAL_SPEED_HYPER_TURBO, "Hyper-Turbo"}, {TourneyDetect::TVAL_SPEED_ULTRA_TURBO, "Ultra-Turbo"}};
    for (const auto& entry : names)
        if (code == entry.code)
            return entry.name;
    return nullptr;
}

vnComboBox* choice(wxWindow* parent, int id, const Array<wxString>& entries)
{
    auto* box = new vnComboBox(parent, id);
    for (int i = 0; i < entries.getCount(); ++i)
        box->Append(entries[i]);
    box->SetSelection(0);
    return box;
}
} // namespace

const Array<wxString> vnTableTypeEdit::m_seats = list({"Full", "8", "7", "6", "5", "4", "3", "2"});
const Array<wxString> vnTableTypeEdit::m_tables =
    list({"MTT", "STT", "2", "3", "5", "6", "7", "10", "15", "20", "40"});
const Array<wxString> vnTableTypeEdit::m_speed =
    list({"Normal", "Semi-Turbo", "Turbo", "Super-Turbo", "Hyper-Turbo", "Ultra-Turbo", "Unknown"});

vnTableTypeEdit::vnTableTypeEdit(wxWindow* parent, bool withDescription)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE)
{
    auto* table = new wxStaticBoxSizer(wxVERTICAL, this, "Table");
    wxWindow* tableBox = table->GetStaticBox();
    auto* grid = new wxFlexGridSizer(2, 3, 3);
    grid->AddGrowableCol(1);
    // Seats and tables share one id, so a single event table entry covers both boxes.
    cmbSeats = choice(tableBox, ID_TABLES_SEATS, m_seats);
    cmbTables = choice(tableBox, ID_TABLES_SEATS, m_tables);
    cmbSpeed = choice(tableBox, ID_SPEED, m_speed);
    grid->Add(new wxStaticText(tableBox, wxID_ANY, "Seats per Table:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(cmbSeats, 1, wxEXPAND);
    grid->Add(new wxStaticText(tableBox, wxID_ANY, "Total Tables:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(cmbTables, 1, wxEXPAND);
    grid->Add(new wxStaticText(tableBox, wxID_ANY, "Blind Speed:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(cmbSpeed, 1, wxEXPAND);
    table->Add(grid, 0, wxEXPAND | wxALL, 3);

    auto* flags = new wxStaticBoxSizer(wxVERTICAL, this, "Flags");
    wxWindow* flagsBox = flags->GetStaticBox();
    auto* flagGrid = new wxFlexGridSizer(3, 3, 3);
    // Boxes are added in checkBoxOrder, which makes chkFlags[i] the box of order[i]. getFlags and
    // setFromType depend on that pairing.
    for (const TourneyDetect::flag_word& flag : checkBoxOrder())
    {
        auto* box = new wxCheckBox(flagsBox, ID_FLAG, flag.word);
        chkFlags.add(box);
        flagGrid->Add(box);
    }
    flags->Add(flagGrid, 0, wxEXPAND | wxALL, 3);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(table, 0, wxEXPAND);
    sizer->Add(flags, 0, wxEXPAND);
    if (withDescription)
    {
        // This text is a placeholder: until updateType or setFromType replaces it, getTxtType
        // returns it as if it had been composed.
        txtType = new wxTextCtrl(this, wxID_ANY, "MTT 180-Table (6-max) SNG DON MATRIX REBUY DEEP");
        sizer->Add(txtType, 0, wxEXPAND | wxTOP, 3);
    }
    SetSizer(sizer);
    // Set last, because updateType reads all the controls and must do nothing while they are still
    // being built.
    m_ready = true;
}

// Finds the box by its label, which the constructor took from the flag's word, so a relabelled box
// would no longer be found.
wxCheckBox* vnTableTypeEdit::flagBox(const wxString& word)
{
    for (int i = 0; i < chkFlags.getCount(); ++i)
        if (chkFlags[i]->GetLabel() == word)
            return chkFlags[i];
    return nullptr;
}

// "Full" is not a number and yields the fallback 0, which parseTypeCheckboxes and saveToDb turn
// into 10 seats. A choice of "6" yields 6.
int vnTableTypeEdit::seatsInt()
{
    return wxGetAsInt(cmbSeats->GetValue(), 10, 0);
}

// Joins the letters of the ticked boxes in check-box order; no ticked box gives an empty string.
wxString vnTableTypeEdit::getFlags()
{
    wxString out;
    const std::vector<TourneyDetect::flag_word> order = checkBoxOrder();
    for (size_t i = 0; i < order.size(); ++i)
        if (chkFlags[static_cast<int>(i)]->GetValue())
            out += order[i].letter;
    return out;
}

// The two words stand for counts: "MTT" is 0 and "STT" is 1, while an entry such as "15" is read
// as the number itself. setFromType applies the reverse mapping.
int vnTableTypeEdit::getTablesInt()
{
    const wxString tables = cmbTables->GetValue();
    if (tables == "MTT")
        return 0;
    if (tables == "STT")
        return 1;
    return wxGetAsInt(tables, 10, 0);
}

wxString vnTableTypeEdit::getSpeed()
{
    return cmbSpeed->GetValue();
}

// Composes from the controls alone, so text typed into the description box has no influence on the
// result.
wxString vnTableTypeEdit::parseTypeCheckboxes()
{
    wxWindowUpdateLocker freeze(this);
    const int seats = seatsInt();
    return LookupManager::getTableTypeDesc(getTablesInt(), seats == 0 ? 10 : seats,
                                           TourneyDetect::speedLongToShort(getSpeed()), getFlags());
}

// With a description box this is its current text, including what the user typed; without one it
// is composed from the controls.
wxString vnTableTypeEdit::getTxtType()
{
    return txtType ? txtType->GetValue() : parseTypeCheckboxes();
}

void vnTableTypeEdit::setFromType(const wxString& description, bool unknownSpeed)
{
    wxWindowUpdateLocker freeze(this);
    int tables = 0;
    int seats = 0;
    wxString speed;
    wxString flags;
    LookupManager::sm_inst.getTourneyTableTypeInfo(description, tables, seats, speed, flags);
    // A count outside 1 to 8 is shown as "Full", which reads back as 10 seats through seatsInt and
    // its callers.
    cmbSeats->SetValue(seats >= 1 && seats <= 8 ? wxString::Format("%d", seats) : wxString("Full"));
    cmbTables->SetValue(tables == 1 ? wxString("STT") : tables == 0 ? wxString("MTT") : wxString::Format("%d", tables));
    if (unknownSpeed)
        cmbSpeed->SetValue("Unknown");
    else if (const char* name = speedName(speed))
        cmbSpeed->SetValue(name);
    const std::vector<TourneyDetect::flag_word> order = checkBoxOrder();
    // Each box is set or cleared according to its letter, so no tick survives from the description
    // shown before.
    for (size_t i = 0; i < order.size(); ++i)
        chkFlags[static_cast<int>(i)]->SetValue(flags.Find(order[i].letter) != wxNOT_FOUND);
    // ChangeValue raises no text event. The box receives the description as given, not a version
    // composed again from the controls.
    if (txtType)
        txtType->ChangeValue(description);
}

void vnTableTypeEdit::updateType()
{
    if (m_ready && txtType)
        txtType->ChangeValue(parseTypeCheckboxes());
}

void vnTableTypeEdit::changeTable(wxCommandEvent&)
{
    // The description box is rewritten at the end of this method, so here it still holds the text
    // from before the click.
    const wxString previous = txtType ? txtType->GetValue() : parseTypeCheckboxes();
    const wxString current = parseTypeCheckboxes();
    // Rebuy and re-entry exclude each other, and the newer tick wins. With a description box, a
    // previous text that already has the rebuy tag means re-entry was just ticked, so rebuy is
    // cleared; otherwise re-entry is cleared. SetValue raises no check-box event, so this does not
    // call itself again.
    if (current.Contains(TourneyDetect::TFLAG_STR_REBUY) && current.Contains(TourneyDetect::TFLAG_STR_RE_ENTRY))
    {
        if (previous.Contains(TourneyDetect::TFLAG_STR_REBUY))
            flagBox(TourneyDetect::TFLAG_STR_REBUY)->SetValue(false);
        else
            flagBox(TourneyDetect::TFLAG_STR_RE_ENTRY)->SetValue(false);
    }
    updateType();
}

// Stores the given description with the attributes of the controls; the text is not parsed for
// them. The result is that of addTableType, where btnAdd takes a negative value for failure.
int vnTableTypeEdit::saveToDb(const wxString& description)
{
    const int seats = seatsInt();
    return LookupManager::sm_inst.addTableType(description, getTablesInt(), seats == 0 ? 10 : seats,
                                               TourneyDetect::speedLongToShort(getSpeed()), getFlags());
}

WindowDialogAddTableType::WindowDialogAddTableType(wxWindow* parent, const wxString& description)
    : WindowDialog(parent, "Add Tournament Description", false, false, false, true, false, false)
{
    editor = new vnTableTypeEdit(this, true);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, ID_ADD, "&Add"), 0, wxALL, 3);
    buttons->Add(new wxButton(this, wxID_CANCEL, "&Cancel"), 0, wxALL, 3);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(editor, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    sizer->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    SetSizerAndFit(sizer);
    Centre();
    // Either branch replaces the placeholder text of the description box: with the caller's
    // description, or with the one composed from the controls' first entries.
    if (!description.empty())
        editor->setFromType(description, false);
    else
        editor->updateType();
}

void WindowDialogAddTableType::btnAdd(wxCommandEvent&)
{
    const wxString composed = editor->parseTypeCheckboxes();
    // Trim alters the string it is called on, so the test works on a copy and leaves composed
    // untouched for the parsing below.
    if (wxString(composed).Trim(true).Trim(false) != "N/A")
    {
        int tables = 0;
        int seats = 0;
        wxString speed;
        wxString flags;
        // The attributes come from the composed text and the name from the description box, so a
        // freely worded name is still stored with the table data chosen in the controls.
        LookupManager::sm_inst.getTourneyTableTypeInfo(composed, tables, seats, speed, flags);
        const wxString name = editor->txtType->GetValue();
        const int id = LookupManager::sm_inst.addTableType(name, tables, seats, speed, flags);
        if (id < 0)
        {
            // The caller would select a description that was never stored: stay open.
            CoreHooks::messageBox("The tournament description \"" + name + "\" could not be added to the database.",
                                  "Add Tournament Description", wxOK | wxICON_ERROR);
            return;
        }
    }
    EndModal(wxID_OK);
}

// Reads the description box after the dialog has closed, which works as long as the caller keeps
// the dialog object alive. menuAddTableType uses it to select the new entry.
wxString WindowDialogAddTableType::getLastAdded()
{
    return editor ? editor->getTxtType() : wxString();
}
