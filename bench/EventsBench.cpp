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

// Every item of the reply read into its record, as the league window reads them.
int ReadAll(const TBaseStringList& reply, int items) {
    TEventDataListClass records;
    TKickoffKindChooser kinds;
    for (int n = 1; n <= items; ++n) {
        const int kind = kinds.KindFor(reply.GetString("KICKOFFVAL", n));
        records.Add(ReadLeagueEvent(reply, n, 2, 7, kind));
    }
    return records.Count();
}

// ReadAll of a reply as one of two runs taken in turns.
auto Reading(const TBaseStringList& reply, int items) {
    return [&reply, items] {
        benchmark::DoNotOptimize(ReadAll(reply, items));
        return true;
    };
}

// A league four times the size read in turns with the smaller one: reading grows linearly when
// the larger takes four times as long.
void BM_ReadLeagueEvents8000And2000(benchmark::State& state) {
    const TBaseStringList large = LeagueReply(8000);
    const TBaseStringList small = LeagueReply(2000);
    kalvio_bench::TakeInTurns(state, "8000_ms", Reading(large, 8000), "2000_ms",
                              Reading(small, 2000));
}
BENCHMARK(BM_ReadLeagueEvents8000And2000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The records read, and bare GetString of the same keys, taken in turns.
void BM_ReadLeagueEventsAndGetString(benchmark::State& state) {
    const int items = int(state.range(0));
    const TBaseStringList reply = LeagueReply(items);
    kalvio_bench::TakeInTurns(state, "read_ms", Reading(reply, items), "bare_ms", [&] {
        for (int n = 1; n <= items; ++n)
            for (const char* key : LeagueKeys)
                benchmark::DoNotOptimize(reply.GetString(QLatin1String(key), n));
        return true;
    });
}
BENCHMARK(BM_ReadLeagueEventsAndGetString)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return kalvio_bench::RunWithRatios(
        argc, argv,
        {{"BM_ReadLeagueEventsAndGetString/2000#read_ms",
          "BM_ReadLeagueEventsAndGetString/2000#bare_ms", 2.0, "ReadLeagueEvent vs bare GetString"},
         {"BM_ReadLeagueEvents8000And2000#8000_ms", "BM_ReadLeagueEvents8000And2000#2000_ms",
          4.0 * 1.3, "8,000 vs 2,000 items (linear: 4x)"}});
}
