// The hand-history viewer of a table: the one-line entry of each hand, the viewer as the
// flag menu opens it over the menu icon's histories (listing, stepping, "Auto Load", new
// hands from the reader thread, a hand asked for by number, closing), its placement beside
// the table on a display layout of the test's own with the stored size, the translucency,
// and the hand view's raw display and copy buttons, whose requests are read back from the
// request pipe.

#include <dlfcn.h>

#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include <wx/base64.h>
#include <wx/bmpbuttn.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/menu.h>
#include <wx/slider.h>

#include "../OverlayTestSupport.h"
#include "Core/MessageBox.h"
#include "HudApp/Dialogs/vnHandFormatterCtrl.h"
#include "HudApp/Dialogs/wdShowHand.h"
#include "HudApp/Items/TableItemHudMenu.h"
#include "HudApp/Menus/TableMenu.h"
#include "HudApp/Menus/vnHudTagMenu.h"
#include "HudApp/Overlay/WindowUpdaterHud.h"
#include "HudApp/Settings/Options.h"
#include "HudAppTestSupport.h"
#include "HudRequestPipe.h"
#include "Support/GuiFixture.h"
#include "Support/TestSupport.h"

using namespace OverlayTest;

namespace
{
// Checks the viewer in two layers: the entry texts through static functions that need no window,
// and the window itself over an X window with an overlay on it. handText() builds the hand
// records, play() gives them to the overlay's menu item, openViewer() picks the flag menu's entry,
// and viewer() finds the window again through that menu item. Clicks and choices go in as
// hand-made wx events, and hands coming from other threads show only after events are pumped. The
// menu item belongs to the overlay, so the fixture closes the viewer before it lets the overlay
// go.
struct Winner
{
    const char* player;
    const char* amount;
};

// A hand record text with the attributes the viewer reads.
wxString handText(const wxString& number, const wxString& type, const wxString& limit, const wxString& cards,
                  const std::vector<Winner>& winners, const wxString& siteText = wxString())
{
    // Pieces are joined without escaping, so arguments must hold no quotes or markup. An empty
    // number, card string or site text leaves its attribute or element out altogether, which is
    // how the tests get incomplete records.
    wxString text = "<Hand";
    if (!number.empty())
        text += " hand_no=\"" + number + "\"";
    text += " type=\"" + type + "\" limit=\"" + limit + "\"><Table name=\"Alpha\" seats=\"6\" />";
    if (!cards.empty())
        text += "<Cards player=\"Hero\" cards=\"" + cards + "\" />";
    for (const Winner& w : winners)
    {
        text += wxString("<Winner player=\"") + w.player + "\"";
        // Looks at the first character, so the amount "" gives a winner with no amount attribute
        // rather than an empty one.
        if (*w.amount)
            text += wxString(" amount=\"") + w.amount + "\"";
        text += " />";
    }
    if (!siteText.empty())
    {
        // The site's text travels as base64 over its UTF-8 bytes, so line marks and quotes in it
        // cannot disturb the record.
        const wxScopedCharBuffer utf8 = siteText.utf8_str();
        text += "<HandHistory data=\"" + wxBase64Encode(utf8.data(), utf8.length()) + "\" />";
    }
    return text + "</Hand>";
}

wxString cash(const wxString& number, const wxString& cards = "AhKd")
{
    // Amount and winner are the same for each such hand, so the cards tell list entries apart:
    // cash("1", "Qc") reads "[Qc] $2.50 PlayerA".
    return handText(number, "Cash", "$0.50/$1", cards, {{"PlayerA", "2.50"}});
}
}

