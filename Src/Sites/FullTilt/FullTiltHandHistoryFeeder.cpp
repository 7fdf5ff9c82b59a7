/*
 * Turns each piece read from a file into text the hand parser can take line by line. Plain
 * histories pass through, with doubled line feeds halved where the first piece shows them. Tables
 * whose cells are parted by "^" are instead rewritten as tournament summaries. readMore() drives
 * this: the first marker row it meets fixes m_fileMode, processCsv() then cuts the rows, and
 * createSummaryFromXlsData() writes the text. Rows cut at a piece's end, the rows collected per
 * tournament and the owner's name live in members between calls, so pieces must arrive in file
 * order.
 */
#include "Sites/FullTilt/FullTiltHandHistoryFeeder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include <wx/datetime.h>

#include "Core/Exception.h"
#include "Core/Log.h"
#include "Core/Settings/ImportOptions.h"
#include "Core/Settings/Options.h"
#include "Core/StringFunctions.h"
#include "Database/ConnectionManager.h"
#include "Database/Lookups/CurrencyConversions.h"
#include "Database/Lookups/LookupManager.h"
#include "Database/Query/QueryHooks.h"
#include "HandHistory/Input/HandHistory.h"
#include "Players/Player.h"
#include "Sites/Common/SiteText.h"

using namespace SiteText;

namespace
{
constexpr int kSiteId = 300;
// The long marker begins with the short one, so it has to be tested first, together with its line
// feed; otherwise a 16-column report would be taken for a 15-column one.
const wxString kLongMarker = "^^^^^^^^^^^^^^^^^";
const wxString kShortMarker = "^^^^^^^^^^^^^";
const wxString kAccountMarker = "^^^^^^^\n^^^^^Transaction^Balances";

// The cells of a row cut at "^"; an empty last cell after a final "^" does not count.
std::vector<wxString> cells(const wxString& row)
{
    std::vector<wxString> out;
    size_t from = 0;
    for (;;)
    {
        const size_t at = row.find('^', from);
        if (at == wxString::npos)
        {
            out.push_back(row.Mid(from));
            break;
        }
        out.push_back(row.Mid(from, at - from));
        from = at + 1;
    }
    // Just one empty cell goes: "a^b^" gives two cells, and "a^^" also gives two, the second
    // empty. An empty row still gives one empty cell. The callers tell row kinds apart by these
    // counts.
    if (out.size() > 1 && out.back().empty())
        out.pop_back();
    return out;
}

// The lines of the text cut at "\n", empty ones dropped (carriage returns go too).
std::vector<wxString> lines(const wxString& text)
{
    std::vector<wxString> out;
    size_t from = 0;
    // With "<=" a text that ends in a line feed gets one more pass, which finds an empty line and
    // drops it; "from" then lies beyond the length and ends the loop.
    while (from <= text.length())
    {
        size_t at = text.find('\n', from);
        if (at == wxString::npos)
            at = text.length();
        wxString line = text.Mid(from, at - from);
        // The carriage return goes before the test for emptiness, so a line holding nothing else
        // is dropped too.
        if (line.EndsWith("\r"))
            line.RemoveLast();
        if (!line.empty())
            out.push_back(line);
        from = at + 1;
    }
    return out;
}

// Writes the limit as words, as in "Hold'em-NL" to "Hold'em No Limit". A name without one of the
// three endings comes back unchanged.
wxString gameText(wxString game)
{
    game.Replace("-NL", " No Limit");
    game.Replace("-PL", " Pot Limit");
    game.Replace("-FL", " Fixed Limit");
    return game;
}

double dollars(const wxString& text)
{
    return convertCurrencyToDollars(text);
}
}

FullTiltHandHistoryFeeder::FullTiltHandHistoryFeeder()
    : HandHistoryFeederText(FLAG_DETECT_UTF8 | FLAG_DETECT_UTF16)
    , m_defaultTables(Options::getInteger("TournamentDetect", "DefaultTables", 0))
{
}

FullTiltHandHistoryFeeder::~FullTiltHandHistoryFeeder() = default;

