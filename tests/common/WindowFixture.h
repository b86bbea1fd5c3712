#pragma once

#include "comms/WebSession.h"
#include "controls/ProgressMonitor.h"
#include "controls/TerminalButton.h"
#include "platform/AppObject.h"
#include "platform/Clock.h"
#include "platform/PrinterStatus.h"
#include "platform/Process.h"
#include "platform/widgets/Messages.h"
#include "platform/widgets/ModalRunner.h"
#include "platform/widgets/WebView.h"

#include "tests/common/DemoServer.h"
#include "tests/common/QtPrinters.h"
#include "tests/common/StoreFixture.h"
#include "tests/common/WindowSeams.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

inline const QString PictureSource = QStringLiteral(KALVIO_SOURCE_DIR "/controls/resources/");

inline void WriteFile(const QString& path, const QString& text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(text.toUtf8());
}

inline void CopyPictures(const QString& folder, bool normal = true, bool pressed = true) {
    if (normal) {
        ASSERT_TRUE(QFile::copy(PictureSource + "BtnBlank1.jpg", folder + "BtnBlank1.jpg"));
    }
    if (pressed) {
        ASSERT_TRUE(QFile::copy(PictureSource + "BtnBlank2.jpg", folder + "BtnBlank2.jpg"));
    }
}

// Everything a window of the shell reaches outside, replaced for the duration of a test:
// a fresh settings store (nothing of the user's is touched), scripted messages and modal runs
// (nothing blocks), recording web views and process starts (no browser, no updater runs), a
// fixed clock, and button pictures from a folder of the test's own. AgentData lives for the
// whole process, so each test starts and ends with a cleared one.
class WindowTest : public ::testing::Test, protected TTestStore, protected TWindowSeams {
protected:
    WindowTest() {
        AgentData.Clear();
        AgentData.AppVersion.SetValue(0);
        CopyPictures(pictureFolder());
    }
    ~WindowTest() override {
        AgentData.Clear();
        AgentData.AppVersion.SetValue(0);
    }

    QString pictureFolder() const { return pictures.path() + u'/'; }

    QTemporaryDir pictures;
    TTerminalButton::ScopedPictureFolder installedPictures{pictureFolder()};
    TF_ProgressMonitor progress;
    platform::ScopedAppObject<TF_ProgressMonitor> installedProgress{progress};
};
