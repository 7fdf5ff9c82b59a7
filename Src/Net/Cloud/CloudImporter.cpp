#include "Net/Cloud/CloudImporter.h"

#include <climits>

#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/textdlg.h>
#include <wx/time.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include "Core/Digests.h"
#include "Core/FileFunctions.h"
#include "Core/Log.h"
#include "Core/MessageBox.h"
#include "Core/Settings/ImportOptions.h"
#include "Core/Settings/Options.h"
#include "Net/Headers.h"
#include "Net/HttpConnection.h"
#include "Net/Request.h"

namespace
{
const char* const kLog = "CloudImporter";
const char* const kLogError = "CloudImporter (ERROR)";

// Whole Unix seconds, -1 when out of the range of an int.
int unixSeconds()
{
    const int64_t ms = CloudImporter::hooks().nowMs();
    if (ms < 0 || ms / 1000 > INT_MAX)
        return -1;
    return static_cast<int>(ms / 1000);
}

bool taskWait(ThreadInterface& task, int sliceMs, int count)
{
    return CloudImporter::hooks().wait(task, sliceMs, count);
}

std::string utf8Of(const wxString& text)
{
    const wxScopedCharBuffer bytes = text.utf8_str();
    return std::string(bytes.data(), bytes.length());
}
} // namespace

// ---------------------------------------------------------------------------------------
// CloudImporter

CloudImporter::Hooks CloudImporter::defaultHooks()
{
    Hooks h;
    h.nowMs = [] { return static_cast<int64_t>(wxGetUTCTimeMillis().GetValue()); };
    h.wait = [](ThreadInterface& task, int sliceMs, int count) { return task.sleep(sliceMs, count); };
    h.notify = [](const wxString& text) { wxMessageNotify(text, 512, nullptr, 5000, true, 160); };
    h.prompt = [](const wxString& userName, std::shared_ptr<PasswordRequest> request) {
        (new CloudPasswordRequestGuiExecutor(userName, std::move(request)))->ready();
    };
    return h;
}

CloudImporter::Hooks& CloudImporter::hooks()
{
    static Hooks installed = defaultHooks();
    return installed;
}

CloudImporter::~CloudImporter()
{
    importThread = SmartPointer<CloudImportThread>();
    uploadThread = SmartPointer<CloudUploadThread>();
}

CloudImporter& CloudImporter::inst()
{
    static CloudImporter instance;
    return instance;
}

wxString CloudImporter::queueFolder()
{
    return Options::getUserDirectory() + "/Cloud/Hands";
}

void CloudImporter::startup()
{
    reset();
}

void CloudImporter::reset()
{
    CloudImporter& self = inst();
    const bool enabled = ImportOptions::cloudSyncHands();
    self.syncEnabled.store(enabled, std::memory_order_release);
    if (!enabled)
        return;
    wxMutexLocker lock(self.m_lock);
    if (self.uploadThread.isNull())
    {
        self.uploadThread = SmartPointer<CloudUploadThread>(new CloudUploadThread());
        ThreadPool::sm_inst.start(SmartPointer<ThreadInterface>(self.uploadThread));
    }
}

void CloudImporter::pushHandHistory(const wxString& handText, int siteId)
{
    CloudImporter& self = inst();
    if (!self.syncEnabled.load(std::memory_order_acquire))
        return;
    SmartPointer<CloudImportThread> thread;
    {
        wxMutexLocker lock(self.m_lock);
        if (self.importThread.isNull())
        {
            self.importThread = SmartPointer<CloudImportThread>(new CloudImportThread());
            ThreadPool::sm_inst.start(SmartPointer<ThreadInterface>(self.importThread));
        }
        thread = self.importThread;
    }
    thread->addHand(siteId, handText);
}

void CloudImporter::flush()
{
    CloudImporter& self = inst();
    wxMutexLocker lock(self.m_lock);
    if (!self.importThread.isNull())
        self.importThread->flushRequested.store(1);
}

void CloudImporter::shutdown()
{
    CloudImporter& self = inst();
    wxMutexLocker lock(self.m_lock);
    if (!self.importThread.isNull())
        self.importThread->stop();
    if (!self.uploadThread.isNull())
        self.uploadThread->stop();
}

void CloudImporter::prepareCloudRequest(Request& request, const wxString& userName, const wxString& password)
{
    Headers& headers = request.accessHeaders();
    headers.addField("Referer", "Velvane Application");
    headers.addField("User-Agent", "Mozilla/5.0 (Windows NT 6.3; WOW64) AppleWebKit/537.36 (KHTML, like Gecko) "
                                   "Chrome/34.0.1847.116 Safari/537.36");
    headers.addField("x-email", userName);
    headers.addField("x-session", Md5::generateChecksum(password));
    headers.addField("x-login-type", "force");
    request.setMethod("POST");
}

