/*
 * Offers a configurable list of statistics as radio buttons and remembers both the list and the
 * choice. The constructor joins the stored pieces into m_current, and create builds the controls
 * from that list. A radio click saves the name and emits signalStatChanged. The wrench button
 * opens wdQuickStatConfig, which edits its own list; if that differs after OK, it replaces
 * m_current, is stored in pieces, and a queued ChooserRebuild calls create. The full descriptions
 * live in the tooltips, from which winSize cuts the visible labels.
 */
#include "Gui/Controls/vnQuickStatChooser.h"

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include "Core/BitmapManager.h"
#include "Core/Buffer.h"
#include "Core/Digests.h"
#include "Core/GuiThreadExecutor.h"
#include "Core/Settings/GuiOptions.h"
#include "Core/Settings/Options.h"
#include "Database/Stats/StatManager.h"
#include "Gui/Controls/vnImageButton.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Controls/vnScrollContainer.h"
#include "Gui/Controls/vnStatList.h"
#include "Gui/Controls/vnVideoPanel.h"

namespace
{
// Pieces left over by a longer list are blanked this far past the new last piece.
constexpr int BLANKED_PIECES = 10;

wxString pieceKey(int n)
{
    return wxString::Format("Stats.Part%d", n);
}

Array<wxString> copyOf(const Array<wxString>& list)
{
    return Array<wxString>::concat(list, Array<wxString>());
}

bool sameList(const Array<wxString>& a, const Array<wxString>& b)
{
    // Order counts: the same names in another order are a different list, which btnConfig stores
    // and shows.
    if (a.getCount() != b.getCount())
        return false;
    for (int i = 0; i < a.getCount(); ++i)
    {
        if (a[i] != b[i])
            return false;
    }
    return true;
}

// The rebuild after the dialog: it waits until the dialog's own events are over, and a
// chooser destroyed meanwhile is left alone.
class ChooserRebuild : public GuiThreadExecutor
{
public:
    explicit ChooserRebuild(vnQuickStatChooser* chooser)
        : m_chooser(chooser)
    {
    }
    void execute() override
    {
        vnQuickStatChooser* chooser = m_chooser.get();
        if (!chooser)
            return;
        chooser->create();
        // The new list may need another height, so the whole window is laid out again.
        if (wxWindow* top = wxGetTopLevelParent(chooser))
            top->Layout();
    }

private:
    wxWeakRef<vnQuickStatChooser> m_chooser;
};
}

// ---- vnQuickStatChooser -------------------------------------------------------------

wxIMPLEMENT_CLASS(vnQuickStatChooser, wxPanel);

// Radio button events are command events, so they climb from the inner panel up to this table.
wxBEGIN_EVENT_TABLE(vnQuickStatChooser, wxPanel)
    EVT_RADIOBUTTON(wxID_ANY, vnQuickStatChooser::radChanged)
    EVT_SIZE(vnQuickStatChooser::winSize)
wxEND_EVENT_TABLE()

vnQuickStatChooser::vnQuickStatChooser(wxWindow* parent, int id, const wxString& key, const wxString& category,
                                       Array<wxString> defaults, const wxString& caption, const wxString& videoId)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxTAB_TRAVERSAL, "panel")
    , m_caption(caption)
    , m_key(key)
    , m_category(category)
    , m_videoId(videoId)
    , m_defaults(copyOf(defaults))
{
    const wxString section = getSection();
    wxString joined;
    // Reading stops at the first empty piece: with parts 1 to 3 filled and part 4 empty, three
    // pieces are joined. storeList blanks the parts after its last one for this reason.
    for (int n = 1;; ++n)
    {
        const wxString piece = Options::getString(section, pieceKey(n), wxString());
        if (piece.IsEmpty())
            break;
        joined += piece;
    }
    // An empty first part counts as no stored list, so the defaults apply.
    if (joined.IsEmpty())
        m_current = copyOf(m_defaults);
    else
    {
        // The pieces must be joined before decoding. 150 is not a multiple of 4, so a piece can
        // end inside a four-character Base64 group and would not decode alone.
        const Buffer bytes = vnxBase64Decode(joined);
        const wxString text =
            bytes.getSize() > 0
                ? wxString::FromUTF8(reinterpret_cast<const char*>(bytes.getData()), static_cast<size_t>(bytes.getSize()))
                : wxString();
        // The '\0' turns off wxSplit's escape character, so a backslash in a name stays as it is.
        // The line feed after the last name leaves an empty part, which is skipped.
        for (const wxString& name : wxSplit(text, '\n', '\0'))
        {
            if (!name.IsEmpty())
                m_current.add(name);
        }
    }
    create();
}

