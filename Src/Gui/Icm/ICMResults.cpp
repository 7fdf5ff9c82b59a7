/*
 * Shows the two result trees of an ICM evaluation as rows of controls and feeds the user's changes
 * of a player's model or range back into the analysis. Since populate may run on the evaluation's
 * thread, it builds no controls: it turns nodes into tagged text in m_pending, and a [FLUSH]
 * message makes prep replay that text through btnMessage, where makeRow creates the controls.
 * Nodes and rows are paired by order alone, so an editable control is named with a code such as P2
 * that leads back to its node and player. A change goes through changePlayers and then queues
 * [CALCULATE], which empties the window and starts again. One recursive mutex guards the nodes,
 * the row counters and the pending text.
 */
#include "Gui/Icm/ICMResults.h"

#include <wx/textctrl.h>

#include "Gui/Controls/vnComboBox.h"
#include "Gui/Controls/vnHtmlWindow.h"
#include "Gui/Controls/vnReportCtrlHeaderWindow.h"
#include "Gui/Controls/vnVideoPanel.h"
#include "Gui/Ranges/vnRangeButton.h"
#include "Icm/OppModel.h"
#include "Ranges/RangeModelManager.h"

namespace
{
const char* const kTitle = "ICM Eval Results";

// One column, shared by the header and the cells below it, so that both take their width and
// alignment from the same place.
struct Column
{
    const char* name;
    const char* tooltip;
    int width;
    bool right;
    // The tag that encloses this column's value in a row's text; it must match what populate
    // writes.
    const char* key;
};
// The order is fixed: makeRow fills cells 0 to 4 by hand, with their widths repeated there, and
// takes 5 to 12 from this table. A column added or moved here needs the same change in makeRow and
// in both format strings of populate.
const Column kColumns[] = {
    {"Name", "", 100, false, "name"},
    {"Model", "", 80, false, "model"},
    {"Desc Action", "Descriptive Action", 70, false, "action"},
    {"Modl Action", "Action used in Opponent Model", 70, false, "daction"},
    {"Range%", "Range of hands", 60, true, "range"},
    {"Hold%", "Effective range in consideration of known cards", 50, true, "hold"},
    {"Prob%", "Probability of this outcome", 50, true, "prob"},
    {"EStack", "Effective Stack", 50, true, "effstack"},
    {"Winner", "Main pot winner", 100, false, "winner"},
    {"Side Pot", "Winner of side pot", 100, false, "sidewinner"},
    {"Win%", "Winner's Eq%", 50, true, "winpct"},
    {"H-ICM%", "Hero's ICM %", 50, true, "icmpct"},
    {"WStack", "Winner's Stack", 50, true, "winstack"},
};
constexpr int kRowHeight = 24;

// Six hex digits without "#", the form the {CLR:} and {BCLR:} tags carry: pure red gives FF0000.
wxString hex6(const wxColour& c)
{
    return wxString::Format("%02X%02X%02X", c.Red(), c.Green(), c.Blue());
}

wxString format1(double v)
{
    return wxString::Format("%.1f", v);
}
} // namespace

// With key "name", the row "[POPROWPUSH]<name>Al</name>" has its tag at 12, so the value starts at
// 18 and ends before 20: "Al". A missing tag and an empty value both give an empty string, and
// callers treat them alike.
wxString icmRowField(const wxString& row, const wxString& key)
{
    const wxString open = "<" + key + ">";
    const size_t start = row.find(open);
    if (start == wxString::npos)
        return wxString();
    const size_t from = start + open.length();
    const size_t end = row.find("</" + key + ">", from);
    if (end == wxString::npos)
        return wxString();
    return row.substr(from, end - from);
}

// "{BCLR:FF8000}Push" gives the text "Push" and the back colour "#FF8000". A colour whose tag is
// absent is left as the caller set it, so callers pass in empty strings and test for them
// afterwards.
wxString icmCellMarkup(const wxString& value, wxString* textColour, wxString* backColour)
{
    wxString text = value;
    // Removes the text up to and including the closing brace, even when the caller passes null
    // because it does not want the colour. A tag without a closing brace stays in the text.
    auto take = [&text](const wxString& tag, wxString* colour) {
        const size_t at = text.find(tag);
        if (at == wxString::npos)
            return;
        const size_t close = text.find('}', at);
        if (close == wxString::npos)
            return;
        if (colour)
            *colour = "#" + text.substr(at + tag.length(), close - at - tag.length());
        text = text.substr(text.find('}') + 1);
    };
    // The opening brace is part of the search text, so "{CLR:" does not match inside "{BCLR:".
    take("{CLR:", textColour);
    take("{BCLR:", backColour);
    return text;
}

