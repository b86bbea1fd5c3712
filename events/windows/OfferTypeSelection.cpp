/*
 * Lets the user tick offer types in a modal window whose boxes are built from a server list at
 * each showing. ShowForCategory sets the league and runs the dialog; the show event then reads the
 * stored codes, requests the list, and creates and ticks the boxes. OK gathers the ticked codes
 * and writes them to the settings, while Cancel leaves the settings alone. The league must be set
 * before the window is shown, because loading reads it from Category.
 */
#include "events/windows/OfferTypeSelection.h"

#include "comms/UrlList.h"
#include "controls/DesignControls.h"
#include "controls/PlainCaption.h"
#include "controls/TerminalButton.h"
#include "events/OfferTypes.h"
#include "platform/widgets/Messages.h"
#include "platform/widgets/ModalRunner.h"
#include "settings/AppTextStrings.h"
#include "settings/RegistryTermApp.h"
#include "settings/TextIds.h"

#include <QPushButton>
#include <QShowEvent>

namespace {

constexpr int BaseHeight = 82;
// Must equal the height of cbMatches plus BoxGap (17 + 5 = 22), the step between boxes in
// AddOfferTypes; otherwise the window and its rows drift apart as the list grows.
constexpr int HeightPerBox = 22;
constexpr int FirstBoxTop = 8;
constexpr int BoxGap = 5;
const QString NoCode = QStringLiteral("0");
const QString MatchResultCode = QStringLiteral("X");

// A type with the code "0" shows its description alone; code "A" with description "Goals" reads "A
// - Goals".
QString BoxCaption(const QString& code, const QString& description) {
    return PlainCaption(code == NoCode ? description : code + QStringLiteral(" - ") + description);
}

} // namespace

TCBOfferType::TCBOfferType(const QString& code, const QString& description, QWidget* parent)
    : QCheckBox(BoxCaption(code, description), parent), Code(code), Description(description) {}

void TCBOfferTypesContainer::Add(std::unique_ptr<TCBOfferType> box) {
    boxes.push_back(std::move(box));
}

TCBOfferType* TCBOfferTypesContainer::Item(int i) const {
    return i >= 0 && i < Count() ? boxes[size_t(i)].get() : nullptr;
}

QString TCBOfferTypesContainer::CodeAt(int i) const {
    const TCBOfferType* box = Item(i);
    return box ? box->Code : QString();
}

QString TCBOfferTypesContainer::DescriptionAt(int i) const {
    const TCBOfferType* box = Item(i);
    return box ? box->Description : QString();
}

// The comparison is exact, case included; with duplicate codes the first box wins, and nullptr
// means there is none.
TCBOfferType* TCBOfferTypesContainer::FindByCode(const QString& code) const {
    for (const auto& box : boxes)
        if (box->Code == code)
            return box.get();
    return nullptr;
}

const QStringList TF_OfferTypeSelection::SkippedCodes{QStringLiteral("CS"), QStringLiteral("HF"),
                                                      QStringLiteral("WIN")};

