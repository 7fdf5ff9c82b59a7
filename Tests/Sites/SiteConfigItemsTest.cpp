// The site configuration items, headless: the preferred seats' setSeat with its two
// signals, the items' run-time classes (made by name they are empty), and the page's
// share of its item list. The registered PokerStars site is the item's site.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/object.h>

#include "Core/Signals.h"
#include "HandHistory/Input/SiteConfig.h"
#include "HandHistory/Input/SiteInterface.h"
#include "HandHistory/Input/SiteInterfaceManager.h"
#include "Sites/PokerStars/PokerStarsInterface.h"
#include "Sites/ProgramSites.h"

namespace
{
// Adds the values in the order given, so a position in the braces is the index in the result. The
// fixture relies on this to keep table sizes and seats parallel.
Array<int> ints(std::initializer_list<int> values)
{
    Array<int> out;
    for (const int v : values)
        out.add(v);
    return out;
}

// Copies into a standard vector so that a failed EXPECT_EQ can compare and print the contents
// element by element.
std::vector<int> vec(const Array<int>& values)
{
    return std::vector<int>(values.begin(), values.end());
}

// What the slots saw, in order: "changed size seat" and "site id size seat".
std::vector<std::string> g_calls;

// Slot for the item's own signal. It and onSiteChanged append to the same list, so the list also
// shows which signal came first.
void onChanged(int size, int seat)
{
    g_calls.push_back("changed " + std::to_string(size) + " " + std::to_string(seat));
}

void onSiteChanged(int site, int size, int seat)
{
    g_calls.push_back("site " + std::to_string(site) + " " + std::to_string(size) + " " + std::to_string(seat));
}

// Builds a preferred-seat item wired to the two recording slots. The list of calls is global and
// outlives each test, so it has to be emptied before a test looks at it.
class SiteConfigItems : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Must come before any use of stars(), which finds the site by name among the registered
        // ones.
        ProgramSites::registerAll();
        g_calls.clear();
    }

    static SiteInterface* stars()
    {
        return SiteInterfaceManager::sm_inst.getInterface("PokerStars", false);
    }

    // Four table sizes, seat 2 chosen at 9 seats, both signals connected into the slots:
    // the site-wide setter first, so that it is the older connection.
    std::unique_ptr<vnSiteConfigPreferredSeat> item(SlotContainer& slots)
    {
        // One empty point list for each of the four table sizes; these tests need no seat
        // positions.
        Array<Array<wxPoint>> points;
        for (int i = 0; i < 4; ++i)
            points.add(Array<wxPoint>());
        // Sizes and seats are matched by index: index 1 is the 9-seat table, whose seat is 2, and
        // the other three start at 0.
        auto seat = std::make_unique<vnSiteConfigPreferredSeat>(
            stars(), ints({10, 9, 6, 2}), ints({0, 2, 0, 0}), Array<wxString>(), points, wxSize(58, 58), "note");
        // The container holds both connections, so the caller decides how long the slots stay
        // attached by how long it keeps the container.
        slots.addSlot(seat->sigSiteChanged.connect(
            new Slot_3_Func<int, int, int>(&seat->sigSiteChanged, &onSiteChanged)));
        slots.addSlot(seat->sigChanged.connect(new Slot_2_Func<int, int>(&seat->sigChanged, &onChanged)));
        return seat;
    }
};