TEST(ShowHandEntries, EachHandReadsAsCardsAmountAndWinners)
{
    const wxString euro(L"\u20AC");
    // A split adds up one pot per player: with 10 for PlayerA, 6 for PlayerB and 5 more for
    // PlayerA the sum is 16, not 21. Whole sums lose their decimals, so 12.50 twice gives $25,
    // while 1234.5 is filled up to 1,234.50.
    const struct
    {
        const char* name;
        wxString hand;
        wxString entry;
    } rows[] = {
        {"cash", handText("1", "Cash", "$0.50/$1", "AhKd", {{"PlayerA", "12.50"}}), "[AhKd] $12.50 PlayerA"},
        {"whole amount", handText("1", "Cash", "$0.50/$1", "AhKd", {{"PlayerA", "12.00"}}), "[AhKd] $12 PlayerA"},
        {"split pot", handText("1", "Cash", "$0.50/$1", "AhKd", {{"PlayerA", "12.50"}, {"PlayerB", "12.50"}}),
         "[AhKd] [$25 Split Pot] PlayerA, PlayerB"},
        {"one winner of two pots", handText("1", "Cash", "$1/$2", "", {{"PlayerA", "10"}, {"PlayerA", "5"}}),
         "$10 PlayerA"},
        {"split counts each player's first pot",
         handText("1", "Cash", "$1/$2", "", {{"PlayerA", "10"}, {"PlayerB", "6"}, {"PlayerA", "5"}}),
         "[$16 Split Pot] PlayerA, PlayerB"},
        {"euro cash", handText("1", "Cash", euro + "0.50/" + euro + "1", "", {{"PlayerA", "1234.5"}}),
         euro + "1,234.50 PlayerA"},
        {"euro split", handText("1", "Cash", euro + "0.50/" + euro + "1", "", {{"A", "1"}, {"B", "2.25"}}),
         "[" + euro + "3.25 Split Pot] A, B"},
        {"tournament", handText("1", "Tournament", "NL", "9c9d", {{"PlayerA", "1500"}}), "[9c9d] $1,500 PlayerA"},
        {"tournament split has no symbol", handText("1", "Tournament", "NL", "", {{"A", "1000"}, {"B", "500"}}),
         "[1,500 Split Pot] A, B"},
        {"an amount that is no number counts 0", handText("1", "Cash", "$1/$2", "", {{"A", "x"}, {"B", "5"}}),
         "[$5 Split Pot] A, B"},
        {"no winners", handText("101", "Cash", "$1/$2", "AhKd", {}), "[AhKd] [101]"},
        {"a winner without an amount", handText("102", "Cash", "$1/$2", "", {{"PlayerA", ""}}), "[102]"},
        {"no hand number", handText("", "Cash", "$1/$2", "", {}), "[]"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        // The currency sign follows the limit in cash games. A tournament with limit "NL" shows $
        // for a single winner and no sign for a split, and without a usable winner the hand number
        // takes the place of the amount.
        EXPECT_EQ(row.entry, wdShowHand::cmbFormatHistory(row.hand));
    }
    // Hands go in oldest first and entries come out turned round, so hand 2 with Kc is entry 0.
    // The viewer's list has the same order.
    EXPECT_EQ((std::vector<wxString>{"[Kc] $2.50 PlayerA", "[Qc] $2.50 PlayerA"}),
              wdShowHand::cmbFormatHistory(std::vector<wxString>{cash("1", "Qc"), cash("2", "Kc")}))
        << "newest first";
    EXPECT_EQ("7", wdShowHand::handNumber("<Hand HandNo=\"7\" />"));
    // Both spellings of the attribute are read, and hand_no wins when a record has both.
    EXPECT_EQ("8", wdShowHand::handNumber("<Hand hand_no=\"8\" HandNo=\"7\" />"));
}

namespace
{
constexpr uint32_t kOverlay = 12;

// One display of 1920 by 1080 whose client area is the whole screen.
class OneDisplay : public vnDisplayProvider
{
public:
    std::vector<vnDisplayInfo> getDisplays() const override
    {
        return {vnDisplayInfo{wxRect(0, 0, 1920, 1080), wxRect(0, 0, 1920, 1080), true}};
    }
    int getDisplayOf(const wxWindow*) const override { return 0; }
};

class GuiShowHand : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        TableItemHud::startup();
        Options::setConfigFile(m_config.path() + "/Velvane4.cfg");
        // Installed before any viewer opens, so positions are worked out on this layout and not on
        // the real screen; the provider it replaces is kept for TearDown.
        m_displays = vnSetDisplayProvider(std::make_shared<OneDisplay>());
        m_pipe = std::make_unique<HudAppTest::RequestPipe>();
        ASSERT_TRUE(m_pipe->ok());
        // A real X window, since the overlay is tied to a window id. Its place and size are also
        // what the viewer is first placed beside.
        m_table = std::make_unique<XTable>(wxRect(100, 100, 800, 600));
        WindowUpdaterHud::command(createOverlay(kOverlay, m_table->id(), "Default", 800, 600, 0x70));
        m_overlay = WindowUpdaterHud::getWup(kOverlay);
        ASSERT_TRUE(m_overlay);
        // Setting a factory returns the one before it, so setting null is the way to read it. The
        // next line must put it back, or the program's menu icon would have no factory.
        m_factory = TableItemHudMenu::setMenuFactory(nullptr);
        TableItemHudMenu::setMenuFactory(m_factory);
        ASSERT_TRUE(m_factory) << "installed at start";
    }
    void TearDown() override
    {
        // Has to come first: viewer() reaches the window through the overlay's menu item, which
        // can no longer be asked once m_overlay is dropped.
        if (wdShowHand* open = viewer())
            open->Close(true);
        pumpEvents();
        // The fixture's own reference is given up before the overlay is removed and gui_monitor()
        // runs, so the test does not keep the overlay alive.
        m_overlay = WindowUpdaterHud::Pointer();
        WindowUpdaterHud::command(overlayCommand(1, kOverlay));
        WindowUpdaterHud::gui_monitor();
        m_pipe.reset();
        WindowUpdaterHud::shutdown();
        TableItemHud::shutdown();
        vnSetDisplayProvider(m_displays);
        Options::setConfigFile(wxString());
    }

    TableItemHudMenu& menuItem() { return *m_overlay->getMenuItem(); }
    // Checks m_overlay because a test may have dropped it already, as the last one does;
    // menuItem() does not check and may be called only while the overlay is held.
    wdShowHand* viewer() { return m_overlay ? dynamic_cast<wdShowHand*>(menuItem().getShowHandWindow()) : nullptr; }
    // A hand as the main program announces it to the menu icon.
    void play(const wxString& number, const wxString& history)
    {
        // Only number and history differ between hands. The viewer's entries are made from the
        // history text, not from the fixed winner text given here.
        menuItem().hand(number, "", "", "\"PlayerA\":$2.50:", history);
    }
    // The flag menu's "Hand History Viewer", as the program's menu icon builds it.
    wdShowHand* openViewer()
    {
        // The menu is deleted when this returns, while the viewer it opened lives on. The result
        // is null when the choice opened nothing.
        std::unique_ptr<wxMenu> menu(m_factory(m_overlay.get(), &menuItem(), true));
        choose(*menu, TableMenuFlag::ID_HISTORY);
        return viewer();
    }
    static void choose(wxMenu& menu, int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(&menu);
        // A wxMenu handles events itself, so its command runs without the menu being popped up.
        menu.ProcessEvent(event);
    }
    static void press(wxWindow* window, int id, wxEventType type = wxEVT_BUTTON)
    {
        wxCommandEvent event(type, id);
        event.SetEventObject(window);
        window->GetEventHandler()->ProcessEvent(event);
    }
    static void select(wdShowHand* v, int entry)
    {
        // SetSelection sends no event, so the choice a user would make is built by hand, with the
        // entry in the event's int.
        v->historyList()->SetSelection(entry);
        wxCommandEvent event(wxEVT_COMBOBOX, v->historyList()->GetId());
        event.SetEventObject(v->historyList());
        event.SetInt(entry);
        v->GetEventHandler()->ProcessEvent(event);
    }
    static void setAuto(wdShowHand* v, bool on)
    {
        // As with the list, SetValue only moves the check mark; the viewer learns of it from the
        // event below.
        v->autoLoad()->SetValue(on);
        wxCommandEvent event(wxEVT_CHECKBOX, wdShowHand::ID_AUTO);
        event.SetEventObject(v->autoLoad());
        event.SetInt(on ? 1 : 0);
        v->GetEventHandler()->ProcessEvent(event);
    }
    static wxString shown(wdShowHand* v) { return v->handView()->getHandText(); }

    TestSupport::TempDir m_config;
    std::shared_ptr<vnDisplayProvider> m_displays;
    std::unique_ptr<HudAppTest::RequestPipe> m_pipe;
    // Declared in the fixture so that the window outlives the overlay on it, which TearDown
    // removes first.
    std::unique_ptr<XTable> m_table;
    WindowUpdaterHud::Pointer m_overlay;
    TableItemHudMenu::MenuFactory m_factory;
};
}

