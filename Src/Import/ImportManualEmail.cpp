// Mail programs that wrap long lines break hand histories sent as message text: a hand's
// header line split after its date, an action line split after a word. This file puts
// such messages back together before they are split into their sections.

#include <algorithm>
#include <exception>
#include <future>
#include <memory>
#include <thread>
#include <utility>

#include <wx/datetime.h>
#include <wx/ffile.h>
#include <wx/file.h>
#include <wx/filename.h>

#include "Core/Buffer.h"
#include "Core/Log.h"
#include "Core/Settings/ImportOptions.h"
#include "Import/ImportManual.h"
#include "Import/ImportManualInternal.h"
#include "Net/Mail.h"
#include "Net/MailBox.h"

namespace
{
const char* const kRepairComponent = "ImportManual::RepairSplitEmail";

bool isDigit(wxUniChar c)
{
    return c >= '0' && c <= '9';
}

// A line that ends in a date followed by the line's "\r", such as "... 2009/03/14\r": the
// two digits after the first separator, both separators alike ("-" or "/").
bool endsInDate(const wxString& line)
{
    const size_t length = line.length();
    if (length <= 40)
        return false;
    const wxUniChar first = line[length - 7];
    const wxUniChar second = line[length - 4];
    return isDigit(line[length - 5]) && isDigit(line[length - 6]) && first == second && (first == '-' || first == '/');
}

// The text before the first "\n" (all of it without one), and the text after it.
wxString takeLine(wxString& rest)
{
    const int end = rest.Find('\n');
    if (end == wxNOT_FOUND)
    {
        wxString line = rest;
        rest.clear();
        return line;
    }
    wxString line = rest.Left(static_cast<size_t>(end));
    rest.erase(0, static_cast<size_t>(end) + 1);
    return line;
}
} // namespace

bool ImportManual::repairSplitEmail(wxString& text)
{
    const wxString lower = text.Lower();
    if (lower.Contains("quoted-printable"))
        return false;
    if (lower.Contains(" format=flowed"))
    {
        logMessage(kRepairComponent, "format=flowed repair");
        text.Replace(" \r\n", " ");
    }

    // Only the body after the subject line counts: a message whose longest line there would
    // fit a mail program's wrap width, or that holds no wrapped date line, is left as it is.
    bool afterSubject = false;
    bool candidate = false;
    size_t longest = 0;
    {
        wxString rest = text;
        while (!rest.empty())
        {
            const wxString line = takeLine(rest);
            if (!afterSubject)
            {
                afterSubject = line.Contains("ubject:");
                continue;
            }
            longest = std::max(longest, line.length());
            candidate = candidate || endsInDate(line);
        }
    }
    if (text.empty() || longest > 77 || !candidate)
        return false;

    logMessage(kRepairComponent, "attempting to repair splits");
    wxString rest = text;
    wxString out;
    wxString previous;
    bool joined = false;
    bool subject = false;
    while (!rest.empty())
    {
        wxString line = takeLine(rest);
        const size_t length = line.length();
        bool joinNext = false;
        if (!subject)
        {
            // The header block is not part of the rebuilt text; the subject line is.
            if (line.Contains("ubject:"))
            {
                subject = true;
                out += line + "\n";
            }
        }
        else if (length < 21)
        {
            out += line + "\n";
        }
        else if (!line.Contains(" ") && previous.length() + length >= 79)
        {
            // The tail of the line before: glued back with one space in place of its line end.
            if (out.EndsWith("\n"))
                out.RemoveLast();
            if (out.EndsWith("\r"))
                out.RemoveLast();
            out += " " + line + "\n";
            joined = true;
        }
        else if (length > 65 || (length > 40 && endsInDate(line)))
        {
            joinNext = true;
        }
        else
        {
            out += line + "\n";
        }

        if (joinNext)
        {
            const bool numbered = line.StartsWith("#");
            line += takeLine(rest);
            line.Replace("\r", numbered ? "" : " ");
            out += line + "\n";
            joined = true;
        }
        previous = line;
    }
    text = out;
    return joined;
}

// ---- E-mail runs ---------------------------------------------------------------------------

namespace
{
const char* const kMailComponent = "Mail Import (Error)";

void mailInfo(const wxString& message)
{
    ImportManual::StatusEvent event;
    event.kind = ImportManual::StatusEvent::INFO;
    event.message = message;
    ImportManual::postStatus(event);
}

void mailError(const wxString& message)
{
    ImportManual::StatusEvent event;
    event.kind = ImportManual::StatusEvent::ERROR_LINE;
    event.message = message;
    ImportManual::postStatus(event);
}

// The processed-files folder when backups of messages are wanted and it exists, else empty.
wxString backupFolder()
{
    if (!ImportOptions::moveProcessedFiles())
        return wxString();
    const wxString folder = ImportOptions::moveProcessedFilesDirectory();
    return wxFileName::DirExists(folder) ? folder : wxString();
}

// The date and time of now, then the number of messages still queued: two messages backed
// up within one second still get names of their own.
wxString backupStamp(int queued)
{
    const wxDateTime now = wxDateTime::Now();
    return wxString::Format("%04d%02d%02d%02d%02d%02d%03d", now.GetYear(), static_cast<int>(now.GetMonth()) + 1,
                            now.GetDay(), now.GetHour(), now.GetMinute(), now.GetSecond(), queued);
}

void writeBackup(const wxString& path, const wxString& text)
{
    wxFFile file(path, "wb");
    if (!file.IsOpened() || !file.Write(text, wxConvUTF8) || !file.Close())
        logMessage(kMailComponent, "Unable to write the backup " + path);
}
} // namespace

