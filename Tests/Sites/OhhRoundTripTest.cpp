// Real PokerStars hands through the Open Hand History export and back: each hand is parsed
// by the PokerStars parser into a hand record, written as an Open Hand History document,
// and that document is read by our own Open Hand History reader into a second record;
// both records must describe the same hand, and the second record written out again must
// give the same players, rounds and pots. Our own hands first, then every PokerStars file
// of the corpus when VN_CORPUS_DIR is set.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <vector>

#include <wx/arrstr.h>
#include <wx/filename.h>
#include <wx/strconv.h>

#include "Core/Exception.h"
#include "Core/Json.h"
#include "Core/Signals.h"
#include "Database/Lookups/CurrencyManager.h"
#include "HandHistory/Builder/HandHistoryDatabase.h"
#include "HandHistory/Input/SiteInterface.h"
#include "HandHistory/Input/SiteInterfaceManager.h"
#include "Sites/PokerStars/PokerStarsHandHistory.h"
#include "Sites/ProgramSites.h"
#include "Sites/Standardized/StandardizedHandHistory.h"
#include "Support/ParseEventRecorder.h"
#include "Support/TestSupport.h"

namespace
{
using hand_info = HandHistoryDatabase::hand_info;

constexpr unsigned int kAllOptions = 0x8000003E;

std::string u8(const wxString& text)
{
    return text.utf8_string();
}

wxString siteName(int id)
{
    SiteInterface* site = SiteInterfaceManager::sm_inst.getInterfaceFromID(id);
    return site ? site->getSiteName() : wxString();
}

// One exported hand: the record as the PokerStars parser left it and its document.
struct ExportedHand
{
    hand_info hand;
    wxString document;
};

// The PokerStars parser with a builder; every finished hand is written out at once, while
// the builder still holds it.
class StarsExport
{
public:
    explicit StarsExport(unsigned int options)
        : m_options(options)
    {
        // Connected before the builder: slots are called newest first, so this one runs
        // after the builder's own hand end.
        m_slots.addSlot(stars.signalHandEnd.connect(new Slot_4_MemFunc<StarsExport, double, double, bool, double>(
            &stars.signalHandEnd, this, &StarsExport::handEnded)));
        builder.listenTo(&stars, true, false);
    }

    void handEnded(double, double, bool, double)
    {
        if (builder.failed || builder.hasError())
        {
            ++rejected;
            return;
        }
        if (!builder.isHandComplete())
            return; // read once more from its own lines (the retry rule)
        ExportedHand exported;
        builder.copyHandInfo(exported.hand);
        SiteInterface* site = SiteInterfaceManager::sm_inst.getInterfaceFromID(builder.hand.site_id);
        exported.document = builder.getHistoryStandardized(site, m_options);
        builder.hand.normalized_text.clear();
        hands.push_back(exported);
    }