TEST_F(GuiShowHand, TheFlagMenuOpensOneViewerOverTheTablesHands)
{
    EXPECT_EQ(nullptr, openViewer()) << "no hands yet: nothing to show";
    const wxString one = cash("101", "Qc");
    play("101", one);
    // Set only while the viewer is built, which is when its buttons load their pictures, and then
    // reset so that later tests do not depend on it.
    Options::setDataDirectory(VN_SOURCE_DIR "/Data");
    wdShowHand* v = openViewer();
    Options::setDataDirectory(wxString());
    ASSERT_NE(nullptr, v);
    // The shipped pictures of the buttons; Previous and Next fixed tight around theirs (two
    // pixels more, or what the theme's button frame needs to show the whole picture).
    for (const int id : {wdShowHand::ID_PREV, wdShowHand::ID_NEXT, wdShowHand::ID_TAG})
    {
        SCOPED_TRACE(id);
        auto* button = dynamic_cast<wxBitmapButton*>(v->FindWindow(id));
        ASSERT_NE(nullptr, button);
        const wxImage shown = button->GetBitmapLabel().ConvertToImage();
        ASSERT_TRUE(shown.IsOk());
        ASSERT_TRUE(shown.HasAlpha()) << "the picture, not a blank stand-in";
        EXPECT_EQ(wxSize(16, 16), shown.GetSize());
        if (id != wdShowHand::ID_TAG)
        {
            wxSize tight(18, 18);
            // IncTo raises each side to the larger value: the 16 pixel picture plus 2 gives 18,
            // but a best size of 24 by 20 would make it 24 by 20.
            tight.IncTo(button->GetBestSize());
            EXPECT_EQ(tight, button->GetMinSize());
            EXPECT_EQ(tight, button->GetMaxSize());
            EXPECT_LE(button->GetSize().GetWidth(), tight.GetWidth());
        }
    }
    EXPECT_EQ("Previous Hand", v->FindWindow(wdShowHand::ID_PREV)->GetToolTipText());
    EXPECT_EQ("Next Hand", v->FindWindow(wdShowHand::ID_NEXT)->GetToolTipText());
    EXPECT_EQ("Automatically change to the latest hand", v->autoLoad()->GetToolTipText());
    EXPECT_TRUE(v->IsShown());
    EXPECT_EQ("Hands for Alpha", v->GetTitle());
    ASSERT_EQ(1u, v->historyList()->GetCount());
    EXPECT_EQ("[Qc] $2.50 PlayerA", v->historyList()->GetString(0));
    EXPECT_EQ(0, v->historyList()->GetSelection());
    EXPECT_EQ(one, shown(v));
    EXPECT_TRUE(v->autoLoad()->GetValue());
    EXPECT_EQ(255, v->translucency()->GetValue());
    EXPECT_EQ(75, v->translucency()->GetMin());

    EXPECT_EQ(v, openViewer()) << "asked again: the same viewer, placed again and raised";
    v->Close();
    // Checked before any pumping: Close() itself tells the menu item, while the window is deleted
    // later by the event loop.
    EXPECT_EQ(nullptr, menuItem().getShowHandWindow()) << "the menu item is told";
    pumpEvents();
    EXPECT_NE(nullptr, openViewer()) << "a closed viewer opens anew";
}

