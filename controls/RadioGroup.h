#pragma once

#include <QGroupBox>
#include <QList>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

// A titled group of radio items of which at most one is chosen, known by its item index (-1:
// none). Click follows the agent's choice of an item, never a change made by the program.
// Captions are shown as they are (see PlainCaption).
class TRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    TRadioGroup(const QString& caption, const QStringList& items, int columns, QWidget* parent);

    int ItemIndex() const;
    // An index that names no item leaves none chosen.
    void SetItemIndex(int index);
    int Count() const { return int(items.size()); }
    QRadioButton* Item(int index) const { return items.at(index); }

    void SetCaption(const QString& caption);
    void SetItemCaption(int index, const QString& caption);

signals:
    void Click();

private:
    QButtonGroup* group;
    QList<QRadioButton*> items;
};
