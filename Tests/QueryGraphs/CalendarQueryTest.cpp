// The query calendar over real imported hands: the temporary definition of the shown month
// (cash and tournament), the days filled from the test server, a month without play, the
// selection after a month change, the configuration dialog with the statistic chooser
// answered, and a picture of the filled month.

#include <set>

#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/image.h>

#include "../Reports/ReportsFixture.h"
#include "CalendarControlsFixture.h"
#include "Core/Settings/GuiOptions.h"
#include "Database/LogCapture.h"
#include "Gui/Controls/Charts/vnCalendar.h"
#include "Gui/Reports/vnQueryCalendar.h"

using namespace ReportsTest;

namespace
{
// Runs the query calendar against imported hands and checks what it defines, what it shows and how
// it is configured. make() places a calendar in the fixture's frame and records the day signal of
// its grid. loadMonth() then takes it through the needed order: show the month, create the query
// for it, start the load and pump events until the days are filled. The results are compared with
// plain SQL on the same tables, or with the report definition held by StatManager. The
// configuration dialog is reached through static hooks, which tests replace and TearDown() puts
// back.
class PgGuiQueryCalendar : public ReportsFixture
{
protected:
    void SetUp() override
    {
        ReportsFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Each setter returns the hook it replaces. Saving both lets a test install its own and
        // still leave the process as it was found.
        m_previousRunner = wdCalendarConfig::setRunner(nullptr);
        m_previousChooser = wdCalendarConfig::setStatChooser(nullptr);
    }
    void TearDown() override
    {
        // The signals belong to grids inside the frame, so they are disconnected while those still
        // exist. The hooks are put back because a test's lambdas refer to locals that are gone
        // once its body has returned.
        m_slots.disconnectAll();
        wdCalendarConfig::setRunner(m_previousRunner);
        wdCalendarConfig::setStatChooser(m_previousChooser);
        ReportsFixture::TearDown();
    }
    vnQueryCalendar* make(const wxString& gameType = "Cash")
    {
        auto* calendar = place(new vnQueryCalendar(frame, wxID_ANY, "Calendar", gameType));
        calendar->SetSize(wxSize(760, 520));
        vnCalendar* grid = calendar->getCalendar();
        m_slots.addSlot(grid->sigDaySelected.connect(
            new Slot_1_MemFunc<SignalRecorder, int>(&grid->sigDaySelected, &m_seen, &SignalRecorder::day)));
        return calendar;
    }
    // Shows a month and loads it, waiting for the filled calendar.
    void loadMonth(vnQueryCalendar* calendar, wxDateTime::Month month, int year)
    {
        // The month has to be set before createQuery(), because the date filter is built from the
        // month the grid shows at that time.
        calendar->getCalendar()->setMonth(month, year);
        calendar->createQuery();
        wxString error;
        EXPECT_TRUE(calendar->load(Array<wxString>(), error, true, false)) << utf8(error);
        // The days are filled while events are processed, so this pumps the event loop for up to
        // ten seconds until the calendar reports that it is loaded.
        GuiFixture::pumpUntil([calendar] { return calendar->isLoaded(); }, 10000);
        GuiFixture::pumpEvents(30);
    }
    // The hero's hands per day of the local calendar, by plain SQL.
    std::map<int, int> handsPerDay(int year, int month)
    {
        std::map<int, int> out;
        // Returns the whole month as one string such as "3=12,7=40", since scalar() yields a
        // single value. date_played is read as UTC and turned into New York time before the day is
        // taken, so a hand at 03:00 UTC on the 8th counts for the 7th. Quotes in the player's name
        // are doubled to keep the SQL literal whole.
        const std::string rows = scalar(
            "SELECT string_agg(d || '=' || n, ',') FROM (SELECT extract(day FROM (s.date_played AT TIME ZONE 'UTC') "
            "AT TIME ZONE 'America/New_York')::int AS d, count(*) AS n FROM cash_hand_player_statistics s JOIN player p "
            "ON p.id_player = s.id_player WHERE p.player_name = '" +
            utf8(wxReplace(hero, "'", "''")) + "' AND extract(year FROM (s.date_played AT TIME ZONE 'UTC') AT TIME ZONE "
            "'America/New_York') = " + std::to_string(year) + " AND extract(month FROM (s.date_played AT TIME ZONE "
            "'UTC') AT TIME ZONE 'America/New_York') = " + std::to_string(month) + " GROUP BY 1) c");
        size_t start = 0;
        // For "3=12,7=40" the first comma is at 4, which gives the item "3=12" and the next start
        // 5. The last item has no comma, so its end is the length of the string and the next start
        // lies past it, ending the loop. An empty string yields an empty map.
        while (start < rows.size())
        {
            size_t comma = rows.find(',', start);
            if (comma == std::string::npos)
                comma = rows.size();
            const std::string item = rows.substr(start, comma - start);
            const size_t eq = item.find('=');
            // atoi() stops at the first character that is not a digit, so the day is read from the
            // front of the item and the count from just after the equals sign.
            if (eq != std::string::npos)
                out[std::atoi(item.c_str())] = std::atoi(item.c_str() + eq + 1);
            start = comma + 1;
        }
        return out;
    }
    // The month of the file's hands (local time).
    std::pair<int, int> playedMonth()
    {
        const std::string text = scalar("SELECT to_char((min(date_played) AT TIME ZONE 'UTC') AT TIME ZONE "
                                        "'America/New_York', 'YYYY-MM') FROM cash_hand_player_statistics");
        // In "2024-03" the year ends at the dash and the month starts at offset 5. The month
        // returned counts from 1, unlike wxDateTime::Month.
        return {std::atoi(text.c_str()), std::atoi(text.c_str() + 5)};
    }

