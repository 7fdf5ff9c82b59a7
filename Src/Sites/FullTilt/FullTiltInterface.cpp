/*
 * Connects the program to Full Tilt: it hands out the hand parser, the text feeder, the
 * watched-folder importer and the settings pages, and prepares spreadsheet reports for import. The
 * settings live in FullTiltOptions; the page controls write to it through change signals tied to
 * the small store functions. A report path goes from initFile through isReportPath to
 * rewriteReport, which decodes the file, lets numberMultiEntryRows tell repeated tournament
 * numbers apart by a suffix, and replaces the file if a row changed. That has to happen before the
 * report is read, and fixGenericTourneyNum later cuts the suffix off again.
 */
#include "Sites/FullTilt/FullTiltInterface.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include <wx/filename.h>
#include <wx/strconv.h>

#include "Core/Log.h"
#include "Core/Settings/Options.h"
#include "Core/Signals.h"
#include "HandHistory/Input/SiteConfig.h"
#include "Core/StringFunctions.h"
#include "Core/Platform/WindowManager.h"
#include "HandHistory/Input/HandHistoryFeeder.h"
#include "Sites/Common/WatchedFolderImporter.h"
#include "Sites/FullTilt/FullTiltHandHistory.h"
#include "Sites/FullTilt/FullTiltHandHistoryFeeder.h"
#include "Sites/FullTilt/FullTiltOptions.h"

namespace
{
// The folder to import from, as a list for the watched-folder importer.
Array<wxString> handHistoryFolders()
{
    Array<wxString> folders;
    const wxString folder = FullTiltOptions::handHistoryDirectory();
    // With no folder set the list stays empty, rather than holding one empty path.
    if (!folder.empty())
        folders.add(folder);
    return folders;
}

// The options use one name for reading and storing, told apart by the arguments. These wrappers
// give the change signals a plain function with a fixed signature to call.
void storeFolder(const wxString& folder)
{
    FullTiltOptions::handHistoryDirectory(folder);
}

void storeAutoCenter(bool enabled)
{
    FullTiltOptions::autoCenterEnabled(enabled);
}

void storeSeat(int size, int seat)
{
    FullTiltOptions::preferredSeat(size, seat);
}

WatchedFolderImporter::Texts importerTexts()
{
    WatchedFolderImporter::Texts texts;
    texts.siteName = "Full Tilt";
    texts.monitorWord = "FullTilt";
    texts.notConfigured = "FullTilt auto-importer needs to be configured.";
    texts.checkFolders = true;
    texts.inclusions.add("*.txt");
    // The ending "tmp" is also one that isReportPath accepts, so such a file goes through the row
    // numbering when initFile gets its path.
    texts.inclusions.add("*.tmp");
    texts.exclusions.add("FTC*");
    return texts;
}
}

int FullTiltInterface::getSiteID()
{
    return SITE_ID;
}

wxString FullTiltInterface::getSiteAbbr()
{
    return "FTP";
}

wxString FullTiltInterface::getSiteName()
{
    return "Full Tilt";
}

wxString FullTiltInterface::getSiteDisplayName()
{
    return "Full Tilt";
}

SmartPointer<HandHistory> FullTiltInterface::getHandHistory()
{
    return SmartPointer<HandHistory>(new FullTiltHandHistory());
}

SmartPointer<HandHistoryFeeder> FullTiltInterface::getHandHistoryFeeder()
{
    return SmartPointer<HandHistoryFeeder>(new FullTiltHandHistoryFeeder());
}

bool FullTiltInterface::autoStartSuggestion()
{
    // Asks for the detected folder, not the stored one, so the answer does not depend on what the
    // user has configured.
    const wxString folder = FullTiltOptions::detectHandHistoryDirectory();
    return !folder.empty() && wxFileName::DirExists(folder);
}

SmartPointer<AutoImporter> FullTiltInterface::getAutoImporter()
{
    // The folders are passed as a function, so each call reads the option again and sees a folder
    // changed in the meantime.
    return SmartPointer<AutoImporter>(new WatchedFolderImporter(
        this, importerTexts(), [] { return handHistoryFolders(); },
        [] { return SmartPointer<HandHistory>(new FullTiltHandHistory()); }));
}

wxWindow* FullTiltInterface::getConfiguration(wxWindow*)
{
    return nullptr;
}

// ---- Multi-entry reports -------------------------------------------------------------------------

