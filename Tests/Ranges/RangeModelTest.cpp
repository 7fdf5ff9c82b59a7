/*
 * Checks a single range model, first in memory and then as a file. The plain tests set 169 ranks,
 * let rankToPct turn them into running percentages, and look at the hand lists that follow from
 * those, along with the colour ramp and name cleaning. The fixture tests write models as XML and
 * read them back through the path constructor, where a refusal leaves the model invalid and shows
 * up as a log line or a message box. The last ones cover which names may become file names when
 * saving and renaming.
 */
#include <atomic>
#include <thread>

#include "Ranges/RangesFixture.h"

using RangeModelFile = RangesFixture;

namespace
{
// Needs at least 169 ranks. The percentages are worked out once all ranks are set, because each
// depends on how the other hands rank.
RangeModel withRanks(const std::vector<int>& ranks)
{
    RangeModel model;
    for (int i = 0; i < 169; ++i)
        model.setRank(i, ranks[i]);
    model.rankToPct();
    return model;
}

std::string utf8(const wxString& text)
{
    return std::string(text.utf8_str());
}
} // namespace

TEST(RangeModel, PercentagesFollowTheRanks)
{
    const RangeModel equal = withRanks(std::vector<int>(169, 7));
    for (int i = 0; i < 169; ++i)
        EXPECT_DOUBLE_EQ(100.0, equal.getPct(i)) << i;

    std::vector<int> ranks(169);
    for (int i = 0; i < 169; ++i)
        ranks[i] = i;
    const RangeModel ordered = withRanks(ranks);
    // A pair makes up 6 of the 1326 two-card combinations and a suited hand 4. A hand's percentage
    // counts itself and everything ranked ahead, so AA gets 6/1326, about 0.45, and AKs 10/1326,
    // about 0.75.
    EXPECT_DOUBLE_EQ(6 * 100 * (1.0 / 1326), ordered.getPct(0)) << "AA";
    EXPECT_DOUBLE_EQ((6 + 4) * 100 * (1.0 / 1326), ordered.getPct(1)) << "AKs";
    EXPECT_DOUBLE_EQ(100.0, ordered.getPct(168)) << "22";

    // A tie shares the percentage that includes the whole tie.
    ranks[1] = 0;
    const RangeModel tied = withRanks(ranks);
    EXPECT_DOUBLE_EQ(tied.getPct(0), tied.getPct(1));
    EXPECT_DOUBLE_EQ(10 * 100 * (1.0 / 1326), tied.getPct(0));
}

TEST(RangeModel, ColourRamp)
{
    // Red and green add up to 255 at all three points, with 50 split into 128 and 127. Blue does
    // not follow a straight line: 0 at 100, 252 at 50 and 254 at 0.
    struct Case
    {
        double pct;
        int r, g, b;
    } cases[] = {{100, 0, 255, 0}, {50, 128, 127, 252}, {0, 255, 0, 254}};
    for (const Case& c : cases)
    {
        const wxColour colour = RangeModel::getColor(c.pct);
        EXPECT_EQ(c.r, colour.Red()) << c.pct;
        EXPECT_EQ(c.g, colour.Green()) << c.pct;
        EXPECT_EQ(c.b, colour.Blue()) << c.pct;
        EXPECT_EQ(255, colour.Alpha());
    }
    EXPECT_NE(RangeModel::getColor(50), RangeModel::getColorUnselected(50));
}

TEST(RangeModel, DescriptionsLeaveOutBothBounds)
{
    std::vector<int> ranks(169);
    for (int i = 0; i < 169; ++i)
        ranks[i] = i;
    ranks[167] = 168; // "32o" ties "22" at 100
    const RangeModel model = withRanks(ranks);
    // The first argument is the upper bound and the second the lower one, and a hand must lie
    // strictly between them. The tied 32o and 22 both stand at exactly 100 and drop out, which
    // leaves 42o, hand 166, as the last.
    const wxString all = model.getStrDescs(100, 0);
    EXPECT_TRUE(all.StartsWith("AA,AKs,AQs,"));
    EXPECT_FALSE(all.Contains("22"));
    EXPECT_FALSE(all.Contains("32o"));
    EXPECT_TRUE(all.EndsWith("42o"));
    EXPECT_EQ("", model.getStrDescs(model.getPct(0), 0)) << "AA sits exactly on the include";
    // The bounds are the percentages of AQs, 14/1326, and AA, 6/1326. Only AKs with 10/1326 lies
    // between them.
    EXPECT_EQ("AKs", model.getStrDescs(model.getPct(2), model.getPct(0)));
}

