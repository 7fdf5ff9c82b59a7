// PokerStars audit files: the account statement the lobby exports as comma-separated
// rows. Registrations, finishes, prizes, rebuys, add-ons and knockout bounties become
// tournament summaries of the account's player; what cannot be settled row by row waits
// for the empty lines at the end of the input, each of which reports one tournament.
#include <cmath>
#include <cstdlib>

#include "Core/StringFunctions.h"
#include "Core/TextHelpers.h"
#include "Core/Time.h"
#include "Database/Lookups/CurrencyConversions.h"
#include "Sites/PokerStars/PokerStarsHandHistory.h"
#include "Sites/PokerStars/PokerStarsServices.h"
#include "Sites/PokerStars/PokerStarsText.h"

using PokerStarsText::has;

namespace
{
// A tolerance of a tenth of a cent, used to tell a real amount from zero and to absorb rounding in
// divisions.
const double kCent = 0.001;

// Words of the audit vocabulary by their use.
enum AuditWord
{
    // The numbers are positions in the word lists that auditWord indexes, so they must change
    // together with those lists.
    W_COLUMNS = 0,
    W_WON = 2,
    W_SATELLITE_PRIZE = 3,
    W_TITLE = 4,
    W_PLAYER_BEFORE = 5,
    W_PLAYER_AFTER = 6,
    W_REGISTER = 7,
    W_UNREGISTER = 8,
    W_FINISHED = 9,
    W_FINISHED_REGULAR = 10,
    W_REBUY = 11,
    W_ADDON = 12,
    W_FPP = 13,
    W_SATELLITE_WON = 14,
    W_SATELLITE_WINNER = 15,
    W_BOUNTY_CODE = 16,
    W_BOUNTY = 17,
    W_AMOUNT = 19,
    W_T_MONEY = 20,
    W_W_MONEY = 21,
    W_SHORT = 22,
    W_LONG = 23,
    W_THOUSANDS = 25,
    W_LOTTERY = 26,
};

bool listHas(const Array<wxString>& list, const wxString& text)
{
    for (const wxString& item : list)
        if (item == text)
            return true;
    return false;
}

// `rest` is written before `text` is read again, so the two must be different objects. "123 Daily"
// gives "123" and leaves " Daily"; without a leading digit the result is empty and `rest` is the
// whole text.
wxString leadingDigits(const wxString& text, wxString& rest)
{
    size_t n = 0;
    while (n < text.length() && text[n] >= '0' && text[n] <= '9')
        ++n;
    rest = text.substr(n);
    return text.substr(0, n);
}

// The integer of the attribute NAME="n" of a detection rule; `fallback` without it.
int ruleAttribute(const wxString& rule, const char* name, int fallback)
{
    // The fallback serves only when the name occurs nowhere in the rule; SEATS="6" gives 6.
    const wxString key = wxString(name) + "=\"";
    if (!rule.Contains(name))
        return fallback;
    return wxGetAsInt(wxGetBetween(rule, key, "\"", 0, 0), 10, 0);
}
}

// ---- Vocabulary and field readers -------------------------------------------------------------

const wxString& PokerStarsHandHistory::auditWord(int n) const
{
    // Tournament lists share the reader's members but not the vocabulary: English.
    return m_auditWords[m_fileKind == 2 ? 1 : 0][n];
}

// Tries the word as given, then with its short form replaced by the long one, then its alias, and
// returns the position of the first hit or -1.
int PokerStarsHandHistory::auditFind(const wxString& text, const wxString& word)
{
    const int pos = wxFind(text, word, 0);
    if (pos >= 0)
        return pos;
    // A word without the short form has just the one spelling here, so its alias is not tried
    // either.
    if (!word.Contains(auditWord(W_SHORT)))
        return -1;
    const int longPos = wxFind(text, wxReplace(word, auditWord(W_SHORT), auditWord(W_LONG)), 0);
    if (longPos >= 0)
        return longPos;
    const auto alias = m_auditAliases.find(word);
    if (alias == m_auditAliases.end() || alias->second.empty())
        return -1;
    return wxFind(text, alias->second, 0);
}