// Each row gives setSeat an index and a seat, then checks the whole seat list and the exact calls.
// An index outside 0 to 3 must change nothing and emit nothing.
TEST_F(SiteConfigItems, SetSeatStoresAndEmitsBothSignalsInOrder)
{
    ASSERT_NE(stars(), nullptr);
    const int id = stars()->getSiteID();
    struct Case
    {
        int index;
        int seat;
        std::vector<int> seats;
        std::vector<std::string> calls;
    };
    // For index 0 and seat 7, the size at index 0 is 10, so the seats become 7, 2, 0, 0 and the
    // calls carry 10 and 7, the item's signal before the site's. Seat 0 is stored and announced
    // like any other.
    const std::vector<Case> cases = {
        {-1, 4, {0, 2, 0, 0}, {}},
        {4, 4, {0, 2, 0, 0}, {}}, // the number of table sizes: past the end
        {100, 1, {0, 2, 0, 0}, {}},
        {0, 7, {7, 2, 0, 0}, {"changed 10 7", "site " + std::to_string(id) + " 10 7"}},
        {1, 0, {0, 0, 0, 0}, {"changed 9 0", "site " + std::to_string(id) + " 9 0"}},
        // The seat is not checked against the table size.
        {3, 5, {0, 2, 0, 5}, {"changed 2 5", "site " + std::to_string(id) + " 2 5"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("index " + std::to_string(c.index) + " seat " + std::to_string(c.seat));
        // A new item for every row, so each starts from 0, 2, 0, 0. The item is declared after the
        // container and is therefore destroyed before it.
        SlotContainer slots;
        std::unique_ptr<vnSiteConfigPreferredSeat> seat = item(slots);
        g_calls.clear();
        seat->setSeat(c.index, c.seat);
        EXPECT_EQ(vec(seat->seats), c.seats);
        EXPECT_EQ(g_calls, c.calls);
    }
}

TEST_F(SiteConfigItems, TheCallersSlotsEndTheSitesConnections)
{
    // Declared outside the inner block so that the item outlives the container that holds its
    // connections.
    std::unique_ptr<vnSiteConfigPreferredSeat> seat;
    {
        SlotContainer slots;
        seat = item(slots);
    }
    // Storing does not depend on a listener: index 0 still takes seat 3 though no slot hears of
    // it.
    seat->setSeat(0, 3);
    EXPECT_EQ(vec(seat->seats), (std::vector<int>{3, 2, 0, 0}));
    EXPECT_TRUE(g_calls.empty()) << "the page is gone: no setter is left";

    // The other way round: the item goes first, then the slots.
    SlotContainer slots;
    seat = item(slots);
    // The signals die with the item while the container still holds their connections. Nothing is
    // compared afterwards; the test passes if disconnecting, and then destroying the container,
    // does not crash.
    seat.reset();
    slots.disconnectAll();
}

TEST_F(SiteConfigItems, ItemsMadeByClassNameAreEmptyAndKnowTheirBase)
{
    const std::vector<std::string> names = {"vnSiteConfigBase",        "vnSiteConfigBoolean",
                                            "vnSiteConfigDirectory",   "vnSiteConfigDirectories",
                                            "vnSiteConfigDatabases",   "vnSiteConfigPreferredSeat",
                                            "vnSiteConfigText"};
    for (const std::string& name : names)
    {
        SCOPED_TRACE(name);
        // wxWidgets looks the class up by its registered name and returns null for an unknown one,
        // so a class missing its run-time registration fails at the next check.
        std::unique_ptr<wxObject> object(wxCreateDynamicObject(wxString(name)));
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->GetClassInfo()->GetClassName(), wxString(name));
        // Guards the static_cast below, which checks nothing itself.
        ASSERT_TRUE(object->IsKindOf(wxCLASSINFO(vnSiteConfigBase)));
        auto* base = static_cast<vnSiteConfigBase*>(object.get());
        EXPECT_EQ(base->site, nullptr);
        EXPECT_TRUE(base->message.empty());
        // The base class is left out because it cannot be its own parent. For the others the
        // direct parent is compared, which is stricter than IsKindOf: a class placed in between
        // would fail here.
        if (name != "vnSiteConfigBase")
        {
            EXPECT_EQ(object->GetClassInfo()->GetBaseClass1(), wxCLASSINFO(vnSiteConfigBase));
        }
    }

    std::unique_ptr<wxObject> made(wxCreateDynamicObject("vnSiteConfigPreferredSeat"));
    // The cast gives a second pointer to the same object; ownership stays with the unique_ptr.
    auto* seat = wxDynamicCast(made.get(), vnSiteConfigPreferredSeat);
    ASSERT_NE(seat, nullptr);
    EXPECT_EQ(seat->tableSizes.getCount(), 0);
    EXPECT_EQ(seat->seats.getCount(), 0);
    EXPECT_EQ(seat->images.getCount(), 0);
    EXPECT_EQ(seat->seatPoints.getCount(), 0);
    EXPECT_TRUE(seat->text.empty());
    seat->setSeat(0, 1); // no table sizes: nothing to store
    EXPECT_EQ(seat->seats.getCount(), 0);

    std::unique_ptr<wxObject> directory(wxCreateDynamicObject("vnSiteConfigDirectory"));
    EXPECT_EQ(wxDynamicCast(directory.get(), vnSiteConfigDirectory)->autoDetect, nullptr);
    EXPECT_TRUE(wxDynamicCast(directory.get(), vnSiteConfigDirectory)->directory.empty());
    std::unique_ptr<wxObject> text(wxCreateDynamicObject("vnSiteConfigText"));
    EXPECT_FALSE(wxDynamicCast(text.get(), vnSiteConfigText)->bold);
    // A presenter's class test tells the kinds apart.
    EXPECT_FALSE(text->IsKindOf(wxCLASSINFO(vnSiteConfigBoolean)));
    EXPECT_EQ(wxDynamicCast(text.get(), vnSiteConfigDirectories), nullptr);
}

TEST_F(SiteConfigItems, ConstructorsKeepTheirValuesAndShareTheLists)
{
    Array<wxString> folders;
    folders.add("/hh/one");
    vnSiteConfigDirectories directories(stars(), folders, "notice", nullptr);
    // Checks shared storage, not just equal contents: a deep copy of the folder list would fail
    // here.
    EXPECT_TRUE(directories.directories.sharesWith(folders));
    EXPECT_EQ(directories.message, "notice");
    EXPECT_EQ(directories.site, stars());

    vnSiteConfigDirectory directory(stars(), "/hh", "missing", nullptr);
    EXPECT_EQ(directory.directory, "/hh");
    EXPECT_EQ(directory.message, "missing");

    vnSiteConfigBoolean question(stars(), "Title", "Question?", true);
    // The title and question do not end up in the base class's message, which stays empty for this
    // kind of item.
    EXPECT_TRUE(question.message.empty());
    EXPECT_TRUE(question.value);

    // The two flags differ, so swapping them in the constructor would be noticed.
    vnSiteConfigText text(stars(), "Note", true, false);
    EXPECT_TRUE(text.bold);
    EXPECT_FALSE(text.centred);

    Array<SmartPointer<vnSiteConfigBase>> items =
        vnSiteConfigItems({new vnSiteConfigText(stars(), "a", false, true), new vnSiteConfigBoolean()});
    vnSiteConfigContainer page(items);
    // The container hands back the caller's list, not a rebuilt one, and the checks below confirm
    // its size and that the text item is still first.
    EXPECT_TRUE(page.getItems().sharesWith(items));
    ASSERT_EQ(page.getItems().getCount(), 2);
    EXPECT_TRUE(page.getItems()[0]->IsKindOf(wxCLASSINFO(vnSiteConfigText)));
    EXPECT_TRUE(vnSiteConfigContainer(Array<SmartPointer<vnSiteConfigBase>>()).getItems().getCount() == 0);
}
} // namespace
