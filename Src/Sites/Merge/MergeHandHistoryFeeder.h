#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <wx/string.h>

#include "Core/Array.h"
#include "HandHistory/Input/HandHistoryFeeder.h"

// Feeds a Merge network hand-history file to the Merge text parser.
//
// A text file is fed as the text feeder feeds any file. An XML hand file (every hand one
// "<game ...>...</game>" record) is converted: each read takes the file from the first
// record not yet converted to its end and turns every complete record into a hand in the
// Merge text form ("Merge Game #..." header, table line, seats, posts, streets and
// summary), each followed by one empty line. An incomplete last record waits for the file
// to grow; the read position is the byte offset of the end of the last converted record.
//
// A record that cannot be converted (no readable data field, a seat that is not one digit)
// becomes one "Warning: " line naming its game id; the other records of the read are
// delivered. Attribute values are read with their XML character references decoded.
//
// When a whole file has been fed, hands the parser held back for an unknown player are
// released unrepaired (MergeHandHistory::releaseHeldLines). One import thread at a time.
class MergeHandHistoryFeeder : public HandHistoryFeederText
{
public:
    MergeHandHistoryFeeder();
    ~MergeHandHistoryFeeder() override;

    bool loadFile(const wxString& fileName, bool complete, wxString& error) override;
    wxString readMore() override;
    int process(HandHistory* parser) override;

    // The name of XML seat `seat` (one digit) in the record being converted. A seat the
    // players list left empty becomes "_Unknown<seat+1>" with the stack 999999, and its
    // seat line, ending in " UNKNOWN", is put in front of the first "Seat " of the hand.
    // An empty seat gives an empty name.
    wxString seatToName(const wxString& seat, wxString& hand, const wxString& currency);

    // Converts the records of an XML text as a read of a file named `fileName` would
    // (tests, benchmarks): the hand texts, and the byte length consumed.
    wxString convertText(const std::string& bytes, const wxString& fileName, bool atStart, int64_t& consumed);

    bool isPlainText() const { return m_plainText != 0; }
    int64_t readPosition() const { return m_readPosition; }
    const wxString& description() const { return m_description; }
    bool isNewFormat() const { return m_newFormat; }

    // The value of `name="..."` in the text (the first occurrence), its character
    // references decoded; empty when absent.
    static wxString attribute(const wxString& text, const wxString& name);
    // Decodes the five predefined XML entities and numeric character references.
    static wxString decodeEntities(const wxString& text);
    // The texts from every `start` marker up to the first `end` marker after it.
    static Array<wxString> collectElements(const wxString& text, const wxString& start, const wxString& end);
    // The data field made for a record without one: "Unused|<name>|<id>|<game id>|true".
    static wxString dataFromFileName(const wxString& fileName, const wxString& gameId);

private:
    // What one read keeps from record to record.
    struct ReadState
    {
        wxString gameType;
        wxString stakes;
        wxString gameDescription;
        bool tournament = false;
        bool hasDescription = false;
        wxString previousTable;
    };

    // The records of the bytes; `base` is the file offset of bytes[0].
    wxString convertRecords(const std::string& bytes, int64_t base, const wxString& prefix);
    // One record to hand text (empty when given up). `following` is the rest of the read
    // from the record on, for guessing stakes.
    wxString convertRecord(wxString record, const wxString& descriptionText, std::string_view following,
                           ReadState& state);
    wxString header(const wxString& record, const wxString& descriptionText, const Array<wxString>& fields,
                    std::string_view following, ReadState& state);
    wxString body(wxString& record, const wxString& gameId, wxString hand, bool& cancelled);
    int playerPass(const wxString& players, const wxString& rounds, bool second, int count);

    int32_t m_plainText = 1;
    wxString m_playerNames[10];
    wxString m_playerStacks[10];
    int64_t m_readPosition = 0;
    wxString m_description;
    bool m_newFormat = false;
    wxString m_timeZone;
    wxString m_convertName;
};
