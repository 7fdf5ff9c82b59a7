#pragma once

#include <chrono>

#include <wx/string.h>

// The timing of one grabbed data file, for the grabbers' debug log: how old the file was
// when it was picked up (now minus its modification time) and how long processing took.
// One record serves a whole poll cycle; start it again for each file. Not shared between
// threads.
class DatFileTimer
{
public:
    explicit DatFileTimer(const wxString& category);

    void start(const wxString& path);
    // "Debug: file: %s, delay: %s, processing: %s" under the category.
    void log();

    // "0ms" when not positive, else the milliseconds followed by "ms".
    static wxString formatMs(long long milliseconds);

private:
    wxString m_category;
    wxString m_file;
    long long m_ageMs = 0;
    std::chrono::steady_clock::time_point m_start;
};
