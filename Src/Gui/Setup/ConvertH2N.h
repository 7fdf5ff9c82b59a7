#pragma once

#include <map>
#include <set>

#include "Gui/Setup/vnConvertDbThruHH.h"

// "Convert Hand2Note Database": writes the hands of each Hand2Note database, as stored,
// into hand-history files of up to one page of hands of one room each, and every
// tournament summary into a file of its own; both kinds go into the import's hand list.
// Hand2Note notes are not converted.
class vnSetupItemConvertH2N : public vnSetupItemConvertDbThruHH
{
public:
    explicit vnSetupItemConvertH2N(bool firstRun);

    bool shouldDisplay() override;
    vnSetupConfigBase* getConfiguration(wxWindow* parent) override;
    void extractHandFiles(const wxString& database, SmartPointer<Connection> connection, const wxString& folder,
                          Array<wxString>& handFiles, Array<wxString>& summaryFiles, Array<note_info>& notes,
                          int& totalHands, int& totalSummaries) override;

    void exportHands(SmartPointer<Connection> connection, const wxString& folder, Array<wxString>& handFiles,
                     int& handCount);
    void exportSummaries(SmartPointer<Connection> connection, const wxString& folder, Array<wxString>& handFiles,
                         int& summaryCount);

private:
    // Keeps file names apart across the databases of one run: the last file number of
    // each room, and the summary names written, for the folder of the run.
    void beginFolder(const wxString& folder);

    wxString m_folder;
    std::map<int, int> m_roomFiles;
    std::set<wxString> m_summaryNames;
};