// A chunk that cannot be decoded does not make the load fail: the result is true and m_unreadable
// is set, because no parser is at hand here. process() passes the warning on.
bool FullTiltHandHistoryFeeder::loadFile(const wxString& path, bool wholeFile, wxString& error)
{
    try
    {
        return HandHistoryFeederText::loadFile(path, wholeFile, error);
    }
    catch (const Exception&)
    {
        // The feeder is past the chunk it could not read; the parser hears of it with the
        // first line it is given (stray bytes at the file's end only go to the log).
        if (atFileEnd())
            logMessage("Full Tilt", "Stray bytes at the end of the file left out: " + path);
        else
            m_unreadable = true;
        return true;
    }
}

int FullTiltHandHistoryFeeder::process(HandHistory* parser)
{
    int result = 0;
    try
    {
        result = HandHistoryFeederText::process(parser);
    }
    catch (const Exception&)
    {
        // A stray byte after the last character of a UTF-16 file (the client wrote an odd
        // number of bytes) holds no text: only the log hears of it.
        if (atFileEnd())
            logMessage("Full Tilt", "Stray bytes at the end of the file left out: " + getFileName());
        else
            m_unreadable = true;
    }
    // m_reported keeps this to one warning however many chunks fail. Without a parser neither flag
    // changes, so the warning waits for a later call that has one.
    if (m_unreadable && !m_reported && parser)
    {
        m_reported = true;
        parser->onFileWarningNonCritical("Part of the file could not be read as text and was skipped: " + getFileName());
    }
    return result;
}

// Judges by the first line feed alone. A hand header counts as double spaced when an empty line
// parts it from its first "Seat " line. A piece with no line feed gives false.
bool FullTiltHandHistoryFeeder::isDoubleSpaced(const wxString& firstChunk)
{
    wxString text = firstChunk;
    // With the carriage returns gone, "\r\n\r\n" and "\n\n" compare alike.
    text.Replace("\r", wxString());
    if (!text.empty() && text[0] == wxUniChar(0xFEFF))
        text.erase(0, 1);
    const size_t feed = text.find('\n');
    if (feed == wxString::npos)
        return false;
    const wxString first = text.Mid(0, feed);
    if (first.Find("Game #") != wxNOT_FOUND)
        return text.compare(feed, 7, "\n\nSeat ") == 0;
    // A tournament summary: its header, one empty line, then its first detail line.
    if (first.Find(" Tournament ") == wxNOT_FOUND)
        return false;
    // Exactly one empty line must follow the header, and a further character must be there to
    // prove it; two or more empty lines do not count.
    return text.compare(feed, 2, "\n\n") == 0 && text.length() > feed + 2 && text[feed + 2] != '\n';
}

// "run" belongs to the caller and counts the line feeds met since the last other character. It
// must be kept from piece to piece, or a run split between two pieces would be halved wrongly. For
// example "a\n\nb\n\n\n\nc" becomes "a\nb\n\nc".
wxString FullTiltHandHistoryFeeder::halveLineFeeds(const wxString& text, size_t& run)
{
    wxString out;
    out.reserve(text.length());
    for (const wxUniChar c : text)
    {
        // Dropped without touching "run", so the feeds of "\r\n\r\n" still count as one run of
        // two.
        if (c == '\r')
            continue;
        if (c == '\n')
        {
            // Runs of n line feeds become (n + 1) / 2: one at the run's first, third, ...
            if (run % 2 == 0)
                out += '\n';
            ++run;
            continue;
        }
        run = 0;
        out += c;
    }
    return out;
}

