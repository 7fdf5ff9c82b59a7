/*
 * Finds and keeps the client's folders, application and seat positions. Folder reads and writes go
 * through a SiteFolderList built for each call, which is given the detection function to fall back
 * on. Detection walks the client's home folder for "option.txt" files and cuts the history path
 * out of their raw bytes. Seat points take a similar path: SiteSeatPoints receives the settings
 * group and the built-in table as its fallback.
 */
#include "Sites/Barriere/BarriereOptions.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include <wx/filefn.h>

#include "Sites/Barriere/BarriereHandHistory.h"
#include "Sites/Common/SiteClientRoots.h"
#include "Sites/Common/SiteFolderList.h"
#include "Sites/Common/SiteSeatPoints.h"
#include "Sites/Common/SiteText.h"

using namespace SiteText;

const char* const BarriereOptions::GROUP = "Site.Barriere";

namespace
{
SiteFolderList folders()
{
    return SiteFolderList(BarriereOptions::GROUP, "HandHistoryDirectories",
                          &BarriereOptions::detectHandHistoryDirectories, SiteFolderList::Rules{});
}

// The file's bytes 2 to 127 as characters, every other byte a blank.
wxString readPrintable(const std::filesystem::path& path)
{
    // A file that cannot be opened gives an empty text, not an error.
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    wxString text;
    text.reserve(bytes.size());
    for (unsigned char byte : bytes)
        text += (byte >= 2 && byte <= 127) ? wxUniChar(byte) : wxUniChar(' ');
    return text;
}
}

Array<wxString> BarriereOptions::handHistoryDirectories()
{
    return folders().read();
}

void BarriereOptions::handHistoryDirectories(Array<wxString> list)
{
    folders().store(list);
}

Array<wxString> BarriereOptions::detectHandHistoryDirectories()
{
    const SiteClientRoots roots(GROUP);
    const wxString base = roots.home(BarriereHandHistory::BRAND);
    Array<wxString> found;
    std::error_code ignored;
    const std::filesystem::path root(base.utf8_string());
    // With the error code passed in, a missing root or a failed step turns the iterator into the
    // end iterator instead of throwing. The loop then stops and the folders found so far are kept.
    for (auto it = std::filesystem::recursive_directory_iterator(root, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored))
    {
        if (!it->is_regular_file(ignored) || it->path().filename() != "option.txt")
            continue;
        const wxString text = readPrintable(it->path());
        // The value runs from the key to the byte 0x19, and its first two characters are not part
        // of the path. A piece of two characters or fewer therefore counts as no path, and the
        // default history folder takes its place.
        wxString folder = between(text, "handHistoryPath", wxString(wxUniChar(0x19)));
        folder = folder.length() > 2 ? folder.Mid(2) : wxString();
        if (folder.empty())
            folder = roots.home(wxString(BarriereHandHistory::BRAND) + " - History");
        // Several option files can name the same folder, or name none and share the default; it is
        // listed once, so that its files are not watched twice.
        bool known = false;
        for (const wxString& f : found)
            known = known || f == folder;
        if (!known)
            found.add(folder);
    }
    return found;
}

wxString BarriereOptions::getExecutable()
{
    const SiteClientRoots roots(GROUP);
    const wxString name = wxString(BarriereHandHistory::BRAND) + ".app";
    return roots.hasApplication(name) ? roots.application(name) : wxString();
}

wxString BarriereOptions::builtInCenterPoints(int seats)
{
    // One "x,y" pair per seat, in seat order and parted by "|", so the number of pairs must equal
    // the case value. locateTableWindow() pairs these points with a reference size of 802 by 628.
    // Another seat count gives an empty text.
    switch (seats)
    {
    case 2:
        return "725,250|70,250";
    case 6:
        return "708,170|704,365|524,465|284,465|102,365|94,170";
    case 8:
        return "602,120|732,240|695,380|496,466|314,466|113,380|70,240|210,120";
    case 9:
        return "575,124|714,204|709,342|598,442|404,466|203,442|89,342|89,204|224,124";
    case 10:
        return "426,106|517,144|540,235|505,325|369,357|234,357|98,325|62,235|76,144|185,106";
    default:
        return wxString();
    }
}

Array<wxPoint> BarriereOptions::centerPoints(int seats)
{
    return SiteSeatPoints(GROUP, &BarriereOptions::builtInCenterPoints, SiteSeatPoints::Fallback::builtInOnWrongCount)
        .centerPoints(seats);
}
