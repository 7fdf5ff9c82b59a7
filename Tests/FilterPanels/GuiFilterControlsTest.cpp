// Filter items, groups and pages in a real application on the test display: clicks from
// presses and releases, the header switch, exclusive "All" items, the OR and AND trees of
// a group, the page types and links, the value items' parameters, the groups built from
// the running system and the hole-card items.
#include <gtest/gtest.h>
#include <wx/checklst.h>
#include <wx/datectrl.h>
#include <wx/spinctrl.h>
#include <wx/timectrl.h>

#include "Core/DateFunctions.h"
#include "Core/StringFunctions.h"
#include "Database/Lookups/LookupManager.h"
#include "Database/LogCapture.h"
#include "FilterPanelsFixture.h"
#include "Filters/Panels/TourneyFilterGroup.h"
#include "Filters/Panels/vnFilterGroup.h"
#include "Filters/Panels/vnFilterItem.h"
#include "Filters/Panels/vnFilterItemHands.h"
#include "Filters/Panels/vnFilterItemPageLink.h"
#include "Filters/Panels/vnFilterItemSites.h"
#include "Filters/Panels/vnFilterItemValues.h"
#include "Filters/Panels/vnFilterPage.h"
#include "Filters/Panels/vnFilterServices.h"
#include "Gui/Controls/vnComboBox.h"
#include "Gui/Controls/vnImageButton.h"
#include "Gui/Controls/vnReportCtrl.h"

using namespace FilterPanelsTest;

namespace
{
// Records what a watched item reports, so a test can tell three outcomes apart: no report at all,
// a report that carries an item, and a report that carries a null pointer.
struct ActivationLog
{
    int count = 0;
    // The start value is a pointer that is neither null nor a real item. With a null start, the
    // later check that a header reports null would pass even if no signal had come. It is only
    // compared and must not be dereferenced.
    vnFilterItem* last = reinterpret_cast<vnFilterItem*>(1);
    SlotContainer slots;
    void seen(vnFilterItem* item)
    {
        ++count;
        last = item;
    }
    // The connection is kept in the log's own container, since the log is a local of the test
    // while the watched items belong to windows under the fixture's frame. One log can watch
    // several items; they share count and last.
    void watch(vnFilterItem* item)
    {
        slots.addSlot(item->signal_activated.connect(
            new Slot_1_MemFunc<ActivationLog, vnFilterItem*>(&item->signal_activated, this, &ActivationLog::seen)));
    }
};
} // namespace

class GuiFilterControls : public FilterPanelsFixture
{
protected:
    void SetUp() override
    {
        FilterPanelsFixture::SetUp();
        // A skip raised in the base SetUp only returns from that function, so this override has to
        // check for it before it uses m_frame.
        if (IsSkipped())
            return;
        // The frame is the page's parent, and a wx parent destroys its children, which is why the
        // test does not delete the page.
        m_page = new vnFilterPage(m_frame, wxID_ANY, "Cash");
    }

    // A group on the page: an optional header, then plain items "name=filter", "!" in
    // front for exclusive, "+" for override.
    vnFilterGroup* group(const wxString& caption, std::initializer_list<const char*> items, const wxString& id = {},
                         const wxString& linkedTo = {})
    {
        auto* g = new vnFilterGroup(m_page, wxID_ANY, "Cash");
        // The header goes in first and takes index 0. With a caption the plain items therefore
        // start at index 1, without one at index 0, and the tests count on both.
        if (!caption.IsEmpty())
            g->addFilterItem(new vnFilterItemHeader(g, caption));
        for (const char* spec : items)
        {
            // "+Three=f3" becomes an override item labelled "Three" with filter "f3"; "!All="
            // becomes an exclusive item "All" with an empty filter. One marker is read per item,
            // so in "!+X=x" the plus sign would stay in the label.
            wxString text(spec);
            const bool exclusive = text.StartsWith("!");
            const bool override = text.StartsWith("+");
            if (exclusive || override)
                text = text.Mid(1);
            auto* item = new vnFilterItem(g, text.BeforeFirst('='), exclusive);
            item->setFilter(text.AfterFirst('='), Array<wxString>());
            item->setOverride(override);
            g->addFilterItem(item);
        }
        g->setID(id);
        g->setLinkedTo(linkedTo);
        m_page->addFilterGroup(g, wxString());
        m_frame->Layout();
        return g;
    }

    static vnFilterItem* item(vnFilterGroup* g, int index) { return g->getFilterItems()[index]; }
    // The cast is unchecked, so this may only be called for a group that was built with a caption;
    // in a group without one, index 0 holds an ordinary item.
    static vnFilterItemHeader* header(vnFilterGroup* g) { return static_cast<vnFilterItemHeader*>(item(g, 0)); }

    // Runs the page on an empty parent and renders the first child group it adds. An empty string
    // means that the page added no group, which keeps "no choices" distinct from an empty tree.
    std::string pageTree()
    {
        Filter::group parent;
        m_page->populateFilter(parent);
        return parent.groups.isEmpty() ? std::string() : tree(parent.groups[0]);
    }

