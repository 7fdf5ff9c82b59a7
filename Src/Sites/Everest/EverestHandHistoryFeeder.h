#pragma once

#include <utility>

#include <wx/string.h>

#include "Core/Array.h"
#include "HandHistory/Input/HandHistoryFeeder.h"

// Feeds an Everest session file to the Everest parser as hand text: the client records
// each table session as XML (a SESSION element, then one HAND element per hand, with the
// tournament results between and after them); every complete HAND becomes the text the
// parser reads and every PLACE or PRIZE a place line. Any other file is fed as it stands.
//
// Each read converts everything the file gained since the previous read; a hand cut by the
// end of the data is left out (automatic import gives a changed file a new feeder, which
// reads it from the start).
class EverestHandHistoryFeeder : public HandHistoryFeederText
{
public:
    using PositionedElements = Array<std::pair<int, wxString>>;

    EverestHandHistoryFeeder();
    ~EverestHandHistoryFeeder() override;

    bool loadFile(const wxString& path, bool wholeFile, wxString& error) override;
    wxString readMore() override;

    // The converted text of session data (the header, when the data holds one, sets the
    // session's values first).
    wxString convert(const wxString& data);
    bool isSessionMode() const { return !m_plainText; }

    // Each element "<tag ... end" of the text with its position attribute, in document
    // order or sorted by position (equal positions keep their order).
    static void collectPositionedElements(const wxString& text, PositionedElements& list, const wxString& tag,
                                          const wxString& endMarker, bool sorted);
    // The value of the first `name="..."` in the text; empty when missing.
    static wxString attribute(const wxString& text, const wxString& name);
    // The characters encoded in the locale's multibyte encoding and decoded again as
    // UTF-8; empty when either step fails.
    static wxString redecodeAsUtf8(const wxString& text);

private:
    void readSession(const wxString& header);
    wxString convertHand(const wxString& hand);
    void writeResults(wxString& result, const wxString& gap);
    wxString amount(double hundredths) const;

    bool m_plainText = false;
    bool m_cp1252Logged = false;
    wxString m_tableName;
    wxString m_game;
    wxString m_limit;
    wxString m_stakesAttribute = "stakes";
    wxString m_sessionId;
    wxString m_currency = "$";
    bool m_tournament = false;
};
