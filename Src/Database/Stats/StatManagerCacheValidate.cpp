#include "Database/Stats/StatManagerInternal.h"

#include <memory>

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/icon.h>
#include <wx/mstream.h>
#include <wx/progdlg.h>
#include <wx/wfstream.h>

#include "Core/FileFunctions.h"
#include "Core/Log.h"
#include "Core/MessageBox.h"
#include "Core/Serialize.h"
#include "Core/Settings/Options.h"
#include "Core/StringFunctions.h"
#include "Database/ConnectionManager.h"

namespace
{
const char* const kError = "StatManager (ERROR)";
const char* const kConvert = "Stat Convert:";
constexpr uint32_t kBackupVersion = 1029;
constexpr int kMaxCorrections = 100;
constexpr int kMaxReferenceConversions = 21;

int showBox(const wxString& message, const wxString& caption, int icon)
{
    return wxMessageBoxVN3(message, caption, wxOK | icon, nullptr, false, wxOK, 0, "&OK", "&Cancel", "&Yes", "&No");
}

// The toolkit's progress dialog as validation shows it: no parent, no cancel button,
// modal for the whole program, gone at its maximum.
std::unique_ptr<wxProgressDialog> progress(const wxString& title, const wxString& message, int maximum)
{
    return std::make_unique<wxProgressDialog>(title, message, maximum, nullptr, wxPD_APP_MODAL | wxPD_AUTO_HIDE);
}

wxString backupPath()
{
    return Options::getUserDataDirectory() + wxFileName::GetPathSeparator() +
           "StatDefinitionsCustomized.vn4.conv_backup";
}

Array<wxString> convertTokens(const wxString& expression)
{
    Array<wxString> tokens;
    for (const wxString& token : wxTokenize(expression, " ()+-*/%!^[]~,<>=\r\n", false))
        tokens.add(token);
    if (tokens.isEmpty())
        tokens.add(expression);
    return tokens;
}
} // namespace

bool StatManager::cacheStatsNeedValidated() const
{
    ConnectionManager* manager = ConnectionManager::inst();
    return manager->getSetting(manager->getActiveDatabase(), "validate_stats", "N") == "Y";
}

void StatManager::cacheStatsValidate()
{
    cacheStatsValidateInternal(false);
}