TEST_F(GuiShowHand, StepsChoicesAndAutoLoadPickTheShownHand)
{
    // Stored oldest first while the list is newest first, so entry i shows hands[2 - i]: entry 0
    // is hand 103 and entry 2 is hand 101.
    const wxString hands[] = {cash("101", "2c"), cash("102", "3c"), cash("103", "4c")};
    for (int i = 0; i < 3; ++i)
        play(wxString::Format("10%d", i + 1), hands[i]);
    wdShowHand* v = openViewer();
    ASSERT_NE(nullptr, v);
    ASSERT_EQ(3u, v->historyList()->GetCount());
    EXPECT_EQ("[4c] $2.50 PlayerA", v->historyList()->GetString(0));
    EXPECT_EQ("[2c] $2.50 PlayerA", v->historyList()->GetString(2));
    EXPECT_EQ(hands[2], shown(v));

    // Next moves towards newer hands, that is to lower entries. A step that cannot be made must
    // also leave Auto Load as it was.
    press(v, wdShowHand::ID_NEXT);
    EXPECT_EQ(0, v->historyList()->GetSelection()) << "Next on the newest does nothing";
    EXPECT_TRUE(v->autoLoad()->GetValue());
    // Moves from entry 0 to 1. Choosing an older hand switches Auto Load off, or the next hand to
    // arrive would replace the one being read.
    press(v, wdShowHand::ID_PREV);
    EXPECT_EQ(1, v->historyList()->GetSelection());
    EXPECT_EQ(hands[1], shown(v));
    EXPECT_FALSE(v->autoLoad()->GetValue());
    // The first press goes from entry 1 to the last, 2; the second finds nothing older.
    press(v, wdShowHand::ID_PREV);
    press(v, wdShowHand::ID_PREV);
    EXPECT_EQ(2, v->historyList()->GetSelection()) << "Previous on the oldest does nothing";
    EXPECT_EQ(hands[0], shown(v));
    press(v, wdShowHand::ID_NEXT);
    EXPECT_EQ(hands[1], shown(v));

    // Checking the box jumps to the newest hand. That change of entry must not count as a user's
    // choice, which would clear the box again.
    setAuto(v, true);
    EXPECT_EQ(0, v->historyList()->GetSelection());
    EXPECT_EQ(hands[2], shown(v));
    EXPECT_TRUE(v->autoLoad()->GetValue()) << "stays checked";
    select(v, 2);
    EXPECT_EQ(hands[0], shown(v));
    EXPECT_FALSE(v->autoLoad()->GetValue());
    setAuto(v, false);
    EXPECT_EQ(hands[0], shown(v)) << "unchecking changes nothing else";

    // "View Hand History" of a recent hand's tag menu asks the open viewer for that hand.
    v->Move(0, 0);
    setAuto(v, true);
    std::unique_ptr<wxMenu> menu(m_factory(m_overlay.get(), &menuItem(), true));
    vnHudTagMenu* middle = nullptr;
    // The recent hands have ids counted from firstHistId, so with three of them the id one above
    // it is the middle hand in either order. The cast relies on submenus with such an id being tag
    // menus, and the found submenu lives only as long as the menu.
    for (const wxMenuItem* entry : menu->GetMenuItems())
        if (entry->IsSubMenu() && entry->GetSubMenu()->FindItem(vnHudTagMenu::firstHistId + 1))
            middle = static_cast<vnHudTagMenu*>(entry->GetSubMenu());
    ASSERT_NE(nullptr, middle) << "the middle one of three recent hands";
    choose(*menu, middle->getHistId());
    EXPECT_EQ(1, v->historyList()->GetSelection());
    EXPECT_EQ(hands[1], shown(v));
    EXPECT_FALSE(v->autoLoad()->GetValue());
    EXPECT_NE(wxPoint(0, 0), v->GetPosition()) << "placed beside the table again";
    // An unknown number must leave both list and view alone, not fall back to the newest hand.
    v->showHand("999");
    EXPECT_EQ(hands[1], shown(v)) << "a number of no listed hand changes nothing";
    v->showHand("");
    EXPECT_EQ(1, v->historyList()->GetSelection()) << "the plain entry's empty number matches no numbered hand";
}

