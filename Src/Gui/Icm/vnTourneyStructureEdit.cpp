/*
 * Lets the user pick a named tournament structure, edit it on two pages and write it back as a
 * rule entry. The combo's items run parallel to entries, with CUSTOM as one extra item at the end,
 * so an index below customIndex() is also an index into entries. applySelection moves an entry
 * into the controls and buildProfileXML turns the controls back into an entry. Comparing that text
 * with storedEntry is how unsaved changes are found. Changes to the list must be followed by
 * setLastSelected or a reset of lastSelectedIndex, since the next comparison depends on it.
 */
#include "Gui/Icm/vnTourneyStructureEdit.h"

#include "Core/BitmapManager.h"
#include "Core/MessageBox.h"
#include "Database/Lookups/LookupManager.h"
#include "Database/Lookups/TourneyDetect.h"
#include "Gui/Controls/vnButtonBar.h"
#include "Gui/Controls/vnComboBox.h"
#include "Gui/Controls/vnStaticBoxHelp.h"
#include "Gui/Icm/vnTourneyStructure.h"
#include "Gui/Tournaments/vnTableTypeEdit.h"
#include "Gui/WindowDialogUserInput.h"
#include "Icm/Calc/StructureRule.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/sizer.h>

wxBEGIN_EVENT_TABLE(vnTourneyStructureEdit, wxPanel)
    EVT_COMBOBOX(vnTourneyStructureEdit::ID_STRUCTURE, vnTourneyStructureEdit::cmbTourneyStructure)
    EVT_BUTTON(vnTourneyStructureEdit::ID_SAVE, vnTourneyStructureEdit::btnSave)
    EVT_BUTTON(vnTourneyStructureEdit::ID_DELETE, vnTourneyStructureEdit::btnDelete)
wxEND_EVENT_TABLE()

namespace
{
// Both the label of the last item and the name inside the customXml snapshot. save refuses it, so
// it stays free for that use.
const char* const kCustom = "CUSTOM";
const char* const kSite = "Private";

// Set while a selection is being applied, in every editor: a selection arriving meanwhile (while
// its question is open) is ignored.
bool s_applying = false;

// Returns the wx code of the pressed button (wxYES, wxNO, wxOK or wxCANCEL), which the callers
// compare directly.
int ask(wxWindow* parent, const wxString& text, const wxString& caption, int style)
{
    return wxMessageBoxVN3(text, caption, style, parent, false, 0, 0, "&OK", "&Cancel", "&Yes", "&No");
}

wxString nameOf(const wxString& entry) { return TourneyDetect::getToken(entry, "NAME", wxString()); }

// The two flags are opposites, so the result holds either the system file's entries or the user's,
// not both. Each item is the whole entry text, not just its name.
wxArrayString privateEntries(bool system)
{
    Array<wxString> list;
    TourneyDetect::getPrivateProfiles(list, system, !system);
    wxArrayString out;
    for (const wxString& entry : list)
        out.push_back(entry);
    return out;
}

// The inner text of "<t ...</t>".
wxString innerText(const wxString& entry)
{
    // The opening part is three characters with its space and the closing part four. Either is cut
    // only when present, so text that is already bare comes back unchanged.
    wxString inner = entry;
    if (inner.StartsWith("<t "))
        inner = inner.Mid(3);
    if (inner.EndsWith("</t>"))
        inner.RemoveLast(4);
    return inner;
}
} // namespace