bool FullTiltInterface::isReportPath(const wxString& path)
{
    // The ending alone decides here. A text file without "^" cells does no harm: its second fields
    // are empty, so numberMultiEntryRows changes nothing and the file is not rewritten.
    if (path.EndsWith("tmp"))
        return true;
    // The workbook conversion writes "<workbook>.xls" followed by six random characters.
    const wxString name = wxFileName(path).GetFullName();
    // Ten is the four characters of ".xls" plus the six random ones, and the name must have at
    // least one more in front. For "report.xlsAb12Cd" (16 characters) Mid(6, 4) gives ".xls".
    return name.length() > 10 && name.Mid(name.length() - 10, 4).Lower() == ".xls";
}

namespace
{
// The text between the first and the second "^".
wxString secondField(const wxString& line)
{
    // Without any "^" the field is empty; with just one it runs to the end of the line.
    const size_t first = line.find('^');
    if (first == wxString::npos)
        return wxString();
    const size_t second = line.find('^', first + 1);
    return second == wxString::npos ? line.Mid(first + 1) : line.Mid(first + 1, second - first - 1);
}

// The field after the second one (the tournament's name).
wxString thirdField(const wxString& line)
{
    const size_t first = line.find('^');
    const size_t second = first == wxString::npos ? wxString::npos : line.find('^', first + 1);
    if (second == wxString::npos)
        return wxString();
    const size_t third = line.find('^', second + 1);
    return third == wxString::npos ? line.Mid(second + 1) : line.Mid(second + 1, third - second - 1);
}

// Gives -1 when the field is not a number as a whole, so "123456789E1" and column titles fall
// below the limit numberMultiEntryRows tests against.
long long numberOf(const wxString& field)
{
    long long value = 0;
    return field.ToLongLong(&value) ? value : -1;
}
}

// Gives the rows that share a tournament number the suffixes E1, E2 and so on, in file order, and
// returns whether a line changed. Rows with an "E" in the number cell are passed over, so a second
// run over its own result changes nothing and the file is not written again.
bool FullTiltInterface::numberMultiEntryRows(std::vector<wxString>& lines)
{
    bool changed = false;
    // The first three lines are never numbered. This check also keeps size() - 1 below from
    // wrapping round on an empty list.
    if (lines.size() < 4)
        return false;
    // Going upwards, the first row met with a given number is its last occurrence, so the inner
    // loop up to that row covers the whole group at once. With one number in rows 3, 5 and 8, row
    // 8 turns them into E1, E2 and E3; rows 5 and 3 are then skipped for their "E".
    for (size_t at = lines.size() - 1; at >= 3; --at)
    {
        const wxString field = secondField(lines[at]);
        if (field.empty() || field.Contains("E"))
            continue;
        const long long number = numberOf(field);
        if (number <= 1000000)
            continue;
        int counter = 0;
        for (size_t row = 3; row <= at; ++row)
        {
            wxString& line = lines[row];
            const wxString name = thirdField(line);
            if (numberOf(secondField(line)) != number || secondField(line).Contains("E") || name.empty())
                continue;
            // Reaching the starting row with nothing counted means that no earlier row was
            // numbered for it; a single entry keeps its plain number and name.
            if (counter == 0 && row == at)
                break; // the number occurs only once
            const wxString before = line;
            if (!name.Contains("Multi-Entry") && !line.Contains("Multi-Entry"))
            {
                // "Daily (Turbo)" becomes "Daily (Turbo, Multi-Entry)", and "Daily" becomes "Daily
                // (Multi-Entry)". The test above keeps a row that already has the mark from
                // getting it twice.
                const wxString marked = name.Contains(")") ? wxReplace(name, ")", ", Multi-Entry)") : name + " (Multi-Entry)";
                line = wxReplace(line, name, marked);
            }
            // The "^" on both sides limits the change to a whole cell, so the same digits inside a
            // longer cell stay untouched. The closing "^" is there, since a row without a third
            // field was skipped above.
            line = wxReplace(line, "^" + field + "^", "^" + field + wxString::Format("E%d", counter + 1) + "^");
            ++counter;
            changed = changed || line != before;
        }
    }
    return changed;
}

