#include "Sites/Party/PartyHandHistory.h"

#include "Core/Log.h"
#include "Core/Settings/Options.h"
#include "Database/Lookups/CurrencyConversions.h"
#include "Sites/Party/PartyText.h"

using namespace PartyText;

namespace
{
// Every bit set; the street methods pass it along with their actions.
constexpr unsigned long long ALL_FLAGS = ~0ULL;

// Matches "Player7" but not "Player10", which has eight characters. hasAnonymousPlayers is looser:
// it accepts any seventh character.
bool isNumberedAnonymous(const wxString& name)
{
    // The length test must come first, since it guarantees that name[6] exists.
    return name.length() == 7 && starts(name, "Player") && wxIsdigit(name[6]);
}
}

// ---- Seat-table lookups ---------------------------------------------------------------------

bool PartyHandHistory::playerValid(const wxString& name, bool asError)
{
    // The literal text "null" stands where a name should be. asError only chooses how it is
    // reported; the result is false either way.
    if (name != "null")
        return true;
    if (asError)
        onError("'null' player name");
    else
        onInfo("'null' player name");
    return false;
}

// The first reading is still collecting the counts, so everybody passes. Later a name needs a slot
// with at least one counted action; an unknown name fails.
bool PartyHandHistory::playerInHand(const wxString& name) const
{
    if (firstPass)
        return true;
    const int index = playerIndex(name);
    return index >= 0 && players[index].actionCount > 0;
}

// Exact match, giving the slot (seat minus 1) or -1. An empty name finds the first free slot,
// because free slots have empty names.
int PartyHandHistory::playerIndex(const wxString& name) const
{
    for (int i = 0; i < players.getCount(); ++i)
        if (players[i].name == name)
            return i;
    return -1;
}

// The first match in slot order wins. Free slots are skipped, as any text begins with an empty
// name.
wxString PartyHandHistory::startsWithPlayer(const wxString& text) const
{
    for (const PlayerInfo& player : players)
        if (!player.name.empty() && starts(text, player.name))
            return player.name;
    return wxString();
}

// Counting is limited to the first reading, so that reading the same lines again does not double
// the totals. A slot of -1 is ignored, which lets a caller pass on a failed lookup.
void PartyHandHistory::countAction(int slot, double amount)
{
    if (!firstPass || slot < 0)
        return;
    players[slot].actionCount += 1;
    players[slot].invested += amount;
}

// One real name is tolerated: five numbered names and one real one make the hand anonymous, while
// two real names do not.
void PartyHandHistory::setAnon()
{
    int anonymous = 0;
    int named = 0;
    for (const PlayerInfo& player : players)
    {
        if (player.name.empty())
            continue;
        if (isNumberedAnonymous(player.name))
            ++anonymous;
        else
            ++named;
    }
    if (anonymous > 0 && named < 2)
        onSetAnon(true);
}

bool PartyHandHistory::hasAnonymousPlayers() const
{
    for (const PlayerInfo& player : players)
        if (starts(player.name, "Player") && player.name.length() == 7)
            return true;
    return false;
}

// Depends on the action counts, so the answer means something once the first reading has filled
// them.
bool PartyHandHistory::hasUnresolvedAnonymousPlayers() const
{
    // A stand-in name that acted under that very name is the player's own name.
    for (const PlayerInfo& player : players)
        if (starts(player.name, "Player") && player.name.length() == 7 && player.actionCount == 0)
            return true;
    return false;
}

// The hero is recognised by heroName, which processPreflop takes from the "Dealt to" line.
bool PartyHandHistory::hasNonAnonymousNonHeroPlayers() const
{
    for (const PlayerInfo& player : players)
        if (!player.name.empty() && player.name != heroName &&
            (!starts(player.name, "Player") || player.name.length() != 7))
            return true;
    return false;
}

// The first post becomes the big blind, and further ones are reported as dead until bigBlindPosted
// is cleared.
void PartyHandHistory::postBB(const wxString& name, double amount)
{
    if (bigBlindPosted)
        onBlindPostDead(name, amount);
    else
    {
        onBlindPostBig(name, amount, bigBlind);
        bigBlindPosted = true;
        // Lets onBigBlindPosted recognise the same post when it turns up again.
        lastBigBlindPoster = name;
    }
}

// Handles a big blind written in the text, whether in the seat block or among the actions. Unknown
// names and a repeat by the last poster are dropped.
void PartyHandHistory::onBigBlindPosted(const wxString& name, double amount)
{
    const int index = playerIndex(name);
    if (index < 0 || name == lastBigBlindPoster)
        return;
    // Must run before bigBlind changes, since postBB reports the amount against the old value:
    // with bigBlind 2 and a post of 1.50 the handler gets 1.50 and 2, and 1.50 is the big blind
    // from then on.
    postBB(name, amount);
    bigBlind = amount;
    countAction(index, amount);
    bigBlindSeat = index + 1;
}

