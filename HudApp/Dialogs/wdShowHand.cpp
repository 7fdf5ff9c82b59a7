/*
 * Lists a table's hand records in a drop-down and shows the selected one. m_hands runs oldest
 * first and the drop-down newest first, so the two must grow together for the index conversions to
 * hold. Picking, stepping or jumping to a hand switches Auto Load off, so that the next new hand
 * does not replace it. A new hand enters through addHistory(hand), which queues an executor; on
 * the GUI thread that executor calls the second addHistory, which updates list and view.
 * m_pending, guarded by m_mutex, holds the executors that have not run yet, so the destructor can
 * cut their link to the viewer.
 */
#include "HudApp/Dialogs/wdShowHand.h"

#include <algorithm>

#include <wx/bmpbuttn.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/thread.h>
#include <wx/tokenzr.h>

#include "Core/BitmapManager.h"
#include "Core/GuiThreadExecutor.h"
#include "Core/MessageBox.h"
#include "Core/StringFunctions.h"
#include "HudApp/Dialogs/vnHandFormatterCtrl.h"
#include "HudApp/Menus/vnHudTagMenu.h"
#include "HudApp/Overlay/WindowUpdaterHud.h"
#include "HudApp/Settings/Options.h"

namespace prv
{
// Carries one hand from the calling thread to the GUI thread. After detach it still runs, but does
// nothing, so it may outlive the viewer.
class AddHandExecutor : public GuiThreadExecutor
{
public:
    // Clone makes a deep copy, so the two threads share no string buffer.
    AddHandExecutor(wdShowHand* v, const wxString& h) : viewer(v), hand(h.Clone()) {}
    void execute() override
    {
        if (viewer)
            viewer->addHistory(this, hand);
    }
    void detach() { viewer = nullptr; }

    wdShowHand* viewer;
    wxString hand;
};
}

wxBEGIN_EVENT_TABLE(wdShowHand, wxDialog)
    EVT_CLOSE(wdShowHand::winClose)
    EVT_COMBOBOX(wxID_ANY, wdShowHand::cmbHistory)
    EVT_SCROLL(wdShowHand::sliTranslucency)
    EVT_BUTTON(wdShowHand::ID_TAG, wdShowHand::btnTag)
    EVT_BUTTON(wdShowHand::ID_PREV, wdShowHand::btnPrev)
    EVT_BUTTON(wdShowHand::ID_NEXT, wdShowHand::btnNext)
    EVT_CHECKBOX(wdShowHand::ID_AUTO, wdShowHand::chkAuto)
wxEND_EVENT_TABLE()

namespace
{
// Every "<Winner ..." element's text, in order.
std::vector<wxString> winners(const wxString& hand)
{
    std::vector<wxString> found;
    size_t from = 0;
    for (;;)
    {
        // The blank after the name keeps longer element names that begin the same way from
        // matching.
        const size_t start = hand.find("<Winner ", from);
        if (start == wxString::npos)
            break;
        const size_t end = hand.find("/>", start);
        // An element without its end is ignored, and the search stops there.
        if (end == wxString::npos)
            break;
        found.push_back(hand.substr(start, end - start));
        from = end + 2;
    }
    return found;
}

wxString money(double value, int decimals, const wxString& symbol)
{
    wxString text = wxFormatMoney(value, decimals, true, symbol);
    // Whole amounts lose their cents: "12.00" becomes "12", while "12.50" stays.
    text.Replace(".00", "");
    return text;
}

double number(const wxString& text)
{
    double value = 0;
    // Reads a decimal point whatever the locale is. The whole text must be a number: "12.50" gives
    // 12.5, while "12x" or an empty text gives 0.
    return text.ToCDouble(&value) ? value : 0;
}
}

wxString wdShowHand::attribute(const wxString& hand, const wxString& name)
{
    // A plain text search, so the name may include the element before it, as the constructor does
    // with "Table name".
    return wxGetBetween(hand, name + "=\"", "\"", 0, 0);
}

wxString wdShowHand::handNumber(const wxString& hand)
{
    const wxString number = attribute(hand, "hand_no");
    // Records may carry the number under either spelling; the second is used when the first is
    // absent or empty.
    return number.empty() ? attribute(hand, "HandNo") : number;
}

