#include "BenchRatio.h"

#include "betting/BetSlip.h"
#include "comms/HttpConnection.h"
#include "events/EventData.h"
#include "fixtures/windows/FixtureEventList.h"
#include "fixtures/FixtureReplies.h"
#include "platform/AppObject.h"
#include "platform/Memory.h"
#include "platform/SqliteRegistryStore.h"
#include "settings/AppTextStrings.h"
#include "tests/common/ChildServer.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <curl/curl.h>
#include <malloc.h>
#include <map>

// From the agent's click to the first paint of a league: the reply fetched, read into records,
// the list filled and the window painted, against the same written plainly (bare libcurl, a
// reader of the page's bytes, a table model and view) with no project code.
namespace {

TChildServer* pages = nullptr;

const char* const OfferCodes[] = {"X", "DC", "OU", "HT", "BTS", "DNB"};
constexpr int OffersPerFixture = 6;

// A "LLOFFERURL" reply of fixtures with six offers each, the first the main one, as text
// lines; and its size on the wire.
struct TLeague {
    QString Text;
    qsizetype Bytes = 0;
    QString Url; // where the page server serves it
};

// The reply as the connection holds it, its status read.
TBaseStringList Parsed(const QString& text) {
    TBaseStringList reply;
    reply.SetText(text);
    benchmark::DoNotOptimize(reply.GetString("STATUS"));
    return reply;
}

QTemporaryDir& PageFolder() {
    static QTemporaryDir folder;
    return folder;
}

// Serves the files of the page folder, to GET and POST alike, each answer in one write.
const char* const PageServer = R"(
import http.server, os, sys
class Pages(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    def do_GET(self): self.answer()
    def do_POST(self):
        self.rfile.read(int(self.headers.get("Content-Length") or 0))
        self.answer()
    def answer(self):
        name = os.path.basename(self.path.split("?")[0])
        with open(os.path.join(sys.argv[1], name), "rb") as page:
            data = page.read()
        head = ("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\n"
                "Content-Length: %d\r\n\r\n" % len(data))
        self.wfile.write(head.encode() + data)
    def log_message(self, *args): pass
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Pages)
print("PORT=%d" % server.server_address[1], flush=True)
server.serve_forever()
)";

const TLeague& League(int fixtures) {
    static std::map<int, TLeague> made;
    auto [it, fresh] = made.try_emplace(fixtures);
    if (!fresh)
        return it->second;
    QStringList lines{"STATUS=0", QStringLiteral("ITEM_COUNT=%1").arg(fixtures * OffersPerFixture),
                      "LigaName=Big League"};
    int n = 0;
    for (int f = 1; f <= fixtures; ++f) {
        for (const char* code : OfferCodes) {
            ++n;
            const int event = f * 10 + (n - 1) % OffersPerFixture;
            const bool main = event == f * 10;
            const QString home = QStringLiteral("Club %1").arg(2 * f - 1, 5, 10, QChar(u'0'));
            const QString away = QStringLiteral("Club %1").arg(2 * f, 5, 10, QChar(u'0'));
            const std::pair<const char*, QString> values[] = {
                {"FIXTUREID", QString::number(f * 10)},
                {"EVENTID", QString::number(event)},
                {"FIXNAME", home + " v " + away},
                {"EVENTCODE", QString::number(20000 + f) + (main ? "" : code)},
                {"MIN_ACC", "2"},
                {"KICKOFFVAL", QString::number(46373 + f / 12) + ".625"},
                {"OTCODE", code},
                {"OTNAME", main ? "Match Result" : "Further Offer"},
                {"OTSHORTNAME", code},
                {"ODDS1", "1.85"},
                {"ODDSX", "3.40"},
                {"ODDS2", "4.20"},
                {"ODDS1UK", "17/20"},
                {"ODDSXUK", "12/5"},
                {"ODDS2UK", "16/5"},
                {"OBJDESC21", home},
                {"OBJDESC2X", "Draw"},
                {"OBJDESC22", away},
                {"OBJDESC31", "1"},
                {"OBJDESC3X", "X"},
                {"OBJDESC32", "2"},
                {"COMPID1", QString::number(event * 10 + 1)},
                {"COMPIDX", QString::number(event * 10 + 2)},
                {"COMPID2", QString::number(event * 10 + 3)},
                {"ACTIVEX", "1"},
                {"CS_EVID", main ? QString::number(f * 10 + 7) : "0"},
                {"HF_EVID", main ? QString::number(f * 10 + 8) : "0"},
            };
            for (const auto& [key, value] : values)
                lines << QStringLiteral("%1_%2=%3").arg(QLatin1String(key)).arg(n).arg(value);
        }
    }
    const QByteArray page = lines.join("<br>").toUtf8();
    it->second.Bytes = page.size();
    it->second.Text = lines.join("\r\n");
    it->second.Url =
        QStringLiteral("http://127.0.0.1:%1/league%2").arg(pages->Port()).arg(fixtures);
    QFile file(PageFolder().filePath(QStringLiteral("league%1").arg(fixtures)));
    if (!file.open(QIODevice::WriteOnly) || file.write(page) != page.size())
        qFatal("the league's page could not be written");
    return it->second;
}