TEST_F(GuiShowHand, NewHandsFromTheReaderThreadAreListedOnTopAndFollowedWithAutoLoad)
{
    play("101", cash("101", "2c"));
    wdShowHand* v = openViewer();
    ASSERT_NE(nullptr, v);
    // The thread is joined at once, so nothing runs side by side; what counts is that play() is
    // called off the GUI thread and its hand waits there for the event loop.
    const auto fromReader = [&](const wxString& number, const wxString& text) {
        std::thread reader([&] { play(number, text); });
        reader.join();
    };
    const wxString second = cash("102", "3c");
    fromReader("102", second);
    ASSERT_TRUE(pumpUntil([&] { return v->historyList()->GetCount() == 2; }));
    EXPECT_EQ("[3c] $2.50 PlayerA", v->historyList()->GetString(0));
    EXPECT_EQ(0, v->historyList()->GetSelection());
    EXPECT_EQ(second, shown(v));

    // Shows hand 101 at entry 1 and switches Auto Load off. The next hand goes in on top and
    // pushes 101 to entry 2, so the selection has to move along with it.
    press(v, wdShowHand::ID_PREV);
    const wxString third = cash("103", "4c");
    fromReader("103", third);
    ASSERT_TRUE(pumpUntil([&] { return v->historyList()->GetCount() == 3; }));
    EXPECT_EQ("[4c] $2.50 PlayerA", v->historyList()->GetString(0));
    EXPECT_EQ(cash("101", "2c"), shown(v)) << "without Auto Load the shown hand stays";
    EXPECT_EQ(2, v->historyList()->GetSelection()) << "and so does its entry";

    // More hands than the menu icon keeps: the open viewer keeps them all.
    for (int i = 4; i <= 35; ++i)
        play(wxString::Format("1%02d", i), cash(wxString::Format("1%02d", i)));
    ASSERT_TRUE(pumpUntil([&] { return v->historyList()->GetCount() == 35; }));
    EXPECT_EQ(30u, menuItem().getHistories().size());

    // Deliveries still on their way when the viewer goes do nothing.
    fromReader("136", cash("136"));
    v->Close();
    // Deleted at once rather than by the event loop, so the delivery of hand 136 still in the
    // queue finds no viewer when events are pumped.
    delete v;
    pumpEvents();
    EXPECT_EQ(nullptr, menuItem().getShowHandWindow());
    // A hand played after the viewer has gone must not reach for it either.
    play("137", cash("137"));
    pumpEvents();
}