// Works out the seat of a player who joined without one, from the seat of whoever acted just
// before him. The seat goes into seatByName for a later reading; the result is the slot, or -1
// when none can be told.
int PartyHandHistory::patchUnknownSeat(const wxString& name)
{
    if (lastPreflopActor.empty())
    {
        // Before the first preflop action the big blind counts as the previous actor, because the
        // action starts at his left.
        if (bigBlindSeat == -1)
            return -1;
        lastPreflopActor = players[bigBlindSeat - 1].name;
    }
    int highest = 0;
    int lowest = 10;
    int ref = 0;
    for (int i = 0; i < 10; ++i)
    {
        const PlayerInfo& player = players[i];
        // The player himself is left out: the slot he holds is just the first free one, not his
        // seat.
        if (player.name.empty() || player.name == name)
            continue;
        highest = std::max(highest, i + 1);
        lowest = std::min(lowest, i + 1);
        if (player.name == lastPreflopActor)
            ref = i + 1;
    }
    if (ref == 0)
        return -1;
    // The last actor has the highest taken seat and there is room below the lowest. With others in
    // seats 3, 5 and 8 and seat 8 acting last, the player gets seat 2, which is slot 1.
    if (ref == highest && lowest > 1)
    {
        seatByName[name] = lowest - 1;
        return lowest - 2;
    }
    // Otherwise he belongs directly after the last actor. ref is a seat number, so as an index it
    // is already the next slot: seat 5 looks at slot 5 (seat 6), and seat 10 wraps to slot 0.
    const PlayerInfo& next = players[ref % 10];
    // The slot counts as available if it is free, is his own, or its holder has put nothing into
    // the pot.
    if (next.name == name || next.name.empty() || next.invested == 0)
    {
        seatByName[name] = (ref % 10) + 1;
        return ref % 10;
    }
    onError("Cant find a seat for " + name);
    reset();
    handNumber.clear();
    section = sectionGameInfo;
    return -1;
}

// ---- The seat block -----------------------------------------------------------------------------

bool PartyHandHistory::processSeatLine(wxString line)
{
    // Ten players are the limit, so a further seat line drops the hand.
    if (playerCount > 9)
    {
        onError("Too many players in hand.");
        reset();
        return false;
    }
    // On later readings the seat line remembered in the slot takes the place of the one in the
    // text, so that a name or stack corrected meanwhile is kept.
    if (!firstPass)
    {
        for (int i = 0; i < players.getCount(); ++i)
        {
            const PlayerInfo& player = players[i];
            // Eight characters are enough to tell the seats apart: "Seat 1: " differs from "Seat
            // 10:".
            if (!player.seatLine.empty() && player.seatLine.Left(8) == line.Left(8))
            {
                // A seat given again by the seat table was read already with its own line.
                if (seatedAgain == i + 1 && line != player.seatLine)
                    return true;
                line = player.seatLine;
                break;
            }
        }
    }
    int seat = wxGetAsInt(between(line, "Seat ", ":"), 10, 0);
    // Searching from the right keeps brackets that are part of a name: "Seat 3: Al (x) ( $50 )"
    // gives the amount "$50" and the name "Al (x)".
    const size_t open = line.rfind('(');
    wxString amountText;
    if (open != wxString::npos)
        amountText = trimmed(between(line.Mid(open), "(", ")"));
    wxString name = after(line, ":");
    const size_t cut = name.rfind(" (");
    if (cut != wxString::npos)
        name = name.Left(cut);
    name.Trim(false);
    if (name == "null")
    {
        onError("'null' player name");
        return false;
    }
    if (starts(amountText, "?"))
    {
        if (questionMarkSymbol.empty())
            questionMarkSymbol = Options::getString("Site.Party", "QuestionMarkCurrencySymbol", euroSymbol);
        amountText.Replace("?", questionMarkSymbol);
        // The limit text was reported with a dollar sign before the seat amounts showed another
        // currency, so it is rewritten and the hand info is sent again.
        if (starts(amountText, questionMarkSymbol) && has(limitText, "$"))
        {
            limitText.Replace("$", questionMarkSymbol);
            onHandInfo(gameName, gameKind, tableName, limitText, tournamentNumber, 0);
        }
    }
    // The same correction for amounts that carry the euro sign. After the step above has run,
    // limitText has no "$" left and this one does not report twice.
    if (starts(amountText, euroSymbol) && has(limitText, "$"))
    {
        limitText.Replace("$", euroSymbol);
        onHandInfo(gameName, gameKind, tableName, limitText, tournamentNumber, 0);
    }
    double stack = amountValue(amountText);
    if (starts(name, "Player") && seat > 0 && seat <= players.getCount() && onRetry() > 0 &&
        !players[seat - 1].name.empty())
    {
        line.Replace(name, players[seat - 1].name);
        name = players[seat - 1].name;
    }
    // A player listed with no chips who nevertheless acted needs a plausible stack, which the
    // counts of the first reading supply.
    if (!firstPass && stack < 0.001)
    {
        for (int i = 0; i < players.getCount(); ++i)
        {
            if (players[i].name != name || players[i].actionCount <= 0)
                continue;
            logMessage("PartyHandHistory", name + " declared zero chips has actions in hand #" + handNumber);
            if (seat < 1 || seat > players.getCount())
            {
                onError("Invalid Player Seat");
                section = sectionGameInfo;
                return false;
            }
            PlayerInfo& target = players[seat - 1];
            if (target.name == name)
            {
                // What he invested is the least he had; unless he went all-in he gets at least 30
                // big blinds. With 12 invested and a big blind of 2 that is 12 when all-in and 60
                // otherwise.
                stack = players[i].invested;
                if (!players[i].allIn)
                    stack = std::max(stack, 30 * bigBlind);
            }
            else
            {
                if (target.name.empty())
                    ++playerCount;
                target.name = name;
                target.seatLine = line;
                stack = 30 * bigBlind;
            }
            target.stack = stack;
            break;
        }
    }
    // Stands before onPlayerInfo, so a player without counted actions is not reported on a later
    // reading. With tableLineLayout everybody stays.
    if (!tableLineLayout && !playerInHand(name))
    {
        // Not in the hand on this reading: the seat is free.
        if (!firstPass && seat >= 1 && seat <= players.getCount() && players[seat - 1].name == name &&
            players[seat - 1].actionCount == 0)
        {
            players[seat - 1].name.clear();
            players[seat - 1].seatLine.clear();
        }
        return true;
    }
    // Accepts the numbers 1 to 9 with a little tolerance for the floating-point compare;
    // "Player10" does not count as anonymous.
    const bool anonymous = starts(name, "Player") && name.length() > 6 &&
                           wxGetAsDouble(name.Mid(6), 0) > 0.999 && wxGetAsDouble(name.Mid(6), 0) < 9.001;
    if (anonymous)
    {
        hasNumberedAnonymous = true;
        ++anonymousCount;
    }
    // Has to precede the indexing below: an unreadable seat number arrives here as 0.
    if (seat < 1 || seat > players.getCount())
    {
        onError("Invalid Player Seat");
        section = sectionGameInfo;
        return false;
    }
    onPlayerInfo(seat, name, stack, 0, anonymous, wxString(), 0);
    PlayerInfo& slot = players[seat - 1];
    slot.name = name;
    // Remembered for the next reading, where the line with the same seat number is replaced by it.
    slot.seatLine = line;
    slot.stack = stack;
    ++playerCount;
    return true;
}

