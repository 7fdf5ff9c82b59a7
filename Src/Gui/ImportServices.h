#pragma once

// Gives the layers below the import settings and the import status log: the hand record
// builder reads the user's import settings (observed hands, equity options), and the
// PokerStars summary and audit readers write their progress lines to the import status
// log. The application calls it once at start-up.
namespace ImportServices
{
void install();
}