// ---- vnModelButton -------------------------------------------------------------------

// clang-format off
wxBEGIN_EVENT_TABLE(vnModelButton, wxButton)
    EVT_BUTTON(wdICMEvalResults::kModelButton, vnModelButton::btnModel)
    EVT_MENU_RANGE(vnModelButton::kMenuFirst, vnModelButton::kMenuLast, vnModelButton::menuModel)
wxEND_EVENT_TABLE()
// clang-format on

vnModelButton::vnModelButton(wxWindow* parent, int id, const wxString& label) : wxButton(parent, id, label)
{
    // The menu is filled once, with ids that are kMenuFirst plus the model's index. The cap keeps
    // them within 9377 to 9396, inside the range the event table routes to menuModel and below
    // kRowsArea.
    const Array<wxString> names = wdICMOppModel::inst().getModelNames();
    for (int i = 0; i < names.getCount() && i < kMaxModels; ++i)
        menu.AppendCheckItem(kMenuFirst + i, names[i], wxString());
}

void vnModelButton::checkLabelledModel()
{
    // Items are found by index, so this relies on the model names keeping the order they had when
    // the menu was built. A label that is none of the names leaves all items unchecked.
    const Array<wxString> names = wdICMOppModel::inst().getModelNames();
    for (int i = 0; i < names.getCount() && i < kMaxModels; ++i)
        if (wxMenuItem* item = menu.FindItem(kMenuFirst + i))
            item->Check(names[i] == GetLabel());
}

// PopupMenu returns once the menu is dismissed, and menuModel has changed the label by then if
// something was picked. Comparing labels therefore tells a real change from a dismissed menu or
// the same model picked again, and neither of those starts a new evaluation.
void vnModelButton::btnModel(wxCommandEvent&)
{
    const wxString before = GetLabel();
    checkLabelledModel();
    PopupMenu(&menu, 0, GetSize().GetHeight());
    if (GetLabel() != before)
        changeSignal.emit(this);
}

// Only the label changes here; btnModel emits the signal after the menu has closed.
void vnModelButton::menuModel(wxCommandEvent& event)
{
    if (wxMenuItem* item = menu.FindItem(event.GetId()))
        SetLabel(item->GetItemLabelText());
}

// ---- Header and rows area -------------------------------------------------------------

vnICMEvalResultsReportCtrl::vnICMEvalResultsReportCtrl(wxWindow* parent, const wxString& name, int id)
    : vnReportCtrl(parent, name, id, wxVSCROLL | wxSTATIC_BORDER | wxTAB_TRAVERSAL | wxWANTS_CHARS)
{
}

vnScrolledWindowRpt::vnScrolledWindowRpt(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size,
                                         long style, const wxString& /*name*/)
    : wxScrolled<wxPanel>(parent, id, pos, size, style)
{
    // These are bound besides the two overrides so that the header also follows scrolling the
    // toolkit carries out itself.
    for (const auto type : {wxEVT_SCROLLWIN_TOP, wxEVT_SCROLLWIN_BOTTOM, wxEVT_SCROLLWIN_LINEUP,
                            wxEVT_SCROLLWIN_LINEDOWN, wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN,
                            wxEVT_SCROLLWIN_THUMBTRACK, wxEVT_SCROLLWIN_THUMBRELEASE})
        Bind(type, &vnScrolledWindowRpt::onScroll, this);
}

// The base class goes first, so that syncHeader reads the new view position.
void vnScrolledWindowRpt::DoScroll(int x, int y)
{
    wxScrolled<wxPanel>::DoScroll(x, y);
    syncHeader();
}

void vnScrolledWindowRpt::ScrollWindow(int dx, int dy, const wxRect* rect)
{
    syncHeader();
    wxScrolled<wxPanel>::ScrollWindow(dx, dy, rect);
}

// Does nothing until the window has linked the header, so scroll calls made during construction do
// no harm.
void vnScrolledWindowRpt::syncHeader()
{
    if (header && header->getHeaderWindow())
    {
        int x = 0, y = 0, ux = 0, uy = 0;
        GetViewStart(&x, &y);
        GetScrollPixelsPerUnit(&ux, &uy);
        vnReportCtrlHeaderWindow* window = header->getHeaderWindow();
        // The view start counts scroll units, not pixels: at 10 pixels per unit, a start of 7
        // shifts the header by 70.
        window->m_offsetX = x * ux;
        window->Update();
        window->Refresh(true);
    }
}

