// The replayer's script: loading a hand, its seat map, layout and big bet, and the
// names under which its players are shown.
#include <map>
#include <mutex>

#include <wx/tokenzr.h>

#include "Core/Log.h"
#include "Core/StringFunctions.h"
#include "Database/Lookups/LookupManager.h"
#include "Gui/Controls/vnHtmlToolTip.h"
#include "Gui/Replayer/ReplayerOptions.h"
#include "Gui/Replayer/vnReplayer.h"
#include "HandHistory/Input/SiteInterface.h"
#include "HandHistory/Input/SiteInterfaceManager.h"

namespace
{
const char* const kComponent = "vnReplayer";

// Decides which lines of the hand text become playback steps. Matching is by prefix from the first
// character, so a line with leading blanks is dropped, as is any line not named here.
bool keepsLine(const wxString& line)
{
    // This marker needs its own test because it does not begin with "<Action"; replay() later
    // looks for exactly this text to find where the action starts.
    if (line == "<HandAction>")
        return true;
    // Cards dealt face down are left out, while other card lines stay as steps.
    if (line.StartsWith("<Cards"))
        return !line.Contains("type=\"Down\"");
    for (const char* prefix : {"<Action", "<Winner", "<Payout", "<StartingPot", "<ActionEnd", "<Showdown", "<Message"})
        if (line.StartsWith(prefix))
            return true;
    return false;
}

// The seat count a limit name carries as " (N max)"; 10 without one.
int seatsFromLimit(const wxString& limit)
{
    // Searching from the end picks the last bracket, so an earlier bracketed remark does no harm.
    // For "$1/$2 (6 max)" the rest is "6 max)", the text before " max)" is "6", and the result is
    // 6.
    const int open = limit.Find('(', true);
    if (open == wxNOT_FOUND)
        return 10;
    const wxString rest = limit.Mid(open + 1);
    const int end = rest.Find(" max)");
    if (end == wxNOT_FOUND)
        return 10;
    long value = 0;
    if (!rest.Left(end).ToLong(&value))
        return 10;
    return static_cast<int>(value);
}
} // namespace

// Events without an entry here go on to the table of the base class, vnPokerTable.
wxBEGIN_EVENT_TABLE(vnReplayer, vnPokerTable)
    EVT_BUTTON(vnReplayer::ID_NEXT, vnReplayer::btnNextAction)
    EVT_BUTTON(vnReplayer::ID_PREV, vnReplayer::btnPrevAction)
    EVT_BUTTON(vnReplayer::ID_PLAY, vnReplayer::btnPlay)
    EVT_BUTTON(vnReplayer::ID_PAUSE, vnReplayer::btnPause)
    EVT_BUTTON(vnReplayer::ID_BEGINNING, vnReplayer::btnBeginning)
    EVT_BUTTON(vnReplayer::ID_END, vnReplayer::btnEnd)
    EVT_BUTTON(vnReplayer::ID_FLOP, vnReplayer::btnFlop)
    EVT_BUTTON(vnReplayer::ID_TURN, vnReplayer::btnTurn)
    EVT_BUTTON(vnReplayer::ID_RIVER, vnReplayer::btnRiver)
    EVT_MOTION(vnReplayer::motion)
    EVT_LEFT_DOWN(vnReplayer::buttonUp)
    EVT_SIZE(vnReplayer::winSize)
    EVT_TIMER(vnReplayer::ID_TIMER, vnReplayer::tmrPlayBack)
wxEND_EVENT_TABLE()

vnReplayer::vnReplayer(const wxString& name, wxWindow* parent, int id, int themeKind)
    : vnPokerTable(name, parent, themeKind, id)
    , playTimer(this, ID_TIMER)
{
    coachMode = ReplayerOptions::showCoachMode();
}

vnReplayer::~vnReplayer()
{
    playTimer.Stop();
}

// Returns the quoted value of an attribute, or an empty string when it is absent, so callers
// cannot tell a missing attribute from an empty one.
wxString vnReplayer::attribute(const wxString& line, const wxString& name)
{
    const wxString marker = name + "=\"";
    // The attribute's name must begin a word: "pot=" is not found inside "startpot=".
    size_t from = 0;
    while (true)
    {
        const size_t pos = line.find(marker, from);
        if (pos == wxString::npos)
            return wxString();
        if (pos == 0 || line[pos - 1] == ' ' || line[pos - 1] == '<')
        {
            const size_t start = pos + marker.length();
            const size_t end = line.find('"', start);
            // Without a closing quote, the value runs to the end of the line.
            return end == wxString::npos ? line.substr(start) : line.substr(start, end - start);
        }
        // The match was only the tail of a longer name, so the search resumes one character on.
        // Asking for "pot" in <X startpot="3" pot="5"> skips the 3 and returns 5.
        from = pos + 1;
    }
}

