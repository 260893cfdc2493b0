// Storing what the visit form holds beyond its own row: the results of the visit, the dispensary groups that its
// diagnoses bring, and the chronic diseases.
#include "office/forms/visit/visit_form.h"

#include "data/db.h"
#include "data/table_row.h"
#include "office/logic/dispensary_groups.h"

void TfGabinetWizyta::SaveResults(RowUpdate& update)
{
    update.applied = true;
    if (update.kind == UpdateKind::Delete)
        return;
    const Variant visit = update["id_opi"].Value();
    // The visit may have no results yet: the first save makes the row.
    SaveChangedFields(update, "wyniki_wizyta", "id_opi",
                      {"wywiad", "badanie_fiz", "zalecenia", "cisnienie_skurcz", "cisnienie_rozkurcz", "tetno",
                       "temperatura"},
                      true);
    db::Execute(R"sql(
        UPDATE karta_ciazy_wpis
           SET badanie_gin = :1, cisnienie_rozkurcz = :2, cisnienie_skurcz = :3, tetno = :4, wywiad = :5
         WHERE id_opi = :0 AND NOT czy_usuniety)sql",
                visit, update["badanie_fiz"].Value(), update["cisnienie_rozkurcz"].Value(),
                update["cisnienie_skurcz"].Value(), update["tetno"].Value(), update["wywiad"].Value());
}

void TfGabinetWizyta::SaveDiagnosis(RowUpdate& update)
{
    const int patient = Field("id_pac").AsInt();
    if (update.kind == UpdateKind::Insert) {
        if (const QString group = update["kod_grupy_dysp"].AsString(); !group.isEmpty())
            TGrupaDyspanseryjna::AddGroup(patient, group);
    } else if (update.kind == UpdateKind::Delete) {
        if (const QString group = update["kod_grupy_dysp"].OldValue().AsString(); !group.isEmpty())
            TGrupaDyspanseryjna::RemoveGroup(patient, group);
    }
}

void TfGabinetWizyta::AfterDiagnosesApplied()
{
    db::Execute(R"sql(
        UPDATE karta_ciazy_wpis SET kod_rozp = (
            SELECT kod_ch FROM chor_rozp WHERE id_opi = :0 AND id_elecz = 'ROKON' AND znacz_chor = 'ZAS' LIMIT 1)
         WHERE id_opi = :0)sql",
                Field("id_opi"));
}

void TfGabinetWizyta::SaveChronicDisease(RowUpdate& update)
{
    // The table has no key of its own: a current row is known by the patient and the code.
    if (update.kind == UpdateKind::Delete) {
        update.applied = true;
        db::Execute(R"sql(
            DELETE FROM chor_przewl
             WHERE id_pac = :0 AND klasyf_ch = :1 AND kod_ch = :2 AND data_do IS NULL)sql",
                    update["id_pac"].OldValue(), update["klasyf_ch"].OldValue(), update["kod_ch"].OldValue());
    }
}