vnTourneyStructureEdit::vnTourneyStructureEdit(wxWindow* parent, wxWindowID, const wxString& name)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE)
{
    auto* help = new vnStaticBoxHelp(this, "Structure",
                                     "Selecting will fill the parameter controls below. Select CUSTOM to enable all "
                                     "controls without changing filled fields.");
    auto* helpSizer = new wxStaticBoxSizer(help, wxVERTICAL);
    structureCombo = new vnComboBox(this, ID_STRUCTURE);
    saveBitmapButton = new wxBitmapButton(this, ID_SAVE, BitmapManager::inst().getBitmap("Icons/drive.png"),
                                          wxDefaultPosition, wxSize(25, -1));
    deleteBitmapButton = new wxBitmapButton(this, ID_DELETE, BitmapManager::inst().getBitmap("Icons/delete.png"),
                                            wxDefaultPosition, wxSize(25, -1));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->AddSpacer(3);
    row->Add(structureCombo, 1, wxEXPAND | wxALL, 2);
    row->Add(saveBitmapButton, 0, wxALL, 2);
    row->Add(deleteBitmapButton, 0, wxALL, 2);
    row->AddSpacer(15);
    helpSizer->AddSpacer(5);
    helpSizer->Add(row, 0, wxEXPAND);

    // This needs just the combo, so it can run before the pages exist. It selects an item without
    // applying it, and lastSelectedIndex stays -1, so the first applySelection fills the controls
    // without asking about changes.
    populateCombo(name);

    buttonBar = new vnButtonBar(this, wxID_ANY, "BBAR-TourneyStructure");
    buttonBar->addControlsToFront(true);
    auto* info = new wxPanel(buttonBar);
    structurePanel = new vnTourneyStructure(info, wxID_ANY, panelPrizes, 0, 0, 0);
    auto* infoSizer = new wxBoxSizer(wxVERTICAL);
    infoSizer->Add(structurePanel, 1, wxEXPAND | wxALL, 4);
    info->SetSizer(infoSizer);
    auto* desc = new wxPanel(buttonBar);
    tableTypeEdit = new vnTableTypeEdit(desc, false);
    auto* descSizer = new wxBoxSizer(wxVERTICAL);
    descSizer->Add(tableTypeEdit, 1, wxEXPAND | wxALL, 4);
    desc->SetSizer(descSizer);
    buttonBar->addPage("Info", info);
    buttonBar->addPage("Desc", desc);
    buttonBar->Show();

    // The name is used here as a table type description, whether or not populateCombo found a
    // structure with that name.
    if (!name.empty())
        tableTypeEdit->setFromType(name, false);
    else
        tableTypeEdit->updateType();

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->AddSpacer(3);
    column->Add(helpSizer, 0, wxEXPAND | wxLEFT | wxRIGHT, 3);
    column->AddSpacer(3);
    column->Add(buttonBar, 1, wxEXPAND | wxLEFT | wxRIGHT, 3);
    column->AddSpacer(3);
    SetSizer(column);
    Fit();
    SetMinSize(wxSize(334, 500));
    SetSize(334, 500);
}

// Relies on CUSTOM being the last item. With three entries the combo holds four items, so this
// gives 3 while entries ends at 2. An empty combo gives -1.
int vnTourneyStructureEdit::customIndex() const { return static_cast<int>(structureCombo->GetCount()) - 1; }

// Asks TourneyDetect for the list on each call instead of using entries, which mixes system and
// user entries and cannot tell them apart.
bool vnTourneyStructureEdit::isSystemName(const wxString& name) const
{
    return wxFindStringContainedInArray(name, privateEntries(true)) >= 0;
}

bool vnTourneyStructureEdit::isUserName(const wxString& name) const
{
    return wxFindStringContainedInArray(name, privateEntries(false)) >= 0;
}

// Refills entries and the combo in the same order, which keeps their indexes equal. A name that
// matches nothing selects item 0: the first entry, or CUSTOM when there are no entries.
// lastSelectedIndex is not touched, so callers have to bring it up to date.
void vnTourneyStructureEdit::populateCombo(const wxString& select)
{
    entries = Array<wxString>();
    TourneyDetect::getPrivateProfiles(entries, true, true);
    structureCombo->Clear();
    int selected = 0;
    for (int i = 0; i < entries.getCount(); ++i)
    {
        const wxString entryName = nameOf(entries[i]);
        structureCombo->Append(entryName);
        if (entryName == select)
            selected = i; // a user entry listed later wins over a system one of that name
    }
    structureCombo->Append(kCustom);
    structureCombo->SetSelection(selected);
}

// populateCombo only marks the item, so the selection is applied by a direct call with an event
// made for the purpose. If the new index equals lastSelectedIndex, applySelection returns without
// refilling the controls.
void vnTourneyStructureEdit::populateComboAndSet(const wxString& select)
{
    populateCombo(select);
    wxCommandEvent event(wxEVT_COMBOBOX, ID_STRUCTURE);
    applySelection(event);
}

