/*
 * Turns the XML that the Everest client records for a table session into the line-based hand text
 * that the Everest parser reads. loadFile picks plain-text or session mode; in session mode
 * readMore decodes the newly read bytes and hands them to convert, which takes the session header
 * first and then walks the hands, writing tournament places found between them. Header values such
 * as currency, limit and game stay in members, because a later read may start without a header and
 * still needs them. convertHand reads the seats first, since the lines after them look up player
 * names by seat position.
 */
#include "Sites/Everest/EverestHandHistoryFeeder.h"

#include <cstdlib>
#include <langinfo.h>
#include <string>
#include <vector>

#include <wx/strconv.h>
#include <wx/wxcrtvararg.h>
#include <wx/filefn.h>

#include "Core/DateFunctions.h"
#include "Core/FileFunctions.h"
#include "Core/Log.h"
#include "Core/StringFunctions.h"
#include "Database/Lookups/CurrencyConversions.h"
#include "Sites/Common/SiteText.h"

using namespace SiteText;

namespace
{
// Upper bound on the elements that convertHand reads after the hole cards. Skipped chat and sweep
// elements use up turns too.
constexpr int MAX_ACTIONS = 1000;
// Length of the per-seat vectors in convertHand and the limit its position check uses, so both
// follow when this changes. Positions 0 to 9 appear in the text as seats 1 to 10.
constexpr int SEATS = 10;

int toInt(const wxString& text)
{
    return wxGetAsInt(text, 10, 0);
}

// The text from `from` with blanks at its start removed.
wxString restFrom(const wxString& text, size_t from)
{
    wxString rest = text.Mid(from);
    rest.Trim(false);
    return rest;
}

// The element must still hold the opening bracket of its closing tag, which convertHand's cut at
// the slash leaves in place. Commas go and a ten becomes T, so "10h, Kd" gives "Th Kd".
wxString cardsOf(const wxString& element)
{
    return replaced(replaced(between(element, ">", "<"), ",", ""), "10", "T");
}
}

EverestHandHistoryFeeder::EverestHandHistoryFeeder()
    : HandHistoryFeederText(FLAG_DETECT_UTF8)
{
}

EverestHandHistoryFeeder::~EverestHandHistoryFeeder() = default;

// The mode is settled before the base class loads the file, so a readMore call during or after
// loading finds it set. A path ending in .xml, in either letter case, counts as a session without
// a look inside; other files need the SESSION tag. Both flags are reset because the same feeder
// may load another file, and each load may log the code page message once.
bool EverestHandHistoryFeeder::loadFile(const wxString& path, bool wholeFile, wxString& error)
{
    m_plainText = false;
    m_cp1252Logged = false;
    if (!path.Lower().EndsWith(".xml"))
    {
        const wxString start = wxReadFileRetry(path, 300);
        m_plainText = !has(start, "<SESSION");
    }
    return HandHistoryFeederText::loadFile(path, wholeFile, error);
}

wxString EverestHandHistoryFeeder::readMore()
{
    if (m_plainText)
        return HandHistoryFeederText::readMore();
    // A closed file is opened again by name and moved to the position saved after the last read,
    // so bytes that were already converted are not converted twice. Attach hands the FILE to
    // m_file, which closes it from then on.
    if (!m_file.IsOpened())
    {
        if (m_fileName.empty())
            return wxString();
        FILE* fp = wxFopen(m_fileName, "rbe");
        if (!fp)
            return wxString();
        m_file.Attach(fp, m_fileName);
        ::fseeko(fp, static_cast<off_t>(m_reopenPos), SEEK_SET);
    }
    const wxMemoryBuffer bytes = wxReadFileMB(m_file, 0);
    // Saved after each read, as the position can no longer be asked for once the file is closed.
    if (m_file.fp())
        m_reopenPos = static_cast<int64_t>(::ftello(m_file.fp()));
    const size_t count = bytes.GetDataLen();
    if (count == 0)
        return wxString();
    const char* data = static_cast<const char*>(bytes.GetData());
    wxString text = wxString::FromUTF8(data, count);
    // FromUTF8 returns an empty string for invalid input. As count is above zero here, empty means
    // that decoding failed, not that there was nothing to read.
    if (text.empty())
    {
        // Not UTF-8: the client wrote the file in its Windows code page.
        text = wxString(data, wxCSConv("windows-1252"), count);
        if (!m_cp1252Logged)
        {
            m_cp1252Logged = true;
            logMessage("EverestHandHistoryFeeder", "Not UTF-8, read as Windows-1252: " + m_fileName);
        }
    }
    return convert(text);
}

