#pragma once

#include <functional>
#include <vector>

#include <wx/string.h>

#include "Backup/BackupArchive.h"

// The optional-file groups of a backup and the restore of their files.
struct BackupFileGroup
{
    wxString caption;
    wxString patterns; // ";"-separated; "*.*" at the end stands for a whole folder
    wxString description;
    bool skipInBackup = false;
    bool noCrossPlatformCheck = false;
    bool undoCopy = false;
    bool absolute = false;
    bool restartNeeded = false;
    bool checkedByDefault = false;
    wxString folder; // in the archive; empty: "Optional"
    int promptDefault = 0; // 1: asked per file; 0: asked once for the group
    // Live state.
    bool checked = false;
    bool present = false;
    int promptMode = 0; // 2 yes to all, 3 no to all
};

// The five groups with the patterns of this user's folders.
std::vector<BackupFileGroup> backupDefaultGroups();

// Whether another single-file group names the file (a TOC or local path, "Optional"
// standing for the user folder).
bool fileExistsInOtherGroup(const std::vector<BackupFileGroup>& groups, const wxString& file,
                            const wxString& askingPatterns);

// Whether local files of a group exist: ";"-separated patterns, each relative to the user
// folder unless `absolute`; a pattern ending in "*.*" asks whether its folder or one below
// holds a file with a dot in its name (hidden ones left out), and decides the answer.
bool backupAnyFileExists(const wxString& patterns, bool absolute);

// The file names the TOC lists after its last database.
std::vector<wxString> backupTocFileNames(const wxString& toc);

struct OptionalRestoreContext
{
    BackupArchive* archive = nullptr;
    wxString tempFolder;
    bool alwaysPrompt = true;
    bool samePlatform = true;
    // A question: returns wxYES, wxNO, wxCANCEL or wxOK.
    std::function<int(const wxString& text, const wxString& caption, long style)> ask;
    std::function<void(const wxString&)> status;
    std::function<bool()> canceled;
    std::function<void()> cancel; // the dialog's Cancel action
};

struct OptionalRestoreResult
{
    std::vector<wxString> walked; // the files reached, in TOC order
    bool restart = false;
    bool pending = false; // a "." line not yet ended
    int errors = 0;
};

// Restores the files of the checked groups to their local places, keeping undo copies
// and this machine's four default PostgreSQL settings. A file whose extraction fails is
// reported "...Error" and the local file stays as it was.
OptionalRestoreResult restoreOptionalFiles(const wxString& toc, std::vector<BackupFileGroup>& groups,
                                           const OptionalRestoreContext& context);

// After a cancel: with `putBack`, copies the undo copies of singly named files over
// their local files; deletes the undo copies in any case.
void undoOptionalFiles(const OptionalRestoreResult& result, const std::vector<BackupFileGroup>& groups,
                       bool putBack, double archiveVersion, const OptionalRestoreContext& context);

// The local path of the first pattern that ends with the file name, or empty.
wxString getFileFromTokenGroup(const wxString& patterns, const wxString& fileName);
