#pragma once

#include <map>

#include "Gui/Setup/vnConvertDbThruHH.h"

// "Convert Holdem Manager Database": writes the hands of each Holdem Manager 1 or 2
// database, as stored, into hand-history files of up to one page of hands of one site and
// kind each, and hands over its player notes (and, from version 2, its hand notes).
class vnSetupItemConvertHM : public vnSetupItemConvertDbThruHH
{
public:
    explicit vnSetupItemConvertHM(bool firstRun);

    bool shouldDisplay() override;
    void extractHandFiles(const wxString& database, SmartPointer<Connection> connection, const wxString& folder,
                          Array<wxString>& handFiles, Array<wxString>& summaryFiles, Array<note_info>& notes,
                          int& totalHands, int& totalSummaries) override;

    void extractHandFilesHM1(const wxString& database, SmartPointer<Connection> connection, const wxString& folder,
                             Array<wxString>& handFiles, Array<note_info>& notes, int& handCount);
    void extractHandFilesHM2(const wxString& database, SmartPointer<Connection> connection, const wxString& folder,
                             Array<wxString>& handFiles, Array<note_info>& notes, int& handCount);
    void exportHandsHM1(SmartPointer<Connection> connection, const wxString& folder, Array<wxString>& handFiles,
                        int& handCount);
    void exportHandsHM2(SmartPointer<Connection> connection, const wxString& folder, Array<wxString>& handFiles,
                        int& handCount);
    void extractNotesHM1(SmartPointer<Connection> connection, Array<note_info>& notes);
    void extractNotesHM2(SmartPointer<Connection> connection, Array<note_info>& notes);

    // The program's site id (decimal text) of a Holdem Manager site name; a name not
    // known is returned as it is, "Dracula" gives an empty text.
    static wxString hmSiteNameToId(const wxString& siteName);
    // The Holdem Manager 2 site name of a site number; empty for numbers it does not use.
    static wxString hm2SiteName(int pokersiteId);
    // A site name as a part of a file name: letters, digits, "-" and "_" are kept, every
    // other character becomes "_", so a name never leaves the export folder.
    static wxString fileNamePart(const wxString& siteName);

private:
    void exportHands(int version, SmartPointer<Connection> connection, const wxString& folder,
                     Array<wxString>& handFiles, int& handCount);

    // The last file number of each kind and site in the run's folder, so that a later
    // database of the run goes on after an earlier one's files.
    wxString m_folder;
    std::map<wxString, int> m_siteFiles;
};
