/*
 * Builds the hand view and keeps the HTML page on screen, the formatter that the copy buttons use
 * and the control's own copy of the hand in step. Hands come in through setHandHistoryInfo: on the
 * GUI thread it renders at once, on another thread it queues an executor that later calls the same
 * method on the GUI thread. The Options menu is built from the stored settings at each click, and
 * its items go through toggle, which flips one setting and may render the last hand again. The
 * mutex guards only the list of pending executors, which the posting threads share with the GUI
 * thread.
 */
#include "Gui/HandViews/vnHandFormatterCtrl.h"

#include <algorithm>
#include <memory>

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/html/htmlwin.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/thread.h>

#include "Core/BitmapManager.h"
#include "Core/GuiThreadExecutor.h"
#include "Core/Settings/Options.h"
#include "Gui/HandViews/HandFormatters.h"

// Carries a hand given on another thread to the GUI thread. A control that goes first
// withdraws its pending ones, so none reaches a destroyed control.
class CHF_HandHistoryInfoExecutor : public GuiThreadExecutor
{
public:
    // The text is cloned so that the executor, which is read on the GUI thread, shares no string
    // buffer with the thread that posted it.
    CHF_HandHistoryInfoExecutor(vnHandFormatterCtrl* c, const wxString& h) : control(c), hand(h.Clone()) {}
    void execute() override
    {
        // The executor leaves the pending list before the hand is shown. From here on it has run,
        // and the control's destructor must not withdraw and delete it as well.
        control->delivered(this);
        control->setHandHistoryInfo(hand, wxString());
    }

private:
    // Not owned. The pointer is good only while the control lives, which is why the control's
    // destructor withdraws the executors still in its list.
    vnHandFormatterCtrl* control;
    wxString hand;
};

wxIMPLEMENT_CLASS(vnHandFormatterCtrl, wxPanel);

// clang-format off
wxBEGIN_EVENT_TABLE(vnHandFormatterCtrl, wxPanel)
    EVT_BUTTON(vnHandFormatterCtrl::ID_COPY_FORUM, vnHandFormatterCtrl::btnCopyForum)
    EVT_BUTTON(vnHandFormatterCtrl::ID_COPY_CLIPBOARD, vnHandFormatterCtrl::btnCopyClipboard)
    EVT_BUTTON(vnHandFormatterCtrl::ID_COPY_RAW, vnHandFormatterCtrl::btnCopyRaw)
    EVT_BUTTON(vnHandFormatterCtrl::ID_OPTIONS, vnHandFormatterCtrl::btnCopyOptions)
    EVT_MENU(vnHandFormatterCtrl::ID_HIDE_PLAYERS, vnHandFormatterCtrl::menuHidePlayers)
    EVT_MENU(vnHandFormatterCtrl::ID_HIDE_RESULTS, vnHandFormatterCtrl::menuHideResults)
    EVT_MENU(vnHandFormatterCtrl::ID_RESULTS_IN_SPOIL, vnHandFormatterCtrl::menuShowResultsInSpoil)
    EVT_MENU(vnHandFormatterCtrl::ID_INCLUDE_NOTES, vnHandFormatterCtrl::menuIncludeNotes)
    EVT_MENU(vnHandFormatterCtrl::ID_EXPORT_STATS, vnHandFormatterCtrl::menuExportStats)
    EVT_MENU(vnHandFormatterCtrl::ID_INCLUDE_RAKE, vnHandFormatterCtrl::menuIncludeRake)
    EVT_MENU(vnHandFormatterCtrl::ID_DISPLAY_HIDE_PLAYERS, vnHandFormatterCtrl::menuDisplayHidePlayers)
    EVT_MENU(vnHandFormatterCtrl::ID_DISPLAY_HIDE_RESULTS, vnHandFormatterCtrl::menuDisplayHideResults)
    EVT_MENU(vnHandFormatterCtrl::ID_DISPLAY_MASK_PLAYERS, vnHandFormatterCtrl::menuDisplayMaskPlayers)
    EVT_MENU(vnHandFormatterCtrl::ID_DISPLAY_SMALL_CARDS, vnHandFormatterCtrl::menuDisplaySmallCards)
    EVT_MENU(vnHandFormatterCtrl::ID_DISPLAY_CHIPS_IN_BB, vnHandFormatterCtrl::menuDisplayChipsInBB)
    EVT_MENU(vnHandFormatterCtrl::ID_DISPLAY_RAKE, vnHandFormatterCtrl::menuDisplayRake)
