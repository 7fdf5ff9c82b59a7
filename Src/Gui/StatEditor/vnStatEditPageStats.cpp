/*
 * Shows one statistic on three tabs and carries it between the controls and StatManager. loadItem
 * copies a stored stat into the m_saved fields and the controls, hasChangedCurrentItem compares
 * the two, and saveCurrentItem writes the controls to the manager and then refreshes the saved
 * copies. Whether the name box is editable tells the methods if the stat is new or already stored.
 * Categories and colours are edited in working lists that reach the manager on save. The Options
 * menu converts, exports and imports stats and reports results through signals; a static import
 * also works without a page.
 */
#include "Gui/StatEditor/vnStatEditPageStats.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/filename.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "Core/FileDialogs.h"
#include "Core/StringFunctions.h"
#include "Gui/Controls/vnButtonBar.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Controls/vnSignalButton.h"
#include "Gui/Controls/vnTextCtrl.h"
#include "Gui/StatEditor/StatEditorSupport.h"
#include "Gui/StatEditor/StatEditorText.h"
#include "Gui/StatEditor/vnStatEditPageStatColors.h"
#include "Gui/StatEditor/vnStatExpression.h"

using StatEditorSupport::box;
using StatEditorSupport::grey;
namespace Text = StatEditorText;

namespace
{
// Import takes both stat formats, while export offers the VN4 one, matching the extension that
// menuExport adds.
const char* const kImportFilter =
    "VN4 Stat Files (*.vn4stat)|*.vn4stat|VN3 Stat Files (*.vn3stat)|*.vn3stat|All Files (*.*)|*.*";
const char* const kExportFilter = "VN4 Stat Files (*.vn4stat)|*.vn4stat|All Files (*.*)|*.*";
// Passed to both the import and the export dialog, so the two share one directory setting.
const char* const kDirectoryKey = "StatImportExportDirectory";
// Used when the label is built, when a new stat is started and by updateAlert, so the wording
// stays the same in all of them.
const char* const kNeedsBoth = "This stat needs a detailed description and categories";

// Turns the manager's alignment number into an entry of the m_align list. Any value other than 512
// or 0 reads as Center, so the 2304 that alignValue returns comes back as Center. The words must
// match the combo box entries exactly, because loadItem selects by string.
wxString alignText(int align)
{
    if (align == 512)
        return "Right";
    if (align == 0)
        return "Left";
    return "Center";
}

// wxNullColour drops the custom colour and returns the window to its default, so enabled text
// follows the system theme instead of a fixed colour.
void setTextColour(wxWindow* window, bool on)
{
    window->SetForegroundColour(on ? wxNullColour : grey());
}

// Builds one of the two category lists. Both have a single column, so category text is read and
// written at column 0 throughout the page.
vnReportCtrl* categoryGrid(wxWindow* parent, const wxString& name, int id, const wxString& column)
{
    vnReportCtrl* grid = new vnReportCtrl(parent, name, id,
                                          wxVSCROLL | wxHSCROLL | wxBORDER_STATIC | wxTAB_TRAVERSAL | wxWANTS_CHARS);
    grid->addColumn(column, wxString(), 150, vnReportCtrl::SORT_TEXT, vnReportCtrl::ALIGN_LEFT,
                    vnReportCtrl::ALIGN_CENTER, false);
    // The only column takes up the whole width, so the 150 above is just its starting size.
    grid->setColumnStretch(0, true);
    grid->drawGridLines(false);
    grid->allowRowHighlight(true);
    return grid;
}

// Adds a category as the last row. The text goes to index getRowCount() - 1, which is the new row
// only until the grid is sorted, so callers sort after appending: with 3 rows present, the new one
// is written at index 3.
void appendCategory(vnReportCtrl* grid, const wxString& text)
{
    grid->addRow(grid->getRowCount(), -1);
    grid->setDataIndex(grid->getRowCount() - 1, 0, text, wxString(), wxString());
}
} // namespace

// Command events travel up from child windows to their parents, so the page receives events from
// combo boxes inside the expression editors and from buttons inside the tab panels without binding
// to them directly.
wxBEGIN_EVENT_TABLE(vnStatEditPageStats, vnStatEditPage)
    EVT_COMBOBOX(vnStatEditPageStats::ID_FORMAT, vnStatEditPageStats::cmbFormat)
    EVT_COMBOBOX(vnStatEditPageStats::ID_FORMAT_SUM, vnStatEditPageStats::cmbFormatSum)
    EVT_BUTTON(vnStatEditPageStats::ID_CAT_ADD, vnStatEditPageStats::btnCategoryAdd)
    EVT_BUTTON(vnStatEditPageStats::ID_CAT_REMOVE, vnStatEditPageStats::btnCategoryRemove)
    EVT_LIST_ITEM_ACTIVATED(vnStatEditPageStats::ID_CAT_AVAIL, vnStatEditPageStats::rptCatAvailActivate)
    EVT_LIST_ITEM_ACTIVATED(vnStatEditPageStats::ID_CAT_USING, vnStatEditPageStats::rptCatUsingActivate)
    EVT_MENU(vnStatEditPageStats::ID_CONVERT, vnStatEditPageStats::menuConvert)
    EVT_MENU(vnStatEditPageStats::ID_IMPORT, vnStatEditPageStats::menuImport)
    EVT_MENU(vnStatEditPageStats::ID_EXPORT, vnStatEditPageStats::menuExport)
wxEND_EVENT_TABLE()

