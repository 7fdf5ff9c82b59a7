#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include <wx/string.h>

#include "Backup/ZipTools.h"

// Read access to a backup's file set: the archive the user chose and its " Part %d.zip"
// supplements. Every look-up walks the parts in order; each part's listing is read once
// and kept until refresh(), so a look-up costs no file access.
class BackupArchive
{
public:
    // `userDirectory` replaces "Optional" in restore targets.
    BackupArchive(const wxString& archivePath, const wxString& userDirectory);

    const wxString& archivePath() const { return m_archivePath; }
    // Switches to another file set (a salvaged archive); the part list holds it alone.
    void setArchivePath(const wxString& path);

    // The path of part n of the set whose first part is `archivePath`: the path itself for
    // n up to 1, else the text before its first ".zip" followed by " Part %d.zip".
    static wxString fileSetName(const wxString& archivePath, int n);
    wxString getFileSetName(int n) const { return fileSetName(m_archivePath, n); }

    // Rebuilds the part list: the first part, then parts 2.. up to the first that does not
    // exist (999 at most); each supplement found is logged under "restore".
    void findParts();
    const std::vector<wxString>& parts() const { return m_parts; }
    // Forgets the cached listings (after the parts were written to).
    void refresh();

    // Some part holds the entry (its plain or its encoded form).
    bool getArchEntry(const wxString& name);
    // The entry is found in the parts that exist.
    bool findArchEntry(const wxString& name);
    // The uncompressed size of the entry; with `pieces` the sum of its ".%03d" pieces when
    // it is not stored whole.
    int64_t miniunzipFileSize(const wxString& name, bool compressed, bool pieces);
    int64_t fileSizeFromBackup(const wxString& name);

    // Extracts one entry into the folder under its last name component.
    bool miniunzip(const wxString& name, const wxString& folder);
    // Extracts the whole first part below the folder; unsafe names are refused and logged.
    bool winUnZipFolder(const wxString& folder);

    // Adds the source file to the part under folder + "/" + entry (the entry alone for an
    // empty folder). A report holding "error opening" is retried up to 10 times, a second
    // apart (the pause goes through retryPause).
    static bool minizip(const wxString& part, wxString source, wxString entry, const wxString& folder);
    static std::function<void(int milliseconds)> retryPause;

    // Restores one entry (whole, or joined from its pieces) to the target; with `extract`
    // false only tests that it can be found. The entry is written to a temporary file
    // beside the destination, which replaces the destination only when the whole entry was
    // read with matching checksums; a failure leaves the destination as it was. Entry
    // names that would land outside the user folder are refused.
    bool restoreFileFromBackup(const wxString& entry, const wxString& target, bool extract, bool combine);

    // Reads the entry (all of its pieces when stored in pieces) through, checking every
    // checksum. False with the reason in `error`.
    bool verifyEntry(const wxString& tocName, wxString& error);

    // The part that holds exactly this stored name, or an empty text.
    wxString partHolding(const wxString& storedName);

private:
    struct Listing
    {
        bool readable = false;
        std::map<std::string, ZipListedEntry> entries;
        std::shared_ptr<ZipPartReader> reader;
    };
    // Reads an entry of a part through its open reader.
    bool readEntry(const wxString& part, const wxString& entry, const std::string& out, bool append,
                   std::string& error);
    const Listing& listing(const wxString& part);
    bool listed(const wxString& part, const wxString& name);
    // The stored name of a TOC name (whole or pieces); empty when absent. `inPieces` is set
    // for an entry stored as ".001", ".002", ...
    wxString resolve(const wxString& entry, bool& inPieces);
    wxString destinationFor(const wxString& entry, const wxString& target) const;

    wxString m_archivePath;
    wxString m_userDirectory;
    std::vector<wxString> m_parts;
    std::map<wxString, Listing> m_listings;
};
