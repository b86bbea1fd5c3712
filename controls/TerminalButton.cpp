/*
 * Stands a picture button in for an ordinary one and keeps the two joined. The constructor copies
 * the design button's state, hides it and watches it: a change of its enabled state comes in
 * through eventFilter, and a click goes back out as its clicked(). Mouse events on the two labels
 * pass through the same filter, where a press plays PressEffect and a release inside emits Click;
 * keys reach the same signal through Press. SetEnabled calls ShowFace, which sets picture, panel
 * colour and caption colour together. The folder override and the missing-picture flag are shared
 * by the buttons of the whole program.
 */
#include "controls/TerminalButton.h"

#include "platform/widgets/Messages.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QTimer>
#include <QVariant>

namespace {

const char* const TagProperty = "Tag";
const QString NormalPicture = QStringLiteral("BtnBlank1.jpg");
const QString PressedPicture = QStringLiteral("BtnBlank2.jpg");
constexpr int PressMilliseconds = 200;

QString pictureFolderOverride;
// One message and one close for a run, however many buttons miss their picture.
bool quitRequested = false;

// Lets the interface repaint without taking in clicks or keys, so a press effect cannot be
// entered again from inside itself.
void LetPaint() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// The face is drawn as it is also when disabled: the pressed picture is the disabled look,
// and Qt's greyed rendering would let the panel show through it.
class TFaceLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent*) override {
        const QPixmap face = pixmap();
        if (face.isNull())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(rect(), face);
    }
};

} // namespace

void SetTag(QObject* object, int tag) {
    object->setProperty(TagProperty, tag);
}

int TagOf(const QObject* object) {
    return object->property(TagProperty).toInt();
}

QString TTerminalButton::PictureFolder() {
    if (!pictureFolderOverride.isEmpty())
        return pictureFolderOverride;
    return QCoreApplication::applicationDirPath() + u'/';
}

TTerminalButton::ScopedPictureFolder::ScopedPictureFolder(const QString& folder)
    : previous(pictureFolderOverride) {
    // File names are appended directly, so the folder needs its slash: "pics" is kept as "pics/".
    // Buttons take their paths when built, so one made earlier keeps its old folder.
    pictureFolderOverride = folder.endsWith(u'/') ? folder : folder + u'/';
    quitRequested = false;
}

TTerminalButton::ScopedPictureFolder::~ScopedPictureFolder() {
    pictureFolderOverride = previous;
    quitRequested = false;
}

TTerminalButton::TTerminalButton(QAbstractButton* button, int tag, const QColor& txtColor,
                                 bool visible, bool centre)
    : QFrame(button->parentWidget()), Image(new TFaceLabel(this)), Label(new QLabel(this)),
      BtnImage(PictureFolder() + NormalPicture), BtnPressedImage(PictureFolder() + PressedPicture),
      txtColor(txtColor) {
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::TabFocus);
    resize(MinimumWidth, ButtonHeight);
    Image->setScaledContents(true);
    Label->setTextFormat(Qt::PlainText);
    Label->setAlignment(Qt::AlignCenter);
    Label->setFont(QFont(FontName, FontSize));
    SetCaptionColor(txtColor);
    Image->installEventFilter(this);
    Label->installEventFilter(this);

    // Must come before SetEnabled below: ShowFace reads pictureLoaded to choose the caption
    // colour.
    pictureLoaded = ShowPicture(BtnImage);
    if (!pictureLoaded)
        PictureMissing();

    SetCaption(button->text());
    move(button->pos());
    // isEnabled() is the effective state: a design button in a disabled parent counts as disabled
    // here and can be disabled later.
    alwaysEnabled = button->isEnabled();
    SetTag(TagOf(button));
    if (button->width() > MinimumWidth)
        SetWidth(button->width());
    // The design button's own handler runs on a click here.
    connect(this, &TTerminalButton::Click, button, [button] { emit button->clicked(false); });
    // An explicit hide also takes the design button out of the stops VisualTabStops finds.
    button->hide();
    // Enabling the design button enables its picture, so a window keeps one state per button.
    designButton = button;
    button->installEventFilter(this);
    if (centre)
        AlignCenterToParent();

    SetEnabled(alwaysEnabled);
    SetVisible(visible);
    if (tag != 0)
        SetTag(tag);
    Label->raise();
}

// Runs in the constructor. The panel colour is saved first, which makes SavedColor valid and lets
// ShowFace and PressEffect undo the grey they put in place of the pressed picture. Later buttons
// still get the white caption but skip the message. The closes are queued, so they run from the
// event loop and not inside this call.
void TTerminalButton::PictureMissing() {
    SavedColor = palette().color(QPalette::Window);
    SetCaptionColor(Qt::white);
    if (quitRequested)
        return;
    quitRequested = true;
    platform::ShowMessage(QStringLiteral("Graphics file not found, program must close..."));
    // Closes this button's window and every window above it, up to the main window, whose
    // closing ends the program in order (logout, settings written).
    for (QWidget* window = this->window(); window;
         window = window->parentWidget() ? window->parentWidget()->window() : nullptr)
        QMetaObject::invokeMethod(window, &QWidget::close, Qt::QueuedConnection);
}

