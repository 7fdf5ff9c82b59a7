#pragma once

// What the tests of every site share, so that a site's cases read as tables:
//
// - event tables: one row per case, the lines in, the time zone the row is read in and the
//   recorder lines expected out (ParseEventRecorder), fed either as a one-off parse of the
//   text does (feedText) or as an import reads a file, through the feeder of the site the
//   program registers (the text is written to a file of its own first);
// - the same text through the hand record builder: the finished hand records, every
//   message the parser and the builder gave with the hand it was about, and a judgement of
//   each hand's money (the players' nets, the rake and the jackpot add up to nothing
//   within the site's rounding).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <wx/string.h>

#include "Core/Signals.h"
#include "HandHistory/Builder/HandHistoryDatabase.h"
#include "HandHistory/Input/HandHistory.h"
#include "HandHistory/Input/HandHistoryFeeder.h"
#include "HandHistory/Input/SiteInterface.h"
#include "HandHistory/Input/SiteInterfaceManager.h"
#include "Sites/ProgramSites.h"
#include "Support/ParseEventRecorder.h"
#include "Support/TestSupport.h"

namespace SiteTestKit
{
// The site the program registers at start under this id; null (with a failure) when the
// build has none.
inline SiteInterface* registeredSite(int siteId)
{
    ProgramSites::registerAll();
    SiteInterface* site = SiteInterfaceManager::sm_inst.getInterfaceFromID(siteId);
    EXPECT_NE(site, nullptr) << "no site with id " << siteId << " is registered";
    return site;
}

// How a case's text reaches the parser.
enum class Feed
{
    text,       // line by line from memory, as a one-off parse of a hand text
    siteFeeder, // written to a file and read by the registered site's own feeder
};

// Where a table's parsers come from and how their text is fed. A source made from a site
// id uses the registered site's parser; one made from a function (a parser made for
// another site id, a parser with test settings) is fed from memory.
struct Source
{
    std::function<SmartPointer<HandHistory>()> makeParser;
    int siteId = 0; // the registered site whose feeder reads the file (siteFeeder)
    Feed feed = Feed::text;

    static Source site(int id, Feed how = Feed::siteFeeder)
    {
        Source s;
        s.siteId = id;
        s.feed = how;
        s.makeParser = [id]() {
            SiteInterface* site = registeredSite(id);
            return site ? site->getHandHistory() : SmartPointer<HandHistory>();
        };
        return s;
    }
    static Source parser(std::function<SmartPointer<HandHistory>()> make)
    {
        Source s;
        s.makeParser = std::move(make);
        return s;
    }
};

// Called after every line a feeder hands on, with the feeder's position ("(Line #12)").
using StepFn = std::function<void(const wxString& where)>;

// Feeds the file to the parser through the feeder of the registered site, as the manual
// import does (the file stays where it is). False with the error text when the feeder
// cannot open the file.
inline bool feedThroughSite(SiteInterface& site, HandHistory& parser, const wxString& path, wxString& error,
                            const StepFn& afterStep = {})
{
    SmartPointer<HandHistoryFeeder> feeder = site.getHandHistoryFeeder();
    if (!feeder)
    {
        error = "the site has no feeder";
        return false;
    }
    if (auto* text = dynamic_cast<HandHistoryFeederText*>(feeder.get()))
        text->moveProcessed(false);
    parser.setFileName(path);
    parser.initFile(path);
    if (!feeder->loadFile(path, true, error))
        return false;
    while (!feeder->isComplete() && feeder->canProcessNow())
    {
        feeder->process(&parser);
        if (afterStep)
            afterStep(feeder->getInfoProgress());
    }
    feeder->closeFile();
    return true;
}

// Feeds the text to the parser line by line from memory (as feedText does), calling the
// step callback after every line with the number of lines fed so far (lines the parser
// handed back count again).
inline void feedTextSteps(HandHistory& parser, const wxString& text, const StepFn& afterStep)
{
    HandHistoryFeederMemory feeder(false);
    wxString error;
    feeder.loadFile(text, true, error);
    unsigned long long fed = 0;
    while (feeder.process(&parser) >= 0)
    {
        if (afterStep)
            afterStep(wxString::Format("(Line #%llu)", ++fed));
    }
}

// One case of an event table.
struct EventCase
{
    EventCase(std::string what_, std::string text_, std::vector<std::string> expected_,
              std::vector<std::string> compared_ = {}, const char* zone_ = nullptr, std::string fileName_ = {})
        : what(std::move(what_))
        , text(std::move(text_))
        , expected(std::move(expected_))
        , compared(std::move(compared_))
        , zone(zone_)
        , fileName(std::move(fileName_))
    {
    }

