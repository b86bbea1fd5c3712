#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QPushButton;
class TOfferCodeTypesContainer;

// The check box of one offer type.
class TCBOfferType : public QCheckBox {
    Q_OBJECT
public:
    TCBOfferType(const QString& code, const QString& description, QWidget* parent);

    const QString Code;
    const QString Description;
};

// The boxes shown, in the order the server listed them; owns them.
class TCBOfferTypesContainer {
public:
    void Add(std::unique_ptr<TCBOfferType> box);
    void Clear() { boxes.clear(); }
    int Count() const { return int(boxes.size()); }
    // Empty when i is out of range.
    QString CodeAt(int i) const;
    QString DescriptionAt(int i) const;
    TCBOfferType* Item(int i) const;
    TCBOfferType* FindByCode(const QString& code) const;

private:
    std::vector<std::unique_ptr<TCBOfferType>> boxes;
};

// The offer types that fixture lists for printing contain: one box per type of the server's
// list, ticked as last stored; OK stores the ticked codes (the setting SelectedCodes).
class TF_OfferTypeSelection : public QDialog {
    Q_OBJECT
public:
    // The markets chosen in windows of their own, never listed here.
    static const QStringList SkippedCodes;

    explicit TF_OfferTypeSelection(QWidget* owner);
    ~TF_OfferTypeSelection() override;

    QWidget* Panel2;
    QCheckBox* cbMatches; // the template the boxes copy; never shown
    QWidget* Panel1;
    QPushButton* BitBtn1; // OK
    QPushButton* BitBtn2; // Cancel
    QPushButton* btnSelectAll;
    QPushButton* btnRemoveAll;
    QPushButton* btnRevert;

    bool BulkChange = false;
    QString SelectedCodesText;
    int Category = 0;
    QStringList StoredCodes;
    TCBOfferTypesContainer Boxes;

    // Lists the offer types of Category afresh, ticked as stored; false when the list could
    // not be fetched (the agent was told, and OK stays disabled so nothing stored is lost).
    bool LoadOfferTypes();
    // One box for each offer type of the reply, under the ones there are.
    void AddOfferTypes(const TOfferCodeTypesContainer& types);
    // The ticked codes joined with ","; also kept in SelectedCodesText.
    QString CheckedCodes();
    // Lists the offer types of one league (0: all) and shows the window modally.
    int ShowForCategory(int category);

    void FormShow();
    void BitBtn1Click();
    void btnSelectAllClick();
    void btnRemoveAllClick();
    void btnRevertClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void SetAll(bool checked);
    void FitHeight();
};