TEST_F(GuiShowHand, TheViewerTakesTheStoredSizeAndGoesBesideTheTable)
{
    play("101", cash("101"));
    // Stored before the viewer opens, because the size is read when the viewer is placed.
    Options::setString("HandHistoryViewer", "Size", "640,480");
    wdShowHand* v = openViewer();
    ASSERT_NE(nullptr, v);
    EXPECT_EQ(wxSize(640, 480), v->GetSize());
    // With a viewer of 640 by 480, right of the first table is x 100 + 800 = 900. For the second,
    // 1800 + 640 passes 1920, so it goes left to 1200 - 640 = 560. The last table has no room on
    // the left either, as 300 - 640 is negative, so the viewer stays on the right, pulled in to
    // 1920 - 640 - 2 = 1278.
    const struct
    {
        const char* name;
        wxRect table;
        wxPoint at;
    } rows[] = {
        {"right of the table", wxRect(100, 100, 800, 600), wxPoint(900, 100)},
        {"near the right edge: left of it", wxRect(1200, 100, 600, 600), wxPoint(560, 100)},
        {"low on the screen: left, lifted", wxRect(1300, 700, 600, 300), wxPoint(660, 598)},
        {"neither side without both moves: where the right one was moved to", wxRect(300, 700, 1500, 300),
         wxPoint(1278, 598)},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        v->setParentSize(row.table);
        pumpEvents(20);
        // A viewer starting at the table's top, 700, would end at 1180, below the screen's 1080,
        // so it is lifted to 1080 - 480 - 2 = 598.
        EXPECT_EQ(row.at, v->GetPosition());
        EXPECT_EQ(wxSize(640, 480), v->GetSize());
    }

    // Sizes that are not two positive numbers are ignored: the width stays, the height is the table's.
    for (const char* refused : {"0,500", "500", "640,480,1", "-5,300", "a,300", ""})
    {
        SCOPED_TRACE(refused);
        // Reset in each pass, since the pass before left the height at 600. A width of 700 that
        // stays and a height going from 200 to the table's 600 show that the stored text was not
        // used.
        v->SetSize(700, 200);
        Options::setString("HandHistoryViewer", "Size", refused);
        v->setParentSize(wxRect(100, 100, 800, 600));
        EXPECT_EQ(wxSize(700, 600), v->GetSize());
    }
    Options::setString("HandHistoryViewer", "Size", ",650,,470");
    v->setParentSize(wxRect(100, 100, 800, 600));
    EXPECT_EQ(wxSize(650, 470), v->GetSize()) << "empty pieces skipped";

    v->SetSize(612, 433);
    v->Close();
    // Read before pumping, as the size is written while the viewer closes and not when it is
    // deleted.
    EXPECT_EQ("612,433", Options::getString("HandHistoryViewer", "Size", wxString()));
    pumpEvents();
    wdShowHand* next = openViewer();
    ASSERT_NE(nullptr, next);
    EXPECT_EQ(wxSize(612, 433), next->GetSize()) << "the next viewer opens at the kept size";
}

