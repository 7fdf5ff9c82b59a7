/*
 * Checks how signals call their slots, who owns a slot and what happens under threads. A test
 * creates a slot object, connects it and keeps the returned handle, either directly or in a
 * SlotContainer, because the connection ends with its last handle. Listeners write to a journal
 * whose exact content shows the order of calls, and CountedSlot shows when a slot object is
 * deleted. Signal and handles may go in either order. The later tests throw, connect, disconnect
 * or emit from within a call, and emit from several threads at once.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <future>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "Core/Signals.h"

namespace
{
// Records every call it gets, in order, into a shared journal.
struct Listener
{
    // Borrowed from the test and shared between listeners, so one vector shows the order across
    // all of them.
    std::vector<std::string>* journal;
    std::string name;

    void onEvent() { journal->push_back(name); }
    void onValue(int value) { journal->push_back(name + ":" + std::to_string(value)); }
};

// A slot object that counts its calls and its own deletion.
struct CountedSlot : Slot_0_Base
{
    // The two counters belong to the test and must outlive the slot object, since its destructor
    // still writes to one of them.
    CountedSlot(Signal* signal, int* calls, int* deleted)
        : Slot_0_Base(signal)
        , m_calls(calls)
        , m_deleted(deleted)
    {
    }
    ~CountedSlot() override { ++*m_deleted; }
    void call() override { ++*m_calls; }
    int* m_calls;
    int* m_deleted;
};

// The caller must keep the returned handle. If it is dropped, the connection is cut at once and
// the listener is not called.
Slot connectListener(Signal_0& signal, Listener& listener)
{
    return signal.connect(new Slot_0_MemFunc<Listener>(&signal, &listener, &Listener::onEvent));
}
}

TEST(Signals, EmittingWithoutSlotsReturnsAtOnce)
{
    Signal_1<int> never;
    never.emit(1);

    std::vector<std::string> journal;
    Listener a{&journal, "a"};
    Signal_0 signal;
    {
        // The handle ends with this block and takes the connection with it, so the second emission
        // finds no slot and the journal keeps its single entry.
        Slot slot = connectListener(signal, a);
        signal.emit();
    }
    signal.emit();
    EXPECT_EQ(journal, (std::vector<std::string>{"a"}));
}

TEST(Signals, NewestConnectionIsCalledFirst)
{
    std::vector<std::string> journal;
    Listener a{&journal, "a"}, b{&journal, "b"}, c{&journal, "c"};
    Signal_1<int> signal;
    SlotContainer slots;
    for (Listener* l : {&a, &b, &c})
        slots.addSlot(signal.connect(new Slot_1_MemFunc<Listener, int>(&signal, l, &Listener::onValue)));
    signal.emit(7);
    signal.emit(8);
    // The second emission starts again from the newest slot; calling the slots does not change
    // their order.
    EXPECT_EQ(journal, (std::vector<std::string>{"c:7", "b:7", "a:7", "c:8", "b:8", "a:8"}));
}

namespace
{
// Free functions have no object to carry a journal, so they reach it through this pointer. The
// test must set it before emitting and clears it at its end, as the journal is a local variable.
std::vector<std::string>* g_funcJournal = nullptr;
void freeA(int v, int w) { g_funcJournal->push_back("fa" + std::to_string(v + w)); }
void freeB(int v, int w) { g_funcJournal->push_back("fb" + std::to_string(v * w)); }
// Appends to the text instead of setting it, so the number of calls can be read from the result.
void answerYes(bool& answer, wxString& text)
{
    answer = true;
    text += "yes";
}
}

TEST(Signals, FreeFunctionsAndAnswersThroughReferences)
{
    std::vector<std::string> journal;
    g_funcJournal = &journal;
    Signal_2<int, int> sums;
    Slot first = sums.connect(new Slot_2_Func<int, int>(&sums, &freeA));
    Slot second = sums.connect(new Slot_2_Func<int, int>(&sums, &freeB));
    sums.emit(3, 4);
    // freeB was connected last and runs first with 3 * 4 = 12, then freeA adds 3 + 4 = 7.
    EXPECT_EQ(journal, (std::vector<std::string>{"fb12", "fa7"}));

    // Slots answer the emitter through reference arguments.
    Signal_2<bool&, wxString&> ask;
    Slot one = ask.connect(new Slot_2_Func<bool&, wxString&>(&ask, &answerYes));
    Slot two = ask.connect(new Slot_2_Func<bool&, wxString&>(&ask, &answerYes));
    bool answer = false;
    wxString text;
    ask.emit(answer, text);
    EXPECT_TRUE(answer);
    // Both slots worked on the emitter's own string. Had the arguments been copied on the way, the
    // text would still be empty.
    EXPECT_EQ(text, "yesyes");
    g_funcJournal = nullptr;
}

namespace
{
struct Everything
{
    wxString seen;
    void take(int a, unsigned int b, bool c, double d, unsigned long long e, const wxString& f, Array<wxString> g)
    {
        // Formats all seven arguments into one text, so that a swapped or narrowed argument shows
        // up in a single comparison.
        seen = wxString::Format("%d %u %d %.2f %llu %s %d:%s", a, b, c ? 1 : 0, d, e, f, g.getCount(), g[0]);
        g[0] = "changed"; // an array argument shares its storage with the emitter's
    }
};
}

TEST(Signals, SevenArgumentSignalPassesEveryArgumentUnchanged)
{
    using Seven = Signal_7<int, unsigned int, bool, double, unsigned long long, const wxString&, Array<wxString>>;
    Seven signal;
    Everything target;
    Slot slot = signal.connect(
        new Slot_7_MemFunc<Everything, int, unsigned int, bool, double, unsigned long long, const wxString&,
                           Array<wxString>>(&signal, &target, &Everything::take));
    Array<wxString> names;
    names.add("Hero");
    // The values lie where a narrower type would fail: 4000000000 does not fit a signed 32-bit
    // integer, and 18446744073709551615 is the largest unsigned 64-bit number.
    signal.emit(-3, 4000000000u, true, 2.5, 18446744073709551615ull, wxString::FromUTF8("h\xc3\xa9"), names);
    EXPECT_EQ(target.seen, wxString::FromUTF8("-3 4000000000 1 2.50 18446744073709551615 h\xc3\xa9 1:Hero"));
    EXPECT_EQ(names[0], "changed");
}

namespace
{
struct Base
{
    virtual ~Base() = default;
    virtual void handle(int v) { result = "base" + std::to_string(v); }
    std::string result;
};
struct Derived : Base
{
    void handle(int v) override { result = "derived" + std::to_string(v); }
};
}

TEST(Signals, VirtualMemberFunctionsDispatchThroughTheObject)
{
    Signal_1<int> signal;
    Derived target;
    // The slot knows only Base and its member function. A pointer to a virtual function picks the
    // override when it is called, so the object's real type decides.
    Slot slot = signal.connect(new Slot_1_MemFunc<Base, int>(&signal, &target, &Base::handle));
    signal.emit(5);
    EXPECT_EQ(target.result, "derived5");
}

TEST(Signals, SlotsWithoutTargetOrFunctionDoNothing)
{
    Signal_1<int> signal;
    // The null journal is deliberate: a call that reached this listener would crash instead of
    // passing unnoticed.
    Listener listener{nullptr, "x"};
    SlotContainer slots;
    slots.addSlot(signal.connect(new Slot_1_MemFunc<Listener, int>(&signal, nullptr, &Listener::onValue)));
    slots.addSlot(signal.connect(new Slot_1_MemFunc<Listener, int>(&signal, &listener, nullptr)));
    slots.addSlot(signal.connect(new Slot_1_Func<int>(&signal, nullptr)));
    signal.emit(1); // would crash on a null journal or target if anything were called
    // Connecting nothing gives an empty handle, which a caller can test for.
    EXPECT_TRUE(signal.connect(nullptr).isEmpty());
}

TEST(Signals, TwoCopiesOfAHandleShareOneConnection)
{
    Signal_0 signal;
    int calls = 0, deleted = 0;
    Slot first = signal.connect(new CountedSlot(&signal, &calls, &deleted));
    // A copy refers to the same slot object and counts as one more holder; no second connection is
    // made.
    Slot second = first;
    Slot third;
    third = second;
    third = third; // assigning a handle to itself keeps the connection
    // Of three holders two let go here. The one left in second keeps the slot connected, so the
    // next emission still counts a call.
    third.disconnect();
    first.disconnect();
    EXPECT_TRUE(first.isEmpty());
    signal.emit();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(deleted, 0);

    second.disconnect(); // the last handle cuts the connection and deletes the slot
    EXPECT_EQ(deleted, 1);
    signal.emit();
    EXPECT_EQ(calls, 1);
}

// The holder count must survive changes from many threads. A lost increment would delete the slot
// too early, a lost decrement would leave it undeleted at the end.
TEST(Signals, HandlesMayBeCopiedAndDroppedOnManyThreads)
{
    Signal_0 signal;
    int calls = 0, deleted = 0;
    Slot slot = signal.connect(new CountedSlot(&signal, &calls, &deleted));
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([slot] {
            // Each round makes and drops two more holders, 320000 over the eight threads.
            for (int i = 0; i < 20000; ++i)
            {
                Slot copy = slot;
                Slot other;
                other = copy;
            }
        });
    for (std::thread& t : threads)
        t.join();
    // The original handle was held all the time, so the count cannot properly have reached zero.
    EXPECT_EQ(deleted, 0);
    signal.emit();
    EXPECT_EQ(calls, 1);
    slot.disconnect();
    EXPECT_EQ(deleted, 1);
}

TEST(Signals, DisconnectOfAnUnlistedSlotChangesNothing)
{
    std::vector<std::string> journal;
    Listener a{&journal, "a"};
    Signal_0 signal, other;
    Slot slot = connectListener(signal, a);
    // This slot names another signal, was never connected and lives on the stack. Disconnecting it
    // must neither cut a listed slot nor delete the object.
    Slot_0_MemFunc<Listener> stranger(&other, &a, &Listener::onEvent);
    signal.disconnect(&stranger);
    signal.disconnect(nullptr);
    signal.emit();
    EXPECT_EQ(journal, (std::vector<std::string>{"a"}));
}

namespace
{
// A subscriber that keeps its connections in its own container.
struct Subscriber
{
    Subscriber(Signal_0& first, Signal_1<int>& second, std::vector<std::string>* journal)
        : me{journal, "sub"}
    {
        slots.addSlot(first.connect(new Slot_0_MemFunc<Listener>(&first, &me, &Listener::onEvent)));
        slots.addSlot(second.connect(new Slot_1_MemFunc<Listener, int>(&second, &me, &Listener::onValue)));
    }
    // Declared before the container because members are destroyed in reverse order: the
    // connections are cut while this listener still exists. The slots hold its address, so a
    // Subscriber must not be copied or moved.
    Listener me;
    SlotContainer slots;
};
}

TEST(Signals, ContainerCutsItsConnectionsWhenTheSubscriberGoes)
{
    std::vector<std::string> journal;
    Signal_0 first;
    Signal_1<int> second;
    Listener other{&journal, "other"};
    Slot kept = connectListener(first, other);
    {
        Subscriber subscriber(first, second, &journal);
        first.emit();
        second.emit(1);
    }
    first.emit();
    second.emit(2);
    // The subscriber connected last and is called first. After its block the second signal has no
    // slot left, and the first calls only the other listener.
    EXPECT_EQ(journal, (std::vector<std::string>{"sub", "other", "sub:1", "other"}));
}

TEST(Signals, DisconnectAllEmptiesTheContainerWhichStaysUsable)
{
    SlotContainer slots;
    slots.disconnectAll(); // empty: nothing happens

    Signal_0 signal;
    int calls = 0, deleted = 0;
    slots.addSlot(signal.connect(new CountedSlot(&signal, &calls, &deleted)));
    slots.addSlot(signal.connect(new CountedSlot(&signal, &calls, &deleted)));
    signal.emit();
    EXPECT_EQ(calls, 2);
    slots.disconnectAll();
    // The container held the only handles, so emptying it deletes both slot objects and does not
    // merely disconnect them.
    EXPECT_EQ(deleted, 2);
    signal.emit();
    EXPECT_EQ(calls, 2);

    slots.addSlot(signal.connect(new CountedSlot(&signal, &calls, &deleted)));
    signal.emit();
    EXPECT_EQ(calls, 3);
}

TEST(Signals, ContainerReleasedAfterTheSignalDiedDoesNotTouchIt)
{
    int calls = 0, deleted = 0;
    SlotContainer slots;
    CountedSlot* slotObject = nullptr;
    {
        // The signal lives in storage that is overwritten with garbage once it is gone,
        // so any later call into it would jump through a broken virtual table.
        alignas(Signal_0) unsigned char storage[sizeof(Signal_0)];
        Signal_0* signal = new (storage) Signal_0;
        slotObject = new CountedSlot(signal, &calls, &deleted);
        slots.addSlot(signal->connect(slotObject));
        slots.addSlot(signal->connect(new CountedSlot(signal, &calls, &deleted)));
        signal->emit();
        // An object built in given storage has to be destroyed explicitly. The bytes remain and
        // can then be overwritten.
        signal->~Signal_0();
        std::memset(storage, 0xA5, sizeof storage);
        // A dying signal clears the pointer that its slots keep to it. This is how a handle
        // released later knows that there is no signal to disconnect from.
        EXPECT_EQ(slotObject->getSignal(), nullptr);
        EXPECT_EQ(deleted, 0); // the slot objects belong to their handles
    }
    slots.disconnectAll();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(deleted, 2);
}

TEST(Signals, ThrowingSlotEndsTheEmissionAndReleasesTheLock)
{
    std::vector<std::string> journal;
    Listener a{&journal, "a"}, c{&journal, "c"};
    Signal_0 signal;
    bool throwNow = true;
    struct Thrower : Slot_0_Base
    {
        Thrower(Signal* s, bool* when, std::vector<std::string>* j)
            : Slot_0_Base(s)
            , m_when(when)
            , m_journal(j)
        {
        }
        void call() override
        {
            // Written before the throw, so the journal shows that this slot was reached.
            m_journal->push_back("b");
            if (*m_when)
                throw std::runtime_error("slot failed");
        }
        bool* m_when;
        std::vector<std::string>* m_journal;
    };
    SlotContainer slots;
    // Calls run in the reverse of this order: c, then the thrower, then a. The exception stops the
    // run before a.
    slots.addSlot(connectListener(signal, a));
    slots.addSlot(signal.connect(new Thrower(&signal, &throwNow, &journal)));
    slots.addSlot(connectListener(signal, c));

    EXPECT_THROW(signal.emit(), std::runtime_error);
    EXPECT_EQ(journal, (std::vector<std::string>{"c", "b"}));

    // Another thread can emit afterwards: the mutex was released by the exception.
    throwNow = false;
    journal.clear();
    // The second emission must come from another thread. A slot may emit its own signal again on
    // the same thread, so a mutex left locked would not stop this one.
    std::packaged_task<void()> task([&] { signal.emit(); });
    std::future<void> done = task.get_future();
    // Detached, because joining would wait forever if the mutex were still locked. The timed wait
    // below reports that case instead.
    std::thread(std::move(task)).detach();
    ASSERT_EQ(done.wait_for(std::chrono::seconds(10)), std::future_status::ready) << "signal mutex left locked";
    EXPECT_EQ(journal, (std::vector<std::string>{"c", "b", "a"}));
}

namespace
{
// Changes its own signal while being called.
struct Meddler
{
    Signal_0* signal = nullptr;
    SlotContainer* slots = nullptr;
    std::vector<std::string>* journal = nullptr;
    std::string name;
    // A null pointer means that there is nothing to do. Both pointers are cleared after use, so
    // each change happens once and later emissions only write the name.
    Listener* toConnect = nullptr;
    Slot* toRelease = nullptr;

    void onEvent()
    {
        journal->push_back(name);
        if (toConnect)
        {
            slots->addSlot(connectListener(*signal, *toConnect));
            toConnect = nullptr;
        }
        if (toRelease)
        {
            // This may be the last handle to the slot now being called, whose object is then
            // deleted. The Meddler itself belongs to the test, so clearing its pointer afterwards
            // is still allowed.
            toRelease->disconnect();
            toRelease = nullptr;
        }
    }
};
}

TEST(Signals, ConnectingFromInsideASlotWaitsForTheNextEmission)
{
    std::vector<std::string> journal;
    Signal_0 signal;
    SlotContainer slots;
    Listener a{&journal, "a"}, late{&journal, "late"};
    Meddler m{&signal, &slots, &journal, "m", &late, nullptr};
    slots.addSlot(connectListener(signal, a));
    slots.addSlot(signal.connect(new Slot_0_MemFunc<Meddler>(&signal, &m, &Meddler::onEvent)));

    signal.emit();
    // The slot connected during the emission is not called by it, and no slot is called
    // twice although the new one moved everything one place back.
    EXPECT_EQ(journal, (std::vector<std::string>{"m", "a"}));
    journal.clear();
    signal.emit();
    // The late slot is the newest and now comes first. The meddler has used up its pointer and
    // connects nothing more.
    EXPECT_EQ(journal, (std::vector<std::string>{"late", "m", "a"}));
}

TEST(Signals, DisconnectingFromInsideASlotSkipsOnlyTheGoneSlots)
{
    std::vector<std::string> journal;
    Signal_0 signal;
    SlotContainer slots;
    Listener a{&journal, "a"}, b{&journal, "b"}, d{&journal, "d"};
    // Kept outside the container so that each is the sole handle to its slot, and releasing it
    // really cuts the connection.
    Slot ownHandle, laterHandle;
    Meddler self{&signal, &slots, &journal, "self", nullptr, &ownHandle};
    Meddler killer{&signal, &slots, &journal, "killer", nullptr, &laterHandle};

    // Newest first: self, d, killer, b, a.
    slots.addSlot(connectListener(signal, a));
    laterHandle = connectListener(signal, b);
    slots.addSlot(signal.connect(new Slot_0_MemFunc<Meddler>(&signal, &killer, &Meddler::onEvent)));
    slots.addSlot(connectListener(signal, d));
    ownHandle = signal.connect(new Slot_0_MemFunc<Meddler>(&signal, &self, &Meddler::onEvent));

    // "self" drops the only handle to itself (deleting its slot object mid-call), and
    // "killer" cuts "b", which has not had its turn yet.
    signal.emit();
    // The removal of self must not make the run skip d, its neighbour. The entry for b is missing
    // because it was cut before its turn, and a still follows.
    EXPECT_EQ(journal, (std::vector<std::string>{"self", "d", "killer", "a"}));
    journal.clear();
    signal.emit();
    EXPECT_EQ(journal, (std::vector<std::string>{"d", "killer", "a"}));
}

TEST(Signals, SlotMayEmitTheSameSignalAgain)
{
    Signal_1<int> signal;
    std::vector<int> seen;
    // Emits its own signal from within the call. The thread already holds the signal's mutex then,
    // so this must not block it.
    struct Echo : Slot_1_Base<int>
    {
        Echo(Signal_1<int>* s, std::vector<int>* v)
            : Slot_1_Base<int>(s)
            , m_signal(s)
            , m_seen(v)
        {
        }
        void call(int depth) override
        {
            m_seen->push_back(depth);
            if (depth < 3)
                m_signal->emit(depth + 1);
        }
        Signal_1<int>* m_signal;
        std::vector<int>* m_seen;
    };
    Slot slot = signal.connect(new Echo(&signal, &seen));
    signal.emit(0);
    // The first call gets 0 and each call below 3 emits the next number before it returns. Four
    // nested calls result, recorded from the outermost inwards.
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3}));
}

TEST(Signals, EmissionsFromManyThreadsAreSerialised)
{
    Signal_1<int> signal;
    // Plain (non-atomic) counters: only the signal's mutex keeps them exact.
    long long sum = 0;
    int calls = 0;
    struct Adder : Slot_1_Base<int>
    {
        Adder(Signal* s, long long* sum, int* calls)
            : Slot_1_Base<int>(s)
            , m_sum(sum)
            , m_calls(calls)
        {
        }
        void call(int v) override
        {
            *m_sum += v;
            ++*m_calls;
        }
        long long* m_sum;
        int* m_calls;
    };
    SlotContainer slots;
    slots.addSlot(signal.connect(new Adder(&signal, &sum, &calls)));
    slots.addSlot(signal.connect(new Adder(&signal, &sum, &calls)));

    // Meanwhile another thread keeps connecting and cutting a third slot.
    std::atomic<bool> stop{false};
    // The extra slot has counters of its own, since the number of calls it catches depends on
    // timing and would spoil the exact totals.
    long long churnSum = 0;
    int churnCalls = 0;
    std::thread churn([&] {
        while (!stop.load())
        {
            // The handle ends with each round, so every pass of the loop connects a slot and cuts
            // it again, moving the others while emissions run.
            Slot extra = signal.connect(new Adder(&signal, &churnSum, &churnCalls));
            std::this_thread::yield();
        }
    });
    std::vector<std::thread> emitters;
    for (int t = 0; t < 4; ++t)
        emitters.emplace_back([&signal] {
            for (int i = 1; i <= 5000; ++i)
                signal.emit(i);
        });
    for (std::thread& t : emitters)
        t.join();
    // Set only after the emitters are done, so that connecting and cutting goes on during all
    // their emissions.
    stop = true;
    churn.join();
    EXPECT_EQ(calls, 2 * 4 * 5000);
    // The numbers 1 to 5000 add up to 12502500. Two slots and four threads make that 100020000, so
    // one skipped or doubled call changes the total.
    EXPECT_EQ(sum, 2LL * 4 * (5000LL * 5001 / 2));
}

// The signal ends a connection but does not own the slot object. The handle lives on after the
// block and deletes the object when it is released.
TEST(Signals, DestroyedSignalLeavesItsSlotsToTheirHandles)
{
    int calls = 0, deleted = 0;
    Slot handle;
    {
        Signal_0 signal;
        handle = signal.connect(new CountedSlot(&signal, &calls, &deleted));
    }
    EXPECT_EQ(deleted, 0);
    handle.disconnect();
    EXPECT_EQ(deleted, 1);
}
