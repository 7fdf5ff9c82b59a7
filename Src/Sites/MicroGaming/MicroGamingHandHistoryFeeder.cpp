/*
 * Turns the records of the MicroGaming client into the "** Game ID" hand text and
 * tournament-summary blocks. loadFile picks one of three ways of reading: a ".dat" SQLite store, a
 * file of XML games, or plain text that is left to the base class. For a store, canProcessNow asks
 * for data, readMore passes to readStore, and that works through a private copy of the database in
 * batches, keeping the copy open until its queue of hand ids is empty. XML from both the store and
 * the files goes through parseXML. Summaries must be converted before the hands of the same batch,
 * because they fill the buy-in map that the hand headers look up. The sets of seen hands and
 * summary states outlive a refresh, so a changed store yields its new records only.
 */
#include "Sites/MicroGaming/MicroGamingHandHistoryFeeder.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include <wx/filename.h>

#include "Core/Buffer.h"
#include "Core/Digests.h"
#include "Core/FileFunctions.h"
#include "Core/Log.h"
#include "Core/StringFunctions.h"
#include "Database/Lookups/CurrencyManager.h"
#include "Database/SQLiteConnection.h"
#include "Sites/Common/SiteText.h"

using namespace SiteText;

// A tournament has no state until its summary is first read. It is "waiting" while the player text
// says the tournament has not started and "ready" afterwards; parseXML writes a summary block in
// the "ready" state alone. dateSummaries can set a state back to empty, which makes the summary
// eligible for reading again.
const char* const MicroGamingHandHistoryFeeder::SUMMARY_STATE_WAITING_FOR_START = "waiting";
const char* const MicroGamingHandHistoryFeeder::SUMMARY_STATE_PLACE_FILLED = "ready";

namespace
{
const wxString kComponent = "MicroGamingHandHistoryFeeder";
const wxString kWaitMessage = "Waited for 15 seconds for file to become available, aborting.";
constexpr int kGiveUpMs = 16000;

// Tells apart the copies of the feeders alive at the same time.
std::atomic<uint32_t> g_feederNumber{0};

// The text behind the first marker up to the first end marker after it; empty when
// either is missing. An empty end marker runs to the end.
wxString cut(const wxString& text, const wxString& marker, const wxString& end)
{
    const size_t at = marker.empty() ? 0 : text.find(marker);
    if (at == wxString::npos)
        return wxString();
    const size_t from = at + marker.length();
    if (end.empty())
        return text.Mid(from);
    const size_t to = text.find(end, from);
    return to == wxString::npos ? wxString() : text.Mid(from, to - from);
}

int toInt(const wxString& text)
{
    return wxGetAsInt(text, 10, 0);
}

// The rows of a statement with bound values; null with the error when it fails.
SmartPointer<ResultSet> bound(SQLiteConnection& connection, const wxString& sql, const wxString& value,
                              wxString& error)
{
    SmartPointer<PreparedStatement> statement = connection.prepare(sql, Array<PreparedStatement::datatype_e>(), error);
    if (!statement)
        return SmartPointer<ResultSet>();
    Array<wxString> values;
    values.add(value);
    return statement->execute(values, error);
}
}

// The unnamed flag is ignored. The euro and pound signs are copied once here, with the literal
// characters standing in when the currency manager's strings are still empty, so a later change
// there does not reach this object.
MicroGamingHandHistoryFeeder::MicroGamingHandHistoryFeeder(bool)
    : HandHistoryFeederText("MicroGaming", FLAG_DETECT_UTF8)
    , m_euro(CurrencyManager::sm_eur.empty() ? wxString::FromUTF8("\xE2\x82\xAC") : CurrencyManager::sm_eur)
    , m_pound(CurrencyManager::sm_gbp.empty() ? wxString::FromUTF8("\xC2\xA3") : CurrencyManager::sm_gbp)
{
}

MicroGamingHandHistoryFeeder::~MicroGamingHandHistoryFeeder()
{
    // The connection has to go before the file: Windows does not delete a database file that is
    // still open.
    m_copy.reset();
    if (!m_copyPath.empty() && wxFileName::FileExists(m_copyPath) && !wxRemoveFile(m_copyPath))
        logMessage(kComponent, "Unable to remove temporary db file: " + m_copyPath);
}

wxString MicroGamingHandHistoryFeeder::summaryState(const wxString& tourney) const
{
    // Uses find rather than the index operator so that asking about an unknown tourney adds no
    // entry; the empty answer means "not read yet".
    const auto found = m_summaryStates.find(tourney);
    return found == m_summaryStates.end() ? wxString() : found->second;
}

// ---- Text surgery on the XML records ----------------------------------------------------