TEST(RangeModel, NameKeepsNoSemicolons)
{
    RangeModel model;
    // Semicolons separate the names in the Models setting, so a name holding one would be read
    // back as several.
    model.setName("a;b;;c");
    EXPECT_EQ("abc", model.getName());
}

TEST_F(RangeModelFile, WrittenByteForByte)
{
    const std::vector<int> ranks = indexRanks();
    const wxString path = user.path() + "/model.xml";
    ASSERT_TRUE(RangeModel::save(path, "My Model", wxColour(255, 10, 171), true, ranks.data()));
    // The comparison covers every byte, including CR LF line ends, the tab before each hand and
    // the order of the attributes. Colours are upper-case hex with two digits per channel: 255,
    // 10, 171 becomes FF0AAB.
    std::string expected = "<?xml version=\"1.0\"?>\r\n"
                           "<Velvane version=\"4.18.14\" filetype=\"rangemodel\" rversion=\"1.1\" game=\"Holdem\" "
                           "name=\"My Model\" color=\"#FF0AAB\" lock=\"true\">\r\n";
    for (int i = 0; i < 169; ++i)
        expected += "\t<R desc=\"" + utf8(Hand::m_hands[i]) + "\">" + std::to_string(i) + "</R>\r\n";
    expected += "</Velvane>\r\n";
    EXPECT_EQ(expected, TestSupport::readFile(path));

    RangeModel back(path);
    ASSERT_TRUE(back.isValid());
    EXPECT_EQ("My Model", back.getName());
    EXPECT_TRUE(back.getLock());
    EXPECT_EQ(wxColour(255, 10, 171), back.getColour());
    for (int i = 0; i < 169; ++i)
        EXPECT_EQ(i, back.getRank(i));
    // The file holds ranks only, so a percentage here shows that reading also ran the calculation.
    EXPECT_DOUBLE_EQ(100, back.getPct(168));
}

TEST_F(RangeModelFile, NamesWithMarkupCharactersReadBackWhole)
{
    const std::vector<int> ranks = indexRanks();
    const wxString path = user.path() + "/odd.xml";
    const wxString name = wxString::FromUTF8("6\" & <up> caf\xc3\xa9");
    ASSERT_TRUE(RangeModel::save(path, name, wxColour(1, 2, 3), false, ranks.data()));
    // Inside the quoted attribute the quote, the ampersand and the less-than sign are escaped. A
    // greater-than sign is legal there and stays, and the accented letter is written as its two
    // UTF-8 bytes.
    EXPECT_NE(std::string::npos,
              TestSupport::readFile(path).find("name=\"6&quot; &amp; &lt;up> caf\xc3\xa9\""));
    RangeModel back(path);
    ASSERT_TRUE(back.isValid());
    EXPECT_EQ(utf8(name), utf8(back.getName()));
}

