// Treatments (zabiegi): nursing procedures done to a patient, on their own or realising a nurse's order (a referral of
// kind SKPIE), numbered in the cell's book of procedures. The editor's keys: the treatment, the order being realised,
// the patient; its result value is the treatment.
#pragma once

#include "office/forms/medical_data/medical_data_tabs.h"
#include "platform/dataset/data_source.h"

#include <QStringList>

class MemoEdit;
class TtvSluEdit;

/// The kinds that are set, as the lists and the printout name them, from a row with the treatment's flags.
template <class Row>
QString TreatmentKinds(const Row& row)
{
    QStringList kinds;
    for (const auto& [flag, name] : {std::pair{"czy_szczepienie", "szczepienie"}, std::pair{"czy_podanie_leku", "podanie leku"},
                                     std::pair{"czy_pobranie_materialu", "pobranie materiału"},
                                     std::pair{"czy_opatrunek", "opatrunek"}})
        if (row[flag].AsBool())
            kinds << name;
    if (row["czy_inny"].AsBool())
        kinds << row["nazwa"].AsString().replace("\r\n", " ").replace(u'\n', u' ');
    return kinds.join(", ");
}
/// The kinds of an order and their texts, a block for each.
QString OrderedKinds(const DataRow& order);

class TfZabieg : public TfABFDSetsDlg {
public:
    bool HasOrder() const { return !order_.IsEmpty(); }

protected:
    void Build() override;
    void InitNewRecord() override;
    void Validate() override;
    void AfterAccept() override;
    void IntActInitiateExecute() override;

private:
    void OpenOrder();
    void UpdateBookNumber();
    void NumberInBook(RowUpdate& row);

    Dataset order_{"dsetZlecenie"};
    DataSource orderSource_{&order_};
    MemoEdit* description_ = nullptr;
    TtvSluEdit* cell_ = nullptr;
};

class TfDaneMedZabiegi : public TfDaneMedBase {
public:
    void ApplySettings() override;

protected:
    void Build() override;

private:
    void Realise();
    void MarkOrderNotCurrent();
    void Open(const Variant& treatment, const Variant& order, Op start, Operations allow);
    void DeleteTreatment();
    void PrintA5();
    void PrintByTemplate();

    Detail orders_{"dsetZlecenia"};
    /// Folded while there is no order to realise.
    bool ordersFolded_ = false;
    QString defaultFormat_;
};
