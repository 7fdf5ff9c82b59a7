// The quick filters of FilterManager: the list in memory, its scrambled file and the
// exchange file that carries one quick filter to another user.

#include "Filters/FilterManager.h"

#include <wx/filename.h>

#include "Core/Buffer.h"
#include "Core/Digests.h"
#include "Core/FileFunctions.h"
#include "Core/Log.h"
#include "Core/MessageBox.h"
#include "Core/Settings/Options.h"
#include "Core/StringFunctions.h"
#include "Filters/Filter.h"

// The fallback that quickFilterKey() returns when the option holds no key of its own.
const char* const FilterManager::defaultQuickFilterKey = "Qf7Lm2Xw9RbT4nZc8VyK";

namespace
{
const char* const kComponent = "FilterManager";
const char* const kErrorComponent = "FilterManager (Error)";
// Stands at the head of the plain text, so it can be tested only after an exchange file is
// unscrambled. The user's own file does not carry it.
const char* const kExchangeMarker = "QUICKFILTER:";

// parseLine splits at the first semicolon and the first tab, so a section may hold neither and a
// name no tab, while the filter text may hold both. A line break in a part would cut the record in
// two.
wxString recordLine(const FilterManager::st_quick_filter& record)
{
    return record.section + ";" + record.name + "\t" + record.text + "\n";
}

// The file forms: UTF-8, XOR with the key, Base64. The XOR of nothing is nothing, so an
// empty plain text gives an empty file.
wxString scramble(const wxString& plain)
{
    return vnxBase64Encode(wxEncryptXOR(Buffer(plain), FilterManager::quickFilterKey()));
}

wxString unscramble(const wxString& stored)
{
    return wxDecryptXOR(vnxBase64Decode(stored), FilterManager::quickFilterKey()).toString();
}

// Lines split at carriage returns and line feeds, empty ones dropped, so files with
// "\r\n" line ends read the same.
wxStringArray recordLines(const wxString& plain)
{
    return wxTokenize(plain, "\r\n", false);
}

// A line never fails: whatever part is missing stays empty.
FilterManager::st_quick_filter parseLine(const wxString& line)
{
    FilterManager::st_quick_filter record;
    // "Cash;Steal\tBEG" has its semicolon at 4 and its tab at 10: the section is the first 4
    // characters, the name the 10 - 4 - 1 = 5 after the semicolon, the text what follows the tab.
    const int semicolon = line.Find(';');
    const int tab = line.Find('\t');
    if (semicolon != wxNOT_FOUND)
    {
        record.section = line.Left(semicolon);
        const int nameEnd = line.find('\t', semicolon + 1);
        if (nameEnd != static_cast<int>(wxString::npos))
            record.name = line.Mid(semicolon + 1, nameEnd - semicolon - 1);
    }
    if (tab != wxNOT_FOUND)
        record.text = line.Mid(tab + 1);
    return record;
}

// Gathers the names that begin with "@", without that sign, a group's own entries before those of
// its children. The enabled state is not looked at, so a switched-off literal is listed too.
void collectLiterals(const Filter::group& group, Array<wxString>& out)
{
    for (const Filter::info& entry : group.filters)
        if (entry.name.StartsWith("@"))
            out.add(entry.name.Mid(1));
    for (const Filter::group& child : group.groups)
        collectLiterals(child, out);
}

wxString exportError(const wxString& section, const wxString& name, const wxString& reason)
{
    return "Unable to export '" + section + "' quick filter '" + name + "'.  Reason: " + reason;
}
} // namespace

// Asked anew on each scramble and unscramble. A file reads back only under the key it was written
// with, so changing the option cuts off existing files, exchange files included.
wxString FilterManager::quickFilterKey()
{
    return Options::getString("Security", "QuickFilterKey", defaultQuickFilterKey);
}

wxString FilterManager::quickFiltersFile()
{
    return Options::getUserDataDirectory() + wxFILE_SEP_PATH + "QuickFilters.vn4";
}

// Fills the list from the file while it is empty, then picks the section's names in stored order.
// The other methods here work on the list as it stands, so they see stored filters only once it
// has been filled.
Array<wxString> FilterManager::getQuickFilters(const wxString& section)
{
    if (m_quickFilters.isEmpty())
    {
        const wxString stored = wxReadFile(quickFiltersFile());
        if (!stored.empty())
            for (const wxString& line : recordLines(unscramble(stored)))
                m_quickFilters.add(parseLine(line));
    }
    Array<wxString> names;
    for (const st_quick_filter& record : m_quickFilters)
        if (record.section == section)
            names.add(record.name);
    return names;
}

// Replaces the text in place when the section already holds the name, otherwise appends a record.
// Listeners are told before the file is written, so they must take the new state from the list and
// not from the file.
void FilterManager::setQuickFilter(const wxString& section, const wxString& name, const Filter& filter)
{
    const wxString text = filter.save();
    bool found = false;
    for (st_quick_filter& record : m_quickFilters)
        if (record.section == section && record.name == name)
        {
            record.text = text;
            found = true;
            break;
        }
    if (!found)
        m_quickFilters.add(st_quick_filter{section, name, text});
    quickFilterUpdated.emit(section, name);
    saveQuickFilters();
}