size_t HeapInUse() {
    return mallinfo2().uordblks;
}

// The fixture window's list in a panel of the window's size, shown.
struct TLeagueWindow {
    TLeagueWindow() {
        panel.setGeometry(0, 0, 724, 620);
        panel.show();
    }
    // Reads the league's reply as the window does and paints the panel.
    void Show(const QString& text) { Show(Parsed(text)); }
    void Show(const TBaseStringList& reply) {
        events = std::make_unique<TEventDataListClass>();
        list.ClearRows();
        list.AppendEvents(slip, ReadLeagueFixtures(reply, 5, 1, *events));
        benchmark::DoNotOptimize(panel.grab());
    }

    // Declared first: the list and its rows go before it.
    QWidget panel;
    TBetSlip400 slip;
    std::unique_ptr<TEventDataListClass> events;
    TFixtureEventList list{&panel, &panel, 20, 15, {}, {}, {}, {}, {}};
};

// The league's command sent and its reply shown, as the fixture window does.
auto Fetched(THttpBaseConnection& connection, TLeagueWindow& window, const TLeague& league) {
    return [&connection, &window, &league] {
        const bool ok = connection.PostCommand(league.Url, QString());
        window.Show(connection.ReplyList());
        return ok;
    };
}

// Leagues of 5,000 and 1,000 fixtures shown in turns, each in its own window: showing grows
// linearly when the larger takes five times as long.
void BM_LeagueShown(benchmark::State& state) {
    THttpBaseConnection connection;
    TLeagueWindow largeWindow;
    TLeagueWindow smallWindow;
    kalvio_bench::TakeInTurns(state, "5000_ms", Fetched(connection, largeWindow, League(5000)),
                              "1000_ms", Fetched(connection, smallWindow, League(1000)));
}
BENCHMARK(BM_LeagueShown)->Unit(benchmark::kMillisecond);

// The columns of a match row, as the plain baseline reads them from the page.
const char* const PlainKeys[] = {"EVENTCODE", "FIXNAME", "ODDS1",   "ODDSX",
                                 "ODDS2",     "MIN_ACC", "CS_EVID", "KICKOFFVAL"};
constexpr int PlainColumns = int(std::size(PlainKeys));

size_t AppendBytes(char* data, size_t size, size_t count, void* page) {
    static_cast<QByteArray*>(page)->append(data, qsizetype(size * count));
    return size * count;
}

// The page fetched with bare libcurl: a fresh connection, a form POST.
QByteArray PlainFetch(const QString& url) {
    const QByteArray address = url.toUtf8();
    QByteArray page;
    CURL* c = curl_easy_init();
    curl_easy_setopt(c, CURLOPT_URL, address.constData());
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, "");
    curl_easy_setopt(c, CURLOPT_PROXY, "");
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, AppendBytes);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &page);
    const bool ok = curl_easy_perform(c) == CURLE_OK;
    curl_easy_cleanup(c);
    return ok ? page : QByteArray();
}

