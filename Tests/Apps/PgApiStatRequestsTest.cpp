// The statistic requests of the add-on apps ("get_stats", "query_stats") on the shipped
// catalogue and imported PokerStars hands.
#include "ApiRequestFixture.h"

#include <algorithm>

#include "Database/ConnectionManager.h"
#include "Database/Query/Query.h"
#include "Filters/Filter.h"

using namespace ApiRequestTest;

namespace
{
class CorpusPgApiStatRequests : public ApiRequestFixture
{
protected:
    // The statistic's entry in a "get_stats" answer.
    static const wxJSONValue* entryOf(const wxJSONValue& list, const wxString& stat)
    {
        // The pointer returned leads into the list itself, so the answer must outlive it. A
        // missing statistic gives null, which callers check fatally before reading.
        for (int i = 0; i < list.Size(); ++i)
            if (list[static_cast<unsigned>(i)]["stat"].AsString() == stat)
                return &list[static_cast<unsigned>(i)];
        return nullptr;
    }

    // The rows of a "query_stats" answer as "v|v|...;" texts, sorted.
    static std::vector<std::string> cells(const wxJSONValue& rows)
    {
        std::vector<std::string> out;
        for (int r = 0; r < rows.Size(); ++r)
        {
            // A cell is written as its value, its details in brackets and a bar. A row starting
            // with Hero and 96 hands holds "|96()|", the empty brackets meaning a cell without
            // details.
            std::string line;
            for (int c = 0; c < rows[static_cast<unsigned>(r)].Size(); ++c)
            {
                const wxJSONValue& cell = rows[static_cast<unsigned>(r)][static_cast<unsigned>(c)];
                line += u8(cell["v"].AsString()) + "(" + u8(cell["%"].AsString()) + ")|";
            }
            out.push_back(line);
        }
        // The rows are compared as a set: sorting removes any difference in the order the two
        // queries return them.
        std::sort(out.begin(), out.end());
        return out;
    }
};
} // namespace

TEST_F(CorpusPgApiStatRequests, GetStatsListsTheSectionWithItsDetails)
{
    // The expression names an app that is not installed and no category is given, which leads to
    // the app number 0 and the category "Unknown" checked below.
    m_catalogue->addApiStat("Cash Player", "My App Stat", "desc", "details", "My Title", 40,
                            "_remote('No Such App', 'x')", "/%.1f");
    // Both values go through the same checks, so with "full_details" set to false the details are
    // still listed. Leaving the key out is what shortens the entries, as the next test shows.
    for (const char* details : {"false", "true"})
    {
        SCOPED_TRACE(details);
        const Outcome out =
            run(ApiOps::getStats, std::string("{\"table_type\": \"CASH\", \"full_details\": ") + details + "}");
        ASSERT_TRUE(out.ok) << u8(out.error);
        // The answer must have the catalogue's own length and start with the same name; the size
        // is checked fatally before entry 0 is read.
        const Array<wxString> names = m_catalogue->getStats("Cash Player", true);
        ASSERT_EQ(out.result.Size(), names.getCount());
        EXPECT_EQ(u8(out.result[0u]["stat"].AsString()), u8(names[0]));
        const wxJSONValue* vpip = entryOf(out.result, "VPIP");
        ASSERT_TRUE(vpip);
        // The key is there for a statistic that is a percentage of the player, such as VPIP, and
        // is left out for the app's statistic below.
        EXPECT_TRUE((*vpip)["player_pct"].IsBool()) << "a percentage of the player";
        EXPECT_EQ(u8((*vpip)["value"].AsString()), u8(m_catalogue->getStatValue("Cash Player", "VPIP")));
        // Only a statistic that comes from an app carries the number of its app.
        EXPECT_FALSE(vpip->HasMember("app_id"));
        EXPECT_TRUE((*vpip)["hud_safe"].IsBool());
        EXPECT_TRUE((*vpip)["group_by"].IsBool());
        EXPECT_TRUE(vpip->HasMember("desc") && vpip->HasMember("format"));
        EXPECT_GT((*vpip)["categories"].Size(), 0);

        const wxJSONValue* app = entryOf(out.result, "My App Stat");
        ASSERT_TRUE(app);
        EXPECT_EQ(text((*app)["categories"]), "[\"Unknown\"]");
        EXPECT_EQ((*app)["app_id"].AsInt(), 0) << "no installed app of that name";
        // What the answer calls "desc" is the catalogue's title of the statistic.
        EXPECT_EQ(u8((*app)["desc"].AsString()), u8(m_catalogue->getStatTitle("Cash Player", "My App Stat")));
        EXPECT_FALSE(app->HasMember("player_pct"));
    }
}

