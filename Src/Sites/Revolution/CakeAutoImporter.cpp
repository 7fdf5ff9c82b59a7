#include "Sites/Revolution/CakeAutoImporter.h"

#include "Sites/Revolution/CakeHandHistory.h"
#include "Sites/Revolution/CakeInterface.h"
#include "Sites/Revolution/CakeOptions.h"

WatchedFolderImporter::Texts CakeAutoImporter::texts()
{
    Texts texts;
    texts.siteName = "Revolution";
    texts.monitorWord = "Revolution";
    texts.notConfigured = "Revolution auto-importer needs to be configured.";
    texts.inclusions.add("*.txt");
    texts.inclusions.add("*.ots");
    texts.inclusions.add("*.ohh");
    return texts;
}

CakeAutoImporter::CakeAutoImporter(CakeInterface* site)
    : WatchedFolderImporter(
          site, texts(), [] { return CakeOptions::handHistoryDirectories(); },
          [] { return SmartPointer<HandHistory>(new CakeHandHistory()); })
    , m_interface(site)
{
}

CakeAutoImporter::~CakeAutoImporter() = default;

bool CakeAutoImporter::load(wxString& error)
{
    const Texts words = texts();
    addMessage(words.siteName + ": Starting auto-import.", STATUS_INFO);
    Array<wxString> folders = CakeOptions::handHistoryDirectories();
    if (folders.getCount() == 0)
    {
        error = words.notConfigured;
        return false;
    }
    if (!validateDirectories(m_interface, folders, error))
        return false;
    WatchRules rules;
    rules.monitorWord = words.monitorWord;
    rules.siteName = words.siteName;
    rules.inclusions = words.inclusions;
    return watchFolders(rules, folders, error);
}

void CakeAutoImporter::stop()
{
    addMessage(texts().siteName + ": Stopping auto-import.", STATUS_INFO);
    stopWatching();
}
