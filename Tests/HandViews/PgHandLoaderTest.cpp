// The hand loader against the test server: what each window receives, and when.

#include <atomic>
#include <thread>

#include "Core/Signals.h"
#include "Gui/HandViews/wfHandDetailsPopulator.h"
#include "PgHandViewsFixture.h"
#include "Support/ExecutorPump.h"

namespace
{
// What a window that started a loader receives: "S" for a single hand, "M<n>" for a batch
// of n, with "*" for the delivery that says the loader is done.
class Receiver
{
public:
    // Both signals feed the same lists and the same flag, so the order between single hands and
    // batches is kept. The slots are given this, so the receiver must stay at one address while
    // the loader can emit. The tests build it before the loader runs, or the first deliveries
    // would be missed.
    explicit Receiver(wfHandDetailsPopulator& loader)
    {
        slots.addSlot(loader.sigHandHistoryInfo.connect(
            new Slot_2_MemFunc<Receiver, const HandHistoryDatabase::hand_info&, bool>(&loader.sigHandHistoryInfo,
                                                                                     this, &Receiver::addHandInfo)));
        slots.addSlot(loader.sigHandHistoryInfoMultiple.connect(
            new Slot_2_MemFunc<Receiver, Array<HandHistoryDatabase::hand_info>, bool>(
                &loader.sigHandHistoryInfoMultiple, this, &Receiver::addHandInfoMultiple)));
    }
    void addHandInfo(const HandHistoryDatabase::hand_info& hand, bool last)
    {
        deliveries.push_back(last ? "S*" : "S");
        handNumbers.push_back(hand.hand_number);
        // Once set, the flag stays set, so a delivery arriving after the last one can't hide that
        // the end was announced.
        done = done || last;
    }
    void addHandInfoMultiple(Array<HandHistoryDatabase::hand_info> hands, bool last)
    {
        // An empty batch is recorded too, as "M0" or "M0*", and adds no hand number.
        deliveries.push_back(wxString::Format("M%d", hands.getCount()) + (last ? "*" : ""));
        for (int i = 0; i < hands.getCount(); ++i)
            handNumbers.push_back(hands[i].hand_number);
        done = done || last;
    }
    // The deliveries with runs of singles counted: "6S" for six plain singles.
    wxString summary() const
    {
        wxString text;
        int singles = 0;
        for (const wxString& d : deliveries)
        {
            // Only a plain "S" joins a run; "S*" or a batch ends it and is written out by itself.
            // Five "S" followed by "S*" give "5S S*".
            if (d == "S")
            {
                ++singles;
                continue;
            }
            if (singles)
                text += wxString::Format("%dS ", singles);
            singles = 0;
            text += d + " ";
        }
        // A run still open when the list ends is written here, which happens when no final
        // delivery has come. Trim then drops the trailing space.
        if (singles)
            text += wxString::Format("%dS ", singles);
        return text.Trim();
    }

    std::vector<wxString> deliveries;
    // One entry for each hand, against one for each signal in deliveries: 106 batched hands give
    // 106 numbers but 7 deliveries.
    std::vector<wxString> handNumbers;
    bool done = false;
    SlotContainer slots;
};

// A loader that is asked to stop once it has looked at `stopAfter` hands.
class StoppedLoader : public wfHandDetailsPopulator
{
public:
    StoppedLoader(const Array<int>& s, const Array<wxString>& h, const Array<wxString>& t, int after)
        : wfHandDetailsPopulator(s, h, t, true), stopAfter(after)
    {
    }
    // The count rises with each call, so with stopAfter 20 the first 20 calls return false and the
    // 21st returns true.
    bool testDelete() override { return asked++ >= stopAfter; }
    int stopAfter;
    int asked = 0;
};

void runLoader(wfHandDetailsPopulator& loader)
{
    // The loader works off the test's thread and has ended when this returns. The test must still
    // pump afterwards until the receiver is done.
    std::thread worker([&loader] { loader.entry(); });
    worker.join();
}
} // namespace

