/*
 * Sends HTTP requests for one connection, one at a time, and turns each reply into lines and a
 * status. The public calls build a URL and a form body and hand them to SendRequest, which clears
 * the last result, lets Transfer move the bytes, stores the reply and, unless RawMode is set,
 * parses the status out of it. On the application's thread Transfer gives the work to a kept
 * worker thread and runs a local event loop until it is done; on other threads it simply blocks.
 * Logon fills AgentData, from which PostCommand takes the terminal and session numbers it sends.
 */
#include "comms/HttpConnection.h"

#include "comms/HttpTransport.h"
#include "comms/RequestWait.h"
#include "comms/UrlList.h"
#include "foundation/TextUtils.h"
#include "platform/AppObject.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <sys/eventfd.h>
#include <thread>
#include <unistd.h>

namespace {

int IntOr(const QString& text, int fallback) {
    return StrToIntDef(text, fallback);
}

bool IsUnreserved(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.' || c == '~';
}

} // namespace

// False for the two marks Parse sets when STATUS is missing or is not a number; SendRequest then
// reports the outcome as unknown.
bool THttpConnectStatus::IsReadable() const {
    return Status != EmptyStatus && Status != UnreadableStatus;
}

void THttpConnectStatus::Parse(const TBaseStringList& reply) {
    StatusDesc = reply.Values(QStringLiteral("STATUS_DESC"));
    const QString status = reply.Values(QStringLiteral("STATUS"));
    if (status.isEmpty()) {
        Status = EmptyStatus;
        StatusDesc = QStringLiteral("TRANS_STATUS_EMPTY");
    } else {
        if (!TryStrToInt(status, Status)) {
            Status = UnreadableStatus;
            StatusDesc = QStringLiteral("WEB_UNDEFINED");
        }
    }
    // A missing or non-numeric ERRCODE reads as 114, even beside a STATUS of 0, so ErrCode alone
    // does not show that a request failed.
    ErrCode = IntOr(reply.Values(QStringLiteral("ERRCODE")), 114);
    ErrMsg = reply.Values(QStringLiteral("ERRMSG"));
    ExceptNum = IntOr(reply.Values(QStringLiteral("EXCEPTNUM")), 0);
    ExceptNumLow = IntOr(reply.Values(QStringLiteral("EXCEPTNUMLOW")), 0);
    ExceptNumHigh = IntOr(reply.Values(QStringLiteral("EXCEPTNUMHIGH")), 0);
    ExceptMsg = reply.Values(QStringLiteral("EXCEPTMSG"));
}

THttpBaseConnection::THttpBaseConnection() = default;
THttpBaseConnection::~THttpBaseConnection() = default;

// Escapes the UTF-8 bytes, not the characters: "é" becomes "%C3%A9", and a blank "%20" rather than
// "+".
QString THttpBaseConnection::FormEncode(const QString& text) {
    static const char Hex[] = "0123456789ABCDEF";
    const QByteArray bytes = text.toUtf8();
    QString encoded;
    // Room for the worst case, in which each byte becomes three characters.
    encoded.reserve(bytes.size() * 3);
    for (const char c : bytes) {
        if (IsUnreserved(c)) {
            encoded += QLatin1Char(c);
        } else {
            // Where char is signed, a byte above 0x7F would be negative and index outside Hex.
            const auto b = static_cast<unsigned char>(c);
            encoded += u'%';
            encoded += QLatin1Char(Hex[b >> 4]);
            encoded += QLatin1Char(Hex[b & 0x0F]);
        }
    }
    return encoded;
}

// Encodes names and values apart and joins the lines with "&". Only the first "=" of a line
// separates, so "data=a=b" becomes "data=a%3Db"; a line without one goes out as a bare name.
QString THttpBaseConnection::FormBody(const QStringList& lines) {
    QStringList pairs;
    pairs.reserve(lines.size());
    for (const QString& line : lines) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            pairs.append(FormEncode(line));
        else
            pairs.append(FormEncode(line.left(eq)) + u'=' + FormEncode(line.mid(eq + 1)));
    }
    return pairs.join(u'&');
}

// Folds the status into the results callers test: 0 is Success, 103 is SessionEnded, and another
// number, such as 104, is Failed.
int THttpBaseConnection::ResultCode() const {
    switch (ConnectStatus.Status) {
    case 0:
        return Success;
    case 103:
        return SessionEnded;
    default:
        return Failed;
    }
}

