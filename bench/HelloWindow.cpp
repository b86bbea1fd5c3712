// The baseline of the start-up benchmark: the smallest Qt program that shows a window.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("Hello"));
    window.setObjectName(QStringLiteral("HelloWindow"));
    window.resize(300, 100);
    window.show();
    return QApplication::exec();
}
