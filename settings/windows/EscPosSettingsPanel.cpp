/*
 * Carries ESC/POS printer options into editable fields and back, and checks a typed printer
 * address. Show fills the fields and Options reads them again; the column and drawer boxes are
 * translated by position through small tables, so table and item order must agree. Two conditions,
 * a till-roll printer and a ticked ESC/POS box, together decide whether the detail fields can be
 * used, and EnableFields applies them. The address check stands apart: Options returns the trimmed
 * text without running it.
 */
#include "settings/windows/EscPosSettingsPanel.h"

#include "controls/DesignControls.h"
#include "platform/EscPosCodePage.h"
#include "platform/EscPosLink.h"

#include <QComboBox>
#include <QRegularExpression>
#include <QSpinBox>
#include <algorithm>
#include <iterator>

namespace {

// Positions match the texts of ColumnItems, and the limits 0 and 2 in Options match the three
// entries, so a new width has to be added in all three places.
const int ColumnChoices[] = {platform::TEscPosOptions::ColumnsOn80Mm, 42,
                             platform::TEscPosOptions::ColumnsOn58Mm};
// The drawer pin items: none, pin 2, pin 5.
const int DrawerPins[] = {0, 2, 5};

QComboBox* NewCombo(const QStringList& items, const QRect& place, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->addItems(items);
    box->setGeometry(place);
    return box;
}

QStringList ColumnItems() {
    return {QStringLiteral("48 (80 mm)"), QStringLiteral("42 (80 mm)"),
            QStringLiteral("32 (58 mm)")};
}

} // namespace

// Surrounding spaces are ignored. What starts with "socket:" in any case is judged only as a
// socket address, so a malformed one gets the message about sockets and is never tried as a queue
// name.
QString EscPosAddressProblem(const QString& address) {
    const QString typed = address.trimmed();
    if (typed.isEmpty())
        return QString();
    if (typed.startsWith(QStringLiteral("socket:"), Qt::CaseInsensitive)) {
        static const QRegularExpression socket(
            QStringLiteral("^socket://[A-Za-z0-9.\\-]+(:([0-9]{1,5}))?/?$"));
        const QRegularExpressionMatch match = socket.match(typed);
        const int port = match.captured(2).isEmpty() ? 9100 : match.captured(2).toInt();
        if (match.hasMatch() && port >= 1 && port <= 65535 && platform::SocketAddressOf(typed))
            return QString();
        return QStringLiteral("\"%1\" is not a printer's address: write it as "
                              "socket://host:9100, with the printer's name or number.")
            .arg(typed);
    }
    static const QRegularExpression queue(QStringLiteral("^[A-Za-z0-9_.\\-]+$"));
    if (queue.match(typed).hasMatch())
        return QString();
    return QStringLiteral("\"%1\" is neither socket://host:port nor the name of a print queue "
                          "(letters, digits, \"_\", \".\" and \"-\").")
        .arg(typed);
}

TEscPosSettingsPanel::TEscPosSettingsPanel(QWidget* parent)
    : QWidget(parent), cbEscPos(NewCheckBox(QStringLiteral("Till-roll printer speaks ESC/POS"),
                                            QRect(0, 0, 300, 24), this)),
      labAddress(NewLabel(QStringLiteral("Address:"), QRect(0, 30, 130, 24), this)),
      edAddress(NewEdit(QRect(134, 30, 314, 24), this)),
      labColumns(NewLabel(QStringLiteral("Characters a line:"), QRect(0, 60, 130, 24), this)),
      cbColumns(NewCombo(ColumnItems(), QRect(134, 60, 110, 24), this)),
      labCodePage(NewLabel(QStringLiteral("Character table:"), QRect(252, 60, 100, 24), this)),
      cbCodePage(NewCombo(platform::TEscPosCodePage::Names(), QRect(356, 60, 92, 24), this)),
      cbFullCut(
          NewCheckBox(QStringLiteral("Full cut (else partial)"), QRect(0, 90, 200, 24), this)),
      labDrawer(NewLabel(QStringLiteral("Cash drawer:"), QRect(0, 120, 130, 24), this)),
      cbDrawerPin(
          NewCombo({QStringLiteral("None"), QStringLiteral("Pin 2"), QStringLiteral("Pin 5")},
                   QRect(134, 120, 110, 24), this)),
      labPulse(NewLabel(QStringLiteral("Pulse (ms):"), QRect(252, 120, 100, 24), this)),
      edPulseMs(new QSpinBox(this)) {
    setObjectName(QStringLiteral("panEscPos"));
    edAddress->setPlaceholderText(QStringLiteral("socket://host:9100, or empty for its queue"));
    edPulseMs->setGeometry(356, 120, 92, 24);
    edPulseMs->setRange(2, 510);
    connect(cbEscPos, &QCheckBox::toggled, this, &TEscPosSettingsPanel::EnableFields);
    // Puts the fields in step with the unticked box from the start, since toggled is sent only
    // when the tick changes.
    EnableFields();
}