    std::string what;                  // what the case shows, named in a failure
    std::string text;                  // the lines in (UTF-8); a hand usually ends with a blank line
    std::vector<std::string> expected; // the recorder lines out, in order
    // The events compared: empty compares the events named in expected, so a row lists
    // only what it is about; a row that expects no event of a kind names it here.
    std::vector<std::string> compared;
    const char* zone = nullptr; // the time zone the case is read in (TZ); null keeps the run's
    std::string fileName;       // the name of the file the text is read from; empty "hands.txt"
    std::string bytes;          // the file's bytes as they stand (a UTF-16 file); empty: text as UTF-8
};

// The name of a recorder line's event ("onHandBegin" of "onHandBegin('1', ...)").
inline std::string eventName(const std::string& line)
{
    return line.substr(0, line.find('('));
}

// Reads the case's text with a new parser of the source and gives every recorder line.
inline std::vector<std::string> recordCase(const Source& source, const EventCase& row)
{
    std::optional<TestSupport::ScopedTimeZone> zone;
    if (row.zone)
        zone.emplace(row.zone);
    std::vector<std::string> out;
    SmartPointer<HandHistory> parser = source.makeParser();
    EXPECT_TRUE(parser) << row.what << ": no parser";
    if (!parser)
        return out;
    const std::string name = row.fileName.empty() ? std::string("hands.txt") : row.fileName;
    {
        ParseEventRecorder recorder(*parser);
        if (source.feed == Feed::text)
        {
            parser->setFileName(wxString::FromUTF8(name));
            feedText(*parser, wxString::FromUTF8(row.text));
        }
        else
        {
            SiteInterface* site = registeredSite(source.siteId);
            if (!site)
                return out;
            TestSupport::TempDir dir;
            const wxString path = dir.file(wxString::FromUTF8(name));
            EXPECT_TRUE(TestSupport::writeFile(path, row.bytes.empty() ? row.text : row.bytes)) << row.what;
            wxString error;
            EXPECT_TRUE(feedThroughSite(*site, *parser, path, error)) << row.what << ": " << error.utf8_string();
        }
        for (const wxString& line : recorder.events())
            out.push_back(line.utf8_string());
    }
    return out;
}

// The recorded lines of the events a row compares.
inline std::vector<std::string> comparedLines(const EventCase& row, const std::vector<std::string>& recorded)
{
    std::set<std::string> names(row.compared.begin(), row.compared.end());
    if (names.empty())
        for (const std::string& line : row.expected)
            names.insert(eventName(line));
    std::vector<std::string> out;
    for (const std::string& line : recorded)
        if (names.count(eventName(line)))
            out.push_back(line);
    return out;
}

inline std::string joined(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& line : lines)
        out += "\n    " + line;
    return out;
}

// Runs every row and expects its events; a failing row shows its events beside the
// expected ones, and all the row's recorded lines.
inline void expectEvents(const Source& source, const std::vector<EventCase>& rows)
{
    for (const EventCase& row : rows)
    {
        SCOPED_TRACE(row.what);
        const std::vector<std::string> recorded = recordCase(source, row);
        const std::vector<std::string> got = comparedLines(row, recorded);
        EXPECT_EQ(got, row.expected) << row.what << "\n  expected:" << joined(row.expected) << "\n  got:" << joined(got)
                                     << "\n  all events:" << joined(recorded);
    }
}

