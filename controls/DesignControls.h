#pragma once

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRect>
#include <QString>

// The standard controls of a form, placed where the form's design places them. Labels show
// their text as plain text, so a server's text never turns into markup; buttons never take
// Enter for themselves.

inline QLabel* NewLabel(const QString& caption, const QRect& place, QWidget* parent) {
    auto* label = new QLabel(caption, parent);
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(place);
    return label;
}

// A panel of the form; frameStyle as QFrame takes it (raised panels: QFrame::Panel |
// QFrame::Raised).
inline QFrame* NewPanel(const QRect& place, QWidget* parent, int frameStyle = QFrame::NoFrame) {
    auto* panel = new QFrame(parent);
    panel->setFrameStyle(frameStyle);
    panel->setGeometry(place);
    return panel;
}

inline QLineEdit* NewEdit(const QRect& place, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setGeometry(place);
    return edit;
}

inline QPushButton* NewButton(const QString& caption, const QRect& place, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setAutoDefault(false);
    button->setGeometry(place);
    return button;
}

inline QCheckBox* NewCheckBox(const QString& caption, const QRect& place, QWidget* parent) {
    auto* box = new QCheckBox(caption, parent);
    box->setGeometry(place);
    return box;
}

// A value the agent must read but not change (the amount found, a dialling code): read-only in
// the normal text colour on a light ground, never the faint grey of a disabled box; Tab passes
// it by.
inline QLineEdit* ShowAsValue(QLineEdit* edit) {
    edit->setEnabled(true);
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::ClickFocus);
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, QColor(240, 240, 240));
    palette.setColor(QPalette::Text, palette.color(QPalette::Active, QPalette::WindowText));
    edit->setPalette(palette);
    return edit;
}
