#include "foundation/BaseStringList.h"
#include "foundation/Errors.h"
#include "platform/Messages.h"
#include "updater/AppUpdater.h"

#include <QApplication>
#include <exception>

// Pellam takes no arguments: it checks the package it was installed with.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pellam"));
    try {
        const TBaseStringList program;
        TF_AppUpdater window(program.AppFolder);
        window.show();
        return QApplication::exec();
    } catch (const EKalvioError& e) {
        platform::ShowMessage(e.Message);
    } catch (const std::exception& e) {
        platform::ShowMessage(QString::fromUtf8(e.what()));
    }
    return 1;
}
