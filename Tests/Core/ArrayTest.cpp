#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "Core/Settings/ApplicationOptions.h"
#include "Core/Array.h"
#include "Core/Log.h"
#include "Core/Settings/Options.h"
#include "Core/SmartPointer.h"
#include "Support/TestSupport.h"

namespace
{
// Counts live instances, so tests see exactly when items are destroyed.
struct Tracked
{
    static std::atomic<int> live;
    int value = 0;
    Tracked() { ++live; }
    Tracked(int v)
        : value(v)
    {
        ++live;
    }
    Tracked(const Tracked& other)
        : value(other.value)
    {
        ++live;
    }
    Tracked& operator=(const Tracked&) = default;
    ~Tracked() { --live; }
};
std::atomic<int> Tracked::live{0};

Array<int> addSeven(Array<int> numbers)
{
    numbers.add(7);
    return numbers;
}

std::vector<int> itemsOf(const Array<int>& a)
{
    return std::vector<int>(a.begin(), a.end());
}
}

TEST(Array, CopiesWithStorageShareItemsWithoutCopyOnWrite)
{
    Array<int> first;
    first.add(1);
    Array<int> second = first;
    second.add(2);
    second[0] = 10;
    EXPECT_EQ(itemsOf(first), (std::vector<int>{10, 2}));

    // Passing by value and returning share the same storage as well.
    Array<int> third = addSeven(first);
    EXPECT_TRUE(third.sharesWith(first));
    EXPECT_EQ(itemsOf(first), (std::vector<int>{10, 2, 7}));

    first.setText("shared text");
    EXPECT_EQ(second.getText(), "shared text");

    first.removeAt(0);
    EXPECT_EQ(itemsOf(second), (std::vector<int>{2, 7}));
}

TEST(Array, CopiesWithoutStorageDoNotShare)
{
    Array<int> a;
    Array<int> b = a;
    a.add(1);
    EXPECT_EQ(a.getCount(), 1);
    EXPECT_EQ(b.getCount(), 0);
    EXPECT_FALSE(b.hasStorage());
}

