#pragma once

class wxWindow;

// The makers of the sites' configuration pages, one per site id. The pages are part of
// the GUI, which lies above the site modules: the GUI installs their makers at start and a
// site's getConfiguration asks here. Any thread may ask; the GUI thread installs.
namespace SitePanels
{
using Factory = wxWindow* (*)(wxWindow* parent);

// Installs the maker of the site's page (null removes it) and returns the former one.
Factory setFactory(int siteId, Factory factory);
// The site's page as a new child of the parent; null while no maker is installed.
wxWindow* create(int siteId, wxWindow* parent);
}
