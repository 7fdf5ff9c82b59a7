#pragma once

// The program's own statistic catalogue as its developers write it: readable text files
// (one per section, plus the reports) that are compiled into the built-in definition
// files "Stats/StatDefinitions.vn4" and "Reports/Reports.vn4" of the data folder, with
// the catalogue's own block writers, so the files are byte for byte what a load reads.
//
// Source format, line by line ("#" starts a comment line; blank lines are ignored):
//   section <name>                   the section of the records that follow
//   column | variable | stat <name>  a record of that section, at the left margin
//   report <section>/<name>          a report definition
//   <blanks>key: value               a field of the record above; list fields repeat
//   <blanks>+ text                   continues the field above after one blank
// The keys of each record kind and their meaning are listed in Data/README.md.
//
// Threading: plain functions over their arguments; they touch no shared catalogue.
#include <wx/string.h>

#include "Core/Array.h"
#include "Database/Stats/StatManager.h"

namespace ShippedCatalogue
{
// The sections of the built-in set, in the order the files keep them.
const Array<wxString>& sectionNames();

// Reads every "*.txt" file of the folder, in name order, into the six sections. False
// with "file:line: reason" in error for the first line that cannot be read.
bool readSource(const wxString& folder, Array<StatManager::st_section>& sections, wxString& error);
bool readText(const wxString& text, const wxString& fileName, Array<StatManager::st_section>& sections,
              wxString& error);

// The two built-in files, written at the definition files' version.
bool writeFiles(const Array<StatManager::st_section>& sections, const wxString& statsPath,
                const wxString& reportsPath, wxString& error);

// Source folder to "<dataFolder>/Stats/StatDefinitions.vn4" and
// "<dataFolder>/Reports/Reports.vn4".
bool compile(const wxString& sourceFolder, const wxString& dataFolder, wxString& error);
} // namespace ShippedCatalogue
