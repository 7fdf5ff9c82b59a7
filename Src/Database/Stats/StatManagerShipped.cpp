// The shipped catalogue's source text read into sections and written as the built-in
// definition files.
#include "Database/Stats/StatManagerShipped.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include <wx/mstream.h>

#include "Core/FileFunctions.h"
#include "Core/Serialize.h"
#include "Database/Stats/StatManagerFilesInternal.h"

namespace
{
using Section = StatManager::st_section;

// Tells field() which list of the target section the reader's index points into. It changes
// together with that index in header().
enum class Kind
{
    // No record is open: the state at the start of a text and again after a 'section' line.
    // field() refuses a field in this state.
    None,
    Column,
    Variable,
    Stat,
    Report
};

// The state of one pass over one text. It refers to the caller's sections and error string, so it
// must not outlive them, and the section array must not be resized while target points into it.
struct Reader
{
    Array<Section>& sections;
    wxString fileName;
    wxString& error;
    // Raised before a line is looked at, so messages count from 1.
    int line = 0;
    wxString section{};
    Kind kind = Kind::None;
    // Where the record being read lives: its section and its place in that list.
    Section* target = nullptr;
    // A position rather than a pointer, so it still finds the record after the list has grown. It
    // holds until the list is reordered, which is why sorting waits for the end of the read.
    int index = -1;
    // The field that a '+' line continues. A header line clears it, so a continuation cannot reach
    // into the record before.
    wxString lastKey{};
    // Keys of keyword, section and record name joined by tabs. A column and a statistic may
    // therefore share a name, as may two records in different sections.
    std::set<std::wstring> names{};

