#pragma once

#include <QCheckBox>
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