    PokerStarsHandHistory stars;
    HandHistoryDatabase builder;
    std::vector<ExportedHand> hands;
    int rejected = 0;

private:
    unsigned int m_options;
    SlotContainer m_slots;
};

// The document read back by our reader into a record of its own.
struct ReadBack
{
    explicit ReadBack(const wxString& document)
    {
        builder.listenTo(&reader, true, false);
        supported = reader.supportsHistory("hand.ohh", document);
        try
        {
            feedText(reader, document + "\n\n");
        }
        catch (const Exception& e)
        {
            thrown = e.what();
        }
    }
    StandardizedHandHistory reader;
    HandHistoryDatabase builder;
    bool supported = false;
    std::string thrown;
};

bool near(double a, double b)
{
    return std::fabs(a - b) < 0.001;
}

// Differences a document is known to carry, by field, with the reason: tolerated, and
// listed with the count of hands they were met in.
struct KnownDifference
{
    const char* field;
    const char* why;
};
const KnownDifference kKnownDifferences[] = {
    {"site", "the reader reports a document under the site that claims its network, else under its own id"},
    {"showdown_seen", "a showdown where every player mucks is no round of the document, so the reader cannot tell "
                      "who reached it (nor list him in the pot equities)"},
};

// Hands of the corpus whose text the document cannot carry, with the reason.
struct KnownHand
{
    const char* hand;
    const char* why;
};
const KnownHand kKnownHands[] = {
    {"3406008447", "the text returns the whole big blind over a called small blind; the document has no "
                   "uncalled-bet action, so the reader returns only what nobody called"},
    {"3406117852", "the text returns the whole big blind over a called small blind; the document has no "
                   "uncalled-bet action, so the reader returns only what nobody called"},
};

// The differences between the record the export was made of and the one read back.
wxString differences(const hand_info& a, const hand_info& b)
{
    wxString out;
    auto text = [&out](const wxString& field, const wxString& x, const wxString& y) {
        if (x != y)
            out << field << ": '" << x << "' / '" << y << "'\n";
    };
    auto number = [&out](const wxString& field, double x, double y) {
        if (!near(x, y))
            out << field << ": " << x << " / " << y << "\n";
    };
    text("hand_number", a.hand_number, b.hand_number);
    if (!a.start_time.IsValid() || !b.start_time.IsValid() || !a.start_time.IsEqualTo(b.start_time))
        text("start_time", a.start_time.IsValid() ? a.start_time.FormatISOCombined(' ') : "invalid",
             b.start_time.IsValid() ? b.start_time.FormatISOCombined(' ') : "invalid");
    number("site", a.site_id, b.site_id);
    text("table_name", a.table_name, b.table_name);
    text("game", a.game, b.game);
    text("tourney_number", a.tourney_number, b.tourney_number);
    number("small_blind", a.small_blind, b.small_blind);
    number("big_blind", a.big_blind, b.big_blind);
    number("dealer_seat", a.dealer_seat, b.dealer_seat);
    number("players", a.players.getCount(), b.players.getCount());
    for (int i = 0; i < a.players.getCount() && i < b.players.getCount(); ++i)
    {
        const HandHistoryDatabase::player_info& p = a.players[i];
        const HandHistoryDatabase::player_info& q = b.players[i];
        const wxString who = wxString::Format("player %d ", i);
        text(who + "name", p.name, q.name);
        number(who + "seat", p.seat, q.seat);
        number(who + "stack", p.stack, q.stack);
        number(who + "blinds_posted", p.blinds_posted, q.blinds_posted);
        number(who + "antes_posted", p.antes_posted, q.antes_posted);
        number(who + "total_put_in", p.total_put_in, q.total_put_in);
        number(who + "winnings", p.winnings, q.winnings);
        number(who + "showdown_seen", p.showdown_seen, q.showdown_seen);
        number(who + "is_hero", p.is_hero, q.is_hero);
        text(who + "cards", p.pocket_cards[0] + p.pocket_cards[1], q.pocket_cards[0] + q.pocket_cards[1]);
        const Array<HandHistoryDatabase::round_info>* streets[2][4] = {
            {&p.rounds_preflop, &p.rounds_flop, &p.rounds_turn, &p.rounds_river},
            {&q.rounds_preflop, &q.rounds_flop, &q.rounds_turn, &q.rounds_river}};
        for (int s = 0; s < 4; ++s)
        {
            wxString x;
            wxString y;
            for (const HandHistoryDatabase::round_info& info : *streets[0][s])
                x << info.action << "/" << wxString::Format("%.2f", info.call_amount + info.amount_added) << " ";
            for (const HandHistoryDatabase::round_info& info : *streets[1][s])
                y << info.action << "/" << wxString::Format("%.2f", info.call_amount + info.amount_added) << " ";
            text(who + wxString::Format("actions of street %d", s), x, y);
        }
    }
    text("board", a.board.flop1 + a.board.flop2 + a.board.flop3 + a.board.turn + a.board.river,
         b.board.flop1 + b.board.flop2 + b.board.flop3 + b.board.turn + b.board.river);
    number("pot", a.pot, b.pot);
    number("rake", a.rake, b.rake);
    return out;
}

bool isNumber(const wxJSONValue& v)
{
    return v.IsDouble() || v.IsInt64() || v.IsUInt64();
}

// The same value, numbers within a cent: derived ratios such as the pot odds are written
// with two decimals, and a ratio that lies on a half cent can round either way.
bool sameJson(const wxJSONValue& a, const wxJSONValue& b)
{
    if (isNumber(a) && isNumber(b))
        return std::fabs(a.AsDouble() - b.AsDouble()) < 0.0101;
    if (a.GetType() != b.GetType())
        return false;
    if (a.IsArray())
    {
        if (a.Size() != b.Size())
            return false;
        for (int i = 0; i < a.Size(); ++i)
            if (!sameJson(a[i], b[i]))
                return false;
        return true;
    }
    if (a.IsObject())
    {
        const Array<wxString> names = a.GetMemberNames();
        if (names.getCount() != b.Size())
            return false;
        for (const wxString& name : names)
            if (!b.HasMember(name) || !sameJson(a[name], b[name]))
                return false;
        return true;
    }
    return a.IsSameAs(b);
}

// The members of two documents that describe the hand itself; the pot equities only with
// compareEquities.
wxString documentDifferences(const wxString& first, const wxString& second, bool compareEquities, bool comparePots)
{
    wxJSONValue a;
    wxJSONValue b;
    wxJSONReader reader(wxJSONREADER_STRICT);
    if (reader.Parse(first, &a) != 0 || reader.Parse(second, &b) != 0)
        return "a document does not read as JSON\n";
    if (!compareEquities)
        for (wxJSONValue* doc : {&a, &b})
            for (int i = 0; i < (*doc)["ohh"]["pots"].Size(); ++i)
                (*doc)["ohh"]["pots"][i].Remove("x-pot_equity");
    wxString out;
    if (!comparePots)
    {
        a["ohh"].Remove("pots");
        b["ohh"].Remove("pots");
    }
    for (const char* member : {"players", "rounds", "pots", "game_number", "table_name", "game_type", "bet_limit",
                               "small_blind_amount", "big_blind_amount", "ante_amount", "dealer_seat"})
        if (!sameJson(a["ohh"][member], b["ohh"][member]))
        {
            wxString x;
            wxString y;
            wxJSONWriter writer(wxJSONWRITER_NONE);
            writer.Write(a["ohh"][member], x);
            writer.Write(b["ohh"][member], y);
            out << "document member " << member << ":\n  " << x << "\n  " << y << "\n";
        }
    return out;
}

class OhhRoundTrip : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ProgramSites::registerAll();
        HandHistoryDatabase::Services services = HandHistoryDatabase::services();
        m_saved = services;
        services.siteName = siteName;
        HandHistoryDatabase::setServices(services);
        // The signs as the program's start-up fills them.
        CurrencyManager::m_inst.init();
    }
    void TearDown() override
    {
        HandHistoryDatabase::setServices(m_saved);
    }

    // Every hand fed to the PokerStars parser exported and read back; the number of hands
    // compared. Known differences are counted in `known`.
    int roundTrip(const std::function<void(HandHistory&)>& feed, const wxString& where, int& failures,
                  std::map<std::string, int>& known, unsigned int options = kAllOptions)
    {
        StarsExport build(options);
        feed(build.stars);
        for (const ExportedHand& exported : build.hands)
        {
            ReadBack back(exported.document);
            wxString problems;
            if (!back.supported)
                problems << "the document is not recognised\n";
            if (!back.thrown.empty())
                problems << "the reader threw: " << back.thrown << "\n";
            if (back.builder.hasError())
                problems << "read back with the error: " << back.builder.getError() << "\n";
            wxString left;
            bool equitiesComparable = true;
            for (const wxString& line : wxSplit(differences(exported.hand, back.builder.hand), '\n'))
            {
                if (line.empty())
                    continue;
                bool tolerated = false;
                for (const KnownDifference& entry : kKnownDifferences)
                    if (line.StartsWith(wxString(entry.field) + ":") ||
                        line.Contains(" " + wxString(entry.field) + ":"))
                    {
                        ++known[std::string(entry.field) + ": " + entry.why];
                        tolerated = true;
                        equitiesComparable = equitiesComparable && std::string(entry.field) != "showdown_seen";
                    }
                if (!tolerated)
                    left << line << "\n";
            }
            problems << left;
            // The reader gives its winners no board, so a hand run more than once keeps no
            // winners per board and its document written again has no pots.
            const bool runTwice = !exported.hand.extra_boards.isEmpty();
            if (runTwice)
                ++known["pots of a hand run more than once: the reader reports winners without their board"];
            if (problems.empty())
                problems << documentDifferences(
                    exported.document, back.builder.getHistoryStandardized(
                                           SiteInterfaceManager::sm_inst.getInterfaceFromID(exported.hand.site_id),
                                           options),
                    equitiesComparable, !runTwice);
            const KnownHand* knownHand = nullptr;
            for (const KnownHand& entry : kKnownHands)
                if (exported.hand.hand_number == entry.hand)
                    knownHand = &entry;
            if (!problems.empty() && knownHand)
            {
                ++known[std::string("hand #") + knownHand->hand + ": " + knownHand->why];
                continue;
            }
            if (!problems.empty() && ++failures <= 10)
                ADD_FAILURE() << u8(where) << " hand #" << u8(exported.hand.hand_number) << ":\n"
                              << u8(problems) << u8(exported.document);
        }
        return static_cast<int>(build.hands.size());
    }

    static void printKnown(const std::map<std::string, int>& known)
    {
        for (const auto& [what, count] : known)
            std::printf("[ known    ] %d hands: %s\n", count, what.c_str());
    }

    HandHistoryDatabase::Services m_saved;
};

