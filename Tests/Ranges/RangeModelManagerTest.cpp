/*
 * Drives the one shared model manager through files, settings and direct calls. Model files go
 * into temporary install and user folders, the semicolon-separated HandRange/Models setting names
 * them, and init or load turns both into an indexed list, so files and setting must be in place
 * first. The fixture resets the manager around each test and answers message boxes, which means
 * `answer` is set before a load and `boxes` read after it. Later tests change the list and check
 * what indexes, the saved setting and pointers already handed out then show.
 */
#include <atomic>
#include <thread>

#include "Ranges/RangesFixture.h"

using RangeModelManagerTest = RangesFixture;

namespace
{
RangeModelManager& manager()
{
    return RangeModelManager::g_inst;
}

// Copies the names in index order, so that one comparison covers count, order and contents
// together.
std::vector<wxString> names()
{
    std::vector<wxString> out;
    for (int i = 0; i < manager().getNumModels(); ++i)
        out.push_back(manager().getName(i));
    return out;
}

using Names = std::vector<wxString>;
} // namespace

TEST_F(RangeModelManagerTest, ReadsTheConfiguredList)
{
    writeModel(false, "a");
    writeModel(true, "b");
    // The empty entry between the semicolons is skipped. The two files lie in different folders, a
    // in the install folder and b in the user folder, and both are found by name alone.
    Options::setString("HandRange", "Models", "a;;b");
    ASSERT_TRUE(manager().init());
    EXPECT_EQ((Names{"a", "b"}), names());
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(manager().init()) << "loaded once";
    EXPECT_EQ(2, manager().getNumModels());
}

TEST_F(RangeModelManagerTest, AnEmptySettingFallsBackToTheDefaults)
{
    writeModel(false, "Sklansky-Karlson");
    writeModel(false, "Hand Vs 3 Randoms");
    // A lone semicolon yields only empty names, which counts the same as no setting.
    Options::setString("HandRange", "Models", ";");
    ASSERT_TRUE(manager().load(false));
    EXPECT_EQ((Names{"Sklansky-Karlson", "Hand Vs 3 Randoms"}), names());
    EXPECT_EQ(0, manager().getDefaultIndex());
}

TEST_F(RangeModelManagerTest, AMissingModelLeavesOnlyItsOwnEntries)
{
    writeModel(false, "Hand Vs 3 Randoms");
    // "Hand" is also the start of the second name. Cutting it out as plain text would leave "; Vs
    // 3 Randoms", so removal has to work on whole entries.
    Options::setString("HandRange", "Models", "Hand;Hand Vs 3 Randoms");
    answer = wxYES;
    ASSERT_TRUE(manager().init());
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ(RangeModelManager::getFile(true, "Hand") +
                  " not found.\nShould this model be removed from your configuration?",
              boxes[0].message);
    EXPECT_EQ("Range Model Manager Init Error.", boxes[0].caption);
    EXPECT_EQ(wxYES_NO | wxICON_ERROR, boxes[0].style);
    EXPECT_EQ("Hand Vs 3 Randoms", Options::getString("HandRange", "Models", ""));
    EXPECT_EQ((Names{"Hand Vs 3 Randoms"}), names());

    // Answered No, the entry stays.
    manager().reset();
    boxes.clear();
    answer = wxNO;
    Options::setString("HandRange", "Models", "Gone;Hand Vs 3 Randoms");
    // One model that loads is enough for success, even with an unanswered entry beside it.
    ASSERT_TRUE(manager().init());
    EXPECT_EQ("Gone;Hand Vs 3 Randoms", Options::getString("HandRange", "Models", ""));
}

TEST_F(RangeModelManagerTest, NothingToLoadIsReported)
{
    Options::setString("HandRange", "Models", "x");
    answer = wxNO;
    EXPECT_FALSE(manager().init());
    ASSERT_FALSE(boxes.empty());
    // The question about the missing x comes before this report, so the last box is the one to
    // look at.
    EXPECT_EQ("No valid range model files found.", boxes.back().message);
    EXPECT_EQ("Range Model Manager Init Error", boxes.back().caption);
    // Answering No kept x in the setting, so its file is all that the next init needs.
    writeModel(false, "x");
    EXPECT_TRUE(manager().init()) << "the next call tries again";
}

