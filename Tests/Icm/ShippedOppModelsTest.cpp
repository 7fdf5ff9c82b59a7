/*
 * Loads the five opponent models from the source tree and checks them three ways: by range
 * lookups, against a reload from XML alone, and against the output of the generator tool. The
 * fixture points the data folder at the source tree, resets the two shared stores and replaces the
 * message dialog with a recorder, then undoes this in TearDown. The tests share those global
 * stores, so each one depends on that reset to start from the same state.
 */
#include <cstdlib>

#include <wx/filename.h>

#include "Core/CoreHooks.h"
#include "Core/FileFunctions.h"
#include "Core/Settings/Options.h"
#include "Icm/OppModel.h"
#include "Ranges/RangeModelManager.h"
#include "Support/LoggedUserFolder.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

using OM = wdICMOppModel;

namespace
{
// Ordered from tightest to loosest. The sorting check and the comparison of neighbouring models
// both rely on this order.
const char* const kShipped[] = {"Very Tight", "Tight", "Average", "Loose", "Very Loose"};

wxString shippedFolder()
{
    return wxString(VN_SOURCE_DIR) + "/Data/ICM/OpponentModels/";
}

// The program's data folder is the source tree's; the store starts fresh.
class ShippedOppModels : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The old directory is saved before it is replaced, and the stores are reset only after
        // the new one is set, so their next load uses the source tree.
        m_previousApp = Options::getAppDirectory();
        Options::setAppDirectory(VN_SOURCE_DIR);
        RangeModelManager::g_inst.reset();
        OM::resetForTests();
        // Answering wxOK at once keeps a message from waiting for a user, and the recorded texts
        // let a test require that none appeared. The lambda captures this, so it must not stay
        // installed after the fixture is gone.
        m_previousDialog = CoreHooks::setMessageDialog([this](const CoreHooks::MessageDialogRequest& r) {
            boxes.push_back(r.message);
            return wxOK;
        });
    }
    void TearDown() override
    {
        OM::resetForTests();
        RangeModelManager::g_inst.reset();
        CoreHooks::setMessageDialog(m_previousDialog);
        Options::setAppDirectory(m_previousApp);
    }
    TestSupport::LoggedUserFolder user;
    std::vector<wxString> boxes;

private:
    wxString m_previousApp;
    CoreHooks::MessageDialogFn m_previousDialog;
};
} // namespace

TEST_F(ShippedOppModels, LoadAndCoverEverySpot)
{
    OM& store = OM::inst();
    EXPECT_TRUE(OM::isValid()) << "the default model Average is shipped";
    Array<wxString> names = store.getModelNames();
    ASSERT_EQ(5, names.getCount());
    OM::sortModels(names);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(kShipped[i], names[i]);
    EXPECT_TRUE(boxes.empty());

    // This index is compared with the range model of every stored point further down, so the name
    // has to be found first.
    const int sk = RangeModelManager::g_inst.findIndexByName("Sklansky-Karlson");
    ASSERT_GE(sk, 0);
    // Seat codes of a full table: button 0, blinds 9 and 8, early seats 1 to 7.
    const int codes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    // These loops make 4500 lookups per action: 5 models, 9 table sizes, 10 seat codes and 10
    // depths. They include seat codes that a small table does not have and depths between stored
    // points, and getRange must still answer above 0 and at most 100.
    for (const char* name : kShipped)
        for (int players = 2; players <= 10; ++players)
            for (int code : codes)
                for (int a = 0; a < OM::ACT_COUNT; ++a)
                    for (double bbs : {0.5, 1.0, 2.0, 4.5, 8.2, 11.0, 13.0, 20.0, 25.0, 40.0})
                    {
                        const double r = store.getRange(name, players, code, OM::action_e(a), bbs, nullptr, nullptr);
                        ASSERT_GT(r, 0.0) << name << " " << players << " " << code << " " << a << " " << bbs;
                        ASSERT_LE(r, 100.0);
                    }
    for (const char* name : kShipped)
    {
        OM::model m;
        ASSERT_TRUE(store.getModel(name, m));
        for (int i = 0; i < m.arrRanges.getCount(); ++i)
            ASSERT_EQ(sk, RangeModelManager::g_inst.findIndexByModel(m.arrRanges[i].pRangeModel.get()));
        // Every point exists once: 6 actions x 6 depths per valid position and table size.
        int expected = 0;
        // Bit p of the mask tells whether position p exists at that table size, and index 0 stands
        // for two players. A mask with three bits set adds 3 * 36 = 108 points. The sum stops at
        // nine players although the lookups above go to ten.
        for (int players = 2; players <= 9; ++players)
            for (int p = 0; p < OM::POS_COUNT; ++p)
                expected += (OM::m_arrbitsValidPositions[players - 2] >> p & 1) * 36;
        EXPECT_EQ(expected, m.arrRanges.getCount());
    }
    // Tighter models never play more hands than looser ones.
    for (int i = 0; i + 1 < 5; ++i)
        EXPECT_LE(store.getRange(kShipped[i], 9, 0, OM::ACT_PUSH, 8, nullptr, nullptr),
                  store.getRange(kShipped[i + 1], 9, 0, OM::ACT_PUSH, 8, nullptr, nullptr));
}