// The flag is kept apart from isVisible(), which is false while the window is not shown; Press
// tests the flag.
void TTerminalButton::SetVisible(bool visible) {
    this->visible = visible;
    setVisible(visible);
}

void TTerminalButton::SetEnabled(bool enabled) {
    setEnabled(enabled || alwaysEnabled);
    ShowFace();
}

void TTerminalButton::ShowFace() {
    if (isEnabled()) {
        // SavedColor is valid once PictureMissing has run; it then replaces the grey of a disabled
        // state.
        if (!ShowPicture(BtnImage) && SavedColor.isValid())
            SetPanelColor(SavedColor);
        SetCaptionColor(pictureLoaded ? txtColor : QColor(Qt::white));
    } else {
        if (!ShowPicture(BtnPressedImage))
            SetPanelColor(Qt::gray);
        SetCaptionColor(DisabledTxtColor);
    }
    Label->raise();
}

void TTerminalButton::SetTag(int tag) {
    ::SetTag(this, tag);
    ::SetTag(Label, tag);
}

QString TTerminalButton::Caption() const {
    return Label->text();
}

void TTerminalButton::SetCaption(const QString& caption) {
    Label->setText(caption);
}

void TTerminalButton::SetTxtColor(const QColor& color) {
    txtColor = color;
    ShowFace();
}

void TTerminalButton::AlignCenterToParent() {
    // With a parent 400 wide and a button 130 wide, x becomes (400 - 130) / 2 = 135; y is kept.
    if (parentWidget())
        move((parentWidget()->width() - width()) / 2, y());
}

bool TTerminalButton::ShowPicture(const QString& file) {
    // Read and decoded once: the main window's column is enabled and disabled at every logon
    // and after every function window, each button showing its face anew.
    QPixmap picture;
    if (!QPixmapCache::find(file, &picture)) {
        picture = QPixmap(file);
        // A failed read is not cached, so the next call tries the file again.
        if (!picture.isNull())
            QPixmapCache::insert(file, picture);
    }
    if (picture.isNull()) {
        Image->clear();
        return false;
    }
    Image->setPixmap(picture);
    return true;
}

void TTerminalButton::SetPanelColor(const QColor& color) {
    QPalette colors = palette();
    colors.setColor(QPalette::Window, color);
    setPalette(colors);
}

void TTerminalButton::SetCaptionColor(const QColor& color) {
    QPalette colors = Label->palette();
    // The label is disabled along with the button; without the Disabled group Qt would then take
    // the palette's own disabled colour.
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        colors.setColor(group, QPalette::WindowText, color);
    Label->setPalette(colors);
}

void TTerminalButton::PressEffect() {
    if (!ShowPicture(BtnPressedImage))
        SetPanelColor(Qt::gray);
    Image->repaint();
    for (int i = 0; i < 10; ++i)
        LetPaint();
    // Waits about 200 ms while timers and other events still run. A mouse release made meanwhile
    // is held back and delivered afterwards, so Click follows the effect.
    QEventLoop pressed;
    QTimer::singleShot(PressMilliseconds, &pressed, &QEventLoop::quit);
    pressed.exec(QEventLoop::ExcludeUserInputEvents);
    if (!ShowPicture(BtnImage) && SavedColor.isValid())
        SetPanelColor(SavedColor);
    Label->raise();
}

void TTerminalButton::Press() {
    if (isEnabled() && visible)
        EmitClick(); // may delete this button: nothing after it
}

void TTerminalButton::EmitClick() {
    emit Click(this);
}

bool TTerminalButton::eventFilter(QObject* watched, QEvent* event) {
    // Qt also sends this event when a parent's enabled state changes the design button's.
    // Returning false lets the design button handle it too.
    if (watched == designButton && event->type() == QEvent::EnabledChange) {
        SetEnabled(designButton->isEnabled());
        return false;
    }
    if (watched != Image && watched != Label)
        return QFrame::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress) {
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && isEnabled())
            PressEffect();
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const auto* control = static_cast<QWidget*>(watched);
        // The position is in the label's own coordinates; letting go outside it gives no click.
        if (mouse->button() == Qt::LeftButton && isEnabled() &&
            control->rect().contains(mouse->position().toPoint()))
            EmitClick(); // may delete this button: nothing after it
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

void TTerminalButton::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        Press();
        return;
    default:
        QFrame::keyPressEvent(event);
    }
}

// The underlined caption marks the focus; focusOutEvent takes it off.
void TTerminalButton::focusInEvent(QFocusEvent* event) {
    QFont font = Label->font();
    font.setUnderline(true);
    Label->setFont(font);
    QFrame::focusInEvent(event);
}

void TTerminalButton::focusOutEvent(QFocusEvent* event) {
    QFont font = Label->font();
    font.setUnderline(false);
    Label->setFont(font);
    QFrame::focusOutEvent(event);
}

void TTerminalButton::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    // Inside the frame: a line width of 1 leaves 128 by 33 of a 130 by 35 button.
    Image->setGeometry(contentsRect());
    Label->setGeometry(contentsRect());
}
