// The visit's diagnoses and the patient's chronic diseases: adding, choosing the main one, copying from the previous
// visit, and marking a disease chronic or cured.
#include "office/forms/visit/visit_form.h"

#include "core/message_box.h"
#include "data/db.h"
#include "data/dictionaries/registry.h"
#include "office/logic/diagnoses.h"
#include "office/logic/dispensary_groups.h"
#include "office/logic/previous_visit.h"
#include "platform/values/clock.h"
#include "platform/values/format.h"

// The same code can occur in several classifications. True sorts above false in descending order,
// so the ICD-10 entry wins where there is one. An unknown code adds nothing.
void TfGabinetWizyta::AddDiagnosisByCode(const QString& code)
{
    const auto found = db::FirstRow(R"sql(
        SELECT klasyf_ch, kod_ch || ' - ' || coalesce(nazwa, '') AS nazwa FROM kod_choroby
         WHERE kod_ch = :0 ORDER BY klasyf_ch = 'ICD10' DESC LIMIT 1)sql",
                                    code);
    if (found)
        AddDiagnosis(code, (*found)["klasyf_ch"].AsString(), (*found)["nazwa"].AsString());
}

// Adds a row unless the code is empty or already listed, whatever its classification. An ICD-10
// code may also bring the patient into a dispensary group.
void TfGabinetWizyta::AddDiagnosis(const QString& code, const QString& classification, const QString& name)
{
    if (code.isEmpty() || dsetRozpoznania.Locate("kod_ch", code))
        return;
    // Looked up before the row is appended, so that the new row cannot count itself.
    const bool hasMain =
        dsetRozpoznania.Find([](const DataRow& row) { return row["znacz_chor"] == Diagnosis::kMain; }).has_value();
    QString group;
    if (classification == Diagnosis::kIcd10) {
        group = TGrupaDyspanseryjna::GroupForIcd10(code);
        const int patient = Field("id_pac").AsInt();
        const bool carried =
            dsetRozpoznania.Find([&](const DataRow& row) { return row["kod_grupy_dysp"] == group; }).has_value();
        // The group is dropped when the patient already belongs to it, when another row of this
        // visit carries it, or when the user declines. The question comes last in the condition,
        // so it is asked when neither of the others holds.
        if (!group.isEmpty() &&
            (TGrupaDyspanseryjna::HasGroup(patient, group) || carried ||
             !TMessageBox::Question(Format("Rozpoznanie o kodzie \"%s\" jest powiązane z grupą "
                                           "dyspanseryjną \"%s\".\r\nCzy dodać pacjenta do tej grupy?",
                                           code, TGrupaDyspanseryjna::GroupName(group)))))
            group.clear();
    }
    // Tells the form's handlers that the rows are being changed by code. `AddTypedCode`, for one,
    // returns while this is set.
    walking_ = true;
    // In a visit with no main diagnosis, an ICD-10 row gets "ZAS". Later rows and those of other
    // classifications get "DOD".
    dsetRozpoznania.AppendRow({{"id_elecz", Diagnosis::kFinal},
                               {"id_opi", Field("id_opi").Value()},
                               {"klasyf_ch", classification},
                               {"kod_ch", code},
                               {"nazwa", name.left(270)},
                               {"kod_grupy_dysp", group.isEmpty() ? Variant::Null() : Variant(group)},
                               {"znacz_chor", classification == Diagnosis::kIcd10 && !hasMain ? "ZAS" : "DOD"}});
    walking_ = false;
}

// Leaves at most one main diagnosis. The first choice is the `preferred` code if it is marked
// main, then the first row so marked, then an ICD-10 row with the preferred code, then the first
// ICD-10 row. If I10 is main and the user ticks J00, both are marked for a moment; with J00
// preferred, J00 stays and I10 becomes "DOD".
void TfGabinetWizyta::KeepOneMain(const QString& preferred)
{
    // The tick may still be in the row being edited. It is posted so that the searches below see
    // it.
    if (dsetRozpoznania.Editing())
        dsetRozpoznania.Post();
    const Bookmark here = dsetRozpoznania.GetBookmark();
    walking_ = true;
    const auto set = [this](int index, const char* value) {
        dsetRozpoznania.MoveTo(index);
        // Rows that already have the right value are not edited, so they do not count as changed.
        if (dsetRozpoznania["znacz_chor"].AsString() != value) {
            dsetRozpoznania.Edit();
            dsetRozpoznania["znacz_chor"] = QString(value);
            dsetRozpoznania.Post();
        }
    };
    int main = -1;
    for (int index = 0; index < dsetRozpoznania.RowCount(); ++index) {
        const DataRow row = dsetRozpoznania.RowAt(index);
        if (row["kod_ch"] == preferred && row["znacz_chor"] == Diagnosis::kMain)
            main = index;
    }
    if (main < 0)
        for (int index = 0; index < dsetRozpoznania.RowCount(); ++index)
            if (dsetRozpoznania.RowAt(index)["znacz_chor"] == Diagnosis::kMain) {
                main = index;
                break;
            }
    if (main < 0 && !preferred.isEmpty()) {
        // An ICD-10 row that was unticked while no other is main stays main.
        for (int index = 0; index < dsetRozpoznania.RowCount(); ++index)
            if (dsetRozpoznania.RowAt(index)["kod_ch"] == preferred &&
                dsetRozpoznania.RowAt(index)["klasyf_ch"] == Diagnosis::kIcd10)
                main = index;
    }
    if (main < 0)
        for (int index = 0; index < dsetRozpoznania.RowCount(); ++index)
            if (dsetRozpoznania.RowAt(index)["klasyf_ch"] == Diagnosis::kIcd10) {
                main = index;
                break;
            }
    // If no row qualifies, `main` is still -1 and matches no index, so the whole list becomes
    // "DOD".
    for (int index = 0; index < dsetRozpoznania.RowCount(); ++index)
        set(index, index == main ? Diagnosis::kMain : "DOD");
    walking_ = false;
    // Setting the values moved the current row, so the user is brought back to where they were.
    if (here)
        dsetRozpoznania.GotoBookmark(here);
}

