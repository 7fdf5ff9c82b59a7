#pragma once

#include <wx/string.h>

#include <wx/arrstr.h>
#include <wx/wxcrt.h>

#include "Core/StringFunctions.h"
#include "Sites/Common/SiteText.h"

// Text cuts of the Party parser: the sites' shared cuts and its amount comparison.
namespace PartyText
{
using SiteText::after;
using SiteText::afterLast;
using SiteText::before;
using SiteText::between;
using SiteText::ends;
using SiteText::has;
using SiteText::replaced;
using SiteText::starts;
using SiteText::trimmed;
inline bool sameAmount(double a, double b)
{
    return a - b < 0.001 && b - a < 0.001;
}
}
