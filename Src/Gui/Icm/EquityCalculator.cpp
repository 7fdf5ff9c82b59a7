/*
 * Calculates the equities of up to kLines players for hold'em and the two Omaha games. The frame
 * wdEquityCalculator holds the panel vnEquityCalculator, which checks the texts of its fields and
 * turns them into lists of hands. startWorker gives these to a vnEQCalcThread in the thread pool,
 * and results come back as queued events so that controls are touched on the GUI thread. m_worker,
 * guarded by m_workerLock, tells whether a calculation runs; closing the window during one stops
 * it first and lets the worker send the close again.
 */
#include "Gui/Icm/EquityCalculator.h"

#include "Icm/ICMQuiz.h"

#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/tokenzr.h>

#include "Core/FileDialogs.h"
#include "Core/MessageBox.h"
#include "Icm/RangeSnapshot.h"
#include "Database/Lookups/LookupManager.h"
#include "Gui/Controls/vnVideoPanel.h"
#include "Gui/Ranges/wdCardSelect.h"
#include "Gui/Ranges/wdHandRangeSelect.h"
#include "Gui/Ranges/wdHandRangeSelectOmaha.h"
#include "Gui/Ranges/wdHandRangeSelectOmahaIncExc.h"
#include "HandHistory/Evaluation/Hand.h"
#include "HandHistory/Input/SiteInterface.h"
#include "HandHistory/Input/SiteInterfaceManager.h"
#include "Icm/EquityCalculatorOptions.h"
#include "Icm/ICMEval.h"
#include "Ranges/RangeModelManager.h"

// These events carry messages from the calculation to the GUI thread: it has started, it has
// ended, or a label has new text.
wxDEFINE_EVENT(EVT_START_CALC, wxCommandEvent);
wxDEFINE_EVENT(EVT_STOP_CALC, wxCommandEvent);
wxDEFINE_EVENT(EVT_SET_LABEL, wxCommandEvent);

int wdEquityCalculator::m_instances = 0;
// The idle text of the button. While a calculation runs it reads "STOP", and btnEval tells its two
// roles apart by that text.
const char* const vnEquityCalculator::kCalculate = "   Calculate   ";

namespace
{
// In milliseconds, so the check runs every 15 seconds by default.
int g_refreshInterval = 15000;
const char* const kTitle = "Equity Calculator";
const char* const kHelpHoldem = "Valid descriptions: 'AA, AKo, AKs, K9+, 99-33' or individual hands like 'AsAh'.\n"
                                "Wildcard rules: '*h' any heart, 'A*' any ace, '**' any card.";

wxString noBlanks(wxString text)
{
    text.Replace(" ", "");
    return text;
}

Array<wxString> tokens(const wxString& text, const wxString& separators)
{
    Array<wxString> out;
    // This mode skips empty tokens, so "As, Kd" split at comma and blank gives two cards, not
    // three pieces.
    wxStringTokenizer tok(text, separators, wxTOKEN_STRTOK);
    while (tok.HasMoreTokens())
        out.add(tok.GetNextToken());
    return out;
}

// The board or dead cards of a request, checked card by card into `out`; the message of the
// first fault, empty when every card passed. Omaha boards take no "*" with another letter.
wxString checkCards(wxString text, bool isBoard, bool omaha, const Array<Array<wxString>>& players,
                    Array<wxString>& out, const Array<wxString>& boardCards)
{
    // Brings typed text to one form: "askd" becomes "AsKd" and then "As,Kd".
    vnEquityCalculator::fixLowers(text);
    vnEquityCalculator::fixCommaSep(text);
    const wxString invalid = isBoard ? "Invalid Board." : "Invalid Dead Cards.";
    for (wxString item : tokens(text, ", "))
    {
        if (item.length() != 2)
            return invalid;
        vnEquityCalculator::fixCards(item);
        const bool rank = wxString("23456789TJQKA").Contains(wxString(item[0]));
        const bool suit = wxString("cdhs*").Contains(wxString(item[1]));
        const bool anyRank = item[0] == '*';
        bool ok;
        // The suit set includes "*", so "A*" passes for both games. A wildcard rank, as in "*h",
        // passes for Omaha in both fields but for hold'em on the board only.
        if (omaha)
            ok = (rank || anyRank) && suit;
        else
            ok = (rank && suit) || (isBoard && anyRank);
        if (!ok)
            return invalid;
        // A wildcard names no particular card and may repeat, so it skips the duplicate tests.
        if (!item.Contains("*"))
        {
            for (const auto& c : out)
                if (c == item)
                    return isBoard ? "Error: Duplicate card within board." : "Error: Duplicate card within dead cards.";
            // Tested for dead cards only. For the board the caller passes the same array as `out`
            // and as `boardCards`, and the loop above has already covered it.
            if (!isBoard)
                for (const auto& c : boardCards)
                    if (c == item)
                        return "Error: Dead card in board.";
            for (const auto& other : players)
            {
                // A player with several possible hands holds no card for certain, so only single
                // hands are compared.
                if (other.getCount() != 1)
                    continue;
                // Four cards in Omaha make 8 characters, two cards in hold'em make 4.
                const wxString hand = other[0].Left(omaha ? 8 : 4);
                for (size_t i = 0; i + 1 < hand.length(); i += 2)
                    if (hand.Mid(i, 2) == item)
                        return isBoard ? "Error: Board card in player hand." : "Error: Dead card in player hand.";
            }
        }
        out.add(item);
    }
    return wxString();
}
} // namespace

// ---------------------------------------------------------------- frame

wdEquityCalculator::wdEquityCalculator(wxWindow*, calc_game_type_e game, Array<wxString> hands, wxString dead,
                                       wxString board)
    : WindowFrame("Equity Calculator", false, false, nullptr, false)
{
    auto* video = new vnVideoPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "panel");
    video->setVideoID("230");
    // The panel's parent is the video panel and its grandparent is this frame. The refresh timer
    // and the worker reach the frame through exactly these two steps.
    m_panel = new vnEquityCalculator(video, -1, game, hands, dead, board);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_panel, 1, wxEXPAND | wxLEFT | wxRIGHT, 25);
    video->SetSizer(sizer);
    video->makePrimaryPanelOf(this, true);
    ++m_instances;
    Centre(wxBOTH);
    // Invalid means that the panel's constructor returned before creating its controls, so there
    // are no result labels to resize.
    if (m_panel->valid())
        m_panel->resizeResults();
    else
    {
        // Without the range models no line can be read: say so and go.
        wxMessageBoxVN3Async("The hand range models could not be loaded; the equity calculator cannot open.",
                             "Equity Calculator", wxICON_ERROR | wxOK, nullptr, false);
        // Delayed until the event loop runs again, because the caller is still constructing this
        // object.
        CallAfter([this] { Destroy(); });
    }
}