bool PokerStarsHandHistory::auditGetTNumDesc(const wxString& row, const wxString& word, wxString& number,
                                             wxString& description)
{
    wxString field = wxGetBetween(row, word, ",", 0, 0);
    if (field.empty() && word.Contains(auditWord(W_SHORT)))
        field = wxGetBetween(row, wxReplace(word, auditWord(W_SHORT), auditWord(W_LONG)), ",", 0, 0);
    if (field.empty())
    {
        const auto alias = m_auditAliases.find(word);
        if (alias != m_auditAliases.end() && !alias->second.empty())
            field = wxGetBetween(row, alias->second, ",", 0, 0);
    }
    // The description keeps its leading blank: "12345 Daily" splits into "12345" and " Daily".
    // auditRegister joins number and description again to find the field that follows, so trimming
    // here would break that search. The result is true even when nothing was found; callers must
    // look at `number`.
    number = leadingDigits(field, description);
    return true;
}

bool PokerStarsHandHistory::auditUnregister(const wxString& number)
{
    for (int i = 0; i < m_pendingRows.getCount(); ++i)
        if (m_pendingRows[i].Contains(number))
        {
            // One call removes one row, so a tournament entered twice keeps its second
            // registration.
            m_pendingRows.removeAt(i);
            return true;
        }
    return false;
}

// Reads the currency column of the row, which may differ from the currency of the buy-in. On
// false, `code` and `symbol` keep what the caller had in them.
bool PokerStarsHandHistory::auditGetCurrency(const wxString& row, wxString& code, wxString& symbol)
{
    if (has(row, ",USD,"))
    {
        code = "USD";
        symbol = "$";
    }
    else if (has(row, ",EUR,"))
    {
        code = "EUR";
        symbol = m_euroSymbol;
    }
    else if (has(row, ",GBP,"))
    {
        code = "GBP";
        symbol = m_poundSymbol;
    }
    else if (has(row, ",INR,"))
    {
        code = "INR";
        symbol = m_rupeeSymbol;
    }
    else
        return false;
    return true;
}

void PokerStarsHandHistory::auditGetBuyinCurrency(const wxString& row, wxString& code, wxString& symbol)
{
    // The empty test is needed because every row contains an empty text. A sign outranks the
    // dollar column: a row with a euro sign and ",USD," gives EUR here but USD in
    // auditGetCurrency, and that difference is what makes auditGetMoney convert.
    auto holds = [&row](const wxString& sign) { return !sign.empty() && row.Contains(sign); };
    if (holds(m_euroSymbol) || has(row, ",EUR,"))
    {
        code = "EUR";
        symbol = m_euroSymbol;
    }
    else if (holds(m_poundSymbol) || has(row, ",GBP,"))
    {
        code = "GBP";
        symbol = m_poundSymbol;
    }
    else if (holds(m_rupeeSymbol) || has(row, ",INR,"))
    {
        code = "INR";
        symbol = m_rupeeSymbol;
    }
    else
    {
        code = "USD";
        symbol = "$";
    }
}

double PokerStarsHandHistory::auditGetMoney(const wxString& row)
{
    // Quoted amounts carry thousands separators and, in Italian files, decimal commas.
    const wxUniChar thousands = auditWord(W_THOUSANDS)[0];
    wxString copy;
    copy.reserve(row.length());
    bool quoted = false;
    // After this loop the commas inside quotes are gone, so splitting at commas keeps the columns
    // in place. The separator is tested first: if it is a comma, "1,234.50" becomes "1234.50"; if
    // it is a dot, "1.234,50" becomes the same.
    for (wxUniChar c : row)
    {
        if (c == '"')
            quoted = !quoted;
        else if (quoted && c == thousands)
            continue;
        else if (quoted && c == ',')
            c = '.';
        copy += c;
    }
    // The buy-in text may hold decimal commas outside quotes, which would shift the later columns:
    // "4,50" becomes "4.50" before the split.
    const wxString buyin = wxGetBetween(copy, "Buy-In:", " ,", 0, 0);
    if (!buyin.empty())
        copy.Replace(buyin, wxReplace(buyin, ",", "."), false);

    const wxStringArray fields = wxTokenize(copy, ",", false);
    if (m_auditAmountColumn < 0)
    {
        reportRowError("Audit file error. Amount not found.");
        return 0.0;
    }
    double total = 0.0;
    // The row's value is the sum of its cash and tournament-money columns; a column the header
    // lacked (-1) or the row is too short for adds nothing.
    for (int column : {m_auditAmountColumn, m_auditTMoneyColumn, m_auditWMoneyColumn})
        if (column >= 0 && column < fields.getCount())
            total += wxGetAsDouble(csvFix(fields[column]), 0.0);

    wxString code;
    wxString symbol;
    auditGetCurrency(copy, code, symbol);
    wxString buyinCode;
    wxString buyinSymbol;
    auditGetBuyinCurrency(copy, buyinCode, buyinSymbol);
    const wxDateTime date = auditGetDate(copy);
    // Only positive totals are converted. Payments are negative and stay in the currency of the
    // row.
    if (code != buyinCode && total > kCent)
    {
        PokerStarsServices::seekRate(date, code);
        // Without a rate (none known, or a currency missing from the row) the amount stays
        // as written rather than turning 0 or negative.
        const double rate = PokerStarsServices::getRate(date, code, buyinCode);
        if (rate > 0.0)
            total *= rate;
    }
    // A won amount a hair below the next cent (2.996) is nudged up. Payments are negative,
    // and the reader's own nudge away from zero would give them a fraction of 0.9999...
    if (total > 0.0 && total - std::floor(total) > 0.99)
        total += 0.0001;
    return total;
}

