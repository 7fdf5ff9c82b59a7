#pragma once

// Generated PokerStars tournament archives made from the corpus's summary files: the rows of
// the archive page (the site's tournament list as an HTML page) and the short text summaries,
// repeated with tournament numbers shifted so that every summary is a tournament of its own.
// The import tests and the import benchmark share them.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <wx/dir.h>
#include <wx/string.h>

namespace TourneySummaryArchive
{
// The folder of the PokerStars summaries under the corpus (VN_CORPUS_DIR), empty without
// a corpus.
inline wxString summaryFolder()
{
    const char* corpus = std::getenv("VN_CORPUS_DIR");
    if (!corpus || !*corpus)
        return wxString();
    const wxString folder = wxString::FromUTF8(corpus) + "/fpdb/summaries/Stars";
    return wxDir::Exists(folder) ? folder : wxString();
}

inline std::string readFile(const wxString& path)
{
    std::ifstream in(path.utf8_string(), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Every file of the folder, sorted by name.
inline std::vector<wxString> summaryFiles(const wxString& folder)
{
    wxArrayString found;
    wxDir::GetAllFiles(folder, &found, wxEmptyString, wxDIR_FILES);
    std::vector<wxString> paths(found.begin(), found.end());
    std::sort(paths.begin(), paths.end());
    return paths;
}

inline void replaceAll(std::string& text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// An archive page of count rows: the corpus page's head and foot around its rows repeated,
// the n-th row under tournament number first + n. Empty when the page is not there.
inline std::string archivePage(const wxString& folder, int count, long long first)
{
    const std::string page = readFile(folder + "/PokerStars-SnG-Archive-201007.htm");
    const std::string rowMark = "<tr id=\"row_";
    const size_t begin = page.find(rowMark);
    const size_t end = page.find("</tbody>");
    if (begin == std::string::npos || end == std::string::npos || end < begin)
        return std::string();
    std::vector<std::pair<std::string, std::string>> rows; // text, tournament number
    for (size_t at = begin; at < end;)
    {
        size_t next = page.find(rowMark, at + 1);
        if (next == std::string::npos || next > end)
            next = end;
        std::string row = page.substr(at, next - at);
        const size_t digits = rowMark.size();
        const std::string number = row.substr(digits, row.find('"', digits) - digits);
        rows.emplace_back(row, number);
        at = next;
    }
    std::string out = page.substr(0, begin);
    for (int n = 0; n < count; ++n)
    {
        const auto& [text, number] = rows[static_cast<size_t>(n) % rows.size()];
        std::string row = text;
        const std::string shifted = std::to_string(first + n);
        replaceAll(row, "row_" + number + "\"", "row_" + shifted + "\"");
        replaceAll(row, ">" + number + "</td>", ">" + shifted + "</td>");
        out += row;
    }
    out += page.substr(end);
    return out;
}

// The short text summaries of the corpus (one tournament each, a few players), as read.
inline std::vector<std::string> textSummaries(const wxString& folder)
{
    std::vector<std::string> out;
    for (const wxString& path : summaryFiles(folder))
    {
        if (!path.EndsWith(".txt"))
            continue;
        const std::string text = readFile(path);
        if (text.size() > 3000 || text.find("PokerStars Tournament #") == std::string::npos)
            continue;
        out.push_back(text);
    }
    return out;
}

// One text file of count summaries, one after another, the n-th under tournament number
// first + n.
inline std::string textArchive(const wxString& folder, int count, long long first)
{
    const std::vector<std::string> summaries = textSummaries(folder);
    if (summaries.empty())
        return std::string();
    const std::string mark = "PokerStars Tournament #";
    std::string out;
    for (int n = 0; n < count; ++n)
    {
        std::string text = summaries[static_cast<size_t>(n) % summaries.size()];
        const size_t at = text.find(mark) + mark.size();
        const size_t digits = text.find_first_not_of("0123456789", at);
        text.replace(at, digits - at, std::to_string(first + n));
        out += text;
        out += "\n\n\n";
    }
    return out;
}
} // namespace TourneySummaryArchive
