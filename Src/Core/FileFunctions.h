#pragma once

#include <cstdint>

#include <wx/buffer.h>
#include <wx/ffile.h>
#include <wx/string.h>

#include "Core/Array.h"
#include "Core/Buffer.h"

// Whole-file reading and writing, enciphered data files, the XOR scrambler, copying,
// listing and the small file-system tests every subsystem uses. No function keeps state
// between calls; all may be called from any thread.
//
// Maximum lengths count bytes from the file's current position: zero or below means up
// to the end of the file. Text read from a file is not decoded (each byte becomes the
// character of the same code); text written to a file is UTF-8 without byte-order mark.

// Writes the text as UTF-8. The new contents go to a temporary file beside the target
// that is renamed over it, so a failed write never leaves a half-written file; false
// when the file could not be written.
bool wxWriteFile(const wxString& path, const wxString& text);
// Writes the bytes as they are, in the same way.
bool wxWriteFile(const wxString& path, const void* bytes, uint32_t length);

// The file's bytes as text; empty when the file is missing or cannot be opened. A ".vne"
// file read without a maximum length gives an empty text: enciphered files are never
// handed out whole.
wxString wxReadFile(const wxString& path, int64_t maxLength = 0);
wxString wxReadFile(wxFFile& file, int64_t maxLength = 0);

// As wxReadFile, but a read that gives nothing is retried up to four times, 250 ms apart
// (for files another program is still writing).
wxString wxReadFileRetry(const wxString& path, int64_t maxLength = 0);
wxString wxReadFileRetry(wxFFile& file, int64_t maxLength = 0);

// Opens the path for reading through the file object, with up to four attempts 250 ms
// apart, each failure logged. On failure sets the error text and returns false; the
// error text is left alone on success.
bool vnxReadRetry(wxFFile& file, const wxString& path, wxString& error);

// The file's bytes, deciphered when it is an enciphered file. For "x.xml", an "x.xml.vne"
// beside it is read and deciphered instead. Empty when the file cannot be opened.
wxMemoryBuffer wxReadFileMB(const wxString& path, int64_t maxLength = 0);
wxMemoryBuffer wxReadFileMB(wxFFile& file, int64_t maxLength = 0);

// The deciphered body of an enciphered file: its 3-byte header is skipped and the key
// (setting Security/VneKey) subtracted. An input shorter than the header gives an empty
// buffer.
wxMemoryBuffer wxDecrypt(const wxMemoryBuffer& data);

// The file's bytes; Buffer::null when the file cannot be opened.
Buffer wxReadFileToBuffer(const wxString& path, int64_t maxLength = 0);
Buffer wxReadFileToBuffer(wxFFile& file, int64_t maxLength = 0);

// Each byte XORed with the key, repeated. An empty key or empty data gives an empty
// buffer. Decrypting is the same operation.
Buffer wxEncryptXOR(Buffer data, const wxString& key);
Buffer wxDecryptXOR(Buffer data, const wxString& key);

// Copies a file or a folder with its contents. An existing destination is replaced only
// with the overwrite flag; failures are logged.
bool vnCopyFile(const wxString& source, const wxString& destination, bool overwrite);
bool _vnxCopyFile(const wxString& source, const wxString& destination, bool overwrite);

namespace Vnx
{
// Adds the owner's write permission.
bool makeFileWriteable(const wxString& path);
// Whether an application (a folder) exists at the path.
bool ApplicationExists(const wxString& path);
}

// Whether any process, this one included, has the file open.
bool vnxIsFileInUse(const wxString& path);

// The full path of the first executable file of the name in the folders of PATH; empty
// when there is none.
wxString vnxFindProgram(const wxString& name);

// Opens the folder or link with the desktop's opener (xdg-open, as an argument vector).
// When the opener is missing or cannot be started a message box says so, naming what
// was to be opened; false then.
bool vnxOpenWithDesktop(const wxString& target, const wxString& what);

// False when the name holds one of \ / : * ? " < > |
bool vnxValidFileName(const wxString& name);

// False only when the volume's free space is known and not larger than the requirement.
bool vnxCheckDiskSpace(const wxString& path, uint64_t requiredBytes);

// Creates the directory with every missing level; true when a directory exists there
// afterwards.
bool vnMkPath(const wxString& path);

// Closes a folder of the user's own to every other account: the folder, every folder below
// it and every file in them lose all rights of the group and of others (folders end 0700,
// files 0600; the owner's own rights stay as they are).
// Links are not followed. A folder of another owner, or a shared one (the sticky bit, as
// /tmp has), is left alone: false then, and when a change fails.
bool vnxMakePrivateTree(const wxString& folder);

// The main program's user folder as the environment chooses it, for both programs:
// $VN_USER_DIR, else the XDG data folder ($XDG_DATA_HOME, by default ~/.local/share) +
// "/Velvane 4"; without a trailing separator. Neither checked nor created.
wxString vnxUserFolderPath();

// Full paths of the entries directly in the directory whose names match the wildcard
// pattern ("*", "?"; empty matches all), in file-system order. Hidden names are listed,
// except that files starting with "." (other than ".fr...") and "thumbs.db" are skipped.
Array<wxString> wxDirFiles(const wxString& directory, const wxString& pattern);
Array<wxString> wxDirDirectories(const wxString& directory, const wxString& pattern);
// The same at any depth: the directory's own matches first, then each sub-directory's.
// The pattern filters the results, never the descent.
Array<wxString> wxDirFilesRecursive(const wxString& directory, const wxString& pattern);
Array<wxString> wxDirDirectoriesRecursive(const wxString& directory, const wxString& pattern);

// The path of a file of the chosen theme of the kind (1 card deck, 2 replayer, 3 ICM;
// anything else the default theme), or of the default theme when the chosen one lacks it.
wxString wxThemeFile(const wxString& name, int kind);

// Starts the program with the argument text split into words (double and single quotes
// group, backslash escapes; no shell is involved). Returns the process id, 0 when it
// could not be started.
long vnExecute(const wxString& program, const wxString& arguments, int flags);