// Returns true only when the file was replaced; false covers both a failure and a report with
// nothing to number.
bool FullTiltInterface::rewriteReport(const wxString& path)
{
    std::ifstream in(static_cast<const char*>(path.fn_str()), std::ios::binary);
    if (!in)
        return false;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return false;
    // Closed before the rename at the end, because Windows may refuse to replace a file that is
    // still open.
    in.close();
    // The report's own encoding: UTF-16 LE by its mark, UTF-8 (with or without its mark),
    // as the workbook conversion writes it.
    enum class Form { utf8, utf8Mark, utf16 } form = Form::utf8;
    wxString text;
    if (bytes.size() >= 2 && bytes.compare(0, 2, "\xFF\xFE") == 0)
    {
        form = Form::utf16;
        wxMBConvUTF16LE conv;
        // The mark is cut off here so that it does not become part of the first cell; it is put
        // back when the text is encoded again.
        text = wxString(bytes.data() + 2, conv, bytes.size() - 2);
    }
    else if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
    {
        form = Form::utf8Mark;
        text = wxString::FromUTF8(bytes.data() + 3, bytes.size() - 3);
    }
    else
        text = wxString::FromUTF8(bytes.data(), bytes.size());
    if (text.empty())
        return false; // nothing read, or not readable as text: the file stays as it is
    std::vector<wxString> lines;
    // Blank lines and carriage returns are dropped, so the row positions in numberMultiEntryRows
    // count non-blank lines. A rewritten report therefore has plain "\n" endings and no blank
    // lines.
    for (wxString line : wxTokenize(text, "\n", false))
    {
        if (line.EndsWith("\r"))
            line.RemoveLast();
        if (!line.empty())
            lines.push_back(line);
    }
    if (!numberMultiEntryRows(lines))
        return false;
    wxString joined;
    for (const wxString& line : lines)
        joined += line + "\n";
    std::string out;
    if (form == Form::utf16)
    {
        wxMBConvUTF16LE conv;
        const wxCharBuffer encoded = joined.mb_str(conv);
        // The length is passed explicitly because UTF-16 text contains zero bytes, at which a
        // plain C string would end.
        out = "\xFF\xFE" + std::string(encoded.data(), encoded.length());
    }
    else
    {
        const wxScopedCharBuffer encoded = joined.utf8_str();
        out = (form == Form::utf8Mark ? std::string("\xEF\xBB\xBF") : std::string()) +
              std::string(encoded.data(), encoded.length());
    }
    // Written beside the report and renamed over it, so that a failure leaves it whole.
    const wxString temporary = wxFileName::CreateTempFileName(path + ".");
    if (temporary.empty())
        return false;
    bool ok = false;
    {
        std::ofstream file(static_cast<const char*>(temporary.fn_str()), std::ios::binary | std::ios::trunc);
        file.write(out.data(), static_cast<std::streamsize>(out.size()));
        // Buffered bytes may reach the disk only on closing, so the failure test comes after it.
        // The file must also be closed before it can be renamed.
        file.close();
        ok = !file.fail();
    }
    if (ok)
        ok = wxRenameFile(temporary, path, true);
    if (!ok)
    {
        // CreateTempFileName has already created the file, so it would be left beside the report
        // after a failed write or rename.
        wxRemoveFile(temporary);
        logMessage("Full Tilt", "Unable to number the multi-entry rows of " + path);
    }
    return ok;
}

void FullTiltInterface::initFile(const wxString& path)
{
    // The result is not needed: if nothing was rewritten, the report is still there in its earlier
    // form.
    if (isReportPath(path))
        rewriteReport(path);
}

bool FullTiltInterface::allowAutoTreatAs(bool tournament)
{
    return tournament;
}

// Brings the entries of one tournament back to their common number: "123456789E2" gives
// "123456789". A number without "E" is returned unchanged.
wxString FullTiltInterface::fixGenericTourneyNum(const wxString& number, const wxDateTime&, int)
{
    const size_t e = number.find('E');
    return e == wxString::npos ? number : number.Mid(0, e);
}

wxString FullTiltInterface::getSiteLaunchEXEName(wxString)
{
    return "FullTiltPoker.exe";
}

wxString FullTiltInterface::getActiveHero()
{
    return wxString();
}

bool FullTiltInterface::isLobbyOpen()
{
    // Matches by the start of the title, so any window whose title begins with "Full Tilt" counts,
    // not just the lobby.
    return WindowManager::findWindow(wxString(), "Full Tilt", WindowManager::MATCH_STARTS_WITH) != 0;
}

bool FullTiltInterface::canOpenTable(int)
{
    return true;
}

void FullTiltInterface::getDefaultLaunch(Array<wxString>& names, Array<wxString>& commands)
{
    const wxString application = FullTiltOptions::getExecutable();
    if (application.empty())
        return;
    // Name and command are added as a pair, so that the same index in both lists belongs to the
    // same program.
    names.add("Full Tilt");
    commands.add(application);
}

bool FullTiltInterface::ignoreStatColorConditions()
{
    return true;
}