wxString MicroGamingHandHistoryFeeder::decodeEntities(const wxString& text)
{
    if (text.find('&') == wxString::npos)
        return text;
    wxString out;
    out.reserve(text.length());
    for (size_t i = 0; i < text.length(); ++i)
    {
        if (text[i] != '&')
        {
            out += text[i];
            continue;
        }
        const size_t semi = text.find(';', i + 1);
        // An ampersand with no semicolon within 12 characters is taken as plain text. In "Tom &
        // Jerry; x" the semicolon is 7 away, so " Jerry" is tried as a name, matches nothing, and
        // the ampersand is kept further down.
        if (semi == wxString::npos || semi - i > 12)
        {
            out += text[i];
            continue;
        }
        const wxString name = text.Mid(i + 1, semi - i - 1);
        wxString decoded;
        if (name == "amp")
            decoded = "&";
        else if (name == "apos")
            decoded = "'";
        else if (name == "quot")
            decoded = "\"";
        else if (name == "lt")
            decoded = "<";
        else if (name == "gt")
            decoded = ">";
        else if (name.length() > 1 && name[0] == '#')
        {
            // Numeric references come in decimal or hex: "&#65;" and "&#x41;" both give "A". The
            // digits are checked one by one first because ToULong would also take a sign. Zero,
            // values above 0x10FFFF and the surrogate range are not characters, so such references
            // stay as written.
            unsigned long code = 0;
            const bool hex = name[1] == 'x' || name[1] == 'X';
            const wxString digits = name.Mid(hex ? 2 : 1);
            bool ok = !digits.empty();
            for (wxUniChar c : digits)
                if (!(hex ? wxIsxdigit(c) : wxIsdigit(c)))
                    ok = false;
            if (ok && digits.ToULong(&code, hex ? 16 : 10) && code > 0 && code <= 0x10FFFF &&
                !(code >= 0xD800 && code <= 0xDFFF))
                decoded = wxString(wxUniChar(static_cast<wxUint32>(code)));
        }
        // Copies just the ampersand of an unknown reference; the loop then carries the rest over
        // character by character, so nothing is lost.
        if (decoded.empty())
        {
            out += text[i];
            continue;
        }
        out += decoded;
        // Jumps to the semicolon, which the loop's increment then passes. Decoded text is not
        // scanned again, so "&amp;lt;" ends as "&lt;" and not as "<".
        i = semi;
    }
    return out;
}

wxString MicroGamingHandHistoryFeeder::attribute(const wxString& text, const wxString& name, bool leadingBlank)
{
    // The leading blank stops a short name from matching the tail of a longer one: with it, "id"
    // does not match inside tourneyid="5". The first match wins, and a value without a closing
    // quote runs to the end of the text.
    const wxString marker = (leadingBlank ? " " : "") + name + "=\"";
    const size_t at = text.find(marker);
    if (at == wxString::npos)
        return wxString();
    const size_t from = at + marker.length();
    const size_t to = text.find('"', from);
    return decodeEntities(to == wxString::npos ? text.Mid(from) : text.Mid(from, to - from));
}

wxString MicroGamingHandHistoryFeeder::decodeTableName(const wxString& base64)
{
    // The name is base64 over UTF-16 little-endian text. Whatever does not fit that form returns
    // an empty string, which makes parseXML fall back to the plain "tablename" attribute.
    if (base64.empty() || base64.length() % 4 != 0)
        return wxString();
    for (size_t i = 0; i < base64.length(); ++i)
    {
        const wxUniChar c = base64[i];
        const bool alphabet = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
                              c == '/';
        // Padding is accepted in the last two places only.
        const bool padding = c == '=' && i + 2 >= base64.length();
        if (!alphabet && !padding)
            return wxString();
    }
    Buffer bytes = vnxBase64Decode(base64);
    const int size = bytes.getSize();
    if (size % 2 != 0)
        return wxString();
    const unsigned char* b = bytes.getData();
    wxString out;
    for (int i = 0; i + 1 < size; i += 2)
    {
        // The low byte comes first: "QQA=" decodes to the bytes 41 00, which is "A".
        unsigned code = b[i] | (b[i + 1] << 8);
        // A high surrogate needs the low one right behind it, and the two make one character: D83C
        // DCA1 gives 0x10000 + (0x3C << 10) + 0xA1 = 0x1F0A1. The extra step of 2 skips the second
        // half. A lone low surrogate or a zero unit rejects the whole name.
        if (code >= 0xD800 && code <= 0xDBFF)
        {
            if (i + 3 >= size)
                return wxString();
            const unsigned low = b[i + 2] | (b[i + 3] << 8);
            if (low < 0xDC00 || low > 0xDFFF)
                return wxString();
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            i += 2;
        }
        else if ((code >= 0xDC00 && code <= 0xDFFF) || code == 0)
            return wxString();
        out += wxUniChar(static_cast<wxUint32>(code));
    }
    return out;
}

wxString MicroGamingHandHistoryFeeder::formatCards(const wxString& action)
{
    const size_t first = action.find("<Card ");
    if (first == wxString::npos)
        return wxString();
    wxString out;
    // Starting behind the first marker makes the first piece a card already. An Ace with suit
    // "Spades" and a 10 with suit "Hearts" become "A of s, 10 of h"; number values pass unchanged,
    // and the last ", " is cut off at the end.
    for (const wxString& card : vnTokenizeByString(action.Mid(first + 6), "<Card "))
    {
        wxString value = attribute(card, "value");
        if (value == "Ace")
            value = "A";
        else if (value == "King")
            value = "K";
        else if (value == "Queen")
            value = "Q";
        else if (value == "Jack")
            value = "J";
        const wxString suit = attribute(card, "suit");
        out += value + " of " + (suit.empty() ? wxString() : wxString(suit[0]).Lower()) + ", ";
    }
    return out.length() >= 2 ? out.Mid(0, out.length() - 2) : wxString();
}