// Our own hands: a 6-max cash table with a flop bet and an uncalled bet, a tournament with
// antes and a showdown, a euro table with a dead blind and an all-in on the flop, a
// heads-up play-money hand folded to the big blind.
const char* const kStarsHands = R"(PokerStars Hand #230000000101:  Hold'em No Limit ($0.50/$1.00 USD) - 2024/03/05 18:30:00 ET
Table 'Alcor IV' 6-max Seat #1 is the button
Seat 1: Ann ($100 in chips)
Seat 3: Bob ($80.50 in chips)
Seat 5: Cy ($45 in chips)
Bob: posts small blind $0.50
Cy: posts big blind $1
*** HOLE CARDS ***
Dealt to Ann [Ah Kd]
Ann: raises $2 to $3
Bob: folds
Cy: calls $2
*** FLOP *** [2c 7d Ts]
Cy: checks
Ann: bets $4
Cy: folds
Uncalled bet ($4) returned to Ann
Ann collected $6.25 from pot
Ann: doesn't show hand
*** SUMMARY ***
Total pot $6.50 | Rake $0.25
Board [2c 7d Ts]
Seat 1: Ann (button) collected ($6.25)
Seat 3: Bob (small blind) folded before Flop
Seat 5: Cy (big blind) folded on the Flop



