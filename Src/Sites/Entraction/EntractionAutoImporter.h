#pragma once

#include "Sites/Common/WatchedFolderImporter.h"

class EntractionInterface;

// Automatic import of IGT Poker Network hands while playing: the watched-folder importer
// over the Entraction folders, taking "*.txt" files, read by the text feeder and the
// Entraction parser. The folders pass the import control's folder check first.
class EntractionAutoImporter : public WatchedFolderImporter
{
public:
    explicit EntractionAutoImporter(EntractionInterface* site);
    ~EntractionAutoImporter() override;

    void getNewFeeders(Array<SmartPointer<HandHistoryFeeder>>& feeders) override;

    static Texts texts();

private:
    EntractionInterface* m_interface;
};