// Handles antes and blinds, the word after "posts " deciding which. False means that the line was
// refused.
bool PartyHandHistory::processPost(wxString line)
{
    const wxString kind = before(after(line, "posts "), " ").Lower();
    const wxString amountText = between(line, amountOpen, amountClose);
    wxString name = before(line, " posts");
    name.Trim(false);
    if (!playerValid(name, true))
        return false;
    if (starts(name, "Player") && !firstPass &&
        ((kind == "small" && smallBlindSeat > 0) || (kind == "big" && bigBlindSeat > 0)) && tableSeats > 0)
    {
        const int poster = kind == "small" ? smallBlindSeat : bigBlindSeat;
        // Turns the seat number into a slot within the table: seat 3 of 6 gives (3 + 6 - 1) % 6 =
        // 2.
        const int slot = (poster + tableSeats - 1) % tableSeats;
        const wxString other = players[slot].name;
        if (!other.empty() && !starts(other, "Player") && !has(previousLine, " posts big blind ") && other != name)
            return processPost(replaced(line, name, other));
    }
    int index = -1;
    int candidate = -1;
    // The second attempt looks for the name again with one trailing blank removed.
    for (int attempt = 0; attempt < 2 && index < 0; ++attempt)
    {
        for (int i = 0; i < players.getCount(); ++i)
        {
            const PlayerInfo& player = players[i];
            if (player.name == name)
            {
                index = i;
                break;
            }
            // A seated player without actions whose name is the beginning of the poster's name may
            // be the same player under a shortened name; he is kept in case there is no exact
            // match.
            if (!player.name.empty() && starts(name, player.name) && player.actionCount == 0)
                candidate = i;
        }
        if (index < 0 && ends(name, " "))
            name.RemoveLast();
        else
            break;
    }
    if (index < 0)
    {
        // Both ways of seating the poster end in another processPost call. The guard stops the
        // recursion if he still has no seat then.
        if (!rejoinGuard)
        {
            rejoinGuard = true;
            // A numbered name without a seat is a player of its own, not a stand-in for one.
            if (candidate < 0 && (!starts(name, "Player") || isNumberedAnonymous(name)))
            {
                // Goes through the handling of a joining player, which gives him a free slot and
                // marks his seat as unknown.
                if (processPlayers(wxString::Format("%s has joined the table.", name)))
                    processPost(line);
            }
            else if (candidate >= 0 && starts(players[candidate].seatLine, "Seat"))
            {
                // Seats the candidate again under the full name. The slot is emptied and the count
                // lowered first, because processSeatLine counts him anew.
                const wxString seatLine = replaced(players[candidate].seatLine, players[candidate].name, name);
                players[candidate].name.clear();
                --playerCount;
                if (processSeatLine(seatLine))
                    processPost(line);
            }
            rejoinGuard = false;
        }
        return true;
    }
    if (amountText.empty())
    {
        onError("Invalid posts line encounterd:" + line);
        section = sectionGameInfo;
        return false;
    }
    double amount = amountValue(amountText);
    if (kind == "ante")
    {
        onAntePost(name, amount);
        // The stored stack caps the blinds in inferBlinds, so on the first reading the ante comes
        // off it.
        if (firstPass)
            players[index].stack -= amount;
        countAction(index, amount);
        return true;
    }
    // The first two posts set the blinds of the hand; from the third on a post is dead, even if
    // the text calls it a big blind.
    ++blindPostCount;
    if (blindPostCount <= 2)
    {
        if (kind == "small")
        {
            // Reports against the previous small blind, so smallBlind is updated after the call.
            onBlindPostSmall(name, amount, smallBlind);
            smallBlind = amount;
            lastSmallBlindPoster = name;
            countAction(index, amount);
            smallBlindSeat = index + 1;
        }
        else if (kind == "big")
            onBigBlindPosted(name, amount);
        else
        {
            onBlindPostDead(name, amount);
            countAction(index, amount);
        }
        return true;
    }
    // A combined post is worth both blinds: at 1/2 it counts as 3, whatever other amount the line
    // gives.
    if (has(line, "big blind + dead") && !sameAmount(amount, bigBlind + smallBlind))
        amount = smallBlind + bigBlind;
    onBlindPostDead(name, amount);
    countAction(index, amount);
    return true;
}