void TfGabinetWizyta::ChooseDiagnosis()
{
    if (const auto chosen = Slu().ChooseItem("QOLT&KOD_CHOR"))
        AddDiagnosisByCode(chosen->code);
}

void TfGabinetWizyta::AddTypedCode()
{
    const QString code = Input("kod_dodaj").AsString();
    if (code.isEmpty() || walking_)
        return;
    AddDiagnosisByCode(code);
    // The field is cleared later, after the handling of its own change has ended. Should the
    // clearing lead here again, the empty code stops it.
    Post([this] { Input("kod_dodaj") = QString(); });
}

void TfGabinetWizyta::DeleteDiagnosis()
{
    if (!TMessageBox::ConfirmWarning(
            Format("Czy na pewno usunąć rozpoznanie o kodzie %s?", dsetRozpoznania["kod_ch"].AsString())))
        return;
    walking_ = true;
    dsetRozpoznania.Delete();
    walking_ = false;
    // If the deleted row was the main one, the first ICD-10 row left takes its place.
    KeepOneMain();
}

void TfGabinetWizyta::CopyPreviousDiagnoses()
{
    // Noted before the copying, because `AddDiagnosis` can itself make a copied row the main one.
    const bool hadMain =
        dsetRozpoznania.Find([](const DataRow& row) { return row["znacz_chor"] == Diagnosis::kMain; }).has_value();
    QString previousMain;
    for (const TRozpoznanie& diagnosis : TPF_Gabinet_FunDod::GetPreviousVisitDiagnoses(Field("id_opi").AsInt())) {
        // Codes that the visit already has are skipped inside, so copying twice adds no
        // duplicates. A question about a dispensary group may come up for a copied code.
        AddDiagnosis(diagnosis.kod_ch, diagnosis.klasyf_ch, diagnosis.kod_ch + " - " + diagnosis.diseaseName);
        if (diagnosis.znacz_chor == Diagnosis::kMain)
            previousMain = diagnosis.kod_ch;
    }
    if (!hadMain && !previousMain.isEmpty())
        KeepOneMain(previousMain);
    dsetRozpoznania.First();
}

// Copies the current diagnosis into the chronic diseases, starting today. Here code and
// classification must both match for it to count as listed already, and then nothing happens.
void TfGabinetWizyta::MarkChronic()
{
    const QString code = dsetRozpoznania["kod_ch"].AsString();
    const QString classification = dsetRozpoznania["klasyf_ch"].AsString();
    if (dsetChorPrzewl.Find(
            [&](const DataRow& row) { return row["kod_ch"] == code && row["klasyf_ch"] == classification; }))
        return;
    dsetChorPrzewl.AppendRow({{"data_od", Today()},
                              {"id_pac", Field("id_pac").Value()},
                              {"id_uzytk_wpis", db::Scalar<int>(R"sql(SELECT get_dbap_user())sql")},
                              {"klasyf_ch", classification},
                              {"kod_ch", code},
                              {"nazwa", dsetRozpoznania["nazwa"].Value()}});
}

// Ends the disease with today's date and keeps it in the history. The condition on `data_do`
// leaves periods that ended earlier with their own dates.
void TfGabinetWizyta::MarkChronicInactive()
{
    const QString code = dsetChorPrzewl["kod_ch"].AsString();
    if (!TMessageBox::ConfirmWarning(
            Format("Czy na pewno oznaczyć chorobę przewlekłą o kodzie %s jako nieaktualną/wyleczoną?", code)))
        return;
    // Written at once: it stands even if the visit is not saved.
    db::Execute(R"sql(
        UPDATE chor_przewl SET data_do = :3
         WHERE id_pac = :0 AND klasyf_ch = :1 AND kod_ch = :2 AND data_do IS NULL)sql",
                Field("id_pac"), dsetChorPrzewl["klasyf_ch"].Value(), code, Today());
    // A row added in this session has not been stored, so the update could not reach it and it is
    // simply removed. A stored row is read again to show its new state.
    if (dsetChorPrzewl.UpdateStatus() == RowStatus::Inserted)
        dsetChorPrzewl.Delete();
    else
        dsetChorPrzewl.Refresh();
}

// Takes the disease out of the history, unlike `MarkChronicInactive`, which keeps it with an end
// date.
void TfGabinetWizyta::DeleteChronic()
{
    if (TMessageBox::ConfirmWarning(Format("Czy na pewno usunąć chorobę przewlekłą o kodzie %s z historii chorób "
                                           "przewlekłych pacjenta?",
                                           dsetChorPrzewl["kod_ch"].AsString())))
        dsetChorPrzewl.Delete();
}
