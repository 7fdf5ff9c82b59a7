/*
 * Turns a site's configuration items into wx panels that pass the user's changes on through the
 * items' signals. Constructors build the controls and load the item's values first and connect
 * slots afterwards, so loading is not reported as a change. The two list panels share buildList()
 * and differ in heading, label and source list. The folder chooser is a replaceable function
 * shared by all directory panels. Panels with slots disconnect them in their destructors, before
 * the base class deletes the child controls.
 */
#include "Gui/Setup/vnConfigPanels.h"

#include <wx/button.h>
#include <wx/dirdlg.h>
#include <wx/filefn.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "Core/BitmapManager.h"
#include "Core/Log.h"
#include "Core/Settings/Options.h"
#include "Gui/Controls/vnImageButton.h"
#include "HandHistory/Input/SiteConfig.h"
#include "HandHistory/Input/SiteInterface.h"

namespace
{
const wxColour kNotice(150, 0, 0, 255);

// Without a site the name is empty and a heading keeps only its fixed part, such as " Database
// Configuration".
wxString siteName(SiteInterface* site)
{
    return site ? site->getSiteDisplayName() : wxString();
}

// The item's notice, dark red and first in the box, followed by a 10-pixel spacer.
void addNotice(wxWindow* parent, wxSizer* sizer, const wxString& message)
{
    // No message means no spacer either, so the box starts directly with its controls.
    if (message.empty())
        return;
    wxStaticText* text = new wxStaticText(parent, wxID_ANY, message);
    text->SetForegroundColour(kNotice);
    // The line is broken at 430 pixels; an unwrapped long notice would set the width of the whole
    // panel.
    text->Wrap(430);
    sizer->Add(text, 0, wxEXPAND | wxALL, 3);
    sizer->AddSpacer(10);
}

wxString runDirDialog(wxWindow* parent, const wxString& message, const wxString& start)
{
    wxDirDialog dialog(parent, message, start, wxDD_DEFAULT_STYLE | wxRESIZE_BORDER);
    dialog.CentreOnParent(wxBOTH);
    // An empty string stands for every way of closing the dialog other than OK, and btnDir()
    // relies on that.
    return dialog.ShowModal() == wxID_OK ? dialog.GetPath() : wxString();
}

// This pointer is never null: it starts with the real dialog, and setChooser() replaces a null
// argument with that dialog. btnDir() can therefore call it unchecked.
vnConfigPanelDirectory::Chooser g_chooser = &runDirDialog;
} // namespace

vnImageToggleButton* createYesNoSwitch(wxWindow* parent, bool on)
{
    vnImageToggleButton* button = new vnImageToggleButton(parent, wxID_ANY, wxString());
    button->setImage(BitmapManager::inst().getBitmap("Icons/switch_no.png"), true);
    button->setImg2(BitmapManager::inst().getBitmap("Icons/switch_yes.png"));
    // Callers connect to signalToggled only after this function returns, so setting the first
    // value cannot reach their slots.
    button->setValue(on);
    button->Refresh();
    button->drawFocusBox(false);
    return button;
}

// ---- yes/no question ------------------------------------------------------------------

vnConfigPanelBoolean::vnConfigPanelBoolean(wxWindow* parent, vnSiteConfigBoolean* item)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER)
    , item(item)
{
    // The controls are created as children of the static box and not of the panel, as wxWidgets
    // advises for a static box sizer.
    wxStaticBoxSizer* box = new wxStaticBoxSizer(wxVERTICAL, this, item->title);
    wxStaticText* question = new wxStaticText(box->GetStaticBox(), wxID_ANY, item->question);
    yesNo = createYesNoSwitch(box->GetStaticBox(), item->value);
    slots.addSlot(yesNo->signalToggled.connect(
        new Slot_1_MemFunc<vnConfigPanelBoolean, bool>(&yesNo->signalToggled, this, &vnConfigPanelBoolean::changed)));
    box->Add(question, 0, wxALL, 3);
    box->AddSpacer(3);
    box->Add(yesNo, 0, wxALIGN_CENTER | wxALL, 5);
    SetSizerAndFit(box);
}