wxString MicroGamingHandHistoryFeeder::getBuyinString(const wxString& summary)
{
    wxString entry = attribute(summary, "entryrequirements");
    // Byte 0x80 is the euro sign in Windows-1252, but read as Latin-1 it becomes this control
    // character, which must not end up in the buy-in text.
    if (!entry.empty() && entry[0] == wxUniChar(0x80))
        entry = entry.Mid(1);
    // A "PP" ending is dropped when the text also holds a currency sign: "$10+$1PP" becomes
    // "$10+$1". Without a sign each part is marked with a P instead, so "100+10PP" becomes
    // "P100+P10PP".
    if (entry.EndsWith("PP"))
    {
        if (has(entry, "$") || has(entry, m_euro) || has(entry, m_pound))
            entry = entry.Mid(0, entry.length() - 2);
        else
            entry = "P" + replaced(entry, "+", "+P");
    }
    entry = "buyin:" + entry + " ";
    // Only the part before a slash counts as the buy-in, so "$5+$0.50/500PP" ends as
    // "buyin:$5+$0.50".
    if (has(entry, "/"))
        entry = before(entry, "/");
    entry.Trim(true);
    return entry;
}

// Takes one record, either a game or a tournament summary, and returns its text. A summary also
// leaves its buy-in in m_buyins, even when no text comes back. A record with neither a game id nor
// a finished summary gives an empty string.
wxString MicroGamingHandHistoryFeeder::parseXML(const wxString& record)
{
    wxString attrs;
    const size_t game = record.find("<Game ");
    if (game != wxString::npos)
    {
        // Starts at the blank inside "<Game " so that the first attribute also has the leading
        // blank gameAttr looks for, and ends with the last closing quote.
        const size_t from = game + 5;
        const size_t end = record.find("\">", from);
        if (end != wxString::npos)
            attrs = record.Mid(from, end - from + 1);
    }
    const wxString seats = cut(record, "<Seats>", "</Seats>");
    const wxString gameplay = cut(record, "<Gameplay>", "</Gameplay>");
    wxString summary;
    {
        const size_t open = record.find("<TournamentSummary>");
        if (open != wxString::npos)
        {
            const size_t from = open + wxStrlen("<TournamentSummary>") - 1;
            const size_t close = record.find("</TournamentSummary>", from);
            if (close != wxString::npos)
                summary = record.Mid(from, close - from + 1);
        }
    }
    // The store's own table name, which readStore splices into each hand; records from an XML file
    // normally have none.
    const wxString column = cut(record, "<TableNameCol>", "</TableNameCol>");

    auto gameAttr = [&attrs](const char* name) { return attribute(attrs, name, true); };
    wxString version = gameAttr("hhversion");
    if (version.empty())
        version = "0";
    const wxString id = gameAttr("id");
    const wxString date = gameAttr("date");
    wxString table = decodeTableName(gameAttr("unicodetablename"));
    if (table.empty())
        table = gameAttr("tablename");
    const wxString stakes = gameAttr("stakes");
    const wxString betLimit = gameAttr("betlimit");
    wxString tableType = gameAttr("tabletype");
    if (tableType.EndsWith("MT"))
        tableType = "MTT";
    wxString gameType = gameAttr("gametype");
    if (has(gameType, "Hold 'em"))
        gameType = "Hold 'em";
    const wxString realMoney = gameAttr("realmoney");
    const wxString currencySymbol = gameAttr("currencysymbol");
    const bool tournament = gameAttr("istournament") == "1";
    const wxString tableSize = gameAttr("tablesize");
    const wxString seatsText = tableSize.empty() ? wxString() : " seats:" + tableSize + " ";
    const double betAmount = wxGetAsDouble(gameAttr("betamount"), 0);
    const double rake = wxGetAsDouble(gameAttr("rake"), 0);
    const wxString badBeat = has(attrs, "badbeat=\"true\"") ? wxString("badbeat ") : wxString();

    if (!column.empty())
    {
        // The column takes over when the record's name is one character followed by " Seat.", or
        // when it contains "Anonymous".
        if (table.Mid(1) == " Seat.")
            table = column;
        if (has(table, "Anonymous"))
            table = column;
    }
    // The header puts the game type in square brackets right after the table name, so the name
    // itself must not hold any. Line breaks go as well, since the header has to stay on one line.
    // The round brackets are also what the tourney number search below relies on.
    table = replaced(replaced(table, "[", "("), "]", ")");
    table = replaced(replaced(table, "\n", ""), "\r", "");

    wxString cur;
    // Tournament amounts are chips and carry no sign. Play money is written with "$", a missing
    // symbol leaves the amounts bare, and a symbol not listed here falls back to "$".
    if (!tournament)
    {
        if (realMoney == "false")
            cur = "$";
        else if (currencySymbol == "rCA=" || currencySymbol == "IACsIA==")
            cur = m_euro;
        else if (currencySymbol == "owA=")
            cur = m_pound;
        else if (currencySymbol.empty())
            cur.clear();
        else
            cur = "$";
    }
    // Two bets less the rake, scaled from hundredths: a bet amount of 50 and a rake of 5 give (100
    // - 5) * 0.01 = 0.95, written as "quickfolded-pot:0.95".
    const double quickPot = (2 * betAmount - rake) * 0.01;

    wxString out;
    if (!summary.empty())
    {
        const wxString tid = decodeEntities(cut(summary, "<TourneyID>", "</TourneyID>"));
        const wxString buyin = getBuyinString(summary);
        // Stored before the state is checked, so hands of a tournament whose summary is not ready
        // can still show the buy-in.
        m_buyins[tid] = buyin;
        if (summaryState(tid) == SUMMARY_STATE_PLACE_FILLED)
        {
            out += "\n";
            out += wxString::Format("** TNYSUM START **[%s]\n", tid);
            out += "name:" + replaced(decodeEntities(cut(summary, "name=", ">")), "\r\n", ", ") + "\n";
            out += "gametype:" + decodeEntities(cut(summary, "<GameType>", "</GameType>")) + "\n";
            out += "date:" + decodeEntities(cut(summary, "<Date>", "</Date>")) + "\n";
            out += buyin + "\n";
            const size_t player = summary.find("<Player ");
            if (player != wxString::npos)
                for (const wxString& piece : vnTokenizeByString(summary.Mid(player), "<Player "))
                    out += "heroplace=\"" + attribute(piece, "position") + "\" prize=\"" + attribute(piece, "value") +
                           "\"\n";
            const wxStringArray places = vnTokenizeByString(cut(summary, "<PlacesPaid>", "</PlacesPaid>"), "Place");
            // Piece 0 is the text in front of the first "Place", so the paid places begin at 1.
            for (int i = 1; i < places.getCount(); ++i)
                out += "place=\"" + attribute(places[i], "position") + "\" prize=\"" + attribute(places[i], "prize") +
                       "\"\n";
            out += "** TNYSUM END **\n\n";
        }
    }
    if (id.empty())
        return out;

    // The game text replaces whatever the summary wrote.
    out.clear();
    wxString tourneyBuyin;
    // The tourney number is what stands in the last pair of brackets of the table name: "Sunday
    // Cup (12345)" looks up "12345". Without a number or a stored buy-in the header simply leaves
    // it out.
    if (tournament && version != "0")
    {
        const size_t open = table.rfind('(');
        if (open != wxString::npos)
        {
            const size_t close = table.find(')', open + 1);
            const wxString number = close == wxString::npos ? wxString() : table.Mid(open + 1, close - open - 1);
            const auto known = m_buyins.find(number);
            if (!number.empty() && known != m_buyins.end() && !known->second.empty())
                tourneyBuyin = " " + known->second;
        }
    }
    // For table "Oslo", stakes "1|2", limit "NL", type "Normal" and 6 seats, a real-money dollar
    // game gives "** Oslo [Hold 'em] (1|2 NL - $ Normal seats:6 ) Real Money". The stakes must
    // directly follow the round bracket and be followed by a blank, because the big blind step may
    // replace them by that pattern.
    out += "** Game ID " + id + tourneyBuyin + " Version:" + version + " starting - " + date + "\n** " + table + " [" +
           gameType + "] (" + stakes + " " + betLimit + " - " + (cur.empty() ? wxString() : cur + " ") + tableType +
           seatsText + badBeat + ") " + (realMoney == "true" ? "Real" : "Play") + " Money\n\n";

    // Seats 1 to 10 index the names directly. Entry 0 stays empty and serves the actions that have
    // no seat or one out of range, such as the dealing of the flop.
    std::vector<wxString> names(11);
    for (const wxString& piece : vnTokenizeByString(seats, "/>"))
    {
        const wxString num = attribute(piece, "num");
        wxString alias = attribute(piece, "alias");
        const wxString balance = attribute(piece, "balance");
        wxString endBalance = attribute(piece, "endbalance");
        const wxString dealer = attribute(piece, "dealer");
        const wxString sittingOut = attribute(piece, "sittingout");
        // A carriage return inside the name would break the line-based hand text, so an underscore
        // takes its place.
        if (alias.EndsWith("\r"))
            alias = alias.Mid(0, alias.length() - 1) + "_";
        // An end balance longer than 20 characters is treated as corrupt, and the starting balance
        // is written in its stead.
        if (endBalance.length() > 20)
        {
            logMessage("MPN Feeder", "Bad endchip in hand #" + id);
            endBalance = balance;
        }
        if (num.empty() || alias.empty() || balance.empty())
            continue;
        out += "- " + alias + " sitting in seat " + num + " with " + cur + balance + " at end " + cur + endBalance;
        if (!dealer.empty())
            out += " [Dealer]";
        if (!sittingOut.empty())
            out += " [Sitting out]";
        out += "\n";
        const int seat = toInt(num);
        if (seat >= 1 && seat <= 10)
            names[seat] = alias;
    }
    out += "\n";

    wxStringArray pieces = vnTokenizeByString(gameplay, "<Action ");
    // The first piece is what precedes the first action, usually just white space.
    if (pieces.getCount() > 0 && trimmed(pieces[0]).empty())
        pieces.removeAt(0);
    struct numbered
    {
        int seq;
        size_t index;
    };
    std::vector<numbered> order;
    for (int i = 0; i < pieces.getCount(); ++i)
    {
        const wxString seq = attribute(pieces[i], "seq");
        // The order follows "seq", not the place in the record. An action without one gets the
        // number of pieces as its key, so with 12 pieces it sorts as 12. The sort is stable, so
        // equal keys keep the order of the record; the blind steps below depend on this sequence.
        order.push_back({seq.empty() ? pieces.getCount() : toInt(seq), static_cast<size_t>(i)});
    }
    std::stable_sort(order.begin(), order.end(), [](const numbered& a, const numbered& b) { return a.seq < b.seq; });

    double smallBlind = 0;
    double bigBlind = 0;
    for (const numbered& step : order)
    {
        const wxString& piece = pieces[static_cast<int>(step.index)];
        const wxString type = attribute(piece, "type");
        const int seat = toInt(attribute(piece, "seat"));
        const wxString& name = names[seat >= 1 && seat <= 10 ? seat : 0];
        const wxString val = attribute(piece, "value");
        if (type == "Check")
            out += name + " checked\n";
        else if (type == "Call")
            out += name + " called - " + cur + val + "\n";
        else if (type == "Raise")
            out += name + " raised - " + cur + val + "\n";
        else if (type == "Bet")
            out += name + " bet - " + cur + val + "\n";
        else if (type == "Fold" || type == "FoldnMuck")
            out += name + " folded\n";
        else if (type == "AllIn")
            out += name + " went all-in - " + cur + val + "\n";
        else if (type == "SmallBlind")
        {
            // An all-in ahead of the small blind can only be a player whose ante took the whole
            // stack, so the lines written so far are turned into antes. This has to happen here,
            // before real all-ins are added.
            if (has(out, "went all-in"))
                out = replaced(out, "went all-in", "posted the ante");
            out += name + " posted the small blind - " + cur + val + "\n";
            smallBlind = wxGetAsDouble(val, 0);
        }
        else if (type == "BigBlind")
        {
            out += name + " posted the big blind - " + cur + val + "\n";
            bigBlind = wxGetAsDouble(val, 0);
            if (tournament)
            {
                // Some tournament records give stakes twice the blinds posted. With "100|200" and
                // blinds of 50 and 100, both halves are exactly double, so the header's "(100|200
                // " is rewritten to "(50|100 ". The small blind must have been handled already for
                // the comparison to work.
                const bool bar = has(stakes, "|");
                const int first = bar ? toInt(before(stakes, "|")) : 0;
                const int second = bar ? toInt(after(stakes, "|")) : 0;
                const int sb = static_cast<int>(std::trunc(smallBlind));
                const int bb = static_cast<int>(std::trunc(bigBlind));
                if (first == 2 * sb && second == 2 * bb)
                    out = replaced(out, "(" + stakes + " ", wxString::Format("(%d|%d ", sb, bb));
            }
        }
        else if (type == "PostedToPlay")
            out += name + " posted to play - " + cur + val + "\n";
        else if (type == "Ante")
            out += name + " posted ante - " + cur + val + "\n";
        else if (type == "DealCards")
            out += "** Dealing card to " + name + ": " + formatCards(piece) + "\n";
        else if (type == "DealFlop")
            out += "** Dealing the flop: " + formatCards(piece) + "\n";
        else if (type == "DealTurn")
            out += "** Dealing the turn: " + formatCards(piece) + "\n";
        else if (type == "DealRiver")
            out += "** Dealing the river: " + formatCards(piece) + "\n";
        else if (type == "MuckCards")
            out += name + " mucks: " + formatCards(piece) + "\n";
        else if (type == "ShowCards")
            out += name + " shows: " + formatCards(piece) + "\n";
        else if (type == "FoldnShow")
            out += name + " folded\n" + name + " shows: " + formatCards(piece) + "\n";
        else if (type == "QuickFold")
            out += name + wxString::Format(" quickfolded-pot:%.2f\n", quickPot);
        else if (type == "Disconnect")
            out += name + " was disconnected\n";
        else if (type == "Reconnect")
            out += name + " reconnected\n";
        else if (type == "MoneyReturned")
            out += name + " returned - " + cur + val + "\n";
        else if (type == "Win")
        {
            // One win action can list several seats, and each becomes its own line. Pot "0" is the
            // main pot; another value is written as a side pot number. The seat range check keeps
            // the index inside the names.
            const size_t first = piece.find("<Seat ");
            if (first != wxString::npos)
                for (const wxString& part : vnTokenizeByString(piece.Mid(first + 6), "<Seat "))
                {
                    const int num = toInt(attribute(part, "num"));
                    if (num < 1 || num > 10)
                        continue;
                    const wxString pot = attribute(part, "pot");
                    const wxString amount = attribute(part, "amount");
                    if (pot != "0")
                        out += names[num] + " wins " + cur + amount + " from side pot " + pot + "\n";
                    else
                        out += names[num] + " wins " + cur + amount + " from the main pot\n";
                }
        }
        else if (type == "Chat")
        {
        }
        else if (type == "BadBeatContribution")
            out += name + " contributed to the BBJ - " + cur + val + "\n";
        else if (!trimmed(type).empty())
            logMessage(kComponent, "Unknown action: " + piece + " (Hand #" + id + ")");
    }
    out += "\nEnd of game " + id + "\n\n";
    return out;
}