    LogCapture m_log; // settings and log in a folder of the test's own
    SignalRecorder m_seen;
    SlotContainer m_slots;
    wdCalendarConfig::RunFn m_previousRunner;
    wdCalendarConfig::StatChooserFn m_previousChooser;
};
} // namespace

TEST_F(PgGuiQueryCalendar, DefinitionOfTheShownMonth)
{
    vnQueryCalendar* cash = make("Cash");
    vnQueryCalendar* tourney = make("Tournament");
    // Both calendars have the same title and differ only in game type. With equal names one
    // temporary definition could overwrite the other in StatManager.
    EXPECT_NE(cash->getDefinitionName(), tourney->getDefinitionName());
    EXPECT_TRUE(cash->getDefinitionName().StartsWith("_qd_vnQueryCalendar_"));
    cash->setPrimaryStat("My Currency Won");
    // A primary statistic alone is not enough for hasStats(), yet createQuery() below still builds
    // a definition from it.
    EXPECT_FALSE(cash->hasStats());
    cash->getCalendar()->setMonth(wxDateTime::Feb, 2024);
    cash->createQuery();
    StatManager& stats = *StatManager::inst();
    const wxString name = cash->getDefinitionName();
    Array<wxString> filters = stats.getReportFilters("Cash Player", name);
    ASSERT_EQ(1, filters.getCount());
    // The bounds are local times, first to last second of the month and both included, and each is
    // converted to UTC to match the stored column. The leap year puts the end on the 29th.
    EXPECT_EQ("(cash_hand_player_statistics.date_played >= datefix_toutc['2024/02/01 00:00:00'] AND "
              "cash_hand_player_statistics.date_played <= datefix_toutc['2024/02/29 23:59:59'])",
              utf8(filters[0]));
    Array<wxString> listed = stats.getReportStats("Cash Player", name, false, false);
    ASSERT_EQ(2, listed.getCount());
    // The date column comes first and the chosen statistics follow in the order primary,
    // secondary.
    EXPECT_EQ("__cal__date_played", listed[0]);
    EXPECT_EQ("My Currency Won", listed[1]);
    Array<StatManager::st_override> overrides = stats.getReportOverride("Cash Player", name);
    ASSERT_EQ(1, overrides.getCount());
    EXPECT_EQ("orderby", overrides[0].m_type);
    EXPECT_EQ("__cal__date_played_grp=asc;", overrides[0].m_value);
    EXPECT_TRUE(stats.getReportActivePlayer("Cash Player", name));
    // Grouping converts from UTC before it takes the date, the reverse of the filter's conversion.
    // Without it a hand late in the evening would land on the next day.
    EXPECT_EQ("dateextract_date[datefix_fromutc[cash_hand_player_statistics.date_played]]",
              stats.getColumnExpr("Cash Player", "__cal__date_played_grp"));

    tourney->setPrimaryStat("My Currency Net Won");
    tourney->setSecondaryStat("Tournaments");
    EXPECT_TRUE(tourney->hasStats());
    tourney->getCalendar()->setMonth(wxDateTime::Dec, 2023);
    tourney->createQuery();
    filters = stats.getReportFilters("Tournament Player", tourney->getDefinitionName());
    ASSERT_EQ(1, filters.getCount());
    EXPECT_EQ("(tourney_summary.date_start >= datefix_toutc['2023/12/01 00:00:00'] AND "
              "tourney_summary.date_start <= datefix_toutc['2023/12/31 23:59:59'])",
              utf8(filters[0]));
    // Three entries, because this calendar has a secondary statistic besides the date and the
    // primary one.
    EXPECT_EQ(3, stats.getReportStats("Tournament Player", tourney->getDefinitionName(), false, false).getCount());
    EXPECT_EQ("dateextract_date[datefix_fromutc[tourney_summary.date_start]]",
              stats.getColumnExpr("Tournament Player", "__cal__date_played_grp"));
    // The key is made of the calendar's title, its game type and the role of the statistic, so
    // cash and tournament choices are stored apart.
    EXPECT_EQ("Calendar.Tournament.Secondary", tourney->settingsKey("Secondary"));
}

