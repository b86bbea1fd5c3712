#include "platform/PrinterStatus.h"

#include "platform/EscPosLink.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <atomic>

namespace platform {
namespace {

// -1: none fixed; otherwise the TPrinterState a test fixed.
std::atomic<int> fixedState{-1};

const QString Lpstat = QStringLiteral("/usr/bin/lpstat");

// lpstat's answer in its own (C locale) words; no output when it cannot run or fails.
struct TLpstat {
    bool ok = false;
    QString output;
};

TLpstat AskLpstat(const QStringList& arguments) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    process.setProcessEnvironment(environment);
    process.start(Lpstat, arguments);
    TLpstat answer;
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished(1000);
        return answer;
    }
    answer.ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    answer.output = QString::fromUtf8(process.readAllStandardOutput());
    return answer;
}

TPrinterState StateOf(const QString& queue) {
    const TLpstat printer = AskLpstat({QStringLiteral("-l"), QStringLiteral("-p"), queue});
    if (!printer.ok)
        return TPrinterState::NotInstalled;
    const QString& text = printer.output;
    if (text.contains(QStringLiteral("offline"), Qt::CaseInsensitive))
        return TPrinterState::Offline;
    if (text.contains(QStringLiteral(" disabled since")) || text.contains(QStringLiteral("Paused")))
        return TPrinterState::Paused;
    if (text.contains(QStringLiteral(" now printing")))
        return TPrinterState::Printing;
    return TPrinterState::Ready;
}

} // namespace

QString PrinterStateText(TPrinterState state) {
    switch (state) {
    case TPrinterState::Ready:
        return QStringLiteral("ready");
    case TPrinterState::Printing:
        return QStringLiteral("printing");
    case TPrinterState::Paused:
        return QStringLiteral("paused");
    case TPrinterState::Offline:
        return QStringLiteral("offline or unreachable");
    case TPrinterState::NotInstalled:
        return QStringLiteral("not installed");
    case TPrinterState::PdfFile:
        return QStringLiteral("PDF file");
    case TPrinterState::PaperOut:
        return QStringLiteral("out of paper");
    case TPrinterState::PaperNearEnd:
        return QStringLiteral("nearly out of paper");
    case TPrinterState::CoverOpen:
        return QStringLiteral("not closed (cover open)");
    }
    return QString();
}

TPrinterState ReceiptPrinterState(int printerIndex) {
    if (const int fixed = fixedState.load(); fixed >= 0)
        return TPrinterState(fixed);
    if (qEnvironmentVariableIntValue("KALVIO_PRINT_TO_PDF") != 0)
        return TPrinterState::PdfFile;
    // The printers in the order the print dialog lists them, as the settings count them.
    const TLpstat destinations = AskLpstat({QStringLiteral("-e")});
    const QStringList queues = destinations.output.split(u'\n', Qt::SkipEmptyParts);
    if (queues.isEmpty()) {
        // With no printer chosen and none to be had, receipts go to PDF files; a chosen one is
        // gone, or behind a scheduler that cannot be reached.
        if (printerIndex < 0)
            return TPrinterState::PdfFile;
        return destinations.ok ? TPrinterState::NotInstalled : TPrinterState::Offline;
    }
    if (printerIndex >= 0)
        return printerIndex < queues.size() ? StateOf(queues.at(printerIndex).trimmed())
                                            : TPrinterState::NotInstalled;
    const TLpstat fallback = AskLpstat({QStringLiteral("-d")});
    const QString prefix = QStringLiteral("system default destination: ");
    const qsizetype at = fallback.output.indexOf(prefix);
    if (at < 0)
        return TPrinterState::PdfFile; // no default: the print goes to a PDF file
    return StateOf(fallback.output.mid(at + prefix.size()).section(u'\n', 0, 0).trimmed());
}

// What the printer says of itself, as a report; none when it does not answer.
std::optional<TPrinterReport> AskedOfThePrinter(const QString& address) {
    const std::optional<TEscPosStatus> status = EscPosLink().AskStatus(address);
    if (!status)
        return std::nullopt;
    TPrinterReport report;
    report.DrawerOpen = status->DrawerOpen;
    // A printer out of paper or with its cover open is offline for that reason.
    if (status->PaperOut)
        report.State = TPrinterState::PaperOut;
    else if (status->CoverOpen)
        report.State = TPrinterState::CoverOpen;
    else if (status->Offline)
        report.State = TPrinterState::Offline;
    else if (status->PaperNearEnd)
        report.State = TPrinterState::PaperNearEnd;
    // A printer that cannot be reached says nothing of its drawer.
    if (report.State == TPrinterState::Offline)
        report.DrawerOpen.reset();
    return report;
}

// The device of a queue, "socket://host:port" for a network printer's raw port.
QString QueueDevice(const QString& queue) {
    const TLpstat device = AskLpstat({QStringLiteral("-v"), queue});
    const QString prefix = QStringLiteral("device for %1: ").arg(queue);
    const qsizetype at = device.output.indexOf(prefix);
    return at < 0 ? QString()
                  : device.output.mid(at + prefix.size()).section(u'\n', 0, 0).trimmed();
}

TPrinterReport EscPosPrinterState(const TEscPosPrinter& printer) {
    const QString address = printer.Options.Address.trimmed();
    if (SocketAddressOf(address)) {
        // A printer on a socket that does not answer is taken to be ready: its jobs tell.
        return AskedOfThePrinter(address).value_or(TPrinterReport{});
    }
    // A queue paused, gone or unreachable says so; a ready one in front of a printer on a
    // socket lets the printer tell its paper and cover.
    const TPrinterState queue = StateOf(address);
    if (queue != TPrinterState::Ready && queue != TPrinterState::Printing)
        return {queue, std::nullopt};
    const QString device = QueueDevice(address);
    if (SocketAddressOf(device))
        return AskedOfThePrinter(device).value_or(TPrinterReport{queue, std::nullopt});
    return {queue, std::nullopt};
}

ScopedPrinterState::ScopedPrinterState(TPrinterState state)
    : previous(fixedState.exchange(int(state))) {}

ScopedPrinterState::~ScopedPrinterState() {
    fixedState = previous;
}

} // namespace platform
