/*
 * Checks the opponent-model store in two groups: answering a range for a table size, seat, action
 * and stack, and reading and writing models on disk. Lookup tests put models in with addModel and
 * query them; most file tests write XML into the system or user folder and let the store load it.
 * Points hold fractions, while getRange answers percent. A saved model exists as XML and as a
 * compiled .vn4 beside it, and the compiled one wins, so several tests delete it or drop the model
 * from memory before they load again.
 */
#include <cmath>

#include <wx/ffile.h>
#include <wx/filename.h>

#include "Core/FileFunctions.h"
#include "Core/Settings/Options.h"
#include "Icm/OppModelFixture.h"

using OM = wdICMOppModel;

namespace
{
// A model "T": nine-handed button pushes at every depth (the 3 and 16 bb points of the
// range model "Second"), big-blind pushes at 1 and 25 bb only, no early or small-blind
// points; heads-up small-blind pushes and big-blind calls at 6 bb; three-handed button and
// early pushes.
OM::model lookupModel()
{
    OM::model m;
    m.strName = "T";
    // One value per stack index 0 to 5, which the cases below meet as 1, 3, 6, 11, 16 and 25 bb.
    const double button[] = {0.9, 0.6, 0.4, 0.25, 0.15, 0.1};
    for (int i = 0; i < 6; ++i)
        m.arrRanges.add(OppModelFixture::point(9, OM::POS_BUTTON, OM::ACT_PUSH, i, button[i],
                                               i == 4 || i == 1 ? "Second" : "Sklansky-Karlson"));
    m.arrRanges.add(OppModelFixture::point(9, OM::POS_BIGBLIND, OM::ACT_PUSH, 0, 0.5));
    m.arrRanges.add(OppModelFixture::point(9, OM::POS_BIGBLIND, OM::ACT_PUSH, 5, 0.1));
    m.arrRanges.add(OppModelFixture::point(2, OM::POS_SMALLBLIND, OM::ACT_PUSH, 2, 0.7));
    m.arrRanges.add(OppModelFixture::point(2, OM::POS_BIGBLIND, OM::ACT_PUSHCALL, 2, 0.3));
    m.arrRanges.add(OppModelFixture::point(3, OM::POS_BUTTON, OM::ACT_PUSH, 2, 0.55));
    m.arrRanges.add(OppModelFixture::point(3, OM::POS_EARLY, OM::ACT_PUSH, 2, 0.2));
    return m;
}

// Binary mode keeps the carriage returns that the expected XML spells out; a text-mode read could
// drop them on some platforms.
wxString readBytes(const wxString& path)
{
    wxFFile f(path, "rb");
    wxString all;
    f.ReadAll(&all, wxConvUTF8);
    return all;
}
} // namespace

using OppModelLookup = OppModelFixture;