void StatManager::cacheStatsValidateInternal(bool secondPass)
{
    const Array<st_section> sections = getCustomSet();
    int totalColumns = 0;
    for (const st_section& section : sections)
        totalColumns += section.m_columns.getCount();
    Array<st_invalid> invalidColumns;
    Array<st_invalid> invalidStats;

    {
        auto dialog = progress("Validating Columns...", "Validating columns", totalColumns);
        int n = 0;
        for (const st_section& section : sections)
        {
            for (const st_column& column : section.m_columns)
            {
                ++n;
                dialog->Update(n, invalidColumns.isEmpty()
                                      ? wxString::Format("Checking column %d of %d", n, totalColumns)
                                      : wxString::Format("Checking column %d of %d (%d errors found)", n,
                                                         totalColumns, invalidColumns.getCount()));
                wxString reason;
                if (!validColumnExpr(section.m_name, column.m_expr, reason))
                {
                    logMessage(kError, wxString::Format("Invalid column expression: [%s] %s : %s", section.m_name,
                                                        column.m_name, column.m_expr));
                    invalidColumns.add(st_invalid{section.m_name, column.m_name, column.m_expr});
                }
            }
        }
    }

    if (!invalidColumns.isEmpty())
    {
        logMessage(kError, wxString::Format("%d total invalid columns found", invalidColumns.getCount()));
        int totalStats = 0;
        for (const st_section& section : sections)
            totalStats += section.m_stats.getCount();
        auto dialog = progress("Validating Statistics...", "Validating Statistics", totalStats);
        int n = 0;
        for (const st_section& section : sections)
        {
            bool affected = false;
            for (const st_invalid& invalid : invalidColumns)
                affected = affected || invalid.m_section == section.m_name;
            if (!affected)
            {
                n += section.m_stats.getCount();
                continue;
            }
            for (const st_stat& stat : section.m_stats)
            {
                ++n;
                dialog->Update(n, invalidStats.isEmpty()
                                      ? wxString::Format("Checking stat %d of %d", n, totalStats)
                                      : wxString::Format("Checking stat %d of %d (%d errors found)", n, totalStats,
                                                         invalidStats.getCount()));
                bool recorded = false;
                for (const wxString& used : getStatColumns(section.m_name, stat.m_name))
                {
                    for (const st_invalid& invalid : invalidColumns)
                    {
                        if (invalid.m_name != used || invalid.m_section != section.m_name)
                            continue;
                        logMessage(kError, wxString::Format("Stat [%s] %s using invalid column %s", section.m_name,
                                                            stat.m_name, used));
                        invalidStats.add(st_invalid{section.m_name, stat.m_name, stat.m_format});
                        recorded = true;
                        break;
                    }
                    if (recorded)
                        break;
                }
            }
        }
    }

    setInvalidLists(invalidColumns, invalidStats);
    serializeInvalidStats();

    if (!invalidColumns.isEmpty())
    {
        wxString columnsText;
        for (const st_invalid& invalid : invalidColumns)
            columnsText += (columnsText.empty() ? "\n\nInvalid Columns:\n" : "") +
                           wxString::Format("[%s] %s\n", invalid.m_section, invalid.m_name);
        wxString statsText;
        for (const st_invalid& invalid : invalidStats)
            statsText += (statsText.empty() ? "\n\nInvalid Stats:\n" : "") +
                         wxString::Format("[%s] %s\n", invalid.m_section, invalid.m_name);
        showBox("Velvane found invalid columns and stats listed below:" + columnsText + statsText +
                    "\n\nThese will not appear in reports or the Hud until they are fixed.",
                "Invalid Stats Found", wxICON_ERROR);
        return;
    }

    if (!secondPass)
    {
        ConnectionManager* manager = ConnectionManager::inst();
        if (!hasProPokerHudStats())
        {
            serializeInvalidStats();
            auto dialog = progress("Updating cache...", "Updating cache...", 1);
            wxString error;
            SmartPointer<Connection> connection = manager->getConnectionWait(
                manager->getActiveDatabase(), error, "StatManager::cacheStatsValidate", true);
            if (connection)
                cacheRebuild(connection, error, true);
            return;
        }
        bool reapplied = false;
        {
            auto dialog = progress("Reapplying ProPokerHud Schema...", "Validating ProPokerHud Schema", 3);
            wxString error;
            SmartPointer<Connection> connection = manager->getConnectionWait(
                manager->getActiveDatabase(), error, "StatManager::cacheStatsValidate", true);
            if (connection)
            {
                dialog->Update(1, "Removing existing schema...");
                connection->executeNoResults("DROP SCHEMA IF EXISTS pph;");
                dialog->Update(1, "Reapplying schema...");
                reapplied = executeProPokerHudSchema(connection);
                if (!reapplied)
                    logMessage(kError, "Could not re-instate PPH schema");
            }
        }
        if (reapplied)
        {
            cacheStatsValidateInternal(true);
            return;
        }
    }
    showBox("Velvane could not locate any invalid columns.\n\nPlease contact support.", "No Invalid Stats Found",
            wxICON_WARNING);
}

// ---- conversion between the cash and tournament sections --------------------------------