// The view has not moved yet when this event arrives. Skip lets the default handling scroll, and
// CallAfter puts the header update behind it; reading the position right here would leave the
// header one step behind.
void vnScrolledWindowRpt::onScroll(wxScrollWinEvent& event)
{
    event.Skip();
    CallAfter([this] { syncHeader(); });
}

// ---- wdICMEvalResults -----------------------------------------------------------------

// clang-format off
wxBEGIN_EVENT_TABLE(wdICMEvalResults, WindowFrame)
    EVT_BUTTON(wdICMEvalResults::kMessage, wdICMEvalResults::btnMessage)
    EVT_BUTTON(wxID_CANCEL, wdICMEvalResults::onCancel)
    EVT_COMBOBOX(wdICMEvalResults::kModelCombo, wdICMEvalResults::cmbModel)
    EVT_CLOSE(wdICMEvalResults::onCloseWindow)
wxEND_EVENT_TABLE()
// clang-format on

wdICMEvalResults::wdICMEvalResults(wxWindow* /*parent*/) : WindowFrame(kTitle, true, false, nullptr, false)
{
    auto* panel = new vnVideoPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "panel");
    panel->setVideoID("233");
    m_mainSizer = new wxBoxSizer(wxVERTICAL);

    m_status = new vnHtmlWindow(panel, wxID_ANY, wxDefaultPosition, wxSize(795, 40),
                                wxHW_SCROLLBAR_NEVER | wxHW_NO_SELECTION);
    m_status->SetFonts(GetFont().GetFaceName(), wxString());
    m_mainSizer->Add(m_status, 0, wxEXPAND | wxALL, 3);

    m_header = new vnICMEvalResultsReportCtrl(panel, "Results", wxID_ANY);
    for (const Column& c : kColumns)
        m_header->addColumn(c.name, c.tooltip, c.width, vnReportCtrl::SORT_NONE,
                            c.right ? vnReportCtrl::ALIGN_RIGHT : vnReportCtrl::ALIGN_LEFT,
                            vnReportCtrl::ALIGN_CENTER, false);
    m_mainSizer->Add(m_header, 0, wxEXPAND | wxALL | wxFIXED_MINSIZE, 3);

    m_rows = new vnScrolledWindowRpt(panel, kRowsArea, wxDefaultPosition, wxSize(715, 200), wxVSCROLL | wxHSCROLL,
                                     "rows");
    // A scroll rate must be set for the area to scroll at all, and syncHeader multiplies by it.
    m_rows->SetScrollRate(10, 10);
    m_rowsSizer = new wxBoxSizer(wxVERTICAL);
    m_rows->SetSizer(m_rowsSizer);
    // From here on, scrolling the rows moves the header.
    m_rows->header = m_header;
    m_header->rows = m_rows;
    m_mainSizer->Add(m_rows, 1, wxEXPAND | wxALL | wxFIXED_MINSIZE, 3);

    auto* bottom = new wxBoxSizer(wxHORIZONTAL);
    bottom->AddSpacer(26);
    m_gauge = new wxGauge(panel, wxID_ANY, 100);
    bottom->Add(m_gauge, 1, wxEXPAND | wxALL, 1);
    // The stock id is what the event table routes to onCancel.
    m_cancelButton = new wxButton(panel, wxID_CANCEL, "&Cancel");
    bottom->Add(m_cancelButton, 0, wxALIGN_CENTER_VERTICAL | wxALL | wxFIXED_MINSIZE, 1);
    m_mainSizer->Add(bottom, 0, wxEXPAND | wxALL, 3);

    panel->SetSizerAndFit(m_mainSizer);
    Fit();
    Layout();
    Centre(wxBOTH);
}

// The analysis must still exist here if it is set, because it is dereferenced.
wdICMEvalResults::~wdICMEvalResults()
{
    // The row buttons are destroyed later, by the base class, so their signals are cut first and
    // cannot call into a window whose members are gone.
    m_slots.disconnectAll();
    // Another results window may have taken over the analysis through setOwner in the meantime;
    // its hooks must then stay.
    if (m_owner && m_owner->resultsView == this)
    {
        m_owner->resultsView = nullptr;
        m_owner->setGauge = nullptr;
    }
}

void wdICMEvalResults::setOwner(ICMAnalysis* owner)
{
    m_owner = owner;
    if (!owner)
        return;
    owner->resultsView = this;
    // The hook may be called from the evaluation's thread, since setGauge only queues a message.
    // It holds a bare pointer to this window, which is why the destructor clears it.
    owner->setGauge = [this](int percent) { setGauge(percent); };
}