TEST_F(CorpusPgApiStatRequests, GetStatsWithoutDetailsAndItsErrors)
{
    Outcome out = run(ApiOps::getStats, "{\"table_type\": \"tournament\"}");
    ASSERT_TRUE(out.ok);
    ASSERT_GT(out.result.Size(), 0);
    EXPECT_FALSE(out.result[0u].HasMember("value"));
    // For a JSON object the size is the number of its keys.
    EXPECT_EQ(out.result[0u].Size(), 2) << "only the name and the categories";

    // The key follows the API version.
    out = run(ApiOps::getStats, "{\"table_type\": \"cash\"}", "1.0");
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.code, -32602);
    EXPECT_EQ(u8(out.error), "Parameter game_type required");
    // The same request with the old key passes, so it was the key's name alone that 1.0 refused.
    out = run(ApiOps::getStats, "{\"game_type\": \"cash\"}", "1.0");
    EXPECT_TRUE(out.ok);
}

TEST_F(CorpusPgApiStatRequests, QueryStatsRefusesBadParameters)
{
    // The text of a missing parameter lists all four, even where just some are absent or "players"
    // may be left out. Under 1.0 an empty player list is an error of its own. The site must be a
    // JSON integer: "3" is refused for its type, while -1 passes that check and fails as an
    // unknown site.
    const struct
    {
        const char* version;
        const char* params;
        int code;
        const char* error;
    } cases[] = {
        {"1.1", "{\"site_id\": 100, \"stats\": [\"VPIP\"]}", -32602,
         "Missing required parameters: table_type, site_id, players, stats"},
        {"1.0", "{\"game_type\": \"cash\", \"site_id\": 100, \"stats\": [\"VPIP\"]}", -32602,
         "Missing required parameters: game_type, site_id, players, stats"},
        {"1.0", "{\"game_type\": \"cash\", \"site_id\": 100, \"players\": [], \"stats\": [\"VPIP\"]}", -32602,
         "There must be at least one player to filter by."},
        {"1.1", "{\"table_type\": \"cash\", \"site_id\": \"3\", \"stats\": [\"VPIP\"]}", -32602,
         "site_id must be an integer ID value"},
        {"1.1", "{\"table_type\": \"cash\", \"site_id\": -1, \"stats\": [\"VPIP\"]}", -32602, "Unknown Site: -1"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.params);
        const Outcome out = run(ApiOps::queryStats, c.params, c.version);
        EXPECT_FALSE(out.ok);
        EXPECT_EQ(out.code, c.code);
        EXPECT_EQ(u8(out.error), c.error);
    }
}

