#pragma once

#include "Gui/Setup/vnConvertDbThruHH.h"

// "Convert Velvane 3 Database": writes the hands of each database of the previous major
// version into hand-history files of up to one page of hands of one site and table group,
// every tournament into a summary in the program's own "Velvane 3 Tournament Summary"
// text, and hands over its player, hand, session and tournament notes.
class vnSetupItemConvertVN3 : public vnSetupItemConvertDbThruHH
{
public:
    explicit vnSetupItemConvertVN3(bool firstRun);

    bool shouldDisplay() override;
    void extractHandFiles(const wxString& database, SmartPointer<Connection> connection, const wxString& folder,
                          Array<wxString>& handFiles, Array<wxString>& summaryFiles, Array<note_info>& notes,
                          int& totalHands, int& totalSummaries) override;

    void exportHands(SmartPointer<Connection> connection, const wxString& folder, Array<wxString>& handFiles,
                     int& handCount);
    void exportSummaries(const wxString& database, SmartPointer<Connection> connection, const wxString& folder,
                         Array<wxString>& summaryFiles, int expected, Array<int>& highestIds);
    void extractNotes(SmartPointer<Connection> connection, Array<note_info>& notes);
};
