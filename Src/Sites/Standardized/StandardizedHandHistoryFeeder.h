#pragma once

#include <wx/string.h>

#include "HandHistory/Input/HandHistoryFeeder.h"

// The text feeder of Open Hand History files.
//
// It differs from the plain text feeder in three ways. The last document of a file that
// ends right after its closing brace is closed off with an empty line (the parser cuts
// documents at empty lines), also in automatic-import mode. The feeder takes the name of
// the site that claimed the file's documents, so that the file is archived under that
// site. And a feeder that never learnt a site from its parser takes the network name of
// the file's first document, made one safe folder name, when it goes.
//
// A feeder released before any line was delivered leaves its file where it is.
class StandardizedHandHistoryFeeder : public HandHistoryFeederText
{
public:
    StandardizedHandHistoryFeeder();
    ~StandardizedHandHistoryFeeder() override;

    int process(HandHistory* parser) override;
    wxString readMore() override;

    // The site name to archive the fed file under: any name but "Standardized" as it
    // is; for "Standardized" the network name of the file's first document as one safe
    // folder name, or "Standardized" when the file holds no readable network name.
    wxString fixSiteName(const wxString& siteName);
};
