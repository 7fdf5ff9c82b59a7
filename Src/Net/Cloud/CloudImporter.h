#pragma once
// Upload of every imported hand to the user's cloud account ("VN Cloud"), on when the
// setting Import/Cloud:SyncHands is. The import hands each hand to pushHandHistory; the
// import task collects the hands per site and writes them, at most once a second, as one
// zip file into Cloud/Hands of the user folder; the upload task sends those files one by
// one and deletes each once the service accepted it. The two tasks meet only through the
// folder: a file is visible to the upload once it has its ".zip" name.
//
// Logs under "CloudImporter" and "CloudImporter (ERROR)"; the password never reaches the
// log (the service gets its MD5 digest).

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <wx/datetime.h>
#include <wx/string.h>
#include <wx/thread.h>

#include "Core/GuiThreadExecutor.h"
#include "Core/SmartPointer.h"
#include "Core/ThreadPool.h"

class Request;

struct QueuedHand
{
    int siteId = 0;
    wxString handText;
};

struct SiteQueue
{
    wxString entryName;
    int siteId = 0;
    wxString text;
};

// Shared by a waiting upload task and its password prompt on the GUI thread.
struct PasswordRequest
{
    std::atomic<bool> answered{false};
    wxMutex lock;
    wxString password;
};

class CloudImportThread : public ThreadInterface
{
public:
    CloudImportThread();
    ~CloudImportThread() override;
    void entry() override;
    void addHand(int siteId, const wxString& handText);
    // The hand text as stored in an upload file: the two characters backslash and n
    // become a line feed; two line feeds follow.
    static wxString transformHand(const wxString& handText);
    // Writes the collected site queues as one upload file; true when nothing was to be
    // written or the file is complete under its ".zip" name. A failed write keeps the
    // queues for the next one.
    bool writeUploadFile();
    // Moves the pending hands into their site queues; the number taken.
    int collectPending();

    std::atomic<int> flushRequested{0};

private:
    void takePending();

    wxMutex queueLock{wxMUTEX_RECURSIVE};
    std::vector<QueuedHand> pendingHands;
    std::vector<SmartPointer<SiteQueue>> siteQueues;
    int handCount = 0;
    int64_t lastWriteMs = 0;
};

class CloudUploadThread : public ThreadInterface
{
public:
    CloudUploadThread();
    ~CloudUploadThread() override;
    void entry() override;
    // Sends one upload file; false with the reason in `error`.
    bool uploadFile(const wxString& path, wxString& error);

private:
    wxString sessionPassword;
};

class CloudPasswordRequestGuiExecutor : public GuiThreadExecutor
{
public:
    CloudPasswordRequestGuiExecutor(const wxString& userName, std::shared_ptr<PasswordRequest> request);
    ~CloudPasswordRequestGuiExecutor() override;
    void execute() override;

private:
    wxString m_userName;
    std::shared_ptr<PasswordRequest> m_request;
};

class CloudImporter
{
public:
    // What the tasks use of the world; tests install their own.
    struct Hooks
    {
        // Unix time in milliseconds.
        std::function<int64_t()> nowMs;
        // A task's wait of `count` slices of `sliceMs`; false when the task was stopped.
        std::function<bool(ThreadInterface& task, int sliceMs, int count)> wait;
        // The notification shown for a failed upload.
        std::function<void(const wxString& text)> notify;
        // Asks the user for the account's password; answers through the request.
        std::function<void(const wxString& userName, std::shared_ptr<PasswordRequest> request)> prompt;
    };
    static Hooks& hooks();
    static Hooks defaultHooks();

    virtual ~CloudImporter();
    static CloudImporter& inst();

    static void startup();
    static void reset();
    static void pushHandHistory(const wxString& handText, int siteId);
    static void flush();
    static void shutdown();
    static bool verifyUserPass(const wxString& userName, const wxString& password);

    // The queue folder: Cloud/Hands of the user folder.
    static wxString queueFolder();

    static void prepareCloudRequest(Request& request, const wxString& userName, const wxString& password);
    static bool sendCloudRequest(Request& request, const wxString& base, const wxString& path, wxString& error,
                                 wxString& reply, ThreadInterface* task);

    std::atomic<bool> syncEnabled{false};
    SmartPointer<CloudImportThread> importThread;
    SmartPointer<CloudUploadThread> uploadThread;

private:
    CloudImporter() = default;
    wxMutex m_lock{wxMUTEX_RECURSIVE};
};