// The text shown with the folder setting, empty when there is nothing to report. The missing
// program is tested first, since asking for a folder makes no sense without it. It judges the
// detected folder, so the note can appear even when the user has chosen another one by hand.
wxString FullTiltInterface::folderNote()
{
    if (FullTiltOptions::getExecutable().empty())
        return "Full Tilt does not appear to be installed.";
    const wxString folder = FullTiltOptions::detectHandHistoryDirectory();
    if (folder.empty() || !wxFileName::DirExists(folder))
        return "Velvane was unable to detect the Full Tilt hand history directory.  Please make sure that Full Tilt is "
               "configured to save hand histories to your local computer and then browse to and select the hand history "
               "directory where Full Tilt is saving your hands.";
    return wxString();
}

vnSiteConfigPreferredSeat* FullTiltInterface::getConfigPreferredSeat(SlotContainer& slots)
{
    struct Size
    {
        int seats;
        std::vector<wxPoint> points;
    };
    // Each entry has as many points as seats, running clockwise from the upper right. A new size
    // needs its full set of points and a picture whose name carries the same number.
    static const std::vector<Size> sizes = {
        {9, {{319, 7}, {417, 53}, {425, 170}, {328, 211}, {227, 210}, {123, 212}, {19, 170}, {23, 53}, {128, 7}}},
        {8, {{316, 9}, {417, 58}, {417, 175}, {287, 214}, {156, 214}, {23, 175}, {24, 58}, {127, 9}}},
        {6, {{319, 5}, {434, 122}, {299, 214}, {152, 215}, {6, 122}, {129, 5}}},
        {5, {{319, 5}, {434, 122}, {225, 214}, {6, 122}, {129, 5}}},
        {4, {{313, 4}, {314, 214}, {127, 215}, {127, 5}}},
        {2, {{435, 120}, {5, 120}}},
    };
    // These four lists run in parallel: index 0 holds the nine-seat table's size, stored seat,
    // picture and points in turn, so each pass of the loop must add to all of them.
    Array<int> tableSizes;
    Array<int> seats;
    Array<wxString> pictures;
    Array<Array<wxPoint>> layout;
    for (const Size& size : sizes)
    {
        tableSizes.add(size.seats);
        seats.add(FullTiltOptions::preferredSeat(size.seats));
        pictures.add(wxString::Format("Sites/PokerStars/PrefSeatCfg-PokerStars-%dm.png", size.seats));
        Array<wxPoint> points;
        for (const wxPoint& point : size.points)
            points.add(point);
        layout.add(points);
    }
    vnSiteConfigPreferredSeat* seat =
        new vnSiteConfigPreferredSeat(this, tableSizes, seats, pictures, layout, wxSize(58, 58), wxString());
    // Stores a new choice as soon as the control signals it; the connection goes into the caller's
    // slots.
    slots.addSlot(seat->sigChanged.connect(new Slot_2_Func<int, int>(&seat->sigChanged, &storeSeat)));
    return seat;
}

// Builds two pages, the folder on the first and the seating settings on the second. The current
// values and the folder note are read at this moment, while later changes go straight to the
// options through the connected slots.
Array<SmartPointer<vnSiteConfigContainer>> FullTiltInterface::getConfigContainers(SlotContainer& slots)
{
    vnSiteConfigDirectory* folder = new vnSiteConfigDirectory(this, FullTiltOptions::handHistoryDirectory(), folderNote(),
                                                              &FullTiltOptions::detectHandHistoryDirectory);
    slots.addSlot(folder->sigChanged.connect(new Slot_1_Func<const wxString&>(&folder->sigChanged, &storeFolder)));
    vnSiteConfigBoolean* autoCenter =
        new vnSiteConfigBoolean(this, "Full Tilt Auto Center", "Does Full Tilt place you at the bottom seat each time you play?",
                                FullTiltOptions::autoCenterEnabled());
    slots.addSlot(autoCenter->sigChanged.connect(new Slot_1_Func<bool>(&autoCenter->sigChanged, &storeAutoCenter)));
    Array<SmartPointer<vnSiteConfigContainer>> pages;
    pages.add(SmartPointer<vnSiteConfigContainer>(new vnSiteConfigContainer(vnSiteConfigItems({folder}))));
    // getConfigPreferredSeat connects its own change signal, so it gets the same slots and needs
    // no connection here.
    pages.add(SmartPointer<vnSiteConfigContainer>(
        new vnSiteConfigContainer(vnSiteConfigItems({autoCenter, getConfigPreferredSeat(slots)}))));
    return pages;
}