TEST_F(OppModelLookup, RangesFromATableOfSpots)
{
    OM& store = OM::inst();
    store.addModel(lookupModel());
    const int sk = RangeModelManager::g_inst.findIndexByName("Sklansky-Karlson");
    const int second = RangeModelManager::g_inst.findIndexByName("Second");
    // Put into index before each call: finding it again afterwards shows that getRange left the
    // caller's variable alone.
    constexpr int kUntouched = 77;
    // expected is a percentage, interpolated linearly between the stack points on either side of
    // bbs. At 8.2 bb, between 40 at 6 bb and 25 at 11 bb, it is 40 - 15 x 2.2 / 5 = 33.4. The
    // index is that of the upper point's range model, so exactly 11 bb already names the one of
    // the 16 bb point.
    struct Case
    {
        const char* what;
        const char* model;
        int players, position;
        OM::action_e action;
        double bbs, expected;
        int index;
    } cases[] = {
        {"nine-handed button, between the 6 and 11 bb points", "T", 9, 0, OM::ACT_PUSH, 8.2, 33.4, sk},
        {"ten players read as nine", "T", 10, 0, OM::ACT_PUSH, 8.2, 33.4, sk},
        {"under 1 bb answers the 1 bb point", "T", 9, 0, OM::ACT_PUSH, 0.5, 90, sk},
        {"11 bb: the 11 bb point, the 16 bb point's range model", "T", 9, 0, OM::ACT_PUSH, 11.0, 25, second},
        {"over 25 bb: the 25 bb point, no index", "T", 9, 0, OM::ACT_PUSH, 30, 10, kUntouched},
        {"early seat falls back to the button", "T", 9, 3, OM::ACT_PUSH, 8.2, 33.4, sk},
        {"small blind falls back to the big blind, 13 bb between 1 and 25", "T", 9, 9, OM::ACT_PUSH, 13, 30, sk},
        {"heads-up button code plays the small blind", "T", 2, 0, OM::ACT_PUSH, 6, 70, sk},
        {"heads-up code 1 plays the small blind", "T", 2, 1, OM::ACT_PUSH, 6, 70, sk},
        {"heads-up big blind call", "T", 2, 8, OM::ACT_PUSHCALL, 6, 30, sk},
        {"heads-up small-blind call answered from the big blind", "T", 2, 9, OM::ACT_PUSHCALL, 6, 30, sk},
        {"three-handed code 1 is the button", "T", 3, 1, OM::ACT_PUSH, 6, 55, sk},
        {"three-handed code 2 is early", "T", 3, 2, OM::ACT_PUSH, 6, 20, sk},
        {"unknown model", "Nobody", 9, 0, OM::ACT_PUSH, 8, 0, kUntouched},
        {"a table size without points", "T", 5, 0, OM::ACT_PUSH, 8, 0, kUntouched},
        {"an action without points", "T", 9, 0, OM::ACT_RAISECALL, 8, 0, kUntouched},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        int index = kUntouched;
        // The big blind has just two points, 50 at 1 bb and 10 at 25 bb, so the small blind's 13
        // bb lies halfway: 50 - 40 x 12 / 24 = 30.
        const double got = store.getRange(c.model, c.players, c.position, c.action, c.bbs, nullptr, &index);
        EXPECT_NEAR(c.expected, got, 1e-6);
        EXPECT_EQ(c.index, index);
    }
    // The push index at 1 bb is the 3 bb point's range model.
    EXPECT_EQ(second, store.getRangeModelIndex("T", 9, 0));
}

TEST_F(OppModelLookup, EarlySeatsFallBackToTheButtonThenTheBigBlind)
{
    OM& store = OM::inst();
    OM::model m;
    m.strName = "F";
    // Seat 4 of 6 is an early seat, and the model starts with neither early nor button points, so
    // the 12 comes from the big blind. Once a button point exists it is tried first and gives 30.
    m.arrRanges.add(point(6, OM::POS_BIGBLIND, OM::ACT_RAISE, 2, 0.12));
    store.addModel(m);
    EXPECT_NEAR(12, store.getRange("F", 6, 4, OM::ACT_RAISE, 6, nullptr, nullptr), 1e-6);
    m.arrRanges.add(point(6, OM::POS_BUTTON, OM::ACT_RAISE, 2, 0.3));
    EXPECT_NEAR(30, store.getRange("F", 6, 4, OM::ACT_RAISE, 6, nullptr, nullptr), 1e-6)
        << "copies share the points, so the store sees the new button point";
}

TEST_F(OppModelLookup, OverrideAnswersFromTheLogWithinAThousandth)
{
    OM& store = OM::inst();
    store.addModel(lookupModel());
    Array<OM::range_log> log;
    // Same stack but another action, and first in the log: a search by stack alone would answer
    // 11.
    log.add({OM::ACT_PUSHCALL, 7.0, 11.0});
    log.add({OM::ACT_PUSH, 7.0004, 42.0});
    int index = 5;
    EXPECT_DOUBLE_EQ(42.0, store.getRange("OVERRIDE", 9, 0, OM::ACT_PUSH, 7.0, &log, &index));
    EXPECT_EQ(5, index) << "no index from the log";
    // 7.01 lies 0.0096 from the logged 7.0004, beyond the thousandth, and without a match the
    // answer is 0.
    EXPECT_DOUBLE_EQ(0.0, store.getRange("OVERRIDE", 9, 0, OM::ACT_PUSH, 7.01, &log, &index));
    // The named model interpolates 40 - 15 x 1 / 5 = 37 here, so the conditional yields 0.
    EXPECT_DOUBLE_EQ(0.0, store.getRange("T", 9, 0, OM::ACT_PUSH, 7.0, &log, nullptr) == 42.0 ? 1.0 : 0.0)
        << "a named model ignores the log";
    EXPECT_EQ(2, log.getCount()) << "the log is not changed";
}

