// A batch whose commit the database refuses, through the program's manual import: its
// hands and the session changes they made go back together, so that importing the files
// again stores every hand once and leaves the sessions as a clean import makes them.

#include <string>
#include <vector>

#include "HandHistory/Writer/ImportWriterFixture.h"
#include "Import/GeneratedHands.h"
#include "Import/ImportManualTestSupport.h"

using namespace ImportManualTests;
using namespace ImportManualTests::Generated;

namespace
{
constexpr int kHands = 1200;

class PgImportBatchRollbackTest : public ManualImportFixture
{
protected:
    std::vector<wxString> writeFiles()
    {
        std::string first, second;
        for (int i = 0; i < kHands; ++i)
            (i < kHands / 2 ? first : second) += generatedHand(i);
        return {write("first.txt", first), write("second.txt", second)};
    }
    RunCounts run(const std::vector<wxString>& paths)
    {
        m_recorder.reset();
        m_recorder = std::make_unique<RunRecorder>();
        importFiles(paths);
        return countsOf(m_recorder->summary());
    }
    Picture picture()
    {
        return Picture::of([this](const std::string& sql) { return rows(sql); });
    }
};

TEST_F(PgImportBatchRollbackTest, RefusedCommitTakesTheSessionsBackWithTheHands)
{
    const std::vector<wxString> paths = writeFiles();
    ASSERT_EQ(run(paths).hands, kHands) << m_recorder->summary();
    const Picture clean = picture();

    loadShippedSchema();
    makeCache();
    // The hand in the middle of the second batch makes its commit fail: a deferred check
    // runs only then, after every row and session statement of the batch went in.
    exec("CREATE FUNCTION refuse_one_hand() RETURNS trigger AS $$ BEGIN IF NEW.hand_no = '930700' THEN "
         "RAISE EXCEPTION 'hand refused at commit'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql");
    exec("CREATE CONSTRAINT TRIGGER refuse_one_hand AFTER INSERT ON cash_hand_summary DEFERRABLE INITIALLY "
         "DEFERRED FOR EACH ROW EXECUTE FUNCTION refuse_one_hand()");
    const RunCounts refused = run(paths);
    const int stored = count("cash_hand_summary");
    SCOPED_TRACE(m_recorder->summary());
    EXPECT_EQ(stored, kHands - 500);
    EXPECT_EQ(refused.hands, stored);
    EXPECT_EQ(refused.errors, 500);
    // Nothing of the batch stayed: no session counts a hand that is not stored.
    EXPECT_EQ(rows(kStraysQuery), kNoStrays);

    exec("DROP TRIGGER refuse_one_hand ON cash_hand_summary");
    const RunCounts again = run(paths);
    EXPECT_EQ(again.hands, 500) << m_recorder->summary();
    EXPECT_EQ(again.duplicates, stored);
    EXPECT_EQ(again.errors, 0);
    EXPECT_EQ(rows(kStraysQuery), kNoStrays);
    picture().expectEqual(clean);
}
} // namespace
