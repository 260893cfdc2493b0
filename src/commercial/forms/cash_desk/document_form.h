// What the forms of a receipt, a payment confirmation, a bill and a refund share: services to tick, and saving the
// document together with them and with its fiscal printout.
//
// Key 0 is the document, empty for a new one; key 1 is the visit and key 2 the patient. The result is the new id.
#pragma once

#include "commercial/logic/fiscal/bill.h"
#include "commercial/logic/settling.h"
#include "forms/base/dialog_form.h"

#include <optional>

class IFiscal;
class MemoEdit;
struct Party;

class CashDocumentForm : public TfABFDSetsDlg {
protected:
    enum class PaymentNumbers { Hidden, Shown };

    CashDocumentForm();

    // --- For Build

    /// `link` is the column by which a service points at such a document, and `offered` the condition on the
    /// services, as w, that a new one may take.
    void QueryPositions(const QString& link, const QString& offered);
    ui::Element PositionsGrid(PaymentNumbers numbers = PaymentNumbers::Hidden);
    ui::Element CashOrCard();
    ui::Element StandardButtons() override;

    // --- The ticked services

    std::vector<DataRow> Ticked() const;
    SettledServices TickedServices() const;
    Decimal TickedTotal() const;
    void RequireTicked();

    // --- Saving: the steps run in this order, in one transaction.

    virtual void ClaimNumber() {}
    /// Ties the ticked services to the document, which is stored by now.
    virtual void SettleServices() = 0;
    /// Runs only at a desk with a fiscal printer, and not again once it has succeeded.
    virtual void PrintFiscal(IFiscal&) {}
    /// Stores what the printing has told.
    virtual void StorePrinted() {}

    /// After the commit.
    virtual void AfterIssue() {}
    void AfterAccept() override;

    /// The document as an earlier save of this form stored it, found by the id that the form drew for it.
    struct StoredDocument {
        Variant id;
        /// What the cashier is told of it.
        QString told;
    };
    /// For a save whose commit the server could not confirm: the document that it stored, if it did.
    virtual std::optional<StoredDocument> FindStored() { return std::nullopt; }
    /// The grammatical gender of a document's name, which the line telling that it is stored follows.
    enum class Gender { Masculine, Feminine };
    /// The document of the id that the form drew in `idField`, if `numberById` finds its number by that id; `name`
    /// says what it is ("Wpłata KP/3/2026").
    std::optional<StoredDocument> StoredById(const char* idField, const char* numberById,
                                             const std::function<QString(const QString& number)>& name,
                                             Gender gender);
    /// The constraint of the document's own id. Refused on it, a save finds that an earlier one stored the document.
    virtual QString OwnKey() const { return {}; }
    void ActAcceptExecute() override;
    /// The accept under way ends with what an earlier save stored, and checks nothing that this save would store.
    bool IsStoredAlready() const { return earlier_.has_value(); }

    Detail positions_{"dsetPozycje"};

private:
    void Issue();
    void PrintOnce();
    /// Ends the save as a successful one with what the earlier one stored, which is not stored again.
    void TakeStored(const StoredDocument& stored);

    /// A save that fails after the printing is repeated with the very services that were printed.
    bool printed_ = false;
    /// The last save was lost at its commit and the server could not say whether it was stored.
    bool unconfirmed_ = false;
    /// The save under way has committed.
    bool issued_ = false;
    std::optional<StoredDocument> earlier_;
};

/// A yearly series of documents, and how its form refuses a number.
struct NumberSeries {
    const char* dateField;
    int (*next)(int year);
    /// The next number under the series' lock, for a proposal that the user has left as it was.
    int (*takeFree)(int year);
    bool (*exists)(int year, int number);
    bool (*claim)(int year, int number);
    QString (*text)(int number, QDate date);
    const char* missing;
    const char* taken;
};

/// A document that the clinic numbers itself, in nr_w_roku and numer.
class NumberedDocumentForm : public CashDocumentForm {
protected:
    explicit NumberedDocumentForm(const NumberSeries& series);

    ui::Element NumberInYear() const;
    /// Fills in the visit, the moment and the next number.
    void StartDocument();
    /// For a document that the fiscal printer prints too.
    void NoteFiscalPrinter();
    /// A number that the user typed is refused when taken; the proposal is replaced by the next free one on saving.
    void ValidateNumber();
    void ClaimNumber() override;

    /// Lets the user name the patient or a contractor. The query has czy_kontrahent, id_kontr and id_pac.
    ui::Element PartyChoice(QString (Party::*describe)() const);
    void ValidateParty();

private:
    int Year() const { return Field(series_.dateField).AsDate().year(); }
    bool IsForContractor() const { return Field("czy_kontrahent") == "1"; }
    void ChooseContractor();

    bool IsProposed() const
    {
        const int number = Field("nr_w_roku").AsInt();
        return number != 0 && (number == proposed_ || number == taken_);
    }

    NumberSeries series_;
    /// The number that StartDocument proposed, and the one that a saving took in its place.
    int proposed_ = 0;
    int taken_ = 0;
    MemoEdit* partyText_ = nullptr;
};
