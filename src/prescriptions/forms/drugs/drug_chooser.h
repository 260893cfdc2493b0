// The drug choosers: small lists of one drug source each, narrowed while the user types, that hand the chosen drug to
// the form that embeds them. The prescriptions page and the drug dictionary put one chooser a source into a page of
// their own:
//
//     TfLekiBase& chooser = EmbedDrugChooser(DrugSource::Chronic, host, {.keys = {patient, visit}});
//     chooser.OnDrugChosen = [this](TfLekiBase&, const TLek& drug) { AddLine(drug); };
//     chooser.OnDrugsChosen = [this](TfLekiBase&, const std::vector<TLek>& drugs) { AddLines(drugs); };
//
// Keys: 0 the patient, 1 the visit (both may be missing; the history and the chronic drugs need the patient). The
// opening's default permits Refresh and Edit; without Edit nothing is handed out. The drug lives only while the handler
// runs: a handler that keeps it copies it. A drug of an outside database comes without id_leku, until
// TLek::StoreBazylDrug or StorePharmindexDrug keeps it in lek. The form parameter: 0 makes the compounded drugs those
// that the user has prescribed, 1 hides the button of their dictionary; the other choosers ignore it.
//
// Offer the BAZYL source only when SYSTEM.BAZYL_WLACZ is "1", and Pharmindex only when SYSTEM.PHARMINDEX_WLACZ is "1"
// and TPF_Gabinet_FunDod::IsPharmindexInstalled holds. The interactions of packages are ShowDrugInteractions of
// interactions_window.h; a drug of any source is chosen in a window of its own by Slu().ChooseItem("QOLT&LEKI").
#pragma once

#include "forms/base/browse_form.h"
#include "office/logic/drug.h"
#include "platform/ui/grid/grid.h"

#include <memory>

enum class DrugSource { Own, Compounded, Pharmindex, Bazyl, History, Preferred, Chronic };

class TfLekiBase : public TfBFDSetsBrw {
public:
    TfLekiBase();
    ~TfLekiBase() override;

    int PatientId() const;
    int VisitId() const;

    /// Hands out `drug`, or with none the current row. Does nothing without Edit or without a handler.
    void ChooseCurrentDrug(const TLek* drug = nullptr);
    void ChooseDrugs(const std::vector<TLek>& drugs);
    /// The characters to type before anything is listed; 0 lists all at once.
    static int MinFilterLength();

    Event<void(TfLekiBase&, const TLek&)> OnDrugChosen;
    Event<void(TfLekiBase&, const std::vector<TLek>&)> OnDrugsChosen;

protected:
    /// Copies the current row into the drug.
    virtual void FillDrug(const DataRow& row, TLek& drug) = 0;

    /// "Szukaj:" with the typed text, and whatever else a chooser filters by.
    ui::Element SearchPanel(const ui::Element& more = {});
    /// The list: a double click or Enter on a row chooses it.
    ui::Grid DrugGrid(std::vector<GridColumn> columns);
    /// Hides the list and the search and says why, in a centred paragraph.
    void ShowProblem(const QString& text);
    bool HasProblem() const { return !problem_.isEmpty(); }
    /// The list and the message that stands in for it.
    ui::Element ListOrProblem(const ui::Element& list);

    /// Restarts the timer that refreshes 400 ms after the last change of a filter.
    void RestartFilterTimer() { tmrFiltr.Restart(); }
    /// Puts the typed text into the name filter `field`, then blocks the list when the text is too short.
    void ApplyTypedName(const QString& field, bool minimumLength = true);
    /// For a list in the order of lek's names: the typed text is where the names begin, and NameFilterField is empty.
    void SearchNamesFromTheirBeginning();
    /// The display name of a drug: name, form and dose.
    static QString DisplayName(const DataRow& row);

    /// Writes the typed text into NameFilterField under the rule of the minimum length.
    void qbldrMainApply() override;
    virtual QString NameFilterField() const { return "_U_nazwa__LIKE"; }
    void FilterEdited() override { RestartFilterTimer(); }
    void AfterBuild() override;
    void ActRefreshExecute() override;
    /// Seen on its own, a chooser is only left.
    ui::Element StandardButtons() override;

    DataGrid* grid_ = nullptr;

private:
    Timer tmrFiltr;
    QString problem_;
};

/// Whether this program has the chooser of the source.
bool IsDrugSourceBuilt(DrugSource source);
/// The chooser of a source, embedded in `host`, which owns it. Its data open unless `opening.start` is Op::None.
TfLekiBase& EmbedDrugChooser(DrugSource source, QWidget& host, Opening opening = {.allow = Op::Refresh | Op::Edit});

/// The fields that every chooser of the clinic's own drugs copies from its row.
void CopyOwnDrugColumns(const DataRow& row, TLek& drug);
/// Reloads a Pharmindex copy from that database, and forgets its ids when it is no longer there.
void ReloadFromPharmindex(TLek& drug, int patient, int visit);
