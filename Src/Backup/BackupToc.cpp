/*
 * Writes the table of contents of a backup as XML text and reads it back, mostly with plain string
 * searches, so the exact layout that backupTocText produces is part of the format. Values are
 * escaped on the way in and turned back by backupTocValues on the way out. The attribute readers
 * depend on the order of the root line's attributes. The other functions name dumps, format sizes
 * and compare server versions; none of them shares state.
 */
#include "Backup/BackupToc.h"

#include "Core/XPathExpression.h"

wxString backupTocEscape(const wxString& value)
{
    // The ampersand goes first. Replaced last, it would hit the "&" of the entities just written,
    // and "<" would end up as "&amp;lt;".
    wxString text = value;
    text.Replace("&", "&amp;");
    text.Replace("<", "&lt;");
    text.Replace(">", "&gt;");
    return text;
}

wxString backupTocUnescape(const wxString& value)
{
    if (!value.Contains("&"))
        return value;
    wxString text = value;
    text.Replace("&lt;", "<");
    text.Replace("&gt;", ">");
    text.Replace("&quot;", "\"");
    text.Replace("&apos;", "'");
    // The ampersand goes last, the reverse of the escaping: the stored text "&amp;lt;" has to
    // become "&lt;" and not "<".
    text.Replace("&amp;", "&");
    return text;
}

wxString backupTocText(const BackupTocHeader& header, const std::vector<BackupTocDatabase>& databases,
                       const std::vector<wxString>& files)
{
    // The attribute values are written unescaped. Version and Platform are each followed by a
    // blank, which quotedAfter needs to find their end; PostgresVersion is followed by ">" and has
    // its own reader.
    wxString toc = wxString::Format("<VN4Backup Version=\"%.2f\" VNVersion=\"%d,%d,%d,%d\" Platform=\"%s\" "
                                    "PostgresVersion=\"%s\">\n",
                                    backupFormatVersion, header.version[0], header.version[1], header.version[2],
                                    header.version[3], header.platform, header.postgresVersion);
    for (const BackupTocDatabase& db : databases)
    {
        toc += "\t<Database>\n";
        toc += "\t\t<FileName>" + backupTocEscape(db.fileName) + "</FileName>\n";
        toc += "\t\t<LocalName>" + backupTocEscape(db.localName) + "</LocalName>\n";
        toc += "\t\t<Name>" + backupTocEscape(db.name) + "</Name>\n";
        toc += "\t\t<User>" + backupTocEscape(db.user) + "</User>\n";
        toc += "\t\t<Password></Password>\n";
        toc += "\t\t<Server>" + backupTocEscape(db.server) + "</Server>\n";
        toc += wxString::Format("\t\t<Port>%d</Port>\n", db.port);
        toc += "\t</Database>\n";
    }
    // Taken by value, because the slashes are changed before the path is written.
    for (wxString file : files)
    {
        file.Replace("\\", "/");
        toc += "<File><Name>" + backupTocEscape(file) + "</Name></File>";
    }
    toc += "</VN4Backup>";
    return toc;
}

namespace
{
// The text after `marker` up to the next double quote that is followed by a blank.
wxString quotedAfter(const wxString& toc, const wxString& marker)
{
    const int at = toc.Find(marker);
    if (at == wxNOT_FOUND)
        return wxString();
    // A quote counts as the end only with a blank behind it, so a quote inside a value is kept.
    // The bound i + 1 leaves room for that look ahead; a quote that is the last character ends
    // nothing.
    const size_t start = static_cast<size_t>(at) + marker.length();
    for (size_t i = start; i + 1 < toc.length(); ++i)
        if (toc[i] == '"' && toc[i + 1] == ' ')
            return toc.Mid(start, i - start);
    return wxString();
}
} // namespace

double backupTocVersion(const wxString& toc)
{
    if (!toc.StartsWith("<"))
        return 0;
    const int blank = toc.Find(' ');
    if (blank == wxNOT_FOUND)
        return 0;
    // The root name is taken from the text itself, so a TOC with another root is read as well:
    // "<VN4Backup Version=\"4.06\" " gives 4.06.
    const wxString text = quotedAfter(toc, toc.Left(static_cast<size_t>(blank)) + " Version=\"");
    double version = 0;
    return text.ToCDouble(&version) ? version : 0;
}

wxString backupTocPlatform(const wxString& toc)
{
    return quotedAfter(toc, "Platform=\"");
}