wxString StatManager::tableConvert(const wxString& source, const wxString& destination, const wxString& expression)
{
    wxString result = expression;
    const bool toTourney = source.Contains("Cash") && !destination.Contains("Cash");
    const bool toCash = !toTourney && source.Contains("Tournament") && !destination.Contains("Tournament");
    for (const wxString& token : convertTokens(expression))
    {
        const int dot = token.Find('.');
        if (dot == wxNOT_FOUND)
            continue;
        wxString prefix = token.Left(static_cast<size_t>(dot));
        const wxString suffix = token.Mid(static_cast<size_t>(dot + 1));
        if (toTourney)
        {
            prefix.Replace("cash_", "tourney_");
            prefix.Replace("tourney_limit", "tourney_blinds");
        }
        else if (toCash)
        {
            prefix.Replace("tourney_", "cash_");
            prefix.Replace("cash_blinds", "cash_limit");
        }
        result.Replace(token, prefix + "." + suffix);
        result.Replace("tourney_tourney_", "tourney_");
    }
    return result;
}

bool StatManager::colSave(const wxString& section, const wxString& name, const wxString& expression, bool groupBy,
                          const wxString& summary, const wxString& description, bool cached, bool isProtected,
                          wxString& error)
{
    if (!getVariableExpr(section, name).empty())
    {
        error = "You cannot save a column with the same name as an existing variable!";
        return false;
    }
    const int type = calculateExpressionType(section, expression);
    if (type != 1)
        addColumn(section, name, expression, groupBy, summary, description, type,
                  (isProtected ? FLAG_BUILTIN : 0) | (cached ? FLAG_CACHED : 0));
    return true;
}

bool StatManager::varSave(const wxString& section, const wxString& name, const wxString& expression,
                          const wxString& summary, const wxString& description, bool isProtected, int, wxString& error)
{
    if (!getColumnExpr(section, name).empty())
    {
        error = "You cannot save a variable with the same name as an existing column!";
        return false;
    }
    addVariable(section, name, expression, summary, description, isProtected ? FLAG_BUILTIN : 0);
    return true;
}

bool StatManager::convertStatReference(const wxString& source, const wxString& destination,
                                       const wxString& expression)
{
    if (m_convertRefCount++ >= kMaxReferenceConversions)
    {
        logMessage(kConvert, "Recursion Error");
        return false;
    }
    const Array<wxString> columns = getColumns(source, true);
    const Array<wxString> variables = getVariables(source, true);
    for (const wxString& token : convertTokens(expression))
    {
        for (const wxString& column : columns)
        {
            if (column != token)
                continue;
            const st_column* record = getColumn(source, token);
            if (!record)
                continue;
            const st_column found = *record;
            const wxString converted = tableConvert(source, destination, found.m_expr);
            wxString reason;
            if (validColumnExpr(destination, converted, reason))
            {
                m_convertedColumns.add(token);
                wxString ignored;
                colSave(destination, token, converted, found.m_groupBy, found.m_summary, found.m_description,
                        found.m_cached, found.m_builtIn, ignored);
            }
            else if (reason == "The statement is not valid SQL" && validColumnExpr(source, token, reason))
                return convertStatReference(source, destination, converted);
        }
        for (const wxString& variable : variables)
        {
            if (variable != token)
                continue;
            const st_variable* record = getVariable(source, token);
            if (!record)
                continue;
            const st_variable found = *record;
            const wxString converted = tableConvert(source, destination, found.m_expr);
            if (validVariableExpr(destination, converted, nullptr, true))
            {
                m_convertedVariables.add(token);
                wxString ignored;
                varSave(destination, token, converted, found.m_summary, found.m_description, found.m_builtIn, 0,
                        ignored);
            }
            else if (validVariableExpr(source, token, nullptr, true))
                return convertStatReference(source, destination, converted);
        }
    }
    return true;
}

