/*
 * Lists the themes found on disk, previews them, lets the user pick one for decks, one for the
 * replayer and one for the ICM quiz, and installs new themes from zip archives. The dialog holds
 * three panels of the same class, told apart by a kind number, and each panel builds its list from
 * tab-separated strings of path, name and description. Selecting a row only changes the preview,
 * and choosing it moves the tick; the options are written when the dialog is accepted. A
 * successful install from the button sends a signal that makes the dialog reload all three panels.
 */
#include "Gui/Themes/wfThemes.h"

#include <cstdio>
#include <vector>

#include <unzip.h>

#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

#include "Core/FileFunctions.h"
#include "Core/Log.h"
#include "Core/MessageBox.h"
#include "Core/Settings/GuiOptions.h"
#include "Core/Settings/Options.h"
#include "Core/StringFunctions.h"
#include "Core/XPathExpression.h"
#include "Gui/Controls/vnButtonBar.h"
#include "Gui/Controls/vnHyperlinkCtrl.h"
#include "Gui/Controls/vnImageButton.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Controls/vnVideoPanel.h"

namespace
{
// The preview canvas has this fixed size; pictures and messages are centred in it, and the
// description box takes its minimum width from it.
constexpr int kPreviewWidth = 480;
constexpr int kPreviewHeight = 300;

// The text before the first tab, every "\" turned into "/".
wxString entryPath(const wxString& entry)
{
    // Folder paths can be joined with the platform's separator, while the callers split and
    // compare on "/", so the path is brought to one form first.
    wxString path = entry.BeforeFirst('\t');
    path.Replace("\\", "/");
    return path;
}

// The maker's site holding the theme pages (a setting, so that it can be pointed elsewhere).
wxString themePages()
{
    return Options::getString("Network", "ThemePagesServer", "https://www.velvane.com");
}

int ask(const wxString& message, const wxString& caption, int style)
{
    return wxMessageBoxVN3(message, caption, style, nullptr, false, 0, 0, "&OK", "&Cancel", "&Yes", "&No");
}

// A theme folder name from outside text: one file-name component.
bool isSafeComponent(const wxString& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == wxString::npos &&
           name.find('\\') == wxString::npos;
}

// The names of the archive's entries, in archive order; false when it cannot be read.
bool entryNames(unzFile zip, std::vector<wxString>& names)
{
    // The walk ends at the first status other than UNZ_OK, which includes the normal end of the
    // list. The order matters, because installTheme later pairs these names with a second walk by
    // position.
    for (int status = unzGoToFirstFile(zip); status == UNZ_OK; status = unzGoToNextFile(zip))
    {
        char name[1024] = {};
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(zip, &info, name, sizeof(name), nullptr, 0, nullptr, 0) != UNZ_OK)
            return false;
        // Bytes that are not valid UTF-8 convert to an empty string, which isSafeEntryName
        // refuses, so such an entry stops the install.
        names.push_back(wxString::FromUTF8(name));
    }
    return true;
}
}

// Only the two push buttons come through the event table; the grid reports its row changes through
// signals connected in the constructor.
wxBEGIN_EVENT_TABLE(vnThemePanel, wxPanel)
    EVT_BUTTON(vnThemePanel::ID_MAKE_ACTIVE, vnThemePanel::btnMakeDef)
    EVT_BUTTON(vnThemePanel::ID_INSTALL, vnThemePanel::btnInstall)
wxEND_EVENT_TABLE()

