// The filter page catalogue without a display: XML to records, records to the bytes of
// the compiled form and back, where reading stops, which flag values count, and the
// shipped catalogue against the shipped filter definitions.
#include <set>
#include <tuple>
#include <string>

#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/mstream.h>

#include "Core/Serialize.h"
#include "Core/StringFunctions.h"
#include "Filters/FilterManager.h"
#include "Filters/Panels/vnFilterPanelAddFilter.h"
#include "Support/TestSupport.h"

namespace
{
using Panel = vnFilterPanelAddFilter;

// Turns wx text into a std::string, so that gtest compares by bytes and prints readable values on
// failure. The result ends at the first NUL because it is built from a plain char pointer.
std::string utf8(const wxString& text)
{
    return std::string(text.utf8_str().data());
}

// Writes the text byte for byte (the catalogue is ISO-8859-1).
void writeLatin1(const wxString& path, const std::string& bytes)
{
    // Binary mode keeps line ends and the byte E9 as given. A failed ASSERT leaves only this
    // helper, not the calling test, which would then go on without the file. The file is closed
    // when the helper returns, before a reader opens it.
    wxFFile file(path, "wb");
    ASSERT_TRUE(file.IsOpened());
    file.Write(bytes.data(), bytes.size());
}

// At each level a breaking entry stands before a valid one that must not turn up: the item without
// a type, the group with neither items nor trigger, and the page without a name. The raw string is
// interrupted for the byte E9 because escapes are not processed inside one; that single byte is an
// accented e in ISO-8859-1 but not valid UTF-8 in this place.
const char* const kSample = R"(<?xml version="1.0"?>
<Filters>
  <Page name="Game" display="Game &amp; Site" cashonly="true" tourneyonly="True" exclusive="true" filtertype="OR">
    <Group name="Sites" type="list" trigger="Game Details/Sites" explanation="Why" id="g1" linkedto="g2"
           cashonly="1" tourneyonly="true" exclusive="true" filterlink="true"/>
    <Group name="Values">
      <Item type="Spinner-Between" name="From\tto" ref="r" filter="Players at Table" minmax="2,10" defaults="\t3"
            desc="Players" override="true" exclusive="TRUE" cashonly="true" tourneyonly="false" onoff="true"/>
      <Item name="no type: ends the group"/>
      <Item type="Toggle" name="never read"/>
    </Group>
    <Group name="empty: ends the page"/>
    <Group name="never read"><Item type="Toggle" name="x"/></Group>
  </Page>
  <Page name="Caf)"
                        "\xE9"
                        R"(" display="Second"/>
  <Page display="nameless: ends the catalogue"/>
  <Page name="never read"/>
</Filters>
)";
} // namespace

