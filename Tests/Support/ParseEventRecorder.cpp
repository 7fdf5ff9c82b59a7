/*
 * Turns the signals of one hand history parser into lines of text that a test can compare. The
 * constructor ties a slot to each signal it lists; when a signal fires, the slot formats the
 * arguments by type and passes them to record(), which keeps the line unless its name is skipped.
 * Two more slots call back into the parser to answer pushed lines and errors. The free functions
 * at the end drive a parser from a text or a file, so a recorder has to exist before they run.
 */
#include "Support/ParseEventRecorder.h"

#include <charconv>
#include <cmath>

#include <wx/datetime.h>

#include "HandHistory/Input/HandHistory.h"
#include "HandHistory/Input/HandHistoryFeeder.h"

namespace
{
// The parameter type of the signal picks the overload. Those for built-in types must stay above
// RecordSlot, because a template finds them only if they are declared before it.
wxString arg(const wxString& text)
{
    return ParseEventRecorder::formatText(text);
}
wxString arg(int value)
{
    return wxString::Format("%d", value);
}
wxString arg(unsigned int value)
{
    return wxString::Format("%u", value);
}
// Without this overload a bool would be promoted to int and read 1 or 0.
wxString arg(bool value)
{
    return value ? "true" : "false";
}
wxString arg(double value)
{
    return ParseEventRecorder::formatAmount(value);
}
// Every argument of this type is taken for a set of flags, so a plain count passed as unsigned
// long long would read in hexadecimal too.
wxString arg(unsigned long long value)
{
    return ParseEventRecorder::formatFlags(value);
}
// The number is added to an unknown kind so that two different unknown values still give different
// lines.
wxString arg(HandHistory::e_action kind)
{
    const wxString word = HandHistory::getActionWord(kind);
    return word == "unknown" ? wxString::Format("unknown(%d)", static_cast<int>(kind)) : word;
}
wxString arg(const wxDateTime& when)
{
    return ParseEventRecorder::formatTime(when);
}
wxString arg(const Array<wxString>& cards)
{
    return ParseEventRecorder::formatCards(cards);
}

// One connection: formats the arguments and hands the line to the recorder.
template <typename... Args>
class RecordSlot : public SlotT_Base<Args...>
{
public:
    RecordSlot(Signal* signal, ParseEventRecorder* recorder, const char* name)
        : SlotT_Base<Args...>(signal)
        , m_recorder(recorder)
        , m_name(name)
    {
    }

    void call(Args... args) override
    {
        // The fold runs left to right and puts the separator before each argument but the first: 1
        // and Alice give "1, 'Alice'". A signal without arguments leaves the text empty, and its
        // line ends in "()".
        wxString text;
        ((text << (text.empty() ? "" : ", ") << arg(args)), ...);
        m_recorder->record(m_name, text);
    }

private:
    ParseEventRecorder* m_recorder;
    wxString m_name;
};
}

// The argument types are deduced from the signal, so a changed signature needs no edit here as
// long as arg() covers the new types. The definition can stay in this source file because only the
// constructor uses it.
template <typename... Args>
void ParseEventRecorder::listen(SignalT<Args...>& signal, const char* name)
{
    m_slots.addSlot(signal.connect(new RecordSlot<Args...>(&signal, this, name)));
}