QString THttpBaseConnection::ReplyText() const {
    return Replies.Text();
}

namespace {

// An eventfd the transfer's worker writes to once it is done.
struct TWakeFd {
    // Non-blocking, so that a write cannot stall the worker. If the system gives no descriptor, Fd
    // is -1 and Transfer does without the worker.
    TWakeFd() : Fd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}
    ~TWakeFd() {
        if (Fd >= 0)
            close(Fd);
    }
    // A copy would close the same descriptor a second time.
    TWakeFd(const TWakeFd&) = delete;
    TWakeFd& operator=(const TWakeFd&) = delete;

    bool IsOpen() const { return Fd >= 0; }
    void Signal() const {
        const uint64_t one = 1;
        // A full counter (never reached) only means the loop is already woken.
        [[maybe_unused]] const ssize_t written = write(Fd, &one, sizeof one);
    }

    const int Fd;
};

} // namespace

// The thread that runs a connection's transfers, one at a time, kept for the next one: a thread
// started for every request cost a small command more than its transfer on a loaded machine.
class TTransferThread {
public:
    // Blocks until a running job has ended. A job still pending is run first, because Serve looks
    // at pending before it gives up.
    ~TTransferThread() {
        {
            const std::lock_guard lock(mutex);
            stopping = true;
        }
        changed.notify_all();
        if (thread.joinable())
            thread.join();
    }

    // The job before must have ended: a second one would replace a job that is still pending. Call
    // WaitEnded in between.
    void Start(std::function<void()> job) {
        {
            const std::lock_guard lock(mutex);
            pending = std::move(job);
            // Set here and not by the worker, so that a WaitEnded right after Start cannot return
            // before the worker has picked the job up.
            running = true;
        }
        // The thread is created with the first job, and later jobs find it waiting in Serve.
        if (!thread.joinable())
            thread = std::thread([this] { Serve(); });
        changed.notify_all();
    }

    // Returns once the job started last has ended.
    void WaitEnded() {
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return !running; });
    }

private:
    void Serve() {
        std::unique_lock lock(mutex);
        for (;;) {
            changed.wait(lock, [this] { return stopping || pending; });
            if (!pending)
                return;
            const std::function<void()> job = std::move(pending);
            // A moved-from function is in an unspecified state, and the wait above tests pending
            // for emptiness.
            pending = nullptr;
            lock.unlock();
            // Run without the lock, so that WaitEnded and the destructor can take the mutex
            // meanwhile. A job must not throw: an exception that leaves the thread ends the
            // program.
            job();
            lock.lock();
            running = false;
            changed.notify_all();
        }
    }

    std::mutex mutex;
    std::condition_variable changed;
    std::function<void()> pending;
    bool running = false;
    bool stopping = false;
    std::thread thread;
};

namespace {

// A reply's lines, read while its page arrives.
class TReplyLines final : public THttpBodyReader {
public:
    // Starts a fresh builder, dropping lines read after an earlier Begin. Announced and Arrived
    // use the builder unchecked, so Begin has to come first.
    void Begin() override { builder_.emplace(); }
    void Announced(qsizetype bytes) override { builder_->Expect(bytes); }
    void Arrived(QByteArrayView bodySoFar) override { builder_->Read(bodySoFar); }
    // Without a builder nothing is known about the page, and the answer is false.
    bool AllAscii(QByteArrayView page) const { return builder_ && builder_->AllAscii(page); }
    // The whole page, as it came.
    void Finish(QByteArray page, TBaseStringList& list) {
        if (builder_)
            builder_->Finish(std::move(page), list);
        else
            list.SetUtf8Page(std::move(page));
    }

private:
    std::optional<TBaseStringList::TPageBuilder> builder_;
};

} // namespace