// The page's "KEY_n=value" pairs read byte by byte into rows; an item whose CS_EVID is not 0
// is a fixture's main offer, which gets a row.
std::vector<std::array<QString, PlainColumns>> PlainRead(const QByteArray& page) {
    std::map<int, std::array<QString, PlainColumns>> items;
    const char* p = page.constData();
    const char* const end = p + page.size();
    while (p < end) {
        const char* lineEnd = std::search(p, end, "<br>", "<br>" + 4);
        const char* eq = std::find(p, lineEnd, '=');
        const char* underscore = eq;
        while (underscore > p && underscore[-1] != '_')
            --underscore;
        if (eq != lineEnd && underscore > p) {
            const QByteArrayView key(p, underscore - 1 - p);
            for (int column = 0; column < PlainColumns; ++column)
                if (key == PlainKeys[column]) {
                    const int n = QByteArrayView(underscore, eq - underscore).toInt();
                    items[n][size_t(column)] =
                        QString::fromUtf8(QByteArrayView(eq + 1, lineEnd - eq - 1));
                    break;
                }
        }
        p = lineEnd == end ? end : lineEnd + 4;
    }
    std::vector<std::array<QString, PlainColumns>> rows;
    for (auto& [n, item] : items)
        if (item[6] != u"0")
            rows.push_back(std::move(item));
    return rows;
}

// A table model over rows held as data: the view asks only for the cells it paints.
class TPlainRows : public QAbstractTableModel {
public:
    void Reset(std::vector<std::array<QString, PlainColumns>> rows) {
        beginResetModel();
        cells = std::move(rows);
        endResetModel();
    }
    int rowCount(const QModelIndex& = {}) const override { return int(cells.size()); }
    int columnCount(const QModelIndex& = {}) const override { return PlainColumns; }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole)
            return {};
        return cells[size_t(index.row())][size_t(index.column())];
    }

private:
    std::vector<std::array<QString, PlainColumns>> cells;
};

// The plain program's window: a table view of the rows.
struct TPlainWindow {
    TPlainWindow() {
        view.setModel(&rows);
        view.setGeometry(0, 0, 724, 620);
        view.show();
    }
    bool Show(const QString& url) {
        const QByteArray page = PlainFetch(url);
        rows.Reset(PlainRead(page));
        benchmark::DoNotOptimize(view.grab());
        return !page.isEmpty();
    }
    TPlainRows rows;
    QTableView view;
};

// A league shown by the terminal and by the plain program, in turns.
void BM_LeagueShownAndPlain(benchmark::State& state) {
    const TLeague& league = League(int(state.range(0)));
    THttpBaseConnection connection;
    TLeagueWindow window;
    TPlainWindow plain;
    kalvio_bench::TakeInTurns(state, "terminal_ms", Fetched(connection, window, league), "plain_ms",
                              [&] { return plain.Show(league.Url); });
}
BENCHMARK(BM_LeagueShownAndPlain)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

// The rows alone, from records already read: the list against the model and table view.
struct TReadLeague {
    explicit TReadLeague(int fixtures) {
        const TBaseStringList reply = Parsed(League(fixtures).Text);
        Rows = ReadLeagueFixtures(reply, 5, 1, Events);
    }
    TEventDataListClass Events;
    std::vector<const TEventDataClass*> Rows;
};

// The rows of records already read: the list against a table model of the same records and
// a view, each making what it paints, in turns.
class TRecordRows : public QAbstractTableModel {
public:
    explicit TRecordRows(const std::vector<const TEventDataClass*>& rows) : rows(rows) {}
    int rowCount(const QModelIndex& = {}) const override { return int(rows.size()); }
    int columnCount(const QModelIndex& = {}) const override { return 10; }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole)
            return {};
        const TEventDataClass& e = *rows[size_t(index.row())];
        switch (index.column()) {
        case 0:
            return e.EventCode;
        case 1:
            return QStringLiteral("+");
        case 2:
            return e.FixtureName;
        case 3:
            return e.Home.Odds.GetText();
        case 4:
            return e.Draw.Odds.GetText();
        case 5:
            return e.Away.Odds.GetText();
        case 6:
            return e.MinFolds;
        case 7:
            return QStringLiteral("CS");
        case 8:
            return QStringLiteral("HF");
        default:
            return e.KickoffShort;
        }
    }

private:
    const std::vector<const TEventDataClass*>& rows;
};

