/*
 * Checks the text helpers that take a server reply from HTML page to lines and from text to
 * numbers, and the value class that shows amounts. Where many inputs share one rule, the test
 * walks a table, so a new case is one more row. Page rows go through both the QString and the
 * UTF-8 conversion and must give the same lines. Number tests put a decimal separator in force
 * with a ScopedLocale, which lasts to the end of its block.
 */
#include "foundation/TextUtils.h"
#include "foundation/DFValue.h"
#include "platform/Locale.h"

#include "tests/common/QtPrinters.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// A QString rather than a plain literal, so that "a" + CrLf + "b" joins strings instead of adding
// pointers.
const QString CrLf = QStringLiteral("\r\n");

platform::LocaleFormats WithSeparator(QChar separator) {
    platform::LocaleFormats formats;
    formats.decimalSeparator = separator;
    return formats;
}

TEST(HtmlToText, ReplyPageBecomesLinesWithBlankLineMerged) {
    EXPECT_EQ(HtmlToText("STATUS=0<br>ERRCODE=0<br><br>ERRMSG="),
              "STATUS=0" + CrLf + "ERRCODE=0" + CrLf + "ERRMSG=");
}

TEST(HtmlToText, WhichTagsBreakLines) {
    struct Case {
        const char* page;
        QString expected;
    };
    // A tag breaks the line when its name is br or p in either letter case, with at most a blank
    // or slash after it; closing tags and tags with attributes stay as text. Breaks then merge in
    // pairs from the left: three give one pair and one left over, so two, and four give two pairs,
    // so also two.
    const Case cases[] = {
        {"a<br>b", "a" + CrLf + "b"},
        {"a<BR>b", "a" + CrLf + "b"},
        {"a<br/>b", "a" + CrLf + "b"},
        {"a<br />b", "a" + CrLf + "b"},
        {"a<p>b", "a" + CrLf + "b"},
        {"a<P >b", "a" + CrLf + "b"},
        {"a</p>b", "a</p>b"},
        {"a<p class=x>b", "a<p class=x>b"},
        {"<html><b>x</b></html>", "<html><b>x</b></html>"},
        {"<pre>x", "<pre>x"},
        {"no tags at all", "no tags at all"},
        {"a<br><br><br>b", "a" + CrLf + CrLf + "b"},
        {"a<br><br><br><br>b", "a" + CrLf + CrLf + "b"},
        {"<br><br>x<p><br /><br>", CrLf + "x" + CrLf + CrLf},
        {"a\r\n<br>b", "a" + CrLf + "b"}, // a break in the page merges with a tag's
        {"a\r\n\r\n\r\n<br>b", "a" + CrLf + CrLf + "b"},
        {"open < only", "open < only"},
        {"", ""},
        {"TEAM=Ολυμπιακός<br>CITY=Köln<p>X=\xF0\x90\x90\x80", // outside ASCII, one outside
         QString::fromUtf8("TEAM=Ολυμπιακός") + CrLf + "CITY=Köln" + CrLf +
             QString::fromUtf8("X=\xF0\x90\x90\x80")},
        {"a<br\xC2\xA0>b<\xC3\xA9p>c", QString::fromUtf8("a<br\xC2\xA0>b<\xC3\xA9p>c")},
        {"FIXTURE_1=Home United v Away>City<br>FIXTURE_2=a tag left open <b",
         "FIXTURE_1=Home United v Away>City" + CrLf + "FIXTURE_2=a tag left open <b"},
    };
    // The page as UTF-16 and as UTF-8 bytes gives the same lines.
    for (const Case& c : cases) {
        // A page shared with its caller is read where it lies and left as it was.
        const QString shared = QString::fromUtf8(c.page);
        EXPECT_EQ(HtmlToText(shared), c.expected) << c.page;
        EXPECT_EQ(shared, QString::fromUtf8(c.page));
        // This page is a temporary that nobody else holds, the case in which the text may be
        // converted in its own buffer.
        EXPECT_EQ(HtmlToText(QString::fromUtf8(c.page)), c.expected) << c.page;
        EXPECT_EQ(Utf8HtmlToText(QByteArray(c.page)), c.expected.toUtf8()) << c.page;
    }
}

TEST(HtmlToText, StrayGreaterThanIsCopiedThenTagHandled) {
    // "x>y" is copied as it stands (its ">" ends an empty tag), then <br> breaks the line.
    EXPECT_EQ(HtmlToText("x>y<br>z"), "x>y" + CrLf + "z");
}

TEST(CollapseBlankLines, MergesPairsWithoutRescanning) {
    EXPECT_EQ(CollapseBlankLines(CrLf + CrLf), CrLf);
    EXPECT_EQ(CollapseBlankLines(CrLf + CrLf + CrLf), CrLf + CrLf);
    // Each of the two pairs becomes one break, and the two results are not merged again. A second
    // pass would leave a single break and lose the blank line.
    EXPECT_EQ(CollapseBlankLines(CrLf + CrLf + CrLf + CrLf), CrLf + CrLf);
    EXPECT_EQ(CollapseBlankLines("a" + CrLf + "b"), "a" + CrLf + "b");
}