// Undoes a double encoding. In an ISO-8859-1 locale the two characters with codes C3 and A9 become
// those two bytes again, which decode as the single letter e with an acute accent. Callers must
// expect an empty result for text that does not survive both steps.
wxString EverestHandHistoryFeeder::redecodeAsUtf8(const wxString& text)
{
    if (text.empty())
        return text;
    // Only a single-byte locale turns UTF-8 read byte by byte back into its characters; in
    // a UTF-8 locale nothing changes, and a 7-bit one would lose every value beyond ASCII.
    const std::string codeset = ::nl_langinfo(CODESET);
    if (codeset == "UTF-8" || codeset == "ANSI_X3.4-1968" || codeset == "ASCII")
        return text;
    const wxCharBuffer bytes = text.mb_str(wxConvLibc);
    if (!bytes.data() || (bytes.length() == 0 && !text.empty()))
        return wxString();
    // The strict converter refuses malformed UTF-8, which leaves the string empty instead of
    // filled with substitute characters.
    wxMBConvStrictUTF8 strict;
    const wxString decoded(bytes.data(), strict, bytes.length());
    return decoded;
}

// The first match wins. Given a whole hand, this finds the attributes of the opening HAND tag,
// where present, ahead of those of the elements inside it; for anything that repeats, callers cut
// out the single element first.
wxString EverestHandHistoryFeeder::attribute(const wxString& text, const wxString& name)
{
    return between(text, name + "=\"", "\"");
}

// Takes hundredths of the currency unit: 150 is formatted as 1.50 with the session's currency.
wxString EverestHandHistoryFeeder::amount(double hundredths) const
{
    return wxFormatMoney(hundredths / 100.0, 2, true, m_currency);
}

// Sets the members that convertHand and writeResults depend on, so it has to run before the first
// hand of a session is converted. The exact test for "omaha-hi" comes before the search for
// "omaha", which would match it as well and make it Hi/Lo. The game name matters beyond the
// output: convertHand expects two hole cards for "Hold'em" and four for anything else.
void EverestHandHistoryFeeder::readSession(const wxString& header)
{
    m_tableName = redecodeAsUtf8(attribute(header, "tableName"));
    const wxString game = attribute(header, "game");
    if (game == "hold-em")
        m_game = "Hold'em";
    else if (game == "omaha-hi")
        m_game = "Omaha";
    else if (has(game, "omaha"))
        m_game = "Omaha Hi/Lo";
    else
        m_game = game;
    const wxString type = attribute(header, "gametype");
    if (type == "no-limit")
    {
        m_limit = "No Limit";
        // Name of the HAND attribute that convertHand reads the stakes from; it depends on the
        // betting limit. Any game type other than the two named here is treated as fixed limit.
        m_stakesAttribute = "blinds";
    }
    else if (type == "pot-limit")
    {
        m_limit = "Pot Limit";
        m_stakesAttribute = "blinds";
    }
    else
    {
        m_limit = "Limit";
        m_stakesAttribute = "stakes";
    }
    m_currency = attribute(header, "money");
    if (m_currency.empty())
        m_currency = "$";
    // Any value other than "ring", an empty one included, marks a tournament. convertHand falls
    // back on this flag just for hands that carry no stakes of their own.
    m_tournament = attribute(header, "type") != "ring";
    m_sessionId = replaced(attribute(header, "id"), ".", "");
}

