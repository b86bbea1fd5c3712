/*
 * Lays radio buttons out in a grid and gives each its list position as its id in the button group,
 * so one index serves the list, the group and the grid cell.
 */
#include "controls/RadioGroup.h"

#include "controls/PlainCaption.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

TRadioGroup::TRadioGroup(const QString& caption, const QStringList& captions, int columns,
                         QWidget* parent)
    : QGroupBox(PlainCaption(caption), parent), group(new QButtonGroup(this)) {
    auto* layout = new QGridLayout(this);
    const int perRow = qMax(1, columns);
    for (int i = 0; i < captions.size(); ++i) {
        auto* item = new QRadioButton(PlainCaption(captions.at(i)), this);
        group->addButton(item, i);
        // Fills row by row: with 3 columns, item 4 goes to row 1, column 1.
        layout->addWidget(item, i / perRow, i % perRow);
        items.append(item);
    }
    // setChecked does not send idClicked, so SetItemIndex raises no Click.
    connect(group, &QButtonGroup::idClicked, this, &TRadioGroup::Click);
}

int TRadioGroup::ItemIndex() const {
    return group->checkedId();
}

void TRadioGroup::SetItemIndex(int index) {
    if (index >= 0 && index < Count()) {
        items.at(index)->setChecked(true);
        return;
    }
    // An exclusive group keeps one item checked; it lets go only while it is not exclusive.
    if (QAbstractButton* checked = group->checkedButton()) {
        group->setExclusive(false);
        checked->setChecked(false);
        group->setExclusive(true);
    }
}

void TRadioGroup::SetCaption(const QString& caption) {
    setTitle(PlainCaption(caption));
}

// The index must name an item; unlike in SetItemIndex, it is not checked here.
void TRadioGroup::SetItemCaption(int index, const QString& caption) {
    items.at(index)->setText(PlainCaption(caption));
}
