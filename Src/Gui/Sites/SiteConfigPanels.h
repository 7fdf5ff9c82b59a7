#pragma once

// Installs the makers of every site's configuration page (Src/Gui/Sites/<Site>) into the
// site modules' panel hook; the program does it at start, before any page is asked for.
namespace SiteConfigPanels
{
void install();
}