wxDateTime PokerStarsHandHistory::auditGetDate(const wxString& row)
{
    wxString text = row.BeforeFirst(',');
    // Swaps day and month for the parser: "25/12/2020" is put together from "12/", "25" and
    // "/2020". The length test keeps the cuts inside the text.
    if (m_dayFirstDates && text.length() >= 5)
        text = text.substr(3, 3) + text.substr(0, 2) + text.substr(5);
    if (!text.EndsWith(" ET"))
        text += " ET";
    wxDateTime date = Time::LegacyParseDate(text, true);
    adjustForDST(date);
    return date;
}

void PokerStarsHandHistory::auditSetTnySumPlace(const wxString& number)
{
    // The record of exactly this tournament: its first field is the number.
    const wxString key = number + ",";
    // Searches from the newest record back and reports at most one. Without a record no place is
    // reported.
    for (int i = m_finishRecords.getCount() - 1; i >= 0; --i)
    {
        if (!m_finishRecords[i].StartsWith(key))
            continue;
        const wxStringArray fields = wxTokenize(m_finishRecords[i], ",", false);
        // The four fields are number, place, money and the seat mark, as auditRegister writes
        // them.
        if (fields.getCount() == 4)
            onTnySumPlace(m_auditPlayer, wxGetAsInt(fields[1], 10, 0), wxGetAsDouble(fields[2], 0.0), fields[3] == "Y",
                          0, true);
        return;
    }
}

void PokerStarsHandHistory::reportRowError(const wxString& message)
{
    // The copies share the lists' storage, so a reset by the listener frees nothing.
    const Array<wxString> pending = m_pendingRows;
    const Array<wxString> finished = m_finishedTourneys;
    const Array<wxString> records = m_finishRecords;
    const Array<audit_entry> rebuys = m_auditRebuys;
    const Array<audit_entry> addons = m_auditAddons;
    const Array<audit_entry> bounties = m_auditBounties;
    const Array<wxString> numbers = m_bulkTourneyNumbers;
    onError(message);
    // Put back after the listener has run, so that one bad row does not lose the tournaments
    // collected so far. A new list that must survive an error needs a line in both halves.
    m_pendingRows = pending;
    m_finishedTourneys = finished;
    m_finishRecords = records;
    m_auditRebuys = rebuys;
    m_auditAddons = addons;
    m_auditBounties = bounties;
    m_bulkTourneyNumbers = numbers;
}

// ---- Row dispatch ------------------------------------------------------------------------------

