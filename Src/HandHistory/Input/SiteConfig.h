#pragma once

#include <wx/gdicmn.h>
#include <wx/object.h>
#include <wx/string.h>

#include "Core/Array.h"
#include "Core/Signals.h"
#include "Core/SmartPointer.h"

class SiteInterface;

// The configuration items a site lists for its configuration pages: plain data objects
// that carry the value the site read from its settings, the texts to show and a change
// signal. A presenter picks the panel for an item by its run-time class (IsKindOf); the
// panel emits the item's signal with the user's new value, and the setter the site
// connected to that signal writes the setting. The items neither read nor write a
// setting, and they keep the value they were made with; only the preferred seats change,
// through setSeat. Made, shown and changed on the GUI thread. Every class can be made by
// name through the toolkit's class information, with every text empty, every array
// empty, no site and unconnected signals.

// Base of every item.
class vnSiteConfigBase : public wxObject
{
public:
    vnSiteConfigBase() = default;
    explicit vnSiteConfigBase(SiteInterface* site, const wxString& message = wxString())
        : site(site)
        , message(message)
    {
    }

    // Not owned: site interfaces live for the whole run.
    SiteInterface* site = nullptr;
    // A notice shown above the control of a directory item; empty when there is nothing
    // to say and for every other item.
    wxString message;

private:
    wxDECLARE_DYNAMIC_CLASS(vnSiteConfigBase);
};

// A yes/no question.
class vnSiteConfigBoolean : public vnSiteConfigBase
{
public:
    vnSiteConfigBoolean() = default;
    vnSiteConfigBoolean(SiteInterface* site, const wxString& title, const wxString& question, bool value);

    // The new answer, each time the user flips the switch.
    Signal_1<bool> sigChanged;
    // The label of the box around the question.
    wxString title;
    wxString question;
    // The answer shown first.
    bool value = false;

private:
    wxDECLARE_DYNAMIC_CLASS(vnSiteConfigBoolean);
};

// One hand-history directory.
class vnSiteConfigDirectory : public vnSiteConfigBase
{
public:
    using AutoDetect = wxString (*)();

    vnSiteConfigDirectory() = default;
    // Note the order: the directory comes before the notice.
    vnSiteConfigDirectory(SiteInterface* site, const wxString& directory, const wxString& message,
                          AutoDetect autoDetect);

    // May be empty.
    wxString directory;
    // Null when the site cannot detect the directory; the panel then offers no detection.
    AutoDetect autoDetect = nullptr;
    // The new directory, whenever the panel changes it.
    Signal_1<const wxString&> sigChanged;

private:
    wxDECLARE_DYNAMIC_CLASS(vnSiteConfigDirectory);
};

// A list of hand-history directories.
class vnSiteConfigDirectories : public vnSiteConfigBase
{
public:
    using AutoDetect = Array<wxString> (*)();

    vnSiteConfigDirectories() = default;
    vnSiteConfigDirectories(SiteInterface* site, Array<wxString> directories, const wxString& message,
                            AutoDetect autoDetect);

    // Shares the body of the array the site passed.
    Array<wxString> directories;
    AutoDetect autoDetect = nullptr;
    // The whole new list, whenever the panel changes it.
    Signal_1<Array<wxString>> sigChanged;

private:
    wxDECLARE_DYNAMIC_CLASS(vnSiteConfigDirectories);
};

// A list of the poker client's database files.
class vnSiteConfigDatabases : public vnSiteConfigBase
{
public:
    using AutoDetect = Array<wxString> (*)();

    vnSiteConfigDatabases() = default;
    vnSiteConfigDatabases(SiteInterface* site, Array<wxString> databases, const wxString& message,
                          AutoDetect autoDetect);

    // Shares the body of the array the site passed.
    Array<wxString> databases;
    AutoDetect autoDetect = nullptr;
    // The whole new list, whenever the panel changes it.
    Signal_1<Array<wxString>> sigChanged;

private:
    wxDECLARE_DYNAMIC_CLASS(vnSiteConfigDatabases);
};

// The preferred seat for each table size. The first four arrays are parallel, one entry
// per table size in the order the panels list them.
class vnSiteConfigPreferredSeat : public vnSiteConfigBase
{
public:
    vnSiteConfigPreferredSeat() = default;
    vnSiteConfigPreferredSeat(SiteInterface* site, Array<int> tableSizes, Array<int> seats, Array<wxString> images,
                              Array<Array<wxPoint>> seatPoints, wxSize seatSize, wxString text);

    // Records the seat for the table size at the index: stores it, then emits sigChanged
    // (table size, seat) and sigSiteChanged (site id, table size, seat). An index outside
    // the seats does nothing. The seat is not checked against the table size; 0 clears it.
    void setSeat(int index, int seat);

    // The table sizes (most seats), for example 10, 9, 8 ... 2.
    Array<int> tableSizes;
    // Numbered from 1; below 1 means none.
    Array<int> seats;
    // The table pictures by image name.
    Array<wxString> images;
    // The top-left corner of each seat's box in picture pixels; entry k is seat k+1.
    Array<Array<wxPoint>> seatPoints;
    // The size of every seat's box in picture pixels.
    wxSize seatSize;
    // A note shown under the panel's question; may be empty.
    wxString text;
    Signal_2<int, int> sigChanged;
    // For setters shared by the skins of one network, which need to know the site.
    Signal_3<int, int, int> sigSiteChanged;

private:
    wxDECLARE_DYNAMIC_CLASS(vnSiteConfigPreferredSeat);
};

// A text on the page.
class vnSiteConfigText : public vnSiteConfigBase
{
public:
    vnSiteConfigText() = default;
    vnSiteConfigText(SiteInterface* site, const wxString& text, bool bold, bool centred);

    wxString text;
    bool bold = false;
    // Centred horizontally, else left-aligned.
    bool centred = false;

private:
    wxDECLARE_DYNAMIC_CLASS(vnSiteConfigText);
};

// One configuration page: its items in display order, top to bottom. An empty page is
// still a page: the presenter shows the site's own configuration panel for it.
class vnSiteConfigContainer
{
public:
    explicit vnSiteConfigContainer(Array<SmartPointer<vnSiteConfigBase>> items)
        : items(items)
    {
    }

    // The items; shares the body of the container's array.
    Array<SmartPointer<vnSiteConfigBase>> getItems() const { return items; }

    // Shares the body of the array the container was given.
    Array<SmartPointer<vnSiteConfigBase>> items;
};

// A page of these items, owned by the returned pointers, in order.
Array<SmartPointer<vnSiteConfigBase>> vnSiteConfigItems(std::initializer_list<vnSiteConfigBase*> items);