    // Returns false in every case, so a caller can write 'return r.fail(...)' or put it behind
    // '||', where it runs just when the parse before it was refused.
    bool fail(const wxString& reason)
    {
        error = wxString::Format("%s:%d: ", fileName, line) + reason;
        return false;
    }
};

// Matches the exact lower-case words; on anything else out keeps its old value.
bool yesNo(const wxString& value, bool& out)
{
    if (value == "yes")
        out = true;
    else if (value == "no")
        out = false;
    else
        return false;
    return true;
}

bool valueType(const wxString& value, Query::valtype_e& out)
{
    // Built on the first call and shared afterwards. The lookup is exact, so 'Int' is refused
    // while 'int' is found.
    static const std::map<wxString, Query::valtype_e> types = {
        {"other", Query::VALTYPE_OTHER}, {"string", Query::VALTYPE_STRING}, {"int", Query::VALTYPE_INT},
        {"bigint", Query::VALTYPE_BIGINT}, {"float", Query::VALTYPE_FLOAT}, {"bool", Query::VALTYPE_BOOL},
        {"date", Query::VALTYPE_DATE}};
    const auto found = types.find(value);
    if (found == types.end())
        return false;
    out = found->second;
    return true;
}

// Alignments as the grid reads them: left, right, or centred.
bool alignment(const wxString& value, int32_t& out)
{
    if (value == "left")
        out = 0;
    else if (value == "right")
        out = 0x200;
    else if (value == "center")
        out = 0x900;
    else
        return false;
    return true;
}

// Accepts 0 to 10000 and leaves out alone on failure: '50' gives 50, while '50px', '-1' and
// '10001' are refused.
bool number(const wxString& value, int32_t& out)
{
    long parsed = 0;
    if (!value.ToLong(&parsed) || parsed < 0 || parsed > 10000)
        return false;
    out = static_cast<int32_t>(parsed);
    return true;
}

// A field may be continued: the text is appended to the field read last.
void append(wxString& field, const wxString& text, bool continued)
{
    // A continuation is joined with one space: 'a +' followed by 'b' becomes 'a + b'. Without a
    // continuation the text replaces what was there, so repeating a key drops its earlier text,
    // and a title replaces the default set by header().
    field = continued ? field + " " + text : text;
}

bool columnField(Reader& r, StatManager::st_column& c, const wxString& key, const wxString& value, bool more)
{
    // The flag for a continued line matters to the text fields alone; a type or yes/no value is
    // parsed afresh and overwrites the one before.
    if (key == "expr")
        append(c.m_expr, value, more);
    else if (key == "summary")
        append(c.m_summary, value, more);
    else if (key == "description")
        append(c.m_description, value, more);
    else if (key == "type")
        return valueType(value, c.m_valueType) || r.fail("unknown value type '" + value + "'");
    else if (key == "group")
        return yesNo(value, c.m_groupBy) || r.fail("group is yes or no");
    else if (key == "cached")
        return yesNo(value, c.m_cached) || r.fail("cached is yes or no");
    else
        return r.fail("unknown column field '" + key + "'");
    return true;
}

bool variableField(Reader& r, StatManager::st_variable& v, const wxString& key, const wxString& value, bool more)
{
    if (key == "expr")
        append(v.m_expr, value, more);
    else if (key == "summary")
        append(v.m_summary, value, more);
    else if (key == "description")
        append(v.m_description, value, more);
    else
        return r.fail("unknown variable field '" + key + "'");
    return true;
}

bool statField(Reader& r, StatManager::st_stat& s, const wxString& key, const wxString& value, bool more)
{
    // Text fields replace or extend, whereas a category line adds one more entry to the list, also
    // when it arrives as a continuation.
    if (key == "title")
        append(s.m_title, value, more);
    else if (key == "value")
        append(s.m_value, value, more);
    else if (key == "format")
        append(s.m_format, value, more);
    else if (key == "summary-format")
        append(s.m_formatSummary, value, more);
    else if (key == "description")
        append(s.m_description, value, more);
    else if (key == "details")
        append(s.m_details, value, more);
    else if (key == "category")
        s.m_categories.add(value);
    else if (key == "width")
        return number(value, s.m_width) || r.fail("width is a whole number");
    else if (key == "align")
        return alignment(value, s.m_align) || r.fail("align is left, right or center");
    else if (key == "essential")
        return yesNo(value, s.m_essential) || r.fail("essential is yes or no");
    else if (key == "fixed-type")
        return yesNo(value, s.m_fixedType) || r.fail("fixed-type is yes or no");
    else if (key == "filter-by")
        return yesNo(value, s.m_canFilterBy) || r.fail("filter-by is yes or no");
    else if (key == "when-applicable")
        return yesNo(value, s.m_showWhenApplicable) || r.fail("when-applicable is yes or no");
    else
        return r.fail("unknown statistic field '" + key + "'");
    return true;
}

bool reportField(Reader& r, StatManager::st_report& p, const wxString& key, const wxString& value, bool more)
{
    // The stat, group, order and override keys may be repeated; each line adds an entry, and the
    // entries keep the order of the source.
    if (key == "description")
        append(p.m_description, value, more);
    else if (key == "stat")
        p.m_stats.add(value);
    else if (key == "filter")
    {
        // A continued filter extends the last entry instead of adding one: 'filter: a = 1' and '+
        // or b = 2' give the single filter 'a = 1 or b = 2'. The emptiness test keeps the index
        // from falling below zero.
        if (more && !p.m_filters.isEmpty())
            p.m_filters[p.m_filters.getCount() - 1] += " " + value;
        else
            p.m_filters.add(value);
    }
    else if (key == "group")
        p.m_groupBy.add(value);
    else if (key == "filter-simple")
        append(p.m_filterSimple, value, more);
    else if (key == "active-player")
        return yesNo(value, p.m_activePlayer) || r.fail("active-player is yes or no");
    else if (key == "summary")
        return yesNo(value, p.m_summary) || r.fail("summary is yes or no");
    else if (key == "order")
    {
        // Split at the last space because statistic names may hold spaces: 'Total Hands desc'
        // gives 'Total Hands' and 'desc'. A lone 'desc' leaves the name empty and is refused.
        StatManager::st_orderby order;
        order.m_stat = value.BeforeLast(' ');
        order.m_direction = value.AfterLast(' ');
        if (order.m_stat.empty() || (order.m_direction != "asc" && order.m_direction != "desc"))
            return r.fail("order is a statistic name, then asc or desc");
        p.m_orderBy.add(order);
    }
    else if (key == "override")
    {
        // Split at the first '=', so the value may contain more of them: 'a = b=c' gives 'a' and
        // 'b=c'. Without any '=' BeforeFirst returns the whole text, hence the separate Contains
        // test. An empty value is accepted.
        StatManager::st_override over;
        over.m_type = value.BeforeFirst('=').Trim();
        over.m_value = value.AfterFirst('=').Trim(false);
        if (over.m_type.empty() || !value.Contains("="))
            return r.fail("override is 'type = value'");
        p.m_overrides.add(over);
    }
    else
        return r.fail("unknown report field '" + key + "'");
    return true;
}

// Passes a field to the handler for the open record. header() sets target before it sets a kind
// other than None, so the pointer is valid in the four record cases.
bool field(Reader& r, const wxString& key, const wxString& value, bool more)
{
    switch (r.kind)
    {
    case Kind::Column:
        return columnField(r, r.target->m_columns[r.index], key, value, more);
    case Kind::Variable:
        return variableField(r, r.target->m_variables[r.index], key, value, more);
    case Kind::Stat:
        return statField(r, r.target->m_stats[r.index], key, value, more);
    case Kind::Report:
        return reportField(r, r.target->m_reports[r.index], key, value, more);
    case Kind::None:
        break;
    }
    return r.fail("a field outside of a record");
}

// Returns a pointer into the given array, or nullptr when no name matches exactly, including case.
Section* sectionNamed(Array<Section>& sections, const wxString& name)
{
    for (Section& section : sections)
        if (section.m_name == name)
            return &section;
    return nullptr;
}

// Handles an unindented line: it either changes the current section or adds a new record with its
// defaults and makes it the one that following fields fill.
bool header(Reader& r, const wxString& keyword, const wxString& name)
{
    if (name.empty())
        return r.fail("'" + keyword + "' without a name");
    if (keyword == "section")
    {
        if (!sectionNamed(r.sections, name))
            return r.fail("unknown section '" + name + "'");
        r.section = name;
        // Closes the open record; otherwise a field right after a 'section' line would land in the
        // record before it.
        r.kind = Kind::None;
        return true;
    }
    wxString section = r.section;
    wxString record = name;
    if (keyword == "report")
    {
        // A report names its own section: 'Cash Hand/By Day' gives 'Cash Hand' and 'By Day'. The
        // reader's current section is left as it was, so a later 'stat' line still belongs to the
        // last 'section' line. Without a slash the record part is empty and the line is refused.
        section = name.BeforeFirst('/');
        record = name.AfterFirst('/');
        if (record.empty())
            return r.fail("a report is named '<section>/<name>'");
    }
    r.target = sectionNamed(r.sections, section);
    if (!r.target)
        return r.fail(section.empty() ? wxString("a record before the first 'section' line")
                                      : "unknown section '" + section + "'");
    // readText() seeds the set with keys of this same form. Change both together, or duplicates
    // across files go unnoticed.
    const std::wstring key = (keyword + "\t" + section + "\t" + record).ToStdWstring();
    if (!r.names.insert(key).second)
        return r.fail("'" + record + "' is defined twice in " + section);
    // The builder's records are appended here and the columns put in order at the end.
    if (keyword == "column")
    {
        StatManager::st_column column;
        column.m_section = section;
        column.m_name = record;
        column.m_builtIn = true;
        r.target->m_columns.add(column);
        r.kind = Kind::Column;
        r.index = r.target->m_columns.getCount() - 1;
    }
    else if (keyword == "variable")
    {
        StatManager::st_variable variable;
        variable.m_section = section;
        variable.m_name = record;
        variable.m_builtIn = true;
        r.target->m_variables.add(variable);
        r.kind = Kind::Variable;
        r.index = r.target->m_variables.getCount() - 1;
    }
    else if (keyword == "stat")
    {
        StatManager::st_stat stat;
        stat.m_section = section;
        stat.m_name = record;
        // A statistic named with a leading "_" is a hidden key column: the views read its
        // value by name, the grid gives it no width and the export no field.
        const bool hidden = record.StartsWith("_");
        // Defaults that later fields may replace: 'Hands' starts with the title 'Hands' and width
        // 50, '_id' with no title and width 0.
        stat.m_title = hidden ? wxString() : record;
        stat.m_width = hidden ? 0 : 50;
        stat.m_align = 0x900;
        stat.m_builtIn = true;
        r.target->m_stats.add(stat);
        r.kind = Kind::Stat;
        r.index = r.target->m_stats.getCount() - 1;
    }
    else if (keyword == "report")
    {
        StatManager::st_report report;
        report.m_section = section;
        report.m_name = record;
        report.m_builtIn = true;
        r.target->m_reports.add(report);
        r.kind = Kind::Report;
        r.index = r.target->m_reports.getCount() - 1;
    }
    else
        return r.fail("unknown record kind '" + keyword + "'");
    return true;
}

// Records that cannot work at all are refused here rather than shipped.
bool complete(Reader& r)
{
    // Fields may come in any order, so a missing one shows only after the whole text is read. The
    // check stops at the first record it refuses.
    for (const Section& section : r.sections)
    {
        for (const StatManager::st_column& column : section.m_columns)
            if (column.m_expr.empty())
                return r.fail("column '" + column.m_name + "' of " + section.m_name + " has no expr");
            else if (StatManagerFiles::hasStatementSeparator(column.m_expr))
                return r.fail("column '" + column.m_name + "' of " + section.m_name + " holds a ';'");
        for (const StatManager::st_variable& variable : section.m_variables)
            if (variable.m_expr.empty())
                return r.fail("variable '" + variable.m_name + "' of " + section.m_name + " has no expr");
        for (const StatManager::st_stat& stat : section.m_stats)
            if (stat.m_value.empty())
                return r.fail("statistic '" + stat.m_name + "' of " + section.m_name + " has no value");
    }
    return true;
}

// Lines keep their line feeds out and lose a carriage return before them.
std::vector<wxString> splitLines(const wxString& text)
{
    // Blank lines are kept so that line numbers match the source. 'a\r\nb' gives 'a' and 'b'; a
    // line feed at the very end adds no extra empty line.
    std::vector<wxString> lines;
    wxString current;
    for (const wxUniChar c : text)
    {
        if (c == '\n')
        {
            if (current.EndsWith("\r"))
                current.RemoveLast();
            lines.push_back(current);
            current.clear();
        }
        else
            current += c;
    }
    // The last line may lack a line feed.
    if (!current.empty())
        lines.push_back(current);
    return lines;
}

// Indentation decides what a line is: text in the first column opens a section or record, indented
// text is a field or a '+' continuation. Reading stops at the first error.
bool readInto(Reader& r, const wxString& text)
{
    for (const wxString& raw : splitLines(text))
    {
        ++r.line;
        wxString line = raw;
        // Just the right side is trimmed here, since the leading blanks are still needed to tell a
        // field from a header. For the same reason '#' starts a comment in the first column alone.
        line.Trim(true);
        if (line.empty() || line.StartsWith("#"))
            continue;
        if (line[0] != ' ' && line[0] != '\t')
        {
            // The keyword ends at the first space and the rest is the name, spaces included. A
            // keyword on its own yields an empty name, which header() refuses.
            if (!header(r, line.BeforeFirst(' '), line.AfterFirst(' ').Trim(false)))
                return false;
            r.lastKey.clear();
            continue;
        }
        line.Trim(false);
        if (line.StartsWith("+"))
        {
            if (r.lastKey.empty())
                return r.fail("a continuation without a field before it");
            if (!field(r, r.lastKey, line.Mid(1).Trim(false), true))
                return false;
            // The last key stays set, so several '+' lines can follow one another.
            continue;
        }
        // The first colon separates key and value, so 'format: a:b' keeps 'a:b' as its value. Find
        // gives -1 without a colon and 0 for an empty key; both are refused. The key is not
        // trimmed on its right, so no space may stand before the colon.
        const int colon = line.Find(':');
        if (colon <= 0)
            return r.fail("a field is 'key: value'");
        const wxString key = line.Left(static_cast<size_t>(colon));
        const wxString value = line.Mid(static_cast<size_t>(colon) + 1).Trim(false);
        if (!field(r, key, value, false))
            return false;
        r.lastKey = key;
    }
    return true;
}

// Creates the fixed sections without records; header() looks sections up but does not add any.
Array<Section> emptySet()
{
    Array<Section> sections;
    for (const wxString& name : ShippedCatalogue::sectionNames())
    {
        Section section;
        section.m_name = section.m_name2 = name;
        sections.add(section);
    }
    return sections;
}
} // namespace

