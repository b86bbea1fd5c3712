#pragma once

#include <QColor>
#include <QFrame>
#include <QString>

class QAbstractButton;
class QLabel;

// The tag of a design-time control (a dynamic property), which picture buttons take over.
void SetTag(QObject* object, int tag);
int TagOf(const QObject* object);

// The terminal's large picture button. A window is designed with ordinary buttons; when it is
// shown each one is handed to a TTerminalButton, which takes over its caption, place, size,
// enabled state, tag and click handler (a click here emits the design button's clicked()),
// and hides it. Its face is one of two pictures beside the program: "BtnBlank1.jpg" (normal)
// and "BtnBlank2.jpg" (pressed or disabled).
//
// Connect a handler either to the design button or to Click, not to both.
class TTerminalButton : public QFrame {
    Q_OBJECT
public:
    static constexpr int MinimumWidth = 130;
    static constexpr int ButtonHeight = 35;

    // tag 0 keeps the design button's tag; centre centres the button in its parent.
    TTerminalButton(QAbstractButton* button, int tag, const QColor& txtColor, bool visible,
                    bool centre);

    // The folder the pictures are read from: the program's own.
    static QString PictureFolder();
    // For tests: another picture folder while it lives, and a fresh report of a missing one.
    class ScopedPictureFolder {
    public:
        explicit ScopedPictureFolder(const QString& folder);
        ~ScopedPictureFolder();
        ScopedPictureFolder(const ScopedPictureFolder&) = delete;
        ScopedPictureFolder& operator=(const ScopedPictureFolder&) = delete;

    private:
        QString previous;
    };

    bool AlwaysEnabled() const { return alwaysEnabled; }
    bool Visible() const { return visible; }
    void SetVisible(bool visible);
    bool Enabled() const { return isEnabled(); }
    // A button that was enabled at design time is never disabled.
    void SetEnabled(bool enabled);
    // On panel and label: a handler reads the sender's tag from either.
    int Tag() const { return TagOf(this); }
    void SetTag(int tag);
    QString Caption() const;
    void SetCaption(const QString& caption);
    int Top() const { return y(); }
    void SetTop(int top) { move(x(), top); }
    int Width() const { return width(); }
    void SetWidth(int width) { resize(width, height()); }
    QColor TxtColor() const { return txtColor; }
    void SetTxtColor(const QColor& color);
    void AlignCenterToParent();

    // What a click does, when the button is shown and usable (a key standing for it).
    void Press();

    // False when the normal picture could not be read: the program is being closed.
    bool PictureLoaded() const { return pictureLoaded; }

    QLabel* Image;
    QLabel* Label;
    QString BtnImage;
    QString BtnPressedImage;
    const QColor DisabledTxtColor{Qt::gray};
    const QString FontName{QStringLiteral("Tahoma")};
    const int FontSize = 8;
    QColor SavedColor;

signals:
    void Click(TTerminalButton* sender);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void PressEffect();
    void ShowFace();
    // Shows the picture; on failure clears it so the panel colour shows through.
    bool ShowPicture(const QString& file);
    void SetPanelColor(const QColor& color);
    void SetCaptionColor(const QColor& color);
    void PictureMissing();
    void EmitClick();

    QAbstractButton* designButton = nullptr;
    bool alwaysEnabled = false;
    bool visible = true;
    bool pictureLoaded = false;
    QColor txtColor;
};
