// PokerStars tournament lists ("Tournaments played by '...'"), exported by the lobby as an
// HTML table or as comma-separated text. The CSV lines are rewritten as the HTML rows, so
// one reader serves both. The first pass stores every row and numbers the entries of a
// tournament played more than once; the first empty line after that feeds the stored
// rows back, one per line read, and each becomes one tournament summary of the player.
#include <cmath>

#include "Core/StringFunctions.h"
#include "Core/TextHelpers.h"
#include "Core/Time.h"
#include "Database/Lookups/CurrencyManager.h"
#include "Sites/PokerStars/PokerStarsHandHistory.h"
#include "Sites/PokerStars/PokerStarsServices.h"
#include "Sites/PokerStars/PokerStarsText.h"

using PokerStarsText::has;
using PokerStarsText::startsWith;

namespace
{
const double kCent = 0.001;
// The number reader moves every value a hair away from zero; a cell of exactly one tenth
// of a cent must still count as nothing.
const double kAboveCent = kCent + 1e-9;

// A CSV data row opens with a date such as "1/23/2021" or "12/31/2021".
bool isCsvDataRow(const wxString& line)
{
    if (line.length() < 51)
        return false;
    return (line[1] == '/' && line[4] == '/') || (line[2] == '/' && line[5] == '/');
}

// The title's player name, without the markup the HTML form puts around it.
wxString withoutTags(const wxString& text)
{
    wxString out;
    bool tag = false;
    for (wxUniChar c : text)
    {
        if (c == '<')
            tag = true;
        else if (c == '>')
            tag = false;
        else if (!tag)
            out += c;
    }
    return out;
}

int countOf(const wxString& text, wxUniChar c)
{
    int n = 0;
    for (wxUniChar x : text)
        if (x == c)
            ++n;
    return n;
}
}

void PokerStarsHandHistory::processBulkCsvFile(const wxString& line)
{
    if (has(line, "played by"))
    {
        processBulkHtmFile(line);
        return;
    }
    if (startsWith(line, "Date"))
    {
        m_bulkColumns.release();
        const wxStringArray titles = wxTokenize(line, ",", false);
        for (wxString title : titles)
        {
            title.Trim(true).Trim(false);
            m_bulkColumns.add(title);
        }
        return;
    }
    if (isCsvDataRow(line))
    {
        // A quoted cell holding commas stays one cell: its commas travel as "^" until the
        // row is cut into cells.
        wxString text = line;
        const wxStringArray quoted = vnTokenizeBetween(line, ",\"", "\",", false);
        for (const wxString& cell : quoted)
            if (cell.Contains(","))
                text.Replace("\"" + cell + "\"", wxReplace(cell, ",", "^"));
        int n = countOf(text, ',');
        wxString row = "<tr id=''><td>" + wxReplace(text, ",", "</td><td>") + "</td>";
        row = wxReplace(row, "^", ",");
        while (n + 1 < m_bulkColumns.getCount())
        {
            row += "<td></td>";
            ++n;
        }
        row += "</tr>";
        processBulkHtmFile(row);
        return;
    }
    if (startsWith(line, "<tr") || line.empty())
        processBulkHtmFile(line);
}

void PokerStarsHandHistory::processBulkHtmFile(const wxString& line)
{
    if (line.empty() && m_pendingRows.getCount() > 0 && m_bulkFirstPass)
    {
        HandHistory::reset();
        m_bulkFirstPass = false;
    }

    if (!m_auditPlayer.empty() && m_bulkColumns.getCount() > 0 && startsWith(line, "<tr id="))
    {
        // The lobby may write all rows of the table on one line: each is read on its own.
        int from = 0;
        while (from >= 0)
        {
            const int next = wxFind(line, "<tr id=", from + 1);
            bulkRow(next < 0 ? line.substr(static_cast<size_t>(from))
                             : line.substr(static_cast<size_t>(from), static_cast<size_t>(next - from)));
            from = next;
        }
    }
    else if (m_auditPlayer.empty() && has(line, "played by "))
    {
        m_auditPlayer = withoutTags(wxGetBetween(line, "'", "'", 0, 0));
        m_bulkSng = !has(line, "Regular");
    }
    else if (has(line, "<th>"))
        m_bulkColumns.add(wxGetBetween(line, "<th>", "</th>", 0, 0));

    // Second pass: the next stored row is the next line read.
    if (!m_bulkFirstPass && m_pendingRows.getCount() > 0)
    {
        const wxString next = m_pendingRows[0];
        m_pendingRows.removeAt(0);
        pushLine(next, true, true);
    }
}

