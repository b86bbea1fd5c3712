/*
 * Builds and places the window's function buttons as two arrays that share the row order of
 * MainButtons, so one index finds a row, its design button and its picture button. The constructor
 * makes the design buttons; CreatePictures must run before SetCaptions, Enable and KeepBottom can
 * reach a picture, since they skip null entries. Enable sets tops and visibility from the
 * features, while KeepBottom moves the buttons tied to the panel's lower edge. FreePictures nulls
 * the picture array again, and the methods fall back to skipping.
 */
#include "shell/MainButtonColumn.h"

#include "controls/TerminalButton.h"
#include "settings/AppTextStrings.h"
#include "settings/RegistryTermApp.h"
#include "settings/windows/PictureButton.h"

#include <QPushButton>
#include <QShortcut>

namespace {

constexpr int ButtonLeft = 20;
constexpr int ButtonWidth = 130;
constexpr int ButtonHeight = 35;
constexpr int NoSaleHeight = 28;
constexpr int ReadCouponTag = 199;

// Design-time distance of a bottom button's top to the bottom of the panel; 0 for the
// column's buttons.
int DesignDistance(int tag) {
    // Tops are panel height minus this distance: at the design height of 616 they are 486, 529 and
    // 572, so the 35 high buttons stand 8 apart. KeepBottom also reads 0 as the mark of a button
    // it must leave alone.
    switch (tag) {
    case ButtonTag::Login:
        return 130;
    case ButtonTag::Settings:
        return 87;
    case ButtonTag::Close:
        return 44;
    default:
        return 0;
    }
}

// Only for a tag that MainButtonIndex knows: a negative index would turn into a huge std::size_t.
// Design and Picture test for that first.
std::size_t IndexOf(int tag) {
    return std::size_t(MainButtonIndex(tag));
}

} // namespace

TMainButtonColumn::TMainButtonColumn(QWidget* panel)
    : NoSale(new QPushButton(QStringLiteral("No sale — open drawer"), panel)) {
    NoSale->setObjectName(QStringLiteral("btnNoSale"));
    NoSale->setAutoDefault(false);
    NoSale->setEnabled(false);
    // No feature counts as off here, so each column row gets its place as if all were shown;
    // Enable closes the gaps later.
    const auto designPlaces = LayOutButtons([](int) { return false; });
    for (std::size_t i = 0; i < MainButtons.size(); ++i) {
        const TMainButton& row = MainButtons[i];
        auto* button = new QPushButton(KeyCaption(row, QString::fromLatin1(row.Caption)), panel);
        button->setObjectName(QString::fromLatin1(row.Name));
        const int top = row.InColumn ? designPlaces[i].Top : DesignHeight - DesignDistance(row.Tag);
        button->setGeometry(ButtonLeft, top, ButtonWidth, ButtonHeight);
        button->setEnabled(row.DesignEnabled);
        // Its picture button takes its place at the start-up, just after the first paint.
        button->hide();
        SetTag(button, row.Tag);
        designButtons[i] = button;
    }
    ReadCoupon = new QPushButton(QStringLiteral("Read Coupon"), panel);
    ReadCoupon->setObjectName(QStringLiteral("btnReadCoupon"));
    SetTag(ReadCoupon, ReadCouponTag);
    ReadCoupon->setEnabled(false);
    ReadCoupon->hide();
}

QPushButton* TMainButtonColumn::Design(int tag) const {
    return MainButtonIndex(tag) < 0 ? nullptr : designButtons[IndexOf(tag)];
}

TTerminalButton* TMainButtonColumn::Picture(int tag) const {
    return MainButtonIndex(tag) < 0 ? nullptr : imageButtons[IndexOf(tag)];
}

bool TMainButtonColumn::CreatePictures(const std::function<void(TTerminalButton*)>& clicked) {
    bool pictures = true;
    for (std::size_t i = 0; i < MainButtons.size(); ++i) {
        // Made before the result is looked at, so a picture that fails to load still leaves a
        // working button and the loop goes on. The pointers are overwritten, so FreePictures
        // belongs before a second call.
        auto* button = NewPictureButton(designButtons[i], MainButtons[i].Tag);
        imageButtons[i] = button;
        pictures = pictures && button->PictureLoaded();
        QObject::connect(button, &TTerminalButton::Click, button, clicked);
    }
    return pictures;
}

void TMainButtonColumn::SetCaptions() {
    for (std::size_t i = 0; i < MainButtons.size(); ++i)
        if (imageButtons[i])
            imageButtons[i]->SetCaption(
                KeyCaption(MainButtons[i], InterfaceText(MainButtons[i].CaptionText)));
}

void TMainButtonColumn::Enable(bool enabled) {
    // The features are asked anew at each call, so a changed setting shows at the next Enable.
    const auto places =
        LayOutButtons([](int feature) { return RegTermApp().IsFeatureOff(feature); });
    for (std::size_t i = 0; i < MainButtons.size(); ++i) {
        TTerminalButton* button = imageButtons[i];
        if (!button)
            continue;
        button->SetVisible(places[i].Visible);
        button->SetEnabled(enabled);
        // A negative top means the layout gives no place, and the button stays where it is.
        if (places[i].Top >= 0)
            button->SetTop(places[i].Top);
    }
}

void TMainButtonColumn::KeepBottom(int panelWidth, int panelHeight) {
    for (std::size_t i = 0; i < MainButtons.size(); ++i)
        if (imageButtons[i] && DesignDistance(MainButtons[i].Tag) > 0)
            imageButtons[i]->SetTop(panelHeight - DesignDistance(MainButtons[i].Tag));
    // Just above Login (where Login's picture will sit, in the first paint before the
    // start-up made it), the column's whole width: its text is longer than a function
    // button's caption.
    const TTerminalButton* login = Picture(ButtonTag::Login);
    const int loginTop = login ? login->Top() : panelHeight - DesignDistance(ButtonTag::Login);
    // With a panel height of 616 Login's top is 486, so this button runs from 450 to 478 and
    // leaves 8 above Login.
    NoSale->setGeometry(4, loginTop - NoSaleHeight - 8, panelWidth - 8, NoSaleHeight);
}

void TMainButtonColumn::BindKeys(QWidget* window, const std::function<void(int)>& press) {
    for (const TMainButton& row : MainButtons) {
        // Key 0 marks a row without a function key.
        if (row.Key == 0)
            continue;
        auto* shortcut = new QShortcut(QKeySequence(row.Key), window);
        QObject::connect(shortcut, &QShortcut::activated, window,
                         [press, tag = row.Tag] { press(tag); });
    }
}

void TMainButtonColumn::FreePictures() {
    // By reference, so that the null reaches the array and Picture stops handing out a button that
    // is about to be deleted.
    for (TTerminalButton*& button : imageButtons) {
        if (button)
            button->deleteLater();
        button = nullptr;
    }
}