// ---- Through the builder ----------------------------------------------------------------

using HandRecord = HandHistoryDatabase::hand_info;

// Empty when the hand's money adds up: what the players won less what they put in, with
// the rake and the jackpot, comes to nothing within the rounding. Otherwise what does not
// add up, with each player's figures.
inline std::string judgeMoney(const HandRecord& hand, double rounding = 0.01)
{
    double nets = 0;
    std::string players;
    auto add = [&](const HandHistoryDatabase::player_info& p) {
        nets += p.winnings - p.total_put_in;
        if (p.winnings != 0 || p.total_put_in != 0)
            players += wxString::Format("; %s won %.4f put in %.4f", p.name, p.winnings, p.total_put_in).utf8_string();
    };
    for (const auto& p : hand.players)
        add(p);
    for (const auto& p : hand.players_other)
        add(p);
    const double off = nets + hand.rake + hand.jackpot;
    // The rounding itself is allowed: a hair above it is float noise.
    if (std::fabs(off) <= rounding + 1e-9)
        return std::string();
    return wxString::Format("sum of nets %.4f + rake %.4f + jackpot %.4f = %.4f (pot %.4f)", nets, hand.rake,
                            hand.jackpot, off, hand.pot)
               .utf8_string() +
           players;
}

// A message of the parser or the builder, with the hand it came in (empty when the parser
// had not begun one: a header it refused) and where the feeder was.
struct Message
{
    std::string hand;
    std::string text;
    std::string where;
};

// What the builder made of a text.
struct Build
{
    std::vector<HandRecord> hands;      // the finished hand records, in order
    std::vector<std::string> money;     // per finished hand: "" or what does not add up
    std::vector<Message> errors;        // each hand the builder turned down, with its message
    std::vector<Message> warnings;      // every warning given
    std::vector<Message> dropped;       // each hand turned down with a warning (its first)
    int summaries = 0;                  // tournament summaries finished
    std::string feedError;              // the feeder could not open the file

    // The finished hands whose money does not add up, as "#number: why".
    std::vector<std::string> moneyFaults() const
    {
        std::vector<std::string> out;
        for (size_t i = 0; i < hands.size(); ++i)
            if (!money[i].empty())
                out.push_back("#" + hands[i].hand_number.utf8_string() + ": " + money[i]);
        return out;
    }
};

// Watches a parser's messages and the hand they belong to; connected after the builder,
// it hears each message before the builder resets the parser.
class MessageWatch
{
public:
    explicit MessageWatch(HandHistory& parser)
    {
        m_slots.addSlot(parser.signalHandBegin.connect(
            new SlotT_MemFunc<MessageWatch, const wxString&, const wxDateTime&, unsigned long long>(
                &parser.signalHandBegin, this, &MessageWatch::begun)));
        m_slots.addSlot(parser.signalError.connect(
            new SlotT_MemFunc<MessageWatch, const wxString&>(&parser.signalError, this, &MessageWatch::error)));
        m_slots.addSlot(parser.signalWarning.connect(new SlotT_MemFunc<MessageWatch, const wxString&, bool>(
            &parser.signalWarning, this, &MessageWatch::warning)));
    }
    MessageWatch(const MessageWatch&) = delete;
    MessageWatch& operator=(const MessageWatch&) = delete;

    void begun(const wxString& number, const wxDateTime&, unsigned long long)
    {
        dropPending();
        hand = number.utf8_string();
    }
    void error(const wxString& text) { lastError = text.utf8_string(); }
    void warning(const wxString& text, bool)
    {
        // Before any hand began, the warning turned a hand's header down; within a hand it
        // waits to see whether the hand still finishes.
        if (hand.empty())
            m_dropped.push_back(warnings.size());
        else if (pending < 0)
            pending = static_cast<int>(warnings.size());
        warnings.push_back({hand, text.utf8_string(), std::string()});
    }

