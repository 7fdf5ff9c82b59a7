/*
 * Translates a statistic name by searching two parallel arrays, where m_sources[i] maps to
 * m_targets[i]. The constructor fills them from the file, two entries per accepted line, and
 * nothing changes them afterwards. The free function at the end shares one such table across the
 * process.
 */
#include "Hud/Hm2StatConversion.h"

#include "Core/FileFunctions.h"
#include "Core/Log.h"
#include "Core/Settings/Options.h"
#include "Core/StringFunctions.h"
#include "Database/Stats/StatManager.h"

namespace
{
struct qm_rule
{
    const char* word;
    const char* replacement;
};
// Applied from top to bottom, each to the result of the one before. "QM.three_bet" starts as
// "QM.three_bet.Stat", becomes "QM.3_bet.Stat" and then "QM.3 bet.Stat", and each form is looked
// up before the next rule runs.
const qm_rule kQmRules[] = {
    {"dollar", "$"},          {"percent", "%"},        {"fwdslash", "/"},     {"three", "3"},
    {"5min", "(5 min)"},      {"10min", "(10 min)"},   {"20min", "(20 min)"}, {"xipx", "(ip)"},
    {"nosmall", "(no small)"}, {"xblindsx", "(blinds)"}, {"_", " "},
};

int findSource(const Array<wxString>& sources, const wxString& name, bool ignoreCase)
{
    // The lowest index wins, so with duplicate source names the earlier line of the file decides.
    for (int i = 0; i < sources.getCount(); ++i)
        if (ignoreCase ? sources[i].IsSameAs(name, false) : sources[i] == name)
            return i;
    return -1;
}
} // namespace

Hm2StatConversion::Hm2StatConversion(const wxString& path)
{
    for (const wxString& line : wxTokenize(wxReadFile(path), "\r\n", false))
    {
        const Array<wxString> fields = wxTokenize(line, "\t", false);
        if (fields.getCount() != 3)
            continue;
        // Both source names share this target: fields "A|B", "X" and "Y" map X and Y alike to A,
        // tab, B.
        const wxString target = wxReplace(fields[0], "|", "\t");
        for (int i = 1; i <= 2; ++i)
        {
            m_sources.add(fields[i]);
            m_targets.add(target);
        }
    }
}

wxString Hm2StatConversion::convert(const wxString& category, const wxString& name) const
{
    const int exact = findSource(m_sources, name, false);
    if (exact >= 0)
        return m_targets[exact];
    if (name.StartsWith("QM."))
    {
        StatManager* stats = StatManager::inst();
        wxString candidate = name + ".Stat";
        if (stats->hasStat(category, candidate))
            return candidate;
        for (const qm_rule& rule : kQmRules)
        {
            if (wxFind(candidate, rule.word, 0) < 0)
                continue;
            candidate = wxReplace(candidate, rule.word, rule.replacement);
            if (stats->hasStat(category, candidate))
                return candidate;
        }
        logMessage("LayoutManager", "Could not map QM stat: " + candidate);
    }
    // Tried last, so a name differing only in case cannot override an exact entry or a QM name
    // found in the catalogue. QM names that failed the rules get here too.
    const int loose = findSource(m_sources, name, true);
    if (loose >= 0)
        return m_targets[loose];
    logMessage("LayoutManager", "Was not able to find HM3 mapping for stat '" + name + "'");
    return name;
}

// The static table is built once even when several threads make the first call together.
wxString convertHm2Stat(const wxString& category, const wxString& name)
{
    // Read at the first call and kept: the file ships with the program.
    static const Hm2StatConversion table(Options::getDataDirectory() + wxFILE_SEP_PATH + "StatConversion.dat");
    return table.convert(category, name);
}