TEST_F(OppModelLookup, PositionsNamesUsersAndOrder)
{
    // Seat codes 9 and 8 are the small and the big blind, 0 is the button. The expected numbers
    // mean 0 early, 1 button, 2 small blind and 3 big blind. With two players the codes 0 and 1
    // both give the small blind; with three, code 1 is the button and code 2 is early.
    struct
    {
        int code, players, expected;
    } positions[] = {{9, 6, 2}, {8, 6, 3}, {1, 3, 1}, {2, 3, 0}, {0, 2, 2}, {1, 2, 2}, {8, 2, 3}, {0, 9, 1}, {5, 9, 0}};
    for (const auto& p : positions)
        EXPECT_EQ(p.expected, OM::vnPosToICMPos(p.code, p.players)) << p.code << " at " << p.players;

    // Reserved names are matched without regard to letter case and as whole names, so a name that
    // merely contains one passes.
    EXPECT_FALSE(OM::validName("random"));
    EXPECT_FALSE(OM::validName("ADVANCED"));
    EXPECT_TRUE(OM::validName("Randomish"));
    EXPECT_TRUE(OM::validName("My Advanced"));

    OM& store = OM::inst();
    store.addModel(lookupModel());
    OM::model other;
    other.strName = "U";
    // Three points on the same range model, as T has two, yet each opponent model must be listed
    // once.
    for (int i = 0; i < 3; ++i)
        other.arrRanges.add(point(4, OM::POS_EARLY, OM::ACT_CALL, i, 0.1, "Second"));
    store.addModel(other);
    const Array<wxString> users = store.handRangeinOppModels(RangeModelManager::g_inst.findIndexByName("Second"));
    ASSERT_EQ(2, users.getCount());
    EXPECT_EQ("T", users[0]);
    EXPECT_EQ("U", users[1]);
    EXPECT_TRUE(store.handRangeinOppModels(RangeModelManager::g_inst.findIndexByName("A&B \"Q\"")).isEmpty());
    EXPECT_TRUE(store.handRangeinOppModels(-1).isEmpty());
    EXPECT_EQ(2, RangeModelManager::modelUsers(RangeModelManager::g_inst.findIndexByName("Second")).getCount())
        << "the range editor asks the store";

    Array<wxString> names;
    for (const char* n : {"Loose", "Mine", "Tight", "Very Loose", "Other", "Very Tight", "Average"})
        names.add(n);
    // Names outside the five playing styles come first, then the styles from very tight to very
    // loose, which is not their alphabetical order.
    OM::sortModels(names);
    const char* sorted[] = {"Mine", "Other", "Very Tight", "Tight", "Average", "Loose", "Very Loose"};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(sorted[i], names[i]) << i;
}

using OppModelFiles = OppModelFixture;