// Places the blinds by the button when the text has no post line. False means that no seat was
// found and the hand was given up.
bool PartyHandHistory::inferBlinds()
{
    // In a two-player tournament hand with seats 1 and 2 taken, the button may be named at an
    // empty seat. Seat 7 is then read as 2 and seat 4 as 1; other values stay.
    if (playerCount == 2 && buttonSeat >= 1 && buttonSeat <= 10 && players[buttonSeat - 1].name.empty() &&
        !tournamentNumber.empty() && !players[0].name.empty() && !players[1].name.empty())
    {
        if (buttonSeat == 7)
            buttonSeat = 2;
        else if (buttonSeat == 4)
            buttonSeat = 1;
        onSeatButton(buttonSeat);
    }
    // With two players the button himself posts the small blind. For button seat 3 the search
    // starts at slot 2 (seat 3) with two players and at slot 3 (seat 4) with more.
    const int start = playerCount == 2 ? buttonSeat - 1 : buttonSeat;
    // Wraps around ten slots. A missing button (seat 0) with two players starts at -1, which
    // becomes slot 0.
    auto slotAt = [](int index) { return index % 10 < 0 ? 0 : index % 10; };
    int s = slotAt(start);
    if (!noSmallBlind)
    {
        int found = -1;
        // Free seats are skipped, so the blind falls to the next player sitting there.
        for (int k = 0; k <= 10 && found < 0; ++k)
            if (!players[slotAt(start + k)].name.empty())
                found = slotAt(start + k);
        if (found < 0)
        {
            onError("Unable to locate small blind for hand #" + handNumber);
            section = sectionGameInfo;
            return false;
        }
        s = found;
    }
    // Without a small blind the search for the big blind starts at the seat that would have posted
    // the small one, otherwise one seat further.
    const int from = noSmallBlind ? s : s + 1;
    // processPreflop sets this flag after the blinds were placed, so it takes effect on a later
    // reading: the first actor then posts the big blind, and no small blind is reported.
    if (bigBlindActsFirst)
    {
        for (int k = 0; k < 10; ++k)
        {
            PlayerInfo& player = players[slotAt(from + k)];
            if (!player.name.empty() && player.name == firstActor)
            {
                const double amount = std::min(player.stack, bigBlind);
                postBB(player.name, amount);
                countAction(slotAt(from + k), amount);
                break;
            }
        }
        noBigBlind = noSmallBlind = true;
        return true;
    }
    if (!noSmallBlind)
    {
        PlayerInfo& player = players[s];
        // A short stack posts what it has: 0.40 left against a small blind of 0.50 posts 0.40.
        onBlindPostSmall(player.name, std::min(player.stack, smallBlind), smallBlind);
        lastSmallBlindPoster = player.name;
        countAction(s, smallBlind);
        smallBlindSeat = s + 1;
    }
    if (!noBigBlind)
    {
        int b = -1;
        for (int k = 0; k < 10 && b < 0; ++k)
            if (!players[slotAt(from + k)].name.empty())
                b = slotAt(from + k);
        if (b < 0)
        {
            onError("Unable to locate big blind for hand #" + handNumber);
            section = sectionGameInfo;
            return false;
        }
        // Kept as a seat number; as an index it means the slot after the big blind, which is how
        // parseAction starts its rotation.
        bigBlindSeat = b + 1;
        postBB(players[b].name, std::min(players[b].stack, bigBlind));
        countAction(b, bigBlind);
    }
    return true;
}

// Called with the first line that belongs to the action. It makes sure that there are blinds and
// then opens the preflop.
void PartyHandHistory::startActions(const wxString& line)
{
    if (blindPostCount == 0)
    {
        // Without posted blinds the line is first put by in heldText with seatCheckPending raised,
        // and the preflop stays closed. The blinds are inferred when a call arrives with
        // seatsRemoved set, since free seats decide who posts.
        if (seatsRemoved == 0)
        {
            seatCheckPending = true;
            heldText = line + "\n";
            return;
        }
        seatsRemoved = 0;
        if (!inferBlinds())
            return;
    }
    unsigned long long flags = 16814098ULL;
    // Bit 512 is not part of the base value; it is added while onRetry() is below 2.
    if (onRetry() < 2)
        flags |= 512;
    onActionBegin(flags);
    if (fastFoldTable)
    {
        ignoreInHud(true);
        ignoreSeatInSession(true);
    }
    section = sectionPreflop;
    previousHandNumber = handNumber;
    // parseAction tells a bet from a raise by this count, so each street has to start at 0.
    streetBetCount = 0;
    sidePotWinSeen = mainPotWinSeen = false;
}