const Array<wxString>& ShippedCatalogue::sectionNames()
{
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid. The list order is also the order of the sections in a new set.
    static const Array<wxString> names = [] {
        Array<wxString> list;
        for (const char* name : {"Cash Hand", "Cash Player", "Cash Sessions", "Tournament Hand", "Tournament Player",
                                 "Tournament Tournaments"})
            list.add(name);
        return list;
    }();
    return names;
}

// Adds one text to the sections, creating the fixed set if the array is empty. On failure the
// records read up to then remain in the array, so the caller should discard it.
bool ShippedCatalogue::readText(const wxString& text, const wxString& fileName, Array<StatManager::st_section>& sections,
                                wxString& error)
{
    // Must come before the reader is used, as it replaces the array's contents and the reader
    // keeps pointers into them.
    if (sections.isEmpty())
        sections = emptySet();
    Reader reader{sections, fileName, error};
    // A second file adds to the sections; its duplicates are found as well.
    for (const Section& section : sections)
    {
        for (const StatManager::st_column& c : section.m_columns)
            reader.names.insert(("column\t" + section.m_name + "\t" + c.m_name).ToStdWstring());
        for (const StatManager::st_variable& v : section.m_variables)
            reader.names.insert(("variable\t" + section.m_name + "\t" + v.m_name).ToStdWstring());
        for (const StatManager::st_stat& s : section.m_stats)
            reader.names.insert(("stat\t" + section.m_name + "\t" + s.m_name).ToStdWstring());
        for (const StatManager::st_report& p : section.m_reports)
            reader.names.insert(("report\t" + section.m_name + "\t" + p.m_name).ToStdWstring());
    }
    if (!readInto(reader, text))
        return false;
    // Done after reading because the reader addresses the open record by position. The stable sort
    // keeps source order among columns that lessColumn ranks equal.
    for (Section& section : sections)
        std::stable_sort(section.m_columns.begin(), section.m_columns.end(), StatManagerFiles::lessColumn);
    // Runs for each text, so a record has to be complete within the file that defines it; a later
    // file cannot add to it, as its name would count as a duplicate.
    return complete(reader);
}

