#include "BenchRatio.h"

#include "betting/BetSlip.h"
#include "events/EventData.h"
#include "fixtures/FixtureEventList.h"
#include "fixtures/FixtureReplies.h"
#include "platform/AppObject.h"
#include "platform/Memory.h"
#include "platform/SqliteRegistryStore.h"
#include "settings/AppTextStrings.h"

#include <QApplication>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <malloc.h>
#include <map>

// From the agent's click to the first paint of a league: the reply read into records, the
// list filled and the window painted, against a plain model and table view of the same rows.
namespace {

const char* const OfferCodes[] = {"X", "DC", "OU", "HT", "BTS", "DNB"};
constexpr int OffersPerFixture = 6;

// A "LLOFFERURL" reply of fixtures with six offers each, the first the main one, as text
// lines; and its size on the wire.
struct TLeague {
    QString Text;
    qsizetype Bytes = 0;
};

// The reply as the connection holds it, its status read.
TBaseStringList Parsed(const QString& text) {
    TBaseStringList reply;
    reply.SetText(text);
    benchmark::DoNotOptimize(reply.GetString("STATUS"));
    return reply;
}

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
    it->second.Bytes = lines.join("<br>").toUtf8().size();
    it->second.Text = lines.join("\r\n");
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
    // Reads the league's reply as the connection and the window do and paints the panel.
    void Show(const QString& text) {
        const TBaseStringList reply = Parsed(text);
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

// Leagues of 5,000 and 1,000 fixtures shown in turns, each in its own window: showing grows
// linearly when the larger takes five times as long.
void BM_LeagueShown(benchmark::State& state) {
    const TLeague& large = League(5000);
    const TLeague& small = League(1000);
    TLeagueWindow largeWindow;
    TLeagueWindow smallWindow;
    const auto showing = [](TLeagueWindow& window, const TLeague& league) {
        return [&window, &league] {
            window.Show(league.Text);
            return true;
        };
    };
    kalvio_bench::TakeInTurns(state, "5000_ms", showing(largeWindow, large), "1000_ms",
                              showing(smallWindow, small));
}
BENCHMARK(BM_LeagueShown)->Unit(benchmark::kMillisecond);

// The rows of the records as a standard item model in a table view, shown and painted.
void ShowInModelView(QTableView& view, const std::vector<const TEventDataClass*>& rows) {
    auto model = std::make_unique<QStandardItemModel>(int(rows.size()), 10);
    for (int r = 0; r < int(rows.size()); ++r) {
        const TEventDataClass& e = *rows[size_t(r)];
        const QString cells[] = {e.EventCode,
                                 QStringLiteral("+"),
                                 e.FixtureName,
                                 e.Home.Odds.GetText(),
                                 e.Draw.Odds.GetText(),
                                 e.Away.Odds.GetText(),
                                 QString::number(e.MinFolds),
                                 QStringLiteral("CS"),
                                 QStringLiteral("HF"),
                                 e.KickoffShort};
        for (int c = 0; c < 10; ++c)
            model->setItem(r, c, new QStandardItem(cells[c]));
    }
    view.setModel(model.get());
    benchmark::DoNotOptimize(view.grab());
    view.setModel(nullptr);
}

// The same reply read into records shown in a model and table view.
void BM_BaselineModelView(benchmark::State& state) {
    const TLeague& league = League(int(state.range(0)));
    QTableView view;
    view.setGeometry(0, 0, 724, 620);
    view.show();
    for (auto _ : state) {
        const TBaseStringList reply = Parsed(league.Text);
        TEventDataListClass events;
        ShowInModelView(view, ReadLeagueFixtures(reply, 5, 1, events));
    }
}
BENCHMARK(BM_BaselineModelView)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

// The rows alone, from records already read: the list against the model and table view.
struct TReadLeague {
    explicit TReadLeague(int fixtures) {
        const TBaseStringList reply = Parsed(League(fixtures).Text);
        Rows = ReadLeagueFixtures(reply, 5, 1, Events);
    }
    TEventDataListClass Events;
    std::vector<const TEventDataClass*> Rows;
};

void BM_LeagueRowsShown(benchmark::State& state) {
    const TReadLeague league(int(state.range(0)));
    TLeagueWindow window;
    for (auto _ : state) {
        window.list.ClearRows();
        window.list.AppendEvents(window.slip, league.Rows);
        benchmark::DoNotOptimize(window.panel.grab());
    }
}
BENCHMARK(BM_LeagueRowsShown)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_BaselineModelViewRows(benchmark::State& state) {
    const TReadLeague league(int(state.range(0)));
    QTableView view;
    view.setGeometry(0, 0, 724, 620);
    view.show();
    for (auto _ : state)
        ShowInModelView(view, league.Rows);
}
BENCHMARK(BM_BaselineModelViewRows)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    platform::KeepFreedMemoryForReuse(); // before the first league, as the program does
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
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
    return kalvio_bench::RunWithRatios(argc, argv,
                                       {{"BM_LeagueShown#1000_ms", "BM_BaselineModelView/1000", 5.0,
                                         "league shown, 1,000 fixtures"},
                                        {"BM_LeagueShown#5000_ms", "BM_BaselineModelView/5000", 5.0,
                                         "league shown, 5,000 fixtures"},
                                        {"BM_LeagueShown#5000_ms", "BM_LeagueShown#1000_ms", 5.5,
                                         "league shown, 5,000 vs 1,000 (linear: 5x)"},
                                        {"BM_LeagueRowsShown/1000", "BM_BaselineModelViewRows/1000",
                                         5.0, "league rows shown, 1,000 fixtures"},
                                        {"BM_LeagueRowsShown/5000", "BM_BaselineModelViewRows/5000",
                                         5.0, "league rows shown, 5,000 fixtures"},
                                        {"BM_LeagueRowsShown/5000", "BM_LeagueRowsShown/1000", 5.5,
                                         "league rows shown, 5,000 vs 1,000"}});
}
