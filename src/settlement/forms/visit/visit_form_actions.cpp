// The actions of the visit form that open other screens: the choice of a visit or a referral of the patient, the
// dental chart, the verification of the visit and the grouper's product. Each screen is an activity of its own, and
// its action is offered only where it is installed.
#include "settlement/forms/visit/visit_form.h"

#include "core/activities/flow.h"
#include "core/message_box.h"
#include "core/rights.h"
#include "core/structured_data.h"
#include "data/db.h"
#include "grouper/forms/product_chooser.h"
#include "grouper/logic/request_builder.h"
#include "settlement/logic/jgp_answer.h"

namespace {

TStructuredData Collection(const std::vector<std::pair<const char*, Variant>>& values)
{
    TStructuredData collection = TStructuredData::CreateRecord("Kolekcja");
    for (const auto& [name, value] : values)
        collection.Put(name, value);
    return collection;
}

/// What a choice hands back: its collection, a record or the list that the pickers give, or nothing when it was left
/// without one.
const TStructuredData* ChosenCollection(const TStructuredData& output)
{
    return !output.IsSimple() && output.IsNamed("Kolekcja") ? &output : output.FindPath("Kolekcja");
}

} // namespace

/// The patient's visit on the same days (or of the order's day), to which the data are then attached: the realised
/// visit itself, or the visit that issues the prescription or the referral.
void TfRozlUzupelnianieSwiadczen::ChooseVisit()
{
    const bool realisation = IsRealisation();
    const Variant from = realisation ? Field("dt_od").Value() : Input("data_zlec").Value();
    const Variant to = realisation ? Field("dt_opi_do").Value() : Input("data_zlec").Value();
    const Variant own = realisation ? Field("id_opi").Value() : orderVisit_ ? Variant(orderVisit_) : Variant::Null();
    const TStructuredData output = Flow().CallActivity(kVisitChoice, Collection({{"NR_KUPONU", GetCouponNumber()},
                                                                                 {"ID_PAC", patient_},
                                                                                 {"ID_OPI", own},
                                                                                 {"DT_OD", from},
                                                                                 {"DT_DO", to},
                                                                                 {"BEZKUPONOW", realisation ? 1 : 0}}));
    const TStructuredData* chosen = ChosenCollection(output);
    if (!chosen || chosen->ValueAt("ID_OPI").IsBlank())
        return;
    if (!dsetMain.Editing())
        datamgrMain.EditData();
    if (realisation)
        Field("id_opi") = chosen->ValueAt("ID_OPI").AsInt();
    else {
        orderVisit_ = chosen->ValueAt("ID_OPI").AsInt();
        MarkChanged();
    }
    orderVisitFound_ = true;
}

/// The data are saved as a visit of their own after all.
void TfRozlUzupelnianieSwiadczen::DetachVisit()
{
    if (!dsetMain.Editing())
        datamgrMain.EditData();
    if (IsRealisation())
        Field("id_opi") = Variant::Null();
    else
        orderVisit_ = 0;
    orderVisitFound_ = false;
}

/// The ordering data of an earlier referral of the patient, which this visit continues.
void TfRozlUzupelnianieSwiadczen::ChooseReferral()
{
    Refuse(Field("dt_od").IsBlank(), "dt_od", "Nie podano daty rozpoczęcia wizyty");
    if (patient_.IsBlank()) {
        TMessageBox::Info("Nie podano pacjenta");
        return;
    }
    const TStructuredData output =
        Flow().CallActivity(kReferralChoice, Collection({{"ID_PAC", patient_},
                                                         {"DT_OD", Field("dt_od").Value()},
                                                         {"IDK_JOS", Field("idk_jos").Value()},
                                                         {"ID_OPI", Field("id_opi").Value()}}));
    if (const TStructuredData* chosen = ChosenCollection(output))
        LoadOrderFromVisit(chosen->ValueAt("ID_OPI").AsInt());
}

/// The dental chart and the positions need the visit's cell, patient and days.
void TfRozlUzupelnianieSwiadczen::RequireVisitData(const VisitDataNeeded& messages)
{
    Refuse(Field("idk_jos").IsBlank(), "idk_jos", messages.cell);
    Refuse(patient_.IsBlank(), PatientPickerShown() ? "pacjent" : "nr_kuponu", messages.patient);
    Refuse(Field("dt_od").IsBlank(), "dt_od", messages.start);
    Refuse(Field("dt_opi_do").IsBlank(), "dt_opi_do", messages.end);
}

