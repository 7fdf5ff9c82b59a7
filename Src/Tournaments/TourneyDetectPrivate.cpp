// The user's own tournament structures: profile entries of the "Private" section of the
// rule files, which the ICM tools list, read and keep in the customised rule file.
#include "Core/FileFunctions.h"
#include "Core/Log.h"
#include "Core/Settings/Options.h"
#include "Core/StringFunctions.h"
#include "Database/Lookups/TourneyDetect.h"

namespace
{
// Finds, adds, replaces and removes profile entries by plain text search, without building a
// parsed tree. Reading takes entries from the rule text and the customised text, and the two prize
// methods split what follows an entry's opening tag. Changes go to sm_tdUserXML first, in memory,
// and then the whole text is written out by writeCustomised. The methods that touch the shared
// texts hold sm_siteDataCache_cs throughout, so a reader does not see a section half rebuilt.
const char* const kComponent = "TourneyDetect";
const wxString kLineEnd = "\r\n";

// Serves both for writing a section and for finding it again, so a section is found only if its
// tag has exactly this spelling, blanks and quotes included.
wxString openingTag(const wxString& section)
{
    return "<site name=\"" + section + "\">";
}

wxString customisedPath()
{
    return Options::getConfigDirectory() + "/TournamentDetectCustomized.cfg";
}

// The entries of the section's body, markers given back.
wxStringArray sectionEntries(const wxString& body)
{
    wxStringArray entries = vnTokenizeBetween(body, "<t ", "</t>", false);
    for (int i = 0; i < entries.getCount(); ++i)
        entries[i] = "<t " + entries[i] + "</t>";
    return entries;
}

wxString buildSection(const wxString& section, const wxStringArray& entries)
{
    wxString text = openingTag(section) + kLineEnd;
    for (int i = 0; i < entries.getCount(); ++i)
        text += entries[i] + kLineEnd;
    return text + "</site>";
}

// Writes the customised text; on failure the text in memory goes back to what the file
// holds, so that nothing is reported as kept that is gone at the next start.
bool writeCustomised(const wxString& before)
{
    // Both callers hold sm_siteDataCache_cs here; the write and the possible return to the old
    // text must stay under that one lock.
    if (wxWriteFile(customisedPath(), TourneyDetect::sm_tdUserXML))
        return true;
    logMessage(kComponent, "Unable to write: " + customisedPath());
    TourneyDetect::sm_tdUserXML = before;
    return false;
}

wxStringArray privateEntries(const wxString& text)
{
    // The start text has no closing quote, so a site name that merely begins with "Private" is
    // found too. The rest of the tag lands in front of the first entry, where the split on "<t "
    // passes over it.
    const wxString section = wxGetBetween(text, "<site name=\"Private", "</site>", 0, 0);
    return vnTokenizeBetween(section, "<t ", "</t>", false);
}

// Splits what follows the first ">" at the commas: an entry ending in ">50,30,20" gives 50, 30 and
// 20. Without a ">" there are no pieces.
wxStringArray prizePieces(const wxString& entry)
{
    const int at = entry.Find('>');
    if (at == wxNOT_FOUND)
        return wxStringArray();
    return wxTokenize(entry.Mid(static_cast<size_t>(at) + 1), ",", false);
}
} // namespace

int TourneyDetect::getPrivateProfiles(Array<wxString>& list, bool fromRuleFile, bool fromCustomised)
{
    wxStringArray collected;
    {
        std::lock_guard<std::recursive_mutex> lock(sm_siteDataCache_cs);
        if (fromRuleFile)
        {
            const wxStringArray entries = privateEntries(sm_tdXML);
            for (int i = 0; i < entries.getCount(); ++i)
                collected.add(entries[i]);
        }
        if (fromCustomised)
        {
            const wxStringArray entries = privateEntries(sm_tdUserXML);
            for (int i = 0; i < entries.getCount(); ++i)
                collected.add(entries[i]);
        }
    }
    for (int i = 0; i < collected.getCount(); ++i)
    {
        if (collected[i].Contains("NAME="))
            list.add(collected[i]);
    }
    // The count covers the whole list, including what the caller had in it before, because entries
    // are appended and the list is not cleared.
    return list.getCount();
}