// Compiles the sample and walks the records level by level. The counts are asserted before the
// entries are indexed, so a wrong count ends the test instead of reading past an array.
TEST(FilterCatalogue, XmlBecomesRecordsInDocumentOrder)
{
    TestSupport::TempDir dir;
    writeLatin1(dir.file("Filters.xml"), kSample);
    Array<Panel::page_info> pages;
    ASSERT_TRUE(Panel::compileXml(dir.file("Filters.xml"), pages));

    // Four Page elements give two records: reading stops at the third, which has a display text
    // but no name, so the well-formed fourth is not reached.
    ASSERT_EQ(2, pages.getCount());
    const Panel::page_info& game = pages[0];
    EXPECT_EQ("Game", utf8(game.name));
    EXPECT_EQ("Game & Site", utf8(game.display));
    EXPECT_TRUE(game.cashonly);
    EXPECT_FALSE(game.tourneyonly) << "only the exact text true sets a flag";
    EXPECT_TRUE(game.exclusive);
    EXPECT_EQ("OR", utf8(game.filtertype));
    ASSERT_EQ(2, game.groups.getCount()) << "a group without items and trigger ends the page's groups";

    const Panel::group_info& sites = game.groups[0];
    EXPECT_EQ("Game Details/Sites", utf8(sites.trigger)) << "a group with a trigger and no items is read";
    EXPECT_EQ("list", utf8(sites.type));
    EXPECT_EQ("Why", utf8(sites.explanation));
    EXPECT_EQ("g1", utf8(sites.id));
    EXPECT_EQ("g2", utf8(sites.linkedto));
    EXPECT_FALSE(sites.cashonly) << "1 is not true";
    EXPECT_TRUE(sites.tourneyonly);
    EXPECT_TRUE(sites.exclusive);
    EXPECT_TRUE(sites.filterlink);
    EXPECT_EQ(0, sites.items.getCount());

    const Panel::group_info& values = game.groups[1];
    // Values holds three Item elements, but the second has no type, so the Toggle after it is
    // dropped as well and one remains.
    ASSERT_EQ(1, values.items.getCount()) << "an item without type ends its group";
    const Panel::item_info& spin = values.items[0];
    EXPECT_EQ("Spinner-Between", utf8(spin.type));
    // The sample is a raw string, so the XML carries a backslash and a t as two characters;
    // compiling must not turn them into a tab.
    EXPECT_EQ("From\\tto", utf8(spin.name)) << "backslash-t stays as written in the records";
    EXPECT_EQ("\\t3", utf8(spin.defaults));
    EXPECT_EQ("r", utf8(spin.ref));
    EXPECT_EQ("Players at Table", utf8(spin.filter));
    EXPECT_EQ("2,10", utf8(spin.minmax));
    EXPECT_EQ("Players", utf8(spin.desc));
    EXPECT_TRUE(spin.override);
    EXPECT_FALSE(spin.exclusive) << "TRUE is not true";
    EXPECT_TRUE(spin.cashonly);
    EXPECT_FALSE(spin.tourneyonly);
    EXPECT_TRUE(spin.onoff);

    EXPECT_EQ(wxString(L"Caf\u00e9"), pages[1].name) << "bytes are read as ISO-8859-1";
}

// Writes the sample's records, checks the first bytes against fixed values, then reads the file
// into a second array and compares the two trees field by field. Fixed bytes are needed beside the
// round trip, since a writer and a reader that changed together would still agree with each other.
TEST(FilterCatalogue, CompiledFormHasItsLayoutAndReadsBack)
{
    TestSupport::TempDir dir;
    writeLatin1(dir.file("Filters.xml"), kSample);
    Array<Panel::page_info> pages;
    ASSERT_TRUE(Panel::compileXml(dir.file("Filters.xml"), pages));
    const wxString cache = dir.file("Cache/Filters.vn4");
    ASSERT_TRUE(Panel::writeBinary(cache, pages)) << "the folder is made when missing";

    const std::string bytes = TestSupport::readFile(cache);
    // The length is passed because the literal starts with a NUL and would otherwise give an empty
    // string. After the eight leading bytes come i, 4 and the bytes 0 0 0 2: the page count, high
    // byte first.
    const std::string head("\0\0\0\0\0\0\0\1i\4\0\0\0\2", 14);
    ASSERT_GE(bytes.size(), head.size());
    EXPECT_EQ(head, bytes.substr(0, head.size())) << "empty header, version 1, then the page count as an int item";

    Array<Panel::page_info> back;
    ASSERT_TRUE(Panel::readBinary(cache, back));
    ASSERT_EQ(2, back.getCount());
    ASSERT_EQ(2, back[0].groups.getCount());
    ASSERT_EQ(1, back[0].groups[1].items.getCount());
    EXPECT_EQ("From\\tto", utf8(back[0].groups[1].items[0].name)) << "backslash-t stays as written in the cache";
    ASSERT_EQ(pages.getCount(), back.getCount());
    for (int p = 0; p < pages.getCount(); ++p)
    {
        SCOPED_TRACE(utf8(pages[p].name));
        const Panel::page_info &a = pages[p], &b = back[p];
        EXPECT_EQ(a.name, b.name);
        EXPECT_EQ(a.display, b.display);
        EXPECT_EQ(a.cashonly, b.cashonly);
        EXPECT_EQ(a.tourneyonly, b.tourneyonly);
        EXPECT_EQ(a.exclusive, b.exclusive);
        EXPECT_EQ(a.filtertype, b.filtertype);
        EXPECT_EQ(nullptr, b.control);
        ASSERT_EQ(a.groups.getCount(), b.groups.getCount());
        for (int g = 0; g < a.groups.getCount(); ++g)
        {
            const Panel::group_info &x = a.groups[g], &y = b.groups[g];
            EXPECT_EQ(x.name, y.name);
            EXPECT_EQ(x.type, y.type);
            EXPECT_EQ(x.trigger, y.trigger);
            EXPECT_EQ(x.explanation, y.explanation);
            EXPECT_EQ(x.id, y.id);
            EXPECT_EQ(x.linkedto, y.linkedto);
            EXPECT_EQ(x.cashonly, y.cashonly);
            EXPECT_EQ(x.tourneyonly, y.tourneyonly);
            EXPECT_EQ(x.exclusive, y.exclusive);
            EXPECT_EQ(x.filterlink, y.filterlink);
            ASSERT_EQ(x.items.getCount(), y.items.getCount());
            for (int i = 0; i < x.items.getCount(); ++i)
            {
                const Panel::item_info &m = x.items[i], &n = y.items[i];
                EXPECT_EQ(m.type, n.type);
                EXPECT_EQ(m.name, n.name);
                EXPECT_EQ(m.ref, n.ref);
                EXPECT_EQ(m.filter, n.filter);
                EXPECT_EQ(m.minmax, n.minmax);
                EXPECT_EQ(m.defaults, n.defaults);
                EXPECT_EQ(m.desc, n.desc);
                EXPECT_EQ(m.override, n.override);
                EXPECT_EQ(m.exclusive, n.exclusive);
                EXPECT_EQ(m.cashonly, n.cashonly);
                EXPECT_EQ(m.tourneyonly, n.tourneyonly);
                EXPECT_EQ(m.onoff, n.onoff);
            }
        }
    }
}