// Whatever precedes the first hand is the header, but it is read only if it holds a SESSION tag;
// otherwise the values of the earlier read stay in force. Each turn of the loop writes the results
// in front of a hand and then the hand itself, which keeps the output in document order. The text
// after the last hand goes through writeResults too before the loop ends.
wxString EverestHandHistoryFeeder::convert(const wxString& data)
{
    const size_t firstHand = data.find("<HAND ");
    const wxString header = firstHand == wxString::npos ? data : data.Mid(0, firstHand);
    if (has(header, "<SESSION "))
        readSession(header);
    if (firstHand == wxString::npos)
        return wxString();
    wxString result;
    wxString rest = data.Mid(firstHand);
    while (!rest.empty())
    {
        const size_t s = rest.find("<HAND ");
        const size_t e = s == wxString::npos ? wxString::npos : rest.find("</HAND>", s);
        writeResults(result, s == wxString::npos ? rest : rest.Mid(0, s));
        if (s == wxString::npos || e == wxString::npos)
            break;
        // Seven is the length of the closing HAND tag, so the slice passed on includes it and the
        // next search starts right behind it.
        const size_t end = e + 7;
        result += convertHand(rest.Mid(s, end - s));
        rest = rest.Mid(end);
    }
    return result;
}

// Writes the PLACE elements of a gap first, each with a prize of zero, and then the PRIZE elements
// with their own prize text. The offsets in consumed add up to positions in the original gap,
// because text is shortened on each turn.
void EverestHandHistoryFeeder::writeResults(wxString& result, const wxString& gap)
{
    auto writeLine = [&result](const wxString& line) {
        // A converted hand ends in a line break plus an empty line. Removing the last break
        // attaches the place line to that hand's block, and the two breaks added afterwards close
        // the block again. Several results in a row thus form one block with the hand before them.
        if (!result.empty())
            result.RemoveLast();
        result += line + "\n\n";
    };
    wxString text = gap;
    size_t lastPlaceEnd = 0;
    size_t consumed = 0;
    while (true)
    {
        const size_t at = text.find("<PLACE ");
        if (at == wxString::npos)
            break;
        text = text.Mid(at);
        consumed += at;
        writeLine(attribute(text, "name") + " finished in place " + attribute(text, "place") + " and won " + m_currency +
                  "$0");
        const size_t close = text.find("/>");
        // Without a closing mark the cut is one character, just past the opening bracket, so the
        // same element is not found again and the loop ends.
        const size_t cut = close == wxString::npos ? 1 : close + 2;
        text = text.Mid(cut);
        consumed += cut;
        lastPlaceEnd = consumed;
    }
    // Prizes before the last place of the gap are not converted.
    text = gap.Mid(lastPlaceEnd);
    while (true)
    {
        const size_t at = text.find("<PRIZE ");
        if (at == wxString::npos)
            break;
        text = text.Mid(at);
        writeLine(attribute(text, "name") + " finished in place " + attribute(text, "place") + " and won " +
                  redecodeAsUtf8(attribute(text, "prize")));
        const size_t close = text.find("/>");
        text = text.Mid(close == wxString::npos ? 1 : close + 2);
    }
}

// An element runs from its opening bracket up to, but not including, the end marker. With "/HOLE>"
// as marker it keeps the bracket that opens the closing tag, which convertHand needs to cut out
// the card. An element whose end marker is missing ends the collection, and what was gathered so
// far stays in the list.
void EverestHandHistoryFeeder::collectPositionedElements(const wxString& text, PositionedElements& list,
                                                         const wxString& tag, const wxString& endMarker, bool sorted)
{
    wxString rest = text;
    while (!rest.empty())
    {
        const size_t a = rest.find("<" + tag);
        if (a == wxString::npos)
            break;
        const size_t b = rest.find(endMarker, a);
        if (b == wxString::npos)
            break;
        const wxString element = rest.Mid(a, b - a);
        rest = rest.Mid(b);
        const int position = toInt(attribute(element, "position"));
        if (!sorted)
        {
            list.add(std::make_pair(position, element));
            continue;
        }
        // Insertion goes in front of the first greater position: 3, 1, 3 becomes 1, 3, 3 with the
        // two threes in document order. This keeps the cards of one seat together and in the order
        // dealt.
        int index = 0;
        while (index < list.getCount() && list[index].first <= position)
            ++index;
        list.insert(std::make_pair(position, element), index);
    }
}