void PokerStarsHandHistory::processAuditFile(const wxString& row)
{
    // The title row starts a new statement: it names the player and clears what the rows before it
    // collected. The columns return to -1, so amounts cannot be read until a header row has set
    // them.
    if (row.StartsWith(auditWord(W_TITLE)))
    {
        m_auditPlayer = wxGetBetween(row, auditWord(W_PLAYER_BEFORE), auditWord(W_PLAYER_AFTER), 0, 0);
        m_pendingRows.allocate(0, 1000);
        m_finishedTourneys.allocate(0, 1000);
        m_finishRecords.allocate(0, 1000);
        m_auditRebuys.release();
        m_auditAddons.release();
        m_auditBounties.release();
        m_auditAmountColumn = m_auditTMoneyColumn = m_auditWMoneyColumn = -1;
        return;
    }
    if (row.Contains(auditWord(W_COLUMNS)))
    {
        const wxStringArray fields = wxTokenize(row, ",", false);
        for (int i = 0; i < fields.getCount(); ++i)
        {
            // Each title counts once; a file may lack the tournament-money column.
            if (m_auditAmountColumn < 0 && fields[i] == auditWord(W_AMOUNT))
                m_auditAmountColumn = i;
            else if (m_auditTMoneyColumn < 0 && fields[i] == auditWord(W_T_MONEY))
                m_auditTMoneyColumn = i;
            else if (m_auditWMoneyColumn < 0 && fields[i] == auditWord(W_W_MONEY))
                m_auditWMoneyColumn = i;
        }
        return;
    }
    if (auditFind(row, auditWord(W_REGISTER)) >= 0)
    {
        // A registration is not reported yet. It waits for a finish row, which takes it off the
        // list, or for the drain at the end.
        m_pendingRows.add(row);
        return;
    }
    if (auditFind(row, auditWord(W_UNREGISTER)) >= 0)
    {
        wxString number;
        wxString description;
        auditGetTNumDesc(row, auditWord(W_UNREGISTER), number, description);
        auditUnregister(number);
        return;
    }
    // These rows carry a result and are reported at once, not deferred.
    for (int word : {W_FINISHED, W_FINISHED_REGULAR, W_FPP, W_SATELLITE_PRIZE})
        if (auditFind(row, auditWord(word)) >= 0)
        {
            auditRegister(row, auditWord(word), false);
            return;
        }
    if (row.Contains(auditWord(W_BOUNTY_CODE)) || row.Contains(auditWord(W_BOUNTY)))
    {
        // Bounties only wait here, because the value of a single one is worked out from all the
        // rows of a tournament.
        auditAddBounty(row);
        return;
    }
    if (auditFind(row, auditWord(W_REBUY)) >= 0 || auditFind(row, auditWord(W_ADDON)) >= 0)
    {
        auditAddRebuyOrAddon(row);
        return;
    }
    if (row.Contains(auditWord(W_SATELLITE_WINNER)))
    {
        wxString code;
        wxString symbol;
        auditGetCurrency(row, code, symbol);
        wxString seatBuyin;
        wxString seatFee;
        extractBuyinRakeCurr(row, seatBuyin, seatFee, code, symbol, true);
        // Reports nothing: the buy-in plus fee of the seat won is kept for the W_SATELLITE_WON
        // row, so this row has to come before that one.
        m_satelliteSeatValue = convertCurrencyToDollars(seatBuyin) + convertCurrencyToDollars(seatFee);
        return;
    }
    if (row.Contains(auditWord(W_SATELLITE_WON)))
    {
        auditRegister(row, auditWord(W_SATELLITE_WON), false);
        return;
    }
    // One empty row drains one step and queues another empty row while there was work, so the
    // lists run empty one tournament at a time.
    if (row.empty() && auditDrainStep())
        pushLine(wxString(), false, false);
}

void PokerStarsHandHistory::auditAddRebuyOrAddon(const wxString& row)
{
    const bool rebuy = auditFind(row, auditWord(W_REBUY)) >= 0;
    const wxString& word = auditWord(rebuy ? W_REBUY : W_ADDON);
    wxString number;
    wxString description;
    auditGetTNumDesc(row, word, number, description);

    wxString code;
    wxString symbol;
    auditGetCurrency(row, code, symbol);
    // A payment: negative.
    const double money = auditGetMoney(row);
    wxString entryBuyin;
    wxString entryFee;
    extractBuyinRakeCurr(row, entryBuyin, entryFee, code, symbol, true);
    const double b = convertCurrencyToDollars(entryBuyin);
    // A payment of -20 with a buy-in of 10 gives 0.0001 + 2, cut to 2; the small addend keeps a
    // quotient of 1.99999 from becoming 1. Without a usable buy-in the row counts as one.
    const int count = b > kCent ? static_cast<int>(std::trunc(0.0001 - money / b)) : 1;

    Array<audit_entry>& list = rebuy ? m_auditRebuys : m_auditAddons;
    bool found = false;
    for (audit_entry& entry : list)
        if (entry.number == number)
        {
            entry.count += count;
            // Payments are negative, so subtracting them keeps the stored amount positive: two
            // rows of -10 make 20.
            entry.amount -= money;
            found = true;
        }
    if (!found)
    {
        audit_entry entry;
        // The first row of the tournament is kept, since the drain passes it to auditRegister to
        // open the summary.
        entry.row = row;
        entry.number = number;
        entry.count = count;
        entry.amount = -money;
        list.add(entry);
    }
}

