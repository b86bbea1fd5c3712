#pragma once

#include <QString>

// A package version as Debian orders them ([epoch:]upstream[-revision]): epochs first, then
// runs of digits compared as numbers and the text between them character by character, with
// "~" before anything, even the end (4.12~rc1 comes before 4.12). So 4.9 < 4.10 < 4.12 <
// 4.12.1, which no decimal reading gives.
class TDebianVersion {
public:
    // Whether the text is a version dpkg accepts (blanks around it are not).
    static bool IsValid(const QString& version);
    // Below 0, 0 or above 0 as a comes before, equals or follows b. Both must be valid.
    static int Compare(const QString& a, const QString& b);
    // The version without its epoch, as it appears in a package file's name.
    static QString WithoutEpoch(const QString& version);
};