// Returns the next text for the parser, or an empty string when there is none or reading was
// stopped. The line spacing is settled once, on the first piece that is not empty, and holds for
// the rest of the file.
wxString FullTiltHandHistoryFeeder::readMore()
{
    if (m_stopped)
        return wxString();
    wxString piece = HandHistoryFeederText::readMore();
    if (!m_started && !piece.empty())
    {
        m_started = true;
        m_doubleSpaced = isDoubleSpaced(piece);
    }
    if (m_doubleSpaced)
        piece = halveLineFeeds(piece, m_run);

    // Plain text leaves the mode at 0, so later pieces go through these tests as well. Once a
    // table is recognised the mode is fixed and the block is passed over.
    if (m_fileMode == 0)
    {
        bool titled = false;
        int found = 0;
        // The line feed is required because the owner's name is read from the whole title row.
        if ((starts(piece, "Player Tournament Report") || starts(piece, "Player Account History")) && has(piece, "\n"))
        {
            const size_t feed = piece.find('\n');
            // The cells after the title are cut off first. A title "Player Account History for
            // Hero (...)" gives "Hero"; without the bracket, everything after " for " is the name.
            const wxString title = before(piece.Mid(0, feed), "^");
            wxString owner = wxGetBetween(title, " for ", " (", 0, 0);
            if (owner.empty())
                owner = after(title, " for ");
            owner.Trim(true);
            if (!owner.empty())
            {
                titled = true;
                m_accountOwner = owner;
                const bool known = ownerKnown(owner);
                // The title row has to go: the marker tests below look at the start of the piece,
                // and processCsv() counts the rows it skips from the marker row.
                piece.erase(0, feed + 1);
                if (starts(piece, kLongMarker + "\n"))
                    found = 3;
                else if (piece.StartsWith(kAccountMarker))
                    found = 1000;
                else if (piece.StartsWith(kShortMarker))
                    found = 2;
                else
                {
                    stopReading();
                    m_previousPiece = "Error: Invalid File\n";
                    return m_previousPiece;
                }
                // The owner is stored only after a marker row was accepted, so a titled file of
                // another layout leaves no new player behind.
                if (!known)
                {
                    // The import thread: the list is saved, its change signal (the GUI's)
                    // stays quiet.
                    Player::inst()->addPreviousPlayer(owner, kSiteId, false, false, -1);
                    Player::inst()->savePreviousPlayers();
                }
            }
        }
        if (!titled && (starts(piece, kLongMarker + "\n") || piece.StartsWith(kAccountMarker) || piece.StartsWith(kShortMarker)))
            found = piece.StartsWith(kAccountMarker) ? 1000 : 1;
        if (found == 0)
        {
            // Plain text: the last summary gets the blank line that ends it.
            if (atFileEnd())
            {
                // The line that shows a summary may have ended in the piece before, so the last
                // 400 characters of that one are searched along with this one.
                const wxString tail = m_previousPiece.Right(400) + piece;
                if (has(tail, " finished ") || has(tail, "not fully loaded"))
                    piece += "\r\n\n";
            }
            m_previousPiece = piece;
            return piece;
        }
        // Mode 1 is a report without a title, 2 and 3 are titled reports of 15 and 16 columns, and
        // 1000 is an account history with or without a title.
        m_fileMode = titled ? found : (found == 1000 ? 1000 : 1);
    }

    // An empty piece still has to go on in two cases: when the header step of processCsv() has not
    // run yet, and at the end of an account history, where the collected rows must be flushed.
    if (piece.empty() && !m_firstCsvPiece && !(m_fileMode == 1000 && atFileEnd()))
        return wxString();
    wxString result = processCsv(piece);
    // At the end of the file the tournaments that never got a win row are written out, followed by
    // an empty line. A stopped reader adds nothing after its error text.
    if (m_fileMode == 1000 && atFileEnd() && !m_stopped)
        result += flushCsv() + "\r\n\n";
    m_previousPiece = result;
    return result;
}

// Ends the reading for good: the flag makes readMore() return empty strings, and the file position
// moves to the end, which is also noted in m_reopenPos.
void FullTiltHandHistoryFeeder::stopReading()
{
    m_stopped = true;
    if (m_file.IsOpened())
    {
        ::fseeko(m_file.fp(), 0, SEEK_END);
        m_reopenPos = static_cast<int64_t>(::ftello(m_file.fp()));
    }
}