TEST_F(CorpusPgApiStatRequests, QueryStatsEqualsTheReportRunDirectly)
{
    // The order counts: the direct report below lists the same four names, and the cells are
    // compared column by column.
    const char* stats = "[\"Player\", \"Hands\", \"VPIP\", \"PFR\"]";
    // Two players, the names in another case: matched as the database stores them.
    Outcome out = run(ApiOps::queryStats, std::string("{\"table_type\": \"cash\", \"site_id\": 100, \"players\": "
                                                      "[\"hero\", \"PLAYER22\"], \"stats\": ") +
                                              stats + "}");
    ASSERT_TRUE(out.ok) << u8(out.error);
    // Fatal, since the lines below read the first row.
    ASSERT_EQ(out.result.Size(), 2);
    ASSERT_EQ(out.result[0u].Size(), 4);

    // The same report through the query directly, with the same player condition.
    Array<wxString> names;
    for (const char* name : {"Player", "Hands", "VPIP", "PFR"})
        names.add(name);
    // The report is put into the fixture's catalogue, the one the query is then given, so both
    // runs use the same definitions.
    m_catalogue->addReport("Cash Player", "Direct", "", names, Array<wxString>(), false,
                           Array<StatManager::st_orderby>(), Array<StatManager::st_override>(), false, "", false, true,
                           0, 0);
    Query query("Cash Player", "Direct", true, 0, m_catalogue);
    Filter filter;
    // The names are written in lower case here because they are compared with the search form of
    // the name. A player with an alias is replaced by it: if id_player_alias is not 0 that number
    // is used, otherwise the player's own.
    filter.appendFilter("@(cash_hand_player_statistics.id_player = (SELECTIGNORE if[p.id_player_alias <> 0, "
                        "p.id_player_alias, p.id_player] FROM player p WHERE(p.id_site = 100 AND "
                        "p.player_name_search = E'hero'))) OR (cash_hand_player_statistics.id_player = (SELECTIGNORE "
                        "if[p.id_player_alias <> 0, p.id_player_alias, p.id_player] FROM player p WHERE(p.id_site = "
                        "100 AND p.player_name_search = E'player22')))",
                        Array<wxString>(), "");
    wxString error;
    ASSERT_TRUE(query.execute("Main", Array<wxString>(), filter, error)) << u8(error);
    wxJSONValue direct(wxJSONTYPE_ARRAY);
    // The rows are rebuilt with the keys "v" and "%" of the API's answer, so that one helper can
    // turn both into text.
    while (query.next())
    {
        wxJSONValue row(wxJSONTYPE_ARRAY);
        for (int c = 0; c < query.getDisplayColCount(); ++c)
        {
            wxJSONValue cell(wxJSONTYPE_OBJECT);
            cell["v"] = query.getString(c);
            cell["%"] = query.getPercentDetails(c);
            row.Append(cell);
        }
        direct.Append(row);
    }
    EXPECT_EQ(cells(out.result), cells(direct));
    const std::vector<std::string> rows = cells(out.result);
    // After sorting, "Hero" comes before "Player22", so the first row is Hero's whatever order the
    // database used.
    EXPECT_EQ(rows[0].substr(0, 5), "Hero(") << rows[0];
    EXPECT_NE(rows[0].find("|96()|"), std::string::npos) << "every hand of the file: " << rows[0];
    EXPECT_NE(rows[0].find("/"), std::string::npos) << "VPIP carries its details: " << rows[0];
}

