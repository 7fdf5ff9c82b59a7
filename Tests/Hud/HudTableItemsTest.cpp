// The main program's HUD item proxies and overlay proxies, their commands read back from
// the peer program standing in for VelvaneHud4: what each setter sends and when it sends
// nothing, the tooltip reduction, translucency, ids handed out and reused, drags taken
// without echo, and the overlay's creation, hand and option commands.
#include "HudTableFixture.h"

#include "Hud/HudRequests.h"
#include "Hud/TableItem.h"
#include "Hud/WindowUpdater.h"

using namespace HudTable;

namespace
{
class HudTableItems : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LayoutManager::inst()->load(false);
        HudManager::startup();
        // A failed ASSERT here keeps the test body from running, so no test counts lines before
        // the HUD side has attached.
        ASSERT_TRUE(pump.until([&] { return !standIn.receivedStartingWith("6|").empty(); }))
            << "the HUD program attached";
        // Lines before this index are start-up traffic. sent() starts reading here, so lines[0] is
        // the first command a test caused.
        m_first = standIn.received().size();
    }

    // The commands received since the set-up (pings left out), once the manager has sent
    // everything queued so far.
    std::vector<std::string> sent()
    {
        // The counter makes each marker different, so a wait cannot be satisfied by the marker of
        // an earlier call.
        const std::string label = "mark " + std::to_string(++m_marks);
        HudManager::inst()->ping(wxString::FromUTF8(label));
        HudManager::inst()->signal();
        EXPECT_TRUE(pump.until([&] {
            const std::vector<std::string> lines = standIn.received();
            // The marker has to be the newest line. A command arriving behind it would keep the
            // condition false until the time-out.
            return !lines.empty() && lines.back().find(label) != std::string::npos;
        }));
        const std::vector<std::string> all = standIn.received();
        std::vector<std::string> lines;
        // rfind with position 0 compares the start of the line and nothing else, so a "1|" further
        // inside a command does not drop it.
        for (size_t i = m_first; i < all.size(); ++i)
            if (all[i].rfind("1|", 0) != 0)
                lines.push_back(all[i]);
        // The whole list is returned, while the new part goes to m_fresh. With three lines at one
        // call and four at the next, m_fresh then holds just the fourth. The min keeps the start
        // iterator inside the vector.
        std::vector<std::string> fresh(lines.begin() + static_cast<long>(std::min(m_seen, lines.size())), lines.end());
        m_seen = lines.size();
        m_fresh = fresh;
        return lines;
    }
    // The commands since the previous call of sent or sentSinceLast.
    std::vector<std::string> sentSinceLast()
    {
        // Called for its side effects: it waits for the queue and refreshes m_fresh.
        sent();
        return m_fresh;
    }

    static std::string id(const TableItem& item) { return std::to_string(item.getId()); }

    TestSupport::LoggedUserFolder user;
    ScopedHudChannel channel;
    StandIn standIn;
    TestSupport::ExecutorPump pump;

private:
    size_t m_first = 0;
    std::vector<std::string> m_fresh;
    // Counts lines after the pings are filtered out, whereas m_first indexes the raw list. The two
    // must not be mixed.
    size_t m_seen = 0;
    int m_marks = 0;
};

// The colours cover an opaque one, one with alpha 128 and the invalid wxNullColour, so the create
// line checked in TextItemSendsOnlyChanges shows how each of these is sent.
SmartPointer<TableItemText> textItem(const wxString& name = "VPIP")
{
    vnFont font;
    font.pointSize = 12;
    font.family = 70;
    font.style = 93;
    font.weight = 700;
    font.faceName = "Geneva";
    return new TableItemText(name, "--", wxColour(255, 0, 0), wxColour(0, 0, 0, 128), true, font, "(", wxNullColour,
                             ")", wxColour(0, 255, 0), 1, 2);
}
} // namespace