PokerStars Hand #230000000102: Tournament #3500000001, $10+$1 USD Hold'em No Limit - Level II (15/30) - 2024/03/05 19:00:00 ET
Table '3500000001 1' 9-max Seat #2 is the button
Seat 1: Dan (1500 in chips)
Seat 4: Eve (1480 in chips)
Seat 6: Fay (1520 in chips)
Dan: posts the ante 5
Eve: posts the ante 5
Fay: posts the ante 5
Eve: posts small blind 15
Fay: posts big blind 30
*** HOLE CARDS ***
Dealt to Dan [7c 7d]
Dan: raises 60 to 90
Eve: folds
Fay: calls 60
*** FLOP *** [8s 9s Tc]
Fay: checks
Dan: bets 120
Fay: calls 120
*** TURN *** [8s 9s Tc] [2h]
Fay: checks
Dan: checks
*** RIVER *** [8s 9s Tc 2h] [3d]
Fay: bets 200
Dan: calls 200
*** SHOW DOWN ***
Fay: shows [Ac Kc] (high card Ace)
Dan: shows [7c 7d] (a pair of Sevens)
Dan collected 850 from pot
*** SUMMARY ***
Total pot 850 | Rake 0
Board [8s 9s Tc 2h 3d]
Seat 1: Dan showed [7c 7d] and won (850) with a pair of Sevens
Seat 4: Eve (small blind) folded before Flop
Seat 6: Fay (big blind) showed [Ac Kc] and lost with high card Ace



