#pragma once

// The PokerStars files of the corpus as its list names them (fpdb-stars-counts.tsv: path,
// encoding and the number of hand-summary sections, counted without a parser), and their
// text decoded by the listed encoding.

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <wx/strconv.h>
#include <wx/string.h>

namespace StarsCorpus
{
struct CorpusFile
{
    std::string path; // relative to the corpus folder
    std::string encoding;
    int summaries = 0;
};

// The app-club files the list keeps among the PokerStars files: the clubs claim them, so
// they are no PokerStars hands (the app-club corpus test reads them).
inline bool isAppClubFile(const std::string& path)
{
    return path.find(".PokerMaster.") != std::string::npos || path.find(".PokerBros.") != std::string::npos;
}

// Every listed file but the app clubs'; empty when the list is missing.
inline std::vector<CorpusFile> readCounts(const wxString& folder)
{
    std::vector<CorpusFile> files;
    std::ifstream in((folder + "/fpdb-stars-counts.tsv").utf8_string());
    std::string line;
    bool header = true;
    while (std::getline(in, line))
    {
        if (header)
        {
            header = false;
            continue;
        }
        std::istringstream fields(line);
        CorpusFile f;
        std::string count;
        if (std::getline(fields, f.path, '\t') && std::getline(fields, f.encoding, '\t'))
        {
            if (std::getline(fields, count, '\t'))
                f.summaries = std::atoi(count.c_str());
            if (!isAppClubFile(f.path))
                files.push_back(f);
        }
    }
    return files;
}

// The file's text decoded by its listed encoding; a UTF-8 byte-order mark is no part of
// the first line.
inline wxString decode(const std::string& bytes, const std::string& encoding)
{
    if (encoding == "utf-8")
    {
        const std::size_t start = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
        return wxString::FromUTF8(bytes.data() + start, bytes.size() - start);
    }
    return wxString(bytes.data(), wxCSConv(wxString(encoding)), bytes.size());
}
} // namespace StarsCorpus