// Three lines are expected: the creation, the first "23", and the text set after the formatting.
// Neither the repeated text nor setFormatting sends a line of its own.
TEST_F(HudTableItems, TextItemSendsOnlyChanges)
{
    SmartPointer<TableItemText> item = textItem();
    item->setText("23");
    item->setText("23");
    Array<TableItemText::cond_fmt> formats;
    formats.add({0, 10, wxColour(0, 0, 255)});
    item->setFormatting(1, TableItemText::TIMES_OPPS_BOTH, 40, 5, formats);
    formats.add({10, 20, wxColour(0, 0, 0)});
    EXPECT_EQ(1, item->getConditionalFormats().getCount()) << "a private copy of the formats";
    item->setText("5{SYM:infinite}");
    const std::vector<std::string> lines = sent();
    const std::string i = id(*item);
    ASSERT_EQ(3u, lines.size());
    // Colours travel as 32-bit numbers with alpha on top: opaque red is 0xFFFF0000 = 4294901760,
    // black with alpha 128 is 0x80000000 = 2147483648, opaque green is 0xFF00FF00 = 4278255360.
    // The null colour goes out as 0 with a flag of 1 before it, the green one with a flag of 0.
    EXPECT_EQ("5|3:44|7:" + i +
                  "|3:4|10:VPIP|10:--|7:4294901760|7:2147483648|1:1|6:12|6:70|6:93|6:700|1:0|10:Geneva|10:(|1:1|7:0|10:)"
                  "|1:0|7:4278255360|6:1|6:2",
              lines[0]);
    EXPECT_EQ("5|3:47|7:" + i + "|10:23|6:0|6:0|6:0", lines[1]) << "the same text twice is sent once";
    // The last two numbers of setFormatting are sent in the opposite order: 40, 5 in the call
    // arrives as 5, 40.
    EXPECT_EQ("5|3:47|7:" + i + "|10:5\xE2\x88\x9E|6:1|6:5|6:40", lines[2])
        << "the formatting reaches the HUD with the next text, the infinity marker as its sign";

    // Dropping the last reference destroys the item, which sends its removal. The id was saved in
    // i beforehand because the pointer is empty from here on.
    item = SmartPointer<TableItemText>();
    EXPECT_EQ((std::vector<std::string>{"5|3:45|7:" + i}), sentSinceLast());
}