bool StatManager::convert(const wxString& source, const wxString& destination, const wxString& name,
                          wxString& error, bool firstCall)
{
    if (!getStat(source, name))
    {
        error = "This stat needs to be saved before conversion.";
        return false;
    }
    if (getStat(destination, name))
        return true;
    m_convertRefCount = 0;
    if (firstCall)
    {
        m_convertedColumns = Array<wxString>();
        m_convertedVariables = Array<wxString>();
        m_convertedStats = Array<wxString>();
        convertBackup();
    }
    const st_stat* found = getStat(source, name);
    if (!found)
    {
        error = "Unable to locate stat after conversion backup.";
        return false;
    }
    const st_stat stat = *found;

    wxString lastError;
    bool valid = false;
    for (int pass = 0; pass < kMaxCorrections && !valid; ++pass)
    {
        wxString reason;
        if (validVariableExpr(destination, stat.m_value, &reason, false))
        {
            valid = true;
            break;
        }
        if (reason.empty() || reason == lastError)
        {
            error = "Value expression is NOT valid!";
            convertRestore();
            return false;
        }
        lastError = reason;
        const wxString token = reason.AfterLast(' ');
        if (!token.empty() && validVariableExpr(source, token, nullptr, true) &&
            convertStatReference(source, destination, token))
            lastError.clear();
    }
    if (!valid)
    {
        error = "Too many corrections - Value expression is NOT valid!";
        convertRestore();
        return false;
    }

    addStat(destination, stat.m_name, stat.m_description, stat.m_details, stat.m_title, stat.m_value, stat.m_format,
            stat.m_formatSummary, stat.m_width, stat.m_align,
            (stat.m_builtIn ? FLAG_BUILTIN : 0) | (stat.m_essential ? FLAG_ESSENTIAL : 0) |
                (stat.m_showWhenApplicable ? FLAG_SHOW_WHEN_APPLICABLE : 0));
    Array<wxString> categories;
    for (const wxString& category : stat.m_categories)
        categories.add(category);
    setStatCategories(destination, stat.m_name, categories);
    Array<st_color> colors;
    for (const st_color& color : stat.m_colors)
        colors.add(color);
    setStatColors(destination, stat.m_name, colors);
    m_convertedStats.add(stat.m_name);

    for (const wxString& referenced : getStatStats(source, stat.m_name))
    {
        if (!convert(source, destination, referenced, error, false))
        {
            convertRestore();
            return false;
        }
    }
    return true;
}

void StatManager::convertBackup()
{
    const wxString path = backupPath();
    if (wxFileExists(path))
        wxRemoveFile(path);
    Array<st_section> custom = getCustomSet();
    wxFileOutputStream file(path);
    if (!file.IsOk())
    {
        logMessage(kConvert, "Unable to write the conversion backup " + path);
        return;
    }
    wxSerialize stream(file, kBackupVersion, wxString());
    serializeSections(stream, custom);
    serializeColumns(stream, custom, false);
    serializeVariables(stream, custom, false);
    serializeCategories(stream, custom);
    serializeStats(stream, custom, false, false, false);
}

void StatManager::convertRestore()
{
    const wxString path = backupPath();
    if (!wxFileExists(path))
        return;
    Array<st_section> restored;
    {
        wxFFileInputStream file(path, "rb");
        if (!file.IsOk())
            return;
        wxSerialize stream(file, 0, wxString());
        wxString damage;
        try
        {
            serializeSections(stream, restored);
            serializeColumns(stream, restored, false);
            serializeVariables(stream, restored, false);
            serializeCategories(stream, restored);
            serializeStats(stream, restored, false, false, false);
        }
        catch (const std::exception& e)
        {
            damage = wxString::FromUTF8(e.what());
        }
        if (!damage.empty() || !stream.IsOk())
        {
            logMessage(kConvert, "Unable to read the conversion backup " + path + ": " +
                                     (damage.empty() ? stream.GetErrMsg() : damage));
            return;
        }
    }
    // The backup holds definitions only: the sections' reports and overrides stay.
    const Array<st_section> current = getCustomSet();
    for (st_section& section : restored)
    {
        for (const st_section& now : current)
        {
            if (now.m_name != section.m_name)
                continue;
            section.m_statOvers = now.m_statOvers;
            section.m_reports = now.m_reports;
            section.m_reportOvers = now.m_reportOvers;
            section.m_reportOversAdjusted = now.m_reportOversAdjusted;
            break;
        }
    }
    installSets(getBaseSet(), restored, getExternalSet());
}
