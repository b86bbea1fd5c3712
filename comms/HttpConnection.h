#pragma once

#include "comms/WebSession.h"
#include "foundation/BaseStringList.h"
#include "foundation/IntTeleCodes.h"

#include <QString>
#include <QStringList>
#include <memory>

class THttpBodyReader;
class TTransferThread;
struct THttpOutcome;

// The status block that every command reply carries.
struct THttpConnectStatus {
    // Status of a reply without STATUS, and of one whose STATUS is not a whole number.
    static constexpr int EmptyStatus = 101;
    static constexpr int UnreadableStatus = 999999;

    int ErrCode = 0;
    int Status = 0;
    int ExceptNum = 0;
    int ExceptNumLow = 0;
    int ExceptNumHigh = 0;
    QString ErrMsg;
    QString StatusDesc;
    QString ExceptMsg;

    void Reset() { *this = THttpConnectStatus(); }
    // Reads the block from a converted reply.
    void Parse(const TBaseStringList& reply);
    // The reply carried a status block that could be read.
    bool IsReadable() const;
};

// The one channel to the betting server. Requests are synchronous for the caller: the protocol
// wants one request at a time, and a reply is read before the next action. The transfer itself
// runs on a worker thread while the window's thread repaints and runs timers, takes no input
// and shows the wait view (TRequestWaitView) when the answer is slow.
class THttpBaseConnection {
public:
    enum ResultCodes { Success = 0, SessionEnded = 103, Failed = 1108 };
    enum Method { Get = 0, Post = 1 };

    THttpBaseConnection();
    ~THttpBaseConnection();
    THttpBaseConnection(const THttpBaseConnection&) = delete;
    THttpBaseConnection& operator=(const THttpBaseConnection&) = delete;

    // Limit of a whole request in seconds (0 = the transport's default limit).
    void SetTimeoutSeconds(int seconds) { timeoutSeconds = seconds; }

    // POSTs a command: data1 (terminal id) and data in the URL, the session line and the
    // form-encoded fields in the body. True exactly when ResultCode() is 0.
    bool PostCommand(const QString& url, const QString& data, const QStringList& fields = {});
    bool PostCommand(const QString& url, const QStringList& fields) {
        return PostCommand(url, QString(), fields);
    }
    // GET of url?query; a reply's STATUS 103 counts as success here (Status is reset to 0).
    bool GetCommand(const QString& url, const QString& query);
    // GET of a file that is not a command reply: no status block is looked for.
    bool GetPlain(const QString& url, const QString& query);
    // GET of the interface texts; stores the reply's VERSION as AgentData.StringVersion.
    bool GetTextStrings(const QString& url, int regionId, int type);

    bool Logon(const QString& url, const QString& userName, const QString& password,
               bool forceLogin);
    void Logout(const QString& url, int loginLogId);
    // The logon reply's "Activate": a non-zero whole number means the terminal may work.
    bool IsActivated() const { return activated; }

    // Fills target with "Country, code" lines of the EU or the non-EU countries; fetches the
    // list once per run.
    bool GetDiallingCodes(QStringList& target, const QString& url, bool euFlag);
    // Why the list could not be read when the reading itself failed (empty otherwise): the
    // window tells it before its own message.
    QString DiallingCodesFault;

    QString ReplyText() const;
    const TBaseStringList& ReplyList() const { return Replies; }
    int ResultCode() const;
    QString StatusDescription() const { return ConnectStatus.StatusDesc; }
    // The last request may have reached the server, but no readable answer came back (cut,
    // timed out, too long, no status block): whatever it asked for may or may not have been
    // done. False when the request never left (no connection) or was answered.
    bool OutcomeUnknown() const { return outcomeUnknown; }
    // A page came back for the last request (whatever it says).
    bool Answered() const { return answered; }

    // Form encoding of one name or value: UTF-8, unreserved characters kept, the rest %XX.
    static QString FormEncode(const QString& text);
    // Body of the given NAME=VALUE lines, each part encoded, joined with "&".
    static QString FormBody(const QStringList& lines);

    bool RawMode = false;
    QString DefaultDialCode;
    // The page as it came, of a plain page fetch only (RawMode).
    QString RawReply;
    TBaseStringList Replies;
    TWebSession Session;
    TIntTeleCodesContainer DiallingCodes;
    THttpConnectStatus ConnectStatus;

    // A request's wait view appears only when the answer takes longer than this.
    static constexpr int WaitShownAfterMs = 300;
    // True while a request is under way (a second one is refused).
    bool Busy() const { return busy; }

private:
    int SendRequest(const QString& url, Method method, const QString& body);
    THttpOutcome Transfer(const QString& url, Method method, const QByteArray& body,
                          THttpBodyReader* reader);
    bool FetchDiallingCodes(const QString& url);

    // Runs the transfers off the window's thread; made with the first request.
    std::unique_ptr<TTransferThread> transfers;
    int timeoutSeconds = 0;
    bool activated = false;
    bool outcomeUnknown = false;
    bool answered = false;
    bool busy = false;
    // A logon whose answer was lost is sent again with the same session numbers, so the
    // server can tell the repeat from a logon elsewhere.
    bool logonUnanswered = false;
};

// The application-wide connection (installed by the main window, or by a test).
THttpBaseConnection& HttpConnection();
