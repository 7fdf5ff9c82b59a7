// One hand text into a hand record through the first site that recognises it.

#include "HandHistory/Input/HandHistoryParseText.h"

#include "Core/Log.h"
#include "HandHistory/Input/HandHistory.h"
#include "HandHistory/Input/HandHistoryFeeder.h"
#include "HandHistory/Input/SiteInterface.h"
#include "HandHistory/Input/SiteInterfaceManager.h"

SmartPointer<HandHistoryDatabase> vnHandHistoryParseReturnHHDB(const wxString& text, bool keepSourceText)
{
    SiteInterfaceManager& sites = SiteInterfaceManager::sm_inst;
    const int count = sites.getInterfaceCount(false);
    for (int i = 0; i < count; ++i)
    {
        SiteInterface* site = sites.getInterface(i);
        if (!site)
            continue;
        SmartPointer<HandHistory> parser = site->getHandHistory();
        if (!parser || !parser->supportsHistory(wxString(), text))
            continue;

        // The builder is connected before the parser's file is read, with the
        // normalised text on; whether it carries the source text is the caller's choice.
        SmartPointer<HandHistoryDatabase> builder(new HandHistoryDatabase());
        builder->listenTo(parser.get(), true, keepSourceText);

        HandHistoryFeederMemory feeder(false);
        wxString error;
        feeder.loadFile(text + "\n\n", false, error);
        while (!builder->isHandComplete())
        {
            if (feeder.isComplete())
                break;
            feeder.process(parser.get());
        }

        if (builder->hasError())
            logMessage("HandHistoryDatabaseImport",
                       wxString::Format("Parse Error: Site: %s, Hand #: %s, Error: %s", site->getSiteDisplayName(),
                                        builder->hand.hand_number, builder->getError()));
        // The builder listens to the parser no longer once the parser is gone.
        builder->listenTo(nullptr, true, keepSourceText);
        return builder;
    }
    return SmartPointer<HandHistoryDatabase>();
}

bool vnHandHistoryParse(const wxString& text, HandHistoryDatabase::hand_info& hand,
                        HandHistoryDatabase::tourney_summary_info& summary, bool keepSourceText)
{
    SmartPointer<HandHistoryDatabase> builder = vnHandHistoryParseReturnHHDB(text, keepSourceText);
    if (!builder)
        return false;
    builder->copyHandInfo(hand);
    builder->copyTourneySummaryInfo(summary);
    return true;
}

bool vnHandHistoryParse(const wxString& text, HandHistoryDatabase::hand_info& hand, bool keepSourceText)
{
    HandHistoryDatabase::tourney_summary_info summary;
    return vnHandHistoryParse(text, hand, summary, keepSourceText);
}