// Callable from any thread. The text is handled later even when queued from the GUI thread, and
// wxQueueEvent takes ownership of the event. The value matters to [GAUGE] only.
void wdICMEvalResults::addMessage(const wxString& text, int value)
{
    auto* event = new wxCommandEvent(wxEVT_BUTTON, kMessage);
    event->SetString(wxString(text.wc_str())); // a copy of its own for the GUI thread
    event->SetInt(value);
    wxQueueEvent(this, event);
}

// Values outside 0 to 100 are accepted and clamped when the message is handled.
void wdICMEvalResults::setGauge(int percent)
{
    addMessage("[GAUGE]", percent);
}

void wdICMEvalResults::showCentred()
{
    auto show = [this] {
        // A window that is already open stays where the user put it.
        if (!IsShown())
        {
            Centre(wxBOTH);
            Show();
        }
        // Cleared after Show, so that isResultsShown has no moment of answering false between the
        // two.
        m_showing.store(false);
    };
    if (wxThread::IsMain())
        show();
    else
    {
        // Queued ahead of the messages that follow; counts as shown from now on.
        m_showing.store(true);
        CallAfter(show);
    }
}

// Makes the window ready for another run, on the GUI thread because it touches the button. Without
// it, the flags set by an earlier Cancel would still stand and the button would remain disabled.
void wdICMEvalResults::init()
{
    cancelFlag = false;
    if (m_owner)
        m_owner->cancel.store(false);
    m_cancelButton->Enable();
    clear();
}

// Counters and node lists are emptied together: makeRow gives the n-th row of a tree the n-th
// node, so resetting only one of them would tie rows to the wrong players.
void wdICMEvalResults::clear()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_pushRows = 0;
    m_foldRows = 0;
    // Controls may only be destroyed on the GUI thread. A call from another thread drops the data
    // and leaves the row controls alone; for a run started by [CALCULATE], init has already
    // removed them.
    if (wxThread::IsMain())
    {
        // Clear(true) deletes the row sizers along with their controls, and DestroyChildren takes
        // any child that was in no sizer.
        m_rowsSizer->Clear(true);
        m_rows->DestroyChildren();
    }
    m_pending = Array<wxString>();
    // The gauge and the status line are reset through the queue, after the messages already
    // waiting in it.
    addMessage("[CLEAR]", 0);
    m_pushNodes = Array<ICMResultNode>();
    m_foldNodes = Array<ICMResultNode>();
}

int wdICMEvalResults::pendingCount()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_pending.getCount();
}

