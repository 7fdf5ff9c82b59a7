// Real stored hands: read back and formatted in every form, with the hand's street notes
// and the players' statistics before the hand.

#include <atomic>
#include <thread>

#include "Core/StringFunctions.h"
#include "Core/TextEscapes.h"
#include "Players/Player.h"
#include "Notes/NotesManager.h"
#include "PgHandViewsFixture.h"

namespace
{

// Finds the first place where the name is followed by =" and returns the text up to the next
// quote, or an empty string if the attribute is absent. The search is a plain substring search, so
// an attribute whose name merely ends in the wanted name matches too. The value comes back still
// XML-encoded, and callers decode it where they need the plain form.
wxString attribute(const wxString& line, const wxString& name)
{
    const size_t at = line.find(name + "=\"");
    if (at == wxString::npos)
        return wxString();
    // The 2 skips the equals sign and the opening quote. In <Player name="Ann" the name is found
    // at 8, so the value starts at 8 + 4 + 2 = 14, and the closing quote at 17 gives a length of
    // 3.
    const size_t start = at + name.length() + 2;
    return line.substr(start, line.find('"', start) - start);
}
} // namespace

class PgHandViewsStored : public PgHandViewsFixture
{
};

TEST_F(PgHandViewsStored, EveryStoredHandInEveryForm)
{
    set("HidePlayerNames", false);
    set("IncludePlayerStats", false);
    set("DisplayChipsInBB", false);
    const std::vector<wxString> numbers = handNumbers();
    // Without this lower bound an empty or nearly empty database would let the loop pass while
    // checking little or nothing.
    ASSERT_GT(numbers.size(), 20u);
    for (const wxString& number : numbers)
    {
        const wxString hand = storedHand(number);
        ASSERT_FALSE(hand.empty()) << utf8(number);
        const vnHandFormatter formatter(hand, "Main");
        const wxString text = formatter.getText();
        const wxString forum = render<ForumHandFormatter>(hand, wxString("Main"), 0);
        const wxString page = render<HtmlHandFormatter>(hand, wxString(), 0);
        const wxString raw = formatter.getRaw();
        EXPECT_TRUE(raw.Contains(number)) << utf8(number);
        for (const wxString& form : {text, forum, page})
        {
            EXPECT_FALSE(form.Contains("INVALID POS")) << utf8(number) << "\n" << utf8(form);
            // TextHandFormatter writes this marker when a showdown arrives before any player is
            // known, so finding it would mean that the walk reported the events in the wrong
            // order.
            EXPECT_FALSE(form.Contains("SHOWDOWN HISTORY ERROR")) << utf8(number);
        }
        wxString split = hand;
        // Puts adjoining elements on lines of their own, so that StartsWith sees each tag and
        // attribute() cannot pick up a value from a neighbouring element. The 0 passed to wxSplit
        // switches off its escape character, which leaves backslashes in the hand as they are.
        split.Replace("><", ">\n<");
        for (const wxString& line : wxSplit(split, '\n', 0))
        {
            if (line.StartsWith("<Player"))
            {
                const wxString name = attribute(line, "name");
                // The text form and the raw form carry the decoded name, while the forum and page
                // forms are compared with the name as it is encoded in the hand. The " (" ties the
                // match to the seat line, such as "Ann (BTN)".
                EXPECT_TRUE(text.Contains(Xml::decode(name) + " (")) << utf8(number) << " " << utf8(name);
                EXPECT_TRUE(forum.Contains(name)) << utf8(number);
                EXPECT_TRUE(page.Contains(name)) << utf8(number);
                EXPECT_TRUE(raw.Contains(Xml::decode(name))) << utf8(number);
            }
            if (line.StartsWith("<Winner"))
            {
                const wxString amount = wxFormatNumber(wxGetAsDouble(attribute(line, "amount"), 0), 2, true);
                EXPECT_TRUE(text.Contains(" wins ") && text.Contains(amount)) << utf8(number) << " " << utf8(amount);
                // The site writes whole amounts without decimals.
                const wxString whole = amount.EndsWith(".00") ? amount.Left(amount.length() - 3) : amount;
                const wxString euro = wxString::FromUTF8("\xe2\x82\xac");
                // A whole amount has to be followed by a space or a closing parenthesis. For 12.00
                // the shortened form is 12, and without the following character a line with 125
                // would match as well. An amount with cents is left unshortened and is covered by
                // the first test.
                EXPECT_TRUE(raw.Contains(euro + amount) || raw.Contains(euro + whole + " ") ||
                            raw.Contains(euro + whole + ")"))
                    << utf8(number) << " " << utf8(amount) << " " << utf8(line);
            }
        }
    }
}