// Takes one line of the seat block. The tests run from specific to general, and their order
// matters; a line that looks like an action ends the block.
bool PartyHandHistory::processPlayers(wxString line)
{
    // Brings both spellings to the usual form: "seat 3" and "seat3" become "Seat 3".
    if (starts(line, "seat "))
        line[0] = 'S';
    else if (starts(line, "seat") && line.length() > 4 && wxIsdigit(line[4]))
        line = "Seat " + line.Mid(4);
    // Must come before the general "Seat " test, or the button line would be read as a player.
    if (starts(line, "Seat ") && ends(line, " is the button"))
    {
        buttonSeat = wxGetAsInt(between(line, "Seat ", " is"), 10, 0);
        onSeatButton(buttonSeat);
        return true;
    }
    if (starts(line, "Seat "))
        return processSeatLine(line);
    if (starts(line, "Total number of players"))
    {
        // In "5/6" the number after the slash is the table size, 6. Without a slash the number
        // after ": " is used.
        wxString t = afterLast(line, "/");
        const bool slash = !t.empty();
        if (t.empty())
            t = afterLast(line, ": ");
        if (t.empty())
            return true;
        tableSeats = wxGetAsInt(trimmed(t), 10, 0);
        // Only a size given after a slash goes into the limit text. In a " FAST " limit the text
        // after that word gives way to the size, as in " FAST (6 max)".
        if (slash && tableSeats >= 2 && tableSeats <= 8)
        {
            if (!has(limitText, " max)"))
                limitText += wxString::Format(" (%d max)", tableSeats);
            if (has(limitText, " FAST "))
                limitText = before(limitText, " FAST ") + wxString::Format(" FAST (%d max)", tableSeats);
        }
        if (tournamentKind == 2)
            onTnyEndAtXPlayers(tableSeats == 6 ? 3 : 5);
        onHandInfo(gameName, gameKind, tableName, limitText, tournamentNumber, tableSeats);
        // Applies a seat that patchUnknownSeat worked out on an earlier reading.
        if (!firstPass)
        {
            for (const auto& entry : seatByName)
            {
                const wxString& name = entry.first;
                const int seat = entry.second;
                // A seat that is still unknown (-1) deserves a warning only if the player took
                // part in the hand.
                if (seat < 1 || seat > players.getCount())
                {
                    const int index = playerIndex(name);
                    if (index >= 0 && players[index].actionCount != 0)
                        onWarning(wxString::Format("Unable to assign a position for player: %s", name), false);
                    continue;
                }
                PlayerInfo& target = players[seat - 1];
                const int old = playerIndex(name);
                double amount = 0;
                if (old >= 0 && old != seat - 1)
                {
                    // The counts move with the player; otherwise processSeatLine would find no
                    // actions at the new seat and free it. The old slot loses its name so that
                    // playerIndex finds the new one.
                    target.actionCount = players[old].actionCount;
                    target.allIn = players[old].allIn;
                    amount = players[old].invested;
                    players[old].name.clear();
                    players[old].seatLine.clear();
                    players[old].actionCount = 0;
                }
                else if (old == seat - 1)
                    amount = target.invested;
                // His stack is not in the text, so it is taken as the invested amount plus 30 big
                // blinds: 6 invested at a big blind of 2 gives 66, or just 6 when he was all-in.
                if (!target.allIn)
                    amount += 30 * bigBlind;
                target.seatLine = wxString::Format("Seat %d: %s ( %.2f )", seat, name, amount);
                // The seat is the player's now: the seat line read below finds him there.
                target.name = name;
                // Makes processSeatLine skip a different line for this seat later on. The line
                // built here passes, because it equals the stored one.
                seatedAgain = seat;
                processSeatLine(target.seatLine);
                break;
            }
        }
        return true;
    }
    if (ends(line, " has left the table."))
        return true;
    // A newcomer gets the first free slot for the time being. Names that already have a slot or an
    // entry are left alone.
    if (ends(line, " has joined the table."))
    {
        const wxString name = before(line, " has joined");
        if (playerIndex(name) < 0 && seatByName.find(name) == seatByName.end())
        {
            // -1 means that the seat is unknown; processPreflop has it resolved at his first
            // preflop action.
            seatByName[name] = -1;
            for (PlayerInfo& player : players)
            {
                if (player.name.empty())
                {
                    player.name = name;
                    player.seatLine.clear();
                    return true;
                }
            }
            onError("no room at table for player:" + name);
            return false;
        }
        return true;
    }
    if (ends(line, " is sitting out."))
    {
        const wxString name = before(line, " is sitting");
        if (name == "null")
        {
            onInfo("'null' player name");
            return false;
        }
        const int index = playerIndex(name);
        if (index >= 0)
        {
            players[index].name.clear();
            players[index].seatLine.clear();
            --playerCount;
        }
        return true;
    }
    // The two flags steer inferBlinds.
    if (starts(line, "There is no "))
    {
        const wxString what = between(line, "is no ", " in this");
        if (what == "Small Blind")
            noSmallBlind = true;
        else if (what == "Big Blind")
            noBigBlind = true;
        return true;
    }
    if (has(line, " posts "))
        return processPost(line);
    if (starts(line, " Blinds(") || starts(line, " Blinds-Antes(") || starts(line, "Blinds(") ||
        starts(line, "Blinds-Antes("))
    {
        // Drops blanks and the ante: "Blinds-Antes(1 000/2 000 -200)" becomes "1000/2000", so
        // small is 1000 and big 2000.
        const wxString text = before(replaced(between(line, "(", ")"), " ", ""), "-");
        const double small = amountValue(before(text, "/"));
        const double big = amountValue(after(text, "/"));
        // A value that reads as zero leaves the earlier blind in place.
        if (small > 0.001)
        {
            smallBlind = small;
            blindsMissing = false;
        }
        if (big > 0.001)
        {
            bigBlind = big;
            blindsMissing = false;
        }
        // A limit reported before the blinds were known holds a zero there. With 1000/2000 it
        // becomes "|1000/2000 NL" and is reported again.
        if (has(limitText, "|0 NL"))
        {
            limitText.Replace("|0 NL", wxString::Format("|%.0f/%.0f NL", small, big));
            onHandLimit(limitText);
        }
        return true;
    }
    if (starts(line, " Stakes(") || starts(line, " Stakes-Antes(") || starts(line, "Stakes(") ||
        starts(line, "Stakes-Antes("))
    {
        // The first stake is the big blind and half of it the small one: "Stakes(2/4)" gives 1 and
        // 2.
        const double x = amountValue(before(before(replaced(between(line, "(", ")"), " ", ""), "-"), "/"));
        if (x * 0.5 > 0.001)
            smallBlind = x * 0.5;
        if (x > 0.001)
            bigBlind = x;
        return true;
    }
    // Sorts out lines that do not start the action. The ": " test comes first, so "Bob: he folds"
    // goes to verifyLine although it contains an action word.
    if (has(line, ": ") || (!starts(line, "** ") && !has(line, " is all-In") && !has(line, " folds") &&
                            !has(line, " calls ") && !has(line, " raises ") && !has(line, " checks ") &&
                            !has(line, " Dealt to ")))
    {
        if (starts(line, "Trny:"))
        {
            tournamentNumber = replaced(between(line, "Trny:", " Level"), " ", "");
            onHandInfo(gameName, gameKind, tableName, limitText, tournamentNumber,
                       wxGetAsInt(between(limitText, "(", " max)"), 10, 0));
        }
        else
            verifyLine(line);
        return true;
    }
    startActions(line);
    return true;
}