// The base fixture fails the set-up unless more than 20 hands were stored, so the tests can index
// the first hands without checking the size.
class PgHandLoader : public PgHandViewsFixture
{
protected:
    // n requests over the stored hands, cycling through them; `missing` (index) names a
    // hand that is not stored.
    void request(int n, int missing, Array<int>& sites, Array<wxString>& hands, Array<wxString>& types)
    {
        const std::vector<wxString> stored = handNumbers();
        for (int i = 0; i < n; ++i)
        {
            sites.add(PokerStarsHandHistory::SITE_ID);
            // An index of -1 matches no request, so nothing is missing. Long requests wrap round
            // and repeat stored hands, so hand numbers in one request need not be distinct.
            hands.add(i == missing ? wxString("999999999") : stored[static_cast<size_t>(i) % stored.size()]);
            // The spelling alternates so that each longer request also covers types written in
            // different case.
            types.add(i % 2 ? "Cash" : "cash");
        }
    }
    TestSupport::ExecutorPump pump;
};

TEST_F(PgHandLoader, DeliveriesOfLongRequests)
{
    // With batching, the first six hands come singly and the rest in batches. 107 hands give 6 +
    // 100 + 1, but 300 give 6 + 100 + 194: only the first batch is cut at 100. With the hand at
    // index 9 missing that cut doesn't happen, and the other 293 arrive together.
    const struct
    {
        int hands;
        bool batch;
        int missing;
        const char* expected;
    } cases[] = {
        {6, true, -1, "5S S*"},
        {106, true, -1, "6S M100*"},
        {107, true, -1, "6S M100 M1*"},
        {300, true, -1, "6S M100 M194*"},
        {300, true, 9, "6S M293*"},
        {300, false, -1, "299S S*"},
        // The final hand is not stored: the loader still ends with a delivery that says so.
        {5, false, 4, "4S M0*"},
        {0, true, -1, "M0*"},
    };
    for (const auto& c : cases)
    {
        Array<int> sites;
        Array<wxString> hands;
        Array<wxString> types;
        request(c.hands, c.missing, sites, hands, types);
        SmartPointer<wfHandDetailsPopulator> loader(new wfHandDetailsPopulator(sites, hands, types, c.batch));
        Receiver window(*loader);
        runLoader(*loader);
        ASSERT_TRUE(pump.until([&] { return window.done; })) << c.hands;
        // The condition is never true, so this pumps until its limit runs out. A delivery sent
        // after the final one would then show up in the summary.
        pump.until([] { return false; }, 50);
        EXPECT_EQ(c.expected, window.summary()) << c.hands << " hands, batch " << c.batch;
        EXPECT_EQ(static_cast<size_t>(c.hands - (c.missing >= 0 ? 1 : 0)), window.handNumbers.size());
    }
}

TEST_F(PgHandLoader, ListsArePairedByIndexAndTypesReadInAnyCase)
{
    const std::vector<wxString> stored = handNumbers();
    Array<int> sites;
    Array<wxString> hands;
    Array<wxString> types;
    // The lists differ in length on purpose: 5 sites, 3 hands and 4 types. Only the 3 complete
    // entries are loaded, and the third carries the final mark.
    for (int i = 0; i < 5; ++i)
        sites.add(PokerStarsHandHistory::SITE_ID);
    for (int i = 0; i < 3; ++i)
        hands.add(stored[static_cast<size_t>(i)]);
    types.add("CASH");
    types.add("Cash");
    types.add("cash");
    types.add("cash");
    SmartPointer<wfHandDetailsPopulator> loader(new wfHandDetailsPopulator(sites, hands, types, false));
    Receiver window(*loader);
    runLoader(*loader);
    ASSERT_TRUE(pump.until([&] { return window.done; }));
    // The raw deliveries are joined here; summary() would shorten them to "2S S*".
    EXPECT_EQ("S S S*", wxJoin(wxArrayString(window.deliveries.size(), window.deliveries.data()), ' '));
    EXPECT_EQ(stored[0], window.handNumbers[0]);
    EXPECT_EQ(stored[2], window.handNumbers[2]);

    EXPECT_EQ("tourney", wfHandDetailsPopulator::tableFamily("Tournament"));
    EXPECT_EQ("tourney", wfHandDetailsPopulator::tableFamily("tourney"));
    EXPECT_EQ("cash", wfHandDetailsPopulator::tableFamily("CASH"));
    // An unknown type gives an empty family rather than falling back to cash.
    EXPECT_EQ("", wfHandDetailsPopulator::tableFamily("ring"));
}

