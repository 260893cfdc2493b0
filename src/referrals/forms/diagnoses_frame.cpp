/*
 * Keeps the tick list of diagnoses shown inside a referral editor. PrepareOpen has to set the
 * query's parameter before the list opens; after that a main diagnosis can be marked, and checking
 * and saving each read the list afresh through Rows. Marking and reading do nothing on a closed
 * list, so Rows then returns an empty vector.
 */
#include "referrals/forms/diagnoses_frame.h"

#include "office/logic/diagnoses.h"
#include "platform/ui/grid/grid.h"

using namespace ui;

TfrmSkierRozpoznania::TfrmSkierRozpoznania(QString kindCode) : kind_(std::move(kindCode))
{
    list.SetCommandText(TPF_Skierowania_FunDod::kReferralDiagnosesQuery);
}

void TfrmSkierRozpoznania::PrepareOpen()
{
    list.SetParam("czywlasne", TPF_Skierowania_FunDod::OffersOwnClassifications(kind_));
}

void TfrmSkierRozpoznania::SelectVisitMainDiagnosis(int visit)
{
    const QString code = TPF_Gabinet_FunDod::GetDiagnosisCode(visit);
    if (!code.isEmpty())
        MarkMainDiagnosis(code);
}

void TfrmSkierRozpoznania::MarkMainDiagnosis(const QString& code)
{
    // A code the list does not offer is left unmarked; no row is added for it.
    if (!list.Active() || !list.Locate("kod_ch", code))
        return;
    list.Edit();
    // Both flags go into one edit, so the main diagnosis is also a chosen one.
    list["czy_glowne"] = true;
    list["czy_wybrane"] = true;
    list.Post();
}

std::vector<ReferralDiagnosis> TfrmSkierRozpoznania::Rows()
{
    std::vector<ReferralDiagnosis> rows;
    if (!list.Active())
        return rows;
    // A tick still being edited would otherwise be missing from the rows read below.
    list.PostIfEditing();
    for (const DataRow row : list)
        rows.push_back({row["klasyf_ch"].AsString(), row["kod_ch"].AsString(), row["czy_wybrane"].AsBool(),
                        row["czy_glowne"].AsBool()});
    return rows;
}

std::optional<QString> TfrmSkierRozpoznania::ValidateDiagnoses()
{
    return TPF_Skierowania_FunDod::CheckDiagnoses(kind_, Rows());
}

void TfrmSkierRozpoznania::SaveDiagnoses(int referral)
{
    TPF_Skierowania_FunDod::SaveDiagnoses(referral, Rows());
    // Once saved, the ticks become the list's unmodified state.
    list.MergeChangeLog();
}

Element TfrmSkierRozpoznania::Layout()
{
    return Grid{
        Col{"czy_wybrane", 3, " ", Tick{true, false}}.Editable(),
        {"kod_ch", 8, "Kod"},
        {"nazwa", 40, "Nazwa"},
        Col{"czy_glowne", 6, "Główne", Tick{true, false}}.Editable(),
    }
        .Source(list)
        .PostAtOnce()
        .WhenEmpty("Brak rozpoznań wizyty i chorób przewlekłych")
        .Named(kGridName)
        .Height(4)
        .Stretch();
}
