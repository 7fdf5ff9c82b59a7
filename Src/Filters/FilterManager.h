#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>

#include <wx/string.h>

#include "Core/Array.h"
#include "Core/Signals.h"

class Filter;
class wxSerialize;

// The store of filter definitions: per section ("Cash", "Tournament") the named filters a
// Filter entry may name, each with its description, its SQL template, the kind of control
// that edits its values and that control's data; beside them the display layouts in
// which the filter-layout editor arranges the definitions.
//
// Files, in the data folder's "Filters" folder: "FilterDefinitions.vn4" (the program's
// serialisation container, version 1013) is the store; when it is missing the shipped
// "FilterDefinitions.xml" is read once (its templates written with the macros that
// expandTemplate resolves) and the definitions file is written from it; later starts add
// the XML's definitions whose section and name the file lacks (a newer program's). Every save by the
// user also exports the definitions to the XML file, templates expanded. Both files are
// written to a temporary file beside them and renamed over the old one.
//
// Definitions read from a file are protected; unprotected ones (addFilter with the flag
// clear) live in memory only. Lookups search the stored definitions first, then the
// unprotected ones, and take the first whose section and name match exactly.
//
// Threading: every member takes the store's recursive lock, so queries on worker threads
// may look templates up while the editor changes definitions on the GUI thread. Results
// are copies.
class FilterManager
{
public:
    // One definition.
    struct st_filter
    {
        wxString game; // the section
        wxString name;
        wxString desc;
        // A boolean SQL condition with placeholders ("{int...}", "{dbl...}", "{date...}",
        // "{time...}", "{str...}"); several conditions are separated by "|".
        wxString filter;
        int32_t type = 0; // the control kind, see getFilterTypeEnum
        wxString comments; // the control's data, a list separated by "|"
        bool isProtected = false;
    };

    // One group of a display layout.
    struct st_filter_display
    {
        wxString name;
        int32_t kind = 0; // 0 drop-down, 1 static box, 2 horizontal
        int32_t columns = 0;
        Array<wxString> filters;
        Array<st_filter_display> groups;
    };

    // One display layout.
    struct st_filter_disp
    {
        wxString key;
        st_filter_display display;
    };

    // The version of the definitions file this program writes and the oldest layouts of
    // its content: 1012 added the display block, 1013 the type and its data.
    static constexpr int kFileVersion = 1013;

    FilterManager() = default;
    FilterManager(const FilterManager&) = delete;
    FilterManager& operator=(const FilterManager&) = delete;

    // The program's store, created on first use.
    static FilterManager* inst();
    // "Cash", "Tournament".
    static Array<wxString> getSections();

    // Reads the definitions file, or the XML file when it is missing (see the class
    // comment). The flag has no effect.
    void loadFilters(bool unused = false);
    // Writes the definitions file, and, unless the call comes from loading, the XML export.
    void saveFilters(bool fromLoading);
    // Copies the file once to its backup name: every ".vn4" becomes ".<version>.vn4.backup".
    static void backupFile(const wxString& path, int version);

    // The data folder's "Filters" folder and the two files in it.
    static wxString definitionsFile();
    static wxString xmlFile();

    // The section's definition names: the stored ones in order, then the unprotected ones.
    Array<wxString> getFilters(const wxString& section);
    // Of the first matching definition; the empty text, 0 or false when none matches.
    wxString getFilterDescription(const wxString& section, const wxString& name);
    int32_t getFilterType(const wxString& section, const wxString& name);
    wxString getFilterData(const wxString& section, const wxString& name);
    bool getFilterProtected(const wxString& section, const wxString& name);

    // Adds a definition, or updates the one of that section and name in the list the flag
    // chooses (stored when protected, else unprotected). Nothing is written until
    // saveFilters.
    void addFilter(const wxString& section, const wxString& name, const wxString& description,
                   const wxString& filterTemplate, int32_t type, const wxString& data, bool isProtected);
    // Removes the first matching unprotected definition, or else the first stored one.
    void remFilter(const wxString& section, const wxString& name);

    // Stores the layout under the key (a copy that shares nothing with the caller's).
    void setFilterDisplay(const wxString& key, const st_filter_display& display);
    // Copies the key's layout into `display`; leaves it untouched when the key has none.
    void getFilterDisplay(const wxString& key, st_filter_display& display);

    // The template of the first matching definition; when none matches, a name that
    // starts with "@" (a literal condition) itself, otherwise the empty text.
    wxString getFilterExpr(const wxString& section, const wxString& name);
    // A definition of that section and name exists (a "@" name is not a definition).
    bool hasFilter(const wxString& section, const wxString& name);
    // Whether the active database accepts the template as a boolean condition: each
    // "|" piece, its placeholders replaced by test values, is selected from the tables it
    // names "WHERE 1=2" and must give a bool column. The check runs as one statement in a
    // read-only transaction that is rolled back, so a template can neither run a second
    // statement nor change anything.
    bool validFilterExpr(const wxString& section, const wxString& filterTemplate);
    // The statement validFilterExpr runs for one piece of a template.
    static wxString buildTestQuery(const wxString& piece);

