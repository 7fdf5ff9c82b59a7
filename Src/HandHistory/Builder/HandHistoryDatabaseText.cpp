// The normalised hand text: an XML-like text, one element per line, that describes one
// hand independently of its site. The handlers append their elements to pending_text
// while the hand is built; values known only at the end are written as placeholders in
// braces and filled here when the hand ends.
//
// A placeholder is filled only where its own element wrote it, that is together with
// the attribute that holds it (seats="{seats}", rake="{rake}", ...). Player and table
// names are written into the same text with their quotes escaped, so a name can never
// contain such an attribute: a player or a table called "{rake}" keeps its name.

#include <cmath>

#include <wx/string.h>

#include "Core/Buffer.h"
#include "Core/DateFunctions.h"
#include "Core/Digests.h"
#include "Core/StringFunctions.h"
#include "Core/TextEscapes.h"
#include "Database/Lookups/CurrencyConversions.h"
#include "HandHistory/Builder/HandHistoryDatabase.h"

namespace
{
wxString money(double amount)
{
    return wxString::Format("%.2f", amount);
}

const char* trueFalse(bool value)
{
    return value ? "true" : "false";
}

const char* yesNo(bool value)
{
    return value ? "Y" : "N";
}

// Fills the placeholder held by the attribute: attribute="{key}" becomes
// attribute="value", everywhere it stands.
void fillAttribute(wxString& text, const wxString& attribute, const wxString& key, const wxString& value)
{
    text.Replace(attribute + "=\"{" + key + "}\"", attribute + "=\"" + value + "\"");
}

// Players whose whole stack is in the pot (equal within 0.001).
int allInPlayers(const Array<HandHistoryDatabase::player_info>& players)
{
    int count = 0;
    for (const HandHistoryDatabase::player_info& p : players)
        if (std::abs(p.stack - p.total_put_in) < 0.001)
            ++count;
    return count;
}

// The all-in count of the Game element: players with nothing left behind (stack less
// total put in below 0.001), only when the hand had an all-in.
int allInCount(const HandHistoryDatabase::hand_info& hand)
{
    if (!hand.has_allin)
        return 0;
    int count = 0;
    for (const HandHistoryDatabase::player_info& p : hand.players)
        if (p.stack - p.total_put_in < 0.001)
            ++count;
    return count;
}

// A low hand's rank as its cards: 86421 reads 8642A.
wxString lowHand(int rank)
{
    wxString text = wxString::Format("%d", rank);
    text.Replace("1", "A");
    return text;
}

wxString betTypeOf(const wxString& limit)
{
    if (limit.Contains("NL"))
        return "NL";
    if (limit.Contains("PL"))
        return "PL";
    return "FL";
}
}

wxString escapeXml(const wxString& text)
{
    wxString escaped;
    escaped.reserve(text.length());
    for (wxUniChar c : text)
    {
        switch (c.GetValue())
        {
        case '&':
            escaped += "&amp;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        case '\'':
            escaped += "&apos;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        default:
            escaped += c;
            break;
        }
    }
    return escaped;
}

void HandHistoryDatabase::xmlHeader()
{
    const bool rewrite = pending_text.Contains("<playerinfo>");
    wxString header;
    if (!rewrite)
        header << "<Hand site=\"" << siteName(hand.site_id) << "\" site_id=\"" << hand.site_id << "\" date=\""
               << wxFormatDateTime(hand.start_time, "datetimes") << "\" hand_no=\"" << hand.hand_number
               << "\" currency=\"{currency}\"  allins=\"{allins_in_hand}\">";

    header << "<Table name=\"" << escapeXml(hand.table_name) << "\" type=\"" << hand.table_type
           << "\" real_money=\"" << (hand.currency == "PLY" ? "false" : "true")
           << "\" seats=\"{seats}\" button=\"{button}\" anon=\"{anon}\"/>";

    // The blinds, when the limit text states exactly two stakes before its bet type.
    const wxString betType = betTypeOf(hand.limit);
    wxString smallBlind = "{small_blind}";
    wxString bigBlind = "{big_blind}";
    const int betTypeAt = hand.limit.Find(betType);
    const wxString stakes = betTypeAt == wxNOT_FOUND ? wxString() : hand.limit.Left(betTypeAt);
    const wxStringArray pieces = vnTokenizeByString(stakes, "/");
    if (pieces.getCount() == 2)
    {
        wxString small = pieces[0];
        wxString big = pieces[1];
        small.Trim(true).Trim(false);
        big.Trim(true).Trim(false);
        const int anteAt = big.Find(" Ante");
        if (anteAt != wxNOT_FOUND)
            big = big.Left(anteAt);
        smallBlind = money(convertCurrencyToDollars(small));
        bigBlind = money(convertCurrencyToDollars(big));
    }

    header << "<Game limit=\"" << hand.limit << "\" type=\"" << hand.game << "\" bet_type=\"" << betType
           << "\" small_blind=\"" << smallBlind << "\" big_blind=\"" << bigBlind
           << "\" all_in_cnt=\"{all_in_cnt}\" {patch} />";
    if (!hand.tourney_number.empty())
        header << "<Tournament number=\"" << hand.tourney_number << "\" buyin=\"" << money(summary.buyin)
               << "\" entry_fee=\"" << money(summary.fee) << "\" bounty=\"" << money(summary.bounty)
               << "\" type=\"{ttype}\" speed=\"{tspeed}\" flags=\"{tflags}\" />";
    header << "<playerinfo>";

    const int tableAt = pending_text.Find("<Table ");
    if (tableAt == wxNOT_FOUND)
    {
        pending_text << header;
        return;
    }
    // A second hand-information event: the new header replaces the old one; whatever the
    // handlers appended after the marker stays.
    const int markerAt = pending_text.Find("<playerinfo>");
    const size_t end = markerAt == wxNOT_FOUND || markerAt < tableAt
                           ? pending_text.length()
                           : static_cast<size_t>(markerAt) + wxStrlen("<playerinfo>");
    pending_text = pending_text.Left(tableAt) + header + pending_text.Mid(end);
}

