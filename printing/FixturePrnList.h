#pragma once

#include "platform/PrintSurface.h"

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

// The kind of one row of a printed fixture list.
struct FixturePrnItemType {
    static constexpr int Data = 0;
    static constexpr int Heading = 1;
    static constexpr int Title = 2;

    int Kind = Data;
};

// The fixture lists collected for printing, and their layout: on a preview canvas in one
// piece, or on the printer in pages with a page header, green title bands, alternating row
// colours and page breaks that try to keep a section together. A list holds either match
// sections (ListMode 1) or outright events with their competitors (ListMode 4).
class TFixturePrnList {
public:
    static constexpr int ColumnCount = 7;
    static constexpr int FixtureLists = 1;
    static constexpr int OutrightLists = 4;
    // The message of every failure while printing a fixture list.
    static const QString PrintError;

    // Back to an empty list (ListMode 0).
    void ClearRows();
    // A match section: a title row and a heading row with the seven column heads.
    void AddSection(const QString& head0, const QString& title, const QString& head1,
                    const QString& head2, const QString& head3, const QString& head4,
                    const QString& head5, const QString& head6);
    // An outright event heading (text, and extra after KickoffLabel) or, without extra, a title.
    void AddOutrightHeading(const QString& text, const QString& extra);
    // A data row; empty cells of columns 3 to 6 are kept as one blank.
    void AddRow(const QString& c0, const QString& c1, const QString& c2, const QString& c3,
                const QString& c4, const QString& c5, const QString& c6);

    int RowCount() const { return int(RowKinds.size()); }
    // The preview's height: 13 units per line, with a line to spare at the foot.
    int PreviewHeight() const;

    // The whole list from the top of a canvas p units wide, without pages; gives the y below
    // the last row drawn.
    int DrawList(platform::TPrintCanvas& canvas, int p) const;
    int DrawOutrightList(platform::TPrintCanvas& canvas, int p) const;
    // On the printer in force (its current selection), with pages and the logo, when it can
    // be read, on the first page. A failure gives PrintError for the caller to tell; empty
    // when the list printed.
    [[nodiscard]] QString PrintList(const QString& logoPath);
    // The same for outright lists; a failure ends the job and is raised to the caller.
    void PrintOutrightList(const QString& logoPath);

    std::array<QStringList, ColumnCount> Columns;
    std::vector<FixturePrnItemType> RowKinds;
    int ListMode = 0;
    // Title rows (T) and heading and data rows (R) added: the preview's height.
    int TitleRows = 0;
    int OtherRows = 0;
    QString PageLabel;
    QString KickoffLabel;

private:
    void AddKind(int kind, const QStringList& cells);
    QString Print(bool outright, const QString& logoPath);
};