// The active player is compared first, which spares the database lookup. The lookup uses the
// database for played hands, or the active one when none is set. With no database at all the owner
// counts as unknown, and readMore() adds the name to the player list.
bool FullTiltHandHistoryFeeder::ownerKnown(const wxString& owner)
{
    wxString name;
    int siteId = 0;
    if (QueryHooks::getActivePlayer(name, siteId) && siteId == kSiteId && name == owner)
        return true;
    wxString database = ImportOptions::playedHandsDatabase();
    if (database.empty())
        database = ConnectionManager::inst()->getActiveDatabase();
    if (database.empty())
        return false;
    return LookupManager::sm_inst.getPlayerId(database, owner, kSiteId) > 0;
}

// Takes the next piece of a table and returns the summaries its complete rows yield, or an
// "ERROR:" line for the parser to report. The first call also settles the owner and removes the
// rows above the data.
wxString FullTiltHandHistoryFeeder::processCsv(const wxString& input)
{
    wxString piece = input;
    wxString result;
    if (m_firstCsvPiece)
    {
        m_firstCsvPiece = false;
        if (m_fileMode == 1)
        {
            wxString name;
            int siteId = 0;
            m_accountOwner.clear();
            if (QueryHooks::getActivePlayer(name, siteId))
            {
                // The summaries need a name at this site: the active player's own when that player
                // belongs here, otherwise the first alias that does and is not empty.
                if (siteId == kSiteId)
                    m_accountOwner = name;
                else
                    for (const Player::player_site& alias : Player::inst()->getAliasedPlayers(siteId, name))
                        if (alias.id_site == kSiteId && !alias.name.empty())
                        {
                            m_accountOwner = alias.name;
                            break;
                        }
            }
            if (m_accountOwner.empty())
            {
                stopReading();
                return "ERROR: The active player must be defined as a Full Tilt player, or contain an aliased Full "
                       "Tilt player in order to import Full Tilt xls files.\n";
            }
        }
        if (m_fileMode == 1000)
            result = "WARNING: Automated tournament summary xls files have limited data. For better results request "
                     "emailed histories and summaries from FTP support.\r\n";
        // The marker row and the column names (and the account history's second marker row).
        // The site's own export pads its rows with the empty cells of merged ones and puts
        // more rows before the column names: the rows up to those names go, and the cells
        // are found under their names.
        const int names = m_fileMode == 1000 ? -1 : static_cast<int>(piece.find("SNG^tournament key^"));
        // True only when the names start a row and at least one more row lies between them and the
        // marker row. In the plain layout the first line feed sits directly before the names, at
        // names - 1, so the test fails and rows are skipped by count instead.
        if (names > 0 && piece[static_cast<size_t>(names) - 1] == '\n' && piece.find('\n') < static_cast<size_t>(names) - 1)
        {
            const size_t feed = piece.find('\n', static_cast<size_t>(names));
            mapColumns(cells(piece.Mid(static_cast<size_t>(names), feed == wxString::npos ? wxString::npos
                                                                                           : feed - names)));
            piece = feed == wxString::npos ? wxString() : piece.Mid(feed + 1);
        }
        else
            for (int skip = m_fileMode == 1000 ? 3 : 2; skip > 0; --skip)
            {
                const size_t feed = piece.find('\n');
                piece = feed == wxString::npos ? wxString() : piece.Mid(feed + 1);
            }
        m_pendingLine.clear();
    }
    else
        piece = m_pendingLine + piece;

    std::vector<wxString> rows = lines(piece);
    // The conversion ends the last row without a line feed: at the file's end it is whole.
    if (!piece.EndsWith("\n") && !rows.empty() && !atFileEnd())
    {
        // The last row may be cut in the middle, and half a row would fail the cell count. It is
        // held back and put in front of the next piece.
        m_pendingLine = rows.back();
        rows.pop_back();
    }
    else
        m_pendingLine.clear();

    for (const wxString& row : rows)
    {
        std::vector<wxString> c = cells(row);
        if (m_fileMode != 1000 && !m_columns.empty())
        {
            // Cells under their names; padding rows of empty cells hold nothing.
            if (std::all_of(c.begin(), c.end(), [](const wxString& cell) { return cell.empty(); }))
                continue;
            // A row of one cell, or one starting a table with other columns, ends the report; the
            // remaining rows of the piece are not read.
            if (c.size() == 1 || (!c.empty() && c[0] == "buyin currency"))
                break;
            // The row is rebuilt in the plain report's order with exactly the expected number of
            // cells, so the count test below holds for it. A column that was not found leaves its
            // cell empty.
            std::vector<wxString> placed(m_fileMode == 2 ? 15 : 16);
            for (size_t k = 0; k < placed.size(); ++k)
                if (m_columns[k] >= 0 && static_cast<size_t>(m_columns[k]) < c.size())
                    placed[k] = c[static_cast<size_t>(m_columns[k])];
            c.swap(placed);
        }
        if (m_fileMode != 1000)
        {
            // The arguments below are all strings, so the compiler will not notice a swap. Rebuys
            // (cell 9) are passed before add-ons (cell 8), and the starting chips are the last
            // cell, index 14 or 15.
            const size_t expected = m_fileMode == 2 ? 15 : 16;
            if (c.size() == expected)
                result += createSummaryFromXlsData(c[6], c[12], c[11], c[2], c[0], c[1], gameText(c[5]), c[9], c[8],
                                                   c[expected - 1], c[3], c[4]);
            else if (c.size() == 1 || (c.size() == 13 && c[0] == "buyin currency"))
                break;
            else
                return "ERROR: xls file column count error\n";
            continue;
        }
        if (c.size() != 8)
            return "ERROR: xls file column count error\n";
        // Rows are collected under the tournament number in the brackets of the description, so
        // tournaments whose rows are mixed, or spread over several pieces, stay apart.
        const wxString key = wxGetBetweenReverse(c[3], "(", ")", 0, 0);
        wxString& kept = m_tournamentRows[key];
        kept += "\n" + row;
        // The win row completes a tournament. Clearing its text afterwards keeps flushCsv() from
        // sending the same tournament again.
        if (c[2] == "Tournament Win")
        {
            result += parseCsvLine(kept, false);
            kept.clear();
        }
    }
    return result;
}