// Adds a title row and one row per node to the pending text and returns the tree's value in
// percent. Nothing appears until [FLUSH] is handled. Any choice other than exactly "PUSH" goes to
// the fold tree.
double wdICMEvalResults::populate(Array<ICMResultNode>& rows, const wxString& title, const wxString& choice,
                                  unsigned rgb)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    const bool push = choice == "PUSH";
    const wxString prefix = push ? "[POPROWPUSH]" : "[POPROWFOLD]";
    Array<ICMResultNode>& nodes = push ? m_pushNodes : m_foldNodes;
    // The top byte is dropped, so 0xFF8000 becomes {BCLR:FF8000}.
    const wxString back = wxString::Format("{BCLR:%s}", wxString::Format("%06X", rgb & 0xFFFFFFu));
    // The title row's prefix has neither PUSH nor FOLD, so makeRow gives it no node and advances
    // no counter. Cells without text still carry the colour tag, because initTxtField would
    // otherwise leave a gap in the coloured band.
    m_pending.add(wxString::Format("%s<name>%s%s</name><model>%s%s</model><action>%s</action><daction>%s</daction>"
                                   "<range>%s</range><hold>%s</hold><prob>%s</prob><effstack>%s</effstack>"
                                   "<winner>%s</winner><sidewinner>%s</sidewinner><winpct>%s</winpct>"
                                   "<icmpct>%s</icmpct><winstack>%s</winstack>",
                                   "[POPROW", back, title, back, choice, back, back, back, back, back, back, back,
                                   back, back, back, back));
    const wxString heroName = m_owner ? m_owner->getHeroName() : wxString();
    // A row with an action sets the current probability, and the rows without one after it weigh
    // that probability by win and ICM percent. After an action at 40, rows of 60 and 30, then 40
    // and 20, add 7.2 and 3.2, so value is 10.4 and covered is 24 + 16 = 40. Rows ahead of the
    // first action add nothing.
    double current = 0, value = 0, covered = 0;
    for (int i = 0; i < rows.getCount(); ++i)
    {
        const ICMResultNode& r = rows[i];
        // Nameless rows are stored too, so that a node's index equals its row's number.
        nodes.add(r);
        if (!r.action.empty())
            current = r.probPct;
        else
        {
            value += current * r.winPct * r.icmPct * 0.0001;
            covered += current * r.winPct * 0.01;
            ICMEval::log(wxString::Format("populate: dPushEQ += (%.2f * %.2f * %.2f ) / 10000.0 = (%.2f)", current,
                                          r.winPct, r.icmPct, value));
        }
        // A player of 0 or more implies that m_owner is set, which the calls below depend on.
        const int player = m_owner ? m_owner->getPlayerIdxByName(r.name) : -1;
        const bool named = !r.name.empty();
        const bool isHero = named && r.name == heroName;
        // The hero's model is plain text and cannot be changed. For other named players the
        // [MODELBUTTON] prefix makes makeRow create a button, and a nameless row gets an empty
        // cell.
        wxString model;
        if (named)
            model = isHero ? wxString("HERO")
                           : wxString::Format("%s%s", "[MODELBUTTON]",
                                              player >= 0 ? m_owner->getOppModelString(player) : wxString());
        wxString colour = "{CLR:000000}";
        if (named && player >= 0)
            colour = wxString::Format("{CLR:%s}", hex6(RangeModelManager::g_inst.getColor(m_owner->getRangeMethod(player))));
        // Two spaces per level, so depth 2 indents by four. The stored node keeps the bare name,
        // which the player lookup needs.
        wxString shown = r.name;
        for (int d = 0; d < r.depth; ++d)
            shown = "  " + shown;
        // The four helpers differ in what they show for a value below zero: a probability of -1
        // leaves the cell blank, while an effective stack of -1 reads "n/a". The hero's range and
        // hold are blank, and win figures are blank on rows without a winner.
        auto rangeText = [&](double v) { return !named || isHero ? wxString() : colour + format1(v); };
        auto zeroText = [&](double v) { return named && v >= 0 ? format1(v) : wxString(); };
        auto actText = [&](double v) { return !named ? wxString() : v >= 0 ? format1(v) : wxString("n/a"); };
        auto winText = [&](double v) {
            return r.winner.empty() ? wxString() : v >= 0 ? format1(v) : wxString("n/a");
        };
        // Written as a negated comparison, so that a stack that is not a number counts as missing
        // as well.
        const wxString daction = !named || !(r.effStackBB >= 0) ? wxString() : icmActionShortName(r.actionKind);
        m_pending.add(wxString::Format(
            "%s<name>%s</name><model>%s</model><action>%s</action><daction>%s</daction><range>%s</range>"
            "<hold>%s</hold><prob>%s</prob><effstack>%s</effstack><winner>%s</winner><sidewinner>%s</sidewinner>"
            "<winpct>%s</winpct><icmpct>%s</icmpct><winstack>%s</winstack>",
            prefix, shown, model, r.action, daction, rangeText(r.rangePct), rangeText(r.holdPct), zeroText(r.probPct),
            actText(r.effStackBB), r.winner, r.sideWinner, winText(r.winPct), winText(r.icmPct),
            winText(r.winStack)));
    }
    ICMEval::log(wxString::Format("res:%.2f tot:%.2f", value, covered));
    return value;
}

// Must run on the GUI thread, since it creates controls. It calls btnMessage directly instead of
// queueing, so the rows arrive as one batch between [POPSTART] and [POPEND]. The nested calls lock
// m_lock again, which is why the mutex is recursive. With nothing pending, the rows area is not
// hidden or resized.
void wdICMEvalResults::prep()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (m_pending.isEmpty())
        return;
    auto handle = [this](const wxString& text) {
        wxCommandEvent event(wxEVT_BUTTON, kMessage);
        event.SetString(text);
        btnMessage(event);
    };
    handle("[POPSTART]");
    for (int i = 0; i < m_pending.getCount(); ++i)
        handle(m_pending[i]);
    handle("[POPEND]");
    m_pending = Array<wxString>();
}

// Only the rows area is disabled; Cancel stays usable while editing is off.
void wdICMEvalResults::enableControls(bool enable)
{
    SetTitle(enable ? wxString(kTitle) : wxString::Format("%s %s", kTitle, "[Editing disabled]"));
    m_rows->Enable(enable);
}