TEST_F(GuiShowHand, TheSliderMakesTheViewerTranslucent)
{
    play("101", cash("101"));
    wdShowHand* v = openViewer();
    ASSERT_NE(nullptr, v);
    using Opacity = double (*)(void*);
    // Looked up at run time, so the test needs no GTK headers. The function takes the widget
    // pointer, which GetHandle() returns, and gives a double from 0 to 1.
    const auto opacity = reinterpret_cast<Opacity>(dlsym(RTLD_DEFAULT, "gtk_widget_get_opacity"));
    ASSERT_NE(nullptr, opacity);
    EXPECT_DOUBLE_EQ(1.0, opacity(v->GetHandle()));
    v->translucency()->SetValue(v->translucency()->GetMin());
    wxScrollEvent scroll(wxEVT_SCROLL_THUMBTRACK, v->translucency()->GetId(), v->translucency()->GetMin());
    scroll.SetEventObject(v->translucency());
    // Moving the slider in code sends no scroll event, so it is built by hand. The viewer must
    // already follow while the thumb is dragged.
    v->translucency()->GetEventHandler()->ProcessEvent(scroll);
    // The lowest slider value gives 75 / 255, about 0.294. The tolerance is half a step of 1 /
    // 255, which allows for an opacity kept in such steps.
    EXPECT_NEAR(75.0 / 255.0, opacity(v->GetHandle()), 0.002);
    wxScrollEvent changed(wxEVT_SCROLL_CHANGED, v->translucency()->GetId(), 255);
    changed.SetEventObject(v->translucency());
    v->translucency()->SetValue(255);
    // The second event type is the one sent at the end of a move; it has to set the opacity as
    // well, here back to opaque.
    v->translucency()->GetEventHandler()->ProcessEvent(changed);
    EXPECT_DOUBLE_EQ(1.0, opacity(v->GetHandle()));
}

