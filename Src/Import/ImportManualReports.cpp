// What a manual import run tells the user: parser warnings and import errors (file-wide
// ones once per file), progress and totals, the line of each finished file, and the
// run's summary line after tournament detection.

#include <wx/msgdlg.h>

#include "Core/MessageBox.h"
#include "Core/StringFunctions.h"
#include "HandHistory/Input/HandHistory.h"
#include "HandHistory/Builder/HandHistoryDatabase.h"
#include "HandHistory/Input/HandHistoryFeeder.h"
#include "Import/ImportManual.h"
#include "Import/ImportManualInternal.h"
#include "Import/ImportManualWorkers.h"

// The words passed in bring their own leading space, so 1 gives "1 hand" and 0 or 2 give the
// plural form, "0 hands" or "2 hands".
wxString ImportManual::ImportManualFeeder::countText(int count, const wxString& one, const wxString& many)
{
    return wxFormatNumber(count, 0, true) + (count == 1 ? one : many);
}

// Builds the closing line from its arguments alone. For a complete run of 3 files with 2 taken, 5
// hands, 1 summary, no errors, 2 duplicates and 1 unrecognised file it reads "Import complete. 5
// hands and 1 summary in 2 files were imported. (0 errors, 2 duplicates, 1 unrecognized file)".
wxString ImportManual::ImportManualFeeder::summaryLine(bool interrupted, int fileCount, int taken, int hands,
                                                       int summaries, int errors, int duplicates, int unrecognised)
{
    const wxString h = countText(hands, " hand", " hands");
    const wxString s = countText(summaries, " summary", " summaries");
    const wxString e = countText(errors, " error", " errors");
    wxString d = countText(duplicates, " duplicate", " duplicates");
    // Unrecognised files are named only when there are some, and share the bracket with the
    // duplicates.
    if (unrecognised > 0)
        d += ", " + countText(unrecognised, " unrecognized file", " unrecognized files");
    wxString what;
    if (hands > 0 && summaries > 0)
        what = h + " and " + s;
    else if (hands > 0)
        what = h;
    else if (summaries > 0)
        what = s;
    else
        what = "No hands or summaries";
    // The verb follows the sum of both counts: one hand alone takes "was", while one hand and one
    // summary, or nothing at all, take "were".
    const wxString verb = hands + summaries == 1 ? "was" : "were";
    const wxString state = interrupted ? "interrupted" : "complete";
    if (fileCount >= 2)
        return "Import " + state + ". " + what + " in " + wxFormatNumber(taken, 0, true) + " files " + verb +
               " imported. (" + e + ", " + d + ")";
    return "Import " + state + ". " + what + " in 1 file " + verb + " imported. (" + e + ", " + d + ")";
}

wxString ImportManual::ImportManualFeeder::fileLine() const
{
    return "\t\t+ Complete (" + countText(handsFile, " hand", " hands") + ", " +
           countText(summariesFile, " summary", " summaries") + ", " + countText(errorsFile, " error", " errors") +
           ", " + countText(duplicatesFile, " duplicate", " duplicates") + ")";
}

// Detection comes before the summary line, so that line closes the run's output. A run that ended
// by itself drains the queue without asking; an interrupted one with tournaments still queued asks
// first, and any answer but Yes leaves them undetected.
void ImportManual::ImportManualFeeder::stopProcess(bool interrupted)
{
    if (interrupted && detectQueue.getCount() > 0)
    {
        const int answer = wxMessageBoxVN3("You have imported tournaments that still need to be auto-detected\n\nRun "
                                           "auto-detection now?",
                                           "Tourney Auto-Detection", wxYES_NO | wxICON_EXCLAMATION, nullptr, false,
                                           wxNO, 0, "&OK", "&Cancel", "&Yes", "&No");
        if (answer == wxYES && detectEnabled)
        {
            owner->stopDetection = 0;
            drainDetectQueue();
        }
    }
    else if (detectEnabled)
    {
        owner->stopDetection = 0;
        drainDetectQueue();
    }
    ImportManualStatus::info(summaryLine(interrupted, files.getCount(), filesTaken, handsTotal, summariesTotal,
                                         errorsTotal, duplicatesTotal, unrecognisedTotal));
}

// The percentage is sent only when its whole number changes: 50 of 300 KB is 16.67, sent as 16,
// and nothing more goes out until 17. The counts are sent on every call. With a total of zero the
// percentage is skipped, which also avoids dividing by zero.
void ImportManual::ImportManualFeeder::updateInfo()
{
    if (totalKB > 0)
    {
        const int percent = static_cast<int>(doneKB * 100.0 / static_cast<double>(totalKB));
        if (percent != lastPercent)
        {
            lastPercent = percent;
            ImportManualStatus::notify(StatusEvent::PERCENT, percent);
        }
    }
    ImportManualStatus::notify(StatusEvent::HAND_COUNT, handsTotal);
    ImportManualStatus::notify(StatusEvent::SUMMARY_COUNT, summariesTotal);
    ImportManualStatus::notify(StatusEvent::DUPLICATE_COUNT, duplicatesTotal);
}

bool ImportManual::ImportManualFeeder::fileWarningIsNew(const wxString& text)
{
    // The worker reading the current file owns its feeder: the job keeps the reading and
    // this question apart.
    if (currentJob)
        return currentJob->registerFileWarning(text);
    return !currentFeeder || currentFeeder->registerFileWarning(text);
}

// The marker at the start decides two things: whether a repeat is shown and whether the builder is
// reset. A file-wide warning resets it even when repeated, a non-critical one only the first time,
// and an unmarked one every time. Text emptied on the way is not reported.
void ImportManual::ImportManualFeeder::warn(wxString text, const SmartPointer<HandHistoryDatabase>& builder)
{
    if (text.StartsWith(vnFileWarningMarker))
    {
        text = text.Mid(vnFileWarningMarker.length());
        if (!fileWarningIsNew(text))
            text.Empty();
        if (builder)
            builder->reset(true, false, true, true);
    }
    else if (text.StartsWith(vnFileWarningNonCriticalMarker))
    {
        text = text.Mid(vnFileWarningNonCriticalMarker.length());
        if (fileWarningIsNew(text))
        {
            if (builder)
                builder->reset(true, false, true, true);
        }
        else
            text.Empty();
    }
    else if (builder)
        builder->reset(true, false, true, true);

    if (!text.IsEmpty())
        ImportManualStatus::warning(parserSite(), text + " " + progressText(),
                                    builder ? builder->history_escaped : wxString());
}

void ImportManual::ImportManualFeeder::err(wxString text, const SmartPointer<HandHistoryDatabase>&)
{
    // Here the marker may stand anywhere in the text. It is removed before the question, and the
    // file name is added only afterwards, so repeats are compared on the bare message.
    if (text.Contains(vnFileWarningMarker))
    {
        text = wxReplace(text, vnFileWarningMarker, wxString());
        if (!fileWarningIsNew(text))
            text.Empty();
    }
    // The writer's refusals come after the feeder has read on: the file alone says whose.
    if (!text.IsEmpty() && !currentFileName.IsEmpty())
        text += " (file " + currentFileName + ")";
    if (!text.IsEmpty())
        ImportManualStatus::error(parserSite(), text, wxString());
}