// Rewrites the whole file from the list, not just the changed record. The callers in this file
// drop the result, so the box below is what tells the user of a failure.
bool FilterManager::saveQuickFilters()
{
    wxString plain;
    for (const st_quick_filter& record : m_quickFilters)
        plain += recordLine(record);
    const wxString path = quickFiltersFile();
    // Written beside the file and renamed over it: a crash or a full disk mid-write must
    // not take every quick filter with it.
    if (wxWriteFile(path, scramble(plain)))
        return true;
    logMessage(kErrorComponent, "Unable to write the quick filters: " + path);
    wxMessageBoxVN3("Unable to save the quick filters to:\n\n" + path +
                        "\n\nThe change is kept until Velvane 4 is closed, but it is not stored.",
                    "Unable to Save Quick Filters", wxOK | wxICON_ERROR, nullptr, false, wxOK, 0, "&OK", "&Cancel",
                    "&Yes", "&No");
    return false;
}

// An empty result means no such record or one with an empty text; hasQuickFilter tells the two
// apart.
wxString FilterManager::getQuickFilter(const wxString& section, const wxString& name)
{
    for (const st_quick_filter& record : m_quickFilters)
        if (record.section == section && record.name == name)
            return record.text;
    return wxString();
}

// Leaves the filter untouched when no record matches.
void FilterManager::loadQuickFilter(const wxString& section, const wxString& name, Filter& filter)
{
    for (const st_quick_filter& record : m_quickFilters)
        if (record.section == section && record.name == name)
        {
            filter.load(record.text);
            return;
        }
}

// An unknown name changes nothing: no save and no signal. Here the save comes before the signal,
// the reverse of setQuickFilter.
void FilterManager::removeQuickFilter(const wxString& section, const wxString& name)
{
    for (int i = 0; i < m_quickFilters.getCount(); ++i)
        if (m_quickFilters[i].section == section && m_quickFilters[i].name == name)
        {
            m_quickFilters.removeAt(i);
            saveQuickFilters();
            quickFilterUpdated.emit(section, name);
            return;
        }
}

bool FilterManager::hasQuickFilter(const wxString& section, const wxString& name)
{
    for (const st_quick_filter& record : m_quickFilters)
        if (record.section == section && record.name == name)
            return true;
    return false;
}

// Parses the text with Filter instead of searching it, so literals in nested groups are found as
// well.
Array<wxString> FilterManager::literalConditions(const wxString& text)
{
    Filter filter;
    filter.load(text);
    Filter::group root;
    filter.getFilters(root);
    Array<wxString> out;
    collectLiterals(root, out);
    return out;
}

// Works in steps that each may refuse: read, marker, first line, literals. The list, section and
// name are touched only after the last of them, so a false result leaves all three as they were.
bool FilterManager::importQuickFilter(const wxString& path, wxString& section, wxString& name, wxString& error,
                                      const LiteralConfirm& confirm)
{
    const wxString stored = wxReadFile(path);
    if (stored.empty())
    {
        error = "Unable to open file for reading.";
        return false;
    }
    const wxString plain = unscramble(stored);
    if (!plain.StartsWith(kExchangeMarker))
    {
        error = "Invalid quick filter file.";
        return false;
    }
    const wxStringArray lines = recordLines(plain.Mid(wxStrlen(kExchangeMarker)));
    if (lines.isEmpty())
    {
        error = "File contained no quick filters.";
        return false;
    }
    // Just the first record is taken; further lines are ignored.
    st_quick_filter record = parseLine(lines[0]);

    // A literal condition is SQL that every query of the section would run: the user sees
    // what the file brings before it is stored.
    const Array<wxString> literals = literalConditions(record.text);
    if (!literals.isEmpty())
    {
        if (!confirm)
        {
            error = "The quick filter holds SQL conditions of its own, which were not confirmed.";
            return false;
        }
        if (!confirm(record.section, record.name, literals))
        {
            logMessage(kComponent, "Quick filter import declined (literal conditions): " + path);
            // An empty error marks the user's own refusal, so the caller can tell it from a
            // failure.
            error = wxString();
            return false;
        }
    }

    // An existing filter is not overwritten: with "Steal" and "Steal 1" present the import becomes
    // "Steal 2". The counter is put after the original name each time, so numbers do not pile up.
    wxString candidate = record.name;
    for (int counter = 1; hasQuickFilter(record.section, candidate); ++counter)
        candidate = record.name + wxString::Format(" %d", counter);
    record.name = candidate;
    m_quickFilters.add(record);
    section = record.section;
    name = record.name;
    quickFilterUpdated.emit(section, name);
    saveQuickFilters();
    return true;
}

// Writes the record as the list holds it, scrambled with the same key as the main file.
bool FilterManager::exportQuickFilter(const wxString& section, const wxString& name, const wxString& path,
                                      wxString& error)
{
    for (const st_quick_filter& record : m_quickFilters)
        if (record.section == section && record.name == name)
        {
            if (!wxWriteFile(path, scramble(kExchangeMarker + recordLine(record))))
            {
                error = exportError(section, name, "Unable to open file for writing.");
                return false;
            }
            return true;
        }
    error = exportError(section, name, "Filter not found.");
    return false;
}
