#pragma once

#include "settings/windows/TerminalDialog.h"

#include <QString>

class QPushButton;

namespace platform {
class TWebView;
}

// The terminal's ledger: a page of the server in an embedded browser.
class TF_Ledger : public TTerminalDialog {
    Q_OBJECT
public:
    // terminalId: the terminal's id in decimal, which the ledger page is asked for.
    explicit TF_Ledger(QWidget* owner, const QString& terminalId = QStringLiteral("0"));
    ~TF_Ledger() override;

    platform::TWebView* WebBrow;
    QPushButton* Button1;
    QPushButton* BitBtn1;
    QString TerminalId;

    // The ledger page of this terminal.
    QString LedgerAddress() const;

    void FormShow() override;
    void Button1Click();
    void BitBtn1Click();
};