TEST(ParseNumber, BothSeparatorsOnOneMachine) {
    struct Case {
        QChar separator;
        const char* text;
        double expected;
        bool number; // what TryParseNumber says of it
    };
    // With a comma in force the point still reads, but with a point the comma is refused, also as
    // a thousands mark. "0,0" is a number worth 0 while "abc" is none, and "1e999" is refused
    // because it overflows a double.
    const Case cases[] = {
        {u'.', "1.5", 1.5, true},    {u',', "1.5", 1.5, true},       {u',', "1,5", 1.5, true},
        {u'.', "1,5", 0, false},     {u'.', "", 0, false},           {u'.', "abc", 0, false},
        {u',', "abc", 0, false},     {u'.', " -2.25 ", -2.25, true}, {u'.', "4.11", 4.11, true},
        {u'.', "12a", 0, false},     {u'.', "1.2.3", 0, false},      {u',', "1.5.", 0, false},
        {u'.', "1e3", 1000, true},   {u'.', ".5", 0.5, true},        {u'.', "-", 0, false},
        {u'.', "1,000.5", 0, false}, {u',', "0,0", 0, true},         {u'.', "1e999", 0, false},
    };
    for (const Case& c : cases) {
        platform::ScopedLocale locale(WithSeparator(c.separator));
        const QString text = QString::fromUtf8(c.text);
        // Unreadable text gives 0 here, the same as a real zero; the result of TryParseNumber is
        // what tells the two apart.
        EXPECT_DOUBLE_EQ(ParseNumber(text), c.expected)
            << c.text << " with separator " << QString(c.separator).toStdString();
        // No row expects -1, so a call that reports success without storing its result fails the
        // comparison below.
        double value = -1;
        EXPECT_EQ(TryParseNumber(text, value), c.number) << c.text;
        if (c.number) {
            EXPECT_DOUBLE_EQ(value, c.expected) << c.text;
        }
    }
}

TEST(StrToIntDef, WholeNumbersOnly) {
    EXPECT_EQ(StrToIntDef("12", -1), 12);
    EXPECT_EQ(StrToIntDef(" -7 ", -1), -7);
    EXPECT_EQ(StrToIntDef("+3", -1), 3);
    EXPECT_EQ(StrToIntDef("12a", -1), -1);
    EXPECT_EQ(StrToIntDef("1.0", -1), -1);
    EXPECT_EQ(StrToIntDef("", -1), -1);
    EXPECT_EQ(StrToIntDef("-", -1), -1);
    EXPECT_EQ(StrToIntDef("99999999999", -1), -1); // beyond 32 bits is not a number
    // Written as a subtraction because 2147483648 does not fit an int, so the lowest int has no
    // direct literal.
    EXPECT_EQ(StrToIntDef("-2147483648", -1), -2147483647 - 1);
}

TEST(TailAfterComma, TakesTheDiallingCode) {
    // The last five characters are ", 353", and what follows the comma is kept with its leading
    // blank.
    EXPECT_EQ(TailAfterComma("Ireland, 353"), " 353");
    EXPECT_EQ(TailAfterComma("Spain, 34"), " 34"); // last five: "n, 34"
    EXPECT_EQ(TailAfterComma("44"), "44");
    // The ends must be trimmed before the last five characters are taken: untrimmed they would be
    // "356 \r", with no comma in them.
    EXPECT_EQ(TailAfterComma("  Malta, 356 \r"), " 356");
    EXPECT_EQ(TailAfterComma(""), "");
}

TEST(TDFValueClass, FormatsWithWidthAndPrecision) {
    EXPECT_EQ(TDFValueClass().ToText(), "0.00");
    TDFValueClass v;
    v.SetValue(2.5);
    EXPECT_EQ(v.ToText(), "2.50");
    EXPECT_EQ(TDFValueClass(7, 0, 2).ToText(), "7.00");
    EXPECT_EQ(TDFValueClass(7, 3, 0).ToText(), "  7");
    // Width is a minimum: seven characters overrun the three asked for and nothing is cut.
    EXPECT_EQ(TDFValueClass(1234.567, 3, 2).ToText(), "1234.57");
    // The same text as QString's printf, rounding and all.
    const double values[] = {0.125,
                             0.375,
                             2.675,
                             -1.005,
                             1e15 + 0.5,
                             -0.0,
                             1e300,
                             9.995,
                             std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN()};
    for (const double x : values)
        for (const int precision : {0, 2, 20})
            EXPECT_EQ(TDFValueClass(x, 8, precision).ToText(),
                      QString::asprintf("%8.*f", precision, x))
                << x << " " << precision;
}

TEST(TDFValueClass, TextUsesLocaleForReadingButPointForShowing) {
    platform::ScopedLocale locale(WithSeparator(u','));
    TDFValueClass v(0, 3, 2);
    v.SetFromText("3,75");
    EXPECT_DOUBLE_EQ(v.Value(), 3.75);
    EXPECT_EQ(v.ToText(), "3.75");
    // Unreadable text sets the value to 0 instead of keeping the earlier 3.75, and leaves the
    // precision alone.
    v.SetFromText("junk");
    EXPECT_EQ(v.Value(), 0);
    EXPECT_EQ(v.Precision(), 2);
}

TEST(TDFValueClass, CompareAndMultiply) {
    TDFValueClass v(10, 3, 2);
    EXPECT_TRUE(v.IsGreaterThan(9.99));
    EXPECT_FALSE(v.IsGreaterThan(10));
    v.MultiplyBy(-1);
    EXPECT_EQ(v.ToText(), "-10.00");
    TDFValueClass zero(0, 3, 2);
    // In floating point 0 times -1 is a negative zero, so the sign must be gone by the time the
    // text is shown.
    zero.MultiplyBy(-1);
    EXPECT_EQ(zero.ToText(), "0.00"); // never "-0.00"
}

} // namespace