// Performs one request and returns when it has ended, whichever thread it ran on. The worker's job
// refers to the locals here, so no path may return while it is still running.
THttpOutcome THttpBaseConnection::Transfer(const QString& url, Method method,
                                           const QByteArray& body, THttpBodyReader* reader) {
    std::atomic<bool> cancel{false};
    THttpLimits limits;
    limits.TotalSeconds = THttpLimits::TotalFor(timeoutSeconds);
    limits.Cancel = &cancel;
    const THttpTransport transport;
    const auto transfer = [&] {
        // As bytes: a UTF-8 reply becomes its lines without a round trip through UTF-16.
        constexpr THttpTransport::TBody bytes = THttpTransport::TBody::Bytes;
        return method == Post ? transport.PostForm(url, body, limits, bytes, reader)
                              : transport.Get(url, limits, bytes, reader);
    };
    QCoreApplication* app = QCoreApplication::instance();
    // Off the application's thread there is no window to keep alive, and a plain blocking call is
    // enough.
    if (!app || QThread::currentThread() != app->thread())
        return transfer();

    // The transfer runs on a worker while this thread goes on painting and running timers;
    // input is held back, so the caller still sees one synchronous request. The worker wakes
    // the loop through an eventfd rather than a queued call: a plain write that thread checkers
    // can follow, with no Qt object shared between the threads.
    const TWakeFd wake;
    // Without the descriptor the worker could not wake the loop, so the transfer blocks this
    // thread instead.
    if (!wake.IsOpen())
        return transfer();
    THttpOutcome outcome;
    std::atomic<bool> done{false};
    if (!transfers)
        transfers = std::make_unique<TTransferThread>();
    QElapsedTimer waited;
    waited.start();
    // The order matters: the outcome is complete before done is set, and done is set before the
    // loop is woken.
    transfers->Start([&] {
        outcome = transfer();
        done = true;
        wake.Signal();
    });
    QEventLoop loop;
    QSocketNotifier woken(wake.Fd, QSocketNotifier::Read);
    QObject::connect(&woken, &QSocketNotifier::activated, &loop, &QEventLoop::quit);
    TRequestWaitView* view = platform::AppObject<TRequestWaitView>::Get();
    const TInputBlock block(view);
    const TUrlList* urls = platform::AppObject<TUrlList>::Get();
    const TRequestKind kind = TRequestKind::Of(urls ? urls->CommandOf(url) : QString());
    QTimer showLater;
    showLater.setSingleShot(true);
    // The cancel callback refers to a local of this call, so the view may use it only until the
    // wait is hidden.
    QObject::connect(&showLater, &QTimer::timeout, [&] {
        if (view)
            view->ShowWait(kind.What, kind.Cancellable
                                          ? std::function<void()>([&cancel] { cancel = true; })
                                          : std::function<void()>());
    });
    QTimer seconds;
    QObject::connect(&seconds, &QTimer::timeout, [&] {
        if (view)
            view->UpdateWait(int(waited.elapsed() / 1000));
    });
    // Time already spent counts towards the delay: after 20 ms the timer runs 20 ms less, and with
    // the delay used up it fires as soon as the loop runs.
    showLater.start(std::max<int>(0, WaitShownAfterMs - int(waited.elapsed())));
    seconds.start(1000);
    // If the worker finishes between this test and exec, the wake-up is not lost: nothing reads
    // the eventfd, so it stays readable and the notifier fires once the loop runs.
    if (!done)
        loop.exec();
    // Left early (the program is ending): the transfer must not outlive what it writes to.
    if (!done)
        cancel = true;
    // Needed even when done is set, since the worker may still be in wake.Signal(), and wake
    // closes when this function returns.
    transfers->WaitEnded();
    // A timer no longer active has fired, so the wait was shown; otherwise there is nothing to
    // hide.
    if (view && !showLater.isActive())
        view->HideWait();
    return outcome;
}