void ImportManual::ImportManualFeeder::startMailDownload(int number)
{
    endMailDownload();
    MailBox* box = owner->mailBox.get();
    if (!box)
        return;
    auto download = std::make_unique<MailDownload>();
    download->number = number;
    std::promise<wxString> subject;
    std::promise<MailDownload::Body> body;
    download->subject = subject.get_future();
    download->body = body.get_future();
    try
    {
        download->thread =
            std::thread([box, number, subject = std::move(subject), body = std::move(body)]() mutable {
                try
                {
                    wxString ignored;
                    subject.set_value(box->getMessageSubject(number, ignored));
                }
                catch (...)
                {
                    subject.set_exception(std::current_exception());
                    body.set_exception(std::current_exception());
                    return;
                }
                try
                {
                    MailDownload::Body message;
                    message.text = box->getMessage(number, message.error);
                    body.set_value(std::move(message));
                }
                catch (...)
                {
                    body.set_exception(std::current_exception());
                }
            });
    }
    catch (const std::exception& e)
    {
        // The message is downloaded in its turn.
        logMessage("ImportManual", wxString("No thread to download the next message: ") + e.what());
        return;
    }
    m_nextMail = std::move(download);
}

void ImportManual::ImportManualFeeder::settleMailDownload()
{
    if (m_nextMail && m_nextMail->body.valid())
        m_nextMail->body.wait();
}

void ImportManual::ImportManualFeeder::endMailDownload()
{
    m_nextMail.reset();
}

bool ImportManual::ImportManualFeeder::nextEmailInput(wxString& path)
{
    ImportManual& c = *owner;
    Mail& mail = *c.currentMail;
    auto finishMessage = [&]() {
        if (c.removeFromServer)
        {
            // The mailbox serves one command at a time: the next message's download first.
            settleMailDownload();
            wxString error;
            if (!c.mailBox->removeMessage(c.messageQueue[0], error))
                mailError("Unable to remove email message. Reason: " + error);
        }
        c.messageQueue.removeAt(0);
        mail.unload();
    };

    try
    {
        if (mail.getSectionCount() > 0 && c.nextSection >= mail.getSectionCount())
        {
            finishMessage();
            return false;
        }
        if (mail.getSectionCount() == 0)
        {
            const int number = c.messageQueue[0];
            // Downloaded while the message before it was imported, or now.
            std::unique_ptr<MailDownload> download;
            if (m_nextMail && m_nextMail->number == number)
                download = std::move(m_nextMail);
            else
                endMailDownload();
            wxString error;
            wxString subject;
            wxString text;
            if (download)
            {
                subject = download->subject.get();
                mailInfo("Downloading email: " + subject);
                MailDownload::Body body = download->body.get();
                text = body.text;
                error = body.error;
            }
            else
            {
                subject = c.mailBox->getMessageSubject(number, error);
                mailInfo("Downloading email: " + subject);
                error.clear();
                text = c.mailBox->getMessage(number, error);
            }
            if (text.IsEmpty())
            {
                // Left on the server: nothing of it was imported.
                mailError("Unable to download email message. Reason: " + error);
                c.messageQueue.removeAt(0);
                return false;
            }
            const wxString folder = backupFolder();
            if (!folder.IsEmpty())
                writeBackup(folder + "/EmailBackup_" + backupStamp(c.messageQueue.getCount()) + ".eml", text);
            if (ImportManual::repairSplitEmail(text))
                mailInfo("Split Email Repaired");
            c.mailSubject = subject;
            mail.load(text);
            c.nextSection = 0;
            if (mail.getSectionCount() == 0)
            {
                finishMessage();
                return false;
            }
            if (c.messageQueue.getCount() > 1)
                startMailDownload(c.messageQueue[1]);
        }

        Section* section = mail.getSection(c.nextSection);
        ++c.nextSection;
        if (c.nextSection == 1)
            mailInfo("Importing email: " + c.mailSubject);
        if (!section || section->accessEmailHeaders().getField("Content-Type", 0).IsSameAs("text/html", false))
            return false;
        const Buffer data = section->getDecodedData();
        if (data.getSize() == 0)
            return false;
        const wxString folder = backupFolder();
        if (!folder.IsEmpty())
            writeBackup(folder + wxString::Format("/EmailBackupSection%d_", c.nextSection) +
                            backupStamp(c.messageQueue.getCount()) + ".dat",
                        data.toString());

        wxFile file;
        const wxString name = wxFileName::CreateTempFileName(wxFileName::GetTempDir() + "/VN3EMAIL", &file);
        const bool written = !name.IsEmpty() && file.IsOpened() && file.Write(data.getData(), static_cast<size_t>(data.getSize())) == static_cast<size_t>(data.getSize());
        file.Close();
        if (!written)
        {
            if (!name.IsEmpty())
                wxRemoveFile(name);
            mailError("Unable to write email section " + wxString::Format("%d", c.nextSection) + " of \"" +
                      c.mailSubject + "\" to a temporary file.");
            std::lock_guard<std::recursive_mutex> guard(c.lock);
            ++errorsTotal;
            return false;
        }
        path = name;
        return true;
    }
    catch (const std::exception& e)
    {
        // The message stays on the server; the next one follows.
        const wxString text = wxString::FromUTF8(e.what());
        logMessage(kMailComponent, text);
        mailError(text);
        if (c.messageQueue.getCount() > 0)
            c.messageQueue.removeAt(0);
        mail.unload();
        return false;
    }
}