vnStatEditPageStats::vnStatEditPageStats(wxWindow* parent, StatManager* manager, wxString gameType,
                                         wxString sectionType)
    : vnStatEditPage(parent, gameType, sectionType)
    , m_stats(manager)
{
    m_bar = new vnButtonBar(this, wxID_ANY, "BBAR-CustomStats-Stat", true, 2304, 2048, false, false);
    wxPanel* definition = new wxPanel(m_bar, wxID_ANY);
    wxPanel* details = new wxPanel(m_bar, wxID_ANY);
    wxPanel* colors = new wxPanel(m_bar, wxID_ANY);
    m_bar->addPage("Definition", definition, true);
    m_bar->addPage("Details", details, true);
    m_bar->addPage("Colors", colors, true);
    // The three init calls create controls that enable() uses without null checks, so they must
    // run before the enable(false) below.
    initDefinition(definition);
    initDetails(details);
    initColors(colors);

    m_options = new vnSignalButton(m_bar, ID_OPTIONS, "Options", 0);
    // The connection is kept in m_slots so that the destructor can cut it.
    m_slots.addSlot(StatEditorSupport::connect(m_options->signalPushed, this, &vnStatEditPageStats::btnOptions));
    m_bar->addControlToEnd(m_options);
    m_bar->show();
    m_bar->selectPageByTitle("Details", false);
    // The page starts locked, with no stat shown; newItem and loadItem unlock it. The Options
    // button is not covered by enable(), so import can be reached while the fields are locked.
    enable(false);

    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_bar, 1, wxEXPAND, 0);
    SetSizer(sizer);
}

// The Options button is a child window and is destroyed later, by the base class destructor.
// Disconnecting first means its signal cannot call into a page that is already partly destroyed.
vnStatEditPageStats::~vnStatEditPageStats()
{
    m_slots.disconnectAll();
}