// ---- Actions and streets ------------------------------------------------------------------------

bool PartyHandHistory::parseAction(const wxString& line, wxString& name, e_action& kind, double& amount, bool& allIn)
{
    // Returns true when the line is an action of a seated player, with the four results filled in.
    // False covers lines dealt with here, lines without an action and errors. A blind post among
    // the actions goes to onBigBlindPosted, which ignores repeats.
    if (has(line, "posts big blind"))
    {
        onBigBlindPosted(before(line, " posts"), wxGetAsDouble(between(line, amountOpen, amountClose), 0));
        return false;
    }
    if (has(line, "posts small blind"))
    {
        const wxString who = before(line, " posts");
        // The last poster is remembered, so the same small blind is not reported twice.
        if (who != lastSmallBlindPoster)
        {
            onBlindPostSmall(who, wxGetAsDouble(between(line, amountOpen, amountClose), 0), 0);
            lastSmallBlindPoster = who;
        }
        return false;
    }
    if (starts(line, "** Dealing SECOND") || starts(line, "** Dealing Second") || starts(line.Lower(), "run it twice"))
        return false;
    if (has(line, "Cash-out Premium % is "))
        cashoutPremiumPercent = wxGetAsDouble(trimmed(after(line, "Cash-out Premium % is ")), 0);
    if (has(line, "Cashout Amount"))
        cashoutAmounts[before(line, " ")] = convertCurrencyToDollars(trimmed(after(line, "Cashout Amount is ")));
    if (has(line, "will be using their"))
        return false;

    // Later steps cut the player's name off by its length, so working has to begin with the name
    // as held in the slot, even where the line spells it differently.
    wxString working = line;
    int actor = -1;
    for (int i = 0; i < players.getCount(); ++i)
    {
        if (!players[i].name.empty() && starts(line, players[i].name))
        {
            actor = i;
            break;
        }
    }
    if (firstActionPending)
    {
        firstActorAnonymous = actor >= 0 && starts(players[actor].name, "Player");
        firstActionPending = false;
    }
    // Applies when all players but one have numbered names. An unknown name in an action line is
    // then given to the next numbered slot after the last one that acted.
    if (hasNumberedAnonymous && anonymousCount == playerCount - 1 &&
        !(actor >= 0 && starts(players[actor].name, "Player")) && !firstActorAnonymous && !starts(line, "Creating "))
    {
        if (actor >= 0)
            actionSeat = actor;
        else if (actionSeat >= 0 && actionSeat < playerCount)
        {
            // A joining player is not an actor, and his name must not be handed to a numbered
            // slot.
            if (has(line, " has joined the table."))
            {
                processPlayers(line);
                return false;
            }
            // The name is what stands before the last word in front of the amount: "Al B calls
            // [2]" gives "Al B".
            const wxString head = before(line, " [");
            const size_t blank = head.rfind(' ');
            const wxString written = blank == wxString::npos ? wxString() : head.Left(blank);
            if (!written.empty())
            {
                for (int tries = 0; tries < playerCount; ++tries)
                {
                    actionSeat = (actionSeat + 1) % tableSize;
                    PlayerInfo& slot = players[actionSeat];
                    // A slot qualifies if its number fits its place, such as "Player4" in slot 3.
                    if (slot.name == wxString::Format("Player%d", actionSeat + 1))
                    {
                        // Comes before the slot is renamed, because the handler needs both the old
                        // and the new name.
                        onPlayerDeanon(slot.name, written);
                        slot.name = written;
                        actor = actionSeat;
                        hasNumberedAnonymous = hasAnonymousPlayers();
                        break;
                    }
                }
            }
        }
    }
    const bool preflop = section == sectionPreflop;
    // One full turn of the anonymous rotation at most; the names stay when it finds none.
    auto rotate = [this](int k) {
        // Moves on from slot k to the first taken one. Both callers rule out a tableSeats of 0,
        // which the % could not divide by.
        for (int step = 0; step < tableSeats; ++step)
        {
            if (!players[k].name.empty())
                return k;
            k = (k + 1) % tableSeats;
        }
        return -1;
    };
    if (actor < 0 && ends(line, " checks"))
    {
        const wxString who = before(line, " checks");
        if (preflop && lastPreflopActor.empty() && hasAnonymousPlayers() && tableSeats != 0)
        {
            // bigBlindSeat as an index is the slot after the big blind. Adding tableSeats keeps an
            // unknown seat in range: -1 at six seats gives 5.
            const int k = rotate(((bigBlindSeat % tableSeats) + tableSeats) % tableSeats);
            if (k >= 0)
            {
                // Stored as a seat number, so used as an index it points at the slot after this
                // actor.
                lastActorSeat = k + 1;
                if (starts(players[k].name, "Player") && !isNumberedAnonymous(who))
                    players[k].name = who;
            }
        }
        // An empty text begins every name and would match the first player in the loop below.
        if (who.empty())
        {
            onError("Invalid Action:" + line);
            return false;
        }
        for (int i = 0; i < players.getCount(); ++i)
        {
            // Here the written name may be a shortened form of the seated one: "Bob checks" fits
            // "Bobby", and working becomes "Bobby checks".
            if (!players[i].name.empty() && starts(players[i].name, who))
            {
                actor = i;
                working = players[i].name + line.Mid(who.length());
                break;
            }
        }
    }
    if (actor < 0 && (ends(line, " folds") || has(line, " calls") || has(line, " raises ") || has(line, " bets ") ||
                      has(line, " is all-In")))
    {
        if (preflop && hasAnonymousPlayers() && tableSeats != 0)
        {
            // The next to act sits after the last actor, or after the big blind if nobody has
            // acted yet.
            int k = lastPreflopActor.empty() ? bigBlindSeat % tableSeats : lastActorSeat % tableSeats;
            k = (k + tableSeats) % tableSeats;
            // A call of exactly the small blind is the small blind completing his post, as with
            // [1] at blinds of 1/2, so the slot is taken from smallBlindSeat instead of the
            // rotation.
            if (has(line, " calls") && std::abs(amountValue(between(line, amountOpen, amountClose)) - smallBlind) < 0.0001)
                k = (smallBlindSeat + tableSeats - 1) % tableSeats;
            else
                k = rotate(k);
            if (k >= 0)
            {
                lastActorSeat = k + 1;
                if (starts(players[k].name, "Player"))
                {
                    static const char* const words[] = {" folds", " calls", " raises", " bets", " is all-In"};
                    for (const char* word : words)
                    {
                        if (has(line, word))
                        {
                            // Another stand-in name tells nothing about who sits there.
                            const wxString written = before(line, word);
                            if (!isNumberedAnonymous(written))
                                players[k].name = written;
                            break;
                        }
                    }
                }
            }
        }
        for (int i = 0; i < players.getCount(); ++i)
        {
            // The name may stand anywhere in the line; the text in front of it is dropped from
            // working.
            if (!players[i].name.empty() && has(line, players[i].name))
            {
                actor = i;
                working = players[i].name + after(line, players[i].name);
                break;
            }
        }
        if (actor < 0)
        {
            onError("Action by undeclared player: " + line);
            return false;
        }
    }
    const wxString actorName = actor >= 0 ? players[actor].name : wxString();
    // The time bank notice can share a line with the action. It is cut out when something follows
    // it; a line that ends with the notice has no action and fails at the word test below.
    if (has(working, "using his time bank") && !ends(working, "for this hand."))
        working.Replace(actorName + " will be using his time bank for this hand.", "");
    if (working.length() <= actorName.length())
        return false;
    const wxString rest = trimmed(working.Mid(actorName.length() + 1));
    if (rest.empty())
        return false;
    // The word ends at a blank or at the amount bracket. A lone "folds." also loses its full stop.
    wxString word = before(before(rest, " "), amountOpen);
    if (!has(rest, " ") && ends(word, "."))
        word.RemoveLast();
    allIn = false;
    amount = 0;
    bool withAmount = true;
    // Folds and checks carry no amount. "bets" counts as a raise once streetBetCount shows that an
    // amount was already put in on this street.
    if (word == "folds")
    {
        kind = e_fold;
        withAmount = false;
    }
    else if (word == "checks")
    {
        kind = e_check;
        withAmount = false;
    }
    else if (word == "calls")
        kind = e_call;
    else if (word == "bets")
        kind = streetBetCount == 0 ? e_bet : e_raise;
    else if (word == "raises")
        kind = e_raise;
    else if (word == "Disconnect")
    {
        // Taken as a call, and as all-in when the line ends with the protection notice.
        kind = e_call;
        allIn = ends(rest, "Protection enabled.");
    }
    else if (word == "is")
    {
        // "is" also begins sentences that are no action, so the all-in text must follow, in upper
        // or lower case.
        if (wxFindIgnoreCase(rest, " all-In", 0) < 0)
            return false;
        kind = e_allin;
        allIn = true;
    }
    else
        return false;
    // The counting below needs a slot.
    if (actor < 0)
        return false;
    if (withAmount)
    {
        // Searched from the right, so the last bracket pair gives the amount.
        const int open = wxFindReverse(rest, amountOpen, -1);
        const int close = wxFindReverse(rest, amountClose, -1);
        wxString text;
        if (open >= 0 && close > open)
            text = trimmed(rest.Mid(open + amountOpen.length(), close - open - amountOpen.length()));
        else if (kind == e_raise && close < 0)
        {
            // A raise without brackets: in "raises 4 to 6" the text between the two words is
            // taken, which gives 4.
            const int from = wxFindReverse(rest, "raises ", -1);
            const int to = wxFindReverse(rest, " to ", -1);
            if (from >= 0 && to > from)
                text = rest.Mid(from + 7, to - from - 7);
        }
        amount = amountValue(text);
        // With square brackets as the usual form, an amount may still stand in round ones, as in
        // "(3.50)".
        if (amount < 0.001 && amountOpen == "[")
        {
            const int paren = wxFindReverse(rest, "(", -1);
            if (paren >= 0)
                amount = amountValue(before(rest.Mid(paren + 1), ")"));
        }
        // Counts each action that may carry an amount, calls included.
        ++streetBetCount;
    }
    name = actorName;
    // The counts that later readings rely on for taken seats and estimated stacks. folded follows
    // the player's latest action.
    if (firstPass)
    {
        PlayerInfo& slot = players[actor];
        slot.actionCount += 1;
        slot.invested += amount;
        if (allIn)
            slot.allIn = true;
        slot.folded = kind == e_fold;
    }
    return true;
}

