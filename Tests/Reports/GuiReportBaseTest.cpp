// The report base: its flags and window name, its control list, and the month filters
// built from a month and from a row key.
#include <gtest/gtest.h>
#include <wx/frame.h>

#include "Gui/Reports/rptReportBase.h"
#include "Support/GuiFixture.h"

namespace
{
// Makes a report with an empty createReports, the least a concrete class needs here, and checks
// what the base gives without further setup: its window name, its permission flags and an empty
// control list. The month filters are static functions of their arguments, so they are tested
// without a window, first from month and year and then from a row key that must lead to the same
// text.
class PlainReport : public rptReportBase
{
public:
    using rptReportBase::rptReportBase;
    void createReports() override {}
};

class GuiReportBase : public GuiFixture
{
};

std::string u(const wxString& text)
{
    return text.utf8_string();
}
} // namespace

TEST_F(GuiReportBase, ANewReportAllowsEverythingAndIsNamedAfterItsReport)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "report base");
    // The frame is the parent and destroys the report with itself, so the report is not deleted
    // separately.
    auto* report = new PlainReport(frame, wxID_ANY, "SummaryDetails-Cash");
    EXPECT_EQ(u(report->GetName()), "{RPT-SummaryDetails-Cash}");
    EXPECT_EQ(u(report->getReportName()), "SummaryDetails-Cash");
    const bool flags[] = {report->allowPlayerSelection(),     report->allowFilters(),
                          report->allowGameFilter(),          report->allowDateFilter(),
                          report->allowLimitFilter(),         report->allowTourneyTypeFilter(),
                          report->allowTourneyFlagsFilter(),  report->allowTourneySpeedFilters(),
                          report->allowTourneyBuyinFilter(),  report->allowMoreFilters()};
    for (bool flag : flags)
        EXPECT_TRUE(flag);
    EXPECT_TRUE(report->getQueryControls().isEmpty());
    report->setAllowPlayerSelection(false);
    EXPECT_FALSE(report->allowPlayerSelection());
    // The flags are independent: forbidding player selection leaves the filters allowed.
    EXPECT_TRUE(report->allowFilters());
    frame->Destroy();
}

TEST(ReportBase, MonthFiltersEndOnTheMonthsLastDayAndBadKeysGiveInvalidDates)
{
    // The last day depends on the year: February ends on 29 in 2024 and on 28 in 2023. December
    // must end on 31 of its own year and not run into the next.
    EXPECT_EQ(u(rptReportBase::buildDateFilterMonth(2, 2024, "date_played_adjusted")),
              "@(date_played_adjusted>='2024/02/01 00:00:00' AND date_played_adjusted<='2024/02/29 23:59:59')");
    EXPECT_EQ(u(rptReportBase::buildDateFilterMonth(12, 2023, "d")), "@(d>='2023/12/01 00:00:00' AND d<='2023/12/31 23:59:59')");
    EXPECT_EQ(u(rptReportBase::buildDateFilterMonth(2, 2023, "d")), "@(d>='2023/02/01 00:00:00' AND d<='2023/02/28 23:59:59')");

    const std::string may = "@(d>='2023/05/01 00:00:00' AND d<='2023/05/31 23:59:59')";
    const std::string invalid = "@(d>='Invalid Date 00:00:00' AND d<='Invalid Date 23:59:59')";
    // The first four characters of a key are the year, and the last two before a full stop are the
    // month: "202305.000000" is cut to "202305" and gives 2023 and 05. A part that is not a number
    // still yields a filter text, with "Invalid Date" in both bounds.
    const struct
    {
        const char* key;
        std::string filter;
    } keys[] = {
        {"202305.000000", may}, {"2023-05", may}, {"202305", may}, {"2023xx", invalid}, {"abcd05", invalid},
        // A full stop at the very start: the key is used whole, its last two characters
        // "00" are no month.
        {".202305.00", invalid},
    };
    for (const auto& k : keys)
        EXPECT_EQ(u(rptReportBase::buildDateFilterMonth(k.key, "d")), k.filter) << k.key;
}
