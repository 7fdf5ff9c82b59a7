#pragma once

// The Merge corpus game records for the Merge benchmarks: every XML file of the Hold'em
// and Omaha folders that imports whole, its records repeated with new game ids so that
// together they make at least `minimum` hands; each file keeps its own description.
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace MergeBench
{
struct Source
{
    std::string description; // the file's text before its first record
    std::vector<std::string> records;
};

inline std::vector<Source> corpusSources(std::string& reason)
{
    std::vector<Source> sources;
    const char* dir = std::getenv("VN_CORPUS_DIR");
    if (!dir || !*dir)
    {
        reason = "VN_CORPUS_DIR is not set";
        return sources;
    }
    const char* const files[] = {
        "fpdb/cash/Merge/Flop/NLHE-6max-USD-0.02-0.04.201107.no.community.xml",
        "fpdb/cash/Merge/Flop/NLHE-6max-USD-0.02-0.04.201107.none.dealtin.xml",
        "fpdb/cash/Merge/Flop/NLHE-6max-USD-0.02-0.04.201107.show.one.card.xml",
        "fpdb/cash/Merge/Flop/PLO-6max-USD-0.10-0.20.20110428.xml",
        "fpdb/cash/Merge/Flop/LO8-9max-USD-1.00-2.00-201112.post.both.txt",
        "fpdb/cash/Merge/Flop/NLHE-9max-USD-0.25-0.50.200810.All.Streets.txt",
        "fpdb/cash/Merge/Flop/PLO-USD-0.25-0.50-201111.raiseTo.uncalledbet.txt",
        "fpdb/cash/Merge/Flop/PLO8-USD-0.25-0.50-201111.txt",
        "fpdb/tour/Merge/Flop/NLHE-HU-USD-5.75-STT-201208.new.header.format.txt",
        "fpdb/tour/Merge/Flop/NLHE-USD-11-MTT-201503.v.2.1.txt",
        "fpdb/tour/Merge/Flop/NLHE-USD-Freeroll-201201.Sample.txt",
        "fpdb/tour/Merge/Flop/NLHE-USD-STT-201202.exported.txt",
    };
    for (const char* file : files)
    {
        std::ifstream in(std::string(dir) + "/" + file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const std::string bytes = text.str();
        Source source;
        size_t at = bytes.find("<game ");
        if (at == std::string::npos)
            continue;
        source.description = bytes.substr(0, at);
        while (at != std::string::npos)
        {
            const size_t end = bytes.find("</game>", at);
            if (end == std::string::npos)
                break;
            source.records.push_back(bytes.substr(at, end + 7 - at) + "\n");
            at = bytes.find("<game ", end);
        }
        sources.push_back(source);
    }
    if (sources.empty())
        reason = "no Merge record in the corpus";
    return sources;
}

inline size_t recordCount(const std::vector<Source>& sources)
{
    size_t n = 0;
    for (const Source& s : sources)
        n += s.records.size();
    return n;
}

// The record with a game id of its own ("<n>-" put in front of its id).
inline std::string renumbered(const std::string& record, long long number)
{
    std::string out = record;
    const size_t at = out.find("game id=\"");
    if (at != std::string::npos)
        out.insert(at + 9, std::to_string(number) + "-");
    return out;
}

// One text per source: its description and its records repeated, so that the texts hold
// at least `minimum` records in all; `next` numbers the records.
inline std::vector<std::string> repeatedFiles(const std::vector<Source>& sources, size_t minimum, long long& next,
                                              size_t& records)
{
    const size_t all = recordCount(sources);
    const size_t rounds = all == 0 ? 0 : (minimum + all - 1) / all;
    std::vector<std::string> files;
    records = 0;
    for (const Source& source : sources)
    {
        std::string text = source.description;
        for (size_t r = 0; r < rounds; ++r)
            for (const std::string& record : source.records)
            {
                text += renumbered(record, next++);
                ++records;
            }
        files.push_back(text);
    }
    return files;
}
}