wxString wdShowHand::cmbFormatHistory(const wxString& hand)
{
    const wxString type = attribute(hand, "type");
    const wxString limit = attribute(hand, "limit");
    // The currency symbol is the first character of the limit, so a limit of "$1/$2" gives "$".
    // Other game types get none here.
    const wxString cashSymbol = type == "Cash" && !limit.empty() ? limit.Left(1) : wxString();
    std::vector<wxString> list = winners(hand);
    std::vector<wxString> kept;
    for (const wxString& element : list)
    {
        const wxString player = attribute(element, "player");
        // Keeps the first element of each player: a player listed twice is named once, and only
        // the first amount counts.
        if (std::none_of(kept.begin(), kept.end(), [&](const wxString& k) { return attribute(k, "player") == player; }))
            kept.push_back(element);
    }
    wxString who;
    wxString amount;
    if (kept.size() == 1)
    {
        who = attribute(kept[0], "player");
        amount = attribute(kept[0], "amount");
    }
    else
    {
        // Also reached without winners. The names then stay empty, and the entry falls back to the
        // hand number below.
        double sum = 0;
        for (const wxString& element : kept)
        {
            if (!who.empty())
                who += ", ";
            who += attribute(element, "player");
            sum += number(attribute(element, "amount"));
        }
        amount = "[" + money(sum, 2, cashSymbol) + " Split Pot]";
    }
    wxString entry;
    if (!who.empty() && !amount.empty())
    {
        wxString prefix;
        // With several winners the amount is already finished text. A single winner's amount is
        // still the raw attribute and is formatted here, with cents for cash and without them
        // otherwise.
        if (kept.size() >= 2)
            prefix = amount;
        else if (type == "Cash")
            prefix = money(number(amount), 2, limit.Left(1));
        else
            prefix = money(number(amount), 0, "$");
        entry = prefix + " " + who;
    }
    else
        entry = "[" + attribute(hand, "hand_no") + "]";
    // Takes the first such element that has player as its first attribute; the cards must come
    // after it. Without cards the entry has no bracketed prefix.
    const wxString cards = attribute(wxGetBetween(hand, "<Cards player=", "/>", 0, 0), "cards");
    return cards.empty() ? entry : "[" + cards + "] " + entry;
}

std::vector<wxString> wdShowHand::cmbFormatHistory(const std::vector<wxString>& hands)
{
    std::vector<wxString> entries;
    // Walks backwards, so the newest hand becomes entry 0.
    for (auto hand = hands.rbegin(); hand != hands.rend(); ++hand)
        entries.push_back(cmbFormatHistory(*hand));
    return entries;
}

wdShowHand* wdShowHand::display(wxWindow* parent, const std::vector<wxString>& hands, TableItemHudMenu* menu,
                                const wxRect& table)
{
    auto* viewer = new wdShowHand(parent, hands, menu, table);
    viewer->Show();
    return viewer;
}

wdShowHand::wdShowHand(wxWindow* parent, const std::vector<wxString>& hands, TableItemHudMenu* menu,
                       const wxRect& table)
    : wxDialog(parent, wxID_ANY, "Hand", wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER, "dialog"),
      m_menu(menu)
{
    for (const wxString& hand : hands)
        m_hands.push_back(hand.Clone());
    BitmapManager& bitmaps = BitmapManager::inst();
    const wxBitmap prev = bitmaps.getBitmap("Icons/direction_prev.png");
    const wxBitmap next = bitmaps.getBitmap("Icons/direction_next.png");
    const wxBitmap tag = bitmaps.getBitmap("Icons/tag_yellow.png");
    // A missing picture is replaced by an empty 16 by 16 bitmap, so the buttons get a valid one
    // with a size to measure.
    const auto ok = [](const wxBitmap& b) { return b.IsOk() ? b : wxBitmap(16, 16); };
    m_history = new wxComboBox(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0, nullptr,
                               wxCB_READONLY | wxCB_DROPDOWN);
    auto* prevButton = new wxBitmapButton(this, ID_PREV, ok(prev));
    prevButton->SetToolTip("Previous Hand");
    auto* nextButton = new wxBitmapButton(this, ID_NEXT, ok(next));
    nextButton->SetToolTip("Next Hand");
    // Tight around the picture: its size and 2 pixels, or the least in which the toolkit's
    // button frame still shows the whole picture (GTK themes pad their buttons).
    for (wxWindow* button : {static_cast<wxWindow*>(prevButton), static_cast<wxWindow*>(nextButton)})
    {
        // A 16 by 16 picture asks for 18 by 18; a best size of 30 by 26 would raise that to 30 by
        // 26. Both buttons take their size from the Previous picture.
        wxSize size(ok(prev).GetWidth() + 2, ok(prev).GetHeight() + 2);
        size.IncTo(button->GetBestSize());
        button->SetMinSize(size);
        button->SetMaxSize(size);
    }
    m_tag = new wxBitmapButton(this, ID_TAG, ok(tag));
    m_view = new vnHandFormatterCtrl(this, wxID_ANY);
    m_auto = new wxCheckBox(this, ID_AUTO, "Auto Load");
    m_auto->SetValue(true);
    m_auto->SetToolTip("Automatically change to the latest hand");
    // The lower end of 75 keeps the window from being made invisible.
    m_translucency = new wxSlider(this, wxID_ANY, 255, 75, 255);
    if (!m_hands.empty())
    {
        SetTitle("Hands for " + attribute(m_hands.front(), "Table name"));
        cmbAddHistory(m_hands);
        m_history->SetSelection(0);
        // The last hand is the newest and belongs to row 0, selected just above.
        show(static_cast<int>(m_hands.size()) - 1);
    }
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(m_history, 1, wxEXPAND | wxALL, 3);
    top->Add(prevButton, 0, wxALIGN_CENTER_VERTICAL, 0);
    top->Add(nextButton, 0, wxALIGN_CENTER_VERTICAL, 0);
    top->Add(m_tag, 0, wxEXPAND | wxALL, 3);
    sizer->Add(top, 0, wxEXPAND, 0);
    sizer->Add(m_view, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 3);
    auto* bottom = new wxBoxSizer(wxHORIZONTAL);
    bottom->Add(m_auto, 1, wxEXPAND | wxALL, 3);
    bottom->Add(m_translucency, 1, wxEXPAND | wxRIGHT | wxTOP | wxBOTTOM, 3);
    sizer->Add(bottom, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 3);
    SetSizerAndFit(sizer);
    // Comes after the fit, because the fitted width is the fallback when no size is stored.
    setParentSize(parent ? wxRect(parent->GetPosition(), parent->GetSize()) : table);
    SetTransparent(255);
    m_view->SetFocus();
}