    vnFilterPage* m_page = nullptr;
};

TEST_F(GuiFilterControls, ItemTogglesOnPressAndRelease)
{
    vnFilterGroup* g = group("", {"A=a"});
    vnFilterItem* a = item(g, 0);
    ActivationLog log;
    log.watch(a);

    click(a);
    EXPECT_TRUE(a->isActive());
    EXPECT_EQ(a, log.last) << "an ordinary item reports itself";

    // The item is active from the click before, so a counted click has to turn it off. The release
    // lies far outside the item and still reaches its handler because the event is sent to the
    // item directly.
    mouse(a, wxEVT_LEFT_DOWN, wxPoint(5, 5));
    mouse(a, wxEVT_LEFT_UP, wxPoint(-200, -200));
    EXPECT_FALSE(a->isActive()) << "a release outside the item still counts";

    // The item is inactive here. Press, lost capture and release would make it active if the press
    // were still remembered, so staying inactive proves that the loss cleared it.
    mouse(a, wxEVT_LEFT_DOWN, wxPoint(5, 5));
    wxMouseCaptureLostEvent lost(a->GetId());
    a->HandleWindowEvent(lost);
    mouse(a, wxEVT_LEFT_UP, wxPoint(5, 5));
    EXPECT_FALSE(a->isActive()) << "a lost capture drops the click";

    mouse(a, wxEVT_LEFT_UP, wxPoint(5, 5));
    EXPECT_FALSE(a->isActive()) << "a release without a press is no click";

    mouse(a, wxEVT_RIGHT_DOWN, wxPoint(5, 5));
    mouse(a, wxEVT_RIGHT_UP, wxPoint(5, 5));
    EXPECT_FALSE(a->isActive()) << "a right click changes nothing";
    EXPECT_FALSE(a->HasCapture());

    // The count is taken after the mouse steps, so the difference covers setActive alone. The item
    // is already inactive, which makes this the case without a change.
    const int before = log.count;
    a->setActive(false);
    EXPECT_EQ(before + 1, log.count) << "setActive reports also when nothing changes";
}

TEST_F(GuiFilterControls, HeaderSwitchAndExclusiveAll)
{
    // With the header at index 0, the items are All at 1, A at 2, B at 3 and Second at 4. Two
    // exclusive items are needed to show that only the first one starts active.
    vnFilterGroup* g = group("Sites", {"!All=", "A=a", "B=b", "!Second=s"});
    vnFilterItemHeader* h = header(g);
    vnFilterItem *all = item(g, 1), *a = item(g, 2), *b = item(g, 3), *second = item(g, 4);
    EXPECT_FALSE(h->isEnabled()) << "a new group is disabled";
    EXPECT_TRUE(all->isActive()) << "the first exclusive item after the header starts active";
    EXPECT_FALSE(second->isActive()) << "a later exclusive item does not";
    EXPECT_FALSE(g->isActive());
    EXPECT_EQ("", utf8(g->getSelectedString())) << "a disabled group describes nothing";

    ActivationLog log;
    log.watch(h);
    click(h);
    EXPECT_TRUE(h->isEnabled());
    EXPECT_EQ(nullptr, log.last) << "a header reports no item";
    click(h);
    EXPECT_FALSE(h->isEnabled());

    // The switch itself: the toggle flips first, then the header follows it.
    vnImageToggleButton* toggle = h->getSwitch();
    // These events go to the toggle and not to the header, so they cover the path from the switch
    // to the group, whereas the clicks above cover the header's own handling.
    mouse(toggle, wxEVT_LEFT_DOWN, wxPoint(2, 2));
    mouse(toggle, wxEVT_LEFT_UP, wxPoint(2, 2));
    EXPECT_TRUE(h->isEnabled());
    EXPECT_TRUE(toggle->getValue());
    // Disabled again so that the next click meets a disabled header. The same reset comes before
    // the click on A below.
    h->setEnabled(false);

    click(all);
    EXPECT_TRUE(h->isEnabled()) << "a click under a disabled header enables the group";
    EXPECT_TRUE(all->isActive()) << "and leaves an active item active";
    h->setEnabled(false);

    click(a);
    EXPECT_TRUE(h->isEnabled());
    EXPECT_TRUE(a->isActive());
    EXPECT_FALSE(all->isActive()) << "an ordinary choice switches All off";
    // A is already on, so this makes two ordinary choices at once, and the click on All has to
    // clear both.
    click(b);
    click(all);
    EXPECT_TRUE(all->isActive()) << "choosing All switches the others off";
    EXPECT_FALSE(a->isActive());
    EXPECT_FALSE(b->isActive());

    // A goes on and All off, the first click on All reverses that, and the second finds All
    // already active. An ordinary item would toggle off at that point; All stays on because
    // nothing else is chosen.
    click(a);
    click(all);
    click(all);
    EXPECT_TRUE(all->isActive()) << "with ordinary choices, clicking the active All leaves it on";
    // The same pair of clicks from the other side: A on switches All off, A off leaves no ordinary
    // choice, and All returns without being clicked.
    click(a);
    EXPECT_FALSE(all->isActive());
    click(a);
    EXPECT_TRUE(all->isActive()) << "the last ordinary choice going off brings All back";

    g->reset();
    EXPECT_FALSE(h->isEnabled());
    EXPECT_TRUE(all->isActive());
    EXPECT_FALSE(a->isActive() || b->isActive());
}

