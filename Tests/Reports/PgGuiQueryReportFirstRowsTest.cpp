// A large population shows its first rows before the rest: sorted as the definition
// sorts, with no row selected until the whole result is there; a quiet refresh keeps the
// rows it replaces meanwhile. The population is held at one row by an expression
// function, so that the test sees the grid while it runs.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "Database/Query/Query.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Reports/vnQueryReport.h"
#include "ReportsFixture.h"

using namespace ReportsTest;
using ImportStarsRun::utf8;

// What the tests change in a query: its expression functions and a column's value.
class QueryRunTestAccess
{
public:
    explicit QueryRunTestAccess(Query& query)
        : q(query)
    {
    }
    QE_Predicate& predicate() const { return *q.m_predicate; }
    Array<Query::display_info>& display() const { return q.m_displayColumns; }

private:
    Query& q;
};

namespace
{
constexpr int kRows = 1000;
constexpr int kHeldAt = 400;

// Passes its argument through; at kHeldAt it waits until the test opens it.
class Gate : public QE_Function
{
public:
    Gate()
        : QE_Function("first_rows_gate", 1, "", "")
    {
    }
    QE_Token execute(Array<QE_Token> arguments) override
    {
        const int n = arguments.getCount() > 0 ? arguments[0].getValueNumberInt() : 0;
        if (n == kHeldAt)
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_reached = true;
            m_changed.notify_all();
            m_changed.wait(lock, [this] { return m_open; });
        }
        return QE_Token::fromInt(n);
    }
    bool reached()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_reached;
    }
    void close()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_open = false;
        m_reached = false;
    }
    void open()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = false;
    bool m_reached = false;
};

class PgGuiQueryReportFirstRows : public ReportsFixture
{
protected:
    void TearDown() override
    {
        if (gate)
            gate->open();
        ReportsFixture::TearDown();
    }
    // Turns the GUI thread and the report's cycle until `done` (bounded by turns, not time).
    bool turnUntil(vnQueryReport* report, const std::function<bool()>& done)
    {
        for (int i = 0; i < 20000 && !done(); ++i)
        {
            GuiFixture::pumpEvents(0);
            report->refreshTick();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    // The load's query (made by the load, run on its own thread) passes its column through
    // the gate; its rows are walked only after the next tick.
    void holdAtGate(vnQueryReport* report)
    {
        SmartPointer<Query> query = report->getQuery();
        ASSERT_TRUE(query);
        QueryRunTestAccess access(*query);
        access.predicate().removeFunction("first_rows_gate");
        access.predicate().addFunction(gate);
        access.display()[0].valueTokens = access.predicate().parsePredicate("first_rows_gate(n)", true);
    }
    std::string cell(vnQueryReport* report, int row) { return utf8(report->grid->getDataIndex(row, 0)); }

    SmartPointer<Gate> gate;
};
} // namespace

TEST_F(PgGuiQueryReportFirstRows, TheFirstRowsShowSortedBeforeTheRestAndAQuietRefreshKeepsItsRows)
{
    auto* report = place(new vnQueryReport(frame, wxID_ANY, "FirstRowsTest"));
    report->driveTicks(true);
    wxString error;
    report->setQuery(wxString::Format("<query id='first'><sql><raw><![CDATA[SELECT g AS n FROM generate_series(1, %d) g "
                                      "WHERE 1=1 ORDER BY g]]></raw><select name='n' type='int'/></sql>"
                                      "<display sortstats='0:desc'><column title='N' value='n'/></display></query>",
                                      kRows),
                     error, false);
    gate = new Gate();
    ASSERT_TRUE(report->load(Array<wxString>(), error, false, true)) << utf8(error);
    ASSERT_NO_FATAL_FAILURE(holdAtGate(report));
    ASSERT_TRUE(turnUntil(report, [&] { return report->grid->getRowCount() > 0; }));
    // The walk goes on past the first rows on its own thread, up to the gate.
    ASSERT_TRUE(turnUntil(report, [&] { return gate->reached(); }));
    // The rows read before the grid got them, in the definition's order, none selected.
    ASSERT_EQ(report->grid->getRowCount(), vnQueryReport::kFirstRows);
    EXPECT_EQ(cell(report, 0), std::to_string(vnQueryReport::kFirstRows));
    EXPECT_EQ(cell(report, vnQueryReport::kFirstRows - 1), "1");
    EXPECT_EQ(report->grid->getActiveRow(), -1);
    EXPECT_FALSE(report->grid->isPopulating()) << "the rows are drawn";
    EXPECT_FALSE(report->isLoaded());
    int column = 0;
    bool ascending = true;
    report->grid->getSort(column, ascending);
    EXPECT_EQ(column, -1) << "the grid's own sort is left to the whole result";

    gate->open();
    ASSERT_TRUE(turnUntil(report, [&] { return report->isLoaded(); }));
    ASSERT_EQ(report->grid->getRowCount(), kRows);
    EXPECT_EQ(cell(report, 0), std::to_string(kRows));
    EXPECT_EQ(cell(report, kRows - 1), "1");
    EXPECT_EQ(report->grid->getActiveRow(), 0) << "the first row, as after any population";
    report->grid->getSort(column, ascending);
    EXPECT_EQ(column, 0);
    EXPECT_FALSE(ascending);

    // A quiet refresh that keeps its rows: the grid holds all of them while the new
    // population runs, none are replaced by first rows.
    gate->close();
    report->refreshQuietly(true);
    ASSERT_TRUE(report->reload(error, false, false)) << utf8(error);
    ASSERT_NO_FATAL_FAILURE(holdAtGate(report));
    ASSERT_TRUE(turnUntil(report, [&] { return gate->reached(); }));
    for (int i = 0; i < 50; ++i)
    {
        GuiFixture::pumpEvents(0);
        report->refreshTick();
    }
    EXPECT_EQ(report->grid->getRowCount(), kRows);
    EXPECT_EQ(cell(report, 0), std::to_string(kRows));
    gate->open();
    ASSERT_TRUE(turnUntil(report, [&] { return report->isLoaded(); }));
    EXPECT_EQ(report->grid->getRowCount(), kRows);
}