TEST_F(HudTableItems, ToolTipsAreReducedToWhatATooltipShows)
{
    SmartPointer<TableItemText> item = textItem();
    struct Case
    {
        const char* label;
        const char* given;
        const char* sent;
    };
    // In the second case the image becomes "(icon)", the colour marker goes, and the first hand
    // number goes while {HANDNO:13} stays. In the last case the colour and hand number are still
    // removed although the image marker never closes.
    const std::vector<Case> cases = {
        {"markers go", "{IGNORE}Fold {SYM:infinite}", "Fold infinite"},
        {"image, colour and the first hand number", "a{IMG:x.png}b{CLR:ff0000}c{HANDNO:12}d{HANDNO:13}",
         "a(icon)bcd{HANDNO:13}"},
        {"tooltip images become images", "see {TIMG:chart.png}", "see {IMG:chart.png}"},
        {"an unclosed image ends only its own step", "{CLR:00ff00}q{HANDNO:1}r{IMG:open", "qr{IMG:open"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(wxString::FromUTF8(c.sent), TableItem::reduceToolTip(wxString::FromUTF8(c.given)));
    }
    // This reduces to "ab", so the next call, which passes "ab" itself, finds no change and sends
    // nothing.
    item->setToolTip("a{CLR:ff0000}b");
    item->setToolTip("ab");
    // The three parts are stored without sending. updateToolTip joins them as lifetime text, "*",
    // a newline, "* " and the filter, then the session text, which brings its own leading newline.
    // Newlines are sent as %0A.
    item->setLifetimeToolTip("Lifetime");
    item->setSessionToolTip("\nThis Session: 3");
    item->setToolTipFilter("Position: BTN");
    item->updateToolTip();
    item->setSessionToolTip("");
    item->updateToolTip();
    const std::string i = id(*item);
    const std::vector<std::string> lines = sent();
    ASSERT_EQ(4u, lines.size());
    EXPECT_EQ("5|3:52|7:" + i + "|10:ab", lines[1]) << "the reduced text is compared: sent once";
    EXPECT_EQ("5|3:52|7:" + i + "|10:Lifetime*%0A* Position: BTN%0AThis Session: 3", lines[2]);
    EXPECT_EQ("5|3:52|7:" + i + "|10:Lifetime", lines[3]) << "no session part: no filter";
}

TEST_F(HudTableItems, PositionsDragsCardsGroupsAndPopups)
{
    SmartPointer<TableItemCards> cards = new TableItemCards(wxRealPoint(0.5, -0.5), 40, true);
    // Equal to the position given to the constructor, so no line follows. The move to 0.25 is the
    // first one sent.
    cards->setPosition(wxRealPoint(0.5, -0.5));
    cards->setPosition(wxRealPoint(0.25, 0));
    // The user drags it; setting the dragged-to position echoes nothing.
    HudCommand drag(HUD_CMD_ITEM_REQUEST);
    // The casts matter: a bare 58 would be pushed as an int. The request is a one-byte sub-number,
    // the unsigned item id and two doubles, in that order.
    drag.push(static_cast<unsigned char>(58));
    drag.push(static_cast<unsigned int>(cards->getId()));
    drag.push(-0.75);
    drag.push(0.125);
    EXPECT_TRUE(dispatchHudRequest(drag));
    EXPECT_EQ(wxRealPoint(-0.75, 0.125), cards->getPosition());
    cards->setPosition(wxRealPoint(-0.75, 0.125));
    Array<wxString> two;
    two.add("Ah");
    two.add("Kd");
    // Each card is followed by a comma, so two cards become "Ah,Kd," and the empty array below
    // becomes an empty field.
    cards->setCards(two, "Net", 12.5, 0.5, -1, -1);
    cards->setCards(Array<wxString>(), "", 0, -1, -1, -1);

    SmartPointer<TableItem> line = new TableItemNewLine();
    TableItem::List items;
    items.add(SmartPointer<TableItem>(textItem()));
    items.add(line);
    // The option takes effect while a group is created. With the same 40, this group sends an
    // opacity of 1 and the translucent one 1 - 40/100 = 0.6.
    HudOptions::useTranslucency(false);
    SmartPointer<TableItemGroup> plain =
        new TableItemGroup(1, "Player", 1, 2, 40, wxColour(0, 0, 0), "|", wxColour(255, 255, 255), items, 12);
    HudOptions::useTranslucency(true);
    SmartPointer<TableItemGroup> translucent =
        new TableItemGroup(-1, "Player", 1, 2, 40, wxColour(0, 0, 0), "|", wxColour(255, 255, 255), items, 12);
    items.add(SmartPointer<TableItem>(new TableItemNewLine()));
    EXPECT_EQ(2, plain->getItems().getCount()) << "the group keeps its own list";
    EXPECT_EQ("TableItemNewLine", line->getClassName());

    plain->setPlayer("Hero", true, false, true);
    plain->setPlayer("Hero", true, false, true);

    TableItem::List first;
    first.add(line);
    plain->addPopupGroup(first);
    plain->addPopupGroup(items);
    // Adding groups does not choose one, so the index stays at -1 and the list is empty until
    // addPopup sets it to 0.
    EXPECT_EQ(0, plain->getPopups(wxPoint()).getCount()) << "two groups and index -1: none";
    plain->addPopup(line);
    EXPECT_EQ(0, plain->getPopupIndex());
    EXPECT_EQ(1, plain->getPopups(wxPoint()).getCount());

    const std::string c = id(*cards);
    const std::string l = id(*line);
    const std::vector<std::string> lines = sent();
    const std::vector<std::string> expectedCards = {
        "5|3:44|7:" + c + "|3:2|9:0.5|9:-0.5|9:0.59999999999999998|1:1",
        "5|3:46|7:" + c + "|9:0.25|9:0",
        "5|3:53|7:" + c + "|10:Ah,Kd,|10:Net|9:12.5|9:0.5|9:-1|9:-1",
        "5|3:53|7:" + c + "|10:|10:|9:0|9:-1|9:-1|9:-1",
    };
    // Four lines for the cards, then the new-line item, the text item, two groups, another
    // new-line item, the player, two popup groups and the popup: 4 + 2 + 2 + 1 + 1 + 2 + 1 = 13.
    // The indexes below follow this order.
    ASSERT_EQ(13u, lines.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 4), expectedCards)
        << "the same position and the dragged-to one send nothing";
    EXPECT_EQ("5|3:44|7:" + id(*plain) + "|3:10|6:1|10:Player|6:1|6:2|9:1|7:4278190080|10:%7C|7:4294967295|7:8|6:2|7:" +
                  std::to_string(items[0]->getId()) + "|7:" + l,
              lines[6]);
    EXPECT_EQ("5|3:44|7:" + id(*translucent) +
                  "|3:10|6:-1|10:Player|6:1|6:2|9:0.59999999999999998|7:4278190080|10:%7C|7:4294967295|7:12|6:2|7:" +
                  std::to_string(items[0]->getId()) + "|7:" + l,
              lines[7]);
    // The flags are packed into one number: 2147483649 is 0x80000001, bits 31 and 0.
    EXPECT_EQ("5|3:51|7:" + id(*plain) + "|10:Hero|7:2147483649", lines[9]) << "hero and session statistics";
    EXPECT_EQ("5|3:49|7:" + id(*plain) + "|6:1|7:" + l, lines[10]) << "the repeated player sent nothing";
    EXPECT_EQ("5|3:48|7:" + id(*plain) + "|7:" + l, lines[12]);
}

