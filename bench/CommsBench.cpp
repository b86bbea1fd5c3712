#include "BenchRatio.h"

#include "comms/HttpConnection.h"
#include "comms/HttpTransport.h"
#include "tests/common/DemoServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <curl/curl.h>

namespace {

// Set by main before the first request, because LinesUrl dereferences it, and deleted there once
// the benchmarks are done.
TDemoServer* server = nullptr;

// Replies of /test/lines take 57 to 59 bytes a line: about 56 KB, 3.6 MB and 18 MB.
constexpr int SmallLines = 1000;
constexpr int LeagueLines = 62000;
constexpr int BigLines = 310000;

QString LinesUrl() {
    return server->Origin() + "/test/lines";
}

QString LinesQuery(int lines) {
    return QStringLiteral("n=%1").arg(lines);
}

// The transport alone, on the calling thread: the transfer and the decoding of the body.
void BM_TransportOnly(benchmark::State& state) {
    const THttpTransport transport;
    const QString url = LinesUrl() + "?data1=0&" + LinesQuery(int(state.range(0)));
    for (auto _ : state) {
        const THttpOutcome outcome = transport.PostForm(url, QByteArray(), THttpLimits());
        if (!outcome.Ok)
            state.SkipWithError("request failed");
        benchmark::DoNotOptimize(outcome.Body.size());
    }
}
BENCHMARK(BM_TransportOnly)->Arg(LeagueLines)->Unit(benchmark::kMillisecond)->MinTime(2.0);

size_t Sink(char*, size_t size, size_t count, void* bytes) {
    *static_cast<size_t*>(bytes) += size * count;
    // libcurl takes any count other than the one it passed in as a write error and aborts the
    // transfer.
    return size * count;
}

// The same transfer with bare libcurl and the same options: fresh connection, form POST.
// Returns the bytes of the body, 0 when the transfer failed.
size_t BareTransfer(int lines) {
    const QByteArray url = (LinesUrl() + "?data1=0&" + LinesQuery(lines)).toUtf8();
    CURL* c = curl_easy_init();
    size_t bytes = 0;
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_FRESH_CONNECT, 1L);
    curl_easy_setopt(c, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, "");
    // An empty proxy string turns proxies off, even one set in the environment, so the request
    // goes straight to the demo server.
    curl_easy_setopt(c, CURLOPT_PROXY, "");
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // A header name with nothing after the colon makes libcurl leave that header out. The list
    // must stay alive until the transfer ends, so it is freed only after curl_easy_perform.
    curl_slist* headers = curl_slist_append(nullptr, "Expect:");
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, Sink);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &bytes);
    const bool ok = curl_easy_perform(c) == CURLE_OK;
    curl_slist_free_all(headers);
    curl_easy_cleanup(c);
    return ok ? bytes : 0;
}

// A command's round trip and the bare transfer of the same reply, taken in turns.
void BM_PostCommandAndBareCurl(benchmark::State& state) {
    const int lines = int(state.range(0));
    THttpBaseConnection connection;
    // The key of the reply's last line, NAME_1000 for 1000 lines. Looking it up inside the timed
    // part makes the command side pay for finding a value in the reply, not just for receiving it.
    const QString last = QStringLiteral("NAME_%1").arg(lines);
    kalvio_bench::TakeInTurns(
        state, "bare_ms", [&] { return BareTransfer(lines) > 0; }, "command_ms",
        [&] {
            const bool ok = connection.PostCommand(LinesUrl(), LinesQuery(lines));
            benchmark::DoNotOptimize(connection.ReplyList().GetString(last));
            return ok;
        });
}
BENCHMARK(BM_PostCommandAndBareCurl)
    ->Arg(SmallLines)
    ->Arg(LeagueLines)
    ->Arg(BigLines)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

// The process's resident memory in bytes, as the machine counts it.
double ResidentBytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() * 1024;
    return 0;
}

void PrintRatio(const char* what, double ratio) {
    std::printf("RATIO %-40s %6.2fx the reply's size (target <= 2.0x) %s\n", what, ratio,
                ratio <= 2.0 ? "ok" : "MISSED");
}

// What the connection keeps of a reply until the next request, against the reply's size: the
// live heap it holds, and what the process grew by (freed memory kept for reuse included).
void PrintHeldRatios(int lines, const char* held, const char* grown) {
    THttpBaseConnection connection;
    // A first small request: what every request needs once is not the reply's.
    const size_t bytes = BareTransfer(lines);
    const bool warmed = connection.PostCommand(LinesUrl(), LinesQuery(SmallLines));
    const double before = ResidentBytes();
    if (bytes == 0 || !warmed || !connection.PostCommand(LinesUrl(), LinesQuery(lines))) {
        std::printf("RATIO %-40s not measured\n", held);
        return;
    }
    const double growth = ResidentBytes() - before;
    PrintRatio(held, double(connection.ReplyList().HeldBytes() +
                            connection.RawReply.capacity() * qsizetype(sizeof(QChar))) /
                         double(bytes));
    PrintRatio(grown, growth / double(bytes));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    server = new TDemoServer({"--test-endpoints"});
    if (!server->IsRunning()) {
        std::fprintf(stderr, "demo server did not start\n");
        return 1;
    }
    // Freed memory kept for reuse, as the program keeps it, before the first request.
    platform::KeepFreedMemoryForReuse();
    PrintHeldRatios(LeagueLines, "reply held, 3.6 MB", "reply held, 3.6 MB, process growth");
    const std::string small = "/" + std::to_string(SmallLines);
    const std::string league = "/" + std::to_string(LeagueLines);
    const std::string big = "/" + std::to_string(BigLines);
    const auto pair = [](const std::string& size, double target, const char* what) {
        const std::string run = "BM_PostCommandAndBareCurl" + size;
        return kalvio_bench::Ratio{run + "#command_ms", run + "#bare_ms", target, what};
    };
    const int result =
        kalvio_bench::RunWithRatios(argc, argv,
                                    {pair(small, 1.5, "PostCommand 56 KB vs bare libcurl"),
                                     pair(league, 2.0, "PostCommand 3.6 MB vs bare libcurl"),
                                     pair(big, 2.0, "PostCommand 18 MB vs bare libcurl")});
    delete server;
    return result;
}