PokerStars Hand #230000000103:  Hold'em No Limit (€0.05/€0.10 EUR) - 2024/07/01 08:15:42 CET [2024/07/01 2:15:42 ET]
Table 'Ceres' 9-max Seat #9 is the button
Seat 2: Dee (€10 in chips)
Seat 5: Eve (€12.34 in chips)
Seat 7: Fay (€5 in chips)
Seat 9: Gus (€9.90 in chips)
Dee: posts small blind €0.05
Eve: posts big blind €0.10
Fay: posts small & big blinds €0.15
*** HOLE CARDS ***
Dealt to Gus [Qs Qd]
Fay: checks
Gus: raises €0.30 to €0.40
Dee: folds
Eve: folds
Fay: calls €0.30
*** FLOP *** [4h 5h 6c]
Fay: bets €4.55 and is all-in
Gus: calls €4.55
*** TURN *** [4h 5h 6c] [Kd]
*** RIVER *** [4h 5h 6c Kd] [Js]
*** SHOW DOWN ***
Fay: shows [Ah Jh] (a pair of Jacks)
Gus: shows [Qs Qd] (a pair of Queens)
Gus collected €9.65 from pot
*** SUMMARY ***
Total pot €10.10 | Rake €0.45
Board [4h 5h 6c Kd Js]
Seat 2: Dee (small blind) folded before Flop
Seat 5: Eve (big blind) folded before Flop
Seat 7: Fay showed [Ah Jh] and lost with a pair of Jacks
Seat 9: Gus (button) showed [Qs Qd] and won (€9.65) with a pair of Queens



PokerStars Hand #230000000104:  Hold'em No Limit (10/20) - 2024/03/05 18:31:00 ET
Table 'Play Table' 2-max (Play Money) Seat #1 is the button
Seat 1: Hal (2000 in chips)
Seat 2: Ivy (1000 in chips)
Hal: posts small blind 10
Ivy: posts big blind 20
*** HOLE CARDS ***
Hal: folds
Uncalled bet (10) returned to Ivy
Ivy collected 20 from pot
Ivy: doesn't show hand
*** SUMMARY ***
Total pot 20 | Rake 0
Seat 1: Hal (button) (small blind) folded before Flop
Seat 2: Ivy (big blind) collected (20)



)";
} // namespace

TEST_F(OhhRoundTrip, OurOwnStarsHands)
{
    int failures = 0;
    std::map<std::string, int> known;
    const int compared = roundTrip([](HandHistory& parser) { feedText(parser, wxString::FromUTF8(kStarsHands)); },
                                   "own hands", failures, known);
    EXPECT_EQ(4, compared) << "every hand parsed, built and exported";
    EXPECT_EQ(0, failures);
    printKnown(known);
}

// Every PokerStars hand file of the corpus (summaries carry no hands).
class CorpusOhhRoundTrip : public OhhRoundTrip
{
};

TEST_F(CorpusOhhRoundTrip, EveryStarsHandComesBackTheSame)
{
    const wxString corpus = TestSupport::corpusDir();
    if (corpus.empty())
        GTEST_SKIP() << "VN_CORPUS_DIR is not set";
    const std::string list = TestSupport::readFile(corpus + "/fpdb-stars-counts.tsv");
    ASSERT_FALSE(list.empty()) << "no file list in " << u8(corpus);
    std::vector<std::pair<wxString, wxString>> files;
    for (const wxString& line : wxSplit(wxString::FromUTF8(list.data(), list.size()), '\n'))
    {
        const wxArrayString fields = wxSplit(line, '\t');
        if (fields.size() >= 2 && (fields[0].StartsWith("fpdb/cash/") || fields[0].StartsWith("fpdb/tour/")))
            files.emplace_back(fields[0], fields[1]);
    }
    ASSERT_FALSE(files.empty());

    int failures = 0;
    int compared = 0;
    std::map<std::string, int> known;
    for (const auto& [name, encoding] : files)
    {
        const std::string bytes = TestSupport::readFile(corpus + "/" + name);
        wxString text = encoding == "cp1252" ? wxString(bytes.data(), wxCSConv("windows-1252"), bytes.size())
                                             : wxString::FromUTF8(bytes.data(), bytes.size());
        if (text.StartsWith(wxUniChar(0xFEFF)))
            text = text.Mid(1);
        // Without the pot equities, which our own hands cover: computing them for every
        // hand twice would take minutes.
        compared += roundTrip([&text](HandHistory& parser) { feedText(parser, text + "\n\n"); },
                              wxFileName(name).GetFullName(), failures, known,
                              kAllOptions & ~HandHistoryDatabase::OHH_POT_EQUITY);
    }
    printKnown(known);
    EXPECT_GT(compared, 0);
    EXPECT_EQ(failures, 0) << failures << " of " << compared << " hands came back different";
    std::printf("[ corpus   ] %d hands of %zu files through Open Hand History\n", compared, files.size());
}