TEST_F(PgGuiQueryCalendar, PlayedDaysShowTheirStatistics)
{
    vnQueryCalendar* calendar = make();
    calendar->setPrimaryStat("My Currency Won");
    calendar->setSecondaryStat("Hands");
    const auto [year, month] = playedMonth();
    // atoi() gives 0 for a text without digits, so this stops the test when no month could be
    // read.
    ASSERT_GT(year, 2000);
    loadMonth(calendar, static_cast<wxDateTime::Month>(month - 1), year);
    const std::map<int, int> hands = handsPerDay(year, month);
    ASSERT_FALSE(hands.empty());
    vnCalendar* grid = calendar->getCalendar();
    // Running to 31 works for shorter months too: the texts have 31 entries, and a day the month
    // lacks has no hands and must be empty. Grid indices are one less than the day.
    for (int day = 1; day <= 31; ++day)
    {
        const auto it = hands.find(day);
        if (it == hands.end())
        {
            EXPECT_TRUE(grid->getDayValue(day - 1).empty()) << day;
            EXPECT_TRUE(grid->getDayUpperValue(day - 1).empty()) << day;
            continue;
        }
        // The secondary statistic "Hands" fills the upper value and must equal the SQL count
        // exactly. The primary one is only required to be there.
        EXPECT_EQ(std::to_string(it->second), utf8(grid->getDayUpperValue(day - 1))) << day;
        EXPECT_FALSE(grid->getDayValue(day - 1).empty()) << day;
    }
    EXPECT_FALSE(grid->getEmptyText().Contains("FF0000")) << utf8(grid->getEmptyText());

    // SaveFile() needs the PNG handler registered.
    wxInitAllImageHandlers();
    wxBitmap bitmap(grid->GetSize().GetWidth(), grid->GetSize().GetHeight(), 24);
    {
        // The inner block ends the memory DC, and so releases the bitmap, before the bitmap is
        // saved.
        wxMemoryDC dc(bitmap);
        grid->paint(dc);
    }
    // The picture is written only when this variable names a folder. The painting above runs in
    // either case.
    const std::string keep = TestSupport::env("VN_TEST_SHOTS");
    if (!keep.empty())
    {
        wxFileName::Mkdir(wxString::FromUTF8(keep), 0700, wxPATH_MKDIR_FULL);
        EXPECT_TRUE(bitmap.SaveFile(wxString::FromUTF8(keep) + "/calendar-month.png", wxBITMAP_TYPE_PNG));
    }

    // Primary only: two display columns, every upper value empty.
    calendar->setSecondaryStat(wxString());
    // Loads the same month again, so upper values left from the first load would show up as
    // failures below.
    loadMonth(calendar, static_cast<wxDateTime::Month>(month - 1), year);
    ASSERT_TRUE(calendar->getQuery());
    // The two columns are the date and the primary statistic.
    EXPECT_EQ(2, calendar->getQuery()->getDisplayColCount());
    for (int day = 1; day <= 31; ++day)
        EXPECT_TRUE(grid->getDayUpperValue(day - 1).empty()) << day;
    // The map is sorted, so its first key is the earliest day played; it was asserted not to be
    // empty above.
    EXPECT_FALSE(grid->getDayValue(hands.begin()->first - 1).empty());
}