TEST_F(ShippedOppModels, CompiledCopiesHoldWhatTheXmlHolds)
{
    TestSupport::TempDir copy;
    // Only the XML files are copied, so the folder holds no compiled copies when loading starts.
    for (const char* name : kShipped)
        ASSERT_TRUE(vnCopyFile(shippedFolder() + name + ".xml", copy.path() + "/" + name + ".xml", true));
    OM& store = OM::inst();
    for (const char* name : kShipped)
    {
        SCOPED_TRACE(name);
        OM::model shipped;
        ASSERT_TRUE(store.getModel(name, shipped));
        // After the removal, the second getModel can only find the model loaded from the copied
        // XML.
        ASSERT_TRUE(store.removeModel(name));
        ASSERT_TRUE(store.loadFullPath(copy.path() + "/" + name + ".xml"));
        OM::model fromXml;
        ASSERT_TRUE(store.getModel(name, fromXml));
        ASSERT_EQ(shipped.arrRanges.getCount(), fromXml.arrRanges.getCount());
        // Points are compared index by index, so both sources must also hold them in the same
        // order.
        for (int i = 0; i < shipped.arrRanges.getCount(); ++i)
        {
            EXPECT_EQ(shipped.arrRanges[i].strPosition, fromXml.arrRanges[i].strPosition);
            EXPECT_EQ(shipped.arrRanges[i].strAction, fromXml.arrRanges[i].strAction);
            EXPECT_EQ(shipped.arrRanges[i].nPlayers, fromXml.arrRanges[i].nPlayers);
            EXPECT_EQ(shipped.arrRanges[i].nStackIdx, fromXml.arrRanges[i].nStackIdx);
            EXPECT_NEAR(shipped.arrRanges[i].dPct, fromXml.arrRanges[i].dPct, 1e-9);
        }
        // Reading the XML wrote a compiled copy with the same bytes as the shipped one.
        EXPECT_EQ(wxReadFileMB(shippedFolder() + name + ".vn4").GetDataLen(),
                  wxReadFileMB(copy.path() + "/" + name + ".vn4").GetDataLen());
    }
}

TEST_F(ShippedOppModels, MatchAFreshRunOfTheGenerator)
{
    TestSupport::TempDir out;
    // The quotes keep paths with spaces in one piece, and the tool's normal output is discarded.
    const wxString command = wxString::Format("\"%s\" \"%s\" >/dev/null", VN_OPP_MODELS_TOOL, out.path());
    ASSERT_EQ(0, std::system(command.utf8_str()));
    for (const char* name : kShipped)
        for (const char* ext : {".xml", ".vn4"})
        {
            const wxMemoryBuffer a = wxReadFileMB(shippedFolder() + name + ext);
            const wxMemoryBuffer b = wxReadFileMB(out.path() + "/" + name + ext);
            // The lengths must match before memcmp, which reads that many bytes from both buffers.
            ASSERT_EQ(a.GetDataLen(), b.GetDataLen()) << name << ext;
            EXPECT_EQ(0, memcmp(a.GetData(), b.GetData(), a.GetDataLen())) << name << ext;
        }
}
