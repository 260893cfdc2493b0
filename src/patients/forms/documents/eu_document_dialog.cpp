/*
 * Edits one EU insurance document on two tabs: the document, its institution and the insured
 * person on the first, addresses and a family member on the second. A new document starts with the
 * patient's own data as the holder's. Saving checks the required fields, raises the version of a
 * changed record, and after an insert links the document to the patient in pac_dok_ue. That link
 * table is what lets one document cover several patients.
 */
#include "core/app_context.h"
#include "data/db.h"
#include "dictionaries/controls/words.h"
#include "patients/forms/documents/document_dialogs.h"
#include "platform/values/clock.h"

using namespace ui;

namespace {

// Kind and number are marked required here and are checked again in Validate; the two places have
// to be changed together.
Group DocumentCard()
{
    const Form fields{
        {"Rodzaj:", Combo{"dok_rodzaj", "QOLT&RODZ_DOK_UP"}.Required(),
         "Formularz:", Text{"form_typ"}.UpperCase().Placeholder("np. E106")},
        {"Numer:", Text{"form_nr"}.Required(), "Wystawiony:", Date{"form_data_wyst"}},
        {"Ważny od:", Date{"form_data_od"}, "do:", Date{"form_data_do"}},
        {"Podstawa prawna:", Combo{"ue_dok_art", "QOLT&DOK_UE_ART_PRAWNY"}.AllowEmpty(),
         "Podmiot finansujący:", Text{"podm_fin_nfz_min"}},
    };
    return {"Dokument", fields};
}

Group InstitutionCard()
{
    const Form fields{
        {"Państwo:", Combo{"inst_ue_kraj", "QOLT&KRAJE"}.Required(), "Kod instytucji:", Text{"inst_ue_kod"}},
        {"Akronim:", Text{"inst_ue_akr"}, "Identyfikator CWU:", Text{"inst_ue_cwu"}},
    };
    return {"Instytucja właściwa", fields};
}

// InitNewRecord fills the surname, given names, family name, number, birth date and sex from the
// patient's card. They remain ordinary editable fields, for when the holder is someone else.
Group HolderCard()
{
    const Form fields{
        {"Nazwisko:", Text{"os_nazwisko"}.Required(), "Imiona:", Text{"os_imiona"}},
        {"Nazwisko rodowe:", Text{"os_nazwisko_rod"}, "Nr ewidencyjny:", Text{"os_nr_ewid"}},
        {"Data urodzenia:", Date{"os_urodz_dt"}, "Płeć:", Combo{"os_plec", "QOLT&PLEC"}},
        {"Status:", Combo{"os_st_zatrudnienia", "QOLT&STATUS_OSOBA_UE"}.AllowEmpty()},
    };
    return {"Osoba ubezpieczona", fields};
}

// The two addresses cannot share one builder that takes a prefix, because their column names
// differ in more than that: the town is os_adrw_miasto but os_adrt_miejsc, the house number
// os_adrw_nr but os_adrt_nrd.
Element AddressCards()
{
    const Form home{
        {"Państwo:", Combo{"os_adrw_panstwo", "QOLT&KRAJE"}.AllowEmpty(),
         "Gmina:", Lookup{"os_adrw_teryt", "QOLT&TERYT"}},
        {"Kod pocztowy:", Text{"os_adrw_kodp"}, "Miejscowość:", Text{"os_adrw_miasto"}},
        {"Ulica:", Text{"os_adrw_ulica"},
         "Nr domu:", Row{Text{"os_adrw_nr"}.Width(8), "Nr lokalu:", Text{"os_adrw_nrl"}.Width(8)}},
    };
    const Form stay{
        {"Gmina:", Lookup{"os_adrt_teryt", "QOLT&TERYT"}},
        {"Kod pocztowy:", Text{"os_adrt_kodp"}, "Miejscowość:", Text{"os_adrt_miejsc"}},
        {"Ulica:", Text{"os_adrt_ulica"},
         "Nr domu:", Row{Text{"os_adrt_nrd"}.Width(8), "Nr lokalu:", Text{"os_adrt_nrl"}.Width(8)}},
    };
    return Column{Group{"Adres zamieszkania", home}, Group{"Adres pobytu w Polsce", stay}};
}

// Nothing here is required, and Validate does not look at these fields, so a document without a
// family member can be saved.
Group RelativeCard()
{
    const Form fields{
        {"Nazwisko:", Text{"czl_nazwisko"}, "Imiona:", Text{"czl_imiona"}},
        {"Nazwisko rodowe:", Text{"czl_nazwisko_rod"}},
        {"Data urodzenia:", Date{"czl_urodz_dt"}, "Płeć:", Combo{"czl_plec", "QOLT&PLEC"}.AllowEmpty()},
    };
    return {"Członek rodziny objęty dokumentem", fields};
}

void EntitlePatient(RowUpdate& document)
{
    // Only an insert adds the link; a later edit of the same document would otherwise add it
    // again. It runs after the document's own row is written, so that the link refers to an
    // existing document.
    if (document.kind == UpdateKind::Insert)
        db::Execute(R"sql(INSERT INTO pac_dok_ue (id_pac, id_dok_ue) VALUES (:0, :1))sql", document["id_pac"],
                    document["id_dok_ue"]);
}

} // namespace

void TfPacDokumentUE::Build()
{
    SetCaption("Dokument UE");
    EditRowOf("dokument_ue", "id_dok_ue", R"sql(SELECT * FROM dokument_ue WHERE id_dok_ue = :id)sql");
    dsetMain.provider.afterUpdateRecord = EntitlePatient;
    SetContent(Tabs{
        {"Dokument", Column{DocumentCard(), InstitutionCard(), HolderCard()}},
        {"Adresy i rodzina", Column{AddressCards(), RelativeCard()}},
    });
}

/// Most often the patient is the holder.
void TfPacDokumentUE::InitNewRecord()
{
    // The aliases are the dialog's field names, which lets the loop below copy every column by
    // name; to prefill another field, add it here under that name. The query also supplies id_pac,
    // which EntitlePatient needs, as this override does not call the base method.
    const db::Result holder = db::Rows(R"sql(
        SELECT id_pac, nazwisko AS os_nazwisko, imiona AS os_imiona, nazw_pan AS os_nazwisko_rod, plec AS os_plec,
               data_ur AS os_urodz_dt, nr_pac_ue AS os_nr_ewid
          FROM pacjent WHERE id_pac = :0)sql",
                                       GetKeyValue(1));
    // If no patient has this id, the loop does not run and the fields stay as they are.
    for (const db::Row& row : holder)
        for (const db::ColumnInfo& column : row.Columns())
            Field(column.name) = row[column.name];
}

void TfPacDokumentUE::Validate()
{
    Require("dok_rodzaj", "Brak rodzaju dokumentu.");
    Require("form_nr", "Brak numeru dokumentu.");
    RefuseReversed("form_data_od", "form_data_do");
    Require("inst_ue_kraj", "Brak państwa instytucji właściwej.");
    Require("os_nazwisko", "Brak nazwiska osoby ubezpieczonej.");
}

void TfPacDokumentUE::Correct()
{
    // Accepting an unchanged document leaves its version, time and user alone.
    if (dsetMain.Modified())
        dsetMain.Set({{"nr_wersji", Field("nr_wersji").OldValue().AsInt() + 1},
                      {"data_mod", Now()},
                      {"uzy_mod", AppCtxGeneral().GetUserId()}});
}
