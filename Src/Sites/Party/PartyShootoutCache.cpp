#include "Sites/Party/PartyHandHistory.h"

std::recursive_mutex PartyHandHistory::sm_cs;
Array<PartyHandHistory::ShootoutEntry> PartyHandHistory::sm_shootoutCache;