// Finds where each wanted cell stands in a padded export. Names left empty in the list are cells
// that processCsv() does not use; they stay at -1.
void FullTiltHandHistoryFeeder::mapColumns(const std::vector<wxString>& names)
{
    // Report cells by meaning and the export's column names; the starting chips are the
    // last cell of the row.
    static const char* const known[] = {"SNG",           "tournament key",
                                        "tournament name", "tournament start datetime",
                                        "tournament end datetime", "game type desc",
                                        "buy in amount",   "",
                                        "addons",          "rebuys",
                                        "",                "position",
                                        "payout amount",   "",
                                        "",                ""};
    m_columns.clear();
    // An empty name is the sign of padding. Without one m_columns stays empty, and processCsv()
    // then reads the cells by position.
    const bool padded = std::any_of(names.begin(), names.end(), [](const wxString& name) { return name.empty(); });
    if (!padded)
        return;
    const size_t count = m_fileMode == 2 ? 15 : 16;
    m_columns.assign(count, -1);
    for (size_t k = 0; k < count; ++k)
    {
        const wxString wanted = k == count - 1 ? wxString("Starting Stack") : wxString(known[k]);
        if (wanted.empty())
            continue;
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i].CmpNoCase(wanted) == 0)
            {
                m_columns[k] = static_cast<int>(i);
                break;
            }
    }
}

// Writes the tournaments still waiting without a win row. The texts are emptied but the entries
// stay in the map, so the loop remains valid and a second call sends nothing twice.
wxString FullTiltHandHistoryFeeder::flushCsv()
{
    wxString result;
    for (auto& entry : m_tournamentRows)
        if (!entry.second.empty())
        {
            result += parseCsvLine(entry.second, true);
            entry.second.clear();
        }
    return result;
}