vnQuickStatChooser::~vnQuickStatChooser()
{
    // The wrench button is destroyed later, by the base class, so its slot into this object is cut
    // first.
    m_slots.disconnectAll();
}

wxString vnQuickStatChooser::getSection() const
{
    return "QSC-" + m_key + "-" + m_category;
}

void vnQuickStatChooser::create()
{
    // The count tells a rebuild from the first build. In the constructor it is 0, when no owner
    // can have connected to signalStatChanged yet.
    const int entriesBefore = m_entries.getCount();
    // The order matters: the slot is cut while the button's signal still exists, then the children
    // are deleted, then the entries are dropped because their radio pointers no longer point to
    // anything. Since the wrench button is deleted too, create must not run inside that button's
    // own click.
    m_slots.disconnectAll();
    DestroyChildren();
    m_entries = Array<Entry>();
    m_configButton = nullptr;

    auto* container = new vnScrollContainer(this, wxHORIZONTAL, false, wxString());
    auto* inner = new wxPanel(container, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxTAB_TRAVERSAL);
    auto* column = new wxBoxSizer(wxVERTICAL);

    auto* top = new wxBoxSizer(wxHORIZONTAL);
    auto* caption = new wxStaticText(inner, wxID_ANY, m_caption);
    top->Add(caption, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    top->AddStretchSpacer();
    m_configButton = new vnImageButton(inner, wxID_ANY, BitmapManager::inst().getBitmap("Icons/sml_wrench.png"), false);
    m_configButton->SetToolTip("Configure Stat Selection");
    top->Add(m_configButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    column->Add(top, 0, wxEXPAND | wxALL, 0);

    const wxString saved = GuiOptions::getString(getSection(), "SelectedStat", wxString());
    StatManager* stats = StatManager::inst();
    bool anySet = false;
    int radioHeight = 0;
    for (const wxString& name : m_current)
    {
        // The label is a blank until winSize writes the text cut from the tooltip.
        auto* radio = new wxRadioButton(inner, wxID_ANY, " ", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                                        "radioButton");
        radio->SetToolTip(stats->getStatDesc(m_category, name));
        column->Add(radio, 1, wxEXPAND | wxLEFT | wxTOP | wxBOTTOM, 3);
        // Radio buttons of one group: setting one clears the one set before, so a name
        // listed twice ends on its last place, as the toolkit leaves it.
        if (name == saved || (saved.IsEmpty() && m_entries.isEmpty()))
        {
            // With nothing saved the first statistic is chosen, since m_entries is still empty
            // only on the first pass.
            radio->SetValue(true);
            anySet = true;
        }
        radioHeight = std::max(radioHeight, radio->GetBestSize().y);
        m_entries.add(Entry{name, radio});
    }
    if (!anySet && !m_entries.isEmpty())
    {
        // The saved name is not in the list, so the first statistic takes over. The setting keeps
        // the old name until a radio button is clicked; if that name returns to the list before
        // then, it is selected again.
        m_entries[0].radio->SetValue(true);
        // Code that sets a radio button raises no event, so nothing is saved here.
        if (entriesBefore > 0)
            signalStatChanged.emit(m_entries[0].name);
    }

    inner->SetSizerAndFit(column);
    container->setControl(inner);
    // Each row needs its button height plus a border of 3 above and below. With a caption 15 high
    // and four buttons of 17, the minimum is 15 + 4 * 23 + 12 = 119; the width stays free.
    const wxSize minimum(-1, caption->GetBestSize().y + m_entries.getCount() * (radioHeight + 6) + 12);
    container->SetMinSize(minimum);
    container->SetSizeHints(minimum);

    // Every build makes a new button, so the slot is connected anew each time.
    m_slots.addSlot(m_configButton->signalClicked.connect(
        new Slot_1_MemFunc<vnQuickStatChooser, int>(&m_configButton->signalClicked, this, &vnQuickStatChooser::btnConfig)));

    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(container, 1, wxEXPAND | wxALL, 0);
    SetSizerAndFit(sizer);
    Layout();
    if (GetParent())
        GetParent()->Layout();
    Refresh();
}

wxString vnQuickStatChooser::getSelectedStat() const
{
    // The answer comes from the buttons, not from the saved setting, so it also holds for a
    // fallback choice that was never saved. An empty list gives an empty text.
    for (const Entry& entry : m_entries)
    {
        if (entry.radio->GetValue())
            return entry.name;
    }
    return wxString();
}

void vnQuickStatChooser::radChanged(wxCommandEvent&)
{
    for (const Entry& entry : m_entries)
    {
        if (entry.radio->GetValue())
        {
            // The name is copied because a slot that rebuilds the chooser would replace m_entries.
            // The setting is written before the signal, so a slot reading it finds the new choice,
            // and the return leaves the loop without touching the entries again.
            const wxString name = entry.name;
            GuiOptions::setString(getSection(), "SelectedStat", name);
            signalStatChanged.emit(name);
            return;
        }
    }
}

void vnQuickStatChooser::winSize(wxSizeEvent& event)
{
    const int width = event.GetSize().x;
    // The limit never falls below 25 pixels: a width of 70 gives 25, 71 gives 26 and 200 gives
    // 155.
    const int limit = width < 71 ? 25 : width - 45;
    for (const Entry& entry : m_entries)
    {
        // Starting from the tooltip rather than the current label brings cut text back when the
        // window grows.
        const wxString full = entry.radio->GetToolTipText();
        wxString text = full;
        int measured = GetTextExtent(text + "...").x;
        // The dots are measured even while the text is whole, so a description is cut once it
        // would not fit together with them. At a limit of 155, one measuring 160 with dots loses
        // characters until the sum is below 155. The empty check ends the loop when the dots alone
        // are too wide.
        while (measured >= limit && !text.IsEmpty())
        {
            text.RemoveLast();
            measured = GetTextExtent(text + "...").x;
        }
        if (text != full)
            text += "...";
        entry.radio->SetLabel(text);
        entry.radio->SetMinSize(wxSize(measured, -1));
    }
    // The event is not skipped, so the new minimum widths are applied here.
    Layout();
}

void vnQuickStatChooser::btnConfig(int)
{
    // The edited list is copied out because the dialog is gone at the end of the inner block.
    Array<wxString> edited;
    {
        wdQuickStatConfig dialog(this, m_category, m_defaults, m_current, m_videoId);
        if (dialog.ShowModal() != wxID_OK)
            return;
        edited = copyOf(dialog.getEditedList());
    }
    // An unchanged list is neither stored nor rebuilt, even after OK.
    if (sameList(edited, m_current))
        return;
    m_current = edited;
    // The rebuild is queued instead of calling create here, because create would delete the wrench
    // button whose signal is still running this method.
    storeList();
    (new ChooserRebuild(this))->ready();
}

void vnQuickStatChooser::storeList()
{
    wxString text;
    // Every name gets a line feed, the last one too; the constructor splits at them.
    for (const wxString& name : m_current)
        text += name + "\n";
    const wxString encoded = text.IsEmpty() ? wxString() : vnxBase64Encode(Buffer(text));
    Array<wxString> pieces;
    // An encoded text of 400 characters gives pieces of 150, 150 and 100.
    for (size_t at = 0; at < encoded.length(); at += PIECE_LENGTH)
        pieces.add(encoded.Mid(at, PIECE_LENGTH));
    // An empty list still writes part 1, as an empty text, so the old first piece does not
    // survive.
    if (pieces.isEmpty())
        pieces.add(wxString());

    const wxString section = getSection();
    for (int i = 0; i < pieces.getCount(); ++i)
        Options::setString(section, pieceKey(i + 1), pieces[i]);
    // After three pieces, parts 4 to 13 are blanked. Without this, a list that had filled five
    // parts would leave parts 4 and 5 behind, and the constructor would join them to the new text.
    for (int i = pieces.getCount() + 1; i <= pieces.getCount() + BLANKED_PIECES; ++i)
        Options::setString(section, pieceKey(i), wxString());
}

// ---- wdQuickStatConfig --------------------------------------------------------------

wxBEGIN_EVENT_TABLE(wdQuickStatConfig, wxDialog)
    EVT_LIST_ITEM_ACTIVATED(wxID_ANY, wdQuickStatConfig::rowActivated)
    EVT_BUTTON(wdQuickStatConfig::ID_USE_DEFAULTS, wdQuickStatConfig::btnUseDefaults)
wxEND_EVENT_TABLE()

wdQuickStatConfig::wdQuickStatConfig(wxWindow* parent, const wxString& category, Array<wxString> defaults,
                                     Array<wxString> edited, const wxString& videoId)
    : wxDialog(parent ? wxGetTopLevelParent(parent) : nullptr, wxID_ANY, "Configure Quick Stats", wxDefaultPosition,
               wxDefaultSize, wxCAPTION | wxFRAME_NO_TASKBAR | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX)
    , m_category(category)
    , m_defaults(copyOf(defaults))
    , m_edited(copyOf(edited))
{
    // The busy cursor lasts until the end of the constructor, over the filling of both lists.
    wxBusyCursor busy;

    auto* panel = new vnVideoPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "panel");
    panel->setVideoID(videoId);

    m_grid = new vnReportCtrl(panel, "RPT-QuickStatConfig", wxID_ANY,
                              wxVSCROLL | wxHSCROLL | wxBORDER_STATIC | wxTAB_TRAVERSAL | wxWANTS_CHARS);
    m_grid->addColumn("Statistic", "Statistic", 150, vnReportCtrl::SORT_NONE, vnReportCtrl::ALIGN_LEFT,
                      vnReportCtrl::ALIGN_CENTER, false);
    m_grid->setColumnStretch(0, true);
    m_grid->allowRowHighlight(true);
    auto* useDefaults = new wxButton(panel, ID_USE_DEFAULTS, "Use Defaults");

    m_statList = new vnStatList(panel, wxID_ANY, m_category, false, 14, Array<wxString>(), Array<wxString>(), true);
    m_slots.addSlot(m_statList->sigStatSelected.connect(
        new Slot_3_MemFunc<wdQuickStatConfig, vnStatList*, const wxString&, const wxString&>(
            &m_statList->sigStatSelected, this, &wdQuickStatConfig::statSelected)));

    // wxDialog itself handles these two standard ids and ends the modal loop with them, so the
    // event table has no entry for either; btnConfig tests for wxID_OK.
    auto* ok = new wxButton(panel, wxID_OK, "OK");
    auto* cancel = new wxButton(panel, wxID_CANCEL, "Cancel");

    auto* lists = new wxBoxSizer(wxHORIZONTAL);
    lists->Add(m_statList, 1, wxEXPAND | wxALL, 5);
    auto* right = new wxBoxSizer(wxVERTICAL);
    lists->Add(right, 1, wxEXPAND | wxALL, 5);
    right->Add(m_grid, 1, wxEXPAND | wxALL, 3);
    auto* defaultsLine = new wxBoxSizer(wxHORIZONTAL);
    defaultsLine->AddStretchSpacer();
    // The spacer puts the button on the right (a horizontal box takes no alignment along
    // its own direction).
    defaultsLine->Add(useDefaults, 0, wxALL, 5);
    right->Add(defaultsLine, 0, wxEXPAND | wxLEFT | wxRIGHT, 0);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(ok, 1, wxEXPAND | wxALL, 3);
    buttons->Add(cancel, 1, wxEXPAND | wxALL, 3);
    auto* box = new wxBoxSizer(wxVERTICAL);
    box->Add(lists, 1, wxEXPAND | wxALL, 10);
    box->Add(buttons, 0, wxALIGN_CENTER | wxLEFT | wxRIGHT | wxBOTTOM, 7);
    panel->SetSizer(box);
    panel->makePrimaryPanelOf(this, false);

    const wxSize size = GetSize();
    // Each side is raised to its minimum separately: 700 x 350 becomes 700 x 400.
    SetSize(std::max(size.x, 600), std::max(size.y, 400));
    Centre(wxBOTH);
    populateList(false);
}

wdQuickStatConfig::~wdQuickStatConfig()
{
    m_slots.disconnectAll();
}

void wdQuickStatConfig::populateList(bool selectLast)
{
    StatManager* stats = StatManager::inst();
    m_grid->clear();
    m_grid->setRowCount(m_edited.getCount());
    // Row i shows m_edited[i]. rowActivated uses the row number as the list index, so the two must
    // stay in step; each edit therefore refills the whole grid.
    for (int i = 0; i < m_edited.getCount(); ++i)
        m_grid->setDataIndex(i, 0, m_edited[i], m_edited[i], stats->getStatDesc(m_category, m_edited[i]));
    // After an append the last row becomes active, so the new statistic is the one highlighted;
    // otherwise it is the first. An empty list sets no active row.
    if (m_edited.getCount() > 0)
        m_grid->setActiveRow(selectLast ? m_edited.getCount() - 1 : 0, true, false, false);
    m_grid->Refresh();
}

void wdQuickStatConfig::statSelected(vnStatList*, const wxString&, const wxString& stat)
{
    // A statistic already in the list is added again; duplicates are not filtered.
    m_edited.add(stat);
    populateList(true);
}

void wdQuickStatConfig::rowActivated(wxListEvent& event)
{
    const long row = event.GetIndex();
    // An event without a valid row is ignored, and the check also guarantees that the index fits
    // the cast to int.
    if (row < 0 || row >= m_edited.getCount())
        return;
    m_edited.removeAt(static_cast<int>(row));
    populateList(false);
}

void wdQuickStatConfig::btnUseDefaults(wxCommandEvent&)
{
    // This replaces the list in the dialog only, so Cancel still drops it.
    m_edited = copyOf(m_defaults);
    populateList(false);
}