// The flags of each level are stored in their own order: a page whose flags are all
// different tells a swapped pair from the right one.
TEST(FilterCatalogue, FlagOrderOfEachLevelInTheBytes)
{
    // Builds one page with one group and one item and gives each level its own flag pattern, in
    // the orders noted beside them: page 0 0 1, group 0 1 0 0, item 1 0 0 1 0.
    Panel::item_info item;
    item.type = "T";
    item.desc = "D";
    item.exclusive = true;  // exclusive, cashonly, tourneyonly, onoff, override
    item.onoff = true;
    Panel::group_info group;
    group.tourneyonly = true; // cashonly, tourneyonly, exclusive, filterlink
    group.items.add(item);
    Panel::page_info page;
    page.exclusive = true; // cashonly, tourneyonly, exclusive
    page.groups.add(group);
    Array<Panel::page_info> pages;
    pages.add(page);
    TestSupport::TempDir dir;
    ASSERT_TRUE(Panel::writeBinary(dir.file("Filters.vn4"), pages));
    const std::string bytes = TestSupport::readFile(dir.file("Filters.vn4"));

    // The same tree written item by item in the documented order.
    wxMemoryOutputStream output;
    {
        // Version 1 and an empty header text match what the panel's writer puts in front. The
        // block ends the serializer's life before the stream is measured and copied.
        wxSerialize s(output, 1, wxString());
        const wxString none;
        // The first 1 is the page count. Then come two empty strings for the name and display, the
        // three flags, the filter type and the number of groups.
        s << 1 << wxString() << none << false << false << true << none << 1;
        s << none << none << none << none << none << none << false << true << false << false << 1;
        // The type and five more texts precede the five flags and desc alone follows them, so T
        // and D mark the two ends of the item's bytes.
        s << wxString("T") << none << none << none << none << none << true << false << false << true << false
          << wxString("D");
    }
    std::string expected(static_cast<size_t>(output.GetLength()), '\0');
    output.CopyTo(expected.data(), expected.size());
    EXPECT_EQ(expected, bytes);

    Array<Panel::page_info> back;
    ASSERT_TRUE(Panel::readBinary(dir.file("Filters.vn4"), back));
    ASSERT_EQ(1, back.getCount());
    // Reading is checked apart from writing: the byte comparison says nothing about the order in
    // which the reader assigns the flags. Tuples compare a level's flags in one step.
    EXPECT_EQ(std::make_tuple(false, false, true),
              std::make_tuple(back[0].cashonly, back[0].tourneyonly, back[0].exclusive));
    const Panel::group_info& g = back[0].groups[0];
    EXPECT_EQ(std::make_tuple(false, true, false, false),
              std::make_tuple(g.cashonly, g.tourneyonly, g.exclusive, g.filterlink));
    const Panel::item_info& i = g.items[0];
    EXPECT_EQ(std::make_tuple(true, false, false, true, false),
              std::make_tuple(i.exclusive, i.cashonly, i.tourneyonly, i.onoff, i.override));
    EXPECT_EQ("D", utf8(i.desc)) << "desc is the item's last field, after the flags";
}

