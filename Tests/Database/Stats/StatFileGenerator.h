#pragma once

// Definition and exchange files of any version from 1011 to 1030, written item by item
// from the record layouts of each version (not by the catalogue's own writers), so that
// the readers can be checked against files the catalogue never wrote.
#include <cstdint>
#include <string>
#include <vector>

#include <wx/string.h>

namespace StatFileGenerator
{
struct Column
{
    wxString section{};
    wxString name{};
    wxString expr{};
    bool groupBy = false;
    wxString summary{};
    wxString description{};
    int valueType = 5;
    bool cached = true; // stored from 1014 on
};

struct Variable
{
    wxString section{};
    wxString name{};
    wxString expr{};
    wxString summary{};
    wxString description{};
};

struct Colour
{
    wxString condition{};
    bool hud = false;
    bool tracker = true;
    uint32_t value = 0; // as the version stores it: 0x00BBGGRR before 1013, 0xAARRGGBB after
};

struct Stat
{
    wxString section{};
    wxString name{};
    wxString description{};
    wxString title{};
    wxString value{};
    wxString format{};
    wxString formatSummary{};
    int width = 40;
    int align = 0;
    bool canFilterBy = false;
    wxString details{};        // stored from 1012 on (1005 in exchange files)
    bool essential = false;  // as details
    bool fixedType = false;  // from 1022
    bool showWhenApplicable = false; // from 1024
    std::vector<wxString> categories{};
    std::vector<Colour> colours{};
};

struct StatOver
{
    wxString section{};
    wxString stat{};
    wxString key{};
    wxString value{};
};

struct Report
{
    wxString section{};
    wxString name{};
    wxString description{};
    bool activePlayer = true;
    bool summary = true;     // from 1002
    wxString filterSimple{};   // from 1003
    std::vector<wxString> stats{};
    std::vector<wxString> filters{};
    std::vector<wxString> groupBy{};
    std::vector<std::pair<wxString, wxString>> orderBy{};
    std::vector<std::pair<wxString, wxString>> overrides{};
};

struct ReportOver
{
    wxString section{};
    wxString report{};
    wxString baseStats{}; // every name followed by a tab
    std::vector<wxString> stats{};
};

// What one file holds; the blocks written depend on the kind of file.
struct Content
{
    std::vector<wxString> sections{};
    std::vector<Column> columns{};
    std::vector<Variable> variables{};
    std::vector<Stat> stats{};
    std::vector<StatOver> statOvers{};
    std::vector<Report> reports{};
    std::vector<ReportOver> reportOvers{};
    // The category records of older files (section "Cash Player"); today's writers write none.
    std::vector<wxString> categoryTable{};
    // Exchange files read items 11 and 12 of a statistic from 1005 on.
    bool exchange = false;
};

// "StatDefinitions.vn4": sections, columns, variables, categories, statistics.
std::string builtInStats(int version, const Content& content);
// "StatDefinitionsCustomized.vn4": columns, variables, statistics, statistic overrides.
std::string customStats(int version, const Content& content);
// "StatDefinitionsExternal.vn4": categories, statistics.
std::string externalStats(int version, const Content& content);
// "Reports.vn4" (overrides false) and "ReportsCustomized.vn4" (with the override block).
std::string reports(int version, const Content& content, bool overrides);
// A statistic exchange file: sections, columns, variables, categories, statistics.
std::string statExchange(int version, const wxString& header, const Content& content);
// A report exchange file: the statistic exchange blocks and the reports.
std::string reportExchange(int version, const Content& content);

// Writes the bytes to the path, making its folder; false when that fails.
bool writeFile(const wxString& path, const std::string& bytes);
} // namespace StatFileGenerator