wdShowHand::~wdShowHand()
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    // The executors are not deleted here, as they may still be waiting to run.
    for (prv::AddHandExecutor* executor : m_pending)
        executor->detach();
}

void wdShowHand::setParentSize(const wxRect& table)
{
    wxSize size(GetSize().GetWidth(), table.height);
    const wxArrayString parts = wxStringTokenize(Options::getString("HandHistoryViewer", "Size", wxString()), ",",
                                                 wxTOKEN_STRTOK);
    long width = 0;
    long height = 0;
    // A stored "800,600" is used as it is. If a part is missing, not a number or not above 0, both
    // are ignored: the current width and the table's height apply.
    if (parts.size() == 2 && parts[0].ToLong(&width) && parts[1].ToLong(&height) && width > 0 && height > 0)
        size = wxSize(static_cast<int>(width), static_cast<int>(height));
    SetSize(size);
    wxPoint right(table.x + table.width, table.y);
    const wxPoint rightWanted = right;
    wxSize rightSize = size;
    vnAdjustWindow(this, right, rightSize);
    // An unchanged position means the viewer fits to the right of the table. For a table at x 700
    // and 800 wide, and a viewer 450 wide, the places tried are x 1500 and then x 250.
    if (right == rightWanted)
    {
        Move(right);
        return;
    }
    wxPoint left(table.x - rightSize.GetWidth(), table.y);
    const wxPoint leftWanted = left;
    wxSize leftSize = rightSize;
    vnAdjustWindow(this, left, leftSize);
    // The left place is taken if the adjustment kept at least one of its coordinates; if both
    // moved, the adjusted right place is used.
    Move(left.x == leftWanted.x || left.y == leftWanted.y ? left : right);
}

void wdShowHand::show(int index)
{
    // An index out of range is ignored and the view stays as it is.
    if (index >= 0 && index < static_cast<int>(m_hands.size()))
        m_view->setHandHistoryInfo(m_hands[static_cast<size_t>(index)], wxString());
}

int wdShowHand::selectedHand() const
{
    const int selected = m_history->GetSelection();
    // With 5 hands, row 0 is hand 4 and row 4 is hand 0; -1 means no selection.
    return selected == wxNOT_FOUND ? -1 : static_cast<int>(m_hands.size()) - 1 - selected;
}

void wdShowHand::cmbAddHistory(const std::vector<wxString>& hands)
{
    const std::vector<wxString> entries = cmbFormatHistory(hands);
    // Inserting at the top from the last entry to the first leaves entry 0 on top. The loop test
    // also copes with an empty list, where the unsigned index starts at 0.
    for (size_t i = entries.size(); i-- > 0;)
        m_history->Insert(entries[i], 0);
}