wdEquityCalculator::~wdEquityCalculator()
{
    // A forced close (the program ends) stops the calculation and waits for it first.
    if (m_panel)
        m_panel->waitCalculation();
    --m_instances;
}

// Refuses to close while a calculation runs. stopForClose has then asked the worker to stop and to
// send a new close event when it is done, and that one finds no worker.
bool wdEquityCalculator::canClose(wxString&, wxString&)
{
    return !m_panel || !m_panel->stopForClose();
}

// ---------------------------------------------------------------- panel

wxBEGIN_EVENT_TABLE(vnEquityCalculator, wxPanel)
    EVT_BUTTON(vnEquityCalculator::ID_CALCULATE, vnEquityCalculator::btnEval)
    EVT_BUTTON(vnEquityCalculator::ID_CLEAR_ALL, vnEquityCalculator::btnClearAll)
    EVT_BUTTON(vnEquityCalculator::ID_UNDO, vnEquityCalculator::btnUndoLast)
    EVT_BUTTON(vnEquityCalculator::ID_SEL, vnEquityCalculator::btnPlayer)
    EVT_BUTTON(vnEquityCalculator::ID_OPTIONS, vnEquityCalculator::btnOptions)
    EVT_BUTTON(vnEquityCalculator::ID_CARDS, vnEquityCalculator::btnCardSelect)
    EVT_MENU(vnEquityCalculator::ID_MENU_RANDOM, vnEquityCalculator::btnRandom)
    EVT_MENU(vnEquityCalculator::ID_MENU_RANGE, vnEquityCalculator::btnRange)
    EVT_MENU(vnEquityCalculator::ID_MENU_RANGE_OMAHA, vnEquityCalculator::btnRangeOmaha)
    EVT_MENU(vnEquityCalculator::ID_MENU_RANGE_OMAHA_MULTIPLE, vnEquityCalculator::btnRangeOmahaMultiple)
    EVT_MENU(vnEquityCalculator::ID_MENU_CLEAR, vnEquityCalculator::btnClear)
    EVT_MENU(vnEquityCalculator::ID_MENU_CLEAR_ALL, vnEquityCalculator::btnClearAll)
    EVT_MENU(vnEquityCalculator::ID_MENU_TIES, vnEquityCalculator::menuTies)
    EVT_BUTTON(vnEquityCalculator::ID_FILE, vnEquityCalculator::btnFile)
    EVT_MENU(vnEquityCalculator::ID_MENU_IMPORT, vnEquityCalculator::btnImport)
    EVT_MENU(vnEquityCalculator::ID_MENU_EXPORT, vnEquityCalculator::btnExport)
    EVT_MENU(vnEquityCalculator::ID_MENU_IMPORT_ALL, vnEquityCalculator::btnImportAll)
    EVT_MENU(vnEquityCalculator::ID_MENU_EXPORT_ALL, vnEquityCalculator::btnExportAll)
    EVT_COMBOBOX(vnEquityCalculator::ID_GAME, vnEquityCalculator::cmbGameType)
    EVT_TEXT(vnEquityCalculator::ID_HAND, vnEquityCalculator::txtValid)
    EVT_TEXT(vnEquityCalculator::ID_BOARD, vnEquityCalculator::txtValid)
    EVT_TEXT(vnEquityCalculator::ID_DEAD, vnEquityCalculator::txtValid)
    EVT_TIMER(vnEquityCalculator::ID_TIMER, vnEquityCalculator::onTimerRefresh)
    EVT_SET_CURSOR(vnEquityCalculator::plyrCardSelect)
    EVT_COMMAND(wxID_ANY, EVT_START_CALC, vnEquityCalculator::startCalcEvent)
    EVT_COMMAND(wxID_ANY, EVT_STOP_CALC, vnEquityCalculator::stopCalcEvent)
    EVT_COMMAND(wxID_ANY, EVT_SET_LABEL, vnEquityCalculator::setLabelEvent)
wxEND_EVENT_TABLE()

