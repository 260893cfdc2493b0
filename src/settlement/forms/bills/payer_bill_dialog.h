// One bill to the payer for a contract's month: a new one, a stored one, or a correction of an approved one.
// Keys: 0 the bill (with parameter 1 the bill to correct), 1 the template to make it from, 2 "T" for a bill broken
// down into declaration lines, 3 "T" for a bill of POZ declarations, 4 to 6 the year, contract and month of such a
// bill, 7 the template that the template of key 1 corrects, 8 that template's kind ("S" or "SP"), 9 the version of
// the POZ data whose lines a new POZ bill takes.
#pragma once

#include "forms/base/dialog_form.h"
#include "forms/base/form_query.h"

class DataGrid;
class TtvComboBox;
class TtvSluComboBox;

class TfROZLRachunek : public TfABFDSetsDlg {
public:
    TfROZLRachunek();

    bool IsActivityCallEnabled(int code) override;
    TStructuredData GetSelectionData() override;

    // The sums shown below the positions.
    Decimal Charge() const { return charge_; }
    Decimal Before() const { return before_; }
    Decimal Difference() const { return charge_ - before_; }

protected:
    void Build() override;
    void IntActInitiateExecute() override;
    void InitNewRecord() override;
    void Validate() override;
    void Correct() override;
    void AfterAccept() override;
    void ActEditExecute() override;
    QString GetFormCaption() override;

private:
    /// Until the correction is first saved.
    bool IsCorrecting() const { return correcting_; }
    bool FromTemplate() const { return GetKeyValue(1).HasValue(); }
    bool PozTemplate() const { return GetKeyValue(8) == "SP"; }
    bool IsPoz() const { return GetKeyValue(3) == "T" || PozTemplate(); }
    bool IsReadOnlyBill();
    /// A correction being made, or a stored one.
    bool ShowsCorrection();

    void StartNewBill();
    /// The statement of the positions for the bill's kind: as stored for a read-only bill, else as offered.
    void LoadPositionsQuery();
    void OpenPositions(const Variant& bill);
    void ReloadPositions();
    void LoadSettlementUnits();
    void SetColumns();
    void ComputeSums();
    void BuildBillNumber();
    void MonthChosen(bool byHand);
    void UnitChosen();
    void RecalcLineValue();
    void DeclarationCountChanged();
    void FilterLines();
    /// Writes a changed position, and for a new one of a broken-down bill its declaration lines.
    void WritePosition(RowUpdate& update);
    void WriteLine(RowUpdate& update);
    int LinesYear() const;
    void Print(bool invoice);

    Detail positions_{"cdsetPozycje"};
    Detail lines_{"cdsetPozycjePOZ"};
    Dataset corrected_{"cdsetKorekta"};

    bool correcting_ = false;
    /// The bill that a correction being made corrects.
    Variant correctedBill_;
    QString status_ = "W";
    QString method_;
    bool breakdown_ = false;
    QString pattern_;
    int nextInternal_ = 1;
    QString numberAtOpen_;
    Decimal charge_;
    Decimal before_;
    bool recalculating_ = false;
    bool savedNew_ = false;

    DataGrid* positionsGrid_ = nullptr;
    DataGrid* linesGrid_ = nullptr;
    TtvComboBox* units_ = nullptr;
    TtvSluComboBox* contracts_ = nullptr;
};
