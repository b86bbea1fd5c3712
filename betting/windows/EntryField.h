#pragma once

#include <QObject>
#include <functional>

class QLineEdit;

// A field of a fast entry window: as the agent's focus enters it, it turns yellow and is
// emptied, so the agent always types afresh; as it leaves, it turns white again. Focus that
// moves between windows (a progress or message window coming and going) neither enters nor
// leaves it. The field owns the hook.
class TEntryField : public QObject {
public:
    TEntryField(QLineEdit* field, std::function<void()> entered, std::function<void()> left);

    // The field is being emptied as focus enters it: its change is no typing.
    bool Entering() const { return entering; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* field;
    std::function<void()> entered;
    std::function<void()> left;
    bool entering = false;
};