void TEscPosSettingsPanel::Show(bool speaksEscPos, const platform::TEscPosOptions& options) {
    cbEscPos->setChecked(speaksEscPos);
    edAddress->setText(options.Address);
    // The position found becomes the item index: 42 is at position 1 and selects the second item.
    // A width that is not in the table selects the first item.
    const auto column =
        std::find(std::begin(ColumnChoices), std::end(ColumnChoices), options.Columns);
    cbColumns->setCurrentIndex(
        column == std::end(ColumnChoices) ? 0 : int(column - std::begin(ColumnChoices)));
    // findText returns -1 for a name the box does not hold; max turns that into 0, the first
    // table, so the box is not left without a selection.
    cbCodePage->setCurrentIndex(std::max(
        0, int(cbCodePage->findText(platform::TEscPosCodePage::Named(options.CodePage).Name()))));
    cbFullCut->setChecked(options.Cut == platform::TEscPosOptions::TCut::Full);
    const auto pin = std::find(std::begin(DrawerPins), std::end(DrawerPins), options.DrawerPin);
    // An unlisted pin number falls back to index 1, "Pin 2", and not to "None"; 5 is at position 2
    // and selects "Pin 5".
    cbDrawerPin->setCurrentIndex(pin == std::end(DrawerPins) ? 1
                                                             : int(pin - std::begin(DrawerPins)));
    edPulseMs->setValue(options.PulseMs);
    EnableFields();
}

// The tick alone does not count. It stays in the box while another kind of printer is chosen, so
// the earlier choice is back when the till roll is selected again.
bool TEscPosSettingsPanel::SpeaksEscPos() const {
    return tillRoll && cbEscPos->isChecked();
}

// Reads the fields even when they are disabled; whether the options apply is answered separately
// by SpeaksEscPos.
platform::TEscPosOptions TEscPosSettingsPanel::Options() const {
    platform::TEscPosOptions options;
    options.Address = edAddress->text().trimmed();
    // A combo box without a selection has index -1, which the clamp turns into 0 so that the table
    // is not read outside its bounds.
    options.Columns = ColumnChoices[std::clamp(cbColumns->currentIndex(), 0, 2)];
    options.CodePage = cbCodePage->currentText();
    options.Cut = cbFullCut->isChecked() ? platform::TEscPosOptions::TCut::Full
                                         : platform::TEscPosOptions::TCut::Partial;
    options.DrawerPin = DrawerPins[std::clamp(cbDrawerPin->currentIndex(), 0, 2)];
    options.PulseMs = edPulseMs->value();
    return options;
}

void TEscPosSettingsPanel::SetTillRoll(bool tillRoll) {
    this->tillRoll = tillRoll;
    EnableFields();
}

void TEscPosSettingsPanel::EnableFields() {
    // Depends on the printer kind only. Tied to its own tick as well, an unticked box could not be
    // ticked again.
    cbEscPos->setEnabled(tillRoll);
    const bool on = SpeaksEscPos();
    for (QWidget* field : std::initializer_list<QWidget*>{
             labAddress, edAddress, labColumns, cbColumns, labCodePage, cbCodePage, cbFullCut,
             labDrawer, cbDrawerPin, labPulse, edPulseMs})
        field->setEnabled(on);
}
