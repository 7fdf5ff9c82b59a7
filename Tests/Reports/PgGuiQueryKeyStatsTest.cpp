// The key statistics strip over real imported hands: one row gives that row's values,
// several rows the summaries (a text column keeps a row's text), columns of width
// 0 get no statistic.
#include "Gui/Controls/vnKeyStats.h"
#include "Gui/Reports/vnQueryKeyStats.h"
#include "ReportsFixture.h"

using namespace ReportsTest;

namespace
{
class PgGuiQueryKeyStats : public ReportsFixture
{
protected:
    void TearDown() override
    {
        StatManager::inst()->remReport("Cash Player", "Strip Players");
        StatManager::inst()->remStat("Cash Player", "Strip Hidden");
        ReportsFixture::TearDown();
    }
    vnQueryKeyStats* loaded(const wxString& definition)
    {
        auto* strip = place(new vnQueryKeyStats(frame, wxID_ANY, "StripTest", "Overview"));
        wxString error;
        strip->setQuery(definition, error, false);
        EXPECT_TRUE(strip->load(Array<wxString>(), error, true, false)) << utf8(error);
        return strip;
    }
    static std::map<std::string, std::string> values(vnQueryKeyStats* strip)
    {
        std::map<std::string, std::string> shown;
        for (vnKeyStatDisplay* row : strip->getKeyStats()->getRows())
            shown[utf8(row->getName())] = utf8(row->getValueText());
        return shown;
    }
};
} // namespace

TEST_F(PgGuiQueryKeyStats, OneRowShowsItsValuesAndSeveralRowsTheirSummaries)
{
    vnQueryKeyStats* own = loaded("Cash Player/Statistics-KeyStats");
    const auto [hands, vpip] = handsAndVpip(hero);
    std::map<std::string, std::string> shown = values(own);
    EXPECT_EQ(shown["Hands"], std::to_string(hands));
    EXPECT_FALSE(shown["VPIP"].empty());
    EXPECT_EQ(own->getEmptyText(), "") << "the strip shows no progress texts";

    StatManager& stats = *StatManager::inst();
    stats.addStat("Cash Player", "Strip Hidden", "", "", "Hidden", "cnt_hands", "", "", 0, 0,
                  StatManager::FLAG_TEMPORARY);
    Array<wxString> names;
    for (const char* n : {"Player", "Hands", "Strip Hidden"})
        names.add(n);
    stats.addReport("Cash Player", "Strip Players", "", names, Array<wxString>(), false,
                    Array<StatManager::st_orderby>(),
                    Array<StatManager::st_override>(), true, "", false, true, 0, 0);
    vnQueryKeyStats* all = loaded("Cash Player/Strip Players");
    shown = values(all);
    EXPECT_EQ(shown.count("Strip Hidden"), 0u) << "a column of width 0 gets no statistic";
    EXPECT_EQ(shown["Hands"], scalar("SELECT count(*) FROM cash_hand_player_statistics"))
        << "several rows: the summary";
    // The text column keeps the text of a row read (the last), not a summary of names.
    EXPECT_EQ(scalar("SELECT count(*) FROM player WHERE player_name = '" + shown["Player"] + "'"), "1")
        << shown["Player"];
}