void PokerStarsHandHistory::auditAddBounty(const wxString& row)
{
    const wxStringArray fields = wxTokenize(row, ",", true);
    audit_entry entry;
    entry.row = row;
    // Number and amount are the third and sixth fields. `count` is not set here; auditBountyStep
    // takes 0 to mean not counted yet.
    entry.number = fields.getCount() > 2 ? csvFix(fields[2]) : wxString();
    entry.amount = fields.getCount() > 5 ? wxGetAsDouble(csvFix(fields[5]), 0.0) : 0.0;
    // The registration is copied now because a finish row or the drain removes it from the list
    // before the bounties are settled, and the bounty step needs its description.
    for (const wxString& pending : m_pendingRows)
        if (pending.Contains(entry.number))
        {
            entry.registration = pending;
            break;
        }
    m_auditBounties.add(entry);
}

// ---- End-of-input drain -------------------------------------------------------------------------
// Every step takes at least one entry off its list (or counts at least one bounty), so the
// empty rows it queues come to an end.

bool PokerStarsHandHistory::auditDrainStep()
{
    // The order matters: registrations go first, while the rebuy and add-on lists that decide
    // their rebuy flag are still full. Later lists are touched only when the earlier ones are
    // empty, and false means that nothing is left.
    if (m_pendingRows.getCount() > 0)
    {
        // A copy, because auditRegister takes the row off the list while it is still needed for
        // the comparison below.
        const wxString row = m_pendingRows[0];
        auditRegister(row, auditWord(W_REGISTER), true);
        // A registration whose report stopped early (no tournament number) is dropped, or
        // it would be drained for ever.
        if (m_pendingRows.getCount() > 0 && m_pendingRows[0] == row)
            m_pendingRows.removeAt(0);
        return true;
    }
    if (m_auditRebuys.getCount() > 0)
    {
        const audit_entry e = m_auditRebuys[0];
        // With the rebuy word auditRegister leaves the summary open, so the rebuys and add-ons can
        // join it before onTnySumEnd.
        auditRegister(e.row, auditWord(W_REBUY), true);
        onTnySumRebuys(m_auditPlayer, e.count, e.amount, 0.0, false);
        // Add-ons of the same tournament go into this summary and leave their list, or they would
        // be reported again on their own. Going backwards keeps removeAt from shifting entries not
        // yet visited.
        for (int i = m_auditAddons.getCount() - 1; i >= 0; --i)
            if (m_auditAddons[i].number == e.number)
            {
                onTnySumAddons(m_auditPlayer, m_auditAddons[i].count, m_auditAddons[i].amount, 0);
                m_auditAddons.removeAt(i);
            }
        onTnySumEnd();
        m_auditRebuys.removeAt(0);
        return true;
    }
    if (m_auditAddons.getCount() > 0)
    {
        const audit_entry e = m_auditAddons[0];
        auditRegister(e.row, auditWord(W_ADDON), true);
        onTnySumAddons(m_auditPlayer, e.count, e.amount, 0);
        onTnySumEnd();
        m_auditAddons.removeAt(0);
        return true;
    }
    if (m_auditBounties.getCount() > 0)
        return auditBountyStep();
    return false;
}

