#include "Sites/Party/PartyHandHistoryFeeder.h"

PartyHandHistoryFeeder::PartyHandHistoryFeeder()
    : HandHistoryFeederText("partypoker", FLAG_DROP_NUL | FLAG_DETECT_UTF8)
{
}

PartyHandHistoryFeeder::~PartyHandHistoryFeeder() = default;

bool PartyHandHistoryFeeder::loadFile(const wxString& fileName, bool complete, wxString& error)
{
    return HandHistoryFeederText::loadFile(fileName, complete, error);
}

bool PartyHandHistoryFeeder::getNextLine(wxString& line)
{
    return HandHistoryFeederText::getNextLine(line);
}

void PartyHandHistoryFeeder::readData()
{
}

void PartyHandHistoryFeeder::nextLine(HandHistory* parser, const wxString& line)
{
    HandHistoryFeederText::nextLine(parser, line);
}

void PartyHandHistoryFeeder::fixMacLine(wxString&)
{
}
