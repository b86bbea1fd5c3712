#include "foundation/BaseStringList.h"
#include "foundation/TextUtils.h"
#include "platform/Locale.h"

#include "tests/common/QtPrinters.h"
#include "tests/common/Replies.h"
#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>
#include <random>
#include <string>

#include <gtest/gtest.h>

namespace {

TEST(TBaseStringList, KnowsTheProgramFolder) {
    TBaseStringList list;
    EXPECT_EQ(list.AppFolder, QCoreApplication::applicationDirPath() + "/");
    EXPECT_EQ(list.ExeName, "tests_foundation");
}

TEST(TBaseStringList, FirstMatchIgnoringCase) {
    const auto list = Reply("STATUS=0\r\nstatus=5");
    EXPECT_EQ(list.GetString("STATUS"), "0");
    EXPECT_EQ(list.GetString("Status"), "0");
}

TEST(TBaseStringList, KeyConvention) {
    const auto list = Reply("FIXNAME=plain\nFIXNAME_3=third\nODDS_2_1=1.5\nODDS_2=2.0");
    // Asking for an item's places ahead changes no answer; a key longer than the usual names
    // and a list without lines are fine too.
    const std::string longKey(300, 'K');
    const char* const keys[] = {"FIXNAME", "ODDS", "", longKey.c_str()};
    list.Prefetch(keys, 3);
    list.Prefetch(keys, 0);
    TBaseStringList().Prefetch(keys, 1);
    EXPECT_EQ(list.GetString("FIXNAME", 3, 0), "third");
    EXPECT_EQ(list.GetString("FIXNAME", 0, 7), "plain"); // a sub-index without index is ignored
    EXPECT_EQ(list.GetString("ODDS", 2, 1), "1.5");
    EXPECT_EQ(list.GetString("FIXNAME", 4), ""); // never falls back to the plain key
    EXPECT_EQ(TBaseStringList::KeyName("K", -2, 1), "K_-2_1");
}

TEST(TBaseStringList, LongTextKeepsEveryCharacterWhereItsConversionIsCut) {
    // A long text is turned into UTF-8 a stretch at a time: a character outside the basic plane
    // right where two stretches meet stays whole, and a lone half of one reads as toUtf8 reads it.
    for (const qsizetype before : {65534, 65535, 65536}) {
        const QString value =
            QString(before - 2, u'a') + QString::fromUcs4(U"\U00010400") + u'b' + QChar(0xD801);
        TBaseStringList list;
        list.SetText("X=" + value);
        EXPECT_EQ(list.GetString("X"), QString::fromUtf8(value.toUtf8())) << before;
    }
}

TEST(TBaseStringList, ValuesAreTrimmedAndTyped) {
    const auto list = Reply("EMPTY=\nPADDED=  12 \nBAD=12a\nURL=a=b\nF=1.75\nCTRL=\t7\x01\n"
                            "SIGNED=-5\nPLUS=+7\nHUGE=2147483648\nARABIC=\xD9\xA1\xD9\xA2");
    EXPECT_EQ(list.GetString("EMPTY"), "");
    EXPECT_EQ(list.GetString("MISSING"), "");
    EXPECT_EQ(list.GetString("PADDED"), "12");
    EXPECT_EQ(list.GetInt("PADDED"), 12);
    EXPECT_EQ(list.GetInt("BAD"), 0);
    EXPECT_EQ(list.GetInt("SIGNED"), -5);
    EXPECT_EQ(list.GetInt("PLUS"), 7);
    EXPECT_EQ(list.GetInt("HUGE"), 0);   // past the 32-bit range
    EXPECT_EQ(list.GetInt("ARABIC"), 0); // digits of another script are not read
    EXPECT_EQ(list.GetInt("MISSING"), 0);
    EXPECT_EQ(list.GetString("URL"), "a=b");
    EXPECT_EQ(list.GetString("CTRL"), "7");
    EXPECT_EQ(list.Values("PADDED"), "  12 "); // the plain look-up does not trim
    for (QChar separator : {QChar(u'.'), QChar(u',')}) {
        platform::LocaleFormats formats;
        formats.decimalSeparator = separator;
        platform::ScopedLocale locale(formats);
        EXPECT_DOUBLE_EQ(list.GetFloat("F"), 1.75);
    }
}

TEST(TBaseStringList, AnItemCountNeverExceedsTheLines) {
    const struct {
        const char* text;
        int count;
    } cases[] = {{"ITEM_COUNT=2\nA_1=x\nA_2=y", 2},
                 {"ITEM_COUNT=2000000000\nA_1=x", 2}, // a wild count: no more than the lines
                 {"ITEM_COUNT=-3", 0},
                 {"ITEM_COUNT=many", 0},
                 {"A_1=x", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(Reply(c.text).ItemCount(), c.count) << c.text;
}

TEST(TBaseStringList, SplitsAtAnyLineBreak) {
    for (const char* text : {"a=1\r\nb=2\r\n", "a=1\rb=2", "a=1\nb=2\n"}) {
        const auto list = Reply(QString::fromUtf8(text));
        ASSERT_EQ(list.Count(), 2) << text;
        EXPECT_EQ(list.GetString("b"), "2");
    }
    EXPECT_EQ(Reply("a\r\n\r\nb").Count(), 3);
    EXPECT_EQ(Reply("").Count(), 0);
    EXPECT_EQ(Reply("x\r\ny").Text(), "x\r\ny\r\n");
}

TEST(TBaseStringList, IndexFollowsEdits) {
    TBaseStringList list;
    list.Add("A=1");
    EXPECT_EQ(list.GetString("a"), "1");
    list.Add("a=2");
    EXPECT_EQ(list.GetString("A"), "1");
    list.Insert(0, "a=0");
    EXPECT_EQ(list.GetString("A"), "0");
    EXPECT_EQ(list.IndexOfName("A"), 0);
    list.Clear();
    EXPECT_EQ(list.GetString("A"), "");
    list.Add("no equals sign");
    EXPECT_EQ(list.Names(0), "");
    EXPECT_EQ(list.IndexOfName(""), -1);
    EXPECT_EQ(list.GetLine(0), "no equals sign");
    EXPECT_EQ(list.GetLine(5), "");
}

TEST(TBaseStringList, CopiesOutliveTheirSource) {
    auto source = std::make_unique<TBaseStringList>();
    source->SetText("Name=1\nnäme=2\nNÄME=3");
    EXPECT_EQ(source->GetString("NÄME"), "2"); // names compared without regard to case
    TBaseStringList copy = *source;
    TBaseStringList assigned;
    assigned = *source;
    source.reset();
    EXPECT_EQ(copy.GetString("name"), "1");
    EXPECT_EQ(assigned.GetString("NÄME"), "2");
}

TEST(TBaseStringList, SplitsAtEveryKindOfLineEnd) {
    const struct {
        const char* text;
        QStringList lines;
    } cases[] = {
        {"a\r\nb", {"a", "b"}},
        {"a\rb\nc", {"a", "b", "c"}},
        {"a\r\r\n", {"a", ""}},
        {"\n\n", {"", ""}},
        {"a\r", {"a"}},
        {"\r\nx=1", {"", "x=1"}},
        {"x\n\ry", {"x", "", "y"}},
        {"", {}},
    };
    for (const auto& c : cases) {
        TBaseStringList list;
        list.SetText(c.text);
        EXPECT_EQ(list.Lines(), c.lines) << QString(c.text).toStdString();
    }
}

// A reply page is read in its own buffer; its lines must be those of the text HtmlToText makes
// from it, whatever the tags, line ends and runs of breaks. Pages are drawn from the characters
// that matter to either step, many times over.
TEST(TBaseStringList, ReplyPageReadInPlaceGivesTheLinesOfItsText) {
    // The CRs come last: half the pages are drawn without them, as a page with one is read
    // the other way.
    const QList<QByteArray> pieces = {"<br>", "<BR/>", "<p>", "</p>", "<b>", "<",  ">",   "\n",
                                      "K",    "=v",    "k=",  " ",    "é",   "\r", "\r\n"};
    std::mt19937 random(20261216);
    for (int round = 0; round < 20000; ++round) {
        QByteArray page;
        // Up to some 400 bytes: pages that span several of the reader's 64-byte blocks.
        const int length = int(random() % 160);
        const int drawn = round % 2 == 0 ? int(pieces.size()) : int(pieces.size()) - 2;
        for (int k = 0; k < length; ++k)
            page += pieces[int(random() % drawn)];
        TBaseStringList twoSteps;
        twoSteps.SetUtf8(Utf8HtmlToText(page));
        TBaseStringList inPlace;
        inPlace.SetUtf8Page(page);
        // The same page read while it arrives, in parts of any length.
        TBaseStringList inParts;
        TBaseStringList::TPageBuilder builder;
        for (qsizetype part = 0; part < page.size(); part += qsizetype(random() % 24))
            builder.Read(QByteArrayView(page).first(part));
        // What reading saw of the bytes spares the page a UTF-8 check of its own: it must
        // never call a page ASCII that is not.
        const bool ascii =
            std::all_of(page.begin(), page.end(), [](char c) { return uchar(c) < 0x80; });
        if (builder.AllAscii(page))
            ASSERT_TRUE(ascii) << page.toStdString();
        else
            ASSERT_FALSE(ascii && !page.contains('\r')) << page.toStdString();
        builder.Finish(page, inParts);
        for (const TBaseStringList* read : {&inPlace, &inParts}) {
            ASSERT_EQ(read->Lines(), twoSteps.Lines()) << page.toStdString();
            for (const char* name : {"K", "k", ""})
                ASSERT_EQ(read->IndexOfName(name), twoSteps.IndexOfName(name))
                    << page.toStdString();
        }
    }
}

TEST(TBaseStringList, NamesMatchInEitherCaseOutsideTheBasicPlaneToo) {
    const QString deseretCapital = QString::fromUtf8("\xF0\x90\x90\x80"); // U+10400
    const QString deseretSmall = QString::fromUtf8("\xF0\x90\x90\xA8");   // U+10428
    const struct {
        QString stored;
        QString asked;
    } cases[] = {
        {deseretCapital + "_1", deseretSmall + "_1"},
        {"X" + deseretSmall, "x" + deseretCapital},
        {QString::fromUtf8("ΣΟΦΙΑ"), QString::fromUtf8("σοφια")},
    };
    for (const auto& c : cases) {
        TBaseStringList list;
        list.SetText("OTHER=0\n" + c.stored + "=found");
        EXPECT_EQ(list.GetString(c.asked), "found") << c.asked.toStdString();
        EXPECT_EQ(list.IndexOfName(c.stored), 1);
    }
}

TEST(TBaseStringList, NamesOfEveryLengthAreFoundInTheOtherCase) {
    // Names are read and hashed a word of eight bytes at a time: every place of the "=" in
    // its word, names that differ only in their last letter, and values holding a "=".
    const QString letters = "AbCdEfGhIjKlMnOpQrStUvWxYz";
    QString text = "=nameless\n";
    for (int n = 1; n <= 25; ++n) {
        text += letters.left(n) + "=v" + QString::number(n) + "\n";
        text += letters.left(n - 1) + "#=other\n";
        text += letters.left(n) + "#" + letters.left(n) + "=x=" + QString::number(n) + "\n";
    }
    TBaseStringList asText;
    asText.SetText(text);
    TBaseStringList asPage;
    QString page = text;
    asPage.SetUtf8Page(page.replace("\n", "<br>").toUtf8());
    for (const TBaseStringList* list : {&asText, &asPage}) {
        for (int n = 1; n <= 25; ++n) {
            const QString name = letters.left(n);
            EXPECT_EQ(list->GetString(name.toLower()), "v" + QString::number(n)) << n;
            EXPECT_EQ(list->GetString((name + "#" + name).toUpper()), "x=" + QString::number(n));
        }
        EXPECT_EQ(list->IndexOfName(letters + "z"), -1);
        EXPECT_EQ(list->Names(0), "");
    }
}

TEST(TBaseStringList, LoadsFilesWhateverTheirLineEnds) {
    QTemporaryDir dir;
    const QByteArray variants[] = {"\xEF\xBB\xBFK=1\r\nL=2\r\n", "K=1\nL=2", "K=1\rL=2\r"};
    for (const QByteArray& bytes : variants) {
        const QString path = dir.filePath("f.ini");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        TBaseStringList list;
        ASSERT_TRUE(list.LoadFromFile(path));
        EXPECT_EQ(list.Lines(), QStringList({"K=1", "L=2"}));
    }
    TBaseStringList list;
    EXPECT_FALSE(list.LoadFromFile(dir.filePath("missing.ini")));
}

} // namespace
