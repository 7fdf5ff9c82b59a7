// The definitions store: the definitions file of every version it reads, the backups of
// old files, the unprotected definitions, removal, display layouts and saving.
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <wx/mstream.h>

#include "Core/Serialize.h"
#include "Database/LogCapture.h"
#include "FilterTestSupport.h"
#include "Filters/FilterManager.h"

using namespace FilterTest;

namespace
{
// The fields stand in the order they have in the file. `type` and `comments` are written only from
// version 1013 on, and the store returns `comments` through getFilterData.
struct Definition
{
    const char* game;
    const char* name;
    const char* desc;
    const char* filter;
    int type;
    const char* comments;
};

// Tests rely on the order and number of these rows: "Stakes" then "Pot" are the two Cash names,
// with one more for Tournament. A change here also needs the count written in definitionsFile.
const Definition kDefinitions[] = {
    {"Cash", "Stakes", "Stakes", "cash_hand_summary.id_limit = {int:limit}", 5, "1|100"},
    {"Cash", "Pot", "Pot size", "cash_hand_summary.amt_pot > {dbl:pot}", 6, ""},
    {"Tournament", "Buy-in", "Buy-in", "tourney_summary.amt_buyin > {dbl:buyin}", 6, "0|1000"},
};

// A definitions file as the program's versions wrote it: the display block since 1012, the
// type and its data since 1013. The layout "Cash" holds one group with one child.
std::string definitionsFile(int version)
{
    wxMemoryOutputStream output;
    {
        // The serializer lives in an inner block so that it is finished and destroyed before the
        // bytes are taken from the stream.
        wxSerialize out(output, static_cast<uint32_t>(version), wxString());
        out.EnterObject();
        // The number of definitions that follow; it has to equal the number of rows in
        // kDefinitions. Each definition sits in an object of its own inside this list.
        out.WriteInt(3);
        for (const Definition& d : kDefinitions)
        {
            out.EnterObject();
            out.WriteString(d.game);
            out.WriteString(d.name);
            out.WriteString(d.desc);
            out.WriteString(d.filter);
            if (version >= 1013)
            {
                out.WriteInt(d.type);
                out.WriteString(d.comments);
            }
            out.LeaveObject();
        }
        out.LeaveObject();
        if (version >= 1012)
        {
            // Writes the fields of one layout group and opens its child list, but leaves that list
            // open. The caller writes as many children as announced and then closes the list, so
            // each call needs one more LeaveObject than is visible at the call.
            auto group = [&out](const char* name, int kind, int columns, std::vector<const char*> filters,
                                int children) {
                out.WriteString(name);
                out.WriteInt(kind);
                out.WriteInt(columns);
                out.EnterObject();
                out.WriteInt(static_cast<int>(filters.size()));
                for (const char* f : filters)
                {
                    out.EnterObject();
                    out.WriteString(f);
                    out.LeaveObject();
                }
                out.LeaveObject();
                out.EnterObject();
                out.WriteInt(children);
            };
            // The 1 is the number of layouts, and "Cash" is the key of the only one. Seven objects
            // are open once the child has been written: five entered here and two child lists
            // entered by the lambda. The seven LeaveObject calls below close them from the inside
            // out.
            out.EnterObject();
            out.WriteInt(1);
            out.EnterObject();
            out.WriteString("Cash");
            out.EnterObject();
            group("Root", 1, 2, {"Stakes", "Pot"}, 1);
            out.EnterObject();
            out.EnterObject();
            group("Child", 2, 1, {"Pot"}, 0);
            out.LeaveObject(); // child list
            out.LeaveObject(); // child
            out.LeaveObject(); // list wrapper of the child
            out.LeaveObject(); // root's child list
            out.LeaveObject(); // root
            out.LeaveObject(); // layout
            out.LeaveObject(); // display block
        }
    }
    std::string bytes(output.GetLength(), '\0');
    output.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

class FilterStore : public ::testing::Test
{
protected:
    LogCapture m_log;
    DataFolder m_data;

    // Counts the attempts to load by the line the store logs at each one. A lookup gives the same
    // default values whether or not it tried to load, so the log is what tells these cases apart.
    int loads() const
    {
        int n = 0;
        for (const std::string& text : m_log.texts("FilterManager"))
            n += text == "Loading filters..." ? 1 : 0;
        return n;
    }
};
} // namespace

TEST_F(FilterStore, WithoutFilesEveryLookupTriesAgain)
{
    FilterManager store;
    EXPECT_TRUE(store.getFilters("Cash").isEmpty());
    EXPECT_EQ("", utf8(store.getFilterDescription("Cash", "Stakes")));
    EXPECT_EQ(0, store.getFilterType("Cash", "Stakes"));
    EXPECT_FALSE(store.getFilterProtected("Cash", "Stakes"));
    // Four lookups make four attempts: a load that found no file is not remembered as done. Until
    // then, an unknown definition reads as empty texts, type 0 and unprotected.
    EXPECT_EQ(4, loads());
    EXPECT_EQ("", m_data.listing()) << "nothing is written by looking up";
}

TEST_F(FilterStore, DefinitionsFileOfEveryVersion)
{
    struct Case
    {
        int version;
        bool typed;
        bool layouts;
        const char* backup;
    };
    // Versions older than 1013 are backed up under a name that contains their number. A null
    // backup marks the current version, for which the folder must still hold the definitions file
    // alone.
    const Case cases[] = {
        {1011, false, false, "FilterDefinitions.1011.vn4.backup"},
        {1012, false, true, "FilterDefinitions.1012.vn4.backup"},
        {1013, true, true, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.version);
        // A folder for each round keeps the backup of one version out of the listing of the next.
        DataFolder data;
        const std::string bytes = definitionsFile(c.version);
        data.write("FilterDefinitions.vn4", bytes);
        FilterManager store;
        store.loadFilters(false);

        const Array<wxString> cash = store.getFilters("Cash");
        ASSERT_EQ(2, cash.getCount());
        EXPECT_EQ("Stakes", utf8(cash[0]));
        EXPECT_EQ("Pot", utf8(cash[1]));
        EXPECT_EQ("Pot size", utf8(store.getFilterDescription("Cash", "Pot")));
        EXPECT_EQ("tourney_summary.amt_buyin > {dbl:buyin}", utf8(store.getFilterExpr("Tournament", "Buy-in")));
        // Fields that the older versions lack read as 0 and as an empty text. Protection isn't a
        // field in the file at all: a definition that comes from it counts as protected.
        EXPECT_EQ(c.typed ? 5 : 0, store.getFilterType("Cash", "Stakes"));
        EXPECT_EQ(c.typed ? "1|100" : "", utf8(store.getFilterData("Cash", "Stakes")));
        EXPECT_TRUE(store.getFilterProtected("Cash", "Stakes"));
        EXPECT_TRUE(store.getFilters("Tournament").getCount() == 1);

        FilterManager::st_filter_display layout;
        // The name is set beforehand because a lookup without a result leaves the caller's layout
        // alone. With version 1011 there is no display block, so this name has to remain.
        layout.name = "untouched";
        store.getFilterDisplay("Cash", layout);
        if (c.layouts)
        {
            EXPECT_EQ("Root", utf8(layout.name));
            EXPECT_EQ(1, layout.kind);
            EXPECT_EQ(2, layout.columns);
            ASSERT_EQ(2, layout.filters.getCount());
            EXPECT_EQ("Pot", utf8(layout.filters[1]));
            ASSERT_EQ(1, layout.groups.getCount());
            EXPECT_EQ("Child", utf8(layout.groups[0].name));
            EXPECT_EQ(2, layout.groups[0].kind);
            ASSERT_EQ(1, layout.groups[0].filters.getCount());
        }
        else
            EXPECT_EQ("untouched", utf8(layout.name));

        if (c.backup)
        {
            EXPECT_EQ(bytes, data.read(c.backup));
            // The backup is made once: a second load leaves the first copy as it was.
            data.write(c.backup, "first copy");
            FilterManager again;
            again.loadFilters(false);
            EXPECT_EQ("first copy", data.read(c.backup));
        }
        else
            EXPECT_EQ("FilterDefinitions.vn4", data.listing());
    }
}

TEST_F(FilterStore, SavedFileReadsBackWithEveryField)
{
    m_data.write("FilterDefinitions.vn4", definitionsFile(1011));
    {
        // The block destroys the first store before the file is read back, so the checks below can
        // only see what was written to disk.
        FilterManager store;
        // No load is requested here; the first addFilter has to bring in the file's definitions
        // itself. Adding "Stakes" again changes the existing definition instead of adding a second
        // one. After the save that leaves "Stakes", "Pot" and "New", with "Mine" left out.
        store.addFilter("Cash", "Stakes", "Stakes changed", "cash_hand_summary.id_limit IN ({str:limits})", 8,
                        "a|b", true);
        store.addFilter("Cash", "New", "New one", "cash_hand_summary.cnt_players > {int:n}", 5, "2|10", true);
        store.addFilter("Cash", "Mine", "Unprotected", "true", 1, "", false);
        FilterManager::st_filter_display layout;
        layout.name = "Root";
        layout.filters.add("New");
        FilterManager::st_filter_display child;
        child.name = "Nested";
        child.columns = 3;
        // The values are name, kind, columns, filters and groups. Nesting one level deeper than
        // definitionsFile does shows that the child lists are written and read at each level.
        child.groups.add(FilterManager::st_filter_display{"Deeper", 2, 1, list({"Stakes"}), {}});
        layout.groups.add(child);
        store.setFilterDisplay("Cash", layout);
        // Stored under an empty key to show that saving discards it. The lookup after the save
        // must leave `nameless` as it was.
        store.setFilterDisplay("", layout);
        store.saveFilters(true);
        FilterManager::st_filter_display nameless;
        nameless.name = "untouched";
        store.getFilterDisplay("", nameless);
        EXPECT_EQ("untouched", utf8(nameless.name)) << "a layout without a key is dropped from memory too";
    }
    EXPECT_EQ("FilterDefinitions.1011.vn4.backup FilterDefinitions.vn4", m_data.listing())
        << "written through a temporary file that is renamed; no XML export from a save during loading";

    FilterManager store;
    store.loadFilters(false);
    const Array<wxString> cash = store.getFilters("Cash");
    // "New" is third because added definitions go behind those from the file, while the changed
    // "Stakes" keeps its place.
    ASSERT_EQ(3, cash.getCount()) << "the unprotected definition is not stored";
    EXPECT_EQ("New", utf8(cash[2]));
    EXPECT_EQ(8, store.getFilterType("Cash", "Stakes"));
    EXPECT_EQ("a|b", utf8(store.getFilterData("Cash", "Stakes")));
    EXPECT_EQ("cash_hand_summary.id_limit IN ({str:limits})", utf8(store.getFilterExpr("Cash", "Stakes")));
    EXPECT_FALSE(store.hasFilter("Cash", "Mine"));
    FilterManager::st_filter_display layout;
    store.getFilterDisplay("Cash", layout);
    ASSERT_EQ(1, layout.groups.getCount());
    EXPECT_EQ(3, layout.groups[0].columns);
    ASSERT_EQ(1, layout.groups[0].groups.getCount());
    EXPECT_EQ("Deeper", utf8(layout.groups[0].groups[0].name));
    EXPECT_EQ("Stakes", utf8(layout.groups[0].groups[0].filters[0]));
}

TEST_F(FilterStore, UnprotectedDefinitionsComeAfterTheStoredOnes)
{
    m_data.write("FilterDefinitions.vn4", definitionsFile(1013));
    FilterManager store;
    // Both unprotected definitions are added before anything has asked for the file, and still the
    // stored ones must come first. The list is "Stakes", "Pot", "Mine", "Pot": a second definition
    // of the same name is kept and not merged.
    store.addFilter("Cash", "Mine", "Mine", "cash_hand_summary.amt_pot > 1", 0, "", false);
    store.addFilter("Cash", "Pot", "Shadow", "false", 0, "", false);
    const Array<wxString> cash = store.getFilters("Cash");
    ASSERT_EQ(4, cash.getCount());
    EXPECT_EQ("Mine", utf8(cash[2]));
    EXPECT_EQ("Pot", utf8(cash[3]));
    EXPECT_FALSE(store.getFilterProtected("Cash", "Mine"));
    EXPECT_TRUE(store.hasFilter("Cash", "Mine"));
    EXPECT_EQ("Pot size", utf8(store.getFilterDescription("Cash", "Pot"))) << "the stored one is found first";

    // Three removals of one name: the first takes the unprotected "Pot" and uncovers nothing new,
    // as the stored one was already found first. The second takes the stored one, and the third
    // finds nothing and must change nothing. "Stakes", "Mine" and "Buy-in" make up the remaining
    // 3.
    store.remFilter("Cash", "Pot");
    EXPECT_EQ("Pot size", utf8(store.getFilterDescription("Cash", "Pot"))) << "the unprotected one goes first";
    store.remFilter("Cash", "Pot");
    EXPECT_FALSE(store.hasFilter("Cash", "Pot"));
    store.remFilter("Cash", "Pot");
    EXPECT_EQ(3, store.getFilters("Cash").getCount() + store.getFilters("Tournament").getCount());

    store.saveFilters(false);
    // A new store on the same folder stands for the next start of the program, where unprotected
    // definitions are gone.
    FilterManager restarted;
    EXPECT_FALSE(restarted.hasFilter("Cash", "Mine"));
    EXPECT_TRUE(restarted.hasFilter("Cash", "Stakes"));
}

TEST_F(FilterStore, LayoutsAreCopiesBothWays)
{
    m_data.write("FilterDefinitions.vn4", definitionsFile(1013));
    FilterManager store;
    FilterManager::st_filter_display mine;
    mine.name = "Mine";
    mine.filters.add("Stakes");
    mine.groups.add(FilterManager::st_filter_display{"Child", 0, 1, list({"Pot"}), {}});
    store.setFilterDisplay("Tournament", mine);
    // The caller's layout is edited at the top and inside a child, because a copy that shared its
    // nested groups would pass a check of the top level alone. The edit of `read` below tests the
    // other direction.
    mine.filters.add("changed after storing");
    mine.groups[0].filters[0] = "changed";

    FilterManager::st_filter_display read;
    store.getFilterDisplay("Tournament", read);
    ASSERT_EQ(1, read.filters.getCount());
    EXPECT_EQ("Pot", utf8(read.groups[0].filters[0]));
    read.groups[0].filters.add("edited by the caller");
    FilterManager::st_filter_display again;
    store.getFilterDisplay("Tournament", again);
    EXPECT_EQ(1, again.groups[0].filters.getCount());

    FilterManager::st_filter_display unknown;
    unknown.name = "kept";
    store.getFilterDisplay("No such key", unknown);
    EXPECT_EQ("kept", utf8(unknown.name));
}

// Whatever was read before the damage stays usable, and the damaged file itself is left as it is,
// so a failed load never replaces the user's definitions with the shorter list.
TEST_F(FilterStore, DamagedFilesGiveWhatCouldBeRead)
{
    std::string bytes = definitionsFile(1013);
    struct Case
    {
        const char* what;
        std::string file;
        int cash;
    };
    // A third of the file ends within the second definition, so only "Stakes" is complete. The
    // position follows from the length of the whole file: changing the definitions or the layout
    // can move the cut and with it the expected 1.
    const Case cases[] = {
        {"cut inside the second definition", bytes.substr(0, bytes.size() / 3), 1},
        {"not a container at all", "definitely not a definitions file", 0},
        {"a count far beyond the file", [] {
             // The list announces two billion definitions and then ends. The reader has to stop
             // when the data does, and not loop or reserve memory by the announced count.
             wxMemoryOutputStream output;
             {
                 wxSerialize out(output, 1013, wxString());
                 out.EnterObject();
                 out.WriteInt(2000000000);
             }
             std::string b(output.GetLength(), '\0');
             output.CopyTo(b.data(), b.size());
             return b;
         }(),
         0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        DataFolder data;
        data.write("FilterDefinitions.vn4", c.file);
        FilterManager store;
        store.loadFilters(false);
        EXPECT_EQ(c.cash, store.getFilters("Cash").getCount());
        EXPECT_EQ("FilterDefinitions.vn4", data.listing()) << "nothing is backed up or rewritten";
    }
}

TEST_F(FilterStore, QueriesLookTemplatesUpWhileTheEditorChangesDefinitions)
{
    m_data.write("FilterDefinitions.vn4", definitionsFile(1013));
    FilterManager store;
    // Loading before the thread starts means that even the first query finds the file's
    // definitions; otherwise an early miss would be counted as wrong.
    store.loadFilters(false);
    std::atomic<bool> done{false};
    std::atomic<int> wrong{0};
    std::thread query([&] {
        while (!done.load())
        {
            if (store.getFilterExpr("Cash", "Pot") != "cash_hand_summary.amt_pot > {dbl:pot}")
                ++wrong;
            // The names are held in a list of the caller's own while the store goes on changing.
            // Its length varies from call to call, so only the two definitions that are never
            // edited are relied on: at least 2 names, with "Stakes" first.
            const Array<wxString> names = store.getFilters("Cash");
            if (names.getCount() < 2 || names[0] != "Stakes")
                ++wrong;
        }
    });
    // The stored list grows and shrinks in front of the definition being looked up.
    for (int round = 0; round < 20; ++round)
    {
        for (int i = 0; i < 200; ++i)
        {
            const wxString name = wxString::Format("Edited %d", i);
            // Every fourth definition is unprotected, so each round puts 150 into the stored list
            // and 50 among the unprotected ones. Both are changing while the other thread
            // searches.
            store.addFilter("Cash", name, name, "true", 1, "", i % 4 != 0);
        }
        for (int i = 0; i < 200; ++i)
            store.remFilter("Cash", wxString::Format("Edited %d", i));
    }
    // The flag ends the query loop, and the join must come before the count is read and before
    // `store`, which the thread uses by reference, goes out of scope.
    done = true;
    query.join();
    EXPECT_EQ(0, wrong.load());
}