TEST_F(HudTableItems, IdsAreReusedAfterDestruction)
{
    SmartPointer<TableItem> a = new TableItemNewLine();
    SmartPointer<TableItem> b = new TableItemNoteEditor();
    const uint32_t first = a->getId();
    EXPECT_NE(first, b->getId());
    EXPECT_EQ(a.get(), HudManager::inst()->lookup(HudManager::HUD_ITEM, first));
    // The first id becomes free while b keeps its own, so the next item gets the freed id and not
    // a higher one.
    a = SmartPointer<TableItem>();
    SmartPointer<TableItem> c = new TableItemButton("Menu", "Go");
    EXPECT_EQ(first, c->getId());

    // These are raw pointers, so the test deletes them itself. Deleting the overlay with id 0 lets
    // the third take 0 again, not 2.
    WindowUpdater* one = new WindowUpdater(11, 1, "Cash", "Cash - Default", 6, wxSize(800, 600), 1.0, 0, 0);
    WindowUpdater* two = new WindowUpdater(12, 1, "Cash", "Cash - Default", 6, wxSize(800, 600), 1.0, 0, 0);
    EXPECT_EQ(0u, one->getId());
    EXPECT_EQ(1u, two->getId());
    delete one;
    WindowUpdater* three = new WindowUpdater(13, 1, "Cash", "Cash - Default", 6, wxSize(800, 600), 1.0, 0, 0);
    EXPECT_EQ(0u, three->getId());
    delete two;
    delete three;
    const std::vector<std::string> lines = sent();
    EXPECT_EQ(1u, std::count(lines.begin(), lines.end(), "4|3:1|7:1"));
    // Id 0 was destroyed twice, once for the first overlay and once for the third.
    EXPECT_EQ(2u, std::count(lines.begin(), lines.end(), "4|3:1|7:0"));
}

