#pragma once

#include <set>
#include <vector>

#include <wx/string.h>

#include "Core/Signals.h"

class HandHistory;

// A listener that records every parse event of one parser as a line of text, so that a
// parser's cases read as tables of "text in, events out":
//
//     onHandBegin('1001', 2024-03-05 18:30:00, 0x100000210)
//     onPlayerInfo(1, 'Alice', 100, 0, false, '', 0)
//     onPreflopAction('Bob', raise, 2.5, false, -1)
//
// Each line is the event's name (the hand record builder's handler name) and its
// arguments in signal order:
// - texts in single quotes, with \\, \', \n, \r, \t and \xNN escaped;
// - amounts in fixed notation without trailing zeros (six decimals at most);
// - flags in hexadecimal, "-1" for all bits set and "0" for none;
// - action kinds as their words ("unknown(n)" for other values);
// - cards as [Ah Kd];
// - times as their date and time YYYY-MM-DD HH:MM:SS(.mmm) read in the computer's zone
//   (hand times are UTC wall-clock values, so they read as UTC in any zone), or "invalid".
//
// Like the hand record builder, the recorder answers the two events a parser relies on
// being answered: a direct push-line is queued back on the parser, and an error resets
// the parser. Pass actLikeBuilder false to record only.
class ParseEventRecorder
{
public:
    explicit ParseEventRecorder(HandHistory& parser, bool actLikeBuilder = true);
    ~ParseEventRecorder();
    ParseEventRecorder(const ParseEventRecorder&) = delete;
    ParseEventRecorder& operator=(const ParseEventRecorder&) = delete;

    // The recorded lines, oldest first.
    const std::vector<wxString>& events() const { return m_events; }
    // The recorded lines joined by "\n" (no line feed after the last).
    wxString text() const;
    // The recorded lines of one event ("onError").
    std::vector<wxString> eventsNamed(const wxString& name) const;
    void clear() { m_events.clear(); }

    // Leaves events of that name ("onLine") out of the record from now on.
    void skip(const wxString& name) { m_skipped.insert(name); }

    // The text forms used in the record, for building expectations.
    static wxString formatText(const wxString& text);
    static wxString formatAmount(double amount);
    static wxString formatFlags(unsigned long long flags);
    static wxString formatTime(const wxDateTime& when);
    static wxString formatCards(const Array<wxString>& cards);

    // Called by the recorder's slots.
    void record(const wxString& name, const wxString& arguments);
    void answerPushLine(const wxString& line, bool front);
    void answerError(const wxString& message);

private:
    template <typename... Args>
    void listen(SignalT<Args...>& signal, const char* name);

    HandHistory& m_parser;
    bool m_actLikeBuilder;
    std::vector<wxString> m_events;
    std::set<wxString> m_skipped;
    SlotContainer m_slots;
};

// Feeds the text to the parser line by line through a memory feeder, as a one-off parse
// of a hand text does: trailing white space removed, lines the parser hands back read
// again first. A hand usually needs the blank line that ends it.
void feedText(HandHistory& parser, const wxString& text);

// Feeds a whole file to the parser through the text feeder, as a manual import does
// (the file is left where it is). False with the error text when it cannot be opened.
bool feedFile(HandHistory& parser, const wxString& path, wxString& error);