// Gathers the values of both pages into one source and lets buildStructureRule form the entry.
// Comparisons pass validate as false, while save and btnOK pass true and treat an empty result as
// a refusal. An error is shown here, so callers need not report it again.
wxString vnTourneyStructureEdit::buildProfileXML(const wxString& name, bool validate)
{
    StructureRuleSource source;
    source.typeDescription = tableTypeEdit->getTxtType();
    source.speedText = tableTypeEdit->getSpeed();
    source.tables = tableTypeEdit->getTablesInt();
    source.entrants = structurePanel->getEntrants();
    source.startingChips = structurePanel->getStartingChips();
    source.buyinText = structurePanel->getBuyinStr();
    source.feeText = structurePanel->getFeeStr();
    source.bountyText = structurePanel->getBountyStr();
    Array<double> prizes;
    structurePanel->getPrizesPct(prizes, false);
    source.prizes.assign(prizes.begin(), prizes.end());
    // The first prize field decides the unit for the whole prize list.
    source.prizesInPercent = structurePanel->getPrizeStr(0).EndsWith("%");
    const StructureRuleResult result = buildStructureRule(name, source, validate);
    if (!result.error.empty())
        ask(this, result.error, "Validation Error", wxOK | wxICON_ERROR);
    return result.entry;
}

// Gives the text that buildProfileXML is compared with, so both must have the same form. Entries
// are kept without their wrapper, and it is put back here. CUSTOM has no entry, so its snapshot
// from the moment it was chosen stands in.
wxString vnTourneyStructureEdit::storedEntry(int index, const wxString& name) const
{
    if (index == customIndex())
    {
        wxString stored = customXml;
        if (name != kCustom)
            stored.Replace(kCustom, name);
        return stored;
    }
    return "<t " + entries[index] + "</t>";
}

void vnTourneyStructureEdit::cmbTourneyStructure(wxCommandEvent& event) { applySelection(event); }

// Runs in three stages: settle unsaved changes of the previous structure, load the chosen one,
// then record it as the new point of comparison. An early return leaves the controls as they were.
void vnTourneyStructureEdit::applySelection(wxCommandEvent& event)
{
    if (s_applying)
        return;
    s_applying = true;
    // The destructor clears the flag on every way out, including the early returns. A flag left
    // set would make all editors ignore selections from then on.
    struct Clear
    {
        ~Clear() { s_applying = false; }
    } clear;

    const int chosen = structureCombo->GetSelection();
    if (chosen == lastSelectedIndex)
        return;
    // The range check comes first because storedEntry indexes entries. After a delete the index is
    // -1, and the comparison is skipped.
    if (lastSelectedIndex >= 0 && lastSelectedIndex <= customIndex() &&
        storedEntry(lastSelectedIndex, lastSelectedName) != buildProfileXML(lastSelectedName, false))
    {
        // Go back to the old item before asking, so the combo names the structure whose values are
        // still in the controls. Cancel or a failed save then leaves a matching pair.
        structureCombo->SetSelection(lastSelectedIndex);
        const int answer = promptSave();
        if (answer == wxCANCEL)
        {
            event.StopPropagation();
            return;
        }
        // save refuses CUSTOM and system names, so answering Yes for one of those shows the error
        // and keeps the old selection. A new name can be given through the save button.
        if (answer == wxYES && save(lastSelectedName) != wxYES)
            return;
        // A save refills the list: pick the chosen structure again by its place.
        structureCombo->SetSelection(std::min(chosen, customIndex()));
    }

    const int index = structureCombo->GetSelection();
    if (index >= 0 && index < customIndex())
    {
        const wxString& entry = entries[index];
        structurePanel->fillFromXML(entry, panelPrizes);
        // Tokens absent from the entry fall back to 0 tables, 10 seats, speed N and no flags. The
        // last argument of setFromType tells it whether the entry lacks a SPEED token.
        const int tables = wxAtoi(TourneyDetect::getToken(entry, "TABLES", "0"));
        const int seats = wxAtoi(TourneyDetect::getToken(entry, "SEATS", "10"));
        const wxString speed = TourneyDetect::getToken(entry, "SPEED", "N");
        const wxString flags = LookupManager::getTourneyFlagsFromTags(TourneyDetect::getToken(entry, "FLAGS", wxString()));
        tableTypeEdit->setFromType(LookupManager::getTableTypeDesc(tables, seats, speed, flags),
                                   entry.Find("SPEED=") == wxNOT_FOUND);
        tableTypeEdit->updateType();
    }
    else if (index == customIndex())
    {
        // Field values are kept and all prize rows opened. The snapshot comes last because it
        // reads the controls. Leaving CUSTOM with nothing edited then compares equal and asks
        // nothing.
        structurePanel->setVisualPrizeRows(vnTourneyStructure::kPrizeRows);
        structurePanel->enableControls(true, true);
        structurePanel->resizePrizeArea(vnTourneyStructure::kPrizeRows);
        customXml = buildProfileXML(kCustom, false);
    }
    setLastSelected();
    Layout();
    // Emitted last, when controls and recorded selection agree. s_applying is still set here, so a
    // listener that selects another structure is ignored.
    structurePanel->editSignal.emit(ID_STRUCTURE);
}

