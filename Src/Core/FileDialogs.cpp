/*
 * Asks the user for files to import or a file to save. Each public function fills a request,
 * starting in the folder remembered under the caller's key, and passes it to the installed factory
 * or, without one, to the toolkit's dialog. After a confirmed choice the chosen folder is stored
 * under the same key for the next dialog.
 */
#include "Core/FileDialogs.h"

#include <mutex>

#include <wx/filedlg.h>
#include <wx/filename.h>

#include "Core/Settings/GuiOptions.h"
#include "Core/Locale.h"
#include "Core/StringFunctions.h"

namespace
{
std::mutex g_factoryLock;
FileDialogFactory g_factory;

int showToolkitDialog(const FileDialogRequest& request, wxArrayString& paths)
{
    wxFileDialog dialog(request.parent, request.title, request.directory, request.defaultFile, request.wildcard,
                        request.style);
    // A negative index leaves the toolkit's own filter choice in place.
    if (request.filterIndex >= 0)
        dialog.SetFilterIndex(request.filterIndex);
    dialog.Centre(wxBOTH);
    if (dialog.ShowModal() != wxID_OK)
        return wxID_CANCEL;
    paths.clear();
    // GetPath serves single-choice dialogs only; with wxFD_MULTIPLE the paths have to come from
    // GetPaths.
    if (request.style & wxFD_MULTIPLE)
        dialog.GetPaths(paths);
    else
        paths.Add(dialog.GetPath());
    return wxID_OK;
}

// Runs the installed factory, or the toolkit's dialog. True when the user confirmed.
bool showDialog(const FileDialogRequest& request, wxArrayString& paths)
{
    FileDialogFactory factory;
    {
        // Copied under the lock but run outside it, so an open modal dialog does not block
        // vnxSetFileDialogFactory.
        std::lock_guard<std::mutex> lock(g_factoryLock);
        factory = g_factory;
    }
    const int answer = factory ? factory(request, paths) : showToolkitDialog(request, paths);
    return answer == wxID_OK;
}

// The path with its file name cut from the end, so the separator stays.
wxString folderOf(const wxString& path)
{
    // "/hh/day.txt" has the name "day.txt", which leaves "/hh/".
    const wxString name = wxFileName(path).GetFullName();
    return path.Left(path.length() - name.length());
}
}

FileDialogFactory vnxSetFileDialogFactory(FileDialogFactory factory)
{
    std::lock_guard<std::mutex> lock(g_factoryLock);
    std::swap(factory, g_factory);
    return factory;
}

bool vnxGetFileNameImport(const wxString& wildcard, const wxString& directoryKey, wxString& path, wxWindow* parent)
{
    FileDialogRequest request;
    request.parent = parent;
    request.title = "Choose File to Import";
    request.directory = GuiOptions::directory(directoryKey);
    request.wildcard = wildcard;
    request.style = wxFD_OPEN | wxFD_FILE_MUST_EXIST;

    wxArrayString chosen;
    // A confirmed but empty choice counts as cancelled; path and the remembered folder then stay
    // as they were.
    if (!showDialog(request, chosen) || chosen.empty())
        return false;
    path = chosen[0];
    GuiOptions::directory(directoryKey, folderOf(path));
    return true;
}

bool vnxGetFileNameImportMultiple(const wxString& wildcard, const wxString& directoryKey, Array<wxString>& paths,
                                  wxWindow* parent)
{
    FileDialogRequest request;
    request.parent = parent;
    request.title = "Choose Files to Import";
    request.directory = GuiOptions::directory(directoryKey);
    request.wildcard = wildcard;
    request.style = wxFD_OPEN | wxFD_FILE_MUST_EXIST | wxFD_MULTIPLE;

    wxArrayString chosen;
    // Unlike the single-file version, a confirmed empty choice returns true and leaves paths
    // unchanged.
    if (!showDialog(request, chosen))
        return false;
    if (!chosen.empty())
    {
        // The first file stands for the whole selection when the folder is remembered.
        const wxString& first = chosen[0];
        // Here the folder is remembered without its closing separator.
        const size_t cut = first.rfind(vnxPathSeparator);
        GuiOptions::directory(directoryKey, cut == wxString::npos ? first : first.Left(cut));
        // Appended: entries already in the caller's list stay.
        for (const wxString& p : chosen)
            paths.add(p);
    }
    return true;
}

bool vnxGetFileNameExport(const wxString& suggestedName, const wxString& wildcard, const wxString& directoryKey,
                          wxString& path, wxWindow* parent)
{
    wxString name = suggestedName;
    // Wildcard characters do not belong in a suggested file name: "Hands*?" becomes "Hands__".
    name.Replace("*", "_");
    name.Replace("?", "_");

    FileDialogRequest request;
    request.parent = parent;
    request.title = "Choose File to Save";
    request.directory = GuiOptions::directory(directoryKey);
    request.defaultFile = name;
    request.wildcard = wildcard;
    request.style = wxFD_SAVE | wxFD_OVERWRITE_PROMPT;
    request.filterIndex = 0;

    wxArrayString chosen;
    if (!showDialog(request, chosen) || chosen.empty())
        return false;
    path = chosen[0];
    GuiOptions::directory(directoryKey, folderOf(path));

    // A name typed without an extension gets the one in the wildcard's description, the text
    // between "(*" and ")|": "Text (*.txt)|*.txt" supplies ".txt". The wildcard therefore needs
    // that form.
    if (!wxFileName(path).HasExt())
        path += wxGetBetween(wildcard, "(*", ")|", 0, 0);
    return true;
}
