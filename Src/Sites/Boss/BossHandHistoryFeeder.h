#pragma once

#include <wx/datetime.h>
#include <wx/string.h>

#include "Core/Array.h"
#include "HandHistory/Input/HandHistoryFeeder.h"

// The feeder of every Boss Media file. A client session file (XML with one HISTORY
// element per hand) is converted record by record into "GTech G2 Game #" hand text, which
// BossHandHistory reads; any other file is fed as the text it is.
//
// A session file grows while the client plays: each read takes the whole file again and
// converts only the complete records behind those already converted, so a record still
// being written waits for its "</HISTORY>". A file that is not UTF-8 (a Latin-1 table
// name) is read as Windows-1252, logged once per file.
//
// The GTECH G2 client's SQLite store (".db", table hands_data, one JSON hand record per
// row in xml_data) and a script text holding one record ("var hand ...") are turned into
// the Svenska line form: one block of lines per record, ended by an empty line. The store
// is opened read-only, never created, and read again as a whole each time its
// modification time has moved on; a store that cannot be opened or is busy is tried again
// at the next read.
class BossHandHistoryFeeder : public HandHistoryFeederText
{
public:
    enum FeedMode
    {
        xmlRecords = 0,
        plainText = 1,
        svenskaStore = 3,
        svenskaScript = 4,
    };

    BossHandHistoryFeeder();
    ~BossHandHistoryFeeder() override;

    bool loadFile(const wxString& path, bool wholeFile, wxString& error) override;
    wxString readMore() override;
    // A store changed since its last read has hands to feed: it is not complete.
    bool isComplete() override;

    int feedMode() const { return m_feedMode; }
    size_t consumedLength() const { return m_consumedLength; }

    // The hand text of the complete records of a session file's text that lie beyond the
    // `consumed` characters counted from its first "<HISTORY "; `consumed` then covers
    // every complete record. Records behind one that cannot be converted (no players or
    // no showdown) are passed over; a record without results is skipped with its warning.
    // With `finished` (a file read once, whole) a last record cut off after its showdown
    // results is converted too.
    wxString convertSession(const wxString& text, size_t& consumed, bool finished = false) const;
    // One record (the text of a HISTORY element without its end tag) as hand text; empty
    // with `error` set when it cannot be read, empty with `error` clear when it has no
    // results.
    wxString convertRecord(const wxString& record, bool& error) const;

    // New text of a store or a script text.
    wxString readMoreSvenska();
    // The block of lines of one hand record (empty for an empty record).
    static wxString parseSvenska(const wxString& record);
    const wxString& storeFileName() const { return m_storeFileName; }
    const wxDateTime& storeFileTime() const { return m_storeFileTime; }

    // The card of a card index 0 to 51 ("Ad" for 0, "Ks" for 51); empty for any other.
    static wxString cardText(int index);
    // A name as the client stores it: re-decoded from the locale's encoding as UTF-8 when
    // that works, then "&amp;", "&apos;", "&gt;" and "&lt;" resolved in that order.
    static wxString decodeXmlText(const wxString& value);
    // Each element "<name ... marker" of the text, without the marker.
    static void splitElements(const wxString& text, const wxString& name, const wxString& marker,
                              Array<wxString>& elements);
    // The cards of the element's CARD elements; indexes outside 0 to 51 are dropped.
    static void readCards(const wxString& element, Array<wxString>& cards);
    // The value of the first `name="..."` of the text; empty when missing.
    static wxString attribute(const wxString& text, const wxString& name);

private:
    // The store's modification time now (invalid when it cannot be read).
    wxDateTime storeModificationTime() const;

    int m_feedMode = plainText;
    wxString m_storeFileName;
    wxDateTime m_storeFileTime;
    size_t m_consumedLength = 0;
    bool m_cp1252Logged = false;
    bool m_readWhole = false;
    wxString m_euroSymbol;
    wxString m_poundSymbol;
};