// Converts the complete games in the text and hands back what follows the last of them in "last".
// A game whose end tag has not arrived yet stops the loop and stays in that rest, so the caller
// can append more and try again. With no complete game the whole text comes back.
wxString MicroGamingHandHistoryFeeder::xmlFileParse(const wxString& text, wxString& last)
{
    wxString out;
    size_t from = 0;
    size_t consumed = wxString::npos;
    for (;;)
    {
        const size_t open = text.find("<Game ", from);
        if (open == wxString::npos)
            break;
        const size_t close = text.find("</Game>", open + 6);
        if (close == wxString::npos || close == open + 6)
            break;
        // parseXML searches for the tags themselves, so they are put back around the inner text.
        out += parseXML("<Game " + text.Mid(open + 6, close - open - 6) + "</Game>");
        from = close + 7;
        consumed = from;
    }
    last = consumed == wxString::npos ? text : text.Mid(consumed);
    return out;
}

// ---- The feeder ------------------------------------------------------------------------

bool MicroGamingHandHistoryFeeder::loadFile(const wxString& path, bool wholeFile, wxString& error)
{
    if (path.Lower().EndsWith(".dat"))
    {
        m_mode = MODE_STORE;
        // "games.dat" is copied to "games.00000001.xat" by the first feeder; the running number
        // keeps feeders in the same process from sharing a copy.
        m_copyPath = path.Mid(0, path.length() - 4) + wxString::Format(".%08X.xat", ++g_feederNumber);
        // Makes canProcessNow ask for rows at once, without waiting for the store to change. Seen
        // hands and summary states are cleared because they belong to the store read before.
        m_rowsPending = true;
        m_seenHands.clear();
        m_summaryStates.clear();
        m_storeName = path;
        m_snapshot = std::make_unique<StoreSnapshot>(m_storeName, m_copyPath, kComponent, kGiveUpMs, kWaitMessage,
                                                     m_clock);
        m_storeTime = m_snapshot->storeTime();
    }
    else
    {
        m_mode = has(wxReadFile(path, 32), "----PRIMA.DAT----") ? MODE_XML : MODE_TEXT;
        m_xmlBuffer.clear();
    }
    const bool loaded = HandHistoryFeederText::loadFile(path, wholeFile, error);
    if (m_mode == MODE_STORE)
    {
        // The store is the client's live database, so it must be neither moved nor removed after
        // reading.
        moveProcessed(false);
        m_removeProcessed = false;
    }
    return loaded;
}

