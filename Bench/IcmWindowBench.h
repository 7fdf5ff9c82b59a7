#pragma once

// Set-up shared by the benchmarks of the ICM windows (the quiz, the opponent-model editor):
// a program folder and a user folder of the benchmark's own, filled as an installed program
// has them, and the event pump that stands for the program's loop between two user actions.
// Call from the GUI thread only.

#include <cstdlib>
#include <initializer_list>
#include <string>

#include <unistd.h>

#include <wx/app.h>
#include <wx/filefn.h>

#include "Core/FileFunctions.h"
#include "Core/Settings/Options.h"
#include "Icm/OppModel.h"
#include "Ranges/RangeModelManager.h"

namespace IcmWindowBench
{
// Makes both folders under /tmp (named after tag), points the program at them and puts in
// what the windows read from an installation: the themes and images and the pre-flop equity
// tables (linked from the source tree, since the analysis reads its tables from the program's
// data folder and falls back to enumerating or sampling without them), the two range models
// of the install folder and the shipped opponent models named. False when any of it fails;
// the folders stay for the life of the process.
inline bool makeProgramFolders(const char* tag, std::initializer_list<const char*> oppModels)
{
    std::string app = std::string("/tmp/vn-") + tag + "-app-XXXXXX";
    std::string user = std::string("/tmp/vn-") + tag + "-user-XXXXXX";
    if (!mkdtemp(app.data()) || !mkdtemp(user.data()))
        return false;
    const std::string data = app + "/Data";
    if (!wxMkdir(data))
        return false;
    for (const char* shipped : {"Images", "Themes", "DescEquityPreflop.bin", "HeadsUpPreflop.bin"})
        if (symlink((std::string(VN_SOURCE_DIR "/Data/") + shipped).c_str(), (data + "/" + shipped).c_str()) != 0)
            return false;
    Options::setAppDirectory(wxString::FromUTF8(app));
    Options::setUserDirectory(wxString::FromUTF8(user));
    vnMkPath(RangeModelManager::getPath(false));
    for (const char* name : {"Sklansky-Karlson", "Hand Vs 3 Randoms"})
        if (!wxCopyFile(wxString(VN_SOURCE_DIR "/Data/HandRange/Holdem/Models/") + name + ".xml",
                        RangeModelManager::getFile(false, name)))
            return false;
    vnMkPath(wdICMOppModel::systemFolder());
    for (const char* name : oppModels)
        if (!wxCopyFile(wxString(VN_SOURCE_DIR "/Data/ICM/OpponentModels/") + name + ".xml",
                        wdICMOppModel::systemFolder() + name + ".xml"))
            return false;
    return true;
}

// Handles up to five waiting events, then the idle handlers.
inline void pumpEvents()
{
    for (int i = 0; i < 5 && wxTheApp->Pending(); ++i)
        wxTheApp->Dispatch();
    wxTheApp->ProcessIdle();
}
} // namespace IcmWindowBench
