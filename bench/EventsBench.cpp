#include "BenchRatio.h"

#include "events/EventData.h"

#include <QStringList>

namespace {

const char* const LeagueKeys[] = {
    "FIXNAME",   "OTCODE",    "OTNAME",    "OTSHORTNAME", "CS_EVID",   "HF_EVID", "KICKOFFVAL",
    "MIN_ACC",   "EVENTCODE", "FIXTUREID", "EVENTID",     "ODDS1",     "ODDSX",   "ODDS2",
    "ODDS1UK",   "ODDSXUK",   "ODDS2UK",   "OBJDESC21",   "OBJDESC31", "COMPID1", "OBJDESC2X",
    "OBJDESC3X", "COMPIDX",   "ACTIVEX",   "OBJDESC22",   "OBJDESC32", "COMPID2"};

// A "LLOFFERURL" reply with every key the league reader looks at.
TBaseStringList LeagueReply(int items) {
    QStringList lines{"STATUS=0", QStringLiteral("ITEM_COUNT=%1").arg(items), "LigaName=Premier"};
    for (int n = 1; n <= items; ++n) {
        for (const char* key : LeagueKeys) {
            QString value = QStringLiteral("Text %1").arg(n);
            if (QByteArray(key).startsWith("ODDS") && !QByteArray(key).endsWith("UK"))
                value = "1.85";
            else if (QByteArray(key) == "KICKOFFVAL")
                value = QString::number(43052 + n / 10) + ".75";
            else if (QByteArray(key).contains("ID") || QByteArray(key) == "MIN_ACC")
                value = QString::number(n);
            lines << QStringLiteral("%1_%2=%3").arg(QLatin1String(key)).arg(n).arg(value);
        }
    }
    TBaseStringList reply;
    reply.SetText(lines.join("\r\n"));
    reply.GetString("STATUS"); // index built once, as after the status parse of a real reply
    return reply;
}

void BM_ReadLeagueEvents(benchmark::State& state) {
    const int items = int(state.range(0));
    const TBaseStringList reply = LeagueReply(items);
    TEventDataListClass list;
    for (auto _ : state) {
        TEventDataListClass records;
        TKickoffKindChooser kinds;
        for (int n = 1; n <= items; ++n) {
            const int kind = kinds.KindFor(reply.GetString("KICKOFFVAL", n));
            records.Add(ReadLeagueEvent(reply, n, 2, 7, kind));
        }
        benchmark::DoNotOptimize(records.Count());
    }
    state.SetItemsProcessed(state.iterations() * items);
    state.counters["ns_per_item"] = benchmark::Counter(
        double(items), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ReadLeagueEvents)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

void BM_BaselineGetStringSameKeys(benchmark::State& state) {
    const int items = int(state.range(0));
    const TBaseStringList reply = LeagueReply(items);
    for (auto _ : state) {
        for (int n = 1; n <= items; ++n)
            for (const char* key : LeagueKeys)
                benchmark::DoNotOptimize(reply.GetString(QLatin1String(key), n));
    }
    state.SetItemsProcessed(state.iterations() * items);
}
BENCHMARK(BM_BaselineGetStringSameKeys)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return kalvio_bench::RunWithRatios(
        argc, argv,
        {{"BM_ReadLeagueEvents/2000", "BM_BaselineGetStringSameKeys/2000", 2.0,
          "ReadLeagueEvent vs bare GetString"},
         {"BM_ReadLeagueEvents/8000", "BM_ReadLeagueEvents/2000", 4.0 * 1.3,
          "8,000 vs 2,000 items (linear: 4x)"}});
}
