#include "BenchRatio.h"

#include "comms/HttpConnection.h"
#include "tests/common/DemoServer.h"

#include <QCoreApplication>
#include <curl/curl.h>

namespace {

TDemoServer* server = nullptr;

QString LinesUrl() {
    return server->Origin() + "/test/lines";
}

void BM_PostCommandRoundTrip(benchmark::State& state) {
    THttpBaseConnection connection;
    for (auto _ : state) {
        if (!connection.PostCommand(LinesUrl(), "n=1000")) {
            state.SkipWithError("request failed");
            break;
        }
        benchmark::DoNotOptimize(connection.ReplyList().GetString("NAME_1000"));
    }
}
BENCHMARK(BM_PostCommandRoundTrip)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

size_t Sink(char*, size_t size, size_t count, void* bytes) {
    *static_cast<size_t*>(bytes) += size * count;
    return size * count;
}

// The same transfer with bare libcurl and the same options: fresh connection, form POST.
void BM_BaselineBareCurl(benchmark::State& state) {
    const QByteArray url = (LinesUrl() + "?data1=0&n=1000").toUtf8();
    for (auto _ : state) {
        CURL* c = curl_easy_init();
        size_t bytes = 0;
        curl_easy_setopt(c, CURLOPT_URL, url.constData());
        curl_easy_setopt(c, CURLOPT_FRESH_CONNECT, 1L);
        curl_easy_setopt(c, CURLOPT_FORBID_REUSE, 1L);
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, "");
        curl_easy_setopt(c, CURLOPT_PROXY, "");
        curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
        curl_slist* headers = curl_slist_append(nullptr, "Expect:");
        curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, Sink);
        curl_easy_setopt(c, CURLOPT_WRITEDATA, &bytes);
        if (curl_easy_perform(c) != CURLE_OK)
            state.SkipWithError("request failed");
        curl_slist_free_all(headers);
        curl_easy_cleanup(c);
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_BaselineBareCurl)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    server = new TDemoServer({"--test-endpoints"});
    if (!server->IsRunning()) {
        std::fprintf(stderr, "demo server did not start\n");
        return 1;
    }
    const int result =
        kalvio_bench::RunWithRatios(argc, argv,
                                    {{"BM_PostCommandRoundTrip", "BM_BaselineBareCurl", 1.5,
                                      "PostCommand (1,000 lines) vs bare libcurl"}});
    delete server;
    return result;
}