TEST_F(HudTableItems, OverlayCommands)
{
    wxString error;
    LayoutManager::inst()->addProfile("Cash - Tight", error);
    LayoutManager::inst()->addProfile("Tournament - Deep", error);
    // The last two arguments are sent in reverse: 0x6 first, then 0x73 as 115, then the scale 1.5.
    SmartPointer<WindowUpdater> overlay =
        new WindowUpdater(77, 5, "Site - 6 max - Tournament", "Cash - Tight", 6, wxSize(792, 594), 1.5, 0x73, 0x6);
    SmartPointer<WindowUpdater> unnamed = new WindowUpdater(78, 5, "Replayer", "", 6, wxSize(792, 594), 1.0, 0, 0);
    overlay->removeAllTableItems();
    overlay->setGlobalMessageColor(wxColour(255, 0, 0), wxNullColour);
    overlay->setProfile("Cash - Default", 1);
    SmartPointer<TableItem> item = new TableItemNewLine();
    overlay->showTableItem(*item);
    EXPECT_TRUE(item->isShown());
    // The show left a redraw pending. The first call sends it and clears the state, so the second
    // has nothing to send.
    overlay->checkRefresh();
    overlay->checkRefresh();
    overlay->setMenuItemPos(wxRealPoint(0.5, -0.95));
    // This is the HUD reporting a position, so it is stored without a command. The line checked at
    // the end carries the values of setMenuItemPos.
    overlay->ipcMenuItemPos(wxRealPoint(0.1, 0.2));
    EXPECT_EQ(wxRealPoint(0.1, 0.2), overlay->getMenuItemPos());
    EXPECT_EQ("Cash - Default", overlay->getProfile());

    const std::string o = std::to_string(overlay->getId());
    const std::string u = std::to_string(unnamed->getId());
    const std::vector<std::string> lines = sent();
    ASSERT_GE(lines.size(), 8u);
    // Bars inside a value are escaped as %7C because a plain bar separates fields. Each profile
    // name is followed by one, the last included.
    EXPECT_EQ("4|3:0|7:" + o + "|7:77|10:Cash - Tight|10:Cash - Default%7CCash - Tight%7C|6:792|6:594|7:6|7:115|9:1.5",
              lines[0])
        << "the family of the profile's name picks the profiles offered";
    EXPECT_NE(std::string::npos, lines[1].find("|10:|10:Cash - Default%7CCash - Tight%7CTournament - Deep%7CTournament - Default%7C|"))
        << lines[1];
    EXPECT_TRUE(!user.logged("WindowUpdater (Error)").empty());
    // 4294967295 is 0xFFFFFFFF, sent in place of an item id to mean all items.
    EXPECT_EQ("4|3:4|7:" + o + "|7:4294967295", lines[2]);
    EXPECT_EQ("4|3:17|7:" + o + "|7:4294901760|7:0", lines[3]) << "opaque red, an invalid colour as 0";
    EXPECT_EQ("4|3:8|7:" + o + "|10:Cash - Default|7:1", lines[4]);
    EXPECT_EQ("4|3:5|7:" + o + "|7:" + std::to_string(item->getId()), lines[6]);
    EXPECT_EQ("4|3:2|7:" + o, lines[7]) << "one redraw for the pending show";
    EXPECT_EQ("4|3:9|7:" + o + "|9:0.5|9:-0.94999999999999996", lines[8]);
    (void)u;
}

// Winners are listed as quoted name, amount with two decimals and, for opponents with known cards,
// the cards. The hero's cards come back through the second parameter, and a player with no
// winnings is left out.
TEST(HudTableHandResults, WinnersAndTheHerosCards)
{
    auto p = [](const char* name, bool hero, double won, const char* c1, const char* c2, const char* c3 = "",
                const char* c4 = "") {
        HandHistoryDatabase::player_info player;
        player.name = name;
        player.is_hero = hero;
        player.winnings = won;
        player.pocket_cards[0] = c1;
        player.pocket_cards[1] = c2;
        player.pocket_cards[2] = c3;
        player.pocket_cards[3] = c4;
        return player;
    };
    struct Case
    {
        const char* label;
        std::vector<HandHistoryDatabase::player_info> players;
        const char* results;
        const char* hero;
    };
    const std::vector<Case> cases = {
        {"hero and one opponent won",
         {p("Hero", true, 3, "Ah", "Kd"), p("Villain", false, 12.5, "7c", "7d"), p("Loser", false, 0, "2c", "2d")},
         "\"Hero\":$3.00:\"Villain\":$12.50:7c 7d:", "Ah Kd"},
        {"an opponent's unknown cards are left out", {p("Villain", false, 1, "", "")}, "\"Villain\":$1.00:", ""},
        {"four cards", {p("Omaha", false, 2, "Ah", "Kd", "Qs", "Jc")}, "\"Omaha\":$2.00:Ah Kd Qs Jc:", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        HandHistoryDatabase::hand_info hand;
        hand.currency_symbol = "$";
        for (const HandHistoryDatabase::player_info& player : c.players)
            hand.players.add(player);
        // A new string per case, so cards from an earlier case cannot make a later check pass.
        wxString hero;
        EXPECT_EQ(wxString(c.results), WindowUpdater::handResults(hand, hero));
        EXPECT_EQ(wxString(c.hero), hero);
    }
}
