#include "Tournaments/TourneyDetectServices.h"

#include <exception>

#include "Core/Log.h"
#include "Database/Connection.h"
#include "Database/Lookups/TourneyDetect.h"
#include "HandHistory/Input/AutoImporter.h"
#include "Import/ImportAuto.h"
#include "Import/ImportManual.h"

namespace
{
// One detection on the caller's connection, as import runs it; the message receives the
// detected description.
wxString detectOnce(const SmartPointer<Connection>& connection, int siteId, const wxString& tourneyNo,
                    const wxString& fileName, bool saveType, bool savePositions, bool replaceType, wxString& message)
{
    TourneyDetect detector;
    detector.setConn(connection);
    detector.hh_filename = fileName;
    try
    {
        return detector.execute(siteId, tourneyNo, false, message, saveType, savePositions, replaceType);
    }
    catch (const std::exception& e)
    {
        const wxString text = wxString::FromUTF8(e.what());
        logMessage("TourneyDetect", "Error: Tournament #" + tourneyNo + ": " + text);
        message.clear();
        return "Tournament not detected - " + text;
    }
}
} // namespace

void TourneyDetectServices::install()
{
    ImportAuto::Services& automatic = ImportAuto::services();
    automatic.detectThreadStart = [] { TourneyDetect::threadStart(); };
    automatic.detectThreadStop = [] { TourneyDetect::threadStop(); };

    AutoImporter::Services& importer = AutoImporter::services();
    importer.detectThreadQueue = [](int siteId, const wxString& tourneyNo, const wxString& fileName) {
        TourneyDetect::threadQueue(siteId, tourneyNo, fileName);
    };
    importer.detectTourney = [](const SmartPointer<Connection>& connection, int siteId, const wxString& tourneyNo,
                                const wxString& fileName, wxString& message) {
        return detectOnce(connection, siteId, tourneyNo, fileName, false, true, true, message);
    };

    ImportManual::services().detectTourney = [](const SmartPointer<Connection>& connection, int siteId,
                                                const wxString& tourneyNo, const wxString& fileName, bool saveType,
                                                bool savePositions, bool allowNewType, wxString& message) {
        return detectOnce(connection, siteId, tourneyNo, fileName, saveType, savePositions, allowNewType, message);
    };
}