wxString MicroGamingHandHistoryFeeder::getInfoProgress()
{
    return m_mode == MODE_STORE ? wxString() : HandHistoryFeederText::getInfoProgress();
}

bool MicroGamingHandHistoryFeeder::isComplete()
{
    if (m_rowsPending)
        return false;
    // A store is complete only until it is written again: a time newer than that of the last
    // refresh reopens it. Negative times are left out of the comparison.
    if (m_mode == MODE_STORE && m_snapshot && m_storeTime >= 0)
    {
        const int64_t now = m_snapshot->storeTime();
        if (now >= 0 && now > m_storeTime)
            return false;
    }
    return HandHistoryFeederText::isComplete();
}

bool MicroGamingHandHistoryFeeder::canProcessNow()
{
    if (m_rowsPending)
    {
        // More is asked for only when the delivered text has been used up, which keeps one batch
        // at a time in memory.
        if (m_pos >= m_data.length())
            m_needMore = true;
        return true;
    }
    if (m_mode == MODE_STORE && m_snapshot && m_snapshot->storeTime() > m_storeTime)
    {
        if (m_pos >= m_data.length())
            m_needMore = true;
        return true;
    }
    return HandHistoryFeederText::canProcessNow();
}

bool MicroGamingHandHistoryFeeder::atLastHand(bool duplicate)
{
    return m_mode == MODE_STORE ? !duplicate : HandHistoryFeederText::atLastHand(duplicate);
}