TEST_F(PgHandLoader, HandNumberHoldingAQuote)
{
    const std::vector<wxString> stored = handNumbers();
    // The doubled quote is SQL's escape, so the stored number is x'1, the same text the request
    // below asks for.
    exec("UPDATE cash_hand_summary SET hand_no = 'x''1' WHERE hand_no = '" + utf8(stored[0]) + "'");
    Array<int> sites;
    Array<wxString> hands;
    Array<wxString> types;
    sites.add(PokerStarsHandHistory::SITE_ID);
    hands.add("x'1");
    types.add("cash");
    SmartPointer<wfHandDetailsPopulator> loader(new wfHandDetailsPopulator(sites, hands, types, false));
    Receiver window(*loader);
    runLoader(*loader);
    ASSERT_TRUE(pump.until([&] { return window.done; }));
    EXPECT_EQ("S*", window.summary());
}

TEST_F(PgHandLoader, StopFlagStillSendsThePendingBatch)
{
    Array<int> sites;
    Array<wxString> hands;
    Array<wxString> types;
    request(50, -1, sites, hands, types);
    SmartPointer<StoppedLoader> loader(new StoppedLoader(sites, hands, types, 20));
    Receiver window(*loader);
    runLoader(*loader);
    ASSERT_TRUE(pump.until([&] { return window.done; }));
    // The 20 hands looked at before the stop are all delivered: 6 singly and the pending 14 as the
    // final batch.
    EXPECT_EQ("6S M14*", window.summary());
}

TEST_F(PgHandLoader, TwoWindowsLoadingAtOnceEachGetTheirOwnHands)
{
    const std::vector<wxString> stored = handNumbers();
    // Eight hands are enough to use both ways of delivery, six singles and a batch. The two
    // ranges, 0 to 7 and 8 to 15, don't overlap, so a hand sent to the wrong window shows up in
    // the comparison.
    auto make = [&](int first, int count) {
        Array<int> sites;
        Array<wxString> hands;
        Array<wxString> types;
        for (int i = 0; i < count; ++i)
        {
            sites.add(PokerStarsHandHistory::SITE_ID);
            hands.add(stored[static_cast<size_t>(first + i)]);
            types.add("cash");
        }
        return SmartPointer<wfHandDetailsPopulator>(new wfHandDetailsPopulator(sites, hands, types, true));
    };
    SmartPointer<wfHandDetailsPopulator> first = make(0, 8);
    SmartPointer<wfHandDetailsPopulator> second = make(8, 8);
    Receiver one(*first);
    Receiver two(*second);
    // Both loaders run at the same time here, unlike in runLoader, which waits for one before
    // returning.
    std::thread a([&] { first->entry(); });
    std::thread b([&] { second->entry(); });
    a.join();
    b.join();
    // The loaders may go before their deliveries run.
    first = SmartPointer<wfHandDetailsPopulator>();
    second = SmartPointer<wfHandDetailsPopulator>();
    ASSERT_TRUE(pump.until([&] { return one.done && two.done; }));
    ASSERT_EQ(8u, one.handNumbers.size());
    ASSERT_EQ(8u, two.handNumbers.size());
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_EQ(stored[static_cast<size_t>(i)], one.handNumbers[static_cast<size_t>(i)]);
        EXPECT_EQ(stored[static_cast<size_t>(8 + i)], two.handNumbers[static_cast<size_t>(i)]);
    }
}
