#pragma once

#include "comms/UrlList.h"
#include "platform/RecordingPrintSurface.h"
#include "settings/AppTextStrings.h"
#include "settings/RegistryPrinterCfg.h"

#include "tests/settings/SettingsFixture.h"

#include <QImage>
#include <QMap>
#include <QTemporaryDir>

// A receipt printed on the recording surface (every character as wide as the font's size),
// with interface texts, the companion folder and the printer configuration of the test's own.
class ReceiptLayoutTest : public SettingsTest {
protected:
    // Prints the receipt under test in the till-roll or the sheet layout.
    virtual void Print(bool tillRoll) = 0;

    void StoreTexts(const QMap<int, QString>& shown) {
        for (auto it = shown.begin(); it != shown.end(); ++it)
            texts.StoreText(QStringLiteral("TEXTSTRING(%1)").arg(it.key()), it.value());
    }
    // The logo of both kinds in a folder of the test's own, placed above (0) or below (1).
    void Logo(int position) {
        QImage image(10, 10, QImage::Format_RGB32);
        image.fill(Qt::red);
        ASSERT_TRUE(image.save(logos.filePath("logo.bmp"), "BMP"));
        urls.SetText(QStringLiteral("PellamName=") + logos.path());
        Put(keys::Parameters, "PARAM_4", Str("logo.bmp"));
        Put(keys::Parameters, "PARAM_5", Str("logo.bmp"));
        Put(keys::Parameters, "SheetReceiptLogoSelected", Int(1));
        Put(keys::Parameters, "PARAM_7", Int(position));
        Put(keys::Parameters, "PARAM_8", Int(position));
    }
    // Everything drawn in order: texts and "[logo]"; texts longer than shortenAbove (when it
    // is above 0) keep their first three characters, so separators stay short.
    QStringList Drawn(qsizetype shortenAbove = 0) const {
        QStringList drawn;
        for (const platform::TPrintOp& op : surface.Ops) {
            if (op.Kind == platform::TPrintOp::TKind::Picture)
                drawn << "[logo]";
            else if (op.Kind == platform::TPrintOp::TKind::Text)
                drawn << (shortenAbove > 0 && op.Text.size() > shortenAbove ? op.Text.left(3)
                                                                            : op.Text);
        }
        return drawn;
    }
    // One printout with the logo at position: it starts with first, ends with last and holds
    // the logo once.
    void ExpectLogoPlace(bool tillRoll, int position, const QStringList& first,
                         const QStringList& last, qsizetype shortenAbove = 0) {
        SCOPED_TRACE(testing::Message() << tillRoll << " " << position);
        Logo(position);
        surface.Ops.clear();
        Print(tillRoll);
        const QStringList drawn = Drawn(shortenAbove);
        EXPECT_EQ(drawn.mid(0, first.size()), first);
        EXPECT_EQ(drawn.mid(drawn.size() - last.size()), last);
        EXPECT_EQ(drawn.count("[logo]"), 1);
    }

    TAppTextStrings texts{QStringLiteral("Kalvio")};
    platform::ScopedAppObject<TAppTextStrings> installedTexts{texts};
    TUrlList urls;
    platform::ScopedAppObject<TUrlList> installedUrls{urls};
    TRegistryPrinterCfg config{QStringLiteral("Kalvio")};
    platform::TRecordingPrintSurface surface;
    QTemporaryDir logos;
};