// Builds the hand in the order the parser text has: title, seats, antes, blinds, button, hole
// cards, streets, summary. A hand without blinds or hole cards gives an empty string and so
// vanishes from the output, while a seat position out of range replaces the whole hand by a single
// error line. Either way convert goes on with the next hand.
wxString EverestHandHistoryFeeder::convertHand(const wxString& hand)
{
    const wxString handId = attribute(hand, "id");
    const long long time = wxGetAsInt64(attribute(hand, "time"), 0);
    const wxString stakesValue = redecodeAsUtf8(attribute(hand, m_stakesAttribute));
    const wxString refused = "Error: Invalid seat position in hand #" + handId + "\n\n";
    auto validPosition = [](int position) { return position >= 0 && position < SEATS; };

    wxString stakes;
    // A placeholder for the title line, since the blinds that supply the value are read further
    // down. It is replaced once they are known.
    if (stakesValue.empty())
        stakes = m_limit == "Limit" ? "<stakes>" : "<blinds>";
    else
    {
        stakes = stakesValue;
        // A trailing currency sign moves to the front of both amounts and decimal commas become
        // points: with "$" as currency, "0,50/1,00$" turns into "$0.50/$1.00".
        if (stakes.EndsWith(m_currency))
        {
            stakes = replaced(stakes, ",", ".");
            stakes = replaced(stakes, m_currency, "");
            stakes = replaced(stakes, "/", "/" + m_currency);
            stakes = m_currency + stakes;
        }
        // A comma third from the end must be a decimal comma, as in "$1,00/$2,50". The replacement
        // after it gives amounts without a leading digit a zero, so "$.25/$.50" becomes
        // "$0.25/$0.50".
        if (stakes.length() >= 3 && stakes[stakes.length() - 3] == ',')
            stakes = replaced(stakes, ",", ".");
        stakes = replaced(stakes, m_currency + ".", m_currency + "0.");
    }
    // Stakes without a currency sign are chip amounts: "25/50" makes the hand a tournament hand,
    // "$1/$2" does not. The header's flag decides only when the hand has no stakes.
    const bool tournament = stakesValue.empty()
                                ? m_tournament
                                : !(has(stakesValue, m_currency) || has(stakesValue, "PS") || has(stakesValue, "SP"));

    wxString when = wxFormatDateTime(time == -1 ? wxDateTime() : wxDateTime(static_cast<time_t>(time)), "datetimes");
    // The halves on either side of the blank change places, so the time of day comes before the
    // date.
    if (has(when, " "))
        when = after(when, " ") + " - " + before(when, " ");
    wxString text = "EverestPoker Game #" + handId + ": " +
                    (tournament ? "Tourney ID: " + m_sessionId + ", Table " + m_tableName : "Table " + m_tableName) +
                    " - " + stakes + " - " + m_limit + " " + m_game + " - " + when + "\n";

    std::vector<wxString> names(SEATS);
    // What each seat has put in during the current betting round, in hundredths, and level is the
    // highest such total. Bets in the file are increments, so both are needed to tell a call from
    // a raise. Antes are left out of them.
    std::vector<long long> putIn(SEATS, 0);
    long long level = 0;

    // Seats.
    {
        const size_t from = hand.find("<SEAT");
        const size_t to = from == wxString::npos ? wxString::npos : hand.find("<DEALER", from);
        if (from != wxString::npos && to != wxString::npos)
        {
            wxString seats = hand.Mid(from, to - from);
            while (true)
            {
                const size_t at = seats.find("<SEAT ");
                const size_t close = at == wxString::npos ? wxString::npos : seats.find("/>", at);
                if (at == wxString::npos || close == wxString::npos)
                    break;
                const wxString element = seats.Mid(at, close - at);
                seats = seats.Mid(close + 2);
                const int position = toInt(attribute(element, "position"));
                if (!validPosition(position))
                    return refused;
                const wxString name = attribute(element, "name");
                names[static_cast<size_t>(position)] = name;
                text += wxString::Format("Seat %d: ", position + 1) + name + " (" +
                        amount(convertCurrencyToDollars(attribute(element, "balance"))) + ")\n";
            }
        }
    }

    // Antes.
    {
        const size_t from = hand.find("<ANTE ");
        const size_t to = from == wxString::npos ? wxString::npos : hand.find("<DEALER ", from);
        if (from != wxString::npos && to != wxString::npos)
        {
            PositionedElements antes;
            collectPositionedElements(hand.Mid(from, to - from), antes, "ANTE", "/", false);
            for (const auto& [position, element] : antes)
            {
                if (!validPosition(position))
                    return refused;
                text += names[static_cast<size_t>(position)] + " posts the ante of " +
                        amount(convertCurrencyToDollars(attribute(element, "amount"))) + "\n";
            }
        }
    }

    // Blinds.
    wxString smallBlindText;
    wxString bigBlindText;
    {
        const size_t from = hand.find("<BLIND ");
        const size_t to = from == wxString::npos ? wxString::npos : hand.find("<HOLE", from);
        if (from == wxString::npos || to == wxString::npos || to == from)
            return wxString();
        PositionedElements blinds;
        collectPositionedElements(hand.Mid(from, to - from), blinds, "BLIND", "/", false);
        // The second blind sets the amount to call. With a single blind that one does, which fits
        // its later renaming to big blind.
        if (blinds.getCount() > 1)
            level = toInt(attribute(blinds[1].second, "amount"));
        else if (blinds.getCount() == 1)
            level = toInt(attribute(blinds[0].second, "amount"));
        if (blinds.getCount() > 0)
            smallBlindText = attribute(blinds[0].second, "amount");
        if (blinds.getCount() > 1)
            bigBlindText = attribute(blinds[1].second, "amount");
        for (int i = 0; i < blinds.getCount(); ++i)
        {
            const int position = blinds[i].first;
            const wxString& element = blinds[i].second;
            if (!validPosition(position))
                return refused;
            const wxString& name = names[static_cast<size_t>(position)];
            const char* kind = i == 0 ? "small blind" : (i == 1 ? "big blind" : "dead blind");
            const wxString posted = attribute(element, "amount");
            const wxString penalty = attribute(element, "penalty");
            // A penalty other than "0" is written as the blind, and the amount follows as a
            // separate post. With penalty 50 and amount 100 the player posts a blind of 0.50 and
            // then 1.00; only the 100 enters putIn, so the penalty does not count toward a later
            // call.
            if (penalty == "0")
                text += name + " posts the " + kind + " of " + amount(convertCurrencyToDollars(posted)) + "\n";
            else
            {
                text += name + " posts the " + kind + " of " + amount(convertCurrencyToDollars(penalty)) + "\n";
                if (posted != "0")
                    text += name + " posts " + amount(convertCurrencyToDollars(posted)) + "\n";
            }
            putIn[static_cast<size_t>(position)] += toInt(posted);
        }
    }

    if (stakesValue.empty())
    {
        wxString made;
        if (m_limit == "Limit")
        {
            made = attribute(hand, "stakes");
            made = replaced(made, " " + m_currency, "");
            made = replaced(made, ",", ".");
            made.Trim(true);
            made = replaced(made, ".00", "");
            made = m_currency + replaced(made, "/", "/" + m_currency);
        }
        else
            made = replaced(amount(convertCurrencyToDollars(smallBlindText)) + "/" +
                                amount(convertCurrencyToDollars(bigBlindText)),
                            ".00", "");
        text = replaced(text, m_limit == "Limit" ? "<stakes>" : "<blinds>", made);
    }
    // The loop above names blinds by their order, so a lone blind was called small. It is the one
    // that set the level, hence the big blind.
    if (has(text, "small blind") && !has(text, "big blind"))
        text = replaced(text, "small blind", "big blind");

    const wxString dealer = between(hand, "<DEALER", "/>");
    text += wxString::Format("The button is in seat #%d\n", toInt(attribute(dealer, "position")) + 1);
    text += "*** HOLE CARDS ***\n";

    // Hole cards.
    const size_t holeFrom = hand.find("<HOLE ");
    if (holeFrom == wxString::npos)
        return wxString();
    const size_t holeLast = hand.rfind("</HOLE>");
    if (holeLast == wxString::npos || holeLast < holeFrom)
        return wxString();
    // The last closing HOLE tag marks the end of the deal, and its seven characters are included
    // so that the last card is complete. Actions are read from here on.
    const size_t holeEnd = holeLast + 7;
    {
        PositionedElements holes;
        collectPositionedElements(hand.Mid(holeFrom, holeEnd - holeFrom), holes, "HOLE", "/HOLE>", true);
        const int group = m_game == "Hold'em" ? 2 : 4;
        // The list is sorted by position, so each run of two or four entries belongs to one seat.
        // If the count does not divide evenly the runs could mix seats, and no cards are written
        // at all.
        if (holes.getCount() % group == 0)
            for (int i = 0; i + group <= holes.getCount(); i += group)
            {
                const int position = holes[i].first;
                if (!validPosition(position))
                    return refused;
                wxString cards;
                bool hidden = false;
                for (int k = 0; k < group; ++k)
                {
                    const wxString card = between(holes[i + k].second, ">", "<");
                    // One face-down card is enough to leave out the seat's whole line.
                    hidden = hidden || card == "--";
                    cards += (k ? " " : "") + replaced(card, "10", "T");
                }
                if (!hidden)
                    text += "Dealt to " + names[static_cast<size_t>(position)] + " [" + cards + "]\n";
            }
    }

    // Actions.
    std::vector<wxString> streets(4);
    wxString late;
    std::vector<wxString> board;
    std::vector<wxString> summary;
    wxString wins;
    int street = 0;
    int lastStreet = 0;
    int winCount = 0;
    wxString rest = trimmed(hand.Mid(holeEnd));
    for (int count = 0; count < MAX_ACTIONS; ++count)
    {
        const size_t open = rest.find('<');
        if (open == wxString::npos)
            break;
        // The tag name ends at a blank or at the closing bracket, whichever comes first. The
        // closing HAND tag normally has no blank behind it, and that is what ends the loop.
        const size_t blank = rest.find(' ', open);
        const size_t close = rest.find('>', open);
        if (blank == wxString::npos || close == wxString::npos)
            break;
        const size_t tagEnd = std::min(blank, close);
        const wxString tag = rest.Mid(open, tagEnd - open);
        // Chat text may itself contain slashes, so it is cut at its closing tag. For the other
        // elements the first slash ends the part that is needed.
        const size_t end = rest.find(tag == "<CHAT" ? "/CHAT>" : "/", tagEnd);
        if (end == wxString::npos)
            break;
        const wxString element = rest.Mid(open, end - open);
        rest = restFrom(rest, end);

        if (tag == "<SWEEP" || tag == "<CHAT")
            continue;
        const int position = toInt(attribute(element, "position"));
        const bool seated = tag == "<BET" || tag == "<FOLD" || tag == "<PUSH" || tag == "<SHOW" || tag == "<MUCK" ||
                            tag == "<WIN";
        if (seated && !validPosition(position))
            return refused;
        const size_t seat = static_cast<size_t>(seated ? position : 0);
        const wxString name = seated ? names[seat] : wxString();
        // After the first win the streets are written; later actions follow the last one.
        wxString& out = street >= 0 ? streets[static_cast<size_t>(street)] : late;

        if (tag == "<BET")
        {
            const long long bet = wxGetAsInt64(attribute(element, "amount"), 0);
            const bool allIn = attribute(element, "allin") == "1";
            if (bet == 0)
                out += name + (allIn ? " has been disconnected, and is allin" : " checks") + "\n";
            else
            {
                const long long total = putIn[seat] + bet;
                wxString line;
                // At level 100 a small blind of 50 who adds 50 reaches 100 and calls 0.50; one who
                // adds 250 reaches 300 and raises to 3.00. A short all-in stays below the level
                // and is a call as well. A level of zero means nobody has bet in this round.
                if (total <= level)
                    line = name + " calls " + amount(static_cast<double>(bet));
                else if (level == 0)
                {
                    line = name + " bets " + amount(static_cast<double>(total));
                    level = total;
                }
                else
                {
                    line = name + " raises to " + amount(static_cast<double>(total));
                    level = total;
                }
                if (allIn)
                    line += ", and is all-in";
                out += line + "\n";
                putIn[seat] = total;
            }
        }
        else if (tag == "<FOLD")
            out += name + " folds\n";
        else if (tag == "<PUSH")
            out += "Uncalled bet of " + amount(static_cast<double>(toInt(attribute(element, "amount")))) +
                   " returned to " + name + "\n";
        else if (tag == "<COMMUNITY")
        {
            for (const wxString& card : wxTokenize(between(element, ">", "<"), ", ", false))
                board.push_back(card);
            if (board.size() >= 3 && board.size() <= 5 && street >= 0)
            {
                // Three, four and five board cards give streets 1, 2 and 3, the indexes of flop,
                // turn and river. After a win street is negative and stays so, which keeps later
                // cards from opening a new street.
                street = static_cast<int>(board.size()) - 2;
                lastStreet = street;
            }
            // New board cards start a new betting round, so the next wager is a bet again and
            // totals count from zero.
            for (long long& seatPut : putIn)
                seatPut = 0;
            level = 0;
        }
        else if (tag == "<SHOW")
        {
            const wxString line = name + " shows [" + cardsOf(element) + "]";
            out += line + "\n";
            // A player who shows more than once gets a single summary line, the first, though
            // every show is written among the actions.
            bool shown = false;
            for (const wxString& entry : summary)
                shown = shown || starts(entry, name + " shows ");
            if (!shown)
                summary.push_back(line);
        }
        else if (tag == "<MUCK")
        {
            const wxString line = name + " mucked [" + cardsOf(element) + "]";
            out += line + "\n";
            summary.push_back(line);
        }
        else if (tag == "<WIN")
        {
            // Kept apart because the collect lines belong behind the summary, which is not
            // complete until all elements are read.
            wins += name + " collects " + amount(convertCurrencyToDollars(attribute(element, "amount"))) + "\n";
            ++winCount;
            if (street >= 0)
                lastStreet = street;
            street = -1;
        }
    }

    // Street 0 has no title of its own, as the hole card heading is already in the text. The size
    // checks keep the board indexes in range.
    auto writeStreets = [&](int upTo) {
        for (int i = 0; i <= upTo; ++i)
        {
            if (i == 1 && board.size() >= 3)
                text += "*** FLOP *** [" + board[0] + " " + board[1] + " " + board[2] + "]\n";
            else if (i == 2 && board.size() >= 4)
                text += "*** TURN *** [" + board[3] + "]\n";
            else if (i == 3 && board.size() >= 5)
                text += "*** RIVER *** [" + board[4] + "]\n";
            text += streets[static_cast<size_t>(i)];
        }
    };
    if (winCount > 0)
    {
        writeStreets(lastStreet);
        text += late;
        text += "*** SUMMARY ***\n";
        for (const wxString& line : summary)
            text += line + "\n";
        text += wins;
    }
    else
    {
        writeStreets(street);
        text += "*** SUMMARY ***\n";
        for (const wxString& line : summary)
            text += line + "\n";
        // With no win in the hand, each amount still in putIn is written as returned. That covers
        // the last betting round only, since new board cards clear the totals.
        for (size_t i = 0; i < putIn.size(); ++i)
            if (putIn[i] > 0)
                text += "Uncalled bet of " + amount(static_cast<double>(putIn[i])) + " returned to " + names[i] + "\n";
    }
    // The empty line ends the hand's block; writeResults relies on it when it attaches place
    // lines.
    text += "\n";
    return text;
}