TEST(Array, AllocateOnOneCopyLeavesTheOthersTheOldStorage)
{
    Array<int> a;
    a.add(5);
    a.add(6);
    Array<int> b = a;
    a.allocate(3, 0);
    EXPECT_EQ(itemsOf(a), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(itemsOf(b), (std::vector<int>{5, 6}));
    EXPECT_FALSE(a.sharesWith(b));

    a.allocate(0, 0);
    EXPECT_FALSE(a.hasStorage());
    EXPECT_EQ(a.getCount(), 0);
    a.allocate(0, 4); // room but no items
    EXPECT_TRUE(a.hasStorage());
    EXPECT_EQ(a.getCount(), 0);
    EXPECT_EQ(a.getCapacity(), 4);
}

TEST(Array, FirstAddReservesTenAndTheEleventhGrows)
{
    Array<int> a;
    a.add(0);
    EXPECT_EQ(a.getCapacity(), 10);
    const int* room = a.begin();
    for (int i = 1; i < 10; ++i)
        a.add(i);
    EXPECT_EQ(a.getCapacity(), 10);
    EXPECT_EQ(a.begin(), room);
    a.add(10);
    EXPECT_GT(a.getCapacity(), 10);
    EXPECT_NE(a.begin(), room);
    EXPECT_EQ(a.getCount(), 11);
    EXPECT_EQ(a[10], 10);
    EXPECT_EQ(a[0], 0);
}

TEST(Array, InsertRules)
{
    Array<int> a;
    a.insert(42, 5); // without storage the index does not matter
    EXPECT_EQ(itemsOf(a), (std::vector<int>{42}));
    EXPECT_EQ(a.getCapacity(), 10);

    a.insert(1, 0);
    a.insert(2, 1);
    EXPECT_EQ(itemsOf(a), (std::vector<int>{1, 2, 42}));
    a.insert(3, 3);
    EXPECT_EQ(itemsOf(a), (std::vector<int>{1, 2, 42, 3}));

    // A full storage grows to exactly one more place.
    while (a.getCount() < 10)
        a.add(0);
    a.insert(9, 0);
    EXPECT_EQ(a.getCapacity(), 11);
    EXPECT_EQ(a[0], 9);
    EXPECT_EQ(a[1], 1);

    // Inserting one of the array's own items while the storage is full.
    Array<std::string> texts;
    for (int i = 0; i < 10; ++i)
        texts.add(std::string(40, static_cast<char>('a' + i)));
    texts.insert(texts[0], 0);
    EXPECT_EQ(texts.getCount(), 11);
    EXPECT_EQ(texts[0], std::string(40, 'a'));
    EXPECT_EQ(texts[1], std::string(40, 'a'));
    EXPECT_EQ(texts[10], std::string(40, 'j'));
}

TEST(Array, Concat)
{
    Array<int> none;
    Array<int> three;
    for (int i : {1, 2, 3})
        three.add(i);
    three.setText("first's text");
    Array<int> twelve;
    for (int i = 0; i < 12; ++i)
        twelve.add(100 + i);

    Array<int> both = Array<int>::concat(three, twelve);
    EXPECT_EQ(both.getCount(), 15);
    EXPECT_EQ(both[2], 3);
    EXPECT_EQ(both[3], 100);
    EXPECT_EQ(both.getText(), "first's text");
    EXPECT_FALSE(both.sharesWith(three));
    both[0] = -1;
    EXPECT_EQ(three[0], 1);

    EXPECT_FALSE(Array<int>::concat(none, none).hasStorage());
    Array<int> onlyFirst = Array<int>::concat(three, none);
    EXPECT_EQ(itemsOf(onlyFirst), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(onlyFirst.getCapacity(), 10);

    Array<int> onlySecond = Array<int>::concat(none, twelve);
    EXPECT_EQ(onlySecond.getCount(), 12);
    EXPECT_EQ(onlySecond.getCapacity(), 12);
    EXPECT_EQ(Array<int>::concat(none, three).getCapacity(), 10);
    EXPECT_TRUE(Array<int>::concat(none, three).getText().empty());

    Array<int> twice = Array<int>::concat(three, three);
    EXPECT_EQ(itemsOf(twice), (std::vector<int>{1, 2, 3, 1, 2, 3}));
}

TEST(Array, MakePrivateStopsSharing)
{
    Array<wxString> a;
    a.add("x");
    a.setText("t");
    Array<wxString> b = a;
    b.makePrivate();
    EXPECT_FALSE(a.sharesWith(b));
    b[0] = "y";
    EXPECT_EQ(a[0], "x");
    EXPECT_EQ(b.getText(), "t");
}

TEST(Array, AssigningToItselfOrASharerChangesNothing)
{
    Tracked::live = 0;
    {
        Array<Tracked> a;
        a.add(Tracked(1));
        Array<Tracked> b = a;
        a = a;
        a = b;
        EXPECT_TRUE(a.sharesWith(b));
        EXPECT_EQ(a[0].value, 1);
        EXPECT_EQ(Tracked::live, 1);
    }
    EXPECT_EQ(Tracked::live, 0);
}

namespace
{
struct Node
{
    int value = 0;
    Array<Node> children;
};
}

TEST(Array, AssigningFromAnItemOfItsOwnStorage)
{
    // The array holds the only reference to the storage that holds the source.
    Node root;
    Node child;
    child.value = 1;
    Node grandchild;
    grandchild.value = 2;
    child.children.add(grandchild);
    root.children.add(child);
    child = Node();

    root.children = root.children[0].children;
    ASSERT_EQ(root.children.getCount(), 1);
    EXPECT_EQ(root.children[0].value, 2);
}

TEST(Array, BoolItemsAreRealReferences)
{
    Array<bool> flags;
    flags.add(true);
    flags.add(false);
    flags.insert(true, 1);
    bool& second = flags[1];
    second = false;
    int set = 0;
    for (bool f : flags)
        set += f ? 1 : 0;
    EXPECT_EQ(set, 1);
    EXPECT_TRUE(flags[0]);
    EXPECT_FALSE(flags[2]);
}

TEST(Array, SharedAcrossThreads)
{
    Tracked::live = 0;
    {
        Array<Tracked> shared;
        for (int i = 0; i < 50; ++i)
            shared.add(Tracked(i));

        // Copies are made and dropped on many threads at once; only the count changes.
        std::vector<std::thread> threads;
        for (int t = 0; t < 8; ++t)
            threads.emplace_back([shared] {
                for (int i = 0; i < 20000; ++i)
                {
                    Array<Tracked> copy = shared;
                    Array<Tracked> other;
                    other = copy;
                }
            });
        for (std::thread& t : threads)
            t.join();
        EXPECT_EQ(Tracked::live, 50);

        // A thread's change through its by-value copy is seen here: there is no copy on
        // write.
        std::thread writer([copy = shared]() mutable {
            copy[0].value = 1000;
            copy.add(Tracked(50));
        });
        writer.join();
        EXPECT_EQ(shared[0].value, 1000);
        EXPECT_EQ(shared.getCount(), 51);
    }
    EXPECT_EQ(Tracked::live, 0);
}

namespace
{
// Starts the real log in a temporary user folder and reads it back.
class ArrayLog : public testing::Test
{
protected:
    void SetUp() override
    {
        Options::setUserDirectory(m_dir.path());
        logShutdownForTests();
        logInit(true);
        m_logPath = Options::getLogDirectory() + "/Velvane4.log";
    }
    void TearDown() override
    {
        logShutdownForTests();
        ApplicationOptions::setLoggingOverride(false);
        Options::setUserDirectory(wxString());
    }
    std::string log() const { return TestSupport::readFile(m_logPath); }

    TestSupport::TempDir m_dir;
    wxString m_logPath;
};

struct Forty
{
    char bytes[40];
};
static_assert(sizeof(Forty) == 40);
}

TEST_F(ArrayLog, LargeAllocationsAreLoggedButNotRefused)
{
    ASSERT_TRUE(logIsOn());
    Array<Forty> a;
    a.allocate(419430, 0); // 16,777,200 bytes: fits in 16 MiB
    EXPECT_EQ(a.getCount(), 419430);
    EXPECT_EQ(log().find("Allocating large array"), std::string::npos);

    a.allocate(419431, 0); // 40 bytes more than 16 MiB
    EXPECT_EQ(a.getCount(), 419431);
    const std::string text = log();
    EXPECT_NE(text.find("[Array (WARNING)] Allocating large array: size: 419431, bytes: 16777240\n"),
              std::string::npos)
        << text;
}

namespace
{
struct Counted
{
    static std::atomic<int> deletions;
    virtual ~Counted() { ++deletions; }
    int value = 3;
};
std::atomic<int> Counted::deletions{0};
struct CountedChild : Counted
{
    ~CountedChild() override { ++childDeletions; }
    static std::atomic<int> childDeletions;
};
std::atomic<int> CountedChild::childDeletions{0};
}

TEST(SmartPointer, TheLastOfThreeCopiesDeletesTheObjectOnce)
{
    Counted::deletions = 0;
    SmartPointer<Counted> first(new Counted);
    SmartPointer<Counted> second = first;
    SmartPointer<Counted> third;
    third = second;
    EXPECT_EQ(first.useCount(), 3);
    first.release();
    EXPECT_TRUE(first.isNull());
    second.release();
    EXPECT_EQ(Counted::deletions, 0);
    EXPECT_EQ(third->value, 3);
    third.release();
    EXPECT_EQ(Counted::deletions, 1);
}

TEST(SmartPointer, AssigningToItselfChangesNothing)
{
    Counted::deletions = 0;
    SmartPointer<Counted> p(new Counted);
    Counted* object = p.get();
    SmartPointer<Counted>& alias = p;
    p = alias;
    p = object; // the same raw object again is not adopted a second time
    EXPECT_EQ(p.get(), object);
    EXPECT_EQ(p.useCount(), 1);
    EXPECT_EQ(Counted::deletions, 0);

    SmartPointer<Counted> null;
    p = null;
    EXPECT_TRUE(p.isNull());
    EXPECT_EQ(Counted::deletions, 1);
}

TEST(SmartPointer, DeletesThroughTheVirtualDestructor)
{
    Counted::deletions = 0;
    CountedChild::childDeletions = 0;
    {
        SmartPointer<Counted> base(new CountedChild);
        SmartPointer<CountedChild> child = base.cast<CountedChild>();
        EXPECT_FALSE(child.isNull());
        EXPECT_EQ(base.useCount(), 2);
    }
    EXPECT_EQ(CountedChild::childDeletions, 1);
    EXPECT_EQ(Counted::deletions, 1);
}

TEST(SmartPointer, ObjectSharedAcrossThreadsIsDeletedOnce)
{
    for (int round = 0; round < 20; ++round)
    {
        Counted::deletions = 0;
        std::atomic<int> ready{0};
        std::vector<std::thread> threads;
        {
            SmartPointer<Counted> shared(new Counted);
            for (int t = 0; t < 8; ++t)
                threads.emplace_back([copy = shared, &ready]() mutable {
                    ++ready;
                    for (int i = 0; i < 2000; ++i)
                    {
                        SmartPointer<Counted> local = copy;
                        SmartPointer<Counted> other;
                        other = local;
                    }
                    copy.release(); // the threads race to drop the last references
                });
            while (ready < 8)
                std::this_thread::yield();
        }
        for (std::thread& t : threads)
            t.join();
        EXPECT_EQ(Counted::deletions, 1) << "round " << round;
    }
}