TEST_F(OppModelFiles, XmlBytesAndEntityReferences)
{
    OM& store = OM::inst();
    OM::model m;
    m.strName = "Four";
    // The points go in as button index 3, button index 1 and early index 0. The file is ordered by
    // position and then by stack index, and the model read back follows the file, so the point
    // added first ends up at index 2.
    m.arrRanges.add(point(4, OM::POS_BUTTON, OM::ACT_PUSHCALL, 3, 0.1234, "A&B \"Q\""));
    m.arrRanges.add(point(4, OM::POS_BUTTON, OM::ACT_PUSHCALL, 1, 0.5));
    m.arrRanges.add(point(4, OM::POS_EARLY, OM::ACT_RAISE, 0, 1.0));
    store.addModel(m);
    const wxString path = OM::userFolder() + "Four.xml";
    ASSERT_TRUE(store.saveModel(path, "Four"));
    // A PlayerCount element is written for each size from 2 to 9 even when it is empty, while
    // positions and actions appear where there are points. Fractions get three decimals, so 0.1234
    // is stored as 0.123 and the rest is lost to a reader of the XML.
    const wxString expected =
        "<?xml version=\"1.0\"?>\r\n<Velvane version=\"1.0\">\r\n"
        "\t<PlayerCount value=\"2\">\r\n\t</PlayerCount>\r\n"
        "\t<PlayerCount value=\"3\">\r\n\t</PlayerCount>\r\n"
        "\t<PlayerCount value=\"4\">\r\n"
        "\t\t<Position value=\"Early\">\r\n\t\t\t<Action value=\"Raise\">\r\n"
        "\t\t\t\t<Range BBIdx=\"0\" model=\"Sklansky-Karlson\">1.000</Range>\r\n"
        "\t\t\t</Action>\r\n\t\t</Position>\r\n"
        "\t\t<Position value=\"Button\">\r\n\t\t\t<Action value=\"PushCall\">\r\n"
        "\t\t\t\t<Range BBIdx=\"1\" model=\"Sklansky-Karlson\">0.500</Range>\r\n"
        "\t\t\t\t<Range BBIdx=\"3\" model=\"A&amp;B &quot;Q&quot;\">0.123</Range>\r\n"
        "\t\t\t</Action>\r\n\t\t</Position>\r\n"
        "\t</PlayerCount>\r\n"
        "\t<PlayerCount value=\"5\">\r\n\t</PlayerCount>\r\n"
        "\t<PlayerCount value=\"6\">\r\n\t</PlayerCount>\r\n"
        "\t<PlayerCount value=\"7\">\r\n\t</PlayerCount>\r\n"
        "\t<PlayerCount value=\"8\">\r\n\t</PlayerCount>\r\n"
        "\t<PlayerCount value=\"9\">\r\n\t</PlayerCount>\r\n"
        "</Velvane>\r\n";
    EXPECT_EQ(expected, readBytes(path));
    ASSERT_TRUE(wxFileName::FileExists(OM::userFolder() + "Four.vn4"));

    // Read back from the XML alone: the entity comes back as the range model's name.
    ASSERT_TRUE(wxRemoveFile(OM::userFolder() + "Four.vn4"));
    // The model has to leave memory too, so that what getModel returns below comes from the file.
    ASSERT_TRUE(store.removeModel("Four"));
    ASSERT_TRUE(store.loadFullPath(path));
    OM::model back;
    ASSERT_TRUE(store.getModel("Four", back));
    ASSERT_EQ(3, back.arrRanges.getCount());
    EXPECT_EQ("A&B \"Q\"", back.arrRanges[2].pRangeModel->getName());
    EXPECT_NEAR(0.123, back.arrRanges[2].dPct, 1e-8);
    // Compares addresses: the loader must point at the static keyword entry and not at a string of
    // its own.
    EXPECT_EQ(&OM::m_arrstrXMLPositions[OM::POS_EARLY], back.arrRanges[0].strPosition);
    EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? wxString() : boxes[0].message);
    EXPECT_TRUE(wxFileName::FileExists(OM::userFolder() + "Four.vn4")) << "reading the XML writes the copy";
}