// Separates two outcomes: false for a missing file or for XML that is not well formed; true, with
// whatever records were found, for a foreign root, a junk cache or a cache cut short.
TEST(FilterCatalogue, FailuresAndForeignDocuments)
{
    TestSupport::TempDir dir;
    Array<Panel::page_info> pages;
    EXPECT_FALSE(Panel::compileXml(dir.file("missing.xml"), pages));

    writeLatin1(dir.file("broken.xml"), "<Filters><Page name=\"a\">");
    EXPECT_FALSE(Panel::compileXml(dir.file("broken.xml"), pages));

    writeLatin1(dir.file("foreign.xml"), "<Other><Page name=\"a\" display=\"A\"/></Other>");
    ASSERT_TRUE(Panel::compileXml(dir.file("foreign.xml"), pages));
    EXPECT_EQ(0, pages.getCount()) << "a root other than Filters holds no pages";
    ASSERT_TRUE(Panel::writeBinary(dir.file("empty.vn4"), pages));
    // The same fourteen bytes that open the full catalogue's cache, except that the last one, the
    // count, is 0. An empty catalogue is still written as a file, with nothing after its count.
    EXPECT_EQ(std::string("\0\0\0\0\0\0\0\1i\4\0\0\0\0", 14), TestSupport::readFile(dir.file("empty.vn4")));

    EXPECT_FALSE(Panel::readBinary(dir.file("none.vn4"), pages));
    writeLatin1(dir.file("junk.vn4"), "not a container");
    EXPECT_TRUE(Panel::readBinary(dir.file("junk.vn4"), pages)) << "an existing file is read as far as it goes";
    EXPECT_EQ(0, pages.getCount());

    // A compiled form cut short keeps what could be read.
    writeLatin1(dir.file("Filters.xml"), kSample);
    ASSERT_TRUE(Panel::compileXml(dir.file("Filters.xml"), pages));
    ASSERT_TRUE(Panel::writeBinary(dir.file("whole.vn4"), pages));
    const std::string whole = TestSupport::readFile(dir.file("whole.vn4"));
    // writeLatin1 copies raw bytes, so it serves for the binary form as well. Half the length
    // falls inside the first page, which holds nearly all of the sample: behind its name but
    // before the second page's.
    writeLatin1(dir.file("cut.vn4"), whole.substr(0, whole.size() / 2));
    Array<Panel::page_info> cut;
    ASSERT_TRUE(Panel::readBinary(dir.file("cut.vn4"), cut));
    ASSERT_EQ(2, cut.getCount()) << "the count was read";
    EXPECT_EQ("Game", utf8(cut[0].name));
    EXPECT_TRUE(cut[1].name.IsEmpty()) << "fields past the cut stay fresh";
}