// Works in two phases over several calls. First each tournament's rows get a count, and a call
// ends after reporting the bounty value of one unknown tournament; the entries stay in the list.
// Once every row has a count, each call reports the bounties won in one tournament and removes its
// rows.
bool PokerStarsHandHistory::auditBountyStep()
{
    const int n = m_auditBounties.getCount();
    for (int i = 0; i < n; ++i)
    {
        if (m_auditBounties[i].count != 0)
            continue;
        const audit_entry e = m_auditBounties[i];
        double unit = e.amount;
        wxString number;
        wxString description;
        auditGetTNumDesc(e.registration, auditWord(W_REGISTER), number, description);
        m_tourneyNumber = e.number;
        QuickDetectResult detected;
        // Only a detection rule that mentions "hh_text" is trusted for the bounty value; otherwise
        // it is estimated from the amounts.
        const bool known = auditDetectInterface(detected, description, m_handTime) && detected.rule.Contains("hh_text");
        if (known)
            unit = detected.bounty;
        else
            for (int j = i + 1; j < n; ++j)
            {
                // The lowest amount is taken as the price of one bounty: rows of 10, 5 and 15 give
                // a unit of 5 and counts of 2, 1 and 3.
                const audit_entry& later = m_auditBounties[j];
                if (later.number != e.number)
                    continue;
                if (unit < kCent)
                    unit = later.amount;
                else if (later.amount <= unit)
                    unit = later.amount;
            }
        // Each row is at least one bounty; without a unit (every amount 0) it is exactly one.
        for (int j = i; j < n; ++j)
        {
            audit_entry& entry = m_auditBounties[j];
            if (j != i && entry.number != e.number)
                continue;
            // The tolerance is added before the division, so 9.9995 with a unit of 5 still counts
            // as 2. A count of at least 1 also marks the row as done; a 0 would bring it up again
            // on the next call.
            const int count = unit > kCent ? static_cast<int>(std::trunc((entry.amount + kCent) / unit)) : 1;
            entry.count = count < 1 ? 1 : count;
        }
        // A tournament with a known bounty gets its counts but no summary here, and the loop goes
        // on to the next uncounted one.
        if (known)
            continue;

        wxString code;
        wxString symbol;
        auditGetCurrency(e.row, code, symbol);
        wxString entryBuyin;
        wxString entryFee;
        extractBuyinRakeCurr(e.row, entryBuyin, entryFee, code, symbol, true);
        const double bu = convertCurrencyToDollars(entryBuyin);
        onTnySumBegin(e.number, false, false, true, true, true);
        // The bounty is reported apart from the buy-in, so it is taken out of it: 10 with a bounty
        // of 2.50 leaves 7.50. A bounty not below the buy-in leaves the buy-in whole.
        onTnySumBuyin(wxString::Format("%s%.2f", symbol, unit < bu ? bu - unit : bu), entryFee, false);
        onTnySumBounty(unit);
        onTnySumEnd();
        return true;
    }

    // Every bounty counted: the first tournament's bounties with its recorded finish.
    const wxString number = m_auditBounties[0].number;
    onTnySumBegin(number, false, false, true, true, true);
    auditSetTnySumPlace(number);
    for (int i = m_auditBounties.getCount() - 1; i >= 0; --i)
        if (m_auditBounties[i].number == number)
        {
            onTnySumBounties(m_auditPlayer, static_cast<double>(m_auditBounties[i].count), false);
            m_auditBounties.removeAt(i);
        }
    onTnySumEnd();
    return true;
}

// ---- The summary of one tournament row ----------------------------------------------------------

