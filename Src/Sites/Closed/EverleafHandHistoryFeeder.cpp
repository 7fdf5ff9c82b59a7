/*
 * Feeds Everleaf files to the text feeder, and first puts those with separate "Tourney Number: "
 * blocks into a form the parser can read. Such a file is rewritten to a temporary copy in which
 * the number stands inside the hand it belongs to; other files are fed as they are. The copy lives
 * until the next load or the destructor.
 */
#include "Sites/Closed/EverleafHandHistoryFeeder.h"

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include "Core/FileFunctions.h"
#include "Core/StringFunctions.h"
#include "Sites/Common/SiteText.h"

using namespace SiteText;

namespace
{
const char* const BLOCK_END = "\r\n\r\n";
const char* const COPY_GAP = "\r\n\r\n\r\n";
}

EverleafHandHistoryFeeder::EverleafHandHistoryFeeder()
    : HandHistoryFeederText(FLAG_DETECT_UTF8)
{
}

EverleafHandHistoryFeeder::~EverleafHandHistoryFeeder()
{
    closeFile();
    removeCopy();
}

void EverleafHandHistoryFeeder::removeCopy()
{
    // The two names are equal when no copy was made, and this comparison is what keeps the user's
    // own file from being deleted.
    if (!m_fedName.empty() && m_fedName != m_importedName && wxFileExists(m_fedName))
    {
        wxLogNull quiet;
        wxRemoveFile(m_fedName);
    }
}

wxString EverleafHandHistoryFeeder::rewrite(const wxString& text, bool& rewritten)
{
    rewritten = has(text, "Tourney Number: ");
    if (!rewritten)
        return wxString();
    const wxStringArray blocks = vnTokenizeByString(text, BLOCK_END);
    wxString out;
    const size_t count = blocks.getCount();
    for (size_t i = 0; i < count; ++i)
    {
        wxString block = blocks[i];
        // The number follows its hand as a block of its own. With "Tourney Number: 55" next, the
        // line "Tournament #55" goes in above the hand's title, and the number block is skipped.
        const wxString next = i + 1 < count ? wxString(blocks[i + 1]) : wxString();
        if (has(next, "Tourney Number:"))
        {
            wxString number = after(next, "Tourney Number: ");
            number.Replace("\r", "");
            number.Replace("\n", "");
            const size_t at = block.find("***** Hand ");
            if (at != wxString::npos)
                block.insert(at, "Tournament #" + number + "\r\n");
            ++i;
        }
        out += block;
        out += COPY_GAP;
    }
    return out;
}

bool EverleafHandHistoryFeeder::loadFile(const wxString& path, bool wholeFile, wxString& error)
{
    // A feeder loaded again drops the copy of its previous file.
    closeFile();
    // Must run before the two names below are overwritten, or the old copy could no longer be
    // found.
    removeCopy();
    m_importedName = path;
    m_fedName = path;

    const wxMemoryBuffer bytes = wxReadFileMB(path);
    const wxString text =
        bytes.GetDataLen() ? wxString::FromUTF8(static_cast<const char*>(bytes.GetData()), bytes.GetDataLen()) : wxString();
    bool rewritten = false;
    const wxString copy = rewrite(text, rewritten);
    if (rewritten)
    {
        wxLogNull quiet;
        m_fedName = wxFileName::CreateTempFileName(wxFileName::GetTempDir() + "/VN4");
        wxFFile out;
        if (!m_fedName.empty() && out.Open(m_fedName, "wb"))
        {
            // The UTF-8 byte order mark identifies the encoding of the copy.
            static const unsigned char mark[] = {0xEF, 0xBB, 0xBF};
            out.Write(mark, sizeof mark);
            const wxScopedCharBuffer utf8 = copy.utf8_str();
            out.Write(utf8.data(), utf8.length());
            out.Close();
        }
    }
    return HandHistoryFeederText::loadFile(m_fedName, wholeFile, error);
}

bool EverleafHandHistoryFeeder::isComplete()
{
    if (!isOpen())
        return true;
    return HandHistoryFeederText::isComplete();
}