bool TourneyDetect::getPrizesPcts(const wxString& entry, Array<double>& numbers)
{
    const wxStringArray pieces = prizePieces(entry);
    if (pieces.isEmpty())
        return false;
    // Replaced only once there are pieces, so on a false return the caller's numbers stay as they
    // were; getPrizesStrings empties its list in that case.
    numbers = Array<double>();
    for (int i = 0; i < pieces.getCount(); ++i)
    {
        wxString piece = pieces[i];
        if (piece.EndsWith("%"))
            piece.Replace("%", wxString());
        numbers.add(wxGetAsDouble(piece, 0));
    }
    return true;
}

bool TourneyDetect::getPrizesStrings(const wxString& entry, Array<wxString>& prizes)
{
    const wxStringArray pieces = prizePieces(entry);
    prizes = Array<wxString>();
    for (int i = 0; i < pieces.getCount(); ++i)
        prizes.add(pieces[i]);
    return !prizes.isEmpty();
}

bool TourneyDetect::updateUserXMLFile(const wxString& section, const wxString& line)
{
    std::lock_guard<std::recursive_mutex> lock(sm_siteDataCache_cs);
    const wxString before = sm_tdUserXML;
    if (sm_tdUserXML.empty())
    {
        sm_tdUserXML = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + kLineEnd + openingTag(section) + kLineEnd + line +
                       kLineEnd + "</site>";
        return writeCustomised(before);
    }
    const wxString name = getToken(line, "NAME", wxString());
    const wxString tag = openingTag(section);
    if (sm_tdUserXML.Find(tag) == wxNOT_FOUND)
    {
        // No section of that name yet: it is added at the end.
        if (!sm_tdUserXML.EndsWith("\n"))
            sm_tdUserXML += kLineEnd;
        sm_tdUserXML += tag + kLineEnd + line + kLineEnd + "</site>";
        return writeCustomised(before);
    }
    const wxString body = wxGetBetween(sm_tdUserXML, tag, "</site>", 0, 0);
    wxStringArray entries = sectionEntries(body);
    bool matched = false;
    for (int i = 0; i < entries.getCount(); ++i)
    {
        // The name is the key of an entry: each entry carrying it is overwritten in place, which
        // keeps its position, and a new name goes to the end.
        if (getToken(entries[i], "NAME", wxString()) == name)
        {
            entries[i] = line;
            matched = true;
        }
    }
    if (!matched)
        entries.add(line);
    // The body was cut from this same text, so tag, body and end tag joined again match it exactly
    // and the rebuilt section takes its place.
    sm_tdUserXML.Replace(tag + body + "</site>", buildSection(section, entries));
    return writeCustomised(before);
}

bool TourneyDetect::removeNamedLineUserXMLFile(const wxString& section, const wxString& profileName)
{
    std::lock_guard<std::recursive_mutex> lock(sm_siteDataCache_cs);
    const wxString tag = openingTag(section);
    const wxString body = wxGetBetween(sm_tdUserXML, tag, "</site>", 0, 0);
    wxStringArray entries = sectionEntries(body);
    if (entries.isEmpty())
        return false;
    bool removed = false;
    // Runs from the end so that removing an entry does not shift the ones still to be looked at.
    for (int i = entries.getCount() - 1; i >= 0; --i)
    {
        if (getToken(entries[i], "NAME", wxString()) == profileName)
        {
            entries.removeAt(i);
            removed = true;
        }
    }
    // With no entry of that name, neither the text nor the file is touched.
    if (!removed)
        return false;
    const wxString before = sm_tdUserXML;
    sm_tdUserXML.Replace(tag + body + "</site>", buildSection(section, entries));
    return writeCustomised(before);
}