TEST_F(GuiFilterControls, GroupsBuildOrAndTrees)
{
    vnFilterGroup* g = group("Streets", {"One=f1", "Two=f2", "+Three=f3"});
    // No item here is exclusive, so enabling the header selects nothing by itself; the two clicks
    // supply the choices.
    header(g)->setEnabled(true);
    click(item(g, 1));
    click(item(g, 2));
    {
        // The capture lives only in this block, so the log checks refer to this one populateFilter
        // call and not to those further down.
        LogCapture captured;
        Filter::group target;
        g->populateFilter(target);
        ASSERT_EQ(1, target.groups.getCount());
        EXPECT_EQ("OR[f1 f2]", tree(target.groups[0]));
        // The prefix goes to the first entry only: "One" turns into "Streets One", while "Two"
        // stays as it is. Read as a whole, the descriptions then name the group once.
        EXPECT_EQ("Streets One", utf8(target.groups[0].filters[0].description)) << "the header text on the first entry";
        EXPECT_EQ("Two", utf8(target.groups[0].filters[1].description));
        EXPECT_TRUE(captured.has("vnFilterGroup", "Adding prefix to: One"));
        EXPECT_TRUE(captured.has("vnFilterGroup", "Resulting in: Two"));
    }

    // Three is the override item, so its filter leaves the OR list and gets an AND part of its
    // own. Only now is an outer AND needed; with ordinary choices alone the OR group was added
    // directly, as checked above.
    click(item(g, 3));
    Filter::group both;
    g->populateFilter(both);
    ASSERT_EQ(1, both.groups.getCount());
    EXPECT_EQ("AND[OR[f1 f2] AND[f3]]", tree(both.groups[0])) << "the OR part, then the AND part of override items";
    EXPECT_EQ("One, Two, Three", utf8(g->getSelectedString())) << "the header's text is not part of the summary";

    // The three items were clicked before and are not touched here, so the empty result comes from
    // the header's state and not from missing choices.
    header(g)->setEnabled(false);
    Filter::group none;
    g->populateFilter(none);
    EXPECT_TRUE(none.isEmpty()) << "a disabled header adds nothing";

    vnFilterGroup* plain = group("", {"X=x"});
    EXPECT_FALSE(plain->isActive());
    plain->setActive(true);
    EXPECT_TRUE(item(plain, 0)->isActive()) << "a group without header activates its first item";
    Filter::group target;
    plain->populateFilter(target);
    EXPECT_EQ("X", utf8(target.groups[0].filters[0].description)) << "no prefix without a header";
}