TEST_F(CorpusPgApiStatRequests, QueryStatsPlayersAndFilters)
{
    // Without players (1.1) every player of the cash hands.
    Outcome all = run(ApiOps::queryStats, "{\"table_type\": \"cash\", \"site_id\": 100, \"stats\": [\"Player\"]}");
    ASSERT_TRUE(all.ok) << u8(all.error);
    // A lower bound is enough: the two named players of the test above gave two rows, so more than
    // five shows that no player condition was applied.
    EXPECT_GT(all.result.Size(), 5);

    // A name holding a quote is one literal, matching no one; so is a name of no player.
    // The player condition holds also where the statistics alone would come from the
    // statistics cache.
    Outcome quoted = run(ApiOps::queryStats, "{\"table_type\": \"cash\", \"site_id\": 100, \"players\": "
                                             "[\"x') OR (1=1\"], \"stats\": [\"Player\", \"Hands\"]}");
    ASSERT_TRUE(quoted.ok) << u8(quoted.error);
    EXPECT_TRUE(quoted.result.IsNull()) << "no rows answer null: " << text(quoted.result);
    Outcome nobody = run(ApiOps::queryStats, "{\"table_type\": \"cash\", \"site_id\": 100, \"players\": "
                                             "[\"nobody\"], \"stats\": [\"Player\", \"Hands\"]}");
    ASSERT_TRUE(nobody.ok) << u8(nobody.error);
    EXPECT_TRUE(nobody.result.IsNull()) << text(nobody.result);

    // A single name is read as a list of one; the 1.0 list form of the filters with a
    // group that has no "filters" still runs.
    Outcome one = run(ApiOps::queryStats,
                      "{\"game_type\": \"cash\", \"site_id\": 100, \"players\": \"Hero\", \"stats\": [\"Player\", \"VPIP\"], "
                      "\"filters\": [{\"group\": \"OR\"}]}",
                      "1.0");
    ASSERT_TRUE(one.ok) << u8(one.error);
    // Fatal because the first cell is read next. Had the name not been taken as a list of one,
    // there would be no single row for Hero.
    ASSERT_EQ(one.result.Size(), 1);
    EXPECT_EQ(u8(one.result[0u][0u]["v"].AsString()), "Hero");

    // Tournament players come from the tournament hands.
    Outcome tourney =
        run(ApiOps::queryStats, "{\"table_type\": \"tournament\", \"site_id\": 100, \"stats\": [\"Player\"]}");
    ASSERT_TRUE(tourney.ok) << u8(tourney.error);
    EXPECT_EQ(tourney.result.Size(), 2);
}

TEST(ApiFilterListForm, GroupsAndNamedFilters)
{
    // One root serves all four calls and collects what they add, so the checks at the end also
    // show what the failing calls left behind.
    Filter::group root;
    // An empty text means success. A filter may give its name under "filter" or under "name", and
    // its parameters may be left out.
    EXPECT_EQ(u8(ApiOps::buildFilterGroup(
                  json("{\"group\": \"OR\", \"filters\": [{\"filter\": \"A\", \"parameters\": [1, \"b\"]}, "
                       "{\"name\": \"B\"}]}"),
                  root)),
              "");
    // Here a group without "filters" is an error, although a whole query holding such a group
    // still runs.
    EXPECT_EQ(u8(ApiOps::buildFilterGroup(json("{\"group\": \"AND\"}"), root)), "Missing required parameter: filters");
    // An entry without "group" is read as a single filter, so what it lacks is the filter's name.
    EXPECT_EQ(u8(ApiOps::buildFilterGroup(json("{\"parameters\": []}"), root)),
              "Missing required parameters: filter");
    EXPECT_EQ(u8(ApiOps::buildFilterGroup(
                  json("{\"group\": \"NOT\", \"filters\": [{\"filter\": \"C\"}, {\"oops\": 1}]}"), root)),
              "Missing required parameters: filter")
        << "a group in error is dropped whole";
    // The OR group is the one thing in the root: the AND group never got in, and "C", valid by
    // itself, did not survive its failed NOT group. The root's own filters stay empty because
    // named filters belong to the group that lists them.
    ASSERT_EQ(root.groups.getCount(), 1);
    EXPECT_TRUE(root.filters.isEmpty());
    const Filter::group& group = root.groups[0];
    EXPECT_EQ(group.type, Filter::GROUP_OR);
    ASSERT_EQ(group.filters.getCount(), 2);
    EXPECT_EQ(u8(group.filters[0].name), "A");
    ASSERT_EQ(group.filters[0].params.getCount(), 2);
    // Parameters are kept as text, so the JSON number 1 becomes "1".
    EXPECT_EQ(u8(group.filters[0].params[0]), "1");
    EXPECT_EQ(u8(group.filters[0].params[1]), "b");
    // The request says nothing about enabling; a filter built from it is switched on.
    EXPECT_TRUE(group.filters[0].enabled);
    EXPECT_EQ(u8(group.filters[1].name), "B");
}