wxString HandHistoryDatabase::xmlPlayer(int playerIndex)
{
    const player_info& p = hand.players[playerIndex];
    wxString element;
    element << "<Player name=\"" << Xml::encode(p.name) << "\" seat=\"" << p.seat << "\" chips=\"" << money(p.stack)
            << "\" position=\"" << p.position << "\"";
    if (p.bounty > 0.001)
        element << " bounty=\"" << money(p.bounty) << "\"";
    if (p.winnings > 0.001)
        element << " winner=\"true\"";
    if (p.is_hero)
        element << " hero=\"true\"";
    if (p.anonymous)
        element << " anon=\"true\"";
    if (!p.display_name.empty())
        element << " display=\"" << Xml::encode(p.display_name) << "\"";

    if (!p.final_hand.text.empty())
    {
        const bool hiLo = hand.game == "Omaha Hi/Lo" && p.final_hand.rank != 0;
        if (hiLo)
            element << " finalhand=\"High: " << p.final_hand.text << ", Low: " << lowHand(p.final_hand.rank) << "\"";
        else
            element << " finalhand=\"" << p.final_hand.text << "\"";
        for (int k = 0; k < p.final_hands_extra.getCount(); ++k)
        {
            const final_hand_info& extra = p.final_hands_extra[k];
            element << " finalhand" << (k + 2) << "=\"";
            if (hiLo)
                element << "High: " << extra.text << ", Low: " << lowHand(extra.rank);
            else
                element << extra.text;
            element << "\"";
        }
    }
    element << "/>";
    return element;
}

void HandHistoryDatabase::xmlFinish(const wxString (&sidePots)[4], const Array<wxString>& equities,
                                    const Array<wxString>& potEquities, const Array<wxString>& potRunIt2xEquities,
                                    const wxString& potSizes)
{
    if (!write_text)
        return;
    wxString& text = pending_text;

    fillAttribute(text, "sidepots", "sidepots_flop", sidePots[0]);
    fillAttribute(text, "sidepots", "sidepots_turn", sidePots[1]);
    fillAttribute(text, "sidepots", "sidepots_river", sidePots[2]);
    fillAttribute(text, "sidepots", "sidepots_showdown", sidePots[3]);

    auto entry = [](const Array<wxString>& texts, int i) { return i < texts.getCount() ? texts[i] : wxString(); };
    wxString players;
    for (int i = 0; i < hand.players.getCount(); ++i)
    {
        players << xmlPlayer(i);
        const wxString name = Xml::encode(hand.players[i].name);
        fillAttribute(text, "equity", name + "equities", entry(equities, i));
        fillAttribute(text, "pot_eq", name + "pot_eq", entry(potEquities, i));
        fillAttribute(text, "potRunIt2x_eq", name + "potRunIt2x_eq", entry(potRunIt2xEquities, i));
    }
    text.Replace("<playerinfo>", players);

    if (embed_history)
        text << "<HandHistory data=\"" << vnxBase64Encode(Buffer(hand.history_text)) << "\"/>";
    text << "<ImportFlags shouldImport=\"" << yesNo(hand.should_import) << "\" ignoreInHud=\""
         << yesNo(hand.ignore_in_hud) << "\" ignoreSeatInSession=\"" << yesNo(hand.ignore_seat_in_session)
         << "\" instantHud=\"" << wxString::Format("%08X", hand.instant_hud_id) << "\" tableHwnd=\""
         << wxString::Format("%08X", hand.table_handle) << "\"/>";
    text << "</Hand>";

    // The first Winner element carries the rake.
    const int winnerAt = text.Find("<Winner");
    if (winnerAt != wxNOT_FOUND)
    {
        const size_t close = text.find("/>", winnerAt);
        if (close != wxString::npos)
            text.insert(close, " rake=\"{rake}\"");
    }

    // Shows reported before the winners go to the end of the action, in the order found.
    const int showdownAt = text.Find("<Showdown");
    if (winnerAt != wxNOT_FOUND && showdownAt != wxNOT_FOUND && showdownAt < winnerAt &&
        text.Contains("</HandAction>"))
    {
        wxString collected;
        while (true)
        {
            const size_t start = text.find("<Showdown");
            if (start == wxString::npos)
                break;
            const size_t close = text.find("/>", start);
            if (close == wxString::npos)
                break;
            const wxString element = text.substr(start, close + 2 - start);
            collected << element;
            text.Replace(element, wxString());
        }
        text.Replace("</HandAction>", collected + "</HandAction>");
    }

    fillAttribute(text, "pot_size", "potsizeDATA", potSizes);
    fillAttribute(text, "allins", "allins_in_hand", wxString::Format("%d", allInPlayers(hand.players)));

    if (std::abs(hand.rake) < 0.001)
        hand.rake = 0;
    fillAttribute(text, "rake", "rake", money(hand.rake));

    xmlHeaderPatch();
    hand.normalized_text = pending_text;
}