// The shipped catalogue loads, names only known item types and triggers, and every filter
// name it uses is a definition of each section that can show it.
TEST(FilterCatalogue, ShippedCatalogueNamesKnownTypesAndDefinitions)
{
    Array<Panel::page_info> pages;
    ASSERT_TRUE(Panel::compileXml(VN_SOURCE_DIR "/Data/Filters/Filters.xml", pages));
    ASSERT_GE(pages.getCount(), 5);

    FilterManager definitions;
    Array<FilterManager::st_filter> shipped;
    definitions.serializeFilters(VN_SOURCE_DIR "/Data/Filters/FilterDefinitions.xml", shipped);
    // Definitions are kept as section and name joined by a bar, so an entry looks like Cash|VPIP.
    // The section belongs to the key because a name may be defined for one section and be absent
    // from the other.
    std::set<std::string> known;
    for (const FilterManager::st_filter& filter : shipped)
        known.insert(utf8(filter.game + "|" + filter.name));

    const std::set<std::string> types = {"PageLink",        "Date",          "Date-Between",         "Time",
                                         "Time-Between",    "Spinner",       "Spinner-Between",      "SpinnerDouble",
                                         "SpinnerDouble-Between", "DropDown", "DropDown-Between",    "Toggle"};
    const std::set<std::string> triggers = {"Game Details/Sites",
                                            "Hand Values/Hole Cards - Holdem",
                                            "Hand Values/Hole Cards - Omaha Hi",
                                            "Hand Values/Hole Cards - Omaha Hi/Lo",
                                            "Hand Details/Tagged",
                                            "Game Details/Tournament Descriptions"};
    // All page names are gathered before any link is checked, since a link may refer to a page
    // further down the document.
    std::set<std::string> names;
    for (const Panel::page_info& page : pages)
        names.insert(utf8(page.name));
    for (const Panel::page_info& page : pages)
        for (const Panel::group_info& group : page.groups)
        {
            SCOPED_TRACE(utf8(page.name + " / " + group.name));
            if (!group.trigger.IsEmpty())
            {
                const std::string trigger = utf8(group.trigger);
                // Stakes and blinds triggers carry a varying ending, so they are accepted by
                // prefix; the remaining triggers must match the set exactly.
                const bool prefixed = group.trigger.StartsWith("Game Details/Stakes-") ||
                                      group.trigger.StartsWith("Game Details/Blinds-");
                EXPECT_TRUE(triggers.count(trigger) || prefixed) << trigger;
            }
            for (const Panel::item_info& item : group.items)
            {
                EXPECT_TRUE(types.count(utf8(item.type))) << utf8(item.type);
                if (item.type == "PageLink")
                {
                    EXPECT_TRUE(names.count(utf8(item.ref))) << utf8(item.ref);
                }
                if (item.filter.IsEmpty())
                    continue;
                Array<wxString> filters;
                if (item.type.StartsWith("DropDown"))
                {
                    // The chosen entry goes into the name: every entry of the first list.
                    const wxString lists = wxReplace(item.minmax, "\\t", "\t");
                    // Example: a minmax of A, backslash-t, B, backslash-n, C becomes A, tab, B,
                    // backslash-n, C. The cut at the first remaining backslash leaves A and B, and
                    // each yields a filter name to look up. Without a backslash the whole text is
                    // used.
                    for (const wxString& entry : wxTokenize(lists.BeforeFirst('\\'), "\t", false))
                        filters.add(wxArg(item.filter, entry));
                }
                else
                    filters.add(item.filter);
                for (const char* section : {"Cash", "Tournament"})
                {
                    // A flag at page, group or item level is enough to hide the item from the
                    // other section. With tourneyonly on the group alone, Cash is skipped and only
                    // the Tournament definition is required; with no flag set, both are.
                    const bool shows = wxString(section) == "Cash" ? !(page.tourneyonly || group.tourneyonly || item.tourneyonly)
                                                                : !(page.cashonly || group.cashonly || item.cashonly);
                    if (!shows)
                        continue;
                    for (const wxString& name : filters)
                        EXPECT_TRUE(known.count(std::string(section) + "|" + utf8(name))) << section << ": " << utf8(name);
                }
            }
        }
}