vnConfigPanelBoolean::~vnConfigPanelBoolean()
{
    // The switch is deleted later, by the wxWindow base, and must not be left with a slot into a
    // panel that is already partly destroyed.
    slots.disconnectAll();
}

void vnConfigPanelBoolean::changed(bool on)
{
    item->sigChanged.emit(on);
}

// ---- one directory --------------------------------------------------------------------

wxBEGIN_EVENT_TABLE(vnConfigPanelDirectory, wxPanel)
    EVT_BUTTON(vnConfigPanelDirectory::ID_AUTO_DETECT, vnConfigPanelDirectory::btnAutoDetect)
    EVT_BUTTON(vnConfigPanelDirectory::ID_CHANGE, vnConfigPanelDirectory::btnDir)
wxEND_EVENT_TABLE()

vnConfigPanelDirectory::vnConfigPanelDirectory(wxWindow* parent, vnSiteConfigDirectory* item)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER)
    , item(item)
{
    wxStaticBoxSizer* box = new wxStaticBoxSizer(wxVERTICAL, this, siteName(item->site) + " Hand History Directory");
    wxWindow* inside = box->GetStaticBox();
    wxBoxSizer* inner = new wxBoxSizer(wxVERTICAL);
    addNotice(inside, inner, item->message);
    wxButton* detect = nullptr;
    // The button exists only when the item brings a detection function; detect stays null
    // otherwise and is left out of the row below.
    if (item->autoDetect)
        detect = new wxButton(inside, ID_AUTO_DETECT, "Auto Detect");
    wxStaticText* label = new wxStaticText(inside, wxID_ANY, "Directory:");
    // Typing is blocked, so the path changes only through the two buttons, and each of their
    // handlers also emits the signal. The button-face colour marks the field as not editable.
    field = new wxTextCtrl(inside, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    field->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    field->SetValue(item->directory);
    wxButton* change = new wxButton(inside, ID_CHANGE, "Change", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);

    wxBoxSizer* labels = new wxBoxSizer(wxHORIZONTAL);
    // The label takes all the spare width, which pushes "Auto Detect" to the right edge.
    labels->Add(label, 1, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    if (detect)
        labels->Add(detect, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 3);
    inner->Add(labels, 0, wxEXPAND);
    wxBoxSizer* fields = new wxBoxSizer(wxHORIZONTAL);
    fields->Add(field, 1, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    fields->Add(change, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    inner->Add(fields, 0, wxEXPAND | wxBOTTOM, 3);
    if (!item->message.empty())
        inner->AddStretchSpacer();
    box->Add(inner, 1, wxEXPAND | wxALL, 3);
    SetSizerAndFit(box);
}

vnConfigPanelDirectory::Chooser vnConfigPanelDirectory::setChooser(Chooser chooser)
{
    // The previous chooser is returned so that a caller can put it back when done. The change
    // applies to every directory panel, including those already open.
    Chooser old = g_chooser;
    g_chooser = chooser ? chooser : &runDirDialog;
    return old;
}

void vnConfigPanelDirectory::btnAutoDetect(wxCommandEvent&)
{
    logMessage("vnConfigPanelDirectory", "Clicked: AutoDetect");
    // The handler is public and can be called without the button, so the function is tested again
    // before the call.
    if (!item->autoDetect)
        return;
    const wxString found = item->autoDetect();
    // The result is shown and emitted as it is, an empty one included.
    field->SetValue(found);
    item->sigChanged.emit(found);
}

wxString vnConfigPanelDirectory::chooserStart() const
{
    const wxString current = field->GetValue();
    // A folder that has been deleted or was never set would be a useless starting point. If the
    // field names a folder that no longer exists, the chooser opens in the application directory.
    return !current.empty() && wxDirExists(current) ? current : Options::getAppDirectory();
}

void vnConfigPanelDirectory::btnDir(wxCommandEvent&)
{
    logMessage("vnConfigPanelDirectory", "Clicked: Dir");
    const wxString chosen = g_chooser(this, "Choose Directory", chooserStart());
    // After a cancelled dialog the field keeps its folder and nothing is emitted.
    if (chosen.empty())
        return;
    field->SetValue(chosen);
    item->sigChanged.emit(chosen);
}

// ---- lists ----------------------------------------------------------------------------

vnConfigDirList::vnConfigDirList(wxWindow* parent, Detect detect)
    : vnDirList(parent, wxID_ANY, true, false, wxString(), wxString())
    , detect(detect)
{
}

Array<wxString> vnConfigDirList::autoDetect(bool)
{
    // The argument is ignored, and a list without a detection function gets an empty result.
    return detect ? detect() : Array<wxString>();
}

namespace
{
// The body the two list panels share; `databases` adds the list's label.
template <typename Panel, typename Item>
vnConfigDirList* buildList(Panel* panel, Item* item, const Array<wxString>& values, const wxString& heading,
                           bool databases, SlotContainer& slots)
{
    // Item needs the members site, message and autoDetect, and Panel a dirListChange(vnDirList*)
    // that can be reached from here. The values come as a parameter because the items name them
    // differently: directories in one, databases in the other.
    wxStaticBoxSizer* box = new wxStaticBoxSizer(wxVERTICAL, panel, siteName(item->site) + heading);
    wxWindow* inside = box->GetStaticBox();
    addNotice(inside, box, item->message);
    if (databases)
        box->Add(new wxStaticText(inside, wxID_ANY, "Hand History Databases:"), 0, wxEXPAND);
    vnConfigDirList* list = new vnConfigDirList(inside, item->autoDetect);
    // The list is filled before the slot is connected, so a signal raised while loading cannot
    // come back as a change by the user.
    list->setDirectories(values, false);
    slots.addSlot(list->sigChanged.connect(
        new Slot_1_MemFunc<Panel, vnDirList*>(&list->sigChanged, panel, &Panel::dirListChange)));
    // The list has the only stretch factor in the box, so it takes any extra height.
    box->Add(list, 1, wxEXPAND | wxALL, 3);
    panel->SetSizerAndFit(box);
    return list;
}
} // namespace

vnConfigPanelDirectories::vnConfigPanelDirectories(wxWindow* parent, vnSiteConfigDirectories* item)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER)
    , item(item)
{
    // This call belongs in the constructor body. The slots member is declared after list, so an
    // initialiser for list would hand over a container that is not yet constructed.
    list = buildList(this, item, item->directories, " Directories Configuration", false, slots);
}

vnConfigPanelDirectories::~vnConfigPanelDirectories()
{
    // The list control outlives this body as a child window, so its slot into the panel is removed
    // here.
    slots.disconnectAll();
}

void vnConfigPanelDirectories::dirListChange(vnDirList* changed)
{
    // The complete list is sent each time and not just the entry that changed, so a receiver can
    // replace its old value outright.
    item->sigChanged.emit(changed->getDirectories());
}

vnConfigPanelDatabases::vnConfigPanelDatabases(wxWindow* parent, vnSiteConfigDatabases* item)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER)
    , item(item)
{
    list = buildList(this, item, item->databases, " Database Configuration", true, slots);
}

vnConfigPanelDatabases::~vnConfigPanelDatabases()
{
    slots.disconnectAll();
}

void vnConfigPanelDatabases::dirListChange(vnDirList* changed)
{
    item->sigChanged.emit(changed->getDirectories());
}

// ---- text and the site's own panel ----------------------------------------------------

vnConfigPanelText::vnConfigPanelText(wxWindow* parent, vnSiteConfigText* item)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER)
    , item(item)
{
    wxStaticText* text = new wxStaticText(this, wxID_ANY, item->text);
    // Bold() returns a changed copy of the font, which has to be set again. It is set before the
    // sizer fits the panel, so the wider letters are measured.
    if (item->bold)
        text->SetFont(text->GetFont().Bold());
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(text, 0, wxALL | (item->centred ? wxALIGN_CENTER_HORIZONTAL : 0), 3);
    SetSizerAndFit(sizer);
}

vnConfigPanelFromInterface::vnConfigPanelFromInterface(wxWindow* parent, SiteInterface* site)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER)
{
    // The site builds its controls with this panel as the parent. With no site, or a site that
    // returns null, the panel is simply empty.
    wxWindow* own = site ? site->getConfiguration(this) : nullptr;
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    if (own)
        sizer->Add(own, 1, wxEXPAND);
    SetSizerAndFit(sizer);
}
