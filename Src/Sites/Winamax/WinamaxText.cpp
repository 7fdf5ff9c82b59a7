/*
 * Defines the title prefix that links covers with their finders.
 */
#include "Sites/Winamax/WinamaxText.h"

const wchar_t* const WinamaxText::kCoverTitlePrefix = L"ZQW Winamax Table: ";