// Builds the Definition tab: the basic fields, three expression editors for value, format and
// summary, then the flags and the alert text.
void vnStatEditPageStats::initDefinition(wxWindow* panel)
{
    // Four columns form two label and field pairs per row. Columns 1 and 3 hold the fields and
    // share the spare width.
    wxFlexGridSizer* grid = new wxFlexGridSizer(4, 2, 0);
    grid->AddGrowableCol(1, 1);
    grid->AddGrowableCol(3, 1);
    m_nameLabel = new wxStaticText(panel, wxID_ANY, "Name:");
    nameCtrl = new vnTextCtrl(panel, wxID_ANY, wxString(), 0);
    m_descriptionLabel = new wxStaticText(panel, wxID_ANY, "Description:");
    m_description = new vnTextCtrl(panel, wxID_ANY, wxString(), 0);
    m_titleLabel = new wxStaticText(panel, wxID_ANY, "Title:");
    m_title = new vnTextCtrl(panel, wxID_ANY, wxString(), 0);
    m_widthLabel = new wxStaticText(panel, wxID_ANY, "Width:");
    m_width = new vnTextCtrl(panel, wxID_ANY, wxString(), 0);
    m_alignLabel = new wxStaticText(panel, wxID_ANY, "Align:");
    wxArrayString aligns;
    aligns.Add("Right");
    aligns.Add("Left");
    aligns.Add("Center");
    // The read-only style limits the choice to the listed words, which is what lets alignValue
    // treat everything but Left and Right as Center.
    m_align = new wxComboBox(panel, wxID_ANY, "Right", wxDefaultPosition, wxDefaultSize, aligns,
                             wxCB_DROPDOWN | wxCB_READONLY);
    m_align->SetStringSelection("Right");
    m_savedAlign = "Right";
    // The order fills the sizer cell by cell. These seven windows plus widthRow make eight cells,
    // so two full rows: name and description, then title and width.
    for (wxWindow* window : std::initializer_list<wxWindow*>{m_nameLabel, nameCtrl, m_descriptionLabel, m_description,
                                                             m_titleLabel, m_title, m_widthLabel})
        grid->Add(window, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    wxBoxSizer* widthRow = new wxBoxSizer(wxHORIZONTAL);
    widthRow->Add(m_width, 1, wxALIGN_CENTER_VERTICAL);
    widthRow->Add(m_alignLabel, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 4);
    widthRow->Add(m_align, 1, wxALIGN_CENTER_VERTICAL);
    grid->Add(widthRow, 0, wxEXPAND | wxALL, 2);

    // Each editor is given this page and the static validate function, so a check started from an
    // editor tests the whole stat, not just that one expression.
    m_value = new vnStatExpression(panel, m_stats, "Value Expression:", wxString(), this,
                                   &vnStatEditPageStats::validate, 28);
    m_format = new vnStatExpression(panel, m_stats, wxString(), wxString(), this, &vnStatEditPageStats::validate, 28);
    m_summary = new vnStatExpression(panel, m_stats, wxString(), wxString(), this, &vnStatEditPageStats::validate, 28);
    for (vnStatExpression* editor : {m_value, m_format, m_summary})
        editor->setSection(sectionKey());

    // Puts a type selector and three option boxes in front of an expression editor. The last five
    // parameters are references to the page's member pointers, so the controls created here are
    // the ones the rest of the page uses.
    auto buildRow = [](vnStatExpression* editor, const wxString& label, int id, const wxArrayString& types,
                       wxStaticText*& labelCtrl, wxComboBox*& typeCtrl, wxCheckBox*& decimals, wxCheckBox*& commas,
                       wxCheckBox*& color) {
        labelCtrl = new wxStaticText(editor, wxID_ANY, label);
        typeCtrl = new wxComboBox(editor, id, types[0], wxDefaultPosition, wxDefaultSize, types,
                                  wxCB_DROPDOWN | wxCB_READONLY);
        typeCtrl->SetSelection(0);
        decimals = new wxCheckBox(editor, wxID_ANY, "Decimals");
        commas = new wxCheckBox(editor, wxID_ANY, "Commas");
        color = new wxCheckBox(editor, wxID_ANY, "Color");
        wxBoxSizer* top = editor->getTopSizer();
        // Inserting at a rising index keeps the new controls ahead of whatever the editor already
        // has in its top row: label at 0, type at 1, boxes at 2 to 4.
        int at = 0;
        top->Insert(at++, labelCtrl, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 3);
        top->Insert(at++, typeCtrl, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 3);
        for (wxCheckBox* box : {decimals, commas, color})
        {
            top->Insert(at++, box, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 3);
            // The boxes stay hidden until formatChanged shows those that suit the selected type.
            box->Hide();
        }
        // Hiding the editor affects its top row too, so the label and type selector are shown
        // again afterwards; the order matters.
        editor->show(false);
        labelCtrl->Show();
        typeCtrl->Show();
    };
    wxArrayString formatTypes;
    for (const char* type : {Text::kNone, Text::kPercent, Text::kMoney, Text::kNumber, Text::kExpression})
        formatTypes.Add(type);
    // The summary list is the format list with Same as Format in front. That extra entry exists
    // only here, which getExpression relies on.
    wxArrayString summaryTypes;
    summaryTypes.Add(Text::kSameAsFormat);
    for (const wxString& type : formatTypes)
        summaryTypes.Add(type);
    buildRow(m_format, "Format Type:", ID_FORMAT, formatTypes, m_formatLabel, m_formatType, m_formatDecimals,
             m_formatCommas, m_formatColor);
    buildRow(m_summary, "Summary Type:", ID_FORMAT_SUM, summaryTypes, m_summaryLabel, m_summaryType,
             m_summaryDecimals, m_summaryCommas, m_summaryColor);
    // The summary row has the longer type list, so its sizes are given to the format row as well
    // and the two rows line up.
    m_formatLabel->SetMinSize(m_summaryLabel->GetBestSize());
    m_formatType->SetMinSize(m_summaryType->GetBestSize());
    m_summaryType->SetMinSize(m_summaryType->GetBestSize());

    m_essential = new wxCheckBox(panel, wxID_ANY, "Essential Statistic");
    m_applicable = new wxCheckBox(panel, wxID_ANY, "Show in Reports Only When Applicable");
    m_alert = new wxStaticText(panel, wxID_ANY, kNeedsBoth, wxDefaultPosition, wxDefaultSize,
                               wxALIGN_RIGHT | wxST_NO_AUTORESIZE);
    wxFont bold = m_alert->GetFont();
    bold.SetWeight(wxFONTWEIGHT_BOLD);
    m_alert->SetFont(bold);
    // This red is kept for as long as the page lives, because enable() leaves the label out when
    // it sets text colours.
    m_alert->SetForegroundColour(wxColour(200, 0, 0));

    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(grid, 0, wxEXPAND);
    sizer->Add(m_value, 1, wxEXPAND | wxALL, 2);
    sizer->Add(m_format, 0, wxEXPAND | wxALL, 2);
    sizer->Add(m_summary, 0, wxEXPAND | wxALL, 2);
    sizer->AddSpacer(3);
    wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(m_essential, 0, wxALIGN_CENTER_VERTICAL);
    row->Add(m_alert, 1, wxALIGN_CENTER_VERTICAL);
    sizer->Add(row, 0, wxEXPAND | wxALL, 2);
    sizer->Add(m_applicable, 0, wxALL, 3);
    panel->SetSizer(sizer);
}

// Builds the Details tab: the long description above two category lists, with buttons between them
// that move a category across.
void vnStatEditPageStats::initDetails(wxWindow* panel)
{
    m_detailsLabel = new wxStaticText(panel, wxID_ANY, "Detailed Description:");
    m_details = new vnTextCtrl(panel, wxID_ANY, wxString(), wxTE_MULTILINE);
    m_catAvail = categoryGrid(panel, "{RPT-CustomStats-Stats-CatAvail}", ID_CAT_AVAIL, "Available Categories");
    m_catUsing = categoryGrid(panel, "{RPT-CustomStats-Stats-CatUsing}", ID_CAT_USING, "Assigned Categories");
    wxButton* add = new wxButton(panel, ID_CAT_ADD, ">", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    add->SetToolTip("Assign Selected Category");
    wxButton* remove = new wxButton(panel, ID_CAT_REMOVE, "<", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    remove->SetToolTip("Unassign Selected Category");
    // Kept as members so that enable() can lock the buttons together with the lists.
    m_catAddButton = add;
    m_catRemoveButton = remove;
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_detailsLabel, 0, wxALL, 2);
    sizer->Add(m_details, 2, wxEXPAND | wxALL, 2);
    sizer->AddSpacer(10);
    wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(m_catAvail, 1, wxEXPAND | wxALL, 2);
    wxBoxSizer* buttons = new wxBoxSizer(wxVERTICAL);
    buttons->Add(add, 0, wxALL, 2);
    buttons->Add(remove, 0, wxALL, 2);
    row->Add(buttons, 0, wxALIGN_CENTER_VERTICAL);
    row->Add(m_catUsing, 1, wxEXPAND | wxALL, 2);
    sizer->Add(row, 3, wxEXPAND);
    panel->SetSizer(sizer);
}

// Builds the Colors tab, which has its own container and page for editing conditions. The
// container holds the working list: loadItem fills it with setColors and saveCurrentItem reads it
// with getColors.
void vnStatEditPageStats::initColors(wxWindow* panel)
{
    m_colors = new vnStatEditPageStatColorContainer(panel, ID_COLORS, m_stats, gameType, sectionType, "Stat Color");
    m_colors->init(new vnStatEditPageStatColors(m_colors, m_stats, gameType, sectionType));
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_colors, 1, wxEXPAND);
    panel->SetSizer(sizer);
}

// Locks or unlocks the fields for editing. Unlocking also makes the name editable, which marks the
// stat as new, so loadItem has to lock the name again after calling this. The colour list is not
// handled here; newItem and loadItem enable it themselves.
void vnStatEditPageStats::enable(bool on)
{
    for (wxTextCtrl* text : {nameCtrl, m_description, m_title, m_width, m_details})
    {
        // Text boxes become read-only instead of disabled, so the text of a protected stat can
        // still be selected and copied.
        text->SetEditable(on);
        setTextColour(text, on);
    }
    for (wxWindow* window : std::initializer_list<wxWindow*>{
             m_nameLabel, m_descriptionLabel, m_titleLabel, m_widthLabel, m_alignLabel, m_align, m_formatLabel,
             m_formatType, m_formatDecimals, m_formatCommas, m_formatColor, m_applicable, m_summaryLabel,
             m_summaryType, m_summaryDecimals, m_summaryCommas, m_summaryColor, m_essential, m_alert, m_detailsLabel})
    {
        window->Enable(on);
        // The alert keeps its own red; recolouring it would reset it to the default colour.
        if (window != m_alert)
            setTextColour(window, on);
    }
    for (vnStatExpression* editor : {m_value, m_format, m_summary})
        editor->Enable(on);
    for (wxWindow* window : {static_cast<wxWindow*>(m_catAvail), static_cast<wxWindow*>(m_catUsing), m_catAddButton,
                             m_catRemoveButton})
        window->Enable(on);
}

// Fills the stat list for this section, one row per name. The name is stored as both display text
// and sort data in column 0, and loadItem reads the sort data back to learn which stat to load.
void vnStatEditPageStats::populateItems(vnReportCtrl* grid)
{
    const wxString section = sectionKey();
    const Array<wxString> names = m_stats->getStats(section, false);
    // The rows must exist before the loop, which writes cells by index and adds no rows.
    grid->setRowCount(names.getCount());
    for (int i = 0; i < names.getCount(); ++i)
    {
        grid->setDataIndex(i, 0, names[i], names[i], m_stats->getStatTitle(section, names[i]));
        grid->setDataIndex(i, 1, m_stats->getStatProtected(section, names[i]) ? "true" : "false", wxString(),
                           wxString());
        // Marks with 1 the stats whose value expression starts with _remote.
        grid->setDataIndex(i, 2, m_stats->getStatValue(section, names[i]).StartsWith("_remote") ? "1" : "0",
                           wxString(), wxString());
    }
}

// Builds the format text for one row from its selected type and option boxes. The parameters take
// commas before decimals, while formatChanged takes decimals first; all are wxCheckBox pointers,
// so the compiler will not catch a swap.
wxString vnStatEditPageStats::getExpression(vnStatExpression* editor, wxComboBox* type, wxCheckBox* commas,
                                            wxCheckBox* decimals, wxCheckBox* color) const
{
    const wxString selection = type->GetStringSelection();
    // Same as Format passes on to the format row. That row's list lacks this entry, so the call
    // goes one level deep and cannot loop.
    if (selection == Text::kSameAsFormat)
        return getExpression(m_format, m_formatType, m_formatCommas, m_formatDecimals, m_formatColor);
    return Text::formatExpression(selection, decimals->GetValue(), commas->GetValue(), color->GetValue(),
                                  editor->getExpression());
}

// The reverse of getExpression: splits a stored format into a type, option boxes and, for the
// Expression type, editor text.
void vnStatEditPageStats::setExpression(wxString expression, vnStatExpression* editor, wxComboBox* type,
                                        wxCheckBox* commas, wxCheckBox* decimals, wxCheckBox* color)
{
    Text::FormatChoice choice;
    // The choice starts from the current boxes, so any option that parseFormat does not set keeps
    // its present state.
    choice.decimals = decimals->GetValue();
    choice.commas = commas->GetValue();
    choice.color = color->GetValue();
    Text::parseFormat(expression, choice);
    type->SetStringSelection(choice.type);
    decimals->SetValue(choice.decimals);
    commas->SetValue(choice.commas);
    color->SetValue(choice.color);
    if (choice.type == Text::kExpression)
        editor->setExpression(choice.expression);
}

// Shows the controls that fit the selected type. Number shows all three boxes, Percent only
// Decimals, Money only Color and Expression the editor; None and Same as Format leave just the
// type row. Hidden boxes keep their ticks.
void vnStatEditPageStats::formatChanged(wxComboBox* type, vnStatExpression* editor, wxCheckBox* decimals,
                                        wxCheckBox* commas, wxCheckBox* color)
{
    // Holds back repainting while controls appear and disappear. It must be paired with the Thaw
    // at the end, so an early return added between them would leave the page frozen.
    Freeze();
    const wxString selection = type->GetStringSelection();
    decimals->Show(selection == Text::kNumber || selection == Text::kPercent);
    commas->Show(selection == Text::kNumber);
    color->Show(selection == Text::kNumber || selection == Text::kMoney);
    editor->show(selection == Text::kExpression);
    // The editor's show() hides its caption; the type row stays.
    type->Show();
    (type == m_formatType ? m_formatLabel : m_summaryLabel)->Show();
    // The editor is laid out first, then its parent, because the editor's own size can change with
    // what is shown and this affects the rows around it.
    editor->Layout();
    editor->GetParent()->Layout();
    editor->GetParent()->Refresh();
    Thaw();
}

void vnStatEditPageStats::cmbFormat(wxCommandEvent&)
{
    formatChanged(m_formatType, m_format, m_formatDecimals, m_formatCommas, m_formatColor);
}

void vnStatEditPageStats::cmbFormatSum(wxCommandEvent&)
{
    formatChanged(m_summaryType, m_summary, m_summaryDecimals, m_summaryCommas, m_summaryColor);
}

// Sets up an empty stat with default values. Nothing reaches the manager until saveCurrentItem
// runs.
bool vnStatEditPageStats::newItem(int)
{
    // Also makes the name editable, which is how deleteItem and validateCurrentItem recognise a
    // stat that is not stored yet.
    enable(true);
    currentItemName = "My Custom Stat";
    nameCtrl->SetValue(currentItemName);
    m_description->SetValue(wxString());
    m_title->SetValue(wxString());
    m_width->SetValue("75");
    m_align->SetStringSelection("Right");
    for (vnStatExpression* editor : {m_value, m_format, m_summary})
        editor->setExpression(wxString());
    m_formatType->SetStringSelection(Text::kNone);
    m_summaryType->SetStringSelection(Text::kSameAsFormat);
    for (wxCheckBox* check : {m_formatDecimals, m_formatCommas, m_formatColor, m_summaryDecimals, m_summaryCommas,
                              m_summaryColor, m_applicable, m_essential})
        check->SetValue(false);
    m_alert->SetLabel(kNeedsBoth);
    m_details->SetValue(wxString());
    m_catAvail->clear();
    m_catUsing->clear();
    nameCtrl->SetFocus();
    nameCtrl->SelectAll();

    // The saved copies describe an empty stat, not the defaults on screen. The width box holds 75
    // while the saved width is empty, so hasChangedCurrentItem reports a new stat as changed even
    // before the user types.
    m_savedDescription.clear();
    m_savedTitle.clear();
    m_savedWidth.clear();
    m_savedValue.clear();
    m_savedFormat.clear();
    m_savedFormatSummary.clear();
    m_savedDetails.clear();
    m_savedAlign = m_align->GetStringSelection();
    m_savedEssential = false;
    m_savedApplicable = false;
    m_savedCategories = Array<wxString>();
    m_savedColors = Array<StatManager::st_color>();
    m_colors->setColors(Array<StatManager::st_color>());
    m_colors->Enable(true);
    // Selecting a string from code raises no combo box event, so the visible controls must be
    // updated by hand after the types are set.
    formatChanged(m_formatType, m_format, m_formatDecimals, m_formatCommas, m_formatColor);
    formatChanged(m_summaryType, m_summary, m_summaryDecimals, m_summaryCommas, m_summaryColor);
    Layout();
    return true;
}

// Unlocks the fields first, so a copy of a protected stat can be edited. The m_saved fields are
// not reset here.
bool vnStatEditPageStats::duplicateItem()
{
    enable(true);
    showAsCopy(" (Copy)", m_details);
    return true;
}

bool vnStatEditPageStats::deleteItem()
{
    // A locked name means the stat was loaded or saved and is in the manager. With an editable
    // name there is nothing stored to remove, and the call still succeeds.
    if (!nameCtrl->IsEditable())
        m_stats->remStat(sectionKey(), currentItemName);
    return true;
}

// Loads the stat in the given grid row. It first reads everything into the m_saved fields, then
// fills the controls from them, so that a later comparison starts from equal values. The protected
// state is handed back through isProtected.
bool vnStatEditPageStats::loadItem(vnReportCtrl* grid, int row, bool& isProtected)
{
    Freeze();
    const wxString section = sectionKey();
    currentItemName = grid->getSortDataIndex(row, 0);
    const wxString& name = currentItemName;
    m_savedDescription = m_stats->getStatDesc(section, name);
    m_savedTitle = m_stats->getStatTitle(section, name);
    m_savedWidth = wxString::Format("%d", m_stats->getStatWidth(section, name));
    m_savedAlign = alignText(m_stats->getStatAlign(section, name));
    m_savedValue = m_stats->getStatValue(section, name);
    // makeThis rewrites the stored format relative to the value expression, so the value must be
    // read first. Saving applies fixThis with the value before storing, and the saved copies stay
    // in the form the controls use.
    m_savedFormat = Text::makeThis(m_stats->getStatFormat(section, name), m_savedValue);
    m_savedFormatSummary = Text::makeThis(m_stats->getStatFormatSummary(section, name), m_savedValue);
    m_savedDetails = m_stats->getStatDetails(section, name);
    m_savedEssential = m_stats->getStatEssential(section, name);
    m_savedApplicable = m_stats->getStatShowWhenApplicable(section, name);
    isProtected = m_stats->getStatProtected(section, name);

    setExpression(m_savedFormat, m_format, m_formatType, m_formatCommas, m_formatDecimals, m_formatColor);
    setExpression(m_savedFormatSummary, m_summary, m_summaryType, m_summaryCommas, m_summaryDecimals,
                  m_summaryColor);
    // Equality is tested before emptiness, so two empty formats show as Same as Format. An empty
    // summary beside a format that is set means None instead.
    if (m_savedFormatSummary == m_savedFormat)
    {
        m_summaryType->SetStringSelection(Text::kSameAsFormat);
        m_savedFormatSummary = m_savedFormat;
    }
    else if (m_savedFormatSummary.empty())
        m_summaryType->SetStringSelection(Text::kNone);
    // Must follow the selections above, since it decides what to show from the selected type.
    formatChanged(m_formatType, m_format, m_formatDecimals, m_formatCommas, m_formatColor);
    formatChanged(m_summaryType, m_summary, m_summaryDecimals, m_summaryCommas, m_summaryColor);
    m_essential->SetValue(m_savedEssential);
    m_applicable->SetValue(m_savedApplicable);
    m_details->SetValue(m_savedDetails);

    // Splits the categories between the two lists by removing assigned ones from a local copy.
    // With A, B and C known and B assigned, A and C are left as available and B goes to the
    // assigned list.
    Array<wxString> all = m_stats->getCategories(section);
    const Array<wxString> assigned = m_stats->getStatCategoryList(section, name);
    m_savedCategories = Array<wxString>();
    for (const wxString& category : assigned)
    {
        m_savedCategories.add(category);
        for (int i = 0; i < all.getCount(); ++i)
        {
            if (all[i] == category)
            {
                all.removeAt(i);
                // Removal shifts the later entries down, so the loop stops at once instead of
                // going on with a stale index.
                break;
            }
        }
    }
    m_catAvail->clear();
    m_catUsing->clear();
    for (const wxString& category : all)
        appendCategory(m_catAvail, category);
    for (const wxString& category : assigned)
        appendCategory(m_catUsing, category);
    m_catAvail->sort(0, true, false);
    m_catUsing->sort(0, true, false);

    m_savedColors = m_stats->getStatColors(section, name);
    m_colors->setColors(m_savedColors);
    m_colors->Enable(true);
    // Has to come before the name is locked below, because enable(true) would make the name
    // editable again.
    enable(!isProtected);
    nameCtrl->SetValue(name);
    nameCtrl->SetEditable(false);
    nameCtrl->SetForegroundColour(grey());
    m_description->SetValue(m_savedDescription);
    m_title->SetValue(m_savedTitle);
    m_width->SetValue(m_savedWidth);
    m_align->SetStringSelection(m_savedAlign);
    m_value->setExpression(m_savedValue);
    // Both editors get the saved text whatever the type, so switching to Expression offers the
    // current format as a starting point.
    m_format->setExpression(m_savedFormat);
    m_summary->setExpression(m_savedFormatSummary);
    // Reads the assigned list's row count, so the lists must already be filled.
    updateAlert();
    if (container)
        container->updateControlState();
    Thaw();
    return true;
}

// The counterpart of alignText: Left gives 0, Right gives 512 and anything else gives 2304.
int vnStatEditPageStats::alignValue() const
{
    const wxString align = m_align->GetStringSelection();
    if (align == "Left")
        return 0;
    if (align == "Right")
        return 512;
    return 2304;
}

// Stores the stat, its categories and its colours, then brings the saved copies and the list row
// into line. It does not check the expressions; validateCurrentItem does that.
bool vnStatEditPageStats::saveCurrentItem(vnReportCtrl* grid, bool isProtected, bool overwrite)
{
    // Asked before anything is changed, so if the colour page refuses to close, the stat and its
    // saved copies stay as they were.
    if (!m_colors->canClose())
        return false;
    // From here on the stat counts as stored, so the name can no longer be edited.
    nameCtrl->SetEditable(false);
    nameCtrl->SetForegroundColour(grey());
    const wxString section = sectionKey();
    const wxString name = nameCtrl->GetValue();
    const wxString description = m_description->GetValue();
    const wxString title = m_title->GetValue();
    const wxString width = m_width->GetValue();
    const wxString value = m_value->getExpression();
    const wxString format = getExpression(m_format, m_formatType, m_formatCommas, m_formatDecimals, m_formatColor);
    const wxString summary =
        getExpression(m_summary, m_summaryType, m_summaryCommas, m_summaryDecimals, m_summaryColor);
    const bool essential = m_essential->GetValue();
    const bool applicable = m_applicable->GetValue();
    const wxString details = m_details->GetValue();
    // Packs three settings into one number: 1 for protected, 4 for essential and 8 for applicable.
    // A protected stat shown only when applicable gives 1 + 8 = 9.
    const int flags = (isProtected ? 1 : 0) | (essential ? 4 : 0) | (applicable ? 8 : 0);
    // fixThis is applied only to what goes to the manager. The saved copies below take the
    // unconverted text, since hasChangedCurrentItem compares them with getExpression.
    m_stats->addStat(section, name, description, details, title, value, Text::fixThis(format, value),
                     Text::fixThis(summary, value), wxGetAsInt(width, 10, 0), alignValue(), flags);
    // With the saved copies refreshed, hasChangedCurrentItem finds no difference until the next
    // edit.
    currentItemName = name;
    m_savedDescription = description;
    m_savedTitle = title;
    m_savedWidth = width;
    m_savedAlign = m_align->GetStringSelection();
    m_savedValue = value;
    m_savedFormat = format;
    m_savedFormatSummary = summary;
    m_savedEssential = essential;
    m_savedApplicable = applicable;
    m_savedDetails = details;

    Array<wxString> categories;
    for (int row = 0; row < m_catUsing->getRowCount(); ++row)
        categories.add(m_catUsing->getDataIndex(row, 0));
    // Categories and colours are set separately under the same section and name, after addStat has
    // stored the stat itself.
    m_stats->setStatCategories(section, name, categories);
    m_savedCategories = categories;
    const Array<StatManager::st_color> colors = m_colors->getColors();
    m_stats->setStatColors(section, name, colors);
    m_savedColors = colors;

    // Picks the list row to update: when overwriting, the row that already has this name, searched
    // from the bottom; otherwise the active row. If neither is found, target stays -1 and a new
    // row is added.
    int target = -1;
    if (overwrite)
    {
        for (int row = grid->getRowCount() - 1; row >= 0; --row)
        {
            if (grid->getSortDataIndex(row, 0) == name)
            {
                target = row;
                break;
            }
        }
    }
    if (target < 0 && grid->getRowCount() > 0)
        target = grid->getActiveRow();
    if (target >= 0)
    {
        // Sorting moves rows, so the row is followed by its ID; the index in target is not valid
        // after sort().
        const int id = grid->getRowID(target);
        grid->setDataIndex(target, 0, name, name, description);
        grid->setDataIndex(target, 1, isProtected ? "true" : "false", wxString(), wxString());
        grid->sort();
        grid->showRowID(id, true, true);
        if (grid->getActiveRowID() != id)
            grid->setActiveRowID(id, true, false, false);
    }
    else
    {
        // Here too the ID is taken before the sort and used afterwards to bring the row into view.
        const int id = grid->getRowCount();
        grid->addRow(id, -1);
        const int row = grid->getRowCount() - 1;
        grid->setDataIndex(row, 0, name, name, description);
        grid->setDataIndex(row, 1, isProtected ? "true" : "false", wxString(), wxString());
        grid->setActiveRow(row, true, false, false);
        grid->sort();
        grid->showRowID(id, true, true);
    }
    if (grid->getActiveRow() >= 0)
        grid->makeRowVisible(grid->getActiveRow());
    updateAlert();
    return true;
}

// Compares every control with its saved copy and stops at the first difference. It changes
// nothing, so it can be called at any time.
bool vnStatEditPageStats::hasChangedCurrentItem()
{
    if (nameCtrl->GetValue() != currentItemName || m_description->GetValue() != m_savedDescription ||
        m_title->GetValue() != m_savedTitle || m_width->GetValue() != m_savedWidth ||
        m_details->GetValue() != m_savedDetails || m_align->GetStringSelection() != m_savedAlign ||
        m_value->getExpression() != m_savedValue)
        return true;
    // The formats are rebuilt from type and boxes, so changing a type or a relevant box counts as
    // a change even if the editor text is the same.
    if (getExpression(m_format, m_formatType, m_formatCommas, m_formatDecimals, m_formatColor) != m_savedFormat ||
        getExpression(m_summary, m_summaryType, m_summaryCommas, m_summaryDecimals, m_summaryColor) !=
            m_savedFormatSummary)
        return true;
    if (m_essential->GetValue() != m_savedEssential || m_applicable->GetValue() != m_savedApplicable)
        return true;
    // Categories are compared without regard to order: equal counts, and each saved category found
    // in the list. This relies on a category appearing once in a list.
    if (m_catUsing->getRowCount() != m_savedCategories.getCount())
        return true;
    for (const wxString& category : m_savedCategories)
    {
        bool found = false;
        for (int row = 0; row < m_catUsing->getRowCount() && !found; ++row)
            found = m_catUsing->getDataIndex(row, 0) == category;
        if (!found)
            return true;
    }
    const Array<StatManager::st_color> colors = m_colors->getColors();
    if (colors.getCount() != m_savedColors.getCount())
        return true;
    // Colour conditions are compared position by position, so moving one up or down counts as a
    // change.
    for (int i = 0; i < colors.getCount(); ++i)
    {
        const StatManager::st_color& a = colors[i];
        const StatManager::st_color& b = m_savedColors[i];
        if (a.m_condition != b.m_condition || a.m_hud != b.m_hud || a.m_tracker != b.m_tracker ||
            Text::packColour(a.m_color) != Text::packColour(b.m_color))
            return true;
    }
    return false;
}

// Checks the name and the three expressions, and shows a box for the first problem. With
// showSuccess it then reports success and stops; otherwise it also checks that a new name is free
// and may set overwrite, which tells saveCurrentItem to reuse the existing row.
bool vnStatEditPageStats::validateCurrentItem(bool showSuccess, bool& overwrite) const
{
    overwrite = false;
    const wxString section = sectionKey();
    const wxString name = nameCtrl->GetValue();
    if (name.empty())
    {
        box("You must enter a valid name.", "Invalid Statistic", wxOK | wxICON_ERROR, this);
        return false;
    }
    const wxString value = m_value->getExpression();
    if (value.empty())
    {
        box("Invalid Value Expression.  You must enter an expression", "Invalid Expression", wxOK | wxICON_ERROR,
            this);
        return false;
    }
    // Tested in the same form that saveCurrentItem stores, so what passes here is what gets
    // written.
    const wxString format =
        Text::fixThis(getExpression(m_format, m_formatType, m_formatCommas, m_formatDecimals, m_formatColor), value);
    const wxString summary = Text::fixThis(
        getExpression(m_summary, m_summaryType, m_summaryCommas, m_summaryDecimals, m_summaryColor), value);
    const std::pair<wxString, wxString> checks[] = {
        {value, "Value Expression"}, {format, "Format Expression"}, {summary, "Format Summary Expression"}};
    for (const auto& check : checks)
    {
        // An empty format or summary is allowed and skipped. The value cannot be empty here,
        // because that was refused above.
        if (check.first.empty() && check.second != "Value Expression")
            continue;
        if (!m_stats->validVariableExpr(section, check.first, nullptr, true))
        {
            box("Invalid " + check.second + ".\n\n", "Invalid Expression", wxOK | wxICON_ERROR, this);
            return false;
        }
    }
    if (showSuccess)
    {
        box("Statistic is valid.", "Valid Statistic", wxOK | wxICON_INFORMATION, this);
        return true;
    }
    // A locked name belongs to a stat that is already stored, so finding it in the manager is not
    // a clash.
    if (!nameCtrl->IsEditable())
        return true;
    // An empty stored value is taken to mean the name is unused, which fits the rule above that a
    // value expression must not be empty.
    if (m_stats->getStatValue(section, name).empty())
        return true;
    return StatEditorSupport::confirmNameTaken("statistic", m_stats->getStatProtected(section, name), overwrite, this);
}

// Plain function form of the check for the expression editors. The pointer must be the same
// vnStatEditPageStats pointer given to them in initDefinition, since a cast from void* makes no
// adjustment. The overwrite result is dropped, because the name check is not reached when success
// is shown.
bool vnStatEditPageStats::validate(void* page)
{
    bool overwrite = false;
    return static_cast<vnStatEditPageStats*>(page)->validateCurrentItem(true, overwrite);
}

// Tells the user what the stat still lacks. The description is judged by its saved copy and the
// categories by the list on screen, so callers must have both up to date; loading and saving call
// this at the end.
void vnStatEditPageStats::updateAlert()
{
    const bool details = !m_savedDetails.empty();
    const bool categories = m_catUsing->getRowCount() > 0;
    if (!details && !categories)
        m_alert->SetLabel(kNeedsBoth);
    else if (!categories)
        m_alert->SetLabel("This stat needs categories");
    else if (!details)
        m_alert->SetLabel("This stat needs a detailed description");
    else
        m_alert->SetLabel(wxString());
}

// Moves the active category from one list to the other and keeps the target sorted. Only the lists
// change; the manager gets the assignment on save.
void vnStatEditPageStats::moveCategory(vnReportCtrl* from, vnReportCtrl* to)
{
    // An empty list is treated as having no active row, so the button just beeps.
    const int row = from->getRowCount() > 0 ? from->getActiveRow() : -1;
    if (row < 0)
    {
        wxBell();
        return;
    }
    // The text must be read before the row is removed, since the index then refers to another row
    // or to none.
    const wxString text = from->getDataIndex(row, 0);
    from->setActiveRow(-1, false, false, false);
    from->removeRowIndex(row);
    from->Refresh();
    appendCategory(to, text);
    // Appending and sorting change which category sits at which index, so no row is left active in
    // the target list.
    to->setActiveRow(-1, false, false, false);
    to->sort(0, true, false);
    to->Refresh();
}

void vnStatEditPageStats::categoryAdd()
{
    moveCategory(m_catAvail, m_catUsing);
}

void vnStatEditPageStats::categoryRemove()
{
    moveCategory(m_catUsing, m_catAvail);
}

void vnStatEditPageStats::btnCategoryAdd(wxCommandEvent&)
{
    categoryAdd();
}

void vnStatEditPageStats::btnCategoryRemove(wxCommandEvent&)
{
    categoryRemove();
}

void vnStatEditPageStats::rptCatAvailActivate(wxListEvent&)
{
    categoryAdd();
}

void vnStatEditPageStats::rptCatUsingActivate(wxListEvent&)
{
    categoryRemove();
}

// Opens the menu below the Options button. The menu can live on the stack because PopupMenu
// returns only once it has been closed.
void vnStatEditPageStats::btnOptions(int)
{
    wxMenu menu;
    menu.Append(ID_CONVERT, "Convert");
    menu.Append(ID_IMPORT, "Import");
    menu.Append(ID_EXPORT, "Export");
    // A stat marked as protected in the container cannot be converted; import and export stay
    // available.
    if (container && container->chkProtected && container->chkProtected->GetValue())
        menu.Enable(ID_CONVERT, false);
    // The button's lower left corner is converted through screen coordinates, because PopupMenu
    // expects a position relative to this page and the button sits inside the bar.
    const wxPoint at = ScreenToClient(m_options->ClientToScreen(wxPoint(0, m_options->GetSize().GetHeight())));
    PopupMenu(&menu, at);
}

void vnStatEditPageStats::menuConvert(wxCommandEvent&)
{
    // Anything other than Cash converts to Cash. With gameType Cash and sectionType Player, the
    // target section would be Tournament Player.
    const wxString target = gameType == "Cash" ? "Tournament" : "Cash";
    const wxString from = sectionKey();
    const wxString to = target + " " + sectionType;
    const wxString name = nameCtrl->GetValue();
    if (box("Would you like to convert '" + name + "' from " + gameType + " to " + target + "?",
            "Convert Statistic?", wxYES_NO | wxICON_QUESTION, this) != wxYES)
        return;
    wxString error;
    // Listeners get the target section, not the one this page shows, so they can find the
    // converted stat.
    if (m_stats->convert(from, to, name, error, true))
        sigStatConverted.emit(to, name);
    else
        box(error, "Unable to Convert", wxOK | wxICON_ERROR, this);
}

void vnStatEditPageStats::menuExport(wxCommandEvent&)
{
    // Export reads the stat from the manager by name, so the container must first agree to close
    // the current edit; if it refuses, nothing is written.
    if (container && !container->canClose())
        return;
    const wxString name = nameCtrl->GetValue();
    wxString path;
    if (!vnxGetFileNameExport(Text::safeFileName(name + ".vn4stat"), kExportFilter, kDirectoryKey, path, this))
        return;
    // The extension is added only if the chosen name has none: a path ending in stat becomes
    // stat.vn4stat, while stat.txt stays as it is.
    if (wxFileName(path).GetExt().empty())
        path += ".vn4stat";
    wxString error;
    if (!m_stats->exportStat(sectionKey(), name, path, error))
        box(error, "Unable to export statistic", wxOK | wxICON_ERROR, this);
}

// Import through a page reports new stats by signal, and the shared importStat then leaves saving
// to others.
void vnStatEditPageStats::menuImport(wxCommandEvent&)
{
    if (container && !container->canClose())
        return;
    importStat(m_stats, &sigStatImported);
}

// For use without a page: it works on the global manager, and with no signal to notify, importStat
// saves the stats itself.
void vnStatEditPageStats::importStat()
{
    importStat(StatManager::inst(), nullptr);
}

// Imports the chosen files one by one. A lone file that adds one stat or none gets its own
// message; stats from other imports are gathered into one list shown at the end.
void vnStatEditPageStats::importStat(StatManager* manager, StatSignal* signal)
{
    Array<wxString> files;
    if (!vnxGetFileNameImportMultiple(kImportFilter, kDirectoryKey, files, nullptr))
        return;
    Array<wxString> imported;
    const bool single = files.getCount() == 1;
    for (const wxString& path : files)
    {
        wxString error;
        wxString section;
        wxString names;
        // A file that fails is reported and skipped, so the remaining files are still imported.
        if (!manager->importStat(path, error, section, names, 0))
        {
            box(error, "Unable to import statistic", wxOK | wxICON_ERROR, nullptr);
            continue;
        }
        // The manager returns the added names as one text with a name per line; no names means the
        // file added nothing.
        const Array<wxString> added = wxTokenize(names, "\r\n", false);
        if (single && added.getCount() == 0)
            box("The statistic in this file already exists.", "Statistic Exists", wxOK | wxICON_INFORMATION, nullptr);
        else if (single && added.getCount() == 1)
        {
            box("Statistic imported: [" + section + "] " + added[0], "Statistic Imported", wxOK | wxICON_INFORMATION,
                nullptr);
            if (signal)
                signal->emit(section, added[0]);
        }
        else if (added.getCount() > 0)
        {
            // Reached for several files, or for one file holding several stats. The signal carries
            // an empty name because no single stat stands out. Three files adding 1, 0 and 2 stats
            // give two signals and a closing list of three entries.
            for (const wxString& name : added)
                imported.add("[" + section + "] " + name);
            if (signal)
                signal->emit(section, wxString());
        }
    }
    // Done once after the loop, not per file, and only when there is no signal for the caller to
    // act on.
    if (!signal)
        manager->saveStats();
    if (imported.getCount() > 0)
    {
        wxString message = wxString::Format("%s Statistics Imported:\n\n", wxFormatNumber(imported.getCount(), 0, true));
        for (const wxString& entry : imported)
            message += entry + "\n";
        box(message, "Statistics Imported", wxOK | wxICON_INFORMATION, nullptr);
    }
}