bool CloudImporter::sendCloudRequest(Request& request, const wxString& base, const wxString& path, wxString& error,
                                     wxString& reply, ThreadInterface* task)
{
    HttpConnection connection;
    connection.timeout = 15000;
    if (!connection.connect(base))
    {
        error = "Unable to connect to server: " + base;
        return false;
    }
    if (connection.postRequestHeader(path, request) == -1)
    {
        error = "Unable to communicate with cloud (0x01)";
        return false;
    }
    if (task && task->testDelete())
    {
        error = "Transfer interrupted (0x01)";
        return false;
    }
    while (!connection.finished)
    {
        if (connection.postRequestBlock(request) == -1)
        {
            error = "Unable to communicate with cloud (0x02)";
            return false;
        }
        if (task && task->testDelete())
        {
            error = "Transfer interrupted (0x02)";
            return false;
        }
    }
    if (connection.postRequestFooter(request) == -1)
    {
        error = "Unable to communicate with cloud (0x03)";
        return false;
    }
    if (task && task->testDelete())
    {
        error = "Transfer interrupted (0x03)";
        return false;
    }
    const Buffer body = connection.postRequestResponse(request);
    reply = body.toString();
    logMessage(kLog, "Upload Status: " + reply);
    // Only a reply that arrived with a success status counts: a time-out or an error page
    // leaves the hands for another attempt.
    const int status = connection.responseCode;
    if (status < 200 || status > 299)
    {
        error = status == 0 ? wxString("Cloud replied with: no reply")
                            : wxString::Format("Cloud replied with: %d", status);
        return false;
    }
    return true;
}

bool CloudImporter::verifyUserPass(const wxString& userName, const wxString& password)
{
    Request request;
    prepareCloudRequest(request, userName, password);
    request.setMethod("GET");
    wxString base, path, error, reply;
    ImportOptions::cloudUrlTestCredentials(base, path);
    if (!sendCloudRequest(request, base, path, error, reply, nullptr))
        return false;
    return reply == "{\"success\":true}";
}

// ---------------------------------------------------------------------------------------
// CloudImportThread

CloudImportThread::CloudImportThread() : lastWriteMs(CloudImporter::hooks().nowMs())
{
}

CloudImportThread::~CloudImportThread() = default;

void CloudImportThread::addHand(int siteId, const wxString& handText)
{
    wxMutexLocker lock(queueLock);
    if (pendingHands.capacity() == 0)
        pendingHands.reserve(10);
    pendingHands.push_back(QueuedHand{siteId, handText});
}

wxString CloudImportThread::transformHand(const wxString& handText)
{
    wxString text = handText;
    text.Replace("\\n", "\n");
    return text + "\n\n";
}

int CloudImportThread::collectPending()
{
    std::vector<QueuedHand> taken;
    {
        wxMutexLocker lock(queueLock);
        taken.swap(pendingHands);
    }
    for (const QueuedHand& hand : taken)
    {
        SmartPointer<SiteQueue> queue;
        for (const SmartPointer<SiteQueue>& q : siteQueues)
            if (q->siteId == hand.siteId)
                queue = q;
        if (queue.isNull())
        {
            queue = SmartPointer<SiteQueue>(new SiteQueue());
            queue->siteId = hand.siteId;
            queue->entryName = wxString::Format("Site.%d.%d.UploadQueue.dat", hand.siteId, unixSeconds());
            siteQueues.push_back(queue);
        }
        queue->text += transformHand(hand.handText);
        ++handCount;
    }
    return static_cast<int>(taken.size());
}

void CloudImportThread::takePending()
{
    // Cycles that take no hands look at no write condition.
    if (collectPending() == 0)
        return;
    if (handCount > 1000 || flushRequested.load() == 1 ||
        CloudImporter::hooks().nowMs() - lastWriteMs >= 121000)
        writeUploadFile();
}

bool CloudImportThread::writeUploadFile()
{
    if (siteQueues.empty())
        return true;
    const wxString folder = CloudImporter::queueFolder();
    const int seconds = unixSeconds();
    // A name that neither a file being written nor a finished one has: a file not yet
    // sent is never replaced.
    wxString path;
    for (int n = 0;; ++n)
    {
        path = n == 0 ? wxString::Format("%s/UploadQueue.%d", folder, seconds)
                      : wxString::Format("%s/UploadQueue.%d.%d", folder, seconds, n);
        if (!wxFileExists(path) && !wxFileExists(path + ".zip"))
            break;
    }
    bool ok = false;
    {
        wxLogNull quiet;
        wxFFileOutputStream file(path, "wb");
        if (file.IsOk())
        {
            wxZipOutputStream zip(file, -1, wxConvUTF8);
            ok = true;
            for (const SmartPointer<SiteQueue>& queue : siteQueues)
            {
                const std::string bytes = utf8Of(queue->text);
                if (!zip.PutNextEntry(queue->entryName, wxDateTime::Now()))
                {
                    ok = false;
                    break;
                }
                zip.Write(bytes.data(), bytes.size());
                if (!zip.IsOk() || zip.LastWrite() != bytes.size())
                {
                    ok = false;
                    break;
                }
            }
            ok = zip.Close() && ok;
            ok = file.Close() && ok;
        }
    }
    if (!ok)
    {
        logMessage(kLogError, "Unable to write upload file: " + path);
        wxRemoveFile(path);
        return false;
    }
    if (!wxRenameFile(path, path + ".zip", false))
    {
        logMessage(kLogError, "Unable to rename upload file: " + path);
        wxRemoveFile(path);
        return false;
    }
    siteQueues.clear();
    lastWriteMs = CloudImporter::hooks().nowMs();
    return true;
}

