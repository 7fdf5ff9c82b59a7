#pragma once

#include <wx/string.h>

// An advisory lock (flock) on one file, held for the object's lifetime: the lock both
// programs' settings stores take around a read-modify-write of the main settings file,
// so that a change of one program is never written over by the other's older copy.
//
// A writer replaces the file by renaming a new one over it, which gives the path a new
// inode; a lock held on the old one protects nothing. So the lock is only taken as held
// once the locked descriptor is still the file the path names; otherwise it is dropped and
// taken again on the new file.
//
// Advisory only: readers need no lock, since they always see a whole file (old or new).
// One thread per object; a process serialises its own threads first (flock locks belong
// to the open file, so two descriptors of one process exclude each other too).
class vnxFileLock
{
public:
    // Waits for the lock on `path`; with `create` a missing file is created empty (0600)
    // to be locked. Without the file (and without `create`) nothing is locked.
    vnxFileLock(const wxString& path, bool create);
    ~vnxFileLock();
    vnxFileLock(const vnxFileLock&) = delete;
    vnxFileLock& operator=(const vnxFileLock&) = delete;

    bool isLocked() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};
