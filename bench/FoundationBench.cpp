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

QStringList Keys() {
    QStringList keys;
    for (int k = 0; k < KeysPerItem; ++k)
        keys << KeyBase(k);
    return keys;
}

// Every value looked up by its key and number, and every name in a plain hash, in turns.
void BM_GetStringAndQHash(benchmark::State& state) {
    const TBaseStringList& list = BigReply();
    const QStringList keys = Keys();
    QHash<QString, int> index;
    QStringList names;
    for (int i = 2; i < list.Count(); ++i) {
        index.insert(list.Names(i), i);
        names << list.Names(i);
    }
    kalvio_bench::TakeInTurns(
        state, "getstring_ms",
        [&] {
            for (int n = 1; n <= Items; ++n)
                for (const QString& key : keys)
                    benchmark::DoNotOptimize(list.GetString(key, n));
            return true;
        },
        "qhash_ms",
        [&] {
            for (const QString& name : names)
                benchmark::DoNotOptimize(index.value(name));
            return true;
        });
}
BENCHMARK(BM_GetStringAndQHash)->Unit(benchmark::kMillisecond)->MinTime(2.0);

const QString& BigReplyText() {
    static const QString text = BigReply().Text();
    return text;
}

// A reply read as the connection and a reader do (split into lines, indexed by its status
// look-up, then every value read), and the same with a plain hash of each name to its value,
// its names already made; in turns.
void BM_ReadReplyWithIndexAndQHash(benchmark::State& state) {
    const QStringList keys = Keys();
    QStringList names;
    for (int n = 1; n <= Items; ++n)
        for (int k = 0; k < KeysPerItem; ++k)
            names << TBaseStringList::KeyName(KeyBase(k), n);
    kalvio_bench::TakeInTurns(
        state, "reply_ms",
        [&] {
            TBaseStringList list;
            list.SetText(BigReplyText());
            benchmark::DoNotOptimize(list.GetString("STATUS"));
            for (int n = 1; n <= Items; ++n)
                for (const QString& key : keys)
                    benchmark::DoNotOptimize(list.GetString(key, n));
            return true;
        },
        "qhash_ms",
        [&] {
            QHash<QString, QString> values;
            const QStringList lines = BigReplyText().split(QStringLiteral("\r\n"));
            values.reserve(lines.size());
            for (const QString& line : lines) {
                const qsizetype eq = line.indexOf(u'=');
                if (eq > 0)
                    values.insert(line.left(eq).toUpper(), line.mid(eq + 1).trimmed());
            }
            for (const QString& name : names)
                benchmark::DoNotOptimize(values.value(name));
            return true;
        });
}
BENCHMARK(BM_ReadReplyWithIndexAndQHash)->Unit(benchmark::kMillisecond)->MinTime(2.0);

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

// A page of 5 MB into text, and the plain copy of its bytes into a QString, in turns.
void BM_HtmlToTextAndCopy(benchmark::State& state) {
    const QString page = QString::fromUtf8(BigPage());
    kalvio_bench::TakeInTurns(
        state, "html_ms",
        [&] {
            benchmark::DoNotOptimize(HtmlToText(page));
            return true;
        },
        "copy_ms",
        [] {
            benchmark::DoNotOptimize(QString::fromUtf8(BigPage()));
            return true;
        });
}
BENCHMARK(BM_HtmlToTextAndCopy)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return kalvio_bench::RunWithRatios(
        argc, argv,
        {{"BM_GetStringAndQHash#getstring_ms", "BM_GetStringAndQHash#qhash_ms", 3.0,
          "GetString vs QHash look-up"},
         {"BM_ReadReplyWithIndexAndQHash#reply_ms", "BM_ReadReplyWithIndexAndQHash#qhash_ms", 1.5,
          "reply read with its index vs QHash of values"},
         {"BM_HtmlToTextAndCopy#html_ms", "BM_HtmlToTextAndCopy#copy_ms", 20.0,
          "HtmlToText vs copy to QString"}});
}