TEST_F(OppModelFiles, CompiledCopyIsPreferredAndRoundTrips)
{
    // Written before the store's first use. The query by name below then finds the model in the
    // system folder without an explicit load, and reading it leaves C.vn4 beside it.
    const wxString xml = OM::systemFolder() + "C.xml";
    ASSERT_TRUE(wxWriteFile(xml, wxString("<?xml version=\"1.0\"?>\r\n<Velvane version=\"1.0\"><PlayerCount "
                                          "value=\"6\"><Position value=\"Button\"><Action value=\"Push\">"
                                          "<Range BBIdx=\"2\" model=\"Second\">0.250</Range>"
                                          "</Action></Position></PlayerCount></Velvane>")));
    OM& store = OM::inst();
    EXPECT_NEAR(25, store.getRange("C", 6, 0, OM::ACT_PUSH, 6, nullptr, nullptr), 1e-6);
    ASSERT_TRUE(wxFileName::FileExists(OM::systemFolder() + "C.vn4"));

    // A hand edit of the XML has no effect while the compiled copy exists.
    ASSERT_TRUE(wxWriteFile(xml, wxString("<Velvane><PlayerCount value=\"6\"><Position value=\"Button\"><Action "
                                          "value=\"Push\"><Range BBIdx=\"2\" model=\"Second\">0.9</Range>"
                                          "</Action></Position></PlayerCount></Velvane>")));
    // Forgets the model in memory but leaves C.vn4 on disk; without that file the load below would
    // read 0.9 from the edited XML.
    ASSERT_TRUE(store.removeModel("C"));
    ASSERT_TRUE(store.loadFullPath(xml));
    OM::model c;
    ASSERT_TRUE(store.getModel("C", c));
    ASSERT_EQ(1, c.arrRanges.getCount());
    EXPECT_NEAR(0.25, c.arrRanges[0].dPct, 1e-8);
    EXPECT_EQ("Second", c.arrRanges[0].pRangeModel->getName());
    EXPECT_EQ(6, c.arrRanges[0].nPlayers);
    EXPECT_EQ(2, c.arrRanges[0].nStackIdx);

    // A compiled copy with a position that is no keyword is refused, and the XML beside it
    // is not consulted.
    OM::model bad = c;
    // Copies of a model share their points, so bad gets an array of its own; adding to the shared
    // one would change c as well.
    bad.arrRanges = Array<OM::range_entry>();
    OM::range_entry e = c.arrRanges[0];
    // The entry keeps a pointer to this string, so it must outlive the entry. saveModelBinary
    // writes the wrong keyword and reports success; it is the load that refuses it.
    static const wxString kWrong = "Middle";
    e.strPosition = &kWrong;
    bad.arrRanges.add(e);
    ASSERT_TRUE(store.saveModelBinary(OM::systemFolder() + "C.vn4", bad));
    ASSERT_TRUE(store.removeModel("C"));
    EXPECT_FALSE(store.loadFullPath(xml));
    EXPECT_FALSE(store.getModel("C", c));
    const auto lines = user.logged("OppModel Load");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ("strPos Error", lines.back());
}

TEST_F(OppModelFiles, OlderSchemaIsCopiedToSevenEightAndNinePlayers)
{
    ASSERT_TRUE(wxWriteFile(OM::systemFolder() + "Old.xml",
                            wxString("<SitNGoWizard><OpponentModel>"
                                     "<PlayerCount value=\"2\"><Position value=\"SmallBlind\"><Action value=\"Push\">"
                                     "<Stack value=\"0\">0.8</Stack></Action></Position></PlayerCount>"
                                     "<PlayerCount value=\"6\"><Position value=\"Early\"><Action value=\"Push\">"
                                     "<Stack value=\"1\">0.2</Stack><Stack value=\"3\">x</Stack></Action>"
                                     "</Position></PlayerCount></OpponentModel></SitNGoWizard>")));
    OM& store = OM::inst();
    OM::model m;
    ASSERT_TRUE(store.getModel("Old", m));
    // The two-handed part gives one point and the six-handed part two, and the six-handed pair is
    // repeated for 7, 8 and 9 players: 1 + 4 x 2 = 9. These elements name no range model, so each
    // point gets Sklansky-Karlson.
    const int players[] = {2, 6, 6, 7, 7, 8, 8, 9, 9};
    ASSERT_EQ(9, m.arrRanges.getCount());
    for (int i = 0; i < 9; ++i)
    {
        EXPECT_EQ(players[i], m.arrRanges[i].nPlayers) << i;
        EXPECT_EQ("Sklansky-Karlson", m.arrRanges[i].pRangeModel->getName());
    }
    EXPECT_DOUBLE_EQ(0.0, m.arrRanges[2].dPct) << "a value that is no number reads as 0";
    // Seat 5 of 8 is early and 3 bb is exactly stack index 1, so the copied 0.2 comes back as 20.
    EXPECT_NEAR(20, store.getRange("Old", 8, 5, OM::ACT_PUSH, 3, nullptr, nullptr), 1e-6);
}