TEST_F(RangeModelManagerTest, InstallModelsShadowUserFiles)
{
    writeModel(false, "Same", true, wxColour(1, 1, 1));
    writeModel(true, "Same", false, wxColour(2, 2, 2));
    Options::setString("HandRange", "Models", "Same");
    ASSERT_TRUE(manager().init());
    // The two files differ in colour and lock, which tells them apart: (1, 1, 1) and locked can
    // only come from the install folder.
    EXPECT_EQ(wxColour(1, 1, 1), manager().getColor(0));
    EXPECT_TRUE(manager().getLock(0));
}

TEST_F(RangeModelManagerTest, NamesThatCannotBeFilesAreNotRead)
{
    writeModel(false, "ok");
    TestSupport::writeFile(Options::getDataDirectory() + "/HandRange/Holdem/outside.xml", "");
    writeModel(false, "ok"); // the model folder exists
    Options::setString("HandRange", "Models", "../outside;ok");
    ASSERT_TRUE(manager().init());
    EXPECT_EQ((Names{"ok"}), names());
    // A refused name is passed over silently, whereas a missing file brings up the question about
    // removing it.
    EXPECT_TRUE(boxes.empty());
}

TEST_F(RangeModelManagerTest, AnswersByIndex)
{
    writeModel(false, "x");
    Options::setString("HandRange", "Models", "x");
    ASSERT_TRUE(manager().init());
    RangeModel invalid;
    invalid.setName("y");
    // A model that was only given a name is not valid, yet the list accepts it, here at index 1.
    manager().addModel(invalid);

    EXPECT_DOUBLE_EQ(100, manager().getPct(0, 168));
    EXPECT_EQ(-1, manager().getPct(2, 0)) << "one past the end";
    EXPECT_EQ(-1, manager().getPct(0, 169));
    EXPECT_EQ(-1, manager().getPct(0, -1));
    EXPECT_EQ(-1, manager().getPct(1, 0)) << "not valid";
    // For an entry that is not valid getModelName is empty while getName still gives the name, so
    // the two are not interchangeable.
    EXPECT_EQ("", manager().getModelName(1));
    EXPECT_EQ("y", manager().getName(1));
    EXPECT_EQ("[Invalid]", manager().getName(2));
    EXPECT_EQ(wxColour(255, 0, 205), manager().getColor(-1));
    EXPECT_TRUE(manager().getLock(5));
    EXPECT_FALSE(manager().getModel(7)->isValid());
    // Outside the list the answer is a shared empty model instead of null. Callers may dereference
    // it, and compare with emptyModel() to notice the miss.
    EXPECT_EQ(RangeModelManager::emptyModel(), manager().getModel(-1));
    EXPECT_EQ(1, manager().findIndexByName("y"));
    EXPECT_EQ(-1, manager().findIndexByName("Y"));
    EXPECT_EQ(-1, manager().getDefaultIndex());
    EXPECT_EQ(manager().getModel(0), manager().getDefaultModel()) << "no default: the first";

    manager().systemSave();
    // Saving joins the names of valid and invalid entries alike.
    EXPECT_EQ("x;y", Options::getString("HandRange", "Models", ""));
    EXPECT_FALSE(manager().removeModel(2));
    EXPECT_TRUE(manager().removeModel(0));
    EXPECT_EQ("y", Options::getString("HandRange", "Models", "")) << "removing saves the list";
    // Indexes close up after a removal: y has moved from 1 to 0, so the same index now removes y.
    EXPECT_TRUE(manager().removeModel(0));
    EXPECT_EQ("", Options::getString("HandRange", "Models", "")) << "no models: an empty setting";
    EXPECT_EQ(RangeModelManager::emptyModel(), manager().getDefaultModel());
}