// Replaces whatever the caller's array held, then reads the folder's text files into it one after
// another.
bool ShippedCatalogue::readSource(const wxString& folder, Array<StatManager::st_section>& sections, wxString& error)
{
    sections = emptySet();
    Array<wxString> files = wxDirFiles(folder, "*.txt");
    // Sorted so that the result does not depend on the order in which the folder is listed.
    std::sort(files.begin(), files.end());
    if (files.isEmpty())
    {
        error = "No catalogue source (*.txt) in " + folder;
        return false;
    }
    for (const wxString& path : files)
    {
        const Buffer bytes = wxReadFileToBuffer(path);
        // A size below zero is raised to 0 first, since the cast would turn it into a huge length.
        const wxString text = wxString::FromUTF8(reinterpret_cast<const char*>(bytes.getData()),
                                                 static_cast<size_t>(std::max(bytes.getSize(), 0)));
        // FromUTF8 returns an empty string for invalid input, so bytes without text mean a bad
        // encoding. An empty file passes and adds nothing.
        if (bytes.getSize() > 0 && text.empty())
        {
            error = path + ": not UTF-8 text";
            return false;
        }
        if (!readText(text, path.AfterLast('/'), sections, error))
            return false;
    }
    return true;
}

bool ShippedCatalogue::writeFiles(const Array<StatManager::st_section>& sections, const wxString& statsPath,
                                  const wxString& reportsPath, wxString& error)
{
    // serializeStats reads the catalogue only when importing; a writer needs no loaded one.
    StatManager writer("Shipped");
    // The serialize calls work on this copy, as the parameter is const.
    Array<StatManager::st_section> set = sections;
    // The order of the calls is the order of the data in the file; code that loads it has to
    // follow the same sequence.
    const bool stats = StatManagerFiles::writeFile(statsPath, [&](wxSerialize& stream) {
        StatManager::serializeSections(stream, set);
        StatManager::serializeColumns(stream, set, false);
        StatManager::serializeVariables(stream, set, false);
        StatManager::serializeCategories(stream, set);
        writer.serializeStats(stream, set, false, false, false);
    });
    if (!stats)
    {
        error = "Unable to write " + statsPath;
        return false;
    }
    // Tried after the statistics file has succeeded, so a failure here leaves that file already
    // written.
    if (!StatManagerFiles::writeFile(reportsPath,
                                     [&](wxSerialize& stream) { StatManager::serializeReports(stream, set, false); }))
    {
        error = "Unable to write " + reportsPath;
        return false;
    }
    return true;
}

// Reads and checks the whole source before making a folder or writing a file, so an error in the
// source leaves the data folder as it was.
bool ShippedCatalogue::compile(const wxString& sourceFolder, const wxString& dataFolder, wxString& error)
{
    Array<StatManager::st_section> sections;
    if (!readSource(sourceFolder, sections, error))
        return false;
    for (const char* folder : {"/Stats", "/Reports"})
        if (!vnMkPath(dataFolder + folder))
        {
            error = "Unable to make " + dataFolder + folder;
            return false;
        }
    return writeFiles(sections, dataFolder + "/Stats/StatDefinitions.vn4", dataFolder + "/Reports/Reports.vn4",
                      error);
}