// Runs one request and leaves its result in ConnectStatus, Replies, RawReply, answered and
// outcomeUnknown. RawMode must be set beforehand, as it decides how the reply is kept.
int THttpBaseConnection::SendRequest(const QString& url, Method method, const QString& body) {
    // A timer or a late event must not start a request inside a running one.
    if (busy) {
        qWarning("A request was refused: another request is still running.");
        return Failed;
    }
    // Stays set while Transfer's event loop runs, where a timer may call in here again. The
    // refusal above leaves the fields alone, as they belong to the running request.
    busy = true;
    ConnectStatus.Reset();
    Replies.Clear();
    outcomeUnknown = false;
    answered = false;
    TReplyLines lines;
    THttpOutcome outcome = Transfer(url, method, body.toUtf8(), &lines);
    busy = false;
    if (!outcome.Ok) {
        ConnectStatus.ExceptNum = 201;
        ConnectStatus.ExceptMsg = !outcome.ErrorMessage.isEmpty()
                                      ? outcome.ErrorMessage
                                      : (method == Post ? QStringLiteral("Request(Post): ")
                                                        : QStringLiteral("Request(Get): ")) +
                                            url;
        ConnectStatus.Status = Failed;
        // If the request had gone out before the failure, the server may have acted on it, and the
        // caller cannot tell.
        outcomeUnknown = outcome.Sent;
        return ResultCode();
    }
    answered = true;
    QByteArray page = std::move(outcome.Bytes);
    // The lines read on arrival are of the page as it came: not of one without its byte-order
    // mark.
    const bool marked = page.startsWith("\xEF\xBB\xBF");
    if (THttpTransport::AsUtf8(page, outcome.ContentType, lines.AllAscii(page))) {
        // Only a plain page is read raw; a command's reply is kept once, as its lines.
        RawReply = RawMode ? QString::fromUtf8(page) : QString();
        if (marked)
            Replies.SetUtf8Page(std::move(page));
        else
            lines.Finish(std::move(page), Replies);
    } else {
        // A page that cannot be taken as UTF-8 is decoded by its content type first. Replies gets
        // the text after HtmlToText, RawReply the decoded text itself.
        const QString text = THttpTransport::DecodeBody(page, outcome.ContentType);
        Replies.SetText(HtmlToText(text));
        RawReply = RawMode ? text : QString();
    }
    // A plain page has no status lines to parse, so in raw mode the status stays as Reset left it.
    if (!RawMode) {
        ConnectStatus.Parse(Replies);
        // A reply without a readable status does not tell whether the command was carried out.
        outcomeUnknown = !ConnectStatus.IsReadable();
    }
    return ResultCode();
}

bool THttpBaseConnection::PostCommand(const QString& url, const QString& data,
                                      const QStringList& fields) {
    RawMode = false;
    QStringList lines;
    // Before a logon has been accepted LoginId is 0, and the command goes out without session
    // lines.
    if (AgentData.LoginId > 0) {
        // One line that carries two pairs: encoded as two pairs, not as one value.
        lines.append(QStringLiteral("loginid=%1").arg(AgentData.LoginId));
        lines.append(QStringLiteral("sessionid=%1").arg(AgentData.SessionId));
    }
    lines.append(fields);
    // The terminal number opens the query, so data follows with "&": terminal 7 and "x=1" give
    // "?data1=7&x=1". The data is added as it stands and must already be encoded.
    QString requestUrl = url + QStringLiteral("?data1=") + QString::number(AgentData.TerminalId);
    if (!data.isEmpty())
        requestUrl += u'&' + data;
    return SendRequest(requestUrl, Post, FormBody(lines)) == Success;
}

namespace {

QString WithQuery(const QString& url, const QString& query) {
    return query.isEmpty() ? url : url + u'?' + query;
}

} // namespace

bool THttpBaseConnection::GetCommand(const QString& url, const QString& query) {
    RawMode = false;
    // An ended session counts as success here: status 103 is set to 0 and the call returns true,
    // whereas PostCommand returns false for it.
    if (SendRequest(WithQuery(url, query), Get, QString()) != Failed)
        ConnectStatus.Status = 0;
    return ResultCode() == Success;
}

bool THttpBaseConnection::GetPlain(const QString& url, const QString& query) {
    // Stays set after the call; PostCommand, GetCommand and Logon clear it before they send.
    RawMode = true;
    return SendRequest(WithQuery(url, query), Get, QString()) == Success;
}

bool THttpBaseConnection::GetTextStrings(const QString& url, int regionId, int type) {
    SendRequest(url + QStringLiteral("?type=%1&regionid=%2").arg(type).arg(regionId), Get,
                QString());
    AgentData.StringVersion = Replies.GetInt(QStringLiteral("VERSION"));
    // Both are tested because a reply can carry an EXCEPTNUM beside a status of 0; a failed
    // transfer sets 201 there.
    return ConnectStatus.Status == 0 && ConnectStatus.ExceptNum == 0;
}

