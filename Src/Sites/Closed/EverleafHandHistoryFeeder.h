#pragma once

#include <wx/string.h>

#include "HandHistory/Input/HandHistoryFeeder.h"

// The text feeder of Everleaf files. A tournament file whose hands are each followed by a
// "Tourney Number: " block (blocks end at two CR LF pairs) is fed from a temporary copy
// in which every hand carries its number as a "Tournament #" line before its
// "***** Hand " line; the number blocks are left out. Other files are fed as they stand.
// The copy lies in the system's temporary folder ("VN4" prefix) and is deleted with the
// feeder.
class EverleafHandHistoryFeeder : public HandHistoryFeederText
{
public:
    EverleafHandHistoryFeeder();
    ~EverleafHandHistoryFeeder() override;

    bool loadFile(const wxString& path, bool wholeFile, wxString& error) override;
    // Also when no file is open (it could not be opened, or it was closed).
    bool isComplete() override;

    // The file being fed: the imported file, or its temporary copy.
    const wxString& fedFileName() const { return m_fedName; }
    const wxString& importedName() const { return m_importedName; }

    // The copy's text of a file's text: each kept block followed by three CR LF pairs, the
    // number blocks folded into the hands before them. Empty when nothing is to be
    // rewritten (no "Tourney Number: " in the text).
    static wxString rewrite(const wxString& text, bool& rewritten);

private:
    void removeCopy();

    wxString m_importedName;
    wxString m_fedName;
};