TEST_F(RangeModelFile, ReaderRefusals)
{
    const std::vector<int> ranks = indexRanks();
    const std::string good = utf8(RangeModel::fileText("Taken", wxColour(1, 2, 3), false, ranks.data()));
    // Works on a fresh copy of the good text and changes the first match only. The searched text
    // must occur, since replace throws when find comes back with npos.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    // The line of the last hand. Without it the file has 168 hands, and with it doubled 170, where
    // exactly 169 are required.
    const std::string oneHand = "\t<R desc=\"22\">168</R>\r\n";
    std::string misspelt = replaced("name=\"Taken\"", "name=\"Other\"");
    misspelt.replace(misspelt.find("desc=\"AKo\""), 11, "desc=\"AkO\"");
    auto withoutHand = [&](std::string text) { return text.replace(text.find(oneHand), oneHand.size(), ""); };
    // A row expects either one log line and no box, or one box and no new log line. The row with
    // two faults fixes the order of the checks: the hand count is reported before the version.
    struct Case
    {
        const char* what;
        std::string text;
        const char* logLine; // under RangeModel::load, or empty
        const char* message; // the box's text after the path or name, or empty
    } cases[] = {
        {"no file type", replaced("filetype=\"rangemodel\"", "filetype=\"other\""), "Invalid File:", ""},
        {"168 lines and a wrong version", withoutHand(replaced("rversion=\"1.1\"", "rversion=\"1.0\"")),
         "Invalid Desc Count:", ""},
        {"170 lines", replaced(oneHand, oneHand + oneHand), "Invalid Desc Count:", ""},
        {"version", replaced("rversion=\"1.1\"", "rversion=\"1.2\""), "", ": Version Error 1.2. 1.1 required"},
        {"existing name", good, "", "Taken: Name Exists Error "},
        {"misspelt hand", misspelt, "Invalid Desc Sequence:AkO", ""},
    };
    RangeModel taken;
    taken.setName("Taken");
    // Reading compares the file's name with this shared list, so the otherwise good text is
    // refused once Taken is in it. The name alone counts, as this entry is not a valid model
    // itself.
    RangeModelManager::g_inst.addModel(taken);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        boxes.clear();
        const wxString path = user.path() + "/case.xml";
        ASSERT_TRUE(TestSupport::writeFile(path, c.text));
        // The log keeps growing over the cases, so each one is measured against the count before
        // its own read.
        const size_t before = user.logged("RangeModel::load").size();
        RangeModel model(path);
        EXPECT_FALSE(model.isValid());
        const std::vector<wxString> logged = user.logged("RangeModel::load");
        if (*c.logLine)
        {
            ASSERT_EQ(before + 1, logged.size());
            EXPECT_TRUE(logged.back().StartsWith(c.logLine)) << utf8(logged.back());
            EXPECT_TRUE(boxes.empty());
        }
        else
        {
            EXPECT_EQ(before, logged.size());
            ASSERT_EQ(1u, boxes.size());
            EXPECT_TRUE(boxes[0].message.EndsWith(c.message)) << utf8(boxes[0].message);
            EXPECT_EQ("Range Model Load Error", boxes[0].caption);
            EXPECT_EQ(wxOK | wxICON_ERROR, boxes[0].style);
        }
    }

    // A rank that is no number reads as 0, a decimal by its integer part.
    const wxString path = user.path() + "/lenient.xml";
    // Taken is still in the manager's list, so the file needs another name to be accepted.
    std::string text = replaced("name=\"Taken\"", "name=\"Other\"");
    text.replace(text.find(">1</R>"), 6, ">x</R>");
    text.replace(text.find(">2</R>"), 6, ">7.9</R>");
    ASSERT_TRUE(TestSupport::writeFile(path, text));
    RangeModel lenient(path);
    ASSERT_TRUE(lenient.isValid());
    EXPECT_EQ(0, lenient.getRank(1));
    EXPECT_EQ(7, lenient.getRank(2));
}

TEST_F(RangeModelFile, FailedWritesAreReported)
{
    const std::vector<int> ranks = indexRanks();
    // Saving to a given path does not create missing folders.
    EXPECT_FALSE(RangeModel::save(user.path() + "/missing/folder/m.xml", "m", wxColour(1, 2, 3), false, ranks.data()));
    // A plain file where the user folder's model folder would go.
    const wxString blocked = Options::getUserDataDirectory() + "/HandRange";
    ASSERT_TRUE(TestSupport::writeFile(blocked, "in the way"));
    RangeModel model;
    model.setName("Blocked");
    EXPECT_FALSE(model.save(true));
    wxRemoveFile(blocked);
    // No test code creates the user model folder here, so once the blocking file is gone it has to
    // be made on the way to writing the model.
    EXPECT_TRUE(model.save(true));
    EXPECT_TRUE(wxFileName::FileExists(RangeModelManager::getFile(true, "Blocked")));
}

TEST_F(RangeModelFile, NamesThatCannotBeFileNames)
{
    const struct
    {
        const char* name;
        bool fine;
    } cases[] = {{"Sklansky-Karlson", true}, {"a.b", true}, {"6\" & <x>", true}, {"", false},   {"..", false},
                 {"../x", false},            {"a/b", false}, {"a\\b", false},     {".", false}, {"x..y", false},
                 {"tab\there", false}};
    // An empty answer means the name is usable. Refused are the empty name, a lone dot, two dots
    // in a row even inside a name, both kinds of slash, and the tab; single dots, quotes and angle
    // brackets pass.
    for (const auto& c : cases)
        EXPECT_EQ(c.fine, RangeModel::nameProblem(c.name).empty()) << c.name;

    // Nothing is written or renamed outside the user folder.
    RangeModel model;
    model.setName("../escaped");
    EXPECT_FALSE(model.save(true));
    EXPECT_FALSE(wxFileName::FileExists(RangeModelManager::getPath(true) + "/../escaped.xml"));
    writeModel(true, "Inside");
    // Both arguments are model names without folder or extension, resolved inside the user folder.
    // A refused rename leaves the old file where it was.
    EXPECT_FALSE(RangeModel::renameFile("Inside", "../../outside"));
    EXPECT_TRUE(wxFileName::FileExists(RangeModelManager::getFile(true, "Inside")));
    EXPECT_TRUE(RangeModel::renameFile("Inside", "Renamed"));
    EXPECT_TRUE(wxFileName::FileExists(RangeModelManager::getFile(true, "Renamed")));
    EXPECT_FALSE(RangeModel::renameFile("Inside", "Again")) << "the old file is gone";
}