TEST_F(GuiFilterControls, PagesCombineGroupsByTheirType)
{
    vnFilterGroup* first = group("", {"A=a", "B=b"});
    vnFilterGroup* second = group("", {"C=c"});
    // Read before the first click, since neither group has a header or an exclusive item that
    // would start active.
    EXPECT_EQ("", pageTree()) << "a page without choices adds nothing";
    click(item(first, 0));
    click(item(first, 1));
    click(item(second, 0));

    struct Case
    {
        const char* type;
        const char* tree;
    };
    // "or" and "Not" show that letter case does not matter. The empty type and the unknown "XOR"
    // both fall back to AND, so a misspelt type gives a narrower filter and no error.
    const Case cases[] = {{"", "AND[OR[a b] OR[c]]"}, {"or", "OR[OR[a b] OR[c]]"}, {"Not", "NOT[OR[a b] OR[c]]"},
                          {"XOR", "AND[OR[a b] OR[c]]"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        m_page->setType(c.type);
        EXPECT_EQ(c.tree, pageTree());
    }
    EXPECT_EQ("A, B, C", utf8(m_page->getSelectedString()));

    // A and B are both on in the first group. This click turns A off and leaves B on, so the first
    // group stays active, and the second group with C is switched off.
    m_page->setExclusive(true);
    click(item(first, 0));
    EXPECT_FALSE(second->isActive()) << "on an exclusive page a group going active switches the others off";
    EXPECT_TRUE(first->isActive());

    m_page->reset();
    EXPECT_FALSE(first->isActive() || second->isActive());
}

TEST_F(GuiFilterControls, LinkedGroupsFillLinkMarkers)
{
    // Built by hand because the group() helper makes plain items only, and the link texts have to
    // come from an item with two drop-downs.
    auto* source = new vnFilterGroup(m_page, wxID_ANY, "Cash");
    source->addFilterItem(new vnFilterItemHeader(source, "Game"));
    auto* games = new vnFilterItemDropDown(source, "Game", true);
    // Tabs divide the entries of one list. The two characters backslash and n, not a real line
    // break, divide the lists, so the first offers Holdem and Omaha and the second NL and PL.
    games->setMinMax("Holdem\tOmaha\\nNL\tPL");
    games->setFilter("Game {1} {2}", Array<wxString>());
    source->addFilterItem(games);
    source->setID("game");
    m_page->addFilterGroup(source, "Pick one");

    // The source supplies two texts, one for each list. {link-1} and {link-2} have a counterpart,
    // while {link-3} asks for a third text that does not exist.
    vnFilterGroup* linked = group("Linked", {"First=F {link-1}", "Second=S {link-2}", "Odd=O {link-3}"}, "", "game");
    // No group has the id "missing", which gives the case of a link without a source.
    vnFilterGroup* nowhere = group("", {"Lost=L {link-1}"}, "", "missing");

    header(linked)->setEnabled(true);
    EXPECT_TRUE(header(source)->isEnabled()) << "a linked group switches on the group it depends on";
    click(games);
    click(item(linked, 1));
    click(item(linked, 2));
    click(item(linked, 3));
    click(item(nowhere, 0));
    // Only the second list is set, to PL. The first stays on the entry that setMinMax left
    // selected, Holdem, so the link texts are "Holdem" and "PL".
    games->getSecond()->SetSelection(1);

    Filter::group parent;
    m_page->populateFilter(parent);
    ASSERT_EQ(1, parent.groups.getCount());
    const Filter::group& page = parent.groups[0];
    ASSERT_EQ(3, page.groups.getCount());
    EXPECT_EQ("Game Holdem PL", utf8(page.groups[0].filters[0].name));
    // A marker beyond the source's texts stays in the filter as written. That differs from the
    // group without a source below, where the marker is replaced by nothing and the description
    // keeps a leading space.
    EXPECT_EQ("OR[F Holdem S PL O {link-3}]", tree(page.groups[1]));
    EXPECT_EQ("Game Holdem PL Linked First", utf8(page.groups[1].filters[0].description))
        << "the linked group's label goes in front of its first linked entry";
    EXPECT_EQ("Second", utf8(page.groups[1].filters[1].description));
    EXPECT_EQ("OR[L ]", tree(page.groups[2])) << "a link to no group fills in empty texts";
    EXPECT_EQ(" Lost", utf8(page.groups[2].filters[0].description));

    // The link works in both directions: enabling the linked group enabled its source above, and
    // disabling the source now disables the linked group.
    header(source)->setEnabled(false);
    EXPECT_FALSE(linked->isActive()) << "a group going off takes the groups linked to it along";
}

TEST_F(GuiFilterControls, ValueItemsGiveTheirParameters)
{
    // The items below have this group as parent but are not added to its item list; the test reads
    // their parameters from them directly.
    auto* g = new vnFilterGroup(m_page, wxID_ANY, "Cash");
    m_page->addFilterGroup(g, wxString());
    const wxDateTime now = wxDateTime::Now();
    const wxString first = wxFormatDate(vnFilterItemDate::parseDateDefault("firstofmonth", now));
    const wxString last = wxFormatDate(vnFilterItemDate::parseDateDefault("lastofmonth", now));
    // Fixed dates check the month arithmetic apart from today's date: a start on the 31st goes
    // back to day 1, and the last day is 31 for January and 28 for February 2025.
    EXPECT_EQ(1, vnFilterItemDate::parseDateDefault("firstofmonth", wxDateTime(31, wxDateTime::Jan, 2025)).GetDay());
    EXPECT_EQ(31, vnFilterItemDate::parseDateDefault("lastofmonth", wxDateTime(3, wxDateTime::Jan, 2025)).GetDay());
    EXPECT_EQ(28, vnFilterItemDate::parseDateDefault("lastofmonth", wxDateTime(3, wxDateTime::Feb, 2025)).GetDay());

    // Joins the parameters with "|", so one comparison checks their number, order and quoting
    // together.
    auto params = [](vnFilterItem* item) {
        std::string text;
        for (const wxString& p : item->getFilterParms())
            text += (text.empty() ? "" : "|") + utf8(p);
        return text;
    };
    auto* single = new vnFilterItemDate(g, "Played", false);
    single->setDefaults("firstofmonth");
    EXPECT_EQ("'" + utf8(first) + " 00:00:00'", params(single));
    EXPECT_EQ("Played " + utf8(first), utf8(single->getSelectedString()));
    // The "2:" in front makes a single picker give two parameters, the first and the last second
    // of the chosen day. Without it, the item above gives midnight only.
    auto* day = new vnFilterItemDate(g, "On", false);
    day->setDefaults("2:firstofmonth");
    EXPECT_EQ("'" + utf8(first) + " 00:00:00'|'" + utf8(first) + " 23:59:59'", params(day));
    auto* untouched = new vnFilterItemDate(g, "Kept", false);
    // A date far from the current month is set first; if the two defaults were applied after all,
    // the picker would visibly leave 2020.
    untouched->getFirst()->SetValue(wxDateTime(15, wxDateTime::Jun, 2020));
    untouched->setDefaults("firstofmonth,lastofmonth");
    EXPECT_EQ("2020/06/15", utf8(wxFormatDate(untouched->getFirst()->GetValue())))
        << "two defaults for one picker change nothing";
    auto* range = new vnFilterItemDate(g, "Date", true);
    range->setDefaults("firstofmonth,lastofmonth");
    EXPECT_EQ("'" + utf8(first) + " 00:00:00'|'" + utf8(last) + " 23:59:59'", params(range));
    EXPECT_EQ("Date " + utf8(first) + " and " + utf8(last), utf8(range->getSelectedString()));
    // The item is fed its own output, so the format it writes and the format it reads must be
    // changed together.
    range->applyFilterParms(range->getFilterParms());
    EXPECT_EQ(utf8(first), utf8(wxFormatDate(range->getFirst()->GetValue())))
        << "the quoted texts that getFilterParms writes read back";

    // The tab splits the label into the text before the first value and the text before the
    // second: "From" and "until".
    auto* hours = new vnFilterItemTime(g, "From\tuntil", true);
    wxDateTime nine = wxDateTime::Today(), five = wxDateTime::Today();
    nine.SetHour(9);
    five.SetHour(17);
    hours->getFirst()->SetValue(nine);
    hours->getSecond()->SetValue(five);
    // The end goes into the filter one minute earlier than picked, 17:00 as 16:59, while the
    // summary still shows 5:00 pm. Code that compares the two has to allow for that minute.
    EXPECT_EQ("'09:00'|'16:59'", params(hours));
    EXPECT_EQ("From  9:00 am until  5:00 pm", utf8(hours->getSelectedString()));
    hours->applyFilterParms(hours->getFilterParms());
    EXPECT_EQ(9, hours->getFirst()->GetValue().GetHour());

    auto* spin = new vnFilterItemSpinner(g, "Players", false);
    spin->setMinMax("0,50");
    spin->setDefaults("10");
    EXPECT_EQ(10, spin->getFirst()->GetValue());
    EXPECT_EQ(50, spin->getFirst()->GetMax());
    // The bounds from "0,50" are still in place, so a maximum of 50 shows that the text with three
    // numbers was dropped as a whole.
    spin->setMinMax("1,2,3");
    EXPECT_EQ(50, spin->getFirst()->GetMax()) << "three bounds are ignored";
    EXPECT_FALSE(spin->isActive()) << "defaults do not activate";
    EXPECT_EQ("10", params(spin));

    auto* money = new vnFilterItemSpinnerDouble(g, "Pot\tto", true);
    // The step follows the range: up to 0.05 it is 0.01 with two digits, and up to 1, for the item
    // further down, it is 0.1.
    money->setMinMax("0,0.05");
    EXPECT_EQ(2u, money->getFirst()->GetDigits());
    EXPECT_DOUBLE_EQ(0.01, money->getFirst()->GetIncrement());
    // The range is widened before the defaults are set, because 3 and 5.5 lie above the earlier
    // maximum of 0.05 and a spin control keeps its value within its bounds.
    money->setMinMax("0,10");
    money->setDefaults("3,5.5");
    // The parameters carry two decimals throughout, while the summary shortens the whole amount,
    // so 3 appears as "3.00" in the filter and as "3" in the text.
    EXPECT_EQ("3.00|5.50", params(money));
    EXPECT_EQ("Pot 3 to 5.50", utf8(money->getSelectedString()));
    auto* coarse = new vnFilterItemSpinnerDouble(g, "Big", false);
    coarse->setMinMax("0,1");
    EXPECT_DOUBLE_EQ(0.1, coarse->getFirst()->GetIncrement());

    auto* drop = new vnFilterItemDropDown(g, "Game", false);
    drop->setMinMax("Holdem\tOmaha Hi");
    drop->setFilter("Game Type - ", Array<wxString>());
    drop->setDescription("not used");
    // Setting the selection from code sends no event in wx, so the item stays inactive.
    // populateFilter below still writes the entry, since it is called on the item itself.
    drop->getFirst()->SetSelection(1);
    EXPECT_FALSE(drop->isActive()) << "a choice does not activate";
    Filter::group target;
    drop->populateFilter(target);
    EXPECT_EQ("Game Type - Omaha Hi", utf8(target.filters[0].name)) << "no placeholder: the entry is appended";
    EXPECT_EQ("Game Omaha Hi", utf8(target.filters[0].description));
    EXPECT_TRUE(target.filters[0].params.isEmpty());
    {
        LogCapture captured;
        // An item with two lists needs both halves in its text. "a\tb" has only one, so the error
        // is logged and both lists stay empty instead of one being filled.
        auto* broken = new vnFilterItemDropDown(g, "Both", true);
        broken->setMinMax("a\tb");
        EXPECT_TRUE(captured.has("vnFilterItemDropDown (Error)", "Invalid dropdown value: a\tb"));
        EXPECT_EQ(0u, broken->getFirst()->GetCount());
        EXPECT_EQ(0u, broken->getSecond()->GetCount());
    }

    // A value change activates the item.
    wxSpinEvent changed(wxEVT_SPINCTRL, spin->getFirst()->GetId());
    changed.SetEventObject(spin->getFirst());
    spin->getFirst()->HandleWindowEvent(changed);
    EXPECT_TRUE(spin->isActive());
}

TEST_F(GuiFilterControls, SelectionTextsOfLabels)
{
    struct Case
    {
        const char* label;
        const char* x;
        const char* y;
        const char* text;
    };
    // Tab-separated pieces go around the values. With one value the second piece follows it: "At
    // least 5 players". With two values and no second piece, "and" joins them. In the last row
    // pieces one, two and four are used and the third is left out.
    const Case cases[] = {
        {"Players", "50", "", "Players 50"},
        {"At least\tplayers", "5", "", "At least 5 players"},
        {"Between", "1", "2", "Between 1 and 2"},
        {"From\tto", "10", "20", "From 10 to 20"},
        {"A\tB\tdropped\tC", "1", "2", "A 1 B 2 C"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.text, utf8(vnFilterItemSelectedString(c.label, c.x, c.y)));
    }
}

TEST_F(GuiFilterControls, SystemGroupsGiveLiteralConditions)
{
    // Sites: in registry order, ids in item order.
    vnFilterGroup* sites = group("Sites", {});
    // The group starts with its header alone; create adds the item for all sites and one for each
    // site. The "All" choice is active from the start, so the first populateFilter needs no click.
    vnFilterItemSites::create(sites);
    header(sites)->setEnabled(true);
    Filter::group all;
    sites->populateFilter(all);
    EXPECT_EQ("1=1", utf8(all.filters[0].name));
    EXPECT_EQ("Site: All Sites", utf8(all.filters[0].description));
    const Array<vnFilterItem*> siteItems = sites->getFilterItems();
    ASSERT_GE(siteItems.getCount(), 4);
    // Each site's item carries its site's filter, whatever its place.
    bool starsFound = false;
    // Looked up by label and not by index, so the check still holds when the registry gains sites
    // or changes their order.
    for (vnFilterItem* site : siteItems)
        if (site->getLabel() == "PokerStars")
        {
            starsFound = true;
            EXPECT_EQ("Game Details - Sites - PokerStars", utf8(site->getFilter()));
        }
    EXPECT_TRUE(starsFound);
    for (vnFilterItem* site : siteItems)
        if (site->getLabel() == "Standardized" || site->getLabel() == "PokerStars")
            click(site);
    Filter::group chosen;
    sites->populateFilter(chosen);
    // The same id list is repeated for five columns, divided by "|". The ids and the names in the
    // description follow the order of the items.
    EXPECT_EQ("@cash_hand_summary.id_site in (100, 3000)|cash_table_session_summary.id_site in (100, 3000)|"
              "@tourney_hand_summary.id_site in (100, 3000)|tourney_summary.id_site in (100, 3000)|"
              "tourney_results.id_site in (100, 3000)",
              utf8(chosen.filters[0].name));
    EXPECT_EQ("Site: PokerStars OR Standardized", utf8(chosen.filters[0].description));

    // Stakes of one game, a quote in a name doubled.
    LookupManager& lookups = LookupManager::sm_inst;
    // Both limits are entered before create runs, since the group is built from the lookups. They
    // differ in game, so the Holdem group must list the first and leave out the second.
    lookups.setLimit(30001, "NL'50", 1, "USD", 0.25, 0.5, true, false, false, true, false, 0, false);
    lookups.setLimit(30002, "PLO100", 2, "USD", 0.5, 1, true, false, false, true, false, 0, false);
    vnFilterGroup* stakes = group("Holdem Stakes", {});
    vnFilterItemStakesBlinds::create(stakes, vnFilterItemStakesBlinds::TYPE_STAKES, "Holdem");
    header(stakes)->setEnabled(true);
    Filter::group allStakes;
    stakes->populateFilter(allStakes);
    EXPECT_EQ("Game Type - Holdem", utf8(allStakes.filters[0].name));
    EXPECT_EQ("Stakes: All Holdem Stakes", utf8(allStakes.filters[0].description));
    bool omaha = false;
    for (vnFilterItem* stake : stakes->getFilterItems())
    {
        omaha = omaha || stake->getLabel() == "PLO100";
        if (stake->getLabel() == "NL'50")
            click(stake);
    }
    EXPECT_FALSE(omaha) << "a Holdem group lists only Holdem limits";
    Filter::group oneStake;
    stakes->populateFilter(oneStake);
    // The quote in NL'50 is doubled in the SQL literal, while the description keeps the name as
    // shown. The literal appears twice, once for cash limits and once for tournament blinds.
    EXPECT_EQ("@cash_limit.limit_name in ('NL''50')|@tourney_blinds.blinds_name in ('NL''50')",
              utf8(oneStake.filters[0].name));
    EXPECT_EQ("Stakes: NL'50", utf8(oneStake.filters[0].description));
    vnFilterGroup* blinds = group("Blinds", {});
    vnFilterItemStakesBlinds::create(blinds, vnFilterItemStakesBlinds::TYPE_BLINDS, "Omaha Hi/Lo");
    header(blinds)->setEnabled(true);
    Filter::group allBlinds;
    blinds->populateFilter(allBlinds);
    EXPECT_EQ("Game Type - Omaha Hi/Lo", utf8(allBlinds.filters[0].name));
    EXPECT_EQ("Blinds: All Omaha Hi/Lo Blinds", utf8(allBlinds.filters[0].description));

    // Tags: the names escaped, the section decides the tournament flag.
    vnHandTagSource previous = vnSetHandTagSource([](const wxString&) { return texts({"O'Brien", "Fish"}); });
    vnFilterGroup* tags = group("Tags", {});
    vnFilterItemTagsHand::create(tags);
    vnSetHandTagSource(previous);
    header(tags)->setEnabled(true);
    // Index 0 is the header and index 1 the "All" item, so index 2 is the first tag, O'Brien.
    click(tags->getFilterItems()[2]);
    Filter::group tagged;
    tags->populateFilter(tagged);
    const wxString name = tagged.filters[0].name;
    EXPECT_TRUE(name.StartsWith("@cash_hand_summary.id_hand in (SELECTIGNORE tags.id_x FROM tags WHERE "
                                "tags.enum_type='H' AND tags.flg_tournament=false"));
    // Here the quote is escaped with a backslash inside an E'' string, unlike the stakes, where it
    // is doubled. The two forms are not interchangeable: in PostgreSQL the backslash form needs
    // the E in front.
    EXPECT_TRUE(name.Contains(" lookup_tags.tag=E'O\\'Brien'))|@cash_hand_player_statistics.id_hand")) << utf8(name);
    EXPECT_EQ(4u, wxTokenize(name, "|", false).getCount());
    EXPECT_EQ("Tags: O'Brien", utf8(tagged.filters[0].description));

    // Tournament descriptions: "All" is a condition that holds everywhere.
    vnFilterGroup* descs = group("Descriptions", {});
    vnFilterItemTourneyDesc::create(descs);
    header(descs)->setEnabled(true);
    Filter::group allDescs;
    descs->populateFilter(allDescs);
    EXPECT_EQ("@1=1", utf8(allDescs.filters[0].name));
    EXPECT_EQ("Tournament Desc: All Tournament Descriptions", utf8(allDescs.filters[0].description));
}

namespace
{
// Omaha ranges as the tests want them: the dialog answers with a fixed range, and every
// hand matches, so the entry lists the hands that do not.
class EveryHandMatches : public vnHandRangeServices
{
public:
    vnHoldemRangeGrid* createHoldemGrid(wxWindow* parent) override { return m_standIn.createHoldemGrid(parent); }
    bool editOmahaRange(wxWindow*, const wxString&, const wxString&, wxString& range) override
    {
        // Stands in for a user who enters this range and confirms; the true result tells the
        // caller to take the text over.
        range = "AA**";
        return true;
    }
    int countOmahaRange(const wxString&, const wxString&) override { return vnFilterItemOmahaHands::kAllHands; }
    bool matchOmahaRanges(Array<int>& codes, const Array<wxString>& ranges, const wxString&, bool& negated) override
    {
        // The ranges are kept so that the test can see the order in which they arrived. An empty
        // code list with negated set means that no hand is excluded.
        seen = ranges;
        codes = Array<int>();
        negated = true;
        return true;
    }
    // Taken while the object is constructed, and so before it is installed. Fetched after install,
    // inst() would give this object itself, and createHoldemGrid would call itself without end.
    vnHandRangeServices& m_standIn = vnHandRangeServices::inst();
    Array<wxString> seen;
};
} // namespace

TEST_F(GuiFilterControls, HoleCardItems)
{
    vnFilterGroup* holdem = group("Holdem", {});
    vnFilterItemHoldemHands::create(holdem);
    auto* hands = static_cast<vnFilterItemHoldemHands*>(holdem->getFilterItems()[1]);
    EXPECT_FALSE(hands->isActive());
    // The hands are given as AKs, AA, but the parameter and the description list AA first: the
    // output follows the grid and not the order of input.
    hands->getHands()->setDescs(texts({"AKs", "AA"}), true);
    EXPECT_TRUE(hands->isActive());
    Filter::group target;
    hands->populateFilter(target);
    EXPECT_EQ("Hole Cards - Holdem", utf8(target.filters[0].name));
    EXPECT_EQ(wxString::Format("%d,%d", LookupManager::getCardPairIndex("AA"), LookupManager::getCardPairIndex("AKs")),
              target.filters[0].params[0])
        << "pair indexes in grid order";
    EXPECT_EQ("Hands: AA, AKs", utf8(target.filters[0].description));
    hands->setActive(false);
    EXPECT_FALSE(hands->isActive());

    auto* services = new EveryHandMatches();
    vnHandRangeServices::install(services);
    vnFilterGroup* omaha = group("Omaha", {});
    vnFilterItemOmahaHands::create(omaha, "Omaha Hi/Lo");
    auto* ranges = static_cast<vnFilterItemOmahaHands*>(omaha->getFilterItems()[1]);
    // The button handlers are called directly with an empty event. Both adds get "AA**" from the
    // replaced dialog, so row 0 is overwritten with "KK**" to tell the rows apart.
    wxCommandEvent press;
    ranges->btnRngAdd(press);
    ranges->getRanges()->setDataIndex(0, 0, "KK**");
    ranges->btnRngAdd(press);
    EXPECT_EQ("100.00%", utf8(ranges->getRanges()->getDataIndex(1, 1)));
    Filter::group omahaTarget;
    ranges->populateFilter(omahaTarget);
    EXPECT_EQ("_Hole Card Match", utf8(omahaTarget.filters[0].name));
    // An empty list in parentheses is not valid SQL, so -1 fills it when no codes come back.
    // Together with NOT, a list without a real hand lets every hand through.
    EXPECT_EQ(" NOT IN (-1)", utf8(omahaTarget.filters[0].params[0])) << "every hand matches";
    EXPECT_EQ("3", utf8(omahaTarget.filters[0].params[1]));
    // The service receives row 1 before row 0, whereas the summary below names row 0 first, as
    // "KK** + AA**".
    EXPECT_EQ("AA**", utf8(services->seen[0])) << "rows are read from the last";
    EXPECT_EQ("Omaha Hi/Lo Hand Range: KK** + AA**", utf8(ranges->getSelectedString()));
    ranges->btnRngDel(press);
    ranges->btnRngDel(press);
    EXPECT_EQ(-1, ranges->getRanges()->getActiveRow()) << "removing the last row leaves none active";
    EXPECT_FALSE(ranges->isActive());
    // Takes the replacement out again, so later tests do not get a service that matches every
    // hand. The checks after install are EXPECTs, so a failed one does not end the test before
    // this line.
    vnHandRangeServices::install(nullptr);
}

TEST_F(GuiFilterControls, TournamentGroupSql)
{
    auto* panel = new wxPanel(m_frame);
    TourneyFilterGroup tourney;
    tourney.init(panel);
    EXPECT_EQ("", utf8(tourney.getSQL())) << "nothing ticked, no condition";
    // Ticks within one list are joined by OR, and the lists by AND. Flags are searched with
    // strpos, as one value can hold several letters, while speed is compared as a whole.
    wxCheckListBox* flags = tourney.getList(TourneyFilterGroup::LIST_FLAGS);
    flags->Check(0); // SNG: S
    flags->Check(2); // BOUNTY: B
    tourney.getList(TourneyFilterGroup::LIST_SPEED)->Check(2); // Turbo: T
    EXPECT_EQ(" AND (tourney_summary.id_table_type = tourney_table_type.id_table_type) AND "
              "(((strpos(tourney_table_type.val_flags, E'S') > 0) OR (strpos(tourney_table_type.val_flags, E'B') > 0)) "
              "AND ((tourney_table_type.val_speed = E'T')))",
              utf8(tourney.getSQL()));
    EXPECT_EQ("r", utf8(tourney.getValues(TourneyFilterGroup::LIST_FLAGS)[6])) << "FAST is a lower-case r";

    Filter::group target;
    target.section = "Tournament";
    // The flag and speed ticks are still set, since getSQL only reads them. With this third list,
    // processChecks has three lists to turn into groups.
    tourney.getList(TourneyFilterGroup::LIST_TABLES)->Check(0);
    tourney.processChecks(target, true);
    // The angle brackets enclose a parameter, so "Table Count<<> 1>" is the filter "Details -
    // Table Count" with the parameter "> 1".
    EXPECT_EQ("AND[OR[Details - Flags<S> Details - Flags<B>] OR[Details - Speed<T>] OR[Details - Table Count<<> 1>]]",
              tree(target));
    EXPECT_EQ("Tables: MTT", utf8(target.groups[2].filters[0].description));
    EXPECT_FALSE(flags->IsChecked(0)) << "what was read is unticked";
    EXPECT_EQ("", utf8(tourney.getSQL()));
}