// Sums up one tournament's rows in the order they were collected. A win row gives the summary at
// once; without one the result is empty, unless atEnd asks for a summary with place 0 and prize 0.
wxString FullTiltHandHistoryFeeder::parseCsvLine(const wxString& rows, bool atEnd)
{
    int rebuys = 0;
    int addons = 0;
    double rebuyTotal = 0;
    double addonTotal = 0;
    wxString start, end, description, sitAndGo, number, game, buyin;
    for (const wxString& row : lines(rows))
    {
        const std::vector<wxString> c = cells(row);
        if (c.size() < 6)
            continue;
        // Spreadsheet day numbers count from 30 December 1899.
        const wxDateTime when(wxGetAsDouble(c[0], 0.0) + 2415019.0);
        const wxString date = when.Format("%Y/%m/%d %H:%M:%S WET");
        // Set on every row, so the end is the time of the last row read: the win, or else the last
        // registration, rebuy or add-on.
        end = date;
        const wxString& kind = c[2];
        if (kind == "Tournament Registration")
        {
            start = date;
            description = c[3];
            number = wxGetBetweenReverse(description, "(", ")", 0, 0);
            sitAndGo = has(description, "Sit & Go") ? "Y" : "N";
            game = gameText(c[4]);
            // The amount is booked as a payment, so its minus sign goes: "-22" becomes "$22".
            buyin = "$" + replaced(c[5], "-", "");
        }
        else if (kind == "Tournament Rebuy" || kind == "Tournament Addon")
        {
            wxString amount = c[5];
            if (amount.StartsWith("-"))
                amount.erase(0, 1);
            if (kind == "Tournament Rebuy")
            {
                ++rebuys;
                rebuyTotal += dollars(amount);
            }
            else
            {
                ++addons;
                addonTotal += dollars(amount);
            }
        }
        else if (kind == "Tournament Win")
        {
            // "Placed 3rd " gives "3rd", and without the suffix "3".
            wxString place = wxGetBetween(c[3], "Placed ", " ", 0, 0);
            for (const char* suffix : {"st", "nd", "rd", "th"})
                place.Replace(suffix, "");
            return createSummaryFromXlsData(splitBuyinFeeViaRebuy(buyin, rebuys, addons, rebuyTotal, addonTotal), c[5],
                                            place, description, sitAndGo, number, game,
                                            wxString::Format("%.2f", rebuyTotal), wxString::Format("%.2f", addonTotal),
                                            "0", start, end);
        }
    }
    if (!atEnd)
        return wxString();
    return createSummaryFromXlsData(splitBuyinFeeViaRebuy(buyin, rebuys, addons, rebuyTotal, addonTotal), "0", "0",
                                    description, sitAndGo, number, game, wxString::Format("%.2f", rebuyTotal),
                                    wxString::Format("%.2f", addonTotal), "0", start, end);
}

// The account history gives the buy-in as one sum. The price of one rebuy, or of one add-on when
// there were no rebuys, is taken as the part without the fee. A buy-in of $22 with two rebuys
// totalling $40 gives 40 / 2 = 20, hence "$20.00+$2.00". With neither, or with a price of zero,
// the buy-in stays whole.
wxString FullTiltHandHistoryFeeder::splitBuyinFeeViaRebuy(const wxString& buyin, int rebuys, int addons,
                                                          double rebuyTotal, double addonTotal)
{
    int count = rebuys;
    double total = rebuyTotal;
    if (count == 0)
    {
        count = addons;
        total = addonTotal;
    }
    if (count == 0)
        return buyin;
    const double price = total / count;
    if (price <= 0)
        return buyin;
    return wxString::Format("$%.2f+$%.2f", price, dollars(buyin) - price);
}