void PartyHandHistory::processPreflop(wxString& line)
{
    if (!verifyLine(line))
        return;
    // Nine is the length of "Dealt to ", so the name is what follows up to the bracket with the
    // cards.
    if (starts(line, "Dealt to "))
    {
        const wxString name = before(line.Mid(9), " [");
        if (name == "null")
        {
            onError("'null' player name");
            return;
        }
        const Array<wxString> cards = extractCards(line);
        // Without readable cards the hand is given up: the number is cleared and the section goes
        // back to the game info.
        if (cards.getCount() == 0)
        {
            onError("Unable to locate player cards");
            handNumber.clear();
            section = sectionGameInfo;
            return;
        }
        onDownCards(name, cards, true);
        const int index = playerIndex(name);
        if (index >= 0)
            for (const wxString& card : cards)
                players[index].holeCards.add(card);
        // The hero's finishing place was known before his name; it is reported here once.
        if (heroPlacePending)
        {
            onTnySumPlace(name, heroPlace, 0, false, 0, false);
            heroPlacePending = false;
        }
        heroName = name;
        return;
    }
    if (starts(line, "** "))
    {
        checkNextSection(line);
        return;
    }
    wxString name;
    e_action kind = e_none;
    double amount = 0;
    bool allIn = false;
    if (!parseAction(line, name, kind, amount, allIn))
        return;
    ++preflopActionCount;
    if (firstActor.empty())
    {
        firstActor = name;
        // The big blind is last to speak preflop, so if he opens the action the inferred blinds do
        // not fit. The flag makes inferBlinds place them by the first actor on a later reading.
        if (bigBlindSeat > 0 && players[bigBlindSeat - 1].name == name)
        {
            bigBlindActsFirst = true;
            onPreflopAction(name, kind, amount, allIn, ALL_FLAGS);
            return;
        }
    }
    const auto joined = seatByName.find(name);
    // Must run before lastPreflopActor is overwritten, since the seat is measured from the
    // previous actor.
    if (joined != seatByName.end() && joined->second == -1)
        patchUnknownSeat(name);
    onPreflopAction(name, kind, amount, allIn, ALL_FLAGS);
    lastPreflopActor = name;
}