vnEquityCalculator::vnEquityCalculator(wxWindow* parent, int id, calc_game_type_e game, Array<wxString> hands,
                                       const wxString& dead, const wxString& board)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL), m_game(game),
      m_validator(wxFILTER_INCLUDE_CHAR_LIST)
{
    // Leaves m_valid false and no control created; the frame checks this through valid().
    if (!RangeModelManager::g_inst.init())
        return;
    // Text events that arrive while the fields are being filled must not record undo steps.
    m_restoring = true;
    // The starting percentages for the range dialog, kept per line and updated by btnRange after
    // each selection.
    for (int i = 0; i < kLines; ++i)
        m_rangePct[i] = 15.0, m_rangePctExclude[i] = 0.0;
    // The loop that creates the fields reads one hand per line, so a shorter list is padded with
    // empty texts.
    while (static_cast<int>(hands.getCount()) < kLines)
        hands.add(wxString());
    // Limits what can be typed to ranks in both cases, suits, separators, range signs and the
    // wildcard. "Random" gets into a line by SetValue, which this filter doesn't touch.
    m_validator.SetCharIncludes("23456789TJQKAtjqkahsdco,+-* ");
    for (int i = 1; i <= 52; ++i)
        m_deck.add(LookupManager::getCardValue(i));

    auto* top = new wxBoxSizer(wxHORIZONTAL);
    auto* gameBox = new wxStaticBoxSizer(wxVERTICAL, this, "Game");
    // The order must match calc_game_type_e: the enum value picks the text here, and cmbGameType
    // casts the selection back.
    const wxString games[] = {"Holdem", "Omaha Hi", "Omaha Hi-Lo"};
    m_gameList = new wxComboBox(this, ID_GAME, games[game], wxDefaultPosition, wxDefaultSize, 3, games,
                                wxCB_READONLY | wxCB_DROPDOWN);
    m_gameList->SetMinSize(wxSize(90, -1));
    gameBox->Add(m_gameList, 0, wxEXPAND | wxALL, 2);
    auto* boardBox = new wxStaticBoxSizer(wxVERTICAL, this, "Board");
    m_board = new wxTextCtrl(this, ID_BOARD, board, wxDefaultPosition, wxDefaultSize, 0, m_validator);
    m_board->SetMaxLength(20);
    boardBox->Add(m_board, 0, wxEXPAND | wxALL, 2);
    auto* deadBox = new wxStaticBoxSizer(wxVERTICAL, this, "Dead");
    m_dead = new wxTextCtrl(this, ID_DEAD, dead, wxDefaultPosition, wxDefaultSize, 0, m_validator);
    deadBox->Add(m_dead, 0, wxEXPAND | wxALL, 2);
    m_options = new wxButton(this, ID_OPTIONS, "Options");
    m_file = new wxButton(this, ID_FILE, "...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    top->Add(gameBox, 0, wxALL, 2);
    top->Add(boardBox, 1, wxALL, 2);
    top->Add(deadBox, 1, wxALL, 2);
    top->Add(m_options, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    top->Add(m_file, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);

    // The text fields are created before the Sel buttons because wxWidgets takes the tab order
    // from the order of creation; Tab then goes from hand to hand.
    for (int i = 0; i < kLines; ++i)
    {
        // Omaha lines go without the validator, since texts such as "RANGE[" need characters it
        // would refuse.
        m_hands[i] = new wxTextCtrl(this, ID_HAND, hands[i], wxDefaultPosition, wxSize(300, -1), 0,
                                    game == CALC_HOLDEM ? static_cast<const wxValidator&>(m_validator)
                                                        : wxDefaultValidator);
    }
    auto* grid = new wxFlexGridSizer(kLines, 3, 0, 0);
    grid->AddGrowableCol(1);
    for (int i = 0; i < kLines; ++i)
    {
        // The button's name holds its line number, which btnPlayer reads back to learn which line
        // was meant.
        m_sel[i] = new wxButton(this, ID_SEL, "Sel", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT,
                                wxDefaultValidator, wxString::Format("%d", i));
        // Without autosizing, a new result doesn't change the label's width; resizeResults sets it
        // for the game.
        m_results[i] = new wxStaticText(this, ID_RESULT, "", wxDefaultPosition, wxSize(100, -1),
                                        wxALIGN_RIGHT | wxST_NO_AUTORESIZE | wxBORDER_THEME);
        grid->Add(m_sel[i], 0, wxALIGN_CENTER_VERTICAL | wxALL, 1);
        grid->Add(m_hands[i], 1, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL, 1);
        grid->Add(m_results[i], 0, wxALIGN_CENTER_VERTICAL | wxALL, 1);
    }
    auto* linesRow = new wxBoxSizer(wxHORIZONTAL);
    linesRow->Add(grid, 1, wxEXPAND | wxALL, 2);

    m_cards = new wdCardSelect(this, ID_CARDS);
    m_undo = new wxButton(this, ID_UNDO, "Undo Last");
    // Stays disabled until there are two snapshots, the current state and one before it.
    m_undo->Disable();
    m_clearAll = new wxButton(this, ID_CLEAR_ALL, "Clear All");
    auto* cardRow = new wxBoxSizer(wxHORIZONTAL);
    cardRow->AddSpacer(3);
    cardRow->Add(m_cards, 0);
    auto* undoColumn = new wxBoxSizer(wxVERTICAL);
    undoColumn->AddSpacer(8);
    undoColumn->Add(m_undo, 0, wxALL, 2);
    undoColumn->Add(m_clearAll, 0, wxALL, 2);
    cardRow->Add(undoColumn, 0);

    m_status = new wxStaticText(this, wxID_ANY, "");
    m_calculate = new wxButton(this, ID_CALCULATE, kCalculate);
    m_cancel = new wxButton(this, wxID_CANCEL, "&Cancel");
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(m_calculate, 0, wxALL, 5);
    buttons->Add(m_cancel, 0, wxALL, 5);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(top, 0, wxEXPAND);
    sizer->Add(linesRow, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
    sizer->Add(cardRow, 0, wxALIGN_CENTER | wxALL, 5);
    sizer->Add(m_status, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
    sizer->Add(buttons, 0, wxALIGN_CENTER | wxALL, 5);
    SetSizer(sizer);
    sizer->SetSizeHints(this);
    Fit();
    m_valid = true;

    // Records the initial state as the first snapshot, the earliest one that undo can return to.
    setCardBoard(true);
    m_restoring = false;
    m_board->SetFocus();
    m_timer.SetOwner(this, ID_TIMER);
    m_timer.Start(g_refreshInterval);
}

vnEquityCalculator::~vnEquityCalculator()
{
    // The timer stops first so that no refresh starts during teardown. The wait is needed because
    // the worker uses this panel until its entry() ends.
    m_timer.Stop();
    waitCalculation();
}

// The worker clears m_worker from its own thread, so the pointer is read under the lock.
bool vnEquityCalculator::calculating()
{
    std::lock_guard<std::mutex> lock(m_workerLock);
    return static_cast<bool>(m_worker.get());
}

// The worker reads m_closeWhenDone and clears m_worker under the same lock. So either the request
// is set in time and a close event follows, or there is no worker and the window can close at
// once.
bool vnEquityCalculator::stopForClose()
{
    std::lock_guard<std::mutex> lock(m_workerLock);
    if (!m_worker.get())
        return false;
    m_stop = 1;
    m_worker->m_closeWhenDone = true;
    return true;
}

void vnEquityCalculator::waitCalculation()
{
    SmartPointer<vnEQCalcThread> worker;
    {
        std::lock_guard<std::mutex> lock(m_workerLock);
        // Copied under the lock and waited for outside it. The worker needs this lock to finish,
        // so waiting while holding it would never end; the copy keeps the object alive meanwhile.
        worker = m_worker;
        if (worker.get())
            worker->m_closeWhenDone = false;
    }
    if (!worker.get())
        return;
    // Asks the calculation to end early, so the wait is short.
    m_stop = 1;
    worker->wait();
}

void vnEquityCalculator::resizeResults()
{
    // Hi-lo with ties has the longest result text and gets labels of 400 pixels instead of 110.
    const bool wide = m_game == CALC_OMAHA_HILO && EquityCalculatorOptions::showTies();
    const int width = wide ? 400 : 110;
    // Painting is held back until Thaw, so the steps in between don't flicker.
    Freeze();
    for (auto* label : m_results)
    {
        label->SetMinSize(wxSize(width, -1));
        label->SetSize(wxSize(width, -1));
    }
    GetSizer()->Fit(this);
    // The margin is 50 pixels, or 250 for the wide labels.
    int w = GetSize().GetWidth() + (wide ? 200 : 0) + 50;
    const int h = GetSize().GetHeight();
    SetSize(wxSize(w, h));
    wxWindow* frame = wxGetTopLevelParent(this);
    GetParent()->SetSize(wxSize(w, h));
    // The frame's client area has to follow the panel's new size, or the wider labels would be cut
    // off.
    if (frame && frame != GetParent())
    {
        frame->SetClientSize(wxSize(w, h));
        frame->Layout();
        frame->Refresh();
        frame->Update();
    }
    Thaw();
}

// ---------------------------------------------------------------- input

void vnEquityCalculator::fixLowers(wxString& text)
{
    // Without this test the "a" would be replaced too and "Random" would become "RAndom", which no
    // later comparison recognises.
    if (text == "Random")
        return;
    // Raises ranks and leaves the suits c, d, h and s in lower case: "askh" becomes "AsKh".
    text.Replace("t", "T"), text.Replace("j", "J"), text.Replace("q", "Q"), text.Replace("k", "K");
    text.Replace("a", "A");
}

void vnEquityCalculator::fixCommaSep(wxString& text)
{
    wxString out;
    int count = 0;
    for (wxUniChar c : text)
    {
        if (c == ',' || c == ' ')
        {
            out += c;
            count = 0;
            continue;
        }
        // The comma goes in when a third character follows two others, so "AsKdQh" becomes
        // "As,Kd,Qh" with none at the end. Separators already there restart the count, so "As Kd"
        // stays as it is.
        if (count == 2)
            out += ',', count = 0;
        out += c;
        ++count;
    }
    text = out;
}

void vnEquityCalculator::preprocessCards(wxString& text)
{
    const wxString stripped = noBlanks(text);
    Array<wxString> pieces = tokens(stripped, ",");
    bool replaced = false;
    // Two different ranks without a suit mark stand for both forms: "AK,QQ" becomes "AKs,AKo,QQ".
    // Pairs are left alone, and so is a card such as "As", whose second letter is no rank.
    for (auto& piece : pieces)
        if (piece.length() == 2 && piece[0] != piece[1] && Hand::getRank(wxString(piece[0])) >= 0 && Hand::getRank(wxString(piece[1])) >= 0)
            piece = piece + "s," + piece + "o", replaced = true;
    if (!replaced)
    {
        text = stripped;
        return;
    }
    wxString out;
    for (const auto& piece : pieces)
        out += (out.empty() ? "" : ",") + piece;
    text = out;
}

void vnEquityCalculator::fixCards(wxString& text)
{
    text.Trim(true).Trim(false);
    // Five characters are two cards with a blank between them, as in "As Kd".
    if (text.length() == 5)
        text.Replace(" ", "");
    fixLowers(text);
}

// Returns nothing, so the calculation methods can show a message and leave in one statement.
void vnEquityCalculator::errMsg(const wxString& text)
{
    wxMessageBoxVN3(text, "Error", wxICON_ERROR | wxOK, this, false, wxOK, 0, "&OK", "&Cancel", "&Yes", "&No");
}

// Marks the cards named in one field as taken. It only ever clears entries, so several fields can
// be added up in the same array.
void vnEquityCalculator::setCardGroup(const wxString& text, Array<bool>& free)
{
    // A list with commas describes several hands, none of them certain, so it takes no card. The
    // board and dead texts come here with their commas removed and are therefore counted.
    if (text.Contains(","))
        return;
    for (wxString piece : tokens(Hand::unabbreviate(text), ","))
    {
        if (piece.length() < 2)
            continue;
        fixLowers(piece);
        for (size_t i = 0; i + 1 < piece.length(); i += 2)
        {
            // Indexes run from 1 to 52, while cardToBoard expects them from 0. Anything outside
            // that range leaves the selector unchanged.
            const int index = LookupManager::getCardIndex(piece.Mid(i, 2));
            if (index >= 1 && index <= 52)
                free[wdCardSelect::cardToBoard(index - 1)] = false;
        }
    }
}

// Rebuilds the card selector from all fields and, on request, records an undo snapshot. The result
// is false when the board holds too many characters.
bool vnEquityCalculator::setCardBoard(bool record)
{
    Array<bool> free;
    // Starts with every cell free, so cards removed from a field since the last call become
    // available again.
    for (int i = 0; i < 69; ++i)
        free.add(true);
    UndoSnapshot snap;
    for (int i = 0; i < kLines; ++i)
    {
        const wxString text = noBlanks(m_hands[i]->GetValue());
        snap.hands.add(text);
        setCardGroup(text, free);
    }
    wxString boardText = noBlanks(m_board->GetValue());
    // The snapshot keeps the board as bare cards; after an undo, fixCommaSep can split "AsKdQh"
    // again.
    boardText.Replace(",", "");
    snap.board = boardText;
    setCardGroup(boardText, free);
    wxString deadText = noBlanks(m_dead->GetValue());
    deadText.Replace(",", "");
    snap.dead = deadText;
    setCardGroup(deadText, free);
    if (record && m_recordUndo)
    {
        // The newest entry is the current state, so 21 snapshots allow 20 steps back. The oldest
        // is dropped first.
        if (m_undoStack.getCount() >= 21)
            m_undoStack.removeAt(0);
        snap.focus = wxWindow::FindFocus();
        m_undoStack.add(snap);
        if (m_undoStack.getCount() >= 2)
            m_undo->Enable();
    }
    for (int cell = 0; cell < 69; ++cell)
        m_cards->enable(cell, free[cell]);
    // Five cards without separators take 10 characters, so an eleventh means a sixth card has
    // begun.
    return boardText.length() < 11;
}

// Runs on each change of a hand, board or dead field and keeps the selector and the undo stack up
// to date.
void vnEquityCalculator::txtValid(wxCommandEvent&)
{
    if (m_restoring || !m_valid)
        return;
    if (!setCardBoard(true))
    {
        wxBell();
        // The text that is too long is already the newest snapshot, so one undo restores the state
        // before it. The event is queued so that the field isn't changed inside its own text
        // event.
        GetEventHandler()->QueueEvent(new wxCommandEvent(wxEVT_BUTTON, ID_UNDO));
    }
}

void vnEquityCalculator::btnCardSelect(wxCommandEvent& event)
{
    auto* button = dynamic_cast<wxWindow*>(event.GetEventObject());
    if (!button)
        return;
    // The button's name is the text of its card, such as "As".
    const wxString name = button->GetName();
    // The card goes to the field that has the keyboard focus. If that is no hand, board or dead
    // field, the click does nothing.
    wxWindow* focus = wxWindow::FindFocus();
    wxTextCtrl* field = nullptr;
    for (auto* h : m_hands)
        if (h == focus)
            field = h;
    if (!field && (focus == m_board || focus == m_dead))
        field = static_cast<wxTextCtrl*>(focus);
    if (!field)
        return;
    if (field == m_board && m_board->GetValue().length() > 20)
    {
        wxBell();
        return;
    }
    field->AppendText(name);
    field->SetInsertionPointEnd();
    // A real card can be used once and its button disappears; wildcards stay for repeated use.
    if (!name.Contains("*"))
        button->Hide(), button->Disable();
}

void vnEquityCalculator::btnUndoLast(wxCommandEvent&)
{
    undoLast();
}

// Goes back one snapshot. With A, B and C recorded, C is what the fields show now: B is put back
// and C removed, which leaves B as the current state.
void vnEquityCalculator::undoLast()
{
    if (m_undoStack.getCount() < 2)
        return;
    // SetValue raises text events, and without this flag each of them would record a new snapshot
    // during the undo.
    m_restoring = true;
    const UndoSnapshot snap = m_undoStack[m_undoStack.getCount() - 2];
    for (int i = 0; i < kLines; ++i)
        m_hands[i]->SetValue(snap.hands[i]);
    m_board->SetValue(snap.board);
    m_dead->SetValue(snap.dead);
    // Updates the card selector without recording, since the restored state is already on the
    // stack.
    setCardBoard(false);
    m_undoStack.removeAt(m_undoStack.getCount() - 1);
    if (m_undoStack.getCount() <= 1)
        m_undo->Disable();
    for (int i = 0; i < kLines + 2; ++i)
    {
        // After the hand lines, index kLines stands for the board and kLines + 1 for the dead
        // cards. The saved focus is only compared with these fields, never used itself.
        wxTextCtrl* field = i < kLines ? m_hands[i] : (i == kLines ? m_board : m_dead);
        if (snap.focus == field)
        {
            field->SetFocus();
            field->SetInsertionPointEnd();
        }
    }
    m_restoring = false;
}

// With `all` false only the results and the status go, and the cards stay for another calculation.
void vnEquityCalculator::clearFields(bool all)
{
    for (int i = 0; i < kLines; ++i)
    {
        if (all)
            m_hands[i]->SetValue("");
        m_results[i]->SetLabel("");
    }
    if (all)
        m_board->SetValue(""), m_dead->SetValue("");
    m_status->SetLabel("");
    m_board->SetFocus();
}

void vnEquityCalculator::btnClearAll(wxCommandEvent&)
{
    // Each cleared field raises a text event. Recording is off meanwhile, and one snapshot is
    // taken afterwards, so a single undo brings everything back.
    m_recordUndo = false;
    clearFields(true);
    m_recordUndo = true;
    setCardBoard(true);
}

void vnEquityCalculator::btnRandom(wxCommandEvent&)
{
    // m_current is the line whose Sel button opened the menu; btnPlayer sets it before the command
    // can arrive.
    m_hands[m_current]->SetValue("Random");
}

void vnEquityCalculator::btnRange(wxCommandEvent&)
{
    const int line = m_current;
    wdHandRangeSelect dialog(this, RangeModelManager::g_inst.getDefaultIndex(), m_rangePct[line],
                             m_rangePctExclude[line], false, true, true, 0, false);
    if (!dialog.isValid())
        return;
    wxString text = m_hands[line]->GetValue();
    // Expands the line into single descriptions, with steps the calculation uses as well, so that
    // the dialog can mark them. "AK" arrives as its suited and offsuit forms.
    fixLowers(text);
    preprocessCards(text);
    const Array<wxString> pieces = tokens(Hand::unabbreviate(text), ",");
    if (!pieces.isEmpty() && pieces[0] != "Random")
    {
        dialog.setDescs(pieces, true);
        dialog.updatePercentage(true);
    }
    if (dialog.ShowModal() != wxID_OK)
        return;
    const wxString selected = dialog.getStringSelectedDescs();
    // OK with nothing selected leaves the line as it was.
    if (selected.empty())
        return;
    // Remembered for this line, so the dialog opens with the same percentages next time.
    m_rangePct[line] = dialog.getRangePct();
    m_rangePctExclude[line] = dialog.getRangePctExclude();
    m_hands[line]->SetValue(Hand::abbreviate(selected));
    Refresh();
}

void vnEquityCalculator::btnRangeOmaha(wxCommandEvent&)
{
    wdHandRangeSelectOmaha dialog(this, m_hands[m_current]->GetValue(),
                                  m_game == CALC_OMAHA_HILO ? "Omaha Hi/Lo" : "Omaha Hi");
    if (dialog.ShowModal() != wxID_OK)
        return;
    m_hands[m_current]->SetValue(dialog.getRange());
    Refresh();
}

void vnEquityCalculator::btnRangeOmahaMultiple(wxCommandEvent&)
{
    wdHandRangeSelectOmahaIncExc dialog(this, m_hands[m_current]->GetValue(),
                                        m_game == CALC_OMAHA_HILO ? "Omaha Hi/Lo" : "Omaha Hi");
    if (dialog.ShowModal() != wxID_OK)
        return;
    m_hands[m_current]->SetValue(dialog.getRange());
    Refresh();
}

void vnEquityCalculator::btnClear(wxCommandEvent&)
{
    m_hands[m_current]->SetValue("");
}

void vnEquityCalculator::btnPlayer(wxCommandEvent& event)
{
    auto* button = dynamic_cast<wxWindow*>(event.GetEventObject());
    if (!button)
        return;
    long line = 0;
    button->GetName().ToLong(&line);
    // The menu commands don't say which line they are for, so it is stored before the menu opens.
    m_current = static_cast<int>(line);
    const wxString text = m_hands[m_current]->GetValue();
    wxMenu menu;
    if (m_game == CALC_HOLDEM)
        menu.Append(ID_MENU_RANGE, "Hand Range Selector...");
    else
    {
        menu.Append(ID_MENU_RANGE_OMAHA, "Single Range Selector...");
        menu.Append(ID_MENU_RANGE_OMAHA_MULTIPLE, "Multiple Range Selector...");
    }
    menu.Append(ID_MENU_RANDOM, "Random");
    if (!text.empty())
        menu.Append(ID_MENU_CLEAR, "Clear Line");
    menu.AppendSeparator();
    menu.Append(ID_MENU_IMPORT, "Import Line");
    if (!text.empty())
        menu.Append(ID_MENU_EXPORT, "Export Line");
    // The button is a direct child of this panel, so its position needs no conversion. The menu
    // opens at its lower edge.
    PopupMenu(&menu, button->GetPosition().x, button->GetRect().GetBottom());
}

void vnEquityCalculator::btnOptions(wxCommandEvent& event)
{
    wxMenu menu;
    menu.Append(ID_MENU_CLEAR_ALL, "Clear All");
    menu.AppendCheckItem(ID_MENU_TIES, "Display Ties");
    menu.Check(ID_MENU_TIES, EquityCalculatorOptions::showTies());
    auto* button = dynamic_cast<wxWindow*>(event.GetEventObject());
    if (button)
        PopupMenu(&menu, button->GetPosition().x, button->GetRect().GetBottom());
    else
        PopupMenu(&menu);
}

void vnEquityCalculator::menuTies(wxCommandEvent&)
{
    EquityCalculatorOptions::showTies(!EquityCalculatorOptions::showTies());
    // The width of the result labels depends on this option in Omaha hi-lo.
    resizeResults();
}

void vnEquityCalculator::cmbGameType(wxCommandEvent&)
{
    const int s = m_gameList->GetSelection();
    // No selection counts as the first game.
    m_game = static_cast<calc_game_type_e>(s < 0 ? 0 : s);
    for (auto* h : m_hands)
        h->SetValidator(s == 0 ? static_cast<const wxValidator&>(m_validator) : wxDefaultValidator);
    // Decides what survives a change of game. Between the Omaha games the cards stay and only
    // results go; a change to hold'em clears everything. From hold'em to Omaha the lines stay only
    // if each one in use has 8 characters, the length of four cards such as "AcAd2c3d".
    if (s != m_lastGameSel)
    {
        const bool omaha = [](int g) { return g == 1 || g == 2; }(s);
        const bool wasOmaha = m_lastGameSel == 1 || m_lastGameSel == 2;
        if (omaha && wasOmaha)
            clearFields(false);
        else if (!omaha)
            clearFields(true);
        else
        {
            // -1 means that no line with text has been seen. If all lines are empty it stays so,
            // and the fields are cleared completely.
            int length = -1;
            bool keep = true;
            for (auto* h : m_hands)
            {
                const int l = static_cast<int>(h->GetValue().length());
                if (l == 0)
                    continue;
                if (length < 0)
                    length = l;
                keep = keep && l == length;
            }
            clearFields(!(keep && length == 8));
        }
        m_lastGameSel = s;
    }
    resizeResults();
}

void vnEquityCalculator::btnFile(wxCommandEvent& event)
{
    wxMenu menu;
    menu.Append(ID_MENU_IMPORT_ALL, "Import");
    menu.Append(ID_MENU_EXPORT_ALL, "Export");
    auto* button = dynamic_cast<wxWindow*>(event.GetEventObject());
    if (button)
        PopupMenu(&menu, button->GetPosition().x, button->GetRect().GetBottom());
    else
        PopupMenu(&menu);
}

// ---------------------------------------------------------------- range snapshot files

namespace
{
const char* const kSnapshotFiles = "Range Snapshot Files (*.xml)|*.xml";
const char* const kSnapshotFolderKey = "RangeSnapshotDirectory";
} // namespace

void vnEquityCalculator::exportCards(bool all)
{
    wxString path;
    if (!vnxGetFileNameExport("RangeSnapShot.xml", kSnapshotFiles, kSnapshotFolderKey, path, this))
        return;
    // With `all` false m_current picks the line to save; the full array is passed in both cases.
    wxString lines[kLines];
    for (int i = 0; i < kLines; ++i)
        lines[i] = m_hands[i]->GetValue();
    const wxString text = RangeSnapshot::build(m_game != CALC_HOLDEM, lines, all, m_current);
    // A snapshot that could not be written must not look saved.
    if (!RangeSnapshot::write(path, text))
        errMsg("Error: The range snapshot could not be written to " + path);
}

// Returns false when the user cancels or the file can't be read, and the fields are then
// untouched.
bool vnEquityCalculator::importCards(bool all)
{
    wxString path;
    if (!vnxGetFileNameImport(kSnapshotFiles, kSnapshotFolderKey, path, this))
        return false;
    std::vector<RangeSnapshot::element> elements;
    if (!RangeSnapshot::read(path, elements))
        return false;
    wxString lines[kLines];
    for (int i = 0; i < kLines; ++i)
        lines[i] = m_hands[i]->GetValue();
    // apply works on a copy of the texts and returns the lines it changed. Only those are written
    // back, so the others raise no text event.
    const std::vector<int> changed = RangeSnapshot::apply(elements, all, m_current, lines);
    for (int line : changed)
        if (line >= 0 && line < kLines)
            m_hands[line]->SetValue(lines[line]);
    return true;
}

// ---------------------------------------------------------------- calculation cycle

void vnEquityCalculator::enableControls(bool on)
{
    for (int i = 0; i < kLines; ++i)
        m_hands[i]->Enable(on), m_sel[i]->Enable(on);
    m_clearAll->Enable(on), m_cancel->Enable(on), m_board->Enable(on), m_dead->Enable(on);
    m_gameList->Enable(on);
    // Enabling the panel doesn't enable Undo by itself; there must also be an earlier state to
    // return to.
    m_undo->Enable(on && m_undoStack.getCount() > 1);
}

void vnEquityCalculator::btnEval(wxCommandEvent&)
{
    // A second press during a calculation only asks it to stop. The button stays disabled until
    // stopCalcEvent reports the end, so it can't be pressed twice.
    if (m_calculate->GetLabel() == "STOP")
    {
        m_calculate->Disable();
        m_stop = 1;
        wxSetCursor(*wxSTANDARD_CURSOR);
        return;
    }
    // A copy, used for counting; the field keeps what the user typed.
    wxString boardCopy = m_board->GetValue();
    fixLowers(boardCopy);
    fixCommaSep(boardCopy);
    // An empty board is allowed, but one or two cards aren't: "AsKd" splits into two and is
    // refused.
    if (!boardCopy.empty() && tokens(boardCopy, ", ").getCount() < 3)
    {
        errMsg("Error: Board must have at least 3 cards");
        return;
    }
    wxString deadText = m_dead->GetValue();
    fixLowers(deadText);
    // Dead cards typed without separators are split into pairs and written back: "AsKd" becomes
    // "As,Kd".
    if (deadText.length() > 2 && !deadText.Contains(",") && !deadText.Contains(" "))
    {
        wxString joined;
        for (size_t i = 0; i < deadText.length(); i += 2)
            joined += (joined.empty() ? "" : ",") + deadText.Mid(i, 2);
        m_dead->SetValue(joined);
    }
    // Cleared before the start, or the last stop request would end the new calculation too.
    m_stop = 0;
    if (m_game == CALC_HOLDEM)
        calcHoldem();
    else
        calcOmaha();
}

// Turns each line into a list of two-card hands, checks it, and starts the worker once all lines,
// the board and the dead cards pass. The first fault is shown and nothing starts.
void vnEquityCalculator::calcHoldem()
{
    Array<Array<wxString>> players;
    Array<bool> flags;
    int randomCount = 0;
    const wxString help = kHelpHoldem;
    for (int line = 0; line < kLines; ++line)
    {
        Array<wxString> list;
        // Added before empty lines are skipped, so there are kLines flags and the index used below
        // always exists.
        flags.add(false);
        wxString text = m_hands[line]->GetValue();
        if (text.empty())
            continue;
        while (text.Contains("  "))
            text.Replace("  ", " ");
        // Blanks separate hands only when there is no comma: "AA KK" becomes "AA,KK".
        if (!text.Contains(","))
            text.Replace(" ", ",");
        fixLowers(text);
        preprocessCards(text);
        wxString error;
        text = Hand::unabbreviateSuited(text, error);
        if (!error.empty())
            return errMsg("Error: " + error);
        text = Hand::unabbreviate(text);
        fixLowers(text);
        text = Hand::groupSingleCards(text, 2);
        if (text.empty())
            return errMsg(wxString::Format("Error: Player %d Invalid Description. ", line + 1) + help);
        if (text == "Random")
        {
            // Random hands are only counted and take no place in `players`.
            ++randomCount;
            continue;
        }
        fixCards(text);
        for (wxUniChar c : text)
            if (!wxString(" ,+-*23456789AJKQTcdhos").Contains(wxString(c)))
                return errMsg(wxString::Format("Error: Player %d Invalid Character - '%c'. ", line + 1, c) + help);
        for (const wxString& item : tokens(text, ", "))
        {
            // Four characters are an exact hand of two cards, such as "AsAh".
            if (item.length() == 4)
            {
                const wxString c1 = item.Left(2), c2 = item.Right(2);
                const bool wild = c1.Contains("*") || c2.Contains("*");
                if (c1 == c2 && !wild)
                    return errMsg(wxString::Format("Error: Duplicate card within Player %d.", line + 1));
                // Compared with earlier players who have a single hand, because with several hands
                // a shared card is no contradiction.
                if (!wild)
                    for (const auto& other : players)
                        if (other.getCount() == 1)
                        {
                            const wxString o1 = other[0].Left(2), o2 = other[0].Right(2);
                            if (c1 == o1 || c1 == o2 || c2 == o1 || c2 == o2)
                                return errMsg(wxString::Format("Error: Duplicate card in Player %d.", line + 1));
                        }
                flags[players.getCount()] = true;
                list.add(item);
            }
            else if (item.length() == 2 || item.length() == 3)
            {
                if (Hand::getHandIndex(item) == -1)
                    return errMsg(wxString::Format("Error: Player %d Invalid Description - %s. ", line + 1, item) +
                                  help);
                const Array<wxString> combos = ICMEval::getCardCombosFromDesc(item);
                if (combos.isEmpty())
                    return errMsg(wxString::Format("Error: Player %d Card Token - %s. ", line + 1, item) + help);
                for (const auto& combo : combos)
                    list.add(combo);
            }
            else
                return errMsg(wxString::Format("Error: Player %d Card Token - %s. ", line + 1, item) + help);
        }
        if (list.isEmpty())
            return errMsg(wxString::Format("Error: Player %d Invalid Cards - %s. ", line + 1, text) + help);
        players.add(list);
    }
    Array<wxString> boardCards, deadCards;
    // The board is checked first because the dead cards are then compared with it.
    wxString message = checkCards(m_board->GetValue(), true, false, players, boardCards, boardCards);
    if (message.empty())
        message = checkCards(m_dead->GetValue(), false, false, players, deadCards, boardCards);
    if (!message.empty())
        return errMsg(message);
    startWorker(players, randomCount, boardCards, deadCards, flags);
}

void vnEquityCalculator::startWorker(const Array<Array<wxString>>& players, int randomCount,
                                     const Array<wxString>& boardCards, const Array<wxString>& deadCards,
                                     const Array<bool>& flags)
{
    // The old results go even if no calculation starts, so they can't be taken for those of the
    // new input.
    for (auto* label : m_results)
        label->SetLabel("");
    // Random hands count as players, so one known hand against one random hand is enough.
    if (static_cast<int>(players.getCount()) + randomCount < 2)
        return errMsg("At least 2 players must have cards.");
    // The controls are disabled during a calculation; this check also holds when the call comes
    // some other way.
    if (calculating())
        return;
    enableControls(false);
    m_undo->Disable();
    m_calculate->SetLabel("STOP");
    SmartPointer<ThreadInterface> task;
    {
        // m_worker is set before the pool gets the task, so a worker that finishes quickly finds
        // its own entry to clear. Both pointers share one object.
        std::lock_guard<std::mutex> lock(m_workerLock);
        m_worker = SmartPointer<vnEQCalcThread>(
            new vnEQCalcThread(this, players, randomCount, boardCards, deadCards, flags));
        task = SmartPointer<ThreadInterface>(m_worker);
    }
    ThreadPool::sm_inst.start(task);
}

// Does the same for Omaha, where a line is one hand of four cards, a text beginning with "RANGE["
// or "Random".
void vnEquityCalculator::calcOmaha()
{
    const wxString help = "Valid descriptions: 4 card hands like 'AcAd2c3d'.";
    for (auto* field : m_hands)
    {
        wxString text = field->GetValue();
        // Corrections are written back, so the field shows the text that is really calculated.
        if (wdHandRangeSelectOmaha::fixCases(text))
            field->SetValue(text);
        if (!text.StartsWith("RANGE[") && text.Contains(",") && wdHandRangeSelectOmaha::fixNakedHands(text))
            field->SetValue(text);
    }
    Array<Array<wxString>> players;
    int randomCount = 0;
    for (int line = 0; line < kLines; ++line)
    {
        wxString text = m_hands[line]->GetValue();
        if (text.empty())
            continue;
        while (text.Contains("  "))
            text.Replace("  ", " ");
        if (!text.Contains(","))
            text.Replace(" ", ",");
        Array<wxString> list;
        // Range expressions are passed on whole; the card checks below apply to plain hands.
        if (text.StartsWith("RANGE["))
        {
            list.add(text);
            players.add(list);
            continue;
        }
        fixLowers(text);
        text = Hand::groupSingleCards(text, 4);
        if (text.empty())
            return errMsg(wxString::Format("Error: Player %d Invalid Description. ", line + 1) + help);
        if (text == "Random")
        {
            ++randomCount;
            continue;
        }
        fixCards(text);
        for (wxUniChar c : text)
            if (!wxString("*23456789AJKQTcdhs").Contains(wxString(c)))
                return errMsg(wxString::Format("Error: Player %d Invalid Character - '%c'. ", line + 1, c) + help);
        if (text.length() != 8)
            return errMsg(wxString::Format("Error: Player %d Card Token - %s. ", line + 1, text) + help);
        // Compares each card with those before it, six pairs for four cards. Equal wildcards are
        // allowed.
        for (int i = 1; i < 4; ++i)
            for (int j = 0; j < i; ++j)
            {
                const wxString a = text.Mid(2 * i, 2), b = text.Mid(2 * j, 2);
                if (a == b && !a.Contains("*"))
                    return errMsg(wxString::Format("Error: Duplicate card within Player %d.", line + 1));
            }
        // A hand with a wildcard isn't compared with the other players, since its cards aren't all
        // fixed.
        if (!text.Contains("*"))
            for (const auto& other : players)
            {
                if (other.getCount() != 1)
                    continue;
                for (int i = 0; i < 4; ++i)
                    for (int j = 0; j < 4; ++j)
                        if (text.Mid(2 * i, 2) == other[0].Mid(2 * j, 2))
                            return errMsg(wxString::Format("Error: Duplicate card in Player %d.", line + 1));
            }
        list.add(text);
        players.add(list);
    }
    Array<wxString> boardCards, deadCards;
    wxString message = checkCards(m_board->GetValue(), true, true, players, boardCards, boardCards);
    if (message.empty())
        message = checkCards(m_dead->GetValue(), false, true, players, deadCards, boardCards);
    if (!message.empty())
        return errMsg(message);
    // The flags are filled for hold'em only, so an empty list is passed here.
    startWorker(players, randomCount, boardCards, deadCards, Array<bool>());
}

// Like stopCalc and setLabel, this can be called from the worker: QueueEvent is safe across
// threads and takes ownership of the event.
void vnEquityCalculator::startCalc()
{
    GetEventHandler()->QueueEvent(new wxCommandEvent(EVT_START_CALC, -1));
}

void vnEquityCalculator::stopCalc()
{
    GetEventHandler()->QueueEvent(new wxCommandEvent(EVT_STOP_CALC, -1));
}

// Lines count from 0; -1 addresses the status text.
void vnEquityCalculator::setLabel(int line, const wxString& text)
{
    auto* event = new wxCommandEvent(EVT_SET_LABEL, -1);
    event->SetInt(line);
    event->SetString(text);
    GetEventHandler()->QueueEvent(event);
}

void vnEquityCalculator::startCalcEvent(wxCommandEvent&)
{
    m_status->SetLabel("Calculating...");
    GetParent()->SetCursor(*wxHOURGLASS_CURSOR);
}

void vnEquityCalculator::setLabelEvent(wxCommandEvent& event)
{
    const int line = event.GetInt();
    if (line == -1)
        m_status->SetLabel(event.GetString());
    else if (line >= 0 && line < kLines)
        m_results[line]->SetLabel(event.GetString());
}

// Runs on the GUI thread at the end of a calculation and undoes what startWorker and the STOP
// press did to the controls.
void vnEquityCalculator::stopCalcEvent(wxCommandEvent&)
{
    enableControls(true);
    m_calculate->SetLabel(kCalculate);
    m_calculate->Enable();
    GetParent()->SetCursor(*wxSTANDARD_CURSOR);
}

// Applies to panels created afterwards, because the constructor passes the value to its timer. The
// previous value is returned so the caller can restore it.
int vnEquityCalculator::setRefreshInterval(int ms)
{
    const int previous = g_refreshInterval;
    g_refreshInterval = ms;
    return previous;
}

bool vnEquityCalculator::clientTOSViolation()
{
    // Polled by the refresh timer: no log line per tick.
    return ICMQuiz::clientTOSViolation(false);
}

// Acts only when the state changes, so a poker client that stays open produces one message and not
// one per tick.
void vnEquityCalculator::onTimerRefresh(wxTimerEvent&)
{
    const bool clientOpen = clientTOSViolation();
    auto* frame = GetParent() ? dynamic_cast<wxFrame*>(GetParent()->GetParent()) : nullptr;
    if (!m_disabled && clientOpen)
    {
        // Set before the message box, because the timer keeps running while the box is open and
        // would otherwise show another one.
        m_disabled = true;
        enableControls(false);
        m_undo->Disable();
        Disable();
        if (frame)
            frame->SetTitle("Equity Calculator disabled. Please close all poker sites.");
        wxMessageBoxVN3("Equity Calculator is disabled due to possible site TOS violation. Please close all poker "
                        "sites to enable.",
                        kTitle, wxICON_WARNING | wxOK, this, false, wxOK, 0, "&OK", "&Cancel", "&Yes", "&No");
    }
    else if (m_disabled && !clientOpen)
    {
        m_disabled = false;
        Enable();
        enableControls(true);
        if (frame)
            frame->SetTitle(kTitle);
        wxMessageBoxVN3("Equity Calculator Enabled.", kTitle, wxICON_INFORMATION | wxOK, this, false, wxOK, 0, "&OK",
                        "&Cancel", "&Yes", "&No");
    }
}

// ---------------------------------------------------------------- worker

vnEQCalcThread::vnEQCalcThread(vnEquityCalculator* panel, Array<Array<wxString>> players, int randomCount,
                               Array<wxString> board, Array<wxString> dead, Array<bool> flags)
    : m_panel(panel), m_players(std::move(players)), m_randomCount(randomCount), m_board(std::move(board)),
      m_dead(std::move(dead)), m_flags(std::move(flags)), m_game(panel->m_game),
      m_showTies(EquityCalculatorOptions::showTies())
{
    // The constructor runs on the GUI thread and copies the texts here, since the worker must not
    // read controls.
    for (int i = 0; i < vnEquityCalculator::kLines; ++i)
        m_lineTexts[i] = panel->m_hands[i]->GetValue();
}

void vnEQCalcThread::entry()
{
    {
        // The inner block destroys the engine before the worker signs off below, while the panel
        // is still sure to exist.
        EquityCalcEngine engine(*m_panel, m_game, m_showTies, m_lineTexts, m_panel->m_lock);
        engine.calcThread(m_players, m_randomCount, m_board, m_dead, m_flags);
    }
    std::lock_guard<std::mutex> lock(m_panel->m_workerLock);
    SmartPointer<vnEQCalcThread> self = m_panel->m_worker; // the pool keeps its own reference
    // From here on calculating() is false, so a new calculation can start and canClose no longer
    // refuses.
    m_panel->m_worker = SmartPointer<vnEQCalcThread>();
    wxWindow* parent = m_panel->GetParent();
    // Read under the same lock that stopForClose uses, so a close requested while the worker was
    // finishing isn't lost.
    if (m_closeWhenDone && parent && parent->GetParent())
    {
        auto* close = new wxCloseEvent(wxEVT_CLOSE_WINDOW, -1);
        close->SetLoggingOff(true);
        close->SetCanVeto(true);
        // Queued for the GUI thread, where canClose runs again and finds no worker this time.
        parent->GetParent()->GetEventHandler()->QueueEvent(close);
    }
}
