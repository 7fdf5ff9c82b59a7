// The Enet corpus files are in a text layout ("Game #…: Omaha (€0,25/€0,50) - … Table '…'")
// that the Enet module does not read (it reads the client's record files): imported from
// disk, each is named as an unrecognised file and stores no hand.

#include <set>
#include <string>

#include <wx/filename.h>

#include "Core/FileFunctions.h"
#include "HandHistory/Writer/ImportWriterFixture.h"
#include "Import/ImportManualTestSupport.h"

using namespace ImportManualTests;
using Kind = ImportManual::StatusEvent;

namespace
{
class CorpusPgImportEnetText : public ImportWriterFixture
{
protected:
    void SetUp() override
    {
        if (TestSupport::corpusDir().IsEmpty() || !getenv("VN_TEST_PGHOST"))
            GTEST_SKIP() << "needs VN_CORPUS_DIR and the test PostgreSQL server";
        ImportWriterFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        registerSites();
        ImportManual::m_inst.setImportDatabases(wxString(), wxString());
    }
};

TEST_F(CorpusPgImportEnetText, TheTextFilesAreNamedAndNothingIsStored)
{
    Array<wxString> list;
    std::set<std::string> names;
    const Array<wxString> all = wxDirFilesRecursive(TestSupport::corpusDir() + "/fpdb/cash/Enet/Flop", wxString());
    for (const wxString& path : all)
        if (path.EndsWith(".txt"))
        {
            list.add(path);
            names.insert(utf8(path));
        }
    ASSERT_EQ(list.getCount(), 5);

    RunRecorder recorder;
    ASSERT_EQ(ImportManual::m_inst.startImportingFiles(&list, false, true), wxOK);
    ASSERT_TRUE(waitIdle(300));
    std::set<std::string> unrecognised;
    for (const auto& e : recorder.events())
        if (e.kind == Kind::ERROR_LINE && e.message.StartsWith("\tUnrecognized file format: "))
        {
            unrecognised.insert(utf8(e.hand));
            EXPECT_TRUE(e.message.EndsWith(wxFileName(e.hand).GetFullName())) << utf8(e.message);
        }
    EXPECT_EQ(unrecognised, names);
    EXPECT_EQ(count("cash_hand_summary") + count("tourney_hand_summary"), 0);
}
} // namespace
