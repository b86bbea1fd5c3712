#include "controls/ScanKeys.h"

#include <gtest/gtest.h>

namespace {

// A scan is at least six keys, each within 50 ms of the one before, the Enter included.
TEST(ScanDetectorTest, OnlyQuickKeysEndingInEnterAreAScan) {
    const struct {
        const char* what;
        QString keys;
        QList<qint64> at; // ms of each key, then of the Enter
        std::optional<QString> scanned;
    } cases[] = {
        {"a scanner", "R10001", {0, 8, 16, 24, 32, 40, 48}, "R10001"},
        {"just within the gap", "R10001", {0, 50, 100, 150, 200, 250, 300}, "R10001"},
        {"a pause before the Enter", "R10001", {0, 8, 16, 24, 32, 40, 140}, std::nullopt},
        {"too short", "R1000", {0, 8, 16, 24, 32, 40}, std::nullopt},
        {"typed by hand", "100001", {0, 180, 350, 500, 720, 900, 1100}, std::nullopt},
        // Typing first, then a scan: the scan is the keys after the last pause.
        {"hand then scan", "12R10001", {0, 300, 600, 605, 610, 615, 620, 625, 630}, "R10001"},
        {"a pause inside", "R100011", {0, 8, 16, 200, 208, 216, 224, 232}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(c.at.size(), c.keys.size() + 1);
        TScanDetector detector;
        for (qsizetype i = 0; i < c.keys.size(); ++i)
            detector.Char(c.keys.at(i), c.at[i]);
        EXPECT_EQ(detector.Enter(c.at.last()), c.scanned);
        // Either way the keys are gone: a second Enter is no scan.
        EXPECT_EQ(detector.Enter(c.at.last() + 1), std::nullopt);
    }
}

} // namespace
