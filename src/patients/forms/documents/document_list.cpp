/*
 * Shows a patient's documents from six tables as one grid and opens, adds or deletes them by kind.
 * The query gives every row a number, rodzaj, and kKinds turns that number into a name, a dialog,
 * a table and a deletion statement. Opening and adding both go through OpenDocument, which hands
 * the dialog the document's id and the patient, then refreshes the grid and finds the saved row.
 * Deleting runs the statement of the kind, except that an EU document shared with other patients
 * merely loses its link to this one.
 */
#include "patients/forms/documents/document_list.h"

#include "core/rights.h"
#include "data/db.h"
#include "data/dictionaries/registry.h"
#include "patients/forms/documents/document_dialogs.h"
#include "patients/logic/patient_facts.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/theme.h"
#include "platform/values/clock.h"

#include <map>

using namespace ui;

namespace {

// The statement in deletion takes the document's id as :0. Entitlements and authorisations are
// marked with czy_usuniete, which kDocuments filters out; the other four kinds lose their row.
struct DocumentKind {
    const char* name;
    FormResult (*open)(std::vector<Variant> keys, Op start, Operations allow);
    const char* table;
    const char* deletion;
};

// The keys must agree with the literals 1 to 6 in kDocuments: a row numbered 3 is looked up here
// as kEuDocument. A number without an entry makes kKinds.at throw. A new kind therefore needs an
// enum value, an entry here and a branch in the union.
const std::map<int, DocumentKind> kKinds{
    {TfPacDokumenty::kEntitlement,
     {"Uprawnienie", ShowModalKeys<TfPacUprawnienie>, "pac_uprawnienia",
      R"sql(UPDATE pac_uprawnienia SET czy_usuniete = true WHERE id_uprawnienia = :0)sql"}},
    {TfPacDokumenty::kAuthorisation,
     {"Upoważnienie", ShowModalKeys<TfPacUpowaznienie>, "pac_upowaznienia",
      R"sql(UPDATE pac_upowaznienia SET czy_usuniete = true WHERE id_upowaznienia = :0)sql"}},
    {TfPacDokumenty::kEuDocument,
     {"Dokument UE", ShowModalKeys<TfPacDokumentUE>, "dokument_ue",
      R"sql(DELETE FROM dokument_ue WHERE id_dok_ue = :0)sql"}},
    {TfPacDokumenty::kDecision,
     {"Decyzja", ShowModalKeys<TfPacDecyzja>, "decyzja", R"sql(DELETE FROM decyzja WHERE id_dec = :0)sql"}},
    {TfPacDokumenty::kOtherBasis,
     {"Dokument uprawniający", ShowModalKeys<TfPacDokumentUprawniajacy>, "pac_dokum_upraw",
      R"sql(DELETE FROM pac_dokum_upraw WHERE id_dok = :0)sql"}},
    {TfPacDokumenty::kOtherInsurance,
     {"Inne ubezpieczenie", ShowModalKeys<TfPacInneUbezpieczenie>, "inne_ubezp",
      R"sql(DELETE FROM inne_ubezp WHERE id_ubezp = :0)sql"}},
};

/// "rodzaj" is TfPacDokumenty::Kind.
constexpr auto kDocuments = R"sql(
    SELECT d.rodzaj, d.id, concat_ws(': ', k.nazwa, d.opis) AS opis, d.numer, d.dt_od, d.dt_do
      FROM (SELECT 1, id_uprawnienia, 'RECEPTA_UPRAW', rodzaj, NULL, nr_dokumentu, data_wystawienia, data_dezakt
              FROM pac_uprawnienia WHERE id_pac = :id AND NOT czy_usuniete
            UNION ALL
            SELECT 2, id_upowaznienia, 'PAC_UPOWAZNIENIE', rodzaj, coalesce(osoba_nii, 'nikt'), NULL, data_od, data_do
              FROM pac_upowaznienia WHERE id_pac = :id AND NOT czy_usuniete
            UNION ALL
            SELECT 3, id_dok_ue, 'RODZ_DOK_UP', dok_rodzaj, inst_ue_kraj, form_nr, form_data_od, form_data_do
              FROM pac_dok_ue p JOIN dokument_ue USING (id_dok_ue) WHERE p.id_pac = :id
            UNION ALL
            SELECT 4, id_dec, NULL, NULL, organ, numer, dt_od, dt_do FROM decyzja WHERE id_pac = :id
            UNION ALL
            SELECT 5, id_dok, 'SL_PODST_UBEZP', r_upraw, nazwa, nr_dokum, dt_wyst, dt_wazn
              FROM pac_dokum_upraw WHERE id_pac = :id
            UNION ALL
            SELECT 6, id_ubezp, NULL, NULL, nazwa, umowa_nr, dt_od, dt_do FROM inne_ubezp WHERE id_pac = :id
           ) d (rodzaj, id, slownik, kod, opis, numer, dt_od, dt_do)
      LEFT JOIN wart_kodowa k USING (slownik, kod)
     ORDER BY d.rodzaj, d.dt_od DESC)sql";

