/*
 * Times value look-ups in a big reply, the reading of that reply from its text, and HTML-to-text
 * conversion, each next to a plain Qt baseline doing comparable work. The inputs are built once in
 * function-level statics and shared, so a measured benchmark and its baseline work on the same
 * data. Each benchmark reports how many items or bytes it handled. main pairs the benchmarks by
 * name, with a figure for each pair, and leaves the running to RunWithRatios.
 */
#include "BenchRatio.h"

#include "foundation/BaseStringList.h"
#include "foundation/TextUtils.h"

#include <QHash>
#include <QStringList>

namespace {

// 5000 items of 30 keys make 150,000 values, the count each look-up benchmark reports per pass.
constexpr int Items = 5000;
constexpr int KeysPerItem = 30;

QString KeyBase(int k) {
    return QStringLiteral("KEY%1").arg(k);
}

const TBaseStringList& BigReply() {
    static const TBaseStringList list = [] {
        TBaseStringList l;
        QStringList lines;
        lines << "STATUS=0" << QStringLiteral("ITEM_COUNT=%1").arg(Items);
        // Items count from 1 and keys from 0. For n = 1 and k = 2 the line is "KEY2_1= value 2 ",
        // with blanks around the value that BM_BaselineQHashOfValues has to trim.
        for (int n = 1; n <= Items; ++n)
            for (int k = 0; k < KeysPerItem; ++k)
                lines << QStringLiteral("%1_%2= value %3 ").arg(KeyBase(k)).arg(n).arg(k);
        l.SetText(lines.join("\r\n"));
        return l;
    }();
    return list;
}

void BM_GetStringEveryValue(benchmark::State& state) {
    const TBaseStringList& list = BigReply();
    QStringList keys;
    // Base names are made before the loop so that formatting them is not timed; joining a base
    // name with n is left to GetString and is.
    for (int k = 0; k < KeysPerItem; ++k)
        keys << KeyBase(k);
    for (auto _ : state) {
        for (int n = 1; n <= Items; ++n)
            for (const QString& key : keys)
                benchmark::DoNotOptimize(list.GetString(key, n));
    }
    // iterations() comes first, so the whole product is worked out in its 64-bit type rather than
    // in int.
    state.SetItemsProcessed(state.iterations() * Items * KeysPerItem);
}
BENCHMARK(BM_GetStringEveryValue)->Unit(benchmark::kMillisecond);

void BM_BaselineQHashLookup(benchmark::State& state) {
    const TBaseStringList& list = BigReply();
    QHash<QString, int> index;
    QStringList names;
    // Index and names are filled before timing starts, so the loop below measures bare hash
    // look-ups with ready-made full names.
    for (int i = 0; i < list.Count(); ++i) {
        index.insert(list.Names(i), i);
        names << list.Names(i);
    }
    // Drops STATUS and ITEM_COUNT, the first two lines of the reply, leaving the 150,000 names
    // that the item count stands for.
    names.removeFirst();
    names.removeFirst();
    for (auto _ : state) {
        for (const QString& name : names)
            benchmark::DoNotOptimize(index.value(name));
    }
    state.SetItemsProcessed(state.iterations() * Items * KeysPerItem);
}
BENCHMARK(BM_BaselineQHashLookup)->Unit(benchmark::kMillisecond);

const QString& BigReplyText() {
    static const QString text = BigReply().Text();
    return text;
}

// A reply read as the connection and a reader do: split into lines, indexed by its status
// look-up, then every value read.
void BM_ReadReplyWithIndex(benchmark::State& state) {
    QStringList keys;
    for (int k = 0; k < KeysPerItem; ++k)
        keys << KeyBase(k);
    for (auto _ : state) {
        // A new list in each pass keeps splitting and indexing inside the timing; a list made
        // before the loop would pay for them once.
        TBaseStringList list;
        list.SetText(BigReplyText());
        benchmark::DoNotOptimize(list.GetString("STATUS"));
        for (int n = 1; n <= Items; ++n)
            for (const QString& key : keys)
                benchmark::DoNotOptimize(list.GetString(key, n));
    }
    state.SetItemsProcessed(state.iterations() * Items * KeysPerItem);
}
BENCHMARK(BM_ReadReplyWithIndex)->Unit(benchmark::kMillisecond);

// The same with a plain hash of each name to its value, its names already made.
void BM_BaselineQHashOfValues(benchmark::State& state) {
    QStringList names;
    // The item is the outer loop, as in BM_ReadReplyWithIndex, so both ask for the values in the
    // same order.
    for (int n = 1; n <= Items; ++n)
        for (int k = 0; k < KeysPerItem; ++k)
            names << TBaseStringList::KeyName(KeyBase(k), n);
    for (auto _ : state) {
        QHash<QString, QString> values;
        const QStringList lines = BigReplyText().split(QStringLiteral("\r\n"));
        // Room for all lines at once spares the table from growing and rehashing during the
        // inserts.
        values.reserve(lines.size());
        for (const QString& line : lines) {
            const qsizetype eq = line.indexOf(u'=');
            // Skips a line with no '=' (-1) and one with nothing before it (0). For "KEY2_1= value
            // 2 " eq is 6, which gives the name "KEY2_1" and the value "value 2".
            if (eq > 0)
                values.insert(line.left(eq).toUpper(), line.mid(eq + 1).trimmed());
        }
        for (const QString& name : names)
            benchmark::DoNotOptimize(values.value(name));
    }
    state.SetItemsProcessed(state.iterations() * Items * KeysPerItem);
}
BENCHMARK(BM_BaselineQHashOfValues)->Unit(benchmark::kMillisecond);

const QByteArray& BigPage() {
    static const QByteArray page = [] {
        QByteArray p;
        // Adds whole entries until the page holds at least 5,242,880 bytes, so it ends less than
        // one entry beyond that. The first entry, with n = 0, is 37 bytes long.
        for (int n = 0; p.size() < 5 * 1024 * 1024; ++n)
            p += "FIXNAME_" + QByteArray::number(n) + "=Home United v Away City<br>";
        return p;
    }();
    return page;
}

void BM_HtmlToText5MB(benchmark::State& state) {
    // Converted before the loop, so the UTF-8 decoding that the baseline measures is not part of
    // this timing.
    const QString page = QString::fromUtf8(BigPage());
    for (auto _ : state)
        benchmark::DoNotOptimize(HtmlToText(page));
    state.SetBytesProcessed(state.iterations() * BigPage().size());
}
BENCHMARK(BM_HtmlToText5MB)->Unit(benchmark::kMillisecond);

void BM_BaselineCopyIntoQString(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(QString::fromUtf8(BigPage()));
    state.SetBytesProcessed(state.iterations() * BigPage().size());
}
BENCHMARK(BM_BaselineCopyIntoQString)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // The names are plain strings that have to match the registered function names; the compiler
    // does not notice when a renamed benchmark leaves its pair behind.
    return kalvio_bench::RunWithRatios(
        argc, argv,
        {{"BM_GetStringEveryValue", "BM_BaselineQHashLookup", 3.0, "GetString vs QHash look-up"},
         {"BM_ReadReplyWithIndex", "BM_BaselineQHashOfValues", 1.5,
          "reply read with its index vs QHash of values"},
         {"BM_HtmlToText5MB", "BM_BaselineCopyIntoQString", 20.0,
          "HtmlToText vs copy to QString"}});
}