wxString MicroGamingHandHistoryFeeder::readMore()
{
    if (m_mode == MODE_TEXT)
        return HandHistoryFeederText::readMore();
    if (m_mode == MODE_XML)
    {
        // A read may end in the middle of a game, so the unfinished rest is kept and joined with
        // the next read.
        m_xmlBuffer += HandHistoryFeederText::readMore();
        wxString last;
        const wxString out = xmlFileParse(m_xmlBuffer, last);
        m_xmlBuffer = last;
        return out;
    }
    // The raw bytes of the database are of no use as text; the position moves to the end so that
    // they count as read, while the hands come through SQL.
    if (m_file.IsOpened())
        m_file.SeekEnd();
    // A read that fails asks for nothing more: the store is read again once it changes.
    m_needMore = false;
    return readStore();
}

void MicroGamingHandHistoryFeeder::endRefresh()
{
    // Closes the connection before deleting its file. The empty m_copy is also what tells
    // readStore to start a new refresh next time.
    m_copy.reset();
    m_queue.clear();
    m_queueNext = 0;
    if (m_snapshot && !m_snapshot->removeCopy())
        logMessage(kComponent, "Unable to remove temporary db file: " + m_copyPath);
}

bool MicroGamingHandHistoryFeeder::openRefresh()
{
    // A failed refresh leaves no rows pending: the file counts as read (with the error
    // logged) until the store changes again.
    m_rowsPending = false;
    m_snapshot->waitQuiet();
    // Taken before the copy is made: a write that lands during or after copying gives the store a
    // later time, and so brings about another refresh.
    m_storeTime = m_snapshot->storeTime();
    // A copy left from an earlier refresh has to be gone first; if it cannot be removed, the
    // refresh is given up.
    if (!m_snapshot->removeCopy())
    {
        logMessage(kComponent, "Unable to remove temporary db file: " + m_copyPath);
        return false;
    }
    wxString error;
    if (!m_snapshot->take(error))
    {
        logMessage(kComponent, "Unable to create temporary db file: " + m_copyPath);
        return false;
    }
    m_copy = std::make_unique<SQLiteConnection>();
    if (!m_copy->connect(m_copyPath, error, false))
    {
        logMessage(kComponent, "Unable to load temporary dat file: " + m_copyPath);
        endRefresh();
        return false;
    }
    // The copy is the feeder's own: an index on the hand ids keeps each hand's look-up short
    // in a store that has none (a failure only makes the look-ups slower).
    wxString ignored;
    m_copy->execute("CREATE INDEX IF NOT EXISTS vn_hand_ids ON HandHistory (HandID);", ignored, nullptr);
    // The ids are handled as text from here on, while the sorting still uses the column itself.
    SmartPointer<ResultSet> rows =
        m_copy->execute("SELECT CAST(HandID AS TEXT) FROM HandHistory ORDER BY HandID ASC;", error, nullptr);
    if (!rows)
    {
        logMessage(kComponent, "Unable to load hand histories from dat file: " + error);
        endRefresh();
        return false;
    }
    m_queue.clear();
    m_queueNext = 0;
    m_snapshotRows = 0;
    while (rows->next())
    {
        // Counts every row of the copy, seen or not, and serves the log line in readStore.
        ++m_snapshotRows;
        const wxString id = rows->getString(0);
        if (!m_seenHands.count(id))
            m_queue.push_back(id);
    }
    return true;
}