TEST_F(RangeModelManagerTest, HeldModelsOutliveChangesOfTheList)
{
    writeModel(false, "Sklansky-Karlson");
    writeModel(false, "Hand Vs 3 Randoms");
    ASSERT_TRUE(manager().init());
    RangeModelPtr held = manager().getModel(1);
    // The address stays meaningful because held keeps the object alive, so no later model can be
    // placed there.
    const RangeModel* address = held.get();
    // Growing the list far past its first room leaves every model where it was.
    for (int i = 0; i < 40; ++i)
    {
        RangeModel copy = manager().getModelCopy(0);
        copy.setName(wxString::Format("copy %d", i));
        manager().addModel(copy);
    }
    EXPECT_EQ(address, manager().getModel(1).get());
    EXPECT_EQ(1, manager().findIndexByModel(address));
    EXPECT_TRUE(manager().removeModel(0));
    // Removing the model in front moves the held one from index 1 to 0, and the next removal takes
    // the held one itself.
    EXPECT_EQ(0, manager().findIndexByModel(address));
    EXPECT_TRUE(manager().removeModel(0));
    EXPECT_EQ(-1, manager().findIndexByModel(address)) << "removed";
    EXPECT_EQ("Hand Vs 3 Randoms", held->getName()) << "its holder still reads it";
    EXPECT_DOUBLE_EQ(100, held->getPct(168));
    EXPECT_EQ(0, manager().getDefaultModel() == held);

    // Another thread reads while the list changes.
    std::atomic<bool> stop{false};
    std::atomic<int> reads{0};
    std::thread reader([&] {
        while (!stop)
        {
            // Going one past the count exercises the out-of-range answers too. The count may also
            // be stale by the time an index is used, since the other thread removes models in
            // between.
            for (int i = 0; i < manager().getNumModels() + 1; ++i)
            {
                RangeModelPtr model = manager().getModel(i);
                (void)model->getName().length();
                (void)manager().getPct(i, 100);
                (void)manager().getName(i);
            }
            ++reads;
        }
    });
    for (int i = 0; i < 300; ++i)
    {
        RangeModel copy = manager().getModelCopy(0);
        copy.setName(wxString::Format("t%d", i));
        manager().addModel(copy);
        // Only odd rounds remove, so 300 additions meet 150 removals and the list never runs
        // empty.
        if (i % 2)
            manager().removeModel(0);
    }
    ASSERT_TRUE(TestSupport::eventually([&] { return reads > 10; }));
    stop = true;
    reader.join();
}

TEST_F(RangeModelManagerTest, OverwriteKeepsHoldersOnTheModel)
{
    writeModel(false, "Sklansky-Karlson");
    ASSERT_TRUE(manager().init());
    RangeModelPtr held = manager().getModel(0);
    RangeModel changed = *held;
    changed.setRank(0, 500);
    changed.rankToPct();
    // The new contents are written into the existing object, so held sees rank 500 and index 0
    // still gives the same pointer.
    EXPECT_TRUE(manager().overwriteModel(0, changed));
    EXPECT_FALSE(manager().overwriteModel(1, changed));
    EXPECT_EQ(500, held->getRank(0));
    EXPECT_EQ(held, manager().getModel(0));
}

TEST_F(RangeModelManagerTest, ModelUsersAnswerNoneUntilInstalled)
{
    EXPECT_EQ(0, RangeModelManager::modelUsers(0).getCount());
    auto previous = RangeModelManager::setModelUsers([](int index) {
        Array<wxString> users;
        if (index == 1)
            users.add("Tight");
        return users;
    });
    EXPECT_EQ(1, RangeModelManager::modelUsers(1).getCount());
    // The installed function is shared by the whole process, so the earlier one has to be put back
    // for other tests.
    RangeModelManager::setModelUsers(previous);
    EXPECT_EQ(0, RangeModelManager::modelUsers(1).getCount());
}
