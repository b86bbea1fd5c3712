/*
 * Loads the dialling codes over the shared HTTP connection into a combo box, and ends a window
 * whose codes could not be had.
 */
#include "accounts/windows/DiallingCodeList.h"

#include "comms/HttpConnection.h"
#include "comms/UrlList.h"
#include "platform/widgets/Messages.h"
#include "settings/AppTextStrings.h"
#include "settings/TextIds.h"

#include <QComboBox>
#include <QDialog>
#include <QStringList>
#include <QTimer>

namespace {} // namespace

bool FillDiallingCodes(QComboBox& list, bool euOnly) {
    QStringList countries;
    if (!HttpConnection().GetDiallingCodes(
            countries, UrlList().CommandUrl(QStringLiteral("INTTELCODES")), euOnly))
        return false;
    // Cleared only once the load has succeeded, so a failed one leaves the old entries in place.
    list.clear();
    list.addItems(countries);
    list.setCurrentIndex(-1);
    return true;
}

void CloseWithoutDiallingCodes(QDialog& window) {
    if (!HttpConnection().DiallingCodesFault.isEmpty())
        platform::ShowMessage(HttpConnection().DiallingCodesFault);
    platform::ShowMessage(AppTextStrings().Text(TextIds::ConnectionFailed) + QStringLiteral(", ") +
                          window.windowTitle() + AppTextStrings().Text(TextIds::CodesFailed));
    // With the window as context, the queued call lapses if the window is destroyed first.
    QTimer::singleShot(0, &window, &QDialog::reject);
}