wxString MicroGamingHandHistoryFeeder::readStore()
{
    if (!m_snapshot)
        return wxString();
    // The copy stays open between the batches of one refresh, so a new one is taken only after
    // endRefresh has closed the last.
    if (!m_copy && !openRefresh())
        return wxString();

    std::vector<wxString> batch;
    while (m_queueNext < m_queue.size() && batch.size() < static_cast<size_t>(BATCH_SIZE))
    {
        const wxString& id = m_queue[m_queueNext++];
        // An id counts as seen once it enters a batch, and the insert also drops an id that the
        // queue holds twice.
        if (m_seenHands.insert(id).second)
            batch.push_back(id);
    }
    m_rowsPending = m_queueNext < m_queue.size();

    std::vector<wxString> hands;
    wxString error;
    for (const wxString& id : batch)
    {
        SmartPointer<ResultSet> row =
            bound(*m_copy, "SELECT XMLDump, TableName FROM HandHistory WHERE HandID = ?;", id, error);
        if (!row || !row->next())
            continue;
        const wxString tableName = row->getString(1);
        // Hands at tables whose name begins with "Blaze - " are left out of the output.
        if (starts(tableName, "Blaze - "))
            continue;
        // Puts the table name just inside the closing tag, where parseXML finds it as a fallback
        // for unusable names.
        hands.push_back(replaced(row->getString(0), "</Game>", "<TableNameCol>" + tableName + "</TableNameCol></Game>"));
    }
    logMessage(kComponent, wxString::Format("XML Hands returned: %d (out of %d)", static_cast<int>(hands.size()),
                                            static_cast<int>(m_snapshotRows)));
    // The next batch is asked for once this one has been delivered (canProcessNow): asked
    // for at once, every batch would be read into the buffer behind the one before.

    std::vector<wxString> summaries;
    // Summaries are read only together with hands, because their dates are taken from the hands of
    // the same batch.
    if (!hands.empty())
    {
        summaries = readTournamentSummaries();
        dateSummaries(summaries, hands);
    }
    wxString out;
    // Summaries go first, both in the text and in the work: each one stores its buy-in before a
    // hand of that tournament looks for it.
    for (const wxString& summary : summaries)
        out += parseXML(summary);
    for (const wxString& hand : hands)
        out += parseXML(hand);
    if (!m_rowsPending)
        endRefresh();
    return out;
}