void HandHistoryDatabase::xmlHeaderPatch()
{
    wxString& text = pending_text;
    text.Replace("/>", "/>\n");
    text.Replace("><", ">\n<");

    fillAttribute(text, "currency", "currency", hand.tourney_number.empty() ? hand.currency : summary.currency);
    fillAttribute(text, "button", "button", wxString::Format("%d", hand.dealer_seat));
    fillAttribute(text, "anon", "anon", trueFalse(hand.anonymous));
    fillAttribute(text, "small_blind", "small_blind", money(hand.small_blind));
    fillAttribute(text, "big_blind", "big_blind", money(hand.big_blind));

    // An unknown table type leaves the kind, speed and flags empty.
    int tables = 0;
    int seats = 0;
    wxString speed;
    wxString flags;
    const wxString tableType = tableTypeDesc(summary.table_type_id);
    if (!tableType.empty())
        tourneyTableTypeInfo(tableType, tables, seats, speed, flags);
    fillAttribute(text, "flags", "tflags", flags);
    fillAttribute(text, "speed", "tspeed", speed);
    fillAttribute(text, "seats", "seats", wxString::Format("%d", hand.max_seats));
    fillAttribute(text, "type", "ttype", tables == 1 ? "STT" : tables > 1 ? "MTT" : "");

    fillAttribute(text, "all_in_cnt", "all_in_cnt", wxString::Format("%d", allInCount(hand)));
    hand.normalized_text = pending_text;
}

void HandHistoryDatabase::xmlHeaderPatchVars()
{
    wxString limit = hand.limit;
    wxString patch;

    if (limit.Contains("max"))
    {
        hand.max_seats_limit = wxGetAsInt(wxGetBetween(limit, "(", " max)", 0, 0), 10, 0);
        limit.Replace(wxString::Format("(%d max)", hand.max_seats_limit), wxString());
        patch << wxString::Format("max_seats_limit=\"%d\" ", hand.max_seats_limit);
    }
    else
        hand.max_seats_limit = 0;

    hand.fast = limit.Contains("FAST");
    if (hand.fast)
    {
        limit.Replace("FAST", wxString());
        patch << "fast=\"Y\" ";
    }

    hand.aof = limit.Contains("AOF");
    if (hand.aof)
    {
        limit.Replace("AOF", wxString());
        patch << "aof=\"Y\" ";
    }

    if (limit.Contains("Ante"))
    {
        // The ante text runs from "Ante " to the next blank, or to the end.
        wxString anteText = wxGetBetween(limit, "Ante ", " ", 0, 0);
        const int anteAt = limit.Find("Ante ");
        if (anteText.empty() && anteAt != wxNOT_FOUND)
            anteText = limit.Mid(anteAt + 5);
        hand.ante_amount = convertCurrencyToDollars(anteText);
        limit.Replace("Ante " + anteText, wxString());
        patch << "ante=\"" << money(hand.ante_amount) << "\" ";
    }
    else
        hand.ante_amount = 0;

    if (limit.Contains("CAP"))
    {
        limit.Replace("CAP", wxString());
        patch << "cap=\"" << money(hand.cap) << "\" ";
        if (hand.betting_capped)
            patch << "betting_capped=\"Y\" ";
    }

    hand.six_plus = limit.Contains("6+");
    if (hand.six_plus)
    {
        limit.Replace("6+", wxString());
        patch << "six_plus=\"Y\" ";
    }

    if (hand.jackpot != 0)
        patch << "bbj=\"" << money(hand.jackpot) << "\" ";

    patch.Trim(true);
    // The placeholder stands alone between the all_in_cnt attribute and the end of the
    // Game element.
    hand.normalized_text.Replace("\" {patch} />", "\" " + patch + " />");
}