void wdShowHand::showHand(const wxString& number)
{
    for (size_t i = 0; i < m_hands.size(); ++i)
    {
        // Numbers are compared as text. An unknown number changes nothing, not even Auto Load.
        if (handNumber(m_hands[i]) == number)
        {
            m_history->SetSelection(static_cast<int>(m_hands.size() - 1 - i));
            // Setting the selection from code sends no combo box event, so the view has to be
            // updated separately.
            show(static_cast<int>(i));
            m_auto->SetValue(false);
            return;
        }
    }
}

void wdShowHand::addHistory(const wxString& hand)
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    auto* executor = new prv::AddHandExecutor(this, hand);
    // Listed before ready(), so that the executor can be found in m_pending when it runs and when
    // the viewer is destroyed.
    m_pending.push_back(executor);
    executor->ready();
}

void wdShowHand::addHistory(prv::AddHandExecutor* executor, const wxString& hand)
{
    {
        std::lock_guard<std::recursive_mutex> guard(m_mutex);
        // Taken off first, so the destructor does not touch an executor that has already run.
        std::erase(m_pending, executor);
    }
    // Read before the insertion, which moves the rows down.
    const int selected = m_history->GetSelection();
    m_hands.push_back(hand.Clone());
    m_history->Insert(cmbFormatHistory(hand), 0);
    if (m_auto->GetValue())
    {
        show(static_cast<int>(m_hands.size()) - 1);
        m_history->SetSelection(0);
    }
    else if (selected != wxNOT_FOUND)
        m_history->SetSelection(selected + 1);
}

void wdShowHand::requestClose()
{
    // Cleared before closing, so winClose finds no menu to call back.
    m_menu.store(nullptr);
    if (wxThread::IsMain())
        Close(true);
    else
        CallAfter([this] { Close(true); });
}

void wdShowHand::winClose(wxCloseEvent&)
{
    const wxSize size = GetSize();
    Options::setString("HandHistoryViewer", "Size", wxString::Format("%d,%d", size.GetWidth(), size.GetHeight()));
    Destroy();
    // Destroy only queues the deletion, so members are still usable here. The exchange hands the
    // pointer out once, so the menu is told no more than once.
    if (TableItemHudMenu* menu = m_menu.exchange(nullptr))
        menu->setShowHandWindow(nullptr);
}

void wdShowHand::cmbHistory(wxCommandEvent&)
{
    const int index = selectedHand();
    if (index < 0 || index >= static_cast<int>(m_hands.size()))
        return;
    show(index);
    // Switched off even when the newest hand was picked.
    m_auto->SetValue(false);
}

void wdShowHand::sliTranslucency(wxScrollEvent&)
{
    SetTransparent(static_cast<wxByte>(m_translucency->GetValue()));
}

void wdShowHand::btnTag(wxCommandEvent&)
{
    const int index = selectedHand();
    TableItemHudMenu* menu = m_menu.load();
    // No tagging without a selected hand, or once requestClose has cleared the menu.
    if (index < 0 || index >= static_cast<int>(m_hands.size()) || !menu)
        return;
    WindowUpdaterHud::Pointer owner = WindowUpdaterHud::findOwnerOf(menu);
    vnHudTagMenu tags(owner ? owner->getId() : 0, 'H', handNumber(m_hands[static_cast<size_t>(index)]), false);
    // PopupMenu returns after the menu is dismissed, so a menu on the stack lives long enough.
    PopupMenu(&tags, ScreenToClient(wxGetMousePosition()));
}

void wdShowHand::btnPrev(wxCommandEvent&)
{
    const int selected = m_history->GetSelection();
    if (selected == wxNOT_FOUND || selected + 1 >= static_cast<int>(m_history->GetCount()))
        return;
    // One row down is one hand older; the check above stops at the oldest.
    m_history->SetSelection(selected + 1);
    show(selectedHand());
    m_auto->SetValue(false);
}

void wdShowHand::btnNext(wxCommandEvent&)
{
    const int selected = m_history->GetSelection();
    if (selected == wxNOT_FOUND || selected <= 0)
        return;
    // One row up is one hand newer; row 0 is the newest and ends the stepping.
    m_history->SetSelection(selected - 1);
    show(selectedHand());
    m_auto->SetValue(false);
}

void wdShowHand::chkAuto(wxCommandEvent&)
{
    // Switching off leaves the shown hand alone; switching on jumps to the newest at once instead
    // of waiting for the next.
    if (!m_auto->GetValue() || m_hands.empty())
        return;
    m_history->SetSelection(0);
    show(static_cast<int>(m_hands.size()) - 1);
}
