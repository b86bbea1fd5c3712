#pragma once

#include <QString>
#include <memory>

class QLabel;
class QPushButton;
class QWidget;
class TOpenMoneyLine;
class TPrinterStatusWatch;

// The status line below the main page: the receipt printer's state on the left, as wide as its
// text up to half the line; the shift on the right; the last booking, or the money requests
// whose outcome is unknown, between them.
class TMainStatusLine {
public:
    static constexpr int Height = 22;

    // The controls, made in window.
    explicit TMainStatusLine(QWidget* window);
    ~TMainStatusLine();

    QLabel* labPrinterStatus;
    QLabel* labLastAction;
    QPushButton* btnShift;
    TOpenMoneyLine* OpenMoney;

    // Follows the receipt printer of the application named appName, kept fresh off the
    // window's thread; Stop lets go of it.
    void WatchPrinter(const QString& appName);
    void StopWatching();
    // The shift's agent and the cash expected, while an agent is logged on.
    void ShowShift(bool loggedOn, int terminalId);
    // Places the line at left, top, width wide.
    void LayOut(int left, int top, int width);

private:
    void LayOut();

    std::unique_ptr<TPrinterStatusWatch> watch;
    int lineLeft = 0, lineTop = 0, lineWidth = 0;
};
