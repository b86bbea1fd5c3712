/*
 * Shows the ledger page of one terminal in a web view. FormShow and the Main Menu button load the
 * same address, so the button leads back from wherever the agent has browsed to.
 */
#include "accounts/windows/Ledger.h"

#include "controls/DesignControls.h"
#include "platform/widgets/WebView.h"
#include "settings/AppTextStrings.h"
#include "settings/TextIds.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {} // namespace

// The buttons start with empty rectangles because the layout places them; the stretch of 1 gives
// spare height to the web view.
TF_Ledger::TF_Ledger(QWidget* owner, const QString& terminalId)
    : TTerminalDialog(owner), WebBrow(platform::CreateWebView(this)),
      Button1(NewButton(QStringLiteral("Main Menu"), QRect(), this)),
      BitBtn1(NewButton(QStringLiteral("Close"), QRect(), this)), TerminalId(terminalId) {
    setObjectName(QStringLiteral("F_Ledger"));
    setWindowTitle(QStringLiteral("Ledger"));
    resize(900, 640);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button1);
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(WebBrow, 1);
    layout->addLayout(buttons);

    connect(Button1, &QPushButton::clicked, this, &TF_Ledger::Button1Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TF_Ledger::BitBtn1Click);
}

TF_Ledger::~TF_Ledger() = default;

// The id is appended as it stands, so it must need no URL escaping, and the configured page must
// bring no query of its own: id 12 gives the page followed by ?terminalid=12.
QString TF_Ledger::LedgerAddress() const {
    return AppTextStrings().Text(TextIds::LedgerPage) + QStringLiteral("?terminalid=") + TerminalId;
}

void TF_Ledger::FormShow() {
    WebBrow->Navigate(LedgerAddress());
}

void TF_Ledger::Button1Click() {
    WebBrow->Navigate(LedgerAddress());
}

void TF_Ledger::BitBtn1Click() {
    reject();
}
