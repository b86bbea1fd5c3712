#pragma once

#include <QByteArray>
#include <QString>

// Small text and number helpers shared by both programs.

// Removes blanks and control characters (every code up to U+0020) from both ends.
QString TrimBlanks(const QString& text);

// Turns a server reply page into NAME=VALUE lines: p and br tags become CR LF, every other
// tag stays in the text, then doubled line breaks are merged. Linear in the page size; a page
// handed over with std::move is rewritten in its own buffer.
QString HtmlToText(QString page);
// The same for a page of UTF-8 bytes, line for line the same text without a round trip
// through UTF-16.
QByteArray Utf8HtmlToText(QByteArray utf8Page);
// Whether a tag with this inside (what lies between "<" and ">") breaks a reply page's line.
bool IsLineBreakTag(QByteArrayView inside);

// Replaces every CR LF CR LF by one CR LF, scanning from the left; a replacement is not
// scanned again (so four line breaks become two).
QString CollapseBlankLines(const QString& text);

// Reads a number that may carry the locale's decimal separator or a ".". Never fails:
// anything unreadable gives 0.
double ParseNumber(const QString& text);
// The same reading, but says whether the text was a number at all.
bool TryParseNumber(const QString& text, double& value);

// Reads a whole decimal number (optional sign, 32-bit range, surrounding blanks allowed).
bool TryStrToInt(const QString& text, int& value);
// The same for text in UTF-8, read where it lies.
bool TryStrToInt(QByteArrayView utf8, int& value);
// The whole number; EKalvioError "'<text>' is not a valid integer value" when it is not one.
int StrictInt(const QString& text);
// The whole number, or fallback when the text is not one.
int StrToIntDef(const QString& text, int fallback);

// What follows the first "," in the last five characters of the trimmed text; used to take
// the dialling code back out of a "Country, 353" entry.
QString TailAfterComma(const QString& text);