    // After a feeder step: the warnings of the step learn where the feeder was.
    void stamp(const wxString& where)
    {
        for (auto it = warnings.rbegin(); it != warnings.rend() && it->where.empty(); ++it)
            it->where = where.utf8_string();
    }

    // Takes the pending refusal (the parser's error, else the builder's own), with the hand
    // it belongs to, and resets the builder; the next hand starts unnamed.
    bool takeRefusal(HandHistoryDatabase& builder, const wxString& where, Message& out)
    {
        if (!builder.hasError() && lastError.empty())
            return false;
        out.hand = hand;
        out.text = lastError.empty() ? builder.getError().utf8_string() : lastError;
        out.where = where.utf8_string();
        lastError.clear();
        hand.clear();
        pending = -1;
        builder.reset(false, true, true, true);
        return true;
    }
    // A hand was taken finished: what comes next is not about it.
    void handTaken()
    {
        hand.clear();
        pending = -1;
    }
    // The source has ended: a warning no finished hand followed turned its hand down.
    void finish()
    {
        dropPending();
        dropped.clear();
        for (size_t at : m_dropped)
            dropped.push_back(warnings[at]);
    }

    std::string hand;      // the number of the hand begun and not yet taken or refused
    std::string lastError; // the error not taken yet
    std::vector<Message> warnings;
    // The hands turned down with a warning, known once finish has run: a warning before
    // any hand began (a header refused), or one within a hand that no finished hand
    // followed before the next hand began or the source ended (the first of each).
    std::vector<Message> dropped;

private:
    void dropPending()
    {
        if (pending >= 0)
            m_dropped.push_back(static_cast<size_t>(pending));
        pending = -1;
    }

    std::vector<size_t> m_dropped; // indices into warnings

    int pending = -1; // the first warning since the last hand taken, refused or begun
    SlotContainer m_slots;
};

// After a feeder step: a hand turned down is taken with its message and the builder reset;
// a finished hand is taken with the judgement of its money.
inline void takeStep(HandHistoryDatabase& builder, MessageWatch& watch, Build& build, double rounding,
                     const wxString& where)
{
    watch.stamp(where);
    Message refusal;
    if (watch.takeRefusal(builder, where, refusal))
    {
        build.errors.push_back(refusal);
        return;
    }
    if (builder.isHandComplete())
    {
        watch.handTaken();
        if (builder.isTourneySummary())
        {
            ++build.summaries;
            builder.accessTourneySummaryInfo(true);
        }
        // A summary alone has no hand number; a hand may carry summary data too.
        if (builder.hand.hand_number.IsEmpty())
            return;
        HandRecord hand;
        builder.copyHandInfo(hand);
        build.money.push_back(judgeMoney(hand, rounding));
        build.hands.push_back(hand);
    }
}

// The text through a parser of the source, the builder and (for a site source) the site's
// own feeder from a file, as an import reads it.
inline Build build(const Source& source, const std::string& text, const std::string& fileName = "hands.txt",
                   double rounding = 0.01)
{
    Build out;
    SmartPointer<HandHistory> parser = source.makeParser();
    EXPECT_TRUE(parser) << "no parser";
    if (!parser)
        return out;
    HandHistoryDatabase builder;
    builder.listenTo(parser.get(), false, false);
    MessageWatch watch(*parser);
    const auto step = [&](const wxString& where) { takeStep(builder, watch, out, rounding, where); };
    if (source.feed == Feed::text)
    {
        parser->setFileName(wxString::FromUTF8(fileName));
        feedTextSteps(*parser, wxString::FromUTF8(text), step);
    }
    else if (SiteInterface* site = registeredSite(source.siteId))
    {
        TestSupport::TempDir dir;
        const wxString path = dir.file(wxString::FromUTF8(fileName));
        EXPECT_TRUE(TestSupport::writeFile(path, text));
        wxString error;
        if (!feedThroughSite(*site, *parser, path, error, step))
            out.feedError = error.utf8_string();
    }
    watch.finish();
    out.warnings = watch.warnings;
    out.dropped = watch.dropped;
    return out;
}
} // namespace SiteTestKit