// Writes one tournament as the text of a summary: header, buy-in, rebuys and add-ons, entries,
// times, an empty line, then the owner's place. The number of entrants is not among the arguments
// and has to be estimated.
wxString FullTiltHandHistoryFeeder::createSummaryFromXlsData(const wxString& buyin, const wxString& prize,
                                                             const wxString& place, const wxString& name,
                                                             const wxString& sitAndGo, const wxString& number,
                                                             const wxString& game, const wxString& rebuyTotal,
                                                             const wxString& addonTotal, const wxString& chips,
                                                             const wxString& start, const wxString& end)
{
    const double buyinAmount = dollars(has(buyin, "+") ? before(buyin, "+") : buyin);
    const double prizeAmount = dollars(prize);
    const int placeNumber = wxGetAsInt(place, 10, 0);
    // The estimate is nine players for each default table, but never fewer than the place reached:
    // with 5 tables, place 12 gives 45 and place 60 gives 60.
    int entrants = std::max(9 * m_defaultTables, placeNumber);
    if (has(name, "Heads Up Sit & Go"))
        entrants = 2;
    else if (prizeAmount > 0.001 && buyinAmount > 0.001)
    {
        // The factors are shares of a pool of 6 or 9 buy-ins: 3.9 + 2.1 = 6 and 4.5 + 2.7 + 1.8 =
        // 9. A first prize of $45 on a $10 buy-in is 4.5 times as much, so 9 entrants. The fee
        // must be left out of buyinAmount for this to match.
        auto is = [&](double factor) { return std::fabs(prizeAmount - factor * buyinAmount) < 0.001; };
        if (placeNumber == 1 && is(3.9))
            entrants = 6;
        else if (placeNumber == 1 && is(4.5))
            entrants = 9;
        else if (placeNumber == 2 && is(2.1))
            entrants = 6;
        else if (placeNumber == 2 && is(2.7))
            entrants = 9;
        else if (placeNumber == 3 && is(1.8))
            entrants = 9;
    }

    wxString text = "Full Tilt Poker Tournament Summary " + name + " " + (sitAndGo == "Y" ? "Sit & Go " : "") + "(" +
                    number + ") " + game + "\n";
    text += "Buy-In: " + buyin + "\n";
    if (!rebuyTotal.empty() || !addonTotal.empty())
    {
        // The price of one rebuy is the part before the "+". When that is worth nothing, as in
        // "$0+$5", the part after it is used, and failing that the whole buy-in.
        wxString unit = before(buyin, "+");
        if (dollars(unit) < 0.001)
        {
            unit = after(buyin, "+");
            if (unit.empty())
                unit = buyin;
        }
        const double unitAmount = dollars(unit);
        if (unitAmount > 0.001)
        {
            // The reports give totals, so the count is the total divided by the price. The small
            // addition guards the cut to a whole number: 0.3 / 0.1 comes out just below 3 in
            // floating point and would count as 2.
            const int rebuys = static_cast<int>((dollars(rebuyTotal) + 0.0001) / unitAmount);
            const int addons = static_cast<int>((dollars(addonTotal) + 0.0001) / unitAmount);
            if (rebuys != 0 || addons != 0)
            {
                text += "Add-On: " + unit + "\n";
                text += "Rebuy: " + unit + "\n";
                text += m_accountOwner + " performed " + wxString::Format("%d Rebuys", rebuys) + "\n";
                text += m_accountOwner + " performed " + wxString::Format("%d Add-On", addons) + "\n";
            }
        }
    }
    text += "Buy-In Chips: " + chips + "\n";
    text += wxString::Format("%d Entries", entrants) + "\n";
    text += "Tournament ended: " + end + "\n";
    text += "Tournament started: " + start + "\n";
    text += "\n";
    // A prize written as a bare number gets its dollar mark: the summary reader takes a
    // prize only after one.
    wxString prizeText = prize;
    if (!prizeText.empty() && prizeText[0] >= '0' && prizeText[0] <= '9')
        prizeText = "$" + prizeText;
    text += place + ": " + m_accountOwner + (prizeText.empty() ? wxString() : ", " + prizeText) + "\n";
    // The second line feed leaves an empty line after the summary, which keeps it apart from the
    // next one in the same piece.
    text += m_accountOwner + " finished in " + place + " place\n\n";
    return text;
}
