#include "Sites/PokerStars/PokerStarsExportFeeder.h"

#include <cstdio>

#include "Core/Log.h"
#include "Core/StringFunctions.h"

namespace
{
const char kComponent[] = "PokerStarsHandHistoryFeeder";

// Chunks are never shortened below this length.
constexpr size_t kKeepChunk = 50;

// The characters a chunk may end with while inside one of the tags reshaped below.
bool mayEndInsideTag(wxUniChar c)
{
    switch (c.GetValue())
    {
    case '<':
    case '/':
    case 't':
    case 'r':
    case 'd':
    case 'T':
    case 'R':
    case 'D':
    case '>':
        return true;
    default:
        return false;
    }
}
}

PokerStarsHandHistoryFeeder::PokerStarsHandHistoryFeeder(uint32_t flags)
    : HandHistoryFeederXlsx()
    , HandHistoryFeederText("PokerStars", flags)
{
}

PokerStarsHandHistoryFeeder::~PokerStarsHandHistoryFeeder() = default;

bool PokerStarsHandHistoryFeeder::loadFile(const wxString& path, bool wholeFile, wxString& error)
{
    if (path.EndsWith(".xlsx"))
    {
        mode = 1;
        return HandHistoryFeederXlsx::loadFile(path, wholeFile, error);
    }
    mode = 0;
    return HandHistoryFeederText::loadFile(path, wholeFile, error);
}

void PokerStarsHandHistoryFeeder::closeFile()
{
    if (mode == 1)
        HandHistoryFeederXlsx::closeFile();
    else
        HandHistoryFeederText::closeFile();
}

int PokerStarsHandHistoryFeeder::process(HandHistory* parser)
{
    return mode == 1 ? HandHistoryFeederXlsx::process(parser) : HandHistoryFeederText::process(parser);
}

wxString PokerStarsHandHistoryFeeder::getInfoProgress()
{
    return mode == 1 ? HandHistoryFeederXlsx::getInfoProgress() : HandHistoryFeederText::getInfoProgress();
}

bool PokerStarsHandHistoryFeeder::isOpen()
{
    return mode == 1 ? HandHistoryFeederXlsx::isOpen() : HandHistoryFeederText::isOpen();
}

bool PokerStarsHandHistoryFeeder::isComplete()
{
    return mode == 1 ? HandHistoryFeederXlsx::isComplete() : HandHistoryFeederText::isComplete();
}

bool PokerStarsHandHistoryFeeder::canProcessNow()
{
    return mode == 1 ? HandHistoryFeederXlsx::canProcessNow() : HandHistoryFeederText::canProcessNow();
}

uint64_t PokerStarsHandHistoryFeeder::bytesRead()
{
    return mode == 1 ? HandHistoryFeederXlsx::bytesRead() : HandHistoryFeederText::bytesRead();
}

bool PokerStarsHandHistoryFeeder::atLastHand(bool duplicate)
{
    return mode == 1 ? HandHistoryFeederXlsx::atLastHand(duplicate) : HandHistoryFeederText::atLastHand(duplicate);
}

wxString PokerStarsHandHistoryFeeder::getFileName()
{
    return mode == 1 ? HandHistoryFeederXlsx::getFileName() : HandHistoryFeederText::getFileName();
}

bool PokerStarsHandHistoryFeeder::isHtmlFile()
{
    const wxString& name = HandHistoryFeederText::m_fileName;
    return name.EndsWith(".htm") || name.EndsWith(".html");
}

void PokerStarsHandHistoryFeeder::stepBack()
{
    FILE* fp = HandHistoryFeederText::m_file.fp();
    if (!fp)
        return;
    // One character is one byte in the 8-bit encodings and in UTF-8 (the characters
    // dropped are ASCII), two in UTF-16.
    const int32_t encoding = HandHistoryFeederText::m_encoding;
    const off_t width = (encoding == ENCODING_UTF16LE || encoding == ENCODING_UTF16BE) ? 2 : 1;
    if (::fseeko(fp, -width, SEEK_CUR) != 0)
        logMessage(kComponent, "Unable to step back: " + HandHistoryFeederText::m_fileName);
    // A file reopened later continues at the characters handed back.
    HandHistoryFeederText::m_reopenPos = static_cast<int64_t>(::ftello(fp));
}

wxString PokerStarsHandHistoryFeeder::reshapeHtml(const wxString& chunk)
{
    wxString text = wxReplace(chunk, "<TD", "<td");
    text = wxReplace(text, "</TD", "</td");
    return wxReplace(text, "</tr>", "</tr>\n");
}

wxString PokerStarsHandHistoryFeeder::readMore()
{
    if (mode == 1)
        return HandHistoryFeederXlsx::readMore();

    wxString chunk = HandHistoryFeederText::readMore();
    if (!isHtmlFile())
        return chunk;
    // A chunk that may end inside a table tag gives its last characters back to the next
    // chunk, so that no tag reshaped here is split between two chunks.
    while (chunk.length() > kKeepChunk && mayEndInsideTag(chunk.Last()))
    {
        stepBack();
        chunk.RemoveLast();
    }
    return reshapeHtml(chunk);
}