TEST_F(GuiShowHand, TheHandViewShowsTheSitesTextAndTheCopyButtonsSendTheHand)
{
    // The line marks are a backslash followed by an n, two characters and not real line breaks,
    // and the viewer has to split at them.
    const wxString hand =
        handText("101", "Cash", "$0.50/$1", "AhKd", {{"PlayerA", "2.50"}}, "Line one\\n\\nLine two\\nLine three\\n");
    play("101", hand);
    wdShowHand* v = openViewer();
    ASSERT_NE(nullptr, v);
    vnHandFormatterCtrl* view = v->handView();
    // A bare "<table>" is found only in the page made from the site's text, so its absence stands
    // for the formatted view throughout this test.
    EXPECT_EQ(std::string::npos, view->getPage().find("<table>")) << "formatted by default";

    // The caller owns the menu. Each call builds a new one from the current option, so the check
    // mark after the switch is read from a second menu.
    std::unique_ptr<wxMenu> options(view->createOptionsMenu());
    wxMenuItem* raw = options->FindItem(vnHandFormatterCtrl::ID_SHOW_HAND_HISTORY);
    ASSERT_NE(nullptr, raw);
    EXPECT_EQ("Show Hand History Text", raw->GetItemLabel());
    EXPECT_TRUE(raw->IsCheckable());
    EXPECT_FALSE(raw->IsChecked());
    press(view, vnHandFormatterCtrl::ID_SHOW_HAND_HISTORY, wxEVT_MENU);
    // The fallback is the opposite of the expected value, so a missing entry fails the check; the
    // same is done with true when the option goes off.
    EXPECT_TRUE(Options::getBoolean("HandFormatting", "DisplayHandHistory", false));
    // Blank lines get no row and do not count for the colours: "Line two" follows an empty line
    // and still takes the second colour, and "Line three" the first again.
    EXPECT_EQ("<html><body><table>"
              "<tr bgcolor='rgb(255,255,255)'><td>Line one</td></tr>"
              "<tr bgcolor='rgb(240,240,240)'><td>Line two</td></tr>"
              "<tr bgcolor='rgb(255,255,255)'><td>Line three</td></tr>"
              "</table></body></html>",
              view->getPage());
    EXPECT_TRUE(std::unique_ptr<wxMenu>(view->createOptionsMenu())->IsChecked(vnHandFormatterCtrl::ID_SHOW_HAND_HISTORY));

    // The copy buttons send the hand, also while its site text is shown.
    for (const int mode : {0, 1, 2})
    {
        SCOPED_TRACE(mode);
        // The three button ids follow one another from ID_COPY_FORUM, and the distance, 0 to 2, is
        // sent as the first parameter. Reading in each pass keeps the next count at one.
        press(view, vnHandFormatterCtrl::ID_COPY_FORUM + mode);
        const std::vector<HudCommand> sent = m_pipe->read();
        ASSERT_EQ(1u, sent.size());
        EXPECT_EQ(HUD_CMD_COPY_HAND, sent[0].type());
        EXPECT_EQ(mode, sent[0].param_uint8(0));
        // The full record is sent, not the page on view.
        EXPECT_EQ(hand, sent[0].param_string(1));
    }

    // A hand without the site's text is shown formatted though the option is on.
    const wxString plain = cash("102");
    view->setHandHistoryInfo(plain, wxString());
    EXPECT_EQ(std::string::npos, view->getPage().find("<table>"));
    // Brings back the hand that has site text while the option is still on, so switching it off
    // really changes the page.
    view->setHandHistoryInfo(hand, wxString());
    press(view, vnHandFormatterCtrl::ID_SHOW_HAND_HISTORY, wxEVT_MENU);
    EXPECT_FALSE(Options::getBoolean("HandFormatting", "DisplayHandHistory", true));
    EXPECT_EQ(std::string::npos, view->getPage().find("<table>")) << "off again: the same hand formatted";
    EXPECT_EQ(hand, view->getHandText());

    // Shown from another thread, the hand reaches the view on the GUI thread.
    std::thread worker([&] { view->setHandHistoryInfo(plain, "second"); });
    worker.join();
    // The old hand is still there after the worker has ended: the call only queued the new one,
    // and the view changes when events are pumped below.
    EXPECT_EQ(hand, view->getHandText());
    ASSERT_TRUE(pumpUntil([&] { return view->getHandText() == plain; }));
}

TEST_F(GuiShowHand, ATableThatGoesClosesItsViewerAndLateDeliveriesDoNothing)
{
    play("101", cash("101"));
    wdShowHand* v = openViewer();
    ASSERT_NE(nullptr, v);
    // A hand shown from a worker thread and a hand announced to the viewer, both still on
    // their way to the GUI thread when the table goes.
    std::thread worker([&] {
        v->handView()->setHandHistoryInfo(cash("102"), wxString());
        v->addHistory(cash("103"));
    });
    worker.join();
    // The table's overlay goes on the reader thread; its menu item with it.
    std::thread reader([] { WindowUpdaterHud::command(overlayCommand(1, kOverlay)); });
    reader.join();
    // Drops the test's own hold on the overlay before gui_monitor() runs. From here on viewer()
    // returns null, so only the pointer v is left to follow the window.
    m_overlay = WindowUpdaterHud::Pointer();
    WindowUpdaterHud::gui_monitor();
    // Find compares addresses and does not look into v, which may already be deleted.
    ASSERT_TRUE(pumpUntil([&] { return !wxTopLevelWindows.Find(v); })) << "closed and destroyed";
    // Gives deliveries still in the queue their turn after the viewer has gone.
    pumpEvents();
    // This test never stores a size and its options file is new, so an entry here can only come
    // from the viewer's own closing.
    EXPECT_FALSE(Options::getString("HandHistoryViewer", "Size", wxString()).empty()) << "closed as by its close box";
}