// The code is a tree letter and a zero-based row number: "P3" is the fourth push node. An empty
// code, a number out of range or a missing owner gives -1. The node is copied out before the owner
// is checked, so it can be filled even when the result is -1.
int wdICMEvalResults::pidxFromNodeCode(const wxString& code, ICMResultNode* node)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (code.empty())
        return -1;
    long n = 0;
    if (!code.Mid(1).ToLong(&n))
        n = 0;
    const Array<ICMResultNode>& nodes = code[0] == 'P' ? m_pushNodes : m_foldNodes;
    if (n < 0 || n >= nodes.getCount())
        return -1;
    if (node)
        *node = nodes[static_cast<int>(n)];
    return m_owner ? m_owner->getPlayerIdxByName(nodes[static_cast<int>(n)].name) : -1;
}

// Runs on the GUI thread and holds the lock for the whole message. Another thread calling clear or
// populate waits until the message is finished, while nested calls from this thread pass.
void wdICMEvalResults::btnMessage(wxCommandEvent& event)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    const wxString text = event.GetString();
    if (text == "[CLEAR]")
    {
        // At once: a queued zero would land after the evaluation's own progress when the
        // evaluation runs on this thread, and leave a finished evaluation's gauge empty.
        m_gauge->SetValue(0);
        m_statusText.clear();
        m_status->SetPage(wxString());
    }
    else if (text == "[CALCULATE]")
    {
        if (m_owner)
        {
            // Comes before the calculation: it lowers the cancel flags and removes the old rows
            // while still on the GUI thread. Done afterwards, it could wipe out new results.
            init();
            m_owner->icmCalculate(false, false, false, nullptr, wxString());
        }
    }
    else if (text.StartsWith("[HTML]"))
    {
        // "[HTML]Done", a tab, "Push", a tab and "12" gives the status "Done" and the hero lines
        // "Push" and "12". Empty parts are dropped before counting, and unless exactly three
        // remain both hero lines are blanked. The zero turns escaping off, so backslashes are
        // kept.
        const wxArrayString parts = wxSplit(text.Mid(6), '\t', 0);
        wxArrayString kept;
        for (const wxString& p : parts)
            if (!p.empty())
                kept.Add(p);
        m_statusText = kept.empty() ? wxString() : kept[0];
        m_status->SetPage("<html><center>" + m_statusText + "</center></html>");
        if (m_owner && m_owner->setHeroText)
        {
            m_owner->setHeroText(1, kept.size() == 3 ? kept[1] : wxString());
            m_owner->setHeroText(2, kept.size() == 3 ? kept[2] : wxString());
        }
    }
    else if (text.StartsWith("[POPSTART]"))
    {
        // Range button ids start over for the batch. The area stays hidden until [POPEND], so it
        // is not redrawn for each added row.
        m_rangeButtons = 0;
        m_rows->Hide();
    }
    else if (text == "[GAUGE]")
        m_gauge->SetValue(std::clamp(event.GetInt(), 0, 100));
    else if (text.StartsWith("[POPEND]"))
    {
        m_rowsSizer->SetSizeHints(m_rows);
        m_rows->Show();
        m_rows->FitInside();
        Fit();
        const int h = GetSize().GetHeight();
        // The height of the rows themselves (the virtual size never falls below the area).
        const int v = m_rows->GetBestVirtualSize().GetHeight();
        int height = 0;
        // Rows 300 high ask for 460, if the window's minimum is lower. Rows 500 high ask for 660,
        // which is cut to 600 below, and the rest is reached by scrolling. When the minimum is not
        // exceeded, the current height is kept within 500 to 600.
        if (v + 160 > GetMinSize().GetHeight())
        {
            SetMaxSize(wxSize(kTotalWidth, v + 160));
            height = v + 160;
        }
        else
            height = std::clamp(h, 500, 600);
        SetSize(kTotalWidth, height);
        if (GetSize().GetHeight() >= 601)
            SetSize(GetSize().GetWidth(), 600);
        Layout();
        // One pixel narrower and back is a real size change, which setting the same size again
        // might not be, so the contents are laid out anew. Freeze keeps the intermediate step off
        // the screen.
        Freeze();
        const wxSize size = GetSize();
        SetSize(size.GetWidth() - 1, size.GetHeight());
        SetSize(size.GetWidth(), size.GetHeight());
        Thaw();
    }
    else if (text.StartsWith("[POPROW"))
        makeRow(text);
    else if (text == "[FLUSH]")
        prep();
}