ParseEventRecorder::ParseEventRecorder(HandHistory& parser, bool actLikeBuilder)
    : m_parser(parser)
    , m_actLikeBuilder(actLikeBuilder)
{
    HandHistory& p = parser;
    // The answers are connected first: slots are called newest first, so the event is
    // recorded before the parser hears back.
    m_slots.addSlot(p.signalPushLine.connect(new Slot_2_MemFunc<ParseEventRecorder, const wxString&, bool>(
        &p.signalPushLine, this, &ParseEventRecorder::answerPushLine)));
    m_slots.addSlot(p.signalError.connect(new Slot_1_MemFunc<ParseEventRecorder, const wxString&>(
        &p.signalError, this, &ParseEventRecorder::answerError)));
    // These names are what skip() and eventsNamed() compare with, letter for letter, and they
    // begin the recorded lines, so renaming one changes the expectations of the tests.
    listen(p.signalHandBegin, "onHandBegin");
    listen(p.signalHandNumber, "onHandNumber");
    listen(p.signalHandInfo, "onHandInfo");
    listen(p.signalSeatButton, "onSeatButton");
    listen(p.signalPlayerInfo, "onPlayerInfo");
    listen(p.signalTableHandle, "onTableHandle");
    listen(p.signalTableSkin, "onTableSkin");
    listen(p.signalActionBegin, "onActionBegin");
    listen(p.signalSetFlags, "onSetFlags");
    listen(p.signalSetAnon, "onSetAnon");
    listen(p.signalPlayerDeanon, "onPlayerDeanon");
    listen(p.signalBountySpecial, "onBountySpecial");
    listen(p.signalBlindPostSmall, "onBlindPostSmall");
    listen(p.signalBlindPostBig, "onBlindPostBig");
    listen(p.signalBlindPostDead, "onBlindPostDead");
    listen(p.signalStraddle, "onStraddle");
    listen(p.signalPayout, "onPayout");
    listen(p.signalJackpotContrib, "onJackpotContrib");
    listen(p.signalAntePost, "onAntePost");
    listen(p.signalStartingPot, "onStartingPot");
    listen(p.signalDownCards, "onDownCards");
    listen(p.signalPreflopAction, "onPreflopAction");
    listen(p.signalFlop, "onFlop");
    listen(p.signalFlopAction, "onFlopAction");
    listen(p.signalTurn, "onTurn");
    listen(p.signalTurnAction, "onTurnAction");
    listen(p.signalRiver, "onRiver");
    listen(p.signalRiverAction, "onRiverAction");
    listen(p.signalUncalledBet, "onUncalledBet");
    listen(p.signalSetCap, "onSetCap");
    listen(p.signalActionEnd, "onActionEnd");
    listen(p.signalShowdown, "onShowdown");
    listen(p.signalWinner, "onWinner");
    listen(p.signalHandEnd, "onHandEnd");
    listen(p.signalError, "onError");
    listen(p.signalWarning, "onWarning");
    listen(p.signalReplayerMessage, "onReplayerMessage");
    listen(p.signalLine, "onLine");
    listen(p.signalPushLine, "onPushLine");
    listen(p.signalTnySumBegin, "onTnySumBegin");
    listen(p.signalTnySumBuyin, "onTnySumBuyin");
    listen(p.signalTnySumBounty, "onTnySumBounty");
    listen(p.signalTnySumBountyValue, "onTnySumBountyValue");
    listen(p.signalTnySumRebuy, "onTnySumRebuy");
    listen(p.signalTnySumAddon, "onTnySumAddon");
    listen(p.signalTnySumTableType, "onTnySumTableType");
    listen(p.signalTnySumTourneyType, "onTnySumTourneyType");
    listen(p.signalTnySumTableTypeInfo, "onTnySumTableTypeInfo");
    listen(p.signalTnySumWhen, "onTnySumWhen");
    listen(p.signalTnySumPlace, "onTnySumPlace");
    listen(p.signalTnySumAddons, "onTnySumAddons");
    listen(p.signalTnySumRebuys, "onTnySumRebuys");
    listen(p.signalTnySumBounties, "onTnySumBounties");
    listen(p.signalTnySumPlayerCount, "onTnySumPlayerCount");
    listen(p.signalTnySumPrizePool, "onTnySumPrizePool");
    listen(p.signalTnySumForceUpdate, "onTnySumForceUpdate");
    listen(p.signalTnySumEnd, "onTnySumEnd");
    listen(p.signalTnyEndAtXPlayers, "onTnyEndAtXPlayers");
    listen(p.signalSiteInfoChange, "onSiteInfoChange");
    listen(p.signalShouldImport, "onShouldImport");
    listen(p.signalIgnoreInHud, "onIgnoreInHud");
    listen(p.signalIgnoreSeatInSession, "onIgnoreSeatInSession");
    listen(p.signalForceRetry, "onForceRetry");
    listen(p.signalReset, "onReset");
}

// m_slots is the last member and therefore destroyed first, while the event list and the skip set
// its slots use still exist.
ParseEventRecorder::~ParseEventRecorder() = default;

// Skipping only affects the record: with "onError" skipped, answerError() still resets the parser,
// because it hangs on a slot of its own.
void ParseEventRecorder::record(const wxString& name, const wxString& arguments)
{
    if (m_skipped.count(name) == 0)
        m_events.push_back(name + "(" + arguments + ")");
}

void ParseEventRecorder::answerPushLine(const wxString& line, bool front)
{
    if (m_actLikeBuilder)
        m_parser.pushLine(line, front, false);
}

void ParseEventRecorder::answerError(const wxString&)
{
    if (m_actLikeBuilder)
        m_parser.reset();
}

wxString ParseEventRecorder::text() const
{
    wxString all;
    for (const wxString& line : m_events)
    {
        // An empty result marks the first line. That works because a recorded line is never empty;
        // it has at least its brackets.
        if (!all.empty())
            all << "\n";
        all << line;
    }
    return all;
}

