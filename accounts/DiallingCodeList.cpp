/*
 * Fills a combo box with the server's dialling codes and, when that fails, tells the agent and
 * closes the window that needed them. A failed request leaves the list as it was.
 */
#include "accounts/DiallingCodeList.h"

#include "comms/HttpConnection.h"
#include "comms/UrlList.h"
#include "platform/widgets/Messages.h"
#include "settings/AppTextStrings.h"

#include <QComboBox>
#include <QDialog>
#include <QStringList>
#include <QTimer>

namespace {

constexpr int ConnectionFailedText = 384;
constexpr int CodesFailedText = 395;

} // namespace

bool FillDiallingCodes(QComboBox& list, bool euOnly) {
    QStringList countries;
    if (!HttpConnection().GetDiallingCodes(
            countries, UrlList().CommandUrl(QStringLiteral("INTTELCODES")), euOnly))
        return false;
    list.clear();
    list.addItems(countries);
    // Qt selects the first item when an empty box is filled; this leaves the choice open.
    list.setCurrentIndex(-1);
    return true;
}

void CloseWithoutDiallingCodes(QDialog& window) {
    if (!HttpConnection().DiallingCodesFault.isEmpty())
        platform::ShowMessage(HttpConnection().DiallingCodesFault);
    platform::ShowMessage(AppTextStrings().Text(ConnectionFailedText) + QStringLiteral(", ") +
                          window.windowTitle() + AppTextStrings().Text(CodesFailedText));
    // Deferred to the event loop, so it also works while the dialog is still being set up.
    QTimer::singleShot(0, &window, &QDialog::reject);
}