TF_OfferTypeSelection::TF_OfferTypeSelection(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      Panel2(new QWidget(this)),
      cbMatches(NewCheckBox(QStringLiteral("1X2 Matches"), QRect(8, 8, 214, 17), Panel2)),
      Panel1(new QWidget(this)),
      BitBtn1(NewButton(QStringLiteral("OK"), QRect(8, 8, 85, 25), Panel1)),
      BitBtn2(NewButton(QStringLiteral("Cancel"), QRect(98, 8, 85, 25), Panel1)),
      btnSelectAll(NewButton(QStringLiteral("Select All"), QRect(8, 40, 85, 25), Panel1)),
      btnRemoveAll(NewButton(QStringLiteral("Remove All"), QRect(98, 40, 85, 25), Panel1)),
      btnRevert(NewButton(QStringLiteral("Revert"), QRect(8, 72, 85, 25), Panel1)) {
    setObjectName(QStringLiteral("F_OfferTypeSelection"));
    setWindowTitle(QStringLiteral("Offer Type Selection"));
    setFixedWidth(420);
    Panel2->setGeometry(0, 0, 230, BaseHeight);
    Panel1->setGeometry(230, 0, 190, BaseHeight);
    // Hidden, but its position and size still lay out each box, so changing its rectangle moves
    // the whole list.
    cbMatches->hide();
    btnRevert->hide();
    SetTag(btnSelectAll, 1);
    SetTag(btnRemoveAll, 2);
    FitHeight();

    connect(BitBtn1, &QPushButton::clicked, this, &TF_OfferTypeSelection::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnSelectAll, &QPushButton::clicked, this, &TF_OfferTypeSelection::btnSelectAllClick);
    connect(btnRemoveAll, &QPushButton::clicked, this, &TF_OfferTypeSelection::btnRemoveAllClick);
    connect(btnRevert, &QPushButton::clicked, this, &TF_OfferTypeSelection::btnRevertClick);
}

TF_OfferTypeSelection::~TF_OfferTypeSelection() = default;

void TF_OfferTypeSelection::showEvent(QShowEvent* event) {
    // The event reaches showEvent for window system changes too; reloading on those would discard
    // ticks not yet stored.
    QDialog::showEvent(event);
    // A window restored from the task bar is not shown anew.
    if (!event->spontaneous())
        FormShow();
}

void TF_OfferTypeSelection::FormShow() {
    LoadOfferTypes();
    CheckedCodes();
}

// Category has to be set first: the show event raised while the dialog runs loads the list for it.
int TF_OfferTypeSelection::ShowForCategory(int category) {
    Category = category;
    return platform::RunModal(*this);
}

bool TF_OfferTypeSelection::LoadOfferTypes() {
    // Each showing lists its league's types afresh, so no box repeats and none is stale.
    Boxes.Clear();
    // Read again at each showing, before the boxes are made, since AddOfferTypes ticks them from
    // this list.
    StoredCodes = SplitOfferCodes(RegTermApp().GetSelectedCodes());
    const TRequestOutcome<TOfferCodeTypesContainer> types =
        RequestOfferTypes(Category, SkippedCodes);
    const bool loaded = types.Answered();
    if (loaded)
        AddOfferTypes(types.Record);
    else
        platform::ShowMessage(AppTextStrings().Text(TextIds::ConnectionFailed));
    // After a failed request there are no boxes, so OK would store an empty choice over the saved
    // one. A later successful showing enables it again.
    BitBtn1->setEnabled(loaded);
    FitHeight();
    return loaded;
}

void TF_OfferTypeSelection::AddOfferTypes(const TOfferCodeTypesContainer& types) {
    for (int i = 0; i < types.Count(); ++i) {
        const TOfferCodeType* type = types.Item(i);
        // Panel2 is the Qt parent, yet Boxes owns the box. Deleting a box takes it off its parent,
        // and Boxes is destroyed before the dialog's base class deletes its children, so nothing
        // is deleted twice.
        auto box = std::make_unique<TCBOfferType>(type->Code, type->Description, Panel2);
        const int index = Boxes.Count();
        // With a height of 17 and a gap of 5, the boxes at index 0, 1 and 2 have their tops at 8,
        // 30 and 52.
        box->setGeometry(cbMatches->x(), FirstBoxTop + index * (cbMatches->height() + BoxGap),
                         cbMatches->width(), cbMatches->height());
        // The match result is printed whatever is chosen (it is never stored as a choice): its
        // box shows so, ticked and fixed, through Select All, Remove All and the next showing.
        const bool always = type->Code == MatchResultCode;
        box->setChecked(always || StoredCodes.contains(type->Code));
        box->setEnabled(!always);
        SetTag(box.get(), index);
        // Panel2 may already be visible by now, and Qt keeps a child added to a visible parent
        // hidden until it is shown explicitly.
        box->show();
        Boxes.Add(std::move(box));
    }
    FitHeight();
}

QString TF_OfferTypeSelection::CheckedCodes() {
    QStringList codes;
    for (int i = 0; i < Boxes.Count(); ++i) {
        const TCBOfferType* box = Boxes.Item(i);
        // The match result's box is ticked but disabled, so the enabled test keeps it out of the
        // choice.
        if (box->isEnabled() && box->isChecked())
            codes.append(box->Code);
    }
    SelectedCodesText = JoinOfferCodes(codes);
    return SelectedCodesText;
}

// Three boxes give 82 + 3 * 22 = 148. Both panels follow the window, as no layout resizes them.
void TF_OfferTypeSelection::FitHeight() {
    const int height = BaseHeight + HeightPerBox * Boxes.Count();
    setFixedHeight(height);
    Panel2->resize(Panel2->width(), height);
    Panel1->resize(Panel1->width(), height);
}

void TF_OfferTypeSelection::BitBtn1Click() {
    // The new text replaces the whole setting, and it is written before accept() ends the dialog.
    RegTermApp().SetSelectedCodes(CheckedCodes());
    accept();
}

// Disabled boxes are passed over, so Remove All cannot untick the match result. The settings stay
// as they are until OK.
void TF_OfferTypeSelection::SetAll(bool checked) {
    BulkChange = true;
    for (int i = 0; i < Boxes.Count(); ++i)
        if (Boxes.Item(i)->isEnabled())
            Boxes.Item(i)->setChecked(checked);
    BulkChange = false;
}

void TF_OfferTypeSelection::btnSelectAllClick() {
    SetAll(true);
}

void TF_OfferTypeSelection::btnRemoveAllClick() {
    SetAll(false);
}

void TF_OfferTypeSelection::btnRevertClick() {
    StoredCodes.append(SplitOfferCodes(RegTermApp().GetSelectedCodes()));
}