std::vector<wxString> ParseEventRecorder::eventsNamed(const wxString& name) const
{
    std::vector<wxString> found;
    // The bracket belongs to the prefix so that "onTnySumAddon" does not also find the lines of
    // "onTnySumAddons".
    const wxString prefix = name + "(";
    for (const wxString& line : m_events)
        if (line.StartsWith(prefix))
            found.push_back(line);
    return found;
}

wxString ParseEventRecorder::formatText(const wxString& text)
{
    wxString out = "'";
    for (wxUniChar c : text)
    {
        // The named escapes are tested before the control range, which contains them as well.
        // Escaping the backslash keeps a typed \n apart from a real line feed, and escaping line
        // feeds keeps a text on one line. Characters above 0x7F pass unchanged.
        const wxUint32 v = c.GetValue();
        if (c == '\\' || c == '\'')
            out << '\\' << c;
        else if (c == '\n')
            out << "\\n";
        else if (c == '\r')
            out << "\\r";
        else if (c == '\t')
            out << "\\t";
        else if (v < 0x20 || v == 0x7F)
            out << wxString::Format("\\x%02X", v);
        else
            out << c;
    }
    return out << "'";
}

wxString ParseEventRecorder::formatAmount(double amount)
{
    // NaN is tested on its own because it compares false with 0 and would otherwise read "-inf".
    if (!std::isfinite(amount))
        return std::isnan(amount) ? "nan" : (amount > 0 ? "inf" : "-inf");
    // Fixed notation is independent of the locale; six decimals hide the 1e-10 nudges
    // of the number readers.
    char buffer[400];
    // The largest double has 309 digits before the point; with sign, point and six decimals that
    // makes 317 characters, so the buffer cannot run out and the error code needs no check.
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), amount, std::chars_format::fixed, 6);
    std::string text(buffer, result.ptr);
    const size_t dot = text.find('.');
    if (dot != std::string::npos)
    {
        // "2.500000" is cut after the 5. In "100.000000" the last character that is not a zero is
        // the point itself, so the end steps back once more and "100" keeps its own zeros.
        size_t end = text.find_last_not_of('0');
        if (end == dot)
            --end;
        text.erase(end + 1);
    }
    // A tiny negative amount such as -1e-10 is rounded to "-0.000000" and trimmed to "-0".
    if (text == "-0")
        text = "0";
    return wxString::FromAscii(text.c_str());
}

wxString ParseEventRecorder::formatFlags(unsigned long long flags)
{
    // Both special values are handled before the hexadecimal form, which would give
    // 0xffffffffffffffff and 0x0. A value such as 528 reads 0x210.
    if (flags == ~0ULL)
        return "-1";
    if (flags == 0)
        return "0";
    return wxString::Format("0x%llx", flags);
}

wxString ParseEventRecorder::formatTime(const wxDateTime& when)
{
    // Checked first because wxDateTime must not be formatted while it is invalid.
    if (!when.IsValid())
        return "invalid";
    wxString text = when.Format("%Y-%m-%d %H:%M:%S");
    const int ms = when.GetMillisecond();
    if (ms != 0)
        text << wxString::Format(".%03d", ms);
    return text;
}

wxString ParseEventRecorder::formatCards(const Array<wxString>& cards)
{
    wxString text = "[";
    // Cards are written without quotes or escapes, and an empty array gives "[]".
    for (int i = 0; i < cards.getCount(); ++i)
        text << (i ? " " : "") << cards[i];
    return text << "]";
}

void feedText(HandHistory& parser, const wxString& text)
{
    HandHistoryFeederMemory feeder(false);
    wxString error;
    feeder.loadFile(text, true, error);
    // The work happens in the condition: each call feeds the parser, and a negative result ends
    // the loop.
    while (feeder.process(&parser) >= 0)
    {
    }
}

bool feedFile(HandHistory& parser, const wxString& path, wxString& error)
{
    HandHistoryFeederText feeder(HandHistoryFeederText::FLAG_DETECT_UTF8 | HandHistoryFeederText::FLAG_DETECT_UTF16);
    feeder.moveProcessed(false);
    // Set before loading, so the parser knows the name when the first line reaches it; it stays
    // set when the file cannot be opened.
    parser.setFileName(path);
    if (!feeder.loadFile(path, true, error))
        return false;
    // The loop also stops when the feeder cannot go on at the moment, rather than waiting. The
    // true that follows therefore means that the file was opened, not that its hands were parsed
    // without errors.
    while (!feeder.isComplete() && feeder.canProcessNow())
        feeder.process(&parser);
    return true;
}