void vnTourneyStructureEdit::setLastSelected()
{
    lastSelectedName = structureCombo->GetValue();
    lastSelectedIndex = structureCombo->GetSelection();
}

int vnTourneyStructureEdit::promptSave()
{
    return ask(this, "Would you like to save your changes?", "Save Changes?", wxYES_NO | wxCANCEL | wxICON_WARNING);
}

// Saving a system structure under its own name would be refused, so a changed copy gets a
// different name. For example, Turbo6 becomes Turbo6-CUSTOMIZED.
wxString vnTourneyStructureEdit::proposedSaveName() const
{
    const wxString current = structureCombo->GetValue();
    if (current == kCustom)
        return "User1";
    if (isSystemName(current))
        return current + "-CUSTOMIZED";
    return current;
}

void vnTourneyStructureEdit::btnSave(wxCommandEvent&) { saveButton(); }

// An empty name, a system name or a declined overwrite gives wxCANCEL before anything is written.
// Otherwise the result is that of save.
int vnTourneyStructureEdit::saveButton()
{
    const wxString name = vnGetTextFromUser("Enter Tournament Structure Name", "Tournament Structure Editor Save",
                                            proposedSaveName(), this);
    if (name.empty())
        return wxCANCEL;
    if (isSystemName(name))
    {
        ask(this, "You can not overwrite a system tournament structure", "Write Error", wxOK | wxICON_ERROR);
        return wxCANCEL;
    }
    // This question is about a table type in the database. save asks separately about a structure
    // in the user file, so one name can lead to both questions.
    if (LookupManager::sm_inst.getTableType(name) != -1 &&
        ask(this, "This description already exists in the database. Do you want to overwrite?", "Save Verify",
            wxOK | wxCANCEL | wxICON_WARNING) != wxOK)
        return wxCANCEL;
    const int result = save(name);
    // The structure's name becomes its table type's description only once it is saved.
    if (result == wxYES)
        tableTypeEdit->saveToDb(name);
    return result;
}

// Every check comes before the write, so wxNO means the user file was not touched by this call.
// The name checks are repeated here because applySelection calls save without going through
// saveButton.
int vnTourneyStructureEdit::save(const wxString& name)
{
    if (name.empty())
    {
        ask(this, "Please enter a name for this structure.", "Save Error", wxICON_ERROR);
        return wxNO;
    }
    if (name == kCustom)
    {
        ask(this, wxString::Format("A tournament structure can not be named %s. Please rename.", kCustom),
            "Save Error", wxICON_ERROR);
        return wxNO;
    }
    if (isSystemName(name))
    {
        ask(this,
            "A tournament structure named " + name +
                " already exists in the system file. It can not be overwritten.\n\nEdit the name to create a "
                "similar tournament.",
            "Save Error", wxICON_ERROR);
        return wxNO;
    }
    if (isUserName(name))
    {
        const int answer = ask(this,
                               "A tournament structure named " + name +
                                   " already exists in the user file. Would you like to overwrite?",
                               "Save Warning", wxYES_NO | wxICON_ERROR);
        if (answer != wxYES)
            return wxNO;
    }
    // Built with validation, which has already shown its error when the result is empty.
    const wxString entry = buildProfileXML(name, true);
    if (entry.empty())
        return wxNO;
    TourneyDetect::updateUserXMLFile(kSite, entry);
    // The write changes the list, so it is read again with the saved name selected. Recording the
    // selection then makes the saved entry the one later edits are compared with.
    populateCombo(name);
    setLastSelected();
    return wxYES;
}