void CloudImportThread::entry()
{
    const wxString folder = CloudImporter::queueFolder();
    if (!wxDirExists(folder))
        vnMkPath(folder);
    while (!testDelete())
    {
        if (!taskWait(*this, 10, 100))
            break;
        takePending();
    }
    // Whatever came in last goes into one last file, which the next run uploads.
    takePending();
    if (!writeUploadFile())
        logMessage(kLogError, "The last hands could not be kept for upload");
}

// ---------------------------------------------------------------------------------------
// CloudUploadThread

CloudUploadThread::CloudUploadThread() = default;
CloudUploadThread::~CloudUploadThread() = default;

bool CloudUploadThread::uploadFile(const wxString& path, wxString& error)
{
    const wxString userName = ImportOptions::cloudUserName();
    wxString password = ImportOptions::cloudPassword();
    if (password.empty())
    {
        if (sessionPassword.empty())
        {
            auto request = std::make_shared<PasswordRequest>();
            CloudImporter::hooks().prompt(userName, request);
            while (!request->answered.load(std::memory_order_acquire))
            {
                if (!taskWait(*this, 10, 100))
                {
                    error = "Request cancelled by thread.";
                    return false;
                }
            }
            {
                wxMutexLocker lock(request->lock);
                sessionPassword = request->password;
            }
            if (sessionPassword.empty())
            {
                error = "USERPASSPROBLEM";
                return false;
            }
        }
        password = sessionPassword;
    }

    Request request;
    CloudImporter::prepareCloudRequest(request, userName, password);
    const Buffer data = wxReadFileToBuffer(path);
    if (data.getSize() == 0)
    {
        error = "Unable to extract data from file: " + path;
        return false;
    }
    wxString name = path;
    name.Replace("\\", "/");
    name = name.AfterLast('/');
    request.beginContent("multipart/form-data");
    request.addContentHeader("Content-Disposition", "form-data; name=\"files[]\"; filename=\"" + name + "\"");
    request.addContentHeader("Content-Type", "application/zip");
    request.addContentHeader("Content-Transfer-Encoding", "binary");
    request.addContentData(data);
    request.endContent();

    wxString base, endpoint, reply;
    ImportOptions::cloudUrlHandHistoryUpload(base, endpoint);
    if (!CloudImporter::sendCloudRequest(request, base, endpoint, error, reply, this))
        return false;
    if (reply.Contains("error\":true"))
    {
        error = "Cloud reported an error with the upload (0x01)";
        return false;
    }
    return true;
}

void CloudUploadThread::entry()
{
    const wxString folder = CloudImporter::queueFolder();
    while (!testDelete())
    {
        const Array<wxString> files = wxDirFiles(folder, "*.zip");
        for (int i = 0; i < files.getCount() && !testDelete(); ++i)
        {
            const wxString& path = files[i];
            logMessage(kLog, "Uploading file: " + path);
            wxString error;
            if (uploadFile(path, error))
            {
                wxLogNull quiet;
                if (!wxRemoveFile(path))
                    logMessage(kLogError, "Unable to remove file: " + path);
                continue;
            }
            logMessage(kLogError, error);
            CloudImporter::hooks().notify(error == "USERPASSPROBLEM" ? wxString("VN Cloud Error: Unable to login.")
                                                                     : "Cloud Error: " + error);
            if (!taskWait(*this, 10, 6000))
                return;
        }
        if (!taskWait(*this, 10, 1000))
            return;
    }
}

// ---------------------------------------------------------------------------------------
// CloudPasswordRequestGuiExecutor

CloudPasswordRequestGuiExecutor::CloudPasswordRequestGuiExecutor(const wxString& userName,
                                                                 std::shared_ptr<PasswordRequest> request)
    : m_userName(userName), m_request(std::move(request))
{
}

CloudPasswordRequestGuiExecutor::~CloudPasswordRequestGuiExecutor() = default;

void CloudPasswordRequestGuiExecutor::execute()
{
    const wxString typed = wxGetPasswordFromUser("Please enter the password for the VN Cloud account '" + m_userName +
                                                     "':",
                                                 "Enter Password", wxString(), nullptr, wxDefaultCoord,
                                                 wxDefaultCoord, true);
    {
        wxMutexLocker lock(m_request->lock);
        m_request->password = typed;
    }
    m_request->answered.store(true, std::memory_order_release);
}