vnThemePanel::vnThemePanel(wxWindow* parent, int kind, const wxString& partName)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER),
      m_kind(kind),
      m_partName(partName)
{
    m_grid = new vnReportCtrl(this, "Themes");
    m_grid->SetMinSize(wxSize(200, 250));
    m_grid->allowRowHighlight(true);
    m_grid->addColumn(" ", "Is Currently Selected Theme?", 25, vnReportCtrl::SORT_NONE, vnReportCtrl::ALIGN_CENTER,
                      vnReportCtrl::ALIGN_CENTER, false);
    m_grid->addColumn("Name", wxString(), 145, vnReportCtrl::SORT_NONE, vnReportCtrl::ALIGN_LEFT,
                      vnReportCtrl::ALIGN_CENTER, true);
    using RowSlot = Slot_1_MemFunc<vnThemePanel, int>;
    // The slots are kept in m_slots. A row change only refreshes the preview, while activating a
    // row chooses it just as "Make Active" does.
    m_slots.addSlot(
        m_grid->sigRowChanged.connect(new RowSlot(&m_grid->sigRowChanged, this, &vnThemePanel::rptRowChangeAfter)));
    m_slots.addSlot(
        m_grid->sigRowActivated.connect(new RowSlot(&m_grid->sigRowActivated, this, &vnThemePanel::rptRowActivated)));

    m_preview = new vnImageButton(this, ID_PREVIEW, emptyCanvas());
    m_description = new wxTextCtrl(this, ID_DESCRIPTION, wxString(), wxDefaultPosition, wxSize(kPreviewWidth, -1),
                                   wxTE_READONLY | wxTE_MULTILINE);
    // The description box gets six times its initial height, as both minimum and maximum; an
    // initial height of 23 would give 138. The width stays free to grow.
    const int height = m_description->GetSize().GetHeight() * 6;
    m_description->SetMinSize(wxSize(kPreviewWidth, height));
    m_description->SetMaxSize(wxSize(-1, height));

    // Only kind 1 has the deck page; kinds 2 and 3 share the replayer page, as they share the
    // theme folder.
    const wxString page = kind == 1 ? "/custom/deck-themes" : "/custom/replayer-themes";
    auto* link = new vnHyperlinkCtrl(this, ID_DOWNLOAD, "Download New Themes", themePages() + page);
    auto* makeActive = new wxButton(this, ID_MAKE_ACTIVE, "Make Active");
    auto* install = new wxButton(this, ID_INSTALL, "Install New Theme");

    auto* left = new wxStaticBoxSizer(wxVERTICAL, this, "Themes");
    left->Add(m_grid, 1, wxEXPAND | wxFIXED_MINSIZE | wxALL, 3);
    left->Add(makeActive, 0, wxALIGN_CENTER | wxALL, 3);

    auto* links = new wxBoxSizer(wxHORIZONTAL);
    links->Add(link, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    links->Add(install, 0, wxALL, 3);

    auto* right = new wxBoxSizer(wxVERTICAL);
    right->AddSpacer(10);
    right->Add(m_preview, 0, wxRIGHT | wxTOP | wxBOTTOM, 3);
    right->Add(m_description, 1, wxEXPAND | wxRIGHT | wxTOP | wxBOTTOM, 3);
    right->Add(links, 0, wxALIGN_RIGHT);
    right->AddSpacer(5);

    auto* columns = new wxBoxSizer(wxHORIZONTAL);
    columns->Add(left, 0, wxEXPAND);
    columns->Add(right, 1, wxEXPAND);
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(columns, 1, wxEXPAND | wxALL, 3);
    SetSizer(outer);

    // Loading comes last because it fills the grid, the preview and the description, which must
    // all exist by then.
    loadThemes();
}

vnThemePanel::~vnThemePanel() = default;

// Kind 3 also reads the "Replayer" folder, so the ICM panel lists the same themes as the replayer
// panel but keeps its own choice.
wxString vnThemePanel::partFolder() const
{
    return m_kind == 1 ? "Deck" : "Replayer";
}

wxBitmap vnThemePanel::emptyCanvas() const
{
    wxBitmap bitmap(kPreviewWidth, kPreviewHeight);
    wxMemoryDC dc(bitmap);
    dc.SetBrush(*wxGREY_BRUSH);
    dc.SetPen(*wxBLACK_PEN);
    dc.DrawRectangle(0, 0, kPreviewWidth, kPreviewHeight);
    // The bitmap has to be released from the DC before it is handed out, since a bitmap can be
    // selected into only one DC at a time.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

// Returns one "path, tab, name, tab, description" string for each theme folder that contains the
// wanted part. A folder "Dark" with a "Deck" subfolder and no XML file gives the path ending in
// "Dark/Deck", the name "Dark" and an empty description. Positions in this array are the row
// numbers of the grid.
Array<wxString> vnThemePanel::getThemeDirectories(const wxString& part)
{
    Array<wxString> result;
    // The data directory is searched before the user directory, so its themes get the lower row
    // numbers.
    const wxString roots[] = {Options::getDataDirectory() + "/Themes", Options::getUserDirectory() + "/Themes"};
    for (const wxString& root : roots)
    {
        const Array<wxString> folders = wxDirDirectories(root, wxString());
        for (int i = 0; i < folders.getCount(); ++i)
        {
            wxString path = folders[i];
            path.Replace("\\", "/");
            const wxString folderName = path.AfterLast('/');
            const wxString partPath = folders[i] + "/" + part;
            if (!wxDirExists(partPath))
                continue;
            wxString name;
            wxString description;
            const wxString xmlFile = partPath + "/" + part + ".xml";
            if (wxFileExists(xmlFile))
            {
                XPathExpression xml;
                wxString error;
                if (xml.load(wxReadFile(xmlFile, 0), error))
                {
                    // The root element is the part name in lower case, so for "Deck" the name is
                    // read from "/deck/name".
                    const wxString root = "/" + part.Lower();
                    name = xml.findValue(root + "/name");
                    description = xml.findValue(root + "/description");
                }
                else
                {
                    logMessage("wfThemes (Error)", "Unable to read Xml. Reason: " + error);
                }
            }
            // The folder name stands in when the XML file is missing, cannot be loaded or has no
            // name, so a broken description file does not hide a theme.
            if (name.empty())
                name = folderName;
            result.add(folders[i] + wxFileName::GetPathSeparator() + part + "\t" + name + "\t" + description);
        }
    }
    return result;
}

// Reads the folders again and rebuilds the grid. The saved option decides the current theme only
// while no row has been chosen, that is while m_chosenRow is -1; after that the chosen row
// decides.
void vnThemePanel::loadThemes()
{
    const wxString part = partFolder();
    m_themes = getThemeDirectories(part);
    wxString current = m_kind == 1   ? GuiOptions::themeDeck()
                       : m_kind == 2 ? GuiOptions::themeReplayer()
                                     : GuiOptions::themeIcm();
    if (m_chosenRow != -1)
        current = themeNameFromIndex(m_chosenRow);

    Freeze();
    m_grid->clear();
    if (!setTheme(current, part))
    {
        // The current theme was not found, so the first row takes its place. The failed attempt
        // has already added its rows, hence the second clear. With no themes at all the name is
        // empty and the grid stays empty.
        m_chosenRow = 0;
        current = themeNameFromIndex(0);
        m_grid->clear();
        setTheme(current, part);
    }
    m_grid->Refresh();
    loadSelectionControls();
    Thaw();
}

// Adds a row for each theme, ticks those that match the current name and activates the chosen row.
// Returns whether the chosen row is in the list; false tells loadThemes to fall back to the first
// row.
bool vnThemePanel::setTheme(const wxString& current, const wxString& part)
{
    bool found = false;
    for (int i = 0; i < m_themes.getCount(); ++i)
    {
        const int row = i;
        const wxString& entry = m_themes[i];
        m_grid->addRow(row);
        m_grid->setData(row, 1, entry.AfterFirst('\t').BeforeFirst('\t'));
        // For the part "Deck" and the current theme "Default", a path ending in "/Default/Deck"
        // matches through the second test. The first test matches a current value that already
        // includes the part, such as "Default/Deck".
        const wxString path = entryPath(entry);
        // Whole folder names only: "MyDefault" is not the theme "Default".
        if (!current.empty() && (path.EndsWith("/" + current) || path.EndsWith("/" + current + "/" + part)))
        {
            // Only the first match may set m_chosenRow, so when both roots hold a folder of that
            // name, the one in the data directory is taken. A row the user has already chosen is
            // not replaced.
            m_grid->setData(row, 0, "{IMG:Icons/tick.png}");
            if (m_chosenRow == -1)
                m_chosenRow = row;
        }
        if (m_chosenRow == row)
        {
            m_grid->setActiveRow(row);
            found = true;
        }
    }
    return found;
}

// Gives the theme's folder name, not its display name: ".../Themes/Dark/Deck" yields "Dark". A row
// outside the list yields an empty string.
wxString vnThemePanel::themeNameFromIndex(int row) const
{
    if (row < 0 || row >= m_themes.getCount())
        return wxString();
    const wxString path = entryPath(m_themes[row]);
    return path.BeforeLast('/').AfterLast('/');
}

// Shows the picture and description of the grid's active row, which need not be the chosen one.
// Returns that row, or -1 with the preview unchanged when no valid row is active.
int vnThemePanel::loadSelectionControls()
{
    const int row = m_grid->getActiveRow();
    if (row < 0 || row >= m_themes.getCount())
        return -1;
    const wxString& entry = m_themes[row];
    const wxString base = entry.BeforeFirst('\t') + wxFileName::GetPathSeparator();
    // A dedicated screenshot is preferred, and one of the theme's own images is the fallback. The
    // ICM panel uses the replayer pictures because it lists the same folders. Another part name
    // leaves this empty, and the canvas stays plain grey.
    wxString picture;
    if (m_partName == "Deck")
        picture = wxFileExists(base + "cardsscreenshot.png") ? base + "cardsscreenshot.png" : base + "cards-4.png";
    else if (m_partName == "Replayer" || m_partName == "ICM Quiz")
        picture = wxFileExists(base + "handscreenshot.png") ? base + "handscreenshot.png" : base + "table.png";

    wxBitmap canvas = emptyCanvas();
    {
        wxMemoryDC dc(canvas);
        // The picture is centred without scaling: 400 x 300 pixels are drawn at 40, 0. One 600
        // pixels wide starts at -60, so equal strips are cut off left and right.
        wxImage image;
        if (!picture.empty() && wxFileExists(picture) && image.LoadFile(picture, wxBITMAP_TYPE_PNG))
            dc.DrawBitmap(wxBitmap(image), (kPreviewWidth - image.GetWidth()) / 2,
                          (kPreviewHeight - image.GetHeight()) / 2, true);
        else if (!picture.empty())
            bmpDrawText(dc, canvas, "File not found: " + picture.AfterLast(wxFileName::GetPathSeparator()));
        // The canvas must be free of the DC before setImage receives it.
        dc.SelectObject(wxNullBitmap);
    }
    m_preview->setImage(canvas);
    m_description->SetValue(entry.AfterLast('\t'));
    Layout();
    return row;
}

// Centres the text on the bitmap: a text 100 pixels wide on the 480 pixel canvas starts at 240 -
// 50 = 190. The font is set before measuring, so that the extent fits what is drawn.
void vnThemePanel::bmpDrawText(wxDC& dc, const wxBitmap& bitmap, const wxString& text)
{
    dc.SetFont(GetFont());
    const wxSize extent = dc.GetTextExtent(text);
    dc.DrawText(text, bitmap.GetWidth() / 2 - extent.GetWidth() / 2, bitmap.GetHeight() / 2 - extent.GetHeight() / 2);
}

// Stores the folder name, which setTheme compares with the paths at the next load. Until this
// runs, a choice exists only in m_chosenRow.
void vnThemePanel::saveSetting()
{
    const wxString theme = themeNameFromIndex(m_chosenRow);
    if (m_kind == 1)
        GuiOptions::themeDeck(theme);
    else if (m_kind == 2)
        GuiOptions::themeReplayer(theme);
    else if (m_kind == 3)
        GuiOptions::themeIcm(theme);
}

// Makes the active row the chosen one and rebuilds the list, which moves the tick. Without an
// active row the earlier choice stays.
void vnThemePanel::chooseSelectedRow()
{
    const int row = m_grid->getActiveRow();
    if (row < 0)
        return;
    m_chosenRow = row;
    loadThemes();
}

void vnThemePanel::btnMakeDef(wxCommandEvent&)
{
    chooseSelectedRow();
}

void vnThemePanel::rptRowActivated(int)
{
    chooseSelectedRow();
}

void vnThemePanel::rptRowChangeAfter(int)
{
    loadSelectionControls();
}

void vnThemePanel::btnInstall(wxCommandEvent&)
{
    wxFileDialog dialog(this, "Choose theme to Import", GuiOptions::directory("ThemeInstallDirectory"), "*.zip",
                        "Zip Files (*.zip)|*.zip", wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    dialog.Centre();
    if (dialog.ShowModal() != wxID_OK)
        return;
    // The folder is remembered before the install is tried, so the next dialog opens there even if
    // this archive is refused.
    GuiOptions::directory("ThemeInstallDirectory", dialog.GetDirectory());
    wxString name;
    if (installTheme(dialog.GetPath(), true, name))
        sigInstalled.emit();
}

// Accepts relative names with forward slashes, such as "Dark/Deck/table.png", and refuses absolute
// names, backslashes, colons and "." or ".." parts. Whole parts are compared, so "a..b" passes
// while "a/../b" does not. Empty parts pass too, which lets folder entries ending in "/" through.
bool vnThemePanel::isSafeEntryName(const wxString& name)
{
    if (name.empty() || name.StartsWith("/") || name.find('\\') != wxString::npos || name.find(':') != wxString::npos)
        return false;
    const wxArrayString parts = wxSplit(name, '/', '\0');
    for (const wxString& part : parts)
    {
        if (part == "." || part == "..")
            return false;
    }
    return true;
}

// Checks all names in a first pass before anything is written, then extracts in a second pass.
// Without interactive there are no questions: unknown entries are accepted, an existing theme
// folder is written over, and problems go only to the log. themeName returns the folder name that
// was worked out.
bool vnThemePanel::installTheme(const wxString& archivePath, bool interactive, wxString& themeName)
{
    const wxString baseName = wxFileName(archivePath).GetName();
    unzFile zip = unzOpen64(static_cast<const char*>(archivePath.fn_str()));
    if (!zip)
    {
        logMessage("wdThemes", "Can't open:" + archivePath);
        return false;
    }
    // Closes the archive on every return below, including the early ones.
    struct Closer
    {
        unzFile zip;
        ~Closer() { unzClose(zip); }
    } closer{zip};

    std::vector<wxString> names;
    if (!entryNames(zip, names))
    {
        logMessage("wdThemes", archivePath + " open error");
        return false;
    }

    // First pass: the theme's name, the entries outside the known part folders, and the
    // entries that would leave the theme folder (these refuse the whole archive).
    themeName.clear();
    for (const wxString& name : names)
    {
        if (!isSafeEntryName(name))
        {
            logMessage("wdThemes", "Unsafe entry refused: " + name);
            if (interactive)
                ask("Invalid entry:" + name + " in " + baseName + ".zip.", "File error", wxOK | wxICON_ERROR);
            return false;
        }
        // The folder directly around the entry decides. "Dark/Deck/table.png" has the container
        // "Deck" and is skipped as known, while "Dark/info.txt" has the container "Dark", which
        // becomes the theme name if none is set. A file at the top level has an empty container
        // and so leaves the name open.
        const wxString folder = name.Contains("/") ? name.BeforeLast('/') : wxString();
        const wxString container = folder.Contains("/") ? folder.AfterLast('/') : folder;
        if (container == "Deck" || container == "Replayer" || container == "Buttons" || container == "Chips")
            continue;
        if (themeName.empty())
        {
            themeName = container;
            continue;
        }
        if (interactive &&
            ask("Invalid entry:" + name + " in " + baseName + ".zip.\nWould you like to continue?", "File error",
                wxYES | wxNO | wxICON_ERROR) != wxYES)
            return false;
    }
    // An archive holding only the known part folders, such as "Deck/cards-4.png", takes its theme
    // name from the zip file.
    if (themeName.empty())
        themeName = baseName;
    // The name may come from the zip file and not from a checked entry, so it is tested here,
    // before it becomes a folder under "Themes".
    if (!isSafeComponent(themeName))
    {
        logMessage("wdThemes", "Unsafe theme name refused: " + themeName);
        return false;
    }

    const wxString themesRoot = Options::getUserDirectory() + "/Themes/";
    vnMkPath(themesRoot);
    const wxString target = Options::getUserDirectory() + "/Themes/" + themeName;
    // An existing folder is not emptied: files with the same name are replaced, and others stay.
    if (!wxDirExists(target))
    {
        vnMkPath(target);
    }
    else if (interactive && ask("Would you like to overwrite this theme?", themeName + " theme directory exists",
                                wxOK | wxCANCEL | wxICON_EXCLAMATION) != wxOK)
    {
        return false;
    }

    // Second pass: the files.
    int index = 0;
    // The index advances in the loop header together with the archive position, so that every
    // "continue" keeps names[index] on the current entry.
    for (int status = unzGoToFirstFile(zip); status == UNZ_OK; status = unzGoToNextFile(zip), ++index)
    {
        const wxString& name = names[index];
        // For the theme "Dark", "Dark/Deck/table.png" becomes "Deck/table.png", and "Dark/"
        // becomes empty and is skipped. The name is checked again because the removal can change
        // its form: "Dark//x" would turn into "/x".
        const wxString relative = wxReplace(name, themeName + "/", wxString());
        if (relative.empty() || !isSafeEntryName(relative))
            continue;
        const wxString destination = target + "/" + relative;
        const wxString folder = destination.BeforeLast('/') + "/";
        if (!wxDirExists(folder))
            vnMkPath(folder);
        // Equal only for a folder entry, whose name ends in "/"; its folder exists by now and
        // there is no file to write.
        if (destination == folder)
            continue;

        FILE* out = std::fopen(static_cast<const char*>(destination.fn_str()), "wb");
        if (!out)
        {
            if (interactive)
                ask("Can't open:" + destination, "File Open Error", wxOK | wxICON_ERROR);
            else
                logMessage("wdThemes", "Can't open:" + destination);
            continue;
        }
        // The size the archive declares sets the buffer length, so it is limited to 536870912
        // bytes (512 MiB) before memory is allocated.
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
            info.uncompressed_size > 536870912ull || unzOpenCurrentFile(zip) != UNZ_OK)
        {
            // The output file is closed by hand here, because Closer looks after the archive only.
            std::fclose(out);
            logMessage("wdThemes", name + " open error");
            return false;
        }
        std::vector<char> buffer(static_cast<size_t>(info.uncompressed_size));
        // An entry of zero length skips the read and leaves an empty file behind.
        const int read = buffer.empty() ? 0 : unzReadCurrentFile(zip, buffer.data(), static_cast<unsigned>(buffer.size()));
        unzCloseCurrentFile(zip);
        if (read > 0)
            std::fwrite(buffer.data(), 1, static_cast<size_t>(read), out);
        std::fclose(out);
    }

    if (interactive)
        ask(baseName + " has been successfully installed", "Theme Installed", wxOK | wxICON_INFORMATION);
    return true;
}

// ---------------------------------------------------------------------------------------

wxBEGIN_EVENT_TABLE(wdThemes, WindowDialog)
wxEND_EVENT_TABLE()

wdThemes::wdThemes(wxWindow* parent)
    : WindowDialog(parent, "Configure Themes", false, false, false, true, false, false)
{
    m_videoPanel = new vnVideoPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "videoPanel");
    m_videoPanel->setVideoID("223");
    m_bar = new vnButtonBar(m_videoPanel, wxID_ANY, wxString(), false, 0x900, 0x800, false, false);

    // The kind number selects the folder, the option and the download page, while the part name
    // selects the preview picture, so the two must be kept in step.
    m_deck = new vnThemePanel(m_bar, 1, "Deck");
    m_replayer = new vnThemePanel(m_bar, 2, "Replayer");
    m_icm = new vnThemePanel(m_bar, 3, "ICM Quiz");
    using Reload = Slot_0_MemFunc<wdThemes>;
    // An install in one panel reloads all three, because an archive can carry both deck and
    // replayer parts, and the ICM panel lists the replayer ones as well.
    for (vnThemePanel* panel : {m_deck, m_replayer, m_icm})
        m_slots.addSlot(panel->sigInstalled.connect(new Reload(&panel->sigInstalled, this, &wdThemes::reloadThemes)));
    m_bar->addPage("Deck", m_deck);
    m_bar->addPage("Replayer", m_replayer);
    m_bar->addPage("ICM Quiz", m_icm);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(m_videoPanel, wxID_OK, "OK"), 1, wxEXPAND | wxALL, 3);
    buttons->Add(new wxButton(m_videoPanel, wxID_CANCEL, "Cancel"), 1, wxEXPAND | wxALL, 3);

    m_videoSizer = new wxBoxSizer(wxVERTICAL);
    m_videoSizer->Add(m_bar, 1, wxEXPAND | wxFIXED_MINSIZE | wxALL, 10);
    m_videoSizer->Add(buttons, 0, wxALIGN_CENTER | wxBOTTOM, 7);
    m_videoPanel->SetSizer(m_videoSizer);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_videoPanel, 1, wxEXPAND);
    SetSizer(sizer);
    Fit();
    m_bar->show();
    m_bar->loadSettings();
    // Replaces the size that Fit worked out with a fixed one, which is also the smallest the user
    // can set.
    SetSize(wxSize(686, 550));
    SetMinSize(wxSize(686, 550));
    Centre();
}

wdThemes::~wdThemes() = default;

void wdThemes::reloadThemes()
{
    m_deck->loadThemes();
    m_replayer->loadThemes();
    m_icm->loadThemes();
}

// The only place here that saves the choices. All three panels are written, including those where
// nothing was changed.
void wdThemes::processOkay()
{
    WindowDialog::processOkay();
    m_deck->saveSetting();
    m_replayer->saveSetting();
    m_icm->saveSetting();
}

// Takes the same kind numbers as the panels, 1 to 3; any other gives null.
vnThemePanel* wdThemes::getPanel(int kind) const
{
    return kind == 1 ? m_deck : kind == 2 ? m_replayer : kind == 3 ? m_icm : nullptr;
}