void vnTourneyStructureEdit::btnDelete(wxCommandEvent&) { deleteSelected(); }

void vnTourneyStructureEdit::deleteSelected()
{
    const wxString name = structureCombo->GetValue();
    if (isSystemName(name))
    {
        ask(this, "You can not delete a system tournament structure", "Delete Error", wxOK | wxICON_ERROR);
        return;
    }
    if (ask(this,
            "Are you sure you want to delete this tournament structure? Once deleted, it can not be restored.",
            "Delete Warning", wxYES_NO | wxICON_WARNING) != wxYES)
        return;
    if (!TourneyDetect::removeNamedLineUserXMLFile(kSite, name))
    {
        ask(this, "Delete error - Not Found.", "Delete Error", wxOK | wxICON_ERROR);
        return;
    }
    // The recorded index belongs to the list before the delete. Left as it was, it could compare
    // the controls with another entry, or equal the new selection and stop it from being loaded.
    lastSelectedIndex = -1;
    populateComboAndSet(wxString());
}

// Adds to the end of entries and inserts just before CUSTOM, which keeps the indexes equal. With
// three entries the new item takes index 3 and CUSTOM moves to 4. Nothing is written to a file,
// and the next populateCombo rebuilds the list without it unless TourneyDetect supplies it.
void vnTourneyStructureEdit::appendProfile(const wxString& entry)
{
    const wxString inner = innerText(entry);
    entries.add(inner);
    structureCombo->Insert(structureRuleName("<t " + inner), static_cast<unsigned>(customIndex()));
}

void vnTourneyStructureEdit::btnOK(wxCommandEvent& event)
{
    const int index = structureCombo->GetSelection();
    const wxString stored = index == customIndex() ? customXml : "<t " + entries[index] + "</t>";
    // Validation comes before the comparison, so even an unchanged structure must pass it before
    // the dialog may close.
    const wxString current = buildProfileXML(structureCombo->GetValue(), true);
    if (current.empty())
        return;
    if (current == stored)
    {
        event.Skip();
        return;
    }
    // No closes and drops the edits, Yes closes only after a completed save, and Cancel keeps the
    // dialog open.
    const int answer = promptSave();
    if (answer == wxNO || (answer == wxYES && saveButton() == wxYES))
        event.Skip();
}

wxBEGIN_EVENT_TABLE(wdTourneyStructureEdit, WindowDialog)
    EVT_BUTTON(wxID_OK, wdTourneyStructureEdit::btnOK)
wxEND_EVENT_TABLE()

wdTourneyStructureEdit::wdTourneyStructureEdit(wxWindow* parent, const wxString& name)
    : WindowDialog(parent, "Tournament Structure Editor", true, false, false, true, false, false)
{
    editor = new vnTourneyStructureEdit(this, wxID_ANY, name);
    okButton = new wxButton(this, wxID_OK, "OK");
    cancelButton = new wxButton(this, wxID_CANCEL, "Cancel");
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(okButton, 0, wxALL, 5);
    buttons->Add(cancelButton, 0, wxALL, 5);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(editor, 1, wxEXPAND | wxLEFT | wxRIGHT, 5);
    column->Add(buttons, 0, wxALIGN_RIGHT);
    SetSizer(column);
    SetMinSize(wxSize(400, -1));
    Fit();
    CentreOnParent();
}

void wdTourneyStructureEdit::btnOK(wxCommandEvent& event)
{
    // The editor answers through the skip flag. Clearing it on a copy makes sure a set flag
    // afterwards comes from the editor, and the original event stays unskipped while the dialog
    // has to remain open.
    wxCommandEvent check(event);
    check.Skip(false);
    editor->btnOK(check);
    if (check.GetSkipped())
        event.Skip(); // the dialog's own OK handling closes it
}