void PokerStarsHandHistory::bulkRow(const wxString& line)
{
    m_buyin.clear();
    m_fee.clear();
    m_tourneyNumber.clear();
    wxString currency;
    int place = 0;
    int entries = 0;
    double winnings = 0.0;
    int rebuys = 0;

    const wxStringArray cells = vnTokenizeBetween(line, "<td", "</td>", false);
    if (cells.getCount() != m_bulkColumns.getCount())
    {
        reportRowError("htm file row mismatch:" + line);
        return;
    }

    for (int i = 0; i < cells.getCount(); ++i)
    {
        const wxString value = cells[i].AfterFirst('>');
        const wxString& title = m_bulkColumns[i];
        if (title == "Date/Time")
            m_handTime = Time::LegacyParseDate(value, false);
        else if (title == "Tourney")
            m_tourneyNumber = value;
        else if (title == "Name")
            m_tableName = value;
        else if (title == "Game")
        {
            m_gameName = value;
            if (!m_bulkFirstPass && !has(value, "Hold'em") && !has(value, "Omaha"))
                onWarning("Unsupported Game Type:" + value, false);
        }
        else if (title == "Currency")
        {
            currency = value;
            if (currency.empty())
            {
                if (has(line, "Freeroll"))
                    currency = "USD";
                else
                    reportRowError("Currency Error:" + line);
            }
        }
        else if (title == "Buy-In")
            m_buyin = (value == "Freeroll" || has(value, "FPP")) ? wxString("0") : value;
        else if (title.StartsWith("ReBuys"))
        {
            const double r = wxGetAsDouble(value, 0.0);
            if (r > kAboveCent)
            {
                // The cell is money; a freeroll's rebuys cannot be counted by price, so
                // the cell counts as one rebuy.
                const double price = wxGetAsDouble(m_buyin, 0.0);
                rebuys = price > kCent ? static_cast<int>(std::trunc((r + 0.00001) / price)) : 1;
            }
        }
        else if (title == "Rake")
            m_fee = value;
        else if (title == "Place")
            place = wxGetAsInt(value, 10, 0);
        else if (title == "Entries")
            entries = wxGetAsInt(value, 10, 0);
        else if (title == "Prize")
        {
            wxString prize = value;
            prize.Trim(true);
            winnings += wxGetAsDouble(prize, 0.0);
        }
        else if (title == "Bounty Awarded")
        {
            const double bounty = wxGetAsDouble(value, 0.0);
            if (bounty > kAboveCent)
                winnings += bounty;
        }
    }

    wxString speed = "N";
    wxString flags;
    int seats = 9;
    int tables = 0;
    int tourneyType = 0;
    if (!m_bulkFirstPass)
    {
        const wxString& name = m_tableName;
        if (m_bulkSng)
            flags += "S";
        if (name.Contains("Fifty50"))
            flags += "F";
        if (name.Contains(" KO"))
            flags += "B";
        if (rebuys > 0 || name.Contains("+R"))
            flags += "R";
        if (has(line, "Hyper"))
            speed = "H";
        else if (has(line, "Turbo"))
            speed = "T";
        if (entries == 6 || name.Contains("6-Max"))
            seats = 6;
        else if (entries == 2 || name.Contains("2-Max"))
            seats = 2;
        tables = vnxGetTableCount(entries, seats);
        tourneyType = lookupTourneyType(name.Contains("PL") ? "Pot Limit" : "No Limit");
    }

    if (m_bulkFirstPass)
    {
        if (m_pendingRows.getCount() == 0)
            m_bulkEntries.clear();
        // The entries of a tournament played more than once are numbered -E1, -E2, ...
        wxString number = m_tourneyNumber;
        auto it = m_bulkEntries.find(number);
        if (it == m_bulkEntries.end())
            m_bulkEntries[number] = {1, m_bulkTourneyNumbers.getCount()};
        else
        {
            const int k = ++it->second.first;
            if (k == 2 && it->second.second < m_bulkTourneyNumbers.getCount())
                m_bulkTourneyNumbers[it->second.second] = number + "-E1";
            number += wxString::Format("-E%d", k);
        }
        m_bulkTourneyNumbers.add(number);
        m_pendingRows.add(line);
        const int stored = m_pendingRows.getCount();
        if (stored % 100 == 0)
            PokerStarsServices::statusMessage(1, wxString::Format("Lines Processed:%d...", stored));
        return;
    }

    if (m_bulkTourneyNumbers.getCount() > 0)
    {
        m_tourneyNumber = m_bulkTourneyNumbers[0];
        m_bulkTourneyNumbers.removeAt(0);
    }
    if (m_tourneyNumber.Contains("-E"))
        flags += "m";

    wxString game = "Omaha Hi";
    if (m_gameName.Contains("Hold'em"))
        game = "Holdem";
    else if (m_gameName.Contains("Omaha H/L"))
        game = "Omaha Hi/Lo";
    const wxString symbol = CurrencyManager::getSymbol(currency);

    onTnySumBegin(m_tourneyNumber, false, false, false, true, false);
    onTnySumWhen(m_handTime, m_handTime);
    onTnySumTableTypeInfo(tables, seats, speed, flags);
    onTnySumTourneyType(tourneyType, game);
    onTnySumBuyin(symbol + m_buyin, symbol + m_fee, false);
    onTnySumPlayerCount(entries);
    onTnySumPlace(m_auditPlayer, place, winnings, false, 0, false);
    if (rebuys != 0)
    {
        const double price = wxGetAsDouble(m_buyin, 0.0);
        onTnySumRebuy(price);
        onTnySumRebuys(m_auditPlayer, rebuys, price * rebuys, 0.0, false);
    }
    onTnySumEnd();
}