TEST_F(PgGuiQueryCalendar, AMonthWithoutPlayAndTheSelectionAfterAMonthChange)
{
    vnQueryCalendar* calendar = make();
    calendar->setPrimaryStat("My Currency Won");
    calendar->setSecondaryStat("Hands");
    loadMonth(calendar, wxDateTime::Jan, 2024);
    vnCalendar* grid = calendar->getCalendar();
    for (int i = 0; i < 31; ++i)
    {
        EXPECT_TRUE(grid->getDayValue(i).empty());
        EXPECT_TRUE(grid->getDayUpperValue(i).empty());
    }
    // A month without rows is a normal result and must not bring up a text with the red colour
    // tag.
    EXPECT_FALSE(grid->getEmptyText().Contains("FF0000")) << utf8(grid->getEmptyText());

    // Day 31 of January selected, then February picked in the list: the owner hears 0.
    grid->selectDay(31, false);
    // Drops whatever was emitted while loading, so that the vector below holds only the effect of
    // the month change.
    m_seen.days.clear();
    wxComboBox* months = grid->getMonthList();
    months->SetSelection(1);
    wxCommandEvent pick(wxEVT_COMBOBOX, months->GetId());
    pick.SetEventObject(months);
    months->GetEventHandler()->ProcessEvent(pick);
    // The signal is waited for with the event loop running, not expected as soon as the combo box
    // event has been processed.
    EXPECT_TRUE(GuiFixture::pumpUntil([&] { return !m_seen.days.empty(); }, 10000));
    // Exactly one emission: day 31 does not exist in February, so the selection becomes 0 and is
    // reported once.
    EXPECT_EQ((std::vector<int>{0}), m_seen.days);
    EXPECT_TRUE(calendar->monthFilter().Contains("2024/02/29 23:59:59")) << utf8(calendar->monthFilter());
}