// Returns null for a blank value, and the caller puts a spacer in its place. The caller's parent
// area owns the field.
wxWindow* wdICMEvalResults::initTxtField(int width, const wxString& row, const wxString& key, long style)
{
    const wxString value = icmRowField(row, key);
    // Trim changes the string it is called on, so a copy is tested and the name's indent survives.
    // A value holding only a colour tag is not blank and yields an empty coloured field.
    if (wxString(value).Trim(true).Trim(false).empty())
        return nullptr;
    wxString fore, back;
    const wxString shown = icmCellMarkup(value, &fore, &back);
    auto* field = new wxTextCtrl(m_rows, wxID_ANY, shown, wxDefaultPosition, wxSize(width, kRowHeight),
                                 wxTE_READONLY | wxBORDER_SIMPLE | style);
    field->SetBackgroundColour(*wxWHITE);
    if (!fore.empty())
        field->SetForegroundColour(wxColour(fore));
    if (!back.empty())
        field->SetBackgroundColour(wxColour(back));
    return field;
}

// Returns null when the cell offers no range to edit: title rows, nameless nodes, "Walks",
// "Check", a blank label or an unknown player. makeRow then falls back to a text field.
vnRangeButton* wdICMEvalResults::initRangeButtonField(int width, int height, const wxString& row,
                                                      const wxString& key, const ICMResultNode* node)
{
    if (!node || node->name.empty() || node->action == "Walks" || node->action == "Check" || !m_owner)
        return nullptr;
    wxString back;
    const wxString label = icmCellMarkup(icmRowField(row, key), nullptr, &back);
    if (label.empty())
        return nullptr;
    const int player = m_owner->getPlayerIdxByName(node->name);
    if (player < 0)
        return nullptr;
    // Opens with the range model the player uses now and the percentage of this node.
    HandRangeSelection selection;
    selection.model = RangeModelManager::g_inst.getModel(m_owner->getRangeMethod(player));
    selection.pct = node->rangePct;
    // Ids count up from 9174; kModelCombo lies 200 above.
    auto* button = new vnRangeButton(m_rows, kRangeButtonFirst + m_rangeButtons++, selection, 0, true);
    button->setOptions(true, false, false);
    button->SetBackgroundColour(*wxWHITE);
    if (!back.empty())
        button->SetBackgroundColour(wxColour(back));
    button->SetLabel(label);
    button->SetMinSize(wxSize(width, height));
    button->SetSize(wxSize(width, height));
    return button;
}

// Builds one row from its text. The text supplies what is shown, and the node, if there is one,
// supplies what the range button edits.
void wdICMEvalResults::makeRow(const wxString& text)
{
    ICMResultNode node;
    wxString code;
    bool hasNode = false;
    if (text.StartsWith("[POPROWPUSH]"))
    {
        // The code is taken before the counter advances, so the third push row is "P2". The
        // counter moves on even when no node exists for the row.
        code = wxString::Format("P%d", m_pushRows);
        if (m_pushRows < m_pushNodes.getCount())
            node = m_pushNodes[m_pushRows], hasNode = true;
        ++m_pushRows;
    }
    else if (text.StartsWith("[POPROWFOLD]"))
    {
        code = wxString::Format("F%d", m_foldRows);
        if (m_foldRows < m_foldNodes.getCount())
            node = m_foldNodes[m_foldRows], hasNode = true;
        ++m_foldRows;
    }
    auto* row = new wxBoxSizer(wxHORIZONTAL);

    wxWindow* model = nullptr;
    const wxString modelValue = icmRowField(text, "model");
    if (modelValue.StartsWith("[COMBO]"))
    {
        auto* combo = new vnComboBox(m_rows, kModelCombo);
        const Array<wxString> names = wdICMOppModel::inst().getModelNames();
        for (int i = 0; i < names.getCount(); ++i)
            combo->Append(names[i]);
        combo->Append(ICMAnalysis::kOverride);
        // What follows the 7 characters of "[COMBO]" is the model to select, compared without
        // regard to case. If none matches, nothing is selected.
        const wxString wanted = modelValue.Mid(7);
        for (unsigned i = 0; i < combo->GetCount(); ++i)
            if (combo->GetString(i).IsSameAs(wanted, false))
                combo->SetSelection(static_cast<int>(i));
        combo->SetName(code);
        combo->SetMinSize(wxSize(80, kRowHeight));
        model = combo;
    }
    else if (modelValue.StartsWith("[MODELBUTTON]"))
    {
        auto* button = new vnModelButton(m_rows, kModelButton, modelValue.Mid(13));
        // The control's name carries the row code, the only link from a later change back to the
        // player.
        button->SetName(code);
        button->SetMinSize(wxSize(80, kRowHeight));
        using Receive = Slot_1_MemFunc<wdICMEvalResults, vnModelButton*>;
        // The connection is kept in m_slots so that the destructor can cut it.
        m_slots.addSlot(button->changeSignal.connect(
            new Receive(&button->changeSignal, this, &wdICMEvalResults::refreshModel)));
        model = button;
    }
    else
        model = initTxtField(80, text, "model", 0);

    // Same order as kColumns; null stands for an empty cell.
    wxWindow* cells[13] = {};
    cells[0] = initTxtField(100, text, "name", 0);
    cells[1] = model;
    cells[2] = initTxtField(70, text, "action", 0);
    cells[3] = initTxtField(70, text, "daction", 0);
    if (vnRangeButton* range = initRangeButtonField(60, kRowHeight, text, "range", hasNode ? &node : nullptr))
    {
        range->SetName(code);
        using Receive = Slot_1_MemFunc<wdICMEvalResults, vnRangeButton*>;
        m_slots.addSlot(range->changeSignal.connect(
            new Receive(&range->changeSignal, this, &wdICMEvalResults::refreshRange)));
        cells[4] = range;
    }
    else
        cells[4] = initTxtField(60, text, "range", wxTE_RIGHT);
    for (int c = 5; c < 13; ++c)
        cells[c] = initTxtField(kColumns[c].width, text, kColumns[c].key, kColumns[c].right ? wxTE_RIGHT : 0);
    for (int c = 0; c < 13; ++c)
    {
        // An empty cell still takes up its column's width. Without the spacer, the cells to its
        // right would slide left from under their headers.
        if (!cells[c])
            row->AddSpacer(kColumns[c].width);
        else
            row->Add(cells[c], 0, wxFIXED_MINSIZE | (c >= 10 ? wxALIGN_CENTER_VERTICAL : 0));
    }
    m_rowsSizer->Add(row, 0, wxLEFT | wxRIGHT, 2);
}