bool MayChange()
{
    return Rights().HasRight(Right::ChangePatients);
}

// A document is still valid on its last day, so one that ends today is not tinted; one without an
// end date does not expire.
bool HasExpired(const DataRow& row)
{
    return row["dt_do"].HasValue() && row["dt_do"].AsDate() < Today();
}

/// An EU document that also covers others is only taken from this patient. False when it covers nobody else.
bool LeaveToRelatives(const Variant& document, const Variant& patient)
{
    // The check and the removal are one statement. If patients 7 and 9 share a document, deleting
    // it for 7 removes one link and gives true; if 7 is alone, EXISTS fails, no row goes and the
    // result is false.
    return db::Execute(R"sql(
        DELETE FROM pac_dok_ue WHERE id_dok_ue = :0 AND id_pac = :1
           AND EXISTS (SELECT FROM pac_dok_ue WHERE id_dok_ue = :0 AND id_pac <> :1))sql",
                       document, patient) > 0;
}

} // namespace

void TfPacDokumenty::Build()
{
    SetCaption("Dokumenty pacjenta");
    title_ = TPF_Pacjent_FunDod::BuildPatientHeaderHtml(GetKeyValue(0).AsInt(), "Dokumenty: ");
    Query(kDocuments).Link("id", Key{0});
    // The rows come from a union of six tables, so deletion is handed to a method that picks the
    // table by kind.
    datamgrMain.onDeleteData = [this] { DeleteDocument(); };
    ActDelete.EnabledWhen(MayChange);
    // The map is ordered by key, so the actions are added in the order of the kind numbers. The
    // empty id makes key 0 of the dialog null, as a new document has no id yet.
    for (const auto& [kind, traits] : kKinds)
        AddAction(traits.name, [this, kind] { OpenDocument(kind, {}, Op::New); }).Tag(kind).EnabledWhen(MayChange);

    Grid documents{
        Col{"dokument", 20, "Rodzaj"}.Text([](const DataRow& row) { return kKinds.at(row["rodzaj"].AsInt()).name; }),
        {"opis", 50, "Opis"},
        {"numer", 22, "Numer"},
        {"dt_od", 11, "Ważny od"},
        {"dt_do", 11, "Ważny do"},
    };
    SetContent(documents.Proportional()
                   .Tint(theme::kDisabledText, HasExpired)
                   .WhenEmpty("Pacjent nie ma dokumentów.")
                   .OnActivate(ActEdit));
}

// Without the right to change patients the document still opens, but with Op::Refresh instead of
// Op::Edit.
void TfPacDokumenty::ActEditExecute()
{
    OpenDocument(Field("rodzaj").AsInt(), Field("id"), MayChange() ? Op::Edit : Op::Refresh);
}

void TfPacDokumenty::OpenDocument(int kind, const Variant& id, Op operation)
{
    // The operation is both the starting one and the only one allowed. The row is found by kind
    // and id together, because ids from different tables can be equal.
    if (const FormResult saved = kKinds.at(kind).open({id, GetKeyValue(0)}, operation, operation))
        RefreshAndLocate("rodzaj;id", {kind, saved.value});
}

void TfPacDokumenty::DeleteDocument()
{
    const int kind = Field("rodzaj").AsInt();
    const bool deleted = db::UnlessReferenced([&] {
        // For an EU document the link is tried first; the document itself is deleted only when
        // nobody else is linked to it. Other kinds skip that test and go straight to their
        // statement.
        if (kind != kEuDocument || !LeaveToRelatives(Field("id"), GetKeyValue(0)))
            db::Execute(kKinds.at(kind).deletion, Field("id"));
    });
    // Throwing here leaves the grid and the cached table as they were, since nothing was deleted.
    if (!deleted)
        throw Error("Nie można usunąć dokumentu, na który powołano się w wizycie, rozliczeniu lub deklaracji.");
    Slu().InvalidateTable(kKinds.at(kind).table);
    PostRefresh();
}