// Shared by flop and turn, which differ in the word, the number of cards and the handler. A line
// is a board, a heading that may open the next section, or an action.
void PartyHandHistory::processBoardStreet(wxString& line, int street)
{
    if (!verifyLine(line))
        return;
    const wxString word = street == sectionFlop ? "Flop" : "Turn";
    // 0 is the first board, 1 the second when the cards are run twice, and -1 means that the line
    // deals no board for this street.
    int board = -1;
    if (starts(line, "** Dealing SECOND " + word) || starts(line, "** Dealing Second " + word))
    {
        runItTwice = true;
        board = 1;
    }
    else
    {
        // The announcement sets the flag and deals no card; parseAction then discards the line.
        if (starts(line.Lower(), "run it twice"))
            runItTwice = true;
        if (starts(line, "** Dealing " + word) || starts(line, "** Dealing FIRST " + word) ||
            starts(line, "** Dealing First " + word))
            board = 0;
    }
    if (board < 0)
    {
        if (starts(line, "** "))
        {
            checkNextSection(line);
            return;
        }
        wxString name;
        e_action kind = e_none;
        double amount = 0;
        bool allIn = false;
        if (!parseAction(line, name, kind, amount, allIn))
            return;
        if (street == sectionFlop)
            onFlopAction(name, kind, amount, allIn, ALL_FLAGS);
        else
            onTurnAction(name, kind, amount, allIn, ALL_FLAGS);
        return;
    }
    const Array<wxString> cards = extractCards(line);
    // The flop needs exactly three cards and the turn one; anything else gives up the hand.
    if (street == sectionFlop && cards.getCount() == 3)
        onFlop(cards[0], cards[1], cards[2], board);
    else if (street == sectionTurn && cards.getCount() == 1)
        onTurn(cards[0], board);
    else
    {
        onError((street == sectionFlop ? "Invalid flop line encountered: " : "Invalid turn line encountered: ") + line);
        handNumber.clear();
        section = sectionGameInfo;
        return;
    }
    for (const wxString& card : cards)
        boardCards.add(card);
    // Betting starts afresh, so the next "bets" is a bet again.
    streetBetCount = 0;
}

void PartyHandHistory::processFlop(wxString& line)
{
    processBoardStreet(line, sectionFlop);
}

void PartyHandHistory::processTurn(wxString& line)
{
    processBoardStreet(line, sectionTurn);
}

void PartyHandHistory::processRiver(wxString& line)
{
    if (!verifyLine(line))
        return;
    // Counts the river lines of the hand; the number picks the board below.
    if (has(line, " River "))
        ++riverCount;
    bool card = false;
    // The second river is either marked as such or is a plain river line directly after another
    // one.
    if (starts(line, "** Dealing SECOND River") || starts(line, "** Dealing Second River") ||
        (starts(line, "** Dealing River **") && starts(previousLine, "** Dealing River **")))
    {
        runItTwice = true;
        card = true;
    }
    else
    {
        if (starts(line.Lower(), "run it twice") || (riverCount > 1 && has(line, "River")))
            runItTwice = true;
        card = starts(line, "** Dealing River") || starts(line, "** Dealing FIRST River") ||
               starts(line, "** Dealing First River");
    }
    if (!card)
    {
        // The river cards were sorted out above, so a "** Dealing" line here belongs to something
        // else. Other "** " lines count as headings only with tableLineLayout.
        if (starts(line, "** Dealing") || (tableLineLayout && starts(line, "** ")))
        {
            checkNextSection(line);
            return;
        }
        wxString name;
        e_action kind = e_none;
        double amount = 0;
        bool allIn = false;
        if (parseAction(line, name, kind, amount, allIn))
            onRiverAction(name, kind, amount, allIn, ALL_FLAGS);
        return;
    }
    const Array<wxString> cards = extractCards(line);
    if (cards.getCount() != 1)
    {
        onError("Invalid river line encountered: " + line);
        handNumber.clear();
        section = sectionGameInfo;
        return;
    }
    // With one board the index is 0. When run twice, the first river line gives 1 - 1 = 0 and the
    // second 2 - 1 = 1.
    onRiver(cards[0], runItTwice ? riverCount - 1 : 0);
    streetBetCount = 0;
    boardCards.add(cards[0]);
}
