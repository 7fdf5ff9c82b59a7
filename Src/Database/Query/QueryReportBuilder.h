#pragma once

#include <functional>

#include <wx/string.h>

#include "Database/Stats/StatManager.h"

// How a report query learns its statement, columns and display from the statistic
// catalogue: the catalogue's own description of the report (StatManager::buildQuery)
// unless a builder is installed; tests install one to hand a query descriptions that no
// report of theirs yields. Any thread; the builder must be callable from any thread.
using ReportQueryBuilder = std::function<void(const StatManager& manager, const wxString& section,
                                              const wxString& report, bool hud, StatManager::query_info& info,
                                              int flags)>;

// Installs the builder and returns the one in force before; an empty builder restores the
// default.
ReportQueryBuilder setReportQueryBuilder(ReportQueryBuilder builder);