void BM_LeagueRowsShownAndModelView(benchmark::State& state) {
    const TReadLeague league(int(state.range(0)));
    TLeagueWindow window;
    QTableView view;
    view.setGeometry(0, 0, 724, 620);
    view.show();
    kalvio_bench::TakeInTurns(
        state, "list_ms",
        [&] {
            window.list.ClearRows();
            window.list.AppendEvents(window.slip, league.Rows);
            benchmark::DoNotOptimize(window.panel.grab());
            return true;
        },
        "model_view_ms",
        [&] {
            TRecordRows model(league.Rows);
            view.setModel(&model);
            benchmark::DoNotOptimize(view.grab());
            view.setModel(nullptr);
            return true;
        });
}
BENCHMARK(BM_LeagueRowsShownAndModelView)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

// The rows of 5,000 and 1,000 fixtures in turns, each list in its own window.
void BM_LeagueRowsShown5000And1000(benchmark::State& state) {
    const TReadLeague large(5000);
    const TReadLeague small(1000);
    TLeagueWindow largeWindow;
    TLeagueWindow smallWindow;
    const auto showing = [](TLeagueWindow& window, const TReadLeague& league) {
        return [&window, &league] {
            window.list.ClearRows();
            window.list.AppendEvents(window.slip, league.Rows);
            benchmark::DoNotOptimize(window.panel.grab());
            return true;
        };
    };
    kalvio_bench::TakeInTurns(state, "5000_ms", showing(largeWindow, large), "1000_ms",
                              showing(smallWindow, small));
}
BENCHMARK(BM_LeagueRowsShown5000And1000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    platform::KeepFreedMemoryForReuse(); // before the first league, as the program does
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    pages = new TChildServer(
        QStringLiteral("/usr/bin/python3"),
        {QStringLiteral("-c"), QString::fromLatin1(PageServer), PageFolder().path()});
    if (pages->Port() == 0) {
        std::fprintf(stderr, "the page server did not start\n");
        return 1;
    }
    QTemporaryDir storeDir;
    platform::TSqliteRegistryStore store(storeDir.filePath("registry.sqlite"));
    platform::ScopedAppObject<platform::TRegistryStore> installedStore(store);
    TAppTextStrings texts(QStringLiteral("Kalvio"));
    platform::ScopedAppObject<TAppTextStrings> installedTexts(texts);

    // Memory added by a league, against the size of its reply on the wire.
    for (const int fixtures : {1000, 5000}) {
        const TLeague& league = League(fixtures);
        const size_t before = HeapInUse();
        {
            TLeagueWindow window;
            window.Show(league.Text);
            const double ratio = double(HeapInUse() - before) / double(league.Bytes);
            std::printf("RATIO %-40s %6.2fx the reply's %.1f MB (target <= 3.0x) %s\n",
                        QStringLiteral("memory of league shown, %L1 fixtures")
                            .arg(fixtures)
                            .toUtf8()
                            .constData(),
                        ratio, double(league.Bytes) / 1e6, ratio <= 3.0 ? "ok" : "MISSED");
        }
    }
    const auto pair = [](const char* run, const char* measured, const char* baseline, double target,
                         const char* what) {
        return kalvio_bench::Ratio{std::string(run) + "#" + measured,
                                   std::string(run) + "#" + baseline, target, what};
    };
    const int result = kalvio_bench::RunWithRatios(
        argc, argv,
        {pair("BM_LeagueShownAndPlain/1000", "terminal_ms", "plain_ms", 5.0,
              "league shown, 1,000 fixtures"),
         pair("BM_LeagueShownAndPlain/5000", "terminal_ms", "plain_ms", 5.0,
              "league shown, 5,000 fixtures"),
         pair("BM_LeagueShown", "5000_ms", "1000_ms", 5.5,
              "league shown, 5,000 vs 1,000 (linear: 5x)"),
         pair("BM_LeagueRowsShownAndModelView/1000", "list_ms", "model_view_ms", 5.0,
              "league rows shown, 1,000 fixtures"),
         pair("BM_LeagueRowsShownAndModelView/5000", "list_ms", "model_view_ms", 5.0,
              "league rows shown, 5,000 fixtures"),
         pair("BM_LeagueRowsShown5000And1000", "5000_ms", "1000_ms", 5.5,
              "league rows shown, 5,000 vs 1,000")});
    delete pages;
    return result;
}