// True means that the server answered with status 0, not that the agent is logged on: the caller
// must also look at AgentData.LogonRefused. After a false return AgentData is as it was before.
bool THttpBaseConnection::Logon(const QString& url, const QString& userName,
                                const QString& password, bool forceLogin) {
    RawMode = false;
    activated = false;
    // After a logon whose outcome is unknown the same numbers are sent again, since the server may
    // already have opened a session under them.
    if (!logonUnanswered)
        Session.Generate();
    // Pads with zeros to nine digits, so 1234567 goes out as "001234567".
    const auto nineDigits = [](uint32_t n) { return QString::asprintf("%09u", n); };
    const QStringList fields = {
        QStringLiteral("username=") + userName,
        QStringLiteral("password=") + password,
        QStringLiteral("SessionID=") + nineDigits(Session.SessionId),
        QStringLiteral("CKey=") + nineDigits(Session.CKey),
        QStringLiteral("SKey=") + nineDigits(Session.SKey),
        QStringLiteral("AppVersion=") + AgentData.AppVersion.ToText(),
        QStringLiteral("ForceLogin=") + (forceLogin ? u'1' : u'0'),
    };
    // The logon goes to its URL unchanged and never carries a session line.
    const int result = SendRequest(url, Post, FormBody(fields));
    // Stored before the early return, because the failed attempts are the ones the next logon has
    // to know about.
    logonUnanswered = outcomeUnknown;
    if (result != Success)
        return false;

    const TBaseStringList& reply = Replies;
    // A reply without EUMEMBER counts as a member, as the fallback is 1.
    const int eu = IntOr(reply.Values(QStringLiteral("EUMEMBER")), 1);
    const int terminal = IntOr(reply.Values(QStringLiteral("TerminalID")), 0);
    const int sentSession = int(Session.SessionId);
    const int replySession = IntOr(reply.Values(QStringLiteral("SessionID")), 0);
    // A login number counts only if the reply names the session just sent. With 123456789 sent and
    // 987654321 returned, LoginId becomes 0 and the logon is marked as refused.
    const int loginId =
        replySession == sentSession ? IntOr(reply.Values(QStringLiteral("LoginID")), 0) : 0;
    AgentData.ReceiptHeader = reply.Values(QStringLiteral("ReceiptHeader"));
    AgentData.Currency = reply.Values(QStringLiteral("Currency"));
    AgentData.ShopName = reply.Values(QStringLiteral("ShopName"));
    AgentData.LastLogin = reply.Values(QStringLiteral("LastLogin"));
    AgentData.RegionId = IntOr(reply.Values(QStringLiteral("REGIONID")), 0);
    AgentData.StringVersion = IntOr(reply.Values(QStringLiteral("StringVersion")), 0);
    AgentData.TerminalId = terminal;
    AgentData.LoginId = loginId;
    AgentData.SessionId = sentSession;
    AgentData.IsEuMember = eu > 0;
    AgentData.LogonRefused = loginId == 0;
    activated = IntOr(reply.Values(QStringLiteral("Activate")), 0) != 0;
    return true;
}

// The result is not returned, and AgentData keeps its login and session numbers.
void THttpBaseConnection::Logout(const QString& url, int loginLogId) {
    PostCommand(url, QString(), {QStringLiteral("logoutlogid=%1").arg(loginLogId)});
}

// A standard exception from the request or from reading the codes ends up as text in
// DiallingCodesFault instead of reaching the caller.
bool THttpBaseConnection::FetchDiallingCodes(const QString& url) {
    bool ok = false;
    DiallingCodesFault.clear();
    try {
        ok = PostCommand(url, QString());
        if (ok)
            DiallingCodes.FillFromReply(ReplyList());
    } catch (const std::exception& e) {
        DiallingCodesFault = QStringLiteral("Exception: ") + QString::fromUtf8(e.what());
    }
    return ok;
}

// Fetches the codes once and serves later calls from the list kept, whatever the URL; an empty
// list is fetched again. The target receives either the EU entries or the others, and is left
// untouched on failure.
bool THttpBaseConnection::GetDiallingCodes(QStringList& target, const QString& url, bool euFlag) {
    const bool ok = DiallingCodes.Count() > 0 || FetchDiallingCodes(url);
    if (!ok)
        return false;
    target.clear();
    DefaultDialCode = DiallingCodes.TermTelCode;
    for (const auto& item : DiallingCodes.Items)
        if (item->IsEu == euFlag)
            target.append(item->Line());
    return true;
}

// The main window must have created the connection first; without one qFatal ends the program, so
// the reference returned is valid.
THttpBaseConnection& HttpConnection() {
    THttpBaseConnection* connection = platform::AppObject<THttpBaseConnection>::Get();
    if (!connection)
        qFatal("HttpConnection used before the main window created it");
    return *connection;
}