wxString vnReplayer::attribute(const wxString& line, const char* name)
{
    return attribute(line, wxString::FromAscii(name));
}

// Loads a hand and moves to a street (1 flop, 2 turn, 3 river, anything else the start), then
// steps forward. The order matters: seats determine the layout, isTournament steers the symbol and
// big bet, and the lines must be ready before any move.
void vnReplayer::replay(const HandHistoryDatabase::hand_info& hand, int street, int steps)
{
    // A running timer would otherwise keep driving playback while the hand is being replaced.
    if (playTimer.IsRunning())
        playTimer.Stop();
    HandHistoryDatabase::copyHandInfo(hand, handInfo);

    // A stored maximum of 0 or 1 is treated as unknown and read from the limit name instead.
    int seats = handInfo.max_seats;
    if (seats <= 1)
        seats = seatsFromLimit(handInfo.limit);

    if (SiteInterface* site = SiteInterfaceManager::sm_inst.getInterfaceFromID(handInfo.site_id))
    {
        Array<int> mapping = SiteInterface::defaultReplayerSeatMapping(seats);
        if (handInfo.players.isEmpty())
            mapping = SiteInterface::defaultReplayerSeatMapping(10);
        // Each player's seat must occur in the map. One missing seat replaces the whole map with
        // the 10-seat one and ends the check.
        for (int p = 0; p < handInfo.players.getCount(); ++p)
        {
            const int seat = handInfo.players[p].seat;
            bool found = false;
            for (int m = 0; m < mapping.getCount() && !found; ++m)
                found = mapping[m] == seat;
            if (mapping.isEmpty() || !found)
            {
                logMessage(kComponent, wxString::Format("Error: %s %d-max seat map, missing seat %d",
                                                        site->getSiteName(), seats, seat));
                mapping = SiteInterface::defaultReplayerSeatMapping(10);
                break;
            }
        }
        setSeatMapping(mapping);
        // The layout must fit the map actually in use, which may be the 10-seat fallback rather
        // than the hand's own size.
        seats = mapping.getCount();
    }

    activeLayout = 0;
    // Later matches overwrite earlier ones, so the last layout in the list with enough seats wins;
    // index 0 stays if none has.
    for (int i = 0; i < layouts.getCount(); ++i)
        if (layouts[i].count >= seats)
            activeLayout = i;

    preferredSeat = ReplayerOptions::prefSeatEnabled() ? ReplayerOptions::prefSeat(getActiveLayout().count) : 0;
    isTournament = !handInfo.tourney_number.empty();

    wxString symbol;
    if (!isTournament && !handInfo.limit.empty())
    {
        // The symbol is whatever precedes the first digit: "$1/$2" gives "$", and "5/10" gives an
        // empty symbol.
        size_t digit = 0;
        while (digit < handInfo.limit.length() && !wxIsdigit(handInfo.limit[digit]))
            ++digit;
        symbol = digit < handInfo.limit.length() ? handInfo.limit.Left(digit) : handInfo.limit.Left(1);
    }
    setCurrencySymbol(symbol);

    retrieveBigBet();
    loadNotes();

    wxString text = handInfo.normalized_text;
    // Tags that touch are split onto separate lines, because keepsLine() tests only how a line
    // begins.
    text.Replace("><", ">\n<");
    Array<wxString> lines;
    wxStringTokenizer tokens(text, "\r\n", wxTOKEN_STRTOK);
    while (tokens.HasMoreTokens())
    {
        const wxString line = tokens.GetNextToken();
        if (keepsLine(line))
            lines.add(line);
    }
    actionLines = lines;
    lineIndex = 0;
    anteTotal = 0.0;
    jackpotAmount = 0.0;
    actionStart = 0;
    startLine = 0;
    // Only the first kept line decides whether the hand has antes. With antes, startLine is the
    // first line that is not an ante; without them, it is the line after "<HandAction>".
    const bool antes = !actionLines.isEmpty() && actionLines[0].Contains("Post Ante");
    bool pastAntes = false;
    for (int i = 0; i < actionLines.getCount(); ++i)
    {
        if (antes && !pastAntes && !actionLines[i].Contains("Post Ante"))
        {
            startLine = i;
            pastAntes = true;
        }
        if (actionLines[i] == "<HandAction>")
        {
            actionStart = i + 1;
            if (!antes)
                startLine = actionStart;
        }
    }
    // The hero's seat is set before the opening lines are executed.
    setHero(getHeroSeat());
    // Without a "<HandAction>" marker actionStart stays 0 and no opening lines are executed.
    // Otherwise everything before startLine is applied at once, and stepping continues from there.
    if (actionStart != 0)
    {
        executeLines(0, startLine);
        lineIndex = startLine;
    }
    if (street == 3)
        moveToRiver();
    else if (street == 2)
        moveToTurn();
    else if (street == 1)
        moveToFlop();
    // Steps count from the street reached above, not from the start of the hand.
    for (int s = 0; s < steps; ++s)
        moveForward();
    redraw();
}