wxEND_EVENT_TABLE()
// clang-format on

vnHandFormatterCtrl::vnHandFormatterCtrl(wxWindow* parent, int id)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER)
{
    init();
}

// Takes the whole pending list in one swap, so the lock is held only for that moment and not
// during the calls to GuiThreadExecutor. Each executor is removed there first and deleted
// afterwards; the other order would leave a dangling pointer behind for a moment.
vnHandFormatterCtrl::~vnHandFormatterCtrl()
{
    std::vector<CHF_HandHistoryInfoExecutor*> pending;
    {
        std::lock_guard<std::mutex> guard(m_pendingLock);
        pending.swap(m_pending);
    }
    for (CHF_HandHistoryInfoExecutor* executor : pending)
    {
        GuiThreadExecutor::remove(executor);
        delete executor;
    }
}

// Needs to run once, from the constructor: it creates the formatter that setHandHistoryInfo and
// the copy buttons dereference without a check. The child windows belong to this panel and go with
// it, so only the HTML view, which is filled again later, is kept in a member.
void vnHandFormatterCtrl::init()
{
    formatter = new vnHandFormatter();
    BitmapManager& bitmaps = BitmapManager::inst();
    auto* label = new wxStaticText(this, wxID_ANY, "Copy to Clipboard:");
    auto* clipboard = new wxBitmapButton(this, ID_COPY_CLIPBOARD, bitmaps.getBitmap("Icons/hf_rich.png"));
    clipboard->SetToolTip("Copy to clipboard");
    auto* forum = new wxBitmapButton(this, ID_COPY_FORUM, bitmaps.getBitmap("Icons/hf_forums.png"));
    forum->SetToolTip("Copy to forum format\n(2+2, PokerStrategy, etc)");
    auto* raw = new wxBitmapButton(this, ID_COPY_RAW, bitmaps.getBitmap("Icons/hf_text.png"));
    raw->SetToolTip("Copy RAW hand history");
    auto* options = new wxButton(this, ID_OPTIONS, "Options", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    html = new wxHtmlWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                            wxHW_SCROLLBAR_AUTO | wxSUNKEN_BORDER | wxHW_NO_SELECTION);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(label, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    row->Add(clipboard, 0, wxLEFT | wxTOP | wxBOTTOM, 3);
    row->Add(forum, 0, wxLEFT | wxTOP | wxBOTTOM, 3);
    row->Add(raw, 0, wxLEFT | wxTOP | wxBOTTOM, 3);
    row->AddSpacer(10);
    row->Add(options, 0, wxTOP | wxBOTTOM, 3);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(row, 0, wxEXPAND);
    column->Add(html, 1, wxEXPAND);
    SetSizer(column);
    column->Fit(this);
}

// Runs on the GUI thread while other threads may be adding executors, hence the lock. An executor
// that is not in the list changes nothing.
void vnHandFormatterCtrl::delivered(CHF_HandHistoryInfoExecutor* executor)
{
    std::lock_guard<std::mutex> guard(m_pendingLock);
    m_pending.erase(std::remove(m_pending.begin(), m_pending.end(), executor), m_pending.end());
}

// On the GUI thread the formatter gets the hand first, then the page is rendered and shown, then
// the members are updated. On another thread no member but the pending list is touched. Such a
// hand arrives with an empty database name, so a later toggle renders it with the empty name too.
void vnHandFormatterCtrl::setHandHistoryInfo(const wxString& handText, const wxString& databaseName)
{
    if (!wxThread::IsMain())
    {
        auto* executor = new CHF_HandHistoryInfoExecutor(this, handText);
        {
            // The executor is listed before ready() hands it over. The GUI thread may run it at
            // once, and delivered would then find nothing to erase, leaving a pointer to a
            // finished executor in the list.
            std::lock_guard<std::mutex> guard(m_pendingLock);
            m_pending.push_back(executor);
        }
        executor->ready();
        return;
    }
    formatter->hand = handText;
    formatter->database = databaseName;
    // Each rendering uses a new HtmlHandFormatter: parseUsing feeds it the hand and getResult
    // returns the finished page. The page is also kept in m_page, so that getPage returns exactly
    // what the view was given.
    SmartPointer<vnHandFormatter::HandFormatter> page(new HtmlHandFormatter(wxString(), 0));
    vnHandFormatter::parseUsing(handText, page);
    m_page = page->getResult();
    html->SetPage(m_page);
    // toggle passes the members themselves as arguments. Comparing the addresses skips assigning a
    // string to itself in that case.
    if (&handText != &hand)
        hand = handText;
    if (&databaseName != &database)
        database = databaseName;
}

void vnHandFormatterCtrl::btnCopyForum(wxCommandEvent&)
{
    formatter->copyForum();
}

void vnHandFormatterCtrl::btnCopyClipboard(wxCommandEvent&)
{
    formatter->copyClipboard();
}

void vnHandFormatterCtrl::btnCopyRaw(wxCommandEvent&)
{
    formatter->copyRaw();
}

// Creates all items first and then sets their check marks from the current settings, since
// wxMenu::Check needs an item with that id in the menu. A new option needs an item here, a line in
// the event table and a handler that calls toggle.
wxMenu* vnHandFormatterCtrl::createOptionsMenu() const
{
    auto* display = new wxMenu;
    display->AppendCheckItem(ID_DISPLAY_HIDE_PLAYERS, "Hide Stack && Position", wxEmptyString);
    display->AppendCheckItem(ID_DISPLAY_HIDE_RESULTS, "Hide Results", wxEmptyString);
    display->AppendCheckItem(ID_DISPLAY_MASK_PLAYERS, "Mask Player Names", wxEmptyString);
    display->AppendCheckItem(ID_DISPLAY_SMALL_CARDS, "Use Small Cards", wxEmptyString);
    display->AppendCheckItem(ID_DISPLAY_CHIPS_IN_BB, "Show Chips in BB", wxEmptyString);
    display->AppendCheckItem(ID_DISPLAY_RAKE, "Show Rake", wxEmptyString);
    display->Check(ID_DISPLAY_HIDE_PLAYERS, displayHidePlayerNames());
    display->Check(ID_DISPLAY_HIDE_RESULTS, displayHideResults());
    display->Check(ID_DISPLAY_MASK_PLAYERS, displayMaskPlayerNames());
    display->Check(ID_DISPLAY_SMALL_CARDS, displaySmallCards());
    display->Check(ID_DISPLAY_CHIPS_IN_BB, displayChipsInBB());
    display->Check(ID_DISPLAY_RAKE, displayRake());

    auto* copies = new wxMenu;
    copies->AppendCheckItem(ID_HIDE_PLAYERS, "Mask Player Names", wxEmptyString);
    copies->AppendCheckItem(ID_HIDE_RESULTS, "Hide Results", wxEmptyString);
    copies->AppendCheckItem(ID_RESULTS_IN_SPOIL, "When Shown, Show Results in Spoiler (forum only)", wxEmptyString);
    copies->AppendCheckItem(ID_EXPORT_STATS, "Include Basic Player Stat Values at Time of Hand", wxEmptyString);
    copies->AppendCheckItem(ID_INCLUDE_RAKE, "Include Rake", wxEmptyString);
    copies->AppendCheckItem(ID_INCLUDE_NOTES, "Include Per-Street Notes", wxEmptyString);
    copies->Check(ID_HIDE_PLAYERS, hidePlayerNames());
    copies->Check(ID_HIDE_RESULTS, hideResults());
    copies->Check(ID_RESULTS_IN_SPOIL, showResultsInSpoil());
    copies->Check(ID_EXPORT_STATS, includePlayerStats());
    copies->Check(ID_INCLUDE_RAKE, includeRake());
    copies->Check(ID_INCLUDE_NOTES, includeNotes());

    // AppendSubMenu gives both submenus to this menu, so deleting the returned menu frees all
    // three.
    auto* menu = new wxMenu;
    menu->AppendSubMenu(display, "Display Options", wxEmptyString);
    menu->AppendSubMenu(copies, "Copy Options", wxEmptyString);
    return menu;
}

// PopupMenu does not take the menu over, so the unique_ptr frees it once the user has chosen or
// dismissed it.
void vnHandFormatterCtrl::btnCopyOptions(wxCommandEvent&)
{
    std::unique_ptr<wxMenu> menu(createOptionsMenu());
    // The menu opens right below the button, in this panel's coordinates: a button at y = 3 with a
    // height of 25 gives y = 28. Without the button it opens at the mouse position.
    if (wxWindow* button = FindWindow(ID_OPTIONS))
        PopupMenu(menu.get(), button->GetPosition().x, button->GetPosition().y + button->GetSize().GetHeight());
    else
        PopupMenu(menu.get());
}

// The default counts while the key has never been stored: with a default of true the first click
// stores false. It must therefore equal the default used where the setting is read, or the first
// click would seem to do nothing. A render shows the last hand again with its database name.
void vnHandFormatterCtrl::toggle(const char* key, bool defaultValue, bool render)
{
    Options::setBoolean("HandFormatting", key, !Options::getBoolean("HandFormatting", key, defaultValue));
    if (render)
        setHandHistoryInfo(hand, database);
}

// The copy settings pass false for render, because they do not change the page on screen.
void vnHandFormatterCtrl::menuHidePlayers(wxCommandEvent&) { toggle("HidePlayerNames", true, false); }
void vnHandFormatterCtrl::menuHideResults(wxCommandEvent&) { toggle("HideResults", false, false); }
void vnHandFormatterCtrl::menuShowResultsInSpoil(wxCommandEvent&) { toggle("ShowResultsInSpoil", false, false); }
void vnHandFormatterCtrl::menuIncludeNotes(wxCommandEvent&) { toggle("IncludeNotes", true, false); }
void vnHandFormatterCtrl::menuExportStats(wxCommandEvent&) { toggle("IncludePlayerStats", true, false); }
void vnHandFormatterCtrl::menuIncludeRake(wxCommandEvent&) { toggle("IncludeRake", false, false); }
// The display settings pass true and so redraw the hand. The key DisplayHidePlayerNames belongs to
// the item "Hide Stack & Position"; masking names in the view has its own key,
// DisplayMaskPlayerNames.
void vnHandFormatterCtrl::menuDisplayHidePlayers(wxCommandEvent&) { toggle("DisplayHidePlayerNames", false, true); }
void vnHandFormatterCtrl::menuDisplayHideResults(wxCommandEvent&) { toggle("DisplayHideResults", false, true); }
void vnHandFormatterCtrl::menuDisplayMaskPlayers(wxCommandEvent&) { toggle("DisplayMaskPlayerNames", false, true); }
void vnHandFormatterCtrl::menuDisplaySmallCards(wxCommandEvent&) { toggle("DisplaySmallCards", true, true); }
void vnHandFormatterCtrl::menuDisplayChipsInBB(wxCommandEvent&) { toggle("DisplayChipsInBB", true, true); }
void vnHandFormatterCtrl::menuDisplayRake(wxCommandEvent&) { toggle("DisplayRake", false, true); }