// Queued rather than called, because init destroys the row controls and the button whose change
// led here is still running its handler. While an evaluation runs, no second one is requested.
void wdICMEvalResults::calculateIfIdle()
{
    if (m_owner && !m_owner->isEvaluating())
        addMessage("[CALCULATE]", 0);
}

// A code that leads to no player changes nothing and starts no evaluation.
void wdICMEvalResults::changeModel(const wxString& code, const wxString& model)
{
    const int player = pidxFromNodeCode(code);
    if (player < 0 || !m_owner)
        return;
    ICMAnalysis* owner = m_owner;
    // The lambda holds copies and does not capture this window, so it stays valid whenever
    // changePlayers runs it.
    owner->changePlayers([owner, player, model] { owner->setOppModel(player, model); });
    calculateIfIdle();
}

void wdICMEvalResults::refreshModel(vnModelButton* button)
{
    changeModel(button->GetName(), button->GetLabel());
}

void wdICMEvalResults::cmbModel(wxCommandEvent& event)
{
    auto* combo = dynamic_cast<vnComboBox*>(event.GetEventObject());
    if (combo)
        changeModel(combo->GetName(), combo->GetStringSelection());
}

// A range picked by hand moves the player to the kOverride model. The three settings travel in one
// changePlayers call, so they are handed over as one change, and the node's log string tells which
// action the percentage belongs to.
void wdICMEvalResults::refreshRange(vnRangeButton* button)
{
    const HandRangeSelection selection = button->selection;
    ICMResultNode node;
    const int player = pidxFromNodeCode(button->GetName(), &node);
    if (player < 0 || !m_owner)
        return;
    ICMAnalysis* owner = m_owner;
    const int method = RangeModelManager::g_inst.findIndexByModel(selection.model.get());
    const wxString logText = node.getRangeLogString();
    const double pct = selection.pct;
    owner->changePlayers([owner, player, method, logText, pct] {
        owner->setOppModel(player, ICMAnalysis::kOverride);
        owner->setRangeModel(player, method);
        owner->icmSetRangeLog(player, logText, pct);
    });
    calculateIfIdle();
}

// Closes the window when idle. During an evaluation it only raises the flags and leaves the window
// open. The button stays disabled until init, so the request is made once per run.
void wdICMEvalResults::onCancel(wxCommandEvent&)
{
    if (!m_owner || !m_owner->isEvaluating())
    {
        Hide();
        return;
    }
    addMessage(wxString::Format("%sCanceling...", "[HTML]"), 0);
    m_cancelButton->Disable();
    cancelFlag = true;
    m_owner->cancel.store(true);
}

// A close that can be refused only hides the window, which keeps its rows and its link to the
// analysis for the next showing. One that cannot be refused goes on to the default handling.
void wdICMEvalResults::onCloseWindow(wxCloseEvent& event)
{
    if (event.CanVeto())
    {
        event.Veto();
        Hide();
        return;
    }
    event.Skip();
}