    // "Toggle" 1, "Date Range" 2, "Time Range" 3, "Text Box" 4, "Spinner(s)" 5,
    // "SpinnerDouble" 6, "SpinnerDouble-Between" 7, "Hand Range" 8; any other text 0.
    static int32_t getFilterTypeEnum(const wxString& name);
    // The name of a type number; "Unknown" outside 1 to 8.
    static wxString getFilterTypeName(int32_t type);

    // Reads the XML definitions file and appends its definitions (templates expanded,
    // protected) to the array.
    void serializeFilters(const wxString& xmlPath, Array<st_filter>& filters);
    // Writes the stored definitions to the XML file.
    void saveFiltersAsXml();
    // One expansion of the first "ppREPLACE(subject#search#replacement)" of the text
    // (the innermost first when they nest).
    static wxString processReplace(const wxString& text);
    // Expands the macros of one template (macros maps names to definitions, and gains an
    // empty one for every name used but not defined). False, with the template as far as
    // it got, when a pass cannot advance (a call without its closing parenthesis or its
    // "#" parts, a macro that calls itself).
    static bool expandTemplate(wxString& text, const wxString& game, std::map<wxString, wxString>& macros);

    // ---- Quick filters (FilterManagerQuick.cpp) ----
    //
    // Filters the user saved by name, per section, kept in insertion order and written
    // after every change to "QuickFilters.vn4" in the user's data folder: one line per
    // record, section ";" name TAB text-form "\n", the whole as UTF-8, XORed with the
    // quick-filter key (setting Security/QuickFilterKey) and Base64-encoded, with no line
    // end. The exchange file (".vn4qf") is one such line behind "QUICKFILTER:", scrambled
    // the same way. The file is read only by getQuickFilters, and only while no record is
    // in memory. Section and name compare exactly. GUI thread only: the list has no lock.
    struct st_quick_filter
    {
        wxString section;
        wxString name;
        wxString text;
    };

    // Asked before an imported quick filter that holds literal SQL conditions (entries
    // whose name starts with "@") is stored: the file's section and name and the
    // conditions; true stores it.
    using LiteralConfirm =
        std::function<bool(const wxString& section, const wxString& name, const Array<wxString>& conditions)>;

    static const char* const defaultQuickFilterKey;
    static wxString quickFilterKey();
    static wxString quickFiltersFile();

    // The section's names in list order; loads the file first while the list is empty.
    Array<wxString> getQuickFilters(const wxString& section);
    // Replaces the record's text or appends a record, emits quickFilterUpdated, writes.
    void setQuickFilter(const wxString& section, const wxString& name, const Filter& filter);
    // Writes the whole list through a temporary file renamed over the old one; a failed
    // write keeps the list in memory, is logged and shown to the user, and gives false.
    bool saveQuickFilters();
    // The stored text form; empty when there is no such record.
    wxString getQuickFilter(const wxString& section, const wxString& name);
    // Rebuilds the filter from the record; leaves it untouched when there is none.
    void loadQuickFilter(const wxString& section, const wxString& name, Filter& filter);
    // Removes the first such record, writes, emits; nothing at all without a record.
    void removeQuickFilter(const wxString& section, const wxString& name);
    bool hasQuickFilter(const wxString& section, const wxString& name);
    // Adds the quick filter of an exchange file under its own section, its name made
    // unique with " 1", " 2", ...; section and name report where it went. A file whose
    // filter holds literal conditions is stored only when `confirm` approves them (no
    // confirm refuses it); a refusal by the user gives false with an empty error.
    bool importQuickFilter(const wxString& path, wxString& section, wxString& name, wxString& error,
                           const LiteralConfirm& confirm = LiteralConfirm());
    bool exportQuickFilter(const wxString& section, const wxString& name, const wxString& path, wxString& error);
    // The literal conditions of a filter's text form, without their "@", depth first.
    static Array<wxString> literalConditions(const wxString& text);

    // Emitted with section and name after a quick filter was added, replaced, removed or
    // imported.
    Signal_2<const wxString&, const wxString&> quickFilterUpdated;

    // The blocks of the definitions file, read or written in the stream's direction.
    static void serializeFilters(wxSerialize& stream, Array<st_filter>& filters, bool withTypes);
    // Adds the definitions of the XML file whose section and name the store lacks; true
    // when any was added.
    bool addDefinitionsMissingFrom(const wxString& xmlPath);
    static void serializeFilterDisplays(wxSerialize& stream, Array<st_filter_disp>& displays);
    static void serializeFilterDisplay(wxSerialize& stream, st_filter_display& display);

private:
    // Loads when nothing is stored yet; called with the lock held.
    void ensureLoaded();
    const st_filter* find(const wxString& section, const wxString& name) const;

    std::recursive_mutex m_lock;
    Array<st_filter> m_filters;
    Array<st_filter> m_unprotectedFilters;
    Array<st_filter_disp> m_displays;
    bool m_loaded = false;
    Array<st_quick_filter> m_quickFilters;
};