wxStringArray backupTocValues(const wxString& toc, const wxString& path)
{
    wxStringArray values = vnXpathFindValues(toc, path);
    wxStringArray result;
    // Entities are turned back only after the search, so a decoded "<" cannot be taken for markup.
    for (int i = 0; i < values.getCount(); ++i)
        result.add(backupTocUnescape(values[i]));
    return result;
}

wxString backupTocWithoutOptional(const wxString& toc)
{
    const int first = toc.Find("<File>");
    if (first == wxNOT_FOUND)
        return toc;
    // Keeps the text before the first File entry and appends the wanted entries one by one.
    // Anything between entries is dropped, and so is an entry without an end tag.
    wxString result = toc.Left(static_cast<size_t>(first));
    size_t from = static_cast<size_t>(first);
    for (;;)
    {
        const size_t start = toc.find("<File>", from);
        if (start == wxString::npos)
            break;
        const size_t end = toc.find("</File>", start);
        if (end == wxString::npos)
            break;
        // 12 is the length of "<File><Name>". The name runs up to "</File>" and so still carries
        // its "</Name>", which is why only "</File>" is added below. The comparison keeps the
        // unsigned difference from wrapping on a shorter entry.
        const size_t inner = start + 12;
        const wxString name = inner <= end ? toc.Mid(inner, end - inner) : wxString();
        if (!name.StartsWith("Optional"))
            result += "<File><Name>" + name + "</File>";
        from = end + 7;
    }
    result += "</VN4Backup>";
    return result;
}

wxString backupDumpName(int databaseIndex)
{
    return wxString::Format("DB%d.backup", databaseIndex);
}

wxString backupDumpEntry(int databaseIndex)
{
    return "Databases/" + backupDumpName(databaseIndex);
}

wxString backupSizeText(double bytes)
{
    // Kilobytes are cut, not rounded: 2047 bytes show as "1 KB" and 1023 as "0 KB".
    if (bytes < 1048576.0)
        return wxString::Format("%d KB", static_cast<int>(bytes / 1024.0));
    if (bytes < 1073741824.0)
        return wxString::Format("%.2f MB", bytes / 1048576.0);
    return wxString::Format("%.2f GB", bytes / 1073741824.0);
}

void backupSplitVersion(const wxString& text, int& major, int& minor, int& patch)
{
    long value = 0;
    // A part that is not wholly a number counts as 0. Without a "." the whole text is both major
    // and patch: "15" gives 15, 0, 15.
    major = text.BeforeFirst('.').ToLong(&value) ? static_cast<int>(value) : 0;
    const wxString rest = text.AfterFirst('.');
    wxString minorText = rest.BeforeFirst('.');
    if (minorText.empty())
        minorText = rest;
    value = 0;
    minor = minorText.ToLong(&value) ? static_cast<int>(value) : 0;
    value = 0;
    patch = text.AfterLast('.').ToLong(&value) ? static_cast<int>(value) : 0;
}

bool backupServerIsOlder(const wxString& installed, const wxString& archived)
{
    if (archived.empty())
        return false;
    int a[3];
    int b[3];
    backupSplitVersion(installed, a[0], a[1], a[2]);
    backupSplitVersion(archived, b[0], b[1], b[2]);
    // The first differing part decides, compared as numbers: 9.6 is older than 10.1, which a text
    // comparison would turn round. Equal versions are not older.
    for (int i = 0; i < 3; ++i)
        if (a[i] != b[i])
            return a[i] < b[i];
    return false;
}

wxString backupVersionWarning(const wxString& archived, const wxString& platform, const wxString& installed)
{
    return "Databases were archived in PostgreSQL version " + archived + " (" + platform + "). PostgreSQL version " +
           installed + " currently installed is an older version and may not fully support the archived database.\n\n"
           "Are you sure you want to restore databases?\n\n(If errors are encountered, please upgrade your "
           "PostgreSQL.)";
}

wxString backupTocPostgresVersion(const wxString& toc)
{
    const wxString marker = "PostgresVersion=\"";
    const int at = toc.Find(marker);
    if (at == wxNOT_FOUND)
        return wxString();
    // This is the last attribute of the root line, so its closing quote has no blank behind it and
    // quotedAfter would miss it.
    return toc.Mid(static_cast<size_t>(at) + marker.length()).BeforeFirst('"');
}