bool PokerStarsHandHistory::auditRegister(wxString row, const wxString& word, bool deferred)
{
    // Asks whether `word` contains the vocabulary word in one of its spellings, not whether the
    // two are equal.
    auto wordIs = [this, &word](int n) { return auditFind(word, auditWord(n)) >= 0; };

    row.Replace("\\\"", "\"");

    // A finish row with empty fields takes the game of its registration.
    if ((wordIs(W_FINISHED) || wordIs(W_FINISHED_REGULAR) || wordIs(W_SATELLITE_PRIZE)) && row.Contains(",,"))
    {
        wxString number;
        wxString description;
        auditGetTNumDesc(row, word, number, description);
        if (number == "0")
            return false;
        wxString registration;
        // The game is borrowed from the registration, so the finish row must be handled while that
        // is still pending; without it nothing is reported.
        for (const wxString& pending : m_pendingRows)
            if (pending.Contains(number))
            {
                registration = pending;
                break;
            }
        if (registration.empty())
            return false;
        wxString regNumber;
        wxString regDescription;
        auditGetTNumDesc(registration, auditWord(W_REGISTER), regNumber, regDescription);
        const wxString gameField = wxGetBetween(registration, regNumber + regDescription + ",", ",", 0, 0);
        // Replace acts on every empty pair of commas in the row, not just on the first.
        row.Replace(",,", "," + gameField + ",");
    }

    wxString code;
    wxString symbol;
    auditGetBuyinCurrency(row, code, symbol);
    // Rows without a buy-in statement leave no buy-in of an earlier row behind.
    m_buyin.clear();
    m_fee.clear();
    extractBuyinRakeCurr(row, m_buyin, m_fee, code, symbol, true);

    wxString number;
    wxString description;
    auditGetTNumDesc(row, word, number, description);
    // Leaves before any summary event is sent. A deferred registration then stays in the list, and
    // auditDrainStep drops it.
    if (number == "0" || number.empty())
        return false;

    const wxString after = number + description + ",";
    // The cut at " ," is tried first because a game text can itself hold a comma, as in "Hold'em,
    // NL"; a plain comma would end it too early.
    wxString game = wxGetBetween(row, after, " ,", 0, 0);
    if (game.empty())
        game = wxGetBetween(row, after, ",", 0, 0);
    game = wxReplace(wxReplace(game, "\\", wxString()), "\"", wxString());

    if (!m_dayFirstDates)
    {
        // Looks at the third character after the fourth comma: a slash there, as in ",25/", marks
        // dates with the day first. The flag is only set here, never cleared, and this has to
        // happen before auditGetDate reads the row.
        int comma = -1;
        for (int k = 0; k < 4; ++k)
        {
            comma = wxFind(row, ",", comma + 1);
            if (comma < 0)
                break;
        }
        if (comma >= 0 && static_cast<size_t>(comma) + 3 < row.length() && row[static_cast<size_t>(comma) + 3] == '/')
            m_dayFirstDates = true;
    }
    const wxDateTime date = auditGetDate(row);
    m_handTime = date;

    double money = word == auditWord(W_SATELLITE_WON) ? m_satelliteSeatValue : auditGetMoney(row);

    // The row is recast as a summary header so that the normal reader can take it: "PokerStars
    // Tournament #123,Hold'em, No Limit".
    wxString header = "PokerStars Tournament #" + number + "," + game;
    header.Replace(", NL", ", No Limit");
    header.Replace(", PL", ", Pot Limit");
    processTnySumInfo(header, true);

    // Nine seats is the assumption when neither the rule nor the description says otherwise; 0
    // tables means not known.
    int seats = 9;
    int tables = 0;
    QuickDetectResult detected;
    const bool known = auditDetectInterface(detected, description, date);
    if (known)
    {
        // The rule's buy-in and fee replace those of the row only when they are real amounts; a
        // zero keeps the row's own.
        if (detected.buyin > kCent)
            m_buyin = wxString::Format("%.2f", detected.buyin);
        if (detected.fee > kCent)
            m_fee = wxString::Format("%.2f", detected.fee);
        if (detected.type.Contains("BOUNTY"))
            onTnySumBounty(detected.bounty);
        seats = ruleAttribute(detected.rule, "SEATS", 9);
        tables = ruleAttribute(detected.rule, "TABLES", 0);
    }
    onTnySumBuyin(symbol + m_buyin, symbol + m_fee, false);

    // Read before this row's number is added below, or the first finish would already count as a
    // repeat. A repeat sends no date, record or place again.
    const bool finishedBefore = listHas(m_finishedTourneys, number);
    if (!wordIs(W_REBUY) && date.IsValid() && !finishedBefore)
    {
        onTnySumWhen(date, date);
        m_handTime = date;
    }

    if (deferred)
        auditSetTnySumPlace(number);
    else
    {
        if (money < 0.0)
            money = 0.0;
        if (!finishedBefore)
        {
            const bool seat = word == auditWord(W_SATELLITE_WON);
            // Kept for the summaries made in the drain, for example "123,0,45.00,N".
            // auditSetTnySumPlace splits it at the commas and wants exactly four fields, so the
            // two must change together.
            m_finishRecords.add(wxString::Format("%s,%d,%.2f,%s", number, 0, money, seat ? "Y" : "N"));
            onTnySumPlace(m_auditPlayer, 0, money, seat, 0, true);
        }
    }
    if (wordIs(W_FINISHED) || wordIs(W_FINISHED_REGULAR))
        m_finishedTourneys.add(number);

    const wxString lower = description.Lower();
    // The longer names are tested first, since each of them also contains "turbo".
    wxString speed = "N";
    if (lower.Contains("hyper-turbo"))
        speed = "H";
    else if (lower.Contains("3x-turbo") || lower.Contains("2x-turbo"))
        speed = "S";
    else if (lower.Contains("turbo"))
        speed = "T";

    const wxString words = known ? detected.type : wxString();
    const double buyinDollars = convertCurrencyToDollars(m_buyin);
    // The letters are case-sensitive: "S" marks a sit and go, "s" a satellite.
    wxString flags;
    if (row.Contains("Sit&Go") || description.Contains("Step") || words.Contains("SNG"))
        flags += "S";
    if (description.Contains("Double or Nothing") || words.Contains("DON"))
    {
        // Ten entrants at one table: a buy-in of 5 makes a pool of 50.
        flags += "D";
        onTnySumPrizePool(10 * buyinDollars);
        seats = 10;
        tables = 1;
    }
    if (description.Contains("Knockout") || words.Contains("BOUNTY"))
        flags += "B";
    if (description.Contains("Shootout") || words.Contains("SHOOTOUT"))
        flags += "O";
    bool rebuys = description.Contains("2R1A") || description.Contains("+R ") || wordIs(W_REBUY) ||
                  wordIs(W_ADDON) || words.Contains("REBUY");
    if (!rebuys)
    {
        // A waiting rebuy or add-on row also makes this a rebuy tournament, even when its
        // description does not say so.
        for (const audit_entry& entry : m_auditRebuys)
            rebuys = rebuys || entry.number == number;
        if (!rebuys)
            for (const audit_entry& entry : m_auditAddons)
                rebuys = rebuys || entry.number == number;
    }
    if (rebuys)
        flags += "R";
    if (lower.Contains("satellite") || description.Contains("Sat:") || words.Contains("SATELLITE"))
        flags += "s";
    if (description.Contains("Step") || words.Contains("STEPS"))
        flags += "T";
    if (row.Contains(auditWord(W_LOTTERY)) || description.Contains("SpinGo"))
    {
        flags += "L";
        speed = "H";
        // The member gets the mark as well as the local flags, because the prize pool choice below
        // reads the member.
        m_tourneyFlags += "L";
        seats = 3;
    }

    // Comes after the rule and the special formats, so a size given in the description wins over
    // their seat counts.
    if (lower.Contains("6-max"))
        seats = 6;
    else if (lower.Contains("4-max"))
        seats = 4;
    else if (lower.Contains("2-max"))
        seats = 2;

    int typeTables = tables;
    int typeSeats = 0;
    if (lower.Contains(" players"))
    {
        // The count stands after " - " or, failing that, after "[": "[45 players" with a buy-in of
        // 10 gives a pool of 450.
        wxString count = wxGetBetweenReverse(description, " - ", " players", 0, 0);
        if (count.empty())
            count = wxGetBetweenReverse(description, "[", " players", 0, 0);
        const int players = wxGetAsInt(count, 10, 0);
        typeTables = vnxGetTableCount(players, seats);
        typeSeats = seats;
        onTnySumPlayerCount(players);
        onTnySumPrizePool(players * buyinDollars);
    }
    else if (seats > 0)
    {
        onTnySumPlayerCount(seats);
        if (m_tourneyFlags.Contains("L"))
        {
            // The pool of these tournaments does not follow from seats and buy-in, so it is
            // reported only from a W_WON row, out of its sixth field.
            const wxStringArray fields = wxTokenize(row, ",", false);
            if (row.Contains(auditWord(W_WON)) && fields.getCount() >= 6)
            {
                const wxString prize = wxReplace(wxReplace(fields[5], "\"", wxString()), "\\", wxString());
                onTnySumPrizePool(convertCurrencyToDollars(prize));
            }
        }
        else
            onTnySumPrizePool(seats * buyinDollars);
        // Unknown tables count as one: 9 seats with 0 tables give 9, with 2 tables 18.
        typeSeats = seats * (tables == 0 ? 1 : tables);
    }
    onTnySumTableTypeInfo(typeTables, typeSeats, speed, flags);

    // Only registrations and finishes are closed here, and their pending row goes so that the
    // drain does not report them again. For rebuys and add-ons the summary stays open and
    // auditDrainStep ends it.
    if (wordIs(W_REGISTER) || wordIs(W_FINISHED) || wordIs(W_FINISHED_REGULAR))
    {
        onTnySumEnd();
        auditUnregister(number);
    }
    return true;
}