/// The chart works on the form's chart rows, which the form saves with the visit; its accept shows their positions.
void TfRozlUzupelnianieSwiadczen::OpenDentalChart()
{
    Rights().Require({Right::UseDentalChart});
    RequireVisitData({.cell = "Aby uzupełnić diagram zębowy należy wypełnić komórkę realizującą.",
                      .patient = "Aby uzupełnić diagram zębowy należy wypełnić pacjenta.",
                      .start = "Aby uzupełnić diagram zębowy należy wypełnić datę początku realizacji.",
                      .end = "Aby uzupełnić diagram zębowy należy wypełnić datę końca realizacji."});
    Flow().StartFromForm(kDentalChart, *this);
}

bool TfRozlUzupelnianieSwiadczen::IsChartPosition(const Variant& position)
{
    if (position.IsNull() || !chartPositionsShown_.contains(position.AsInt()) || !chartRows_.positions.Active())
        return false;
    const std::optional<DataRow> added = chartRows_.positions.Find("id_rozliczenia", {position});
    return added && added->Status() == RowStatus::Inserted;
}

/// The chart's rows stay the ones that are saved: what the grid shows of them is never written by the grid.
void TfRozlUzupelnianieSwiadczen::ShowChartPositions()
{
    positions_.DisableControls();
    const Variant current = positions_.IsEmpty() ? Variant::Null() : positions_["id_rozliczenia"].Value();
    positions_.SetFiltered(false);
    for (const int shown : chartPositionsShown_)
        if (positions_.Locate("id_rozliczenia", Variant(shown)) && positions_.UpdateStatus() == RowStatus::Inserted)
            positions_.Delete();
    chartPositionsShown_.clear();
    std::set<int> removed;
    if (chartRows_.positions.Active()) {
        for (int index = 0; index < chartRows_.positions.RowCount(); ++index) {
            const DataRow added = chartRows_.positions.RowAt(index);
            if (added.Status() != RowStatus::Inserted || positions_.Locate("id_rozliczenia", added["id_rozliczenia"]))
                continue;
            positions_.Append();
            positions_.CopyRow(added);
            positions_.Set({{"liczba_wyk_jedn", added["liczbawykjedn"]}, {"z_diagramu", "do zapisu"}});
            positions_.Post();
            chartPositionsShown_.insert(added["id_rozliczenia"].AsInt());
        }
        // What the chart read of the stored positions and no longer has, it deletes when the visit is saved.
        for (const int stored : db::Column<int>(R"sql(
                SELECT id_rozliczenia FROM diag3_wykon WHERE id_opi = :0 AND id_rozliczenia IS NOT NULL)sql",
                                                Field("id_opi")))
            if (!chartRows_.positions.Find("id_rozliczenia", {Variant(stored)}))
                removed.insert(stored);
    }
    if (removed.empty())
        positions_.SetFilter(Dataset::Predicate{});
    else
        positions_.SetFilter(
            [removed](const DataRow& row) { return !removed.contains(row["id_rozliczenia"].AsInt()); });
    if (current.IsNull() || !positions_.Locate("id_rozliczenia", current))
        positions_.First();
    positions_.EnableControls();
}

void TfRozlUzupelnianieSwiadczen::VerifyVisit()
{
    Flow().StartFromForm(kVisitVerification, *this);
}

/// The grouper's product of the stored visit becomes a new position; the position dialog takes its unit, grouper
/// version and tariffs.
void TfRozlUzupelnianieSwiadczen::GroupVisit()
{
    Rights().Require({Right::GroupJgp});
    const int visit = Field("id_opi").AsInt();
    const JgpGrouping grouping = TJGPHalvent::GroupServiceSet(visit);
    if (grouping.result >= 1) {
        if (!grouping.message.isEmpty())
            TMessageBox::Info(grouping.message);
        return;
    }
    QString message;
    if (grouping.status == int(JgpPhase::Prepared))
        message = "Dane przygotowane do weryfikacji prez Gruper";
    else if (grouping.status == int(JgpPhase::WaitingForPhase0))
        message = "Oczekiwanie na potwierdzenie fazy 0";
    else if (grouping.status > int(JgpPhase::WaitingForPhase0)) {
        const JgpChoice choice = TJGPHalvent::ReadGroupingResult(visit);
        message = choice.message;
        if (choice.result == 0 && !choice.answer.trimmed().isEmpty()) {
            const JgpProduct product = ParseJgpAnswer(choice.answer, positions_);
            message = product.message;
            if (!product.elements.isEmpty()) {
                jgpAnswer_ = product.elements;
                try {
                    NewPosition();
                } catch (...) {
                    jgpAnswer_.clear();
                    throw;
                }
                jgpAnswer_.clear();
            }
        }
    }
    if (!message.isEmpty())
        TMessageBox::Info(message);
}
