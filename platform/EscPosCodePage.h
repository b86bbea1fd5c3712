#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace platform {

// A character table a thermal printer is set to: its bytes 128 to 255, and the number the
// printer selects it by. Bytes below 128 are ASCII in every one.
class TEscPosCodePage {
public:
    // The tables the terminal knows, by name ("PC437", "PC858", ...); the first is the default.
    static QStringList Names();
    // The table of that name; the default one for a name it does not know.
    static const TEscPosCodePage& Named(const QString& name);

    QString Name() const { return name; }
    // The n of the printer's "select character table" command.
    int Number() const { return number; }
    // One byte per character; a character the table lacks prints as Missing, so that it is
    // seen to be missing rather than silently left out. Control characters become blanks.
    QByteArray Encode(const QString& text) const;
    QString Decode(const QByteArray& bytes) const;

    static constexpr char Missing = '?';

    TEscPosCodePage(const QString& name, int number, const char16_t (&upper)[128]);

private:
    QString name;
    int number = 0;
    const char16_t* upper = nullptr;
};

} // namespace platform
