// Handlers of the hand record builder whose rules are not built yet: betting actions,
// cards and boards, showdown and winners, uncalled bets, the end of the action, the end
// of the hand and the retry rule. listenTo connects them already; until their own files
// replace this one they accept the event and do nothing.

#include "HandHistory/HandHistoryDatabase.h"
