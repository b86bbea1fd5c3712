#include <QApplication>
#include <gtest/gtest.h>

// One QApplication for the whole test process: widgets, timers and the program's folder all
// need it, and Qt allows only one.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