// Sets and returns the big bet, trying the lookup tables first, then the hand's own blind. It
// reads isTournament, so that must already be set for this hand.
double vnReplayer::retrieveBigBet()
{
    LookupManager& lookups = LookupManager::sm_inst;
    double value = 0.0;
    if (isTournament)
    {
        const int id = lookups.getBlindId(handInfo.limit);
        if (id > 0 && lookups.getBlindBetBig(id) >= 0.001)
            value = lookups.getBlindBetBig(id);
    }
    else
    {
        const int id = lookups.getLimitId(handInfo.limit);
        if (id > 0 && lookups.getLimitBetBig(id) >= 0.001)
            value = lookups.getLimitBetBig(id);
    }
    if (value < 0.001)
    {
        value = handInfo.big_blind;
        // A limit naming neither NL nor PL has a big bet of twice the big blind: a blind of 2
        // gives 4, but stays 2 for NL.
        if (!handInfo.limit.Contains("NL") && !handInfo.limit.Contains("PL"))
            value *= 2;
    }
    // The final fallback keeps the value from being zero.
    if (value < 0.001)
        value = 1.0;
    setBBValue(value);
    return value;
}

wxString vnReplayer::coachModeName(const wxString& name, bool hero)
{
    if (hero)
        return "Hero";
    // The numbering is shared by all replayers and lasts as long as the program, so a player keeps
    // one number across hands. The lock guards the map against simultaneous calls.
    static std::mutex lock;
    static std::map<wxString, int> numbers;
    std::lock_guard<std::mutex> guard(lock);
    auto found = numbers.find(name);
    // The size is read before the insertion, so the first new name gets 1 and the next 2. The hero
    // returns earlier and uses up no number.
    if (found == numbers.end())
        found = numbers.emplace(name, static_cast<int>(numbers.size()) + 1).first;
    return wxString::Format("Villain %d", found->second);
}

wxString vnReplayer::getPlayerDisplayName(const HandHistoryDatabase::player_info& player)
{
    // Coach mode takes precedence over both masks, which otherwise apply independently to hero and
    // opponents.
    if (coachMode)
        return coachModeName(player.name, player.is_hero);
    if (player.is_hero && maskHero)
        return "HERO";
    if (!player.is_hero && maskVillains)
        return LookupManager::sm_inst.getPosition(handInfo.players.getCount(), player.position);
    return player.name;
}

void vnReplayer::showICMCalculator()
{
}

// Returns -1 when no player is marked as hero; if several are, the last one counts.
int vnReplayer::getHeroSeat()
{
    int seat = -1;
    for (int p = 0; p < handInfo.players.getCount(); ++p)
        if (handInfo.players[p].is_hero)
            seat = handInfo.players[p].seat;
    return seat;
}

// The index refers to handInfo.players, not to the table's own players array. The name must match
// exactly, and -1 means it is not in the hand.
int vnReplayer::handPlayerIndex(const wxString& name) const
{
    for (int p = 0; p < handInfo.players.getCount(); ++p)
        if (handInfo.players[p].name == name)
            return p;
    return -1;
}

// Gives a pointer to the table's own record, not a copy, or nullptr when no record has that seat,
// so callers must check it.
vnPokerTable::table_player* vnReplayer::seatRecord(int seat)
{
    for (int i = 0; i < players.getCount(); ++i)
        if (players[i].seat == seat)
            return &players[i];
    return nullptr;
}