TEST_F(PgHandViewsStored, SeatLinesCarryStatisticsOfEarlierHandsOnly)
{
    set("HidePlayerNames", false);
    const std::vector<wxString> numbers = handNumbers();
    const wxString last = numbers.back();
    const wxString text = vnHandFormatter(storedHand(last), "Main").getText();
    // For each opponent in the hand, the inner query counts the rows with a strictly earlier date.
    // The hand itself is therefore left out, and a player's first hand gives 0. The hero is
    // excluded from the check.
    const std::string players =
        rows("SELECT p.player_name, (SELECT count(*) FROM cash_hand_player_statistics e WHERE e.id_player = "
             "s.id_player AND e.date_played < s.date_played) FROM cash_hand_player_statistics s JOIN player p ON "
             "p.id_player = s.id_player JOIN cash_hand_summary h ON h.id_hand = s.id_hand WHERE h.hand_no = '" +
             utf8(last) + "' AND NOT s.flg_hero");
    ASSERT_FALSE(players.empty());
    int checked = 0;
    for (const wxString& row : wxSplit(wxString::FromUTF8(players), '|', 0))
    {
        // Splitting at the last comma keeps commas inside a name: "a,b,12" gives the name "a,b"
        // and the count "12".
        const wxString name = row.BeforeLast(',');
        const wxString earlier = row.AfterLast(',');
        EXPECT_TRUE(text.Contains(name + " (")) << utf8(name);
        const size_t at = text.find(name + " (");
        // Cuts the text down to this one seat line, so that another player's statistics cannot
        // satisfy the checks below.
        const wxString seat = text.Mid(at).BeforeFirst('\n');
        EXPECT_TRUE(seat.Contains("(VPIP: ")) << utf8(seat);
        EXPECT_TRUE(seat.Contains(", PFR: ")) << utf8(seat);
        EXPECT_TRUE(seat.Contains(", 3Bet Preflop: ")) << utf8(seat);
        // EndsWith pins both the exact count and the place of Hands as the last statistic in the
        // line.
        EXPECT_TRUE(seat.EndsWith(", Hands: " + earlier + ")")) << utf8(seat) << " expected " << utf8(earlier);
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

// Two threads query the one Player instance at the same time with column lists of different
// lengths. If the columns or results of one call got into the other, the number of values or the
// Hands value would be off.
TEST_F(PgHandViewsStored, ConcurrentStatisticsLookupsRunTheirOwnColumns)
{
    // Takes the player with the most hands, and the name breaks ties, so the same data gives the
    // same player on each run.
    const wxString player = wxString::FromUTF8(scalar(
        "SELECT p.player_name FROM cash_hand_player_statistics s JOIN player p ON p.id_player = s.id_player "
        "GROUP BY p.player_name ORDER BY count(*) DESC, p.player_name LIMIT 1"));
    const wxString hands = wxString::FromUTF8(scalar(
        "SELECT count(*) FROM cash_hand_player_statistics s JOIN player p ON p.id_player = s.id_player WHERE "
        "p.player_name = '" + utf8(player) + "'"));
    std::atomic<int> wrong{0};
    // handsAt is the index of "Hands" in the requested list. The number of values is compared
    // before values[handsAt] is read, so a short result counts as wrong instead of being indexed
    // past its end. Both threads increment the counter, which is why it is atomic.
    auto lookups = [&](const Array<wxString>& statistics, int handsAt) {
        for (int i = 0; i < 15; ++i)
        {
            Array<wxString> values;
            wxString error;
            if (!Player::inst()->getStatsFor("Main", player, PokerStarsHandHistory::SITE_ID, "Cash", 1, statistics,
                                             &values, error, nullptr) ||
                values.getCount() != statistics.getCount() || values[handsAt] != hands)
                ++wrong;
        }
    };
    Array<wxString> one;
    one.add("Hands");
    Array<wxString> four;
    four.add("VPIP");
    four.add("PFR");
    four.add("3Bet Preflop");
    four.add("Hands");
    // The threads hold references to the lists and the counter, so both must be joined before the
    // result is read or those locals go away.
    std::thread a([&] { lookups(one, 0); });
    std::thread b([&] { lookups(four, 3); });
    a.join();
    b.join();
    EXPECT_EQ(0, wrong.load());

    // A player without hands: true and nothing appended; no array: an error.
    Array<wxString> values;
    wxString error;
    EXPECT_TRUE(Player::inst()->getStatsFor("Main", "nobody here", PokerStarsHandHistory::SITE_ID, "Cash", 0, one,
                                            &values, error, nullptr));
    EXPECT_EQ(0, values.getCount());
    EXPECT_FALSE(Player::inst()->getStatsFor("Main", player, PokerStarsHandHistory::SITE_ID, "Cash", 0, one, nullptr,
                                             error, nullptr));
    EXPECT_EQ("Unable to populate null array pointer", error);
}

TEST_F(PgHandViewsStored, StreetNotesOfAStoredHand)
{
    const std::vector<wxString> numbers = handNumbers();
    // A hand that saw a flop.
    wxString number;
    for (const wxString& n : numbers)
        if (storedHand(n).Contains("type=\"Flop\""))
        {
            number = n;
            break;
        }
    ASSERT_FALSE(number.empty());
    const std::string idHand = scalar("SELECT id_hand FROM cash_hand_summary WHERE hand_no = '" + utf8(number) + "'");
    // The doubled backslashes reach the database as \n, which the E'' literal turns into line
    // breaks. The note has five lines: one tagged [P], one tagged [Flop], one untagged, one empty
    // and one tagged [r]. Short and long tags and both letter cases are thus covered.
    exec("INSERT INTO notes VALUES (1, " + idHand +
         ", 'H', false, 0, '2024-01-01 00:00:00', 0, E'[P] open wide\\n[Flop]  c-bet here\\nplain line\\n\\n[r]x', "
         "'')");

    Array<wxString> preflop, flop, turn, river, other;
    ASSERT_TRUE(NotesManager::m_inst.getHandStreetNote("Main", PokerStarsHandHistory::SITE_ID, number, false, preflop,
                                                       flop, turn, river, &other));
    ASSERT_EQ(1, preflop.getCount());
    EXPECT_EQ(" open wide", preflop[0]);
    ASSERT_EQ(1, flop.getCount());
    // Just the tag is removed. Both blanks after it are still in the stored street note, and they
    // disappear later, when the formatter writes the "Note: " line.
    EXPECT_EQ("  c-bet here", flop[0]);
    EXPECT_EQ(0, turn.getCount());
    ASSERT_EQ(1, river.getCount());
    // The count of 1 also shows that the empty line of the note is not passed on as an entry.
    ASSERT_EQ(1, other.getCount());
    EXPECT_EQ("plain line", other[0]);
    // A tournament hand of that number has no note.
    EXPECT_FALSE(NotesManager::m_inst.getHandStreetNote("Main", PokerStarsHandHistory::SITE_ID, number, true, preflop,
                                                        flop, turn, river));

    // The note on its street, in the copies and the page.
    set("IncludePlayerStats", false);
    const wxString hand = storedHand(number);
    const wxString text = vnHandFormatter(hand, "Main").getText();
    const size_t flopAt = text.find("\nFlop");
    const size_t noteAt = text.find("\nNote: c-bet here\n");
    ASSERT_NE(wxString::npos, noteAt) << utf8(text);
    // The note has to stand below the heading of its street, not merely somewhere in the text.
    EXPECT_LT(flopAt, noteAt);
    EXPECT_TRUE(text.Contains("\nNote: open wide\n"));
    EXPECT_FALSE(text.Contains("plain line"));
    EXPECT_TRUE(render<HtmlHandFormatter>(hand, wxString(), 0).Contains("<i>Note: c-bet here\n</i>"));
    set("IncludeNotes", false);
    EXPECT_FALSE(vnHandFormatter(hand, "Main").getText().Contains("Note: "));
}

TEST_F(PgHandViewsStored, RichTextNotesReadAsTheirParagraphs)
{
    const wxString note = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<richtext version=\"1.0.0.0\" "
                          "xmlns=\"http://www.wxwidgets.org\"><paragraphlayout><paragraph><text>[t] turn "
                          "&amp; more</text></paragraph><paragraph><text>free</text></paragraph></paragraphlayout>"
                          "</richtext>";
    // Each paragraph becomes one line with its own line break, and entities are decoded. The
    // street tag stays in the text at this stage.
    EXPECT_EQ("[t] turn & more\nfree\n", NotesManager::noteToText(note));
    // Text without the rich-text markup comes back unchanged, with no line break added.
    EXPECT_EQ("plain [p] text", NotesManager::noteToText("plain [p] text"));
}