TEST_F(OppModelFiles, BothFoldersSystemFirstAndTheMessages)
{
    // The placeholders take the range model's name and the fraction, so the two files of the same
    // name can be told apart by their answers.
    const wxString body = "<Velvane><PlayerCount value=\"9\"><Position value=\"Button\"><Action value=\"Push\">"
                          "<Range BBIdx=\"2\" model=\"%s\">%s</Range></Action></Position></PlayerCount></Velvane>";
    ASSERT_TRUE(wxWriteFile(OM::systemFolder() + "Twice.xml", wxString::Format(body, "Second", "0.3")));
    vnMkPath(OM::userFolder() + "sub");
    // The user copy lies in a subfolder, so finding it in the list also shows that the search goes
    // below the top level. Its unknown range model costs a message and a substitution, but the
    // opponent model is still loaded.
    ASSERT_TRUE(wxWriteFile(OM::userFolder() + "sub/Twice.xml", wxString::Format(body, "Nope", "0.6")));
    OM& store = OM::inst();
    const Array<wxString> names = store.getModelNames();
    ASSERT_EQ(2, names.getCount());
    EXPECT_EQ("Twice", names[0]);
    EXPECT_EQ("Twice", names[1]);
    EXPECT_NEAR(30, store.getRange("Twice", 9, 0, OM::ACT_PUSH, 6, nullptr, nullptr), 1e-6) << "system copy";
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ("Range Model Nope not found in " + OM::userFolder() + "sub/Twice.xml. Substituting with "
              "Sklansky-Karlson",
              boxes[0].message);
    EXPECT_EQ("Opponent Model Editor Load Error", boxes[0].caption);
    EXPECT_TRUE(boxes[0].allowOptOut);

    // A missing model: the box, nothing loaded, and load still answers true.
    boxes.clear();
    // A true result does not say that the model is there: the list keeps its two names.
    EXPECT_TRUE(store.load(nullptr, "Missing", false));
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ("Player Model " + OM::userFolder() + "Missing.xml not found", boxes[0].message);
    EXPECT_EQ("Opponent Model Loading Error", boxes[0].caption);
    EXPECT_EQ(2, store.getModelNames().getCount());

    // A name already loaded reads no file.
    boxes.clear();
    EXPECT_TRUE(store.load(nullptr, "Twice", false));
    EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? wxString() : boxes[0].message);
    EXPECT_EQ(2, store.getModelNames().getCount());

    // Saving an unknown name writes nothing.
    EXPECT_FALSE(store.saveModel(OM::userFolder() + "Ghost.xml", "Ghost"));
    EXPECT_FALSE(wxFileName::FileExists(OM::userFolder() + "Ghost.xml"));
    EXPECT_EQ("Model Not Found:Ghost", user.logged("wdICMOppModel::saveModel").back());
}

TEST_F(OppModelFiles, ACompiledCopyThatCannotBeWrittenIsReportedAndRemoved)
{
    OM& store = OM::inst();
    OM::model m;
    m.strName = "Mine";
    m.arrRanges.add(point(9, OM::POS_BUTTON, OM::ACT_PUSH, 2, 0.3));
    // The store's copy shares its points with m, so the later change of dPct reaches the next save
    // without another addModel.
    store.addModel(m);
    const wxString xml = OM::userFolder() + "Mine.xml";
    ASSERT_TRUE(store.saveModel(xml, "Mine"));
    const wxString compiled = OM::userFolder() + "Mine.vn4";
    ASSERT_TRUE(wxFileName::FileExists(compiled));

    // The user changes the model; the compiled copy's place is taken by a folder with a
    // file in it, so it cannot be replaced.
    m.arrRanges[0].dPct = 0.45;
    const wxString oldCopy = wxReadFile(compiled);
    ASSERT_TRUE(wxRemoveFile(compiled));
    ASSERT_TRUE(wxMkdir(compiled));
    ASSERT_TRUE(wxWriteFile(compiled + "/keep", wxString("x")));
    // The two writes succeed or fail separately: the XML goes out with 0.450 while the result is
    // false because of the compiled copy.
    EXPECT_FALSE(store.saveModel(xml, "Mine")) << "a failed compiled copy is not success";
    EXPECT_TRUE(readBytes(xml).Contains(">0.450<")) << "the XML was saved";

    // The next start reads the saved XML, not the old copy.
    wdICMOppModel::resetForTests();
    OM& again = OM::inst();
    // Had the first compiled copy stayed in place, it would win over the XML and the answer would
    // be 30.
    EXPECT_NEAR(45, again.getRange("Mine", 9, 0, OM::ACT_PUSH, 6, nullptr, nullptr), 1e-6);
    EXPECT_FALSE(oldCopy.empty());
}