// Needs the open copy. Returns a record for each tournament that is new or has moved on from
// waiting, and updates the states that parseXML checks afterwards.
std::vector<wxString> MicroGamingHandHistoryFeeder::readTournamentSummaries()
{
    std::vector<wxString> records;
    wxString error;
    wxString sql;
    // Stores name this table in either of two spellings; the definition found here also decides
    // the spelling of the id column. A store with neither table simply has no summaries.
    for (const char* name : {"TournanmentInfo", "TournamentInfo"})
    {
        SmartPointer<ResultSet> rows = bound(*m_copy, "SELECT sql FROM sqlite_master WHERE type='table' AND name=?;",
                                             name, error);
        if (rows && rows->next())
        {
            sql = rows->getString(0);
            break;
        }
    }
    if (sql.empty())
        return records;
    wxString table = "TournanmentInfo";
    wxString idColumn = "TournanmentID";
    if (has(sql, "TournamentID"))
    {
        table = "TournamentInfo";
        idColumn = "TournamentID";
    }
    SmartPointer<ResultSet> rows = m_copy->execute(
        "SELECT CAST(" + idColumn + " AS TEXT) FROM " + table + " ORDER BY " + idColumn + " ASC;", error, nullptr);
    if (!rows)
        return records;
    std::vector<wxString> ids;
    int total = 0;
    while (rows->next())
    {
        ++total;
        const wxString id = rows->getString(0);
        const wxString state = summaryState(id);
        // Finished summaries are passed over before the batch limit applies, so they do not use up
        // places in it.
        if (!state.empty() && state != SUMMARY_STATE_WAITING_FOR_START)
            continue;
        ids.push_back(id);
        if (ids.size() >= static_cast<size_t>(BATCH_SIZE))
        {
            rows->next();
            break;
        }
    }
    const wxString query = "SELECT TournamentInfoXML, PlayerInfoXML, GameType, TournamentDate FROM " + table +
                           " WHERE " + idColumn + " = ?;";
    for (const wxString& id : ids)
    {
        SmartPointer<ResultSet> row = bound(*m_copy, query, id, error);
        if (!row || !row->next())
        {
            // An empty record does no harm further on: dateSummaries finds no state for it and
            // parseXML returns no text.
            records.push_back(wxString());
            continue;
        }
        const wxString players = row->getString(1);
        const wxString state = summaryState(id);
        if (players == "Awaiting Tournament Start")
        {
            // A tournament still waiting was reported earlier and is skipped. Once its player text
            // changes, the other branch marks it ready and it is returned a second time, now with
            // the places.
            if (state == SUMMARY_STATE_WAITING_FOR_START)
                continue;
            m_summaryStates[id] = SUMMARY_STATE_WAITING_FOR_START;
        }
        else
        {
            if (state == SUMMARY_STATE_PLACE_FILLED)
                continue;
            m_summaryStates[id] = SUMMARY_STATE_PLACE_FILLED;
        }
        wxString record = "<TournamentSummary>\n<TourneyID>" + id + "</TourneyID>" + row->getString(0) + players +
                          "<GameType>" + row->getString(2) + "</GameType></TournamentSummary>\n";
        // Byte 0x80, the euro sign in Windows-1252, turns into this Cyrillic letter when read as
        // Windows-1251, so it is changed back before the buy-in is parsed.
        record = replaced(record, wxString(wxUniChar(0x0402)), m_euro);
        records.push_back(record);
    }
    logMessage(kComponent, wxString::Format("XML Summaries returned: %d (out of %d)", static_cast<int>(records.size()),
                                            total));
    return records;
}

void MicroGamingHandHistoryFeeder::dateSummaries(std::vector<wxString>& summaries, const std::vector<wxString>& hands)
{
    // Runs from the back so that erasing a record does not shift those still to be visited.
    for (size_t i = summaries.size(); i-- > 0;)
    {
        wxString& record = summaries[i];
        if (record.EndsWith("</Date></TournamentSummary>\n"))
            continue;
        const wxString tid = cut(record, "<TourneyID>", "</TourneyID>");
        if (summaryState(tid).empty())
            continue;
        wxString date;
        bool found = false;
        // The first tournament hand of the batch that contains the tourney id anywhere in its text
        // supplies the date.
        for (const wxString& hand : hands)
            if (attribute(hand, "istournament") == "1" && has(hand, tid))
            {
                date = attribute(hand, "date");
                found = true;
                break;
            }
        if (found)
            record = replaced(record, "</TournamentSummary>", "<Date>" + date + "</Date></TournamentSummary>");
        else
        {
            // Without a matching hand there is no date, so the record is dropped and its state
            // emptied. The next call of readTournamentSummaries then picks the tournament up
            // again, and it is written once a batch holds one of its hands.
            m_summaryStates[tid].clear();
            summaries.erase(summaries.begin() + static_cast<long>(i));
        }
    }
}