TEST_F(PgGuiQueryCalendar, ConfigurationThroughTheChooser)
{
    vnQueryCalendar* cash = make("Cash");
    cash->setPrimaryStat("My Currency Won");
    cash->setSecondaryStat("Hands");
    cash->getCalendar()->setMonth(wxDateTime::Jan, 2024);
    cash->createQuery();
    std::vector<std::string> offered;
    wxString answer = "VPIP";
    bool accept = true;
    // Stands in for the statistic chooser. It notes the section and the extra entries offered,
    // then replies from answer and accept, which are captured by reference so that a dialog script
    // can change them before each press.
    wdCalendarConfig::setStatChooser(
        [&](wxWindow*, const wxString& section, const Array<wxString>& extra, wxString& chosen) {
            std::string line = utf8(section);
            for (const wxString& e : extra)
                line += "+" + utf8(e);
            offered.push_back(line);
            // The text is handed over even when the chooser is cancelled, so the dialog has to go
            // by the return value to keep its old statistic.
            chosen = answer;
            return accept;
        });
    // Cancel in the chooser keeps the text; Cancel of the dialog changes nothing.
    wdCalendarConfig::setRunner([&](wdCalendarConfig& dialog) {
        accept = false;
        wxCommandEvent press(wxEVT_BUTTON, wdCalendarConfig::ID_PRIMARY);
        // The handler is called directly, and the runner's return value takes the place of the
        // button that closes the dialog. No modal loop runs.
        dialog.btnConfigPrimary(press);
        EXPECT_EQ("My Currency Won", utf8(dialog.getPrimary()));
        accept = true;
        dialog.btnConfigPrimary(press);
        EXPECT_EQ("VPIP", utf8(dialog.getPrimary()));
        // "VPIP" is in the dialog by now. Returning Cancel shows that the choice stays there and
        // does not reach the calendar.
        return static_cast<int>(wxID_CANCEL);
    });
    cash->configRequested();
    EXPECT_EQ("My Currency Won", utf8(cash->getPrimaryStat()));
    // Still the default: neither setPrimaryStat() nor a cancelled dialog writes to the settings.
    EXPECT_EQ("", utf8(GuiOptions::getString("CalendarStats", "Calendar.Cash.Primary", "")));

    // OK stores both, writes the settings and rebuilds the definition.
    wdCalendarConfig::setRunner([&](wdCalendarConfig& dialog) {
        wxCommandEvent press(wxEVT_BUTTON, wdCalendarConfig::ID_SECONDARY);
        answer = "PFR";
        dialog.btnConfigSecondary(press);
        return static_cast<int>(wxID_OK);
    });
    cash->configRequested();
    EXPECT_EQ("My Currency Won", utf8(cash->getPrimaryStat()));
    EXPECT_EQ("PFR", utf8(cash->getSecondaryStat()));
    EXPECT_EQ("PFR", utf8(GuiOptions::getString("CalendarStats", "Calendar.Cash.Secondary", "")));
    // The primary statistic was not touched in this dialog, but OK stores both.
    EXPECT_EQ("My Currency Won", utf8(GuiOptions::getString("CalendarStats", "Calendar.Cash.Primary", "")));
    Array<wxString> listed = StatManager::inst()->getReportStats("Cash Player", cash->getDefinitionName(), false, false);
    ASSERT_EQ(3, listed.getCount());
    // Index 2 is the secondary statistic, after the date and the primary one, so the definition
    // was rebuilt with no further call to createQuery() here.
    EXPECT_EQ("PFR", listed[2]);
    // A new calendar of the same name reads the stored choice.
    vnQueryCalendar* again = make("Cash");
    EXPECT_EQ("PFR", utf8(again->getSecondaryStat()));

    // "Tournaments" is offered for the tournament calendar's secondary statistic only.
    vnQueryCalendar* tourney = make("Tournament");
    wdCalendarConfig::setRunner([&](wdCalendarConfig& dialog) {
        wxCommandEvent press(wxEVT_BUTTON, wdCalendarConfig::ID_SECONDARY);
        answer = "Tournaments";
        dialog.btnConfigSecondary(press);
        // The answer is still "Tournaments", which does not matter here: this press is made for
        // the list of extras it offers, and the dialog is cancelled afterwards.
        dialog.btnConfigPrimary(press);
        return static_cast<int>(wxID_CANCEL);
    });
    tourney->configRequested();
    // In order of the presses: two on the primary button in the first dialog, one on the secondary
    // in the second, then the tournament calendar's secondary and primary. The part after the plus
    // sign is the extra entry.
    EXPECT_EQ((std::vector<std::string>{"Cash Player", "Cash Player", "Cash Player", "Tournament Player+Tournaments",
                                        "Tournament Player"}),
              offered);
}

TEST_F(PgGuiQueryCalendar, TheDialogsLayout)
{
    // The dialog is built without being shown, so its title, texts and controls can be read
    // directly.
    wdCalendarConfig dialog(frame, "Cash", "My Currency Won", "Hands");
    EXPECT_EQ("Configure Calendar Statistics", utf8(dialog.GetTitle()));
    EXPECT_EQ("My Currency Won", utf8(dialog.getPrimary()));
    EXPECT_EQ("Hands", utf8(dialog.getSecondary()));
    for (int id : {wdCalendarConfig::ID_PRIMARY, wdCalendarConfig::ID_SECONDARY, wdCalendarConfig::ID_OK,
                   wdCalendarConfig::ID_CANCEL})
        EXPECT_NE(nullptr, dialog.FindWindow(id)) << id;
    EXPECT_EQ("OK", utf8(dialog.FindWindow(wdCalendarConfig::ID_OK)->GetLabel()));
}
