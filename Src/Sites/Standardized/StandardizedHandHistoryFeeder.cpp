#include "Sites/Standardized/StandardizedHandHistoryFeeder.h"

#include <wx/filename.h>
#include <wx/log.h>

#include "Core/FileFunctions.h"
#include "Core/Log.h"
#include "HandHistory/Input/HandHistory.h"
#include "HandHistory/Input/ProcessedFileArchive.h"
#include "Sites/Standardized/JsonHandHistory.h"

namespace
{
const char* const kSiteName = "Standardized";
}

StandardizedHandHistoryFeeder::StandardizedHandHistoryFeeder()
    : HandHistoryFeederText(FLAG_DETECT_UTF8)
{
}

StandardizedHandHistoryFeeder::~StandardizedHandHistoryFeeder()
{
    // Nothing of a non-empty file was delivered: it has not been imported, so it must
    // not be archived (and removed) as if it had.
    if (m_moveProcessed && m_lineNumber == 0 && m_pending.empty() && !m_fileName.empty())
    {
        wxLogNull quiet;
        const wxULongLong size = wxFileName::GetSize(m_fileName);
        if (size != wxInvalidSize && size > 0)
            m_moveProcessed = false;
    }
    // Only an archived file needs its site; the name costs a read of the whole file.
    if (m_moveProcessed)
        m_siteName = fixSiteName(m_siteName);
    closeMoveRemoveFile();
}

int StandardizedHandHistoryFeeder::process(HandHistory* parser)
{
    const int result = HandHistoryFeederText::process(parser);
    if (parser && m_siteName == kSiteName)
    {
        const wxString& claimed = parser->getSiteName();
        if (!claimed.empty() && claimed != kSiteName)
            m_siteName = fixSiteName(claimed);
    }
    return result;
}

wxString StandardizedHandHistoryFeeder::readMore()
{
    wxString text = HandHistoryFeederText::readMore();
    // A file that ends right after a document's closing brace: close the document off.
    if (!text.empty() && atFileEnd() && text.EndsWith("}"))
        text += "\n\n";
    return text;
}

wxString StandardizedHandHistoryFeeder::fixSiteName(const wxString& siteName)
{
    if (siteName != kSiteName)
        return siteName;
    try
    {
        const JsonHandHistory model(wxReadFile(m_fileName));
        const wxString& network = model.network_name;
        if (!network.empty() && network != JsonHandHistory::kNodeNotFound)
            // The name comes from the file: it becomes a folder of the archive.
            return ProcessedFileArchive::siteFolderName(network);
    }
    catch (const std::exception& e)
    {
        logMessage("StandardizedHandHistoryFeeder", wxString("Unable to read the network name: ") + e.what());
    }
    return kSiteName;
}
