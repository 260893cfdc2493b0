/*
 * Lists a patient's hospital stays and consultations in two tabs and edits one of each in two
 * windows. A tab opens its editor by keys and then moves to the record that the editor's result
 * names. A ward or clinic entered as free text has a name but no code: the editor's query gives it
 * the pseudo-code '0', opening the data adds '0' with that name to the lookup, and Correct turns
 * it back into null.
 */
#include "office/forms/records/results/stays_consultations.h"

#include "dictionaries/controls/words.h"
#include "office/logic/medical_records.h"
#include "office/prints/records/result_prints.h"
#include "platform/ui/grid/grid.h"

using namespace ui;

namespace {

// The rights of an editor opened for a new record; for an existing one they come from
// EditorAccess.
constexpr Operations kNewAccess{Op::Refresh, Op::New, Op::Edit};

/// The pseudo-code of a free-text name is no code to store.
void DropPseudoCode(::Field& code, ::Field& name)
{
    if (code == "0")
        code.SetIfChanged(Variant::Null());
    else
        name.SetIfChanged(Variant::Null());
}

} // namespace

void TfDaneMedHospitalizacje::Build()
{
    SetCaption("Hospitalizacje");
    // Hides the print action and the print button, as this class gives no printout of a stay.
    printable_ = false;
    // The base links attachments and reads notifications by fixed field names, so the key is given
    // a second time as id_wyniku, and czy_powiadomienie is a constant false that marks no row as
    // news.
    BuildResults(R"sql(
        SELECT data_do, data_od, id_pob_szpit, id_pob_szpit AS id_wyniku, opis,
               CAST(COALESCE(nazwa_oddzialu, slu_nazwa('QOLT', 'ODDZIAL_SZPIT', kod_oddzialu)) AS varchar(254))
                   AS oddzial,
               false AS czy_powiadomienie
          FROM pobyty_szpit
         WHERE id_pac = :idpac AND NOT czy_usuniety
         ORDER BY data_do DESC, data_od DESC)sql",
                 Grid{{"data_od", 12, "Od"}, {"data_do", 12, "Do"}, {"oddzial", 48, "Oddział"}}
                     .Proportional()
                     .WhenEmpty("Pacjent nie ma hospitalizacji.")
                     .OnActivate(ActShow));
    ActNew.caption = "Nowa hospitalizacja";
    ActShow.caption = "Dane hospitalizacji";
    ActDelete.caption = "Usuń hospitalizację";
    actOtworzZalacznik.caption = "Otwórz załącznik hospitalizacji";
    actZapiszZalacznik.caption = "Zapisz załącznik hospitalizacji";
    // Must come after BuildResults, which sets a handler that only rereads the list and would
    // replace this one.
    datamgrMain.onDeleteData = [this] {
        TPobytSzpit::Delete(Field("id_pob_szpit").AsInt());
        RefreshData();
    };
}

void TfDaneMedHospitalizacje::ActNewExecute()
{
    TfDaneMedListaBase::ActNewExecute();
    // The unassigned key 0 stands for a new stay and key 1 is its patient. The window is modal, so
    // Relocate runs after it has closed.
    Relocate(ShowModalKeys<TfHospitalizacja>({Variant{}, GetPatientId()}, Op::New, kNewAccess), "id_pob_szpit");
}

void TfDaneMedHospitalizacje::ActShowExecute()
{
    TfDaneMedListaBase::ActShowExecute();
    // Key 0 is enough here, since the row itself holds the patient.
    Relocate(ShowModalKeys<TfHospitalizacja>({Field("id_pob_szpit")}, Op::Refresh, EditorAccess()), "id_pob_szpit");
}

void TfDaneMedKonsultacje::Build()
{
    SetCaption("Konsultacje");
    // Here the dictionary's name comes first and the free text only stands in where the code gives
    // none, the reverse of the list of stays.
    BuildResults(R"sql(
        SELECT data_wykonania, id_wyniku, opis,
               CAST(COALESCE(slu_nazwa('QOLT', 'PORADNIA_SPEC', kod_poradni), nazwa) AS varchar(459)) AS nazwa,
               false AS czy_powiadomienie
          FROM wyniki_konsultacje
         WHERE id_pac = :idpac AND NOT czy_usuniety
         ORDER BY data_wykonania DESC)sql",
                 Grid{{"data_wykonania", 12, "Data konsultacji"}, {"nazwa", 48, "Poradnia"}}
                     .Proportional()
                     .WhenEmpty("Pacjent nie ma wyników konsultacji.")
                     .OnActivate(ActShow));
    ActNew.Hint("Dodaj wynik konsultacji...").caption = "Nowy wynik konsultacji";
    ActShow.Hint("Pokaż dane wyniku konsultacji").caption = "Dane wyniku konsultacji";
    ActDelete.Hint("Usuń wynik konsultacji").caption = "Usuń wynik konsultacji";
    actOtworzZalacznik.caption = "Otwórz załącznik wyniku konsultacji";
    actZapiszZalacznik.caption = "Zapisz załącznik wyniku konsultacji";
    // Set after BuildResults for the same reason as in the list of stays.
    datamgrMain.onDeleteData = [this] {
        TKonsultacja::Delete(Field("id_wyniku").AsInt());
        RefreshData();
    };
}

void TfDaneMedKonsultacje::ActNewExecute()
{
    TfDaneMedListaBase::ActNewExecute();
    Relocate(ShowModalKeys<TfKonsultacja>({Variant{}, GetPatientId()}, Op::New, kNewAccess), "id_wyniku");
}

void TfDaneMedKonsultacje::ActShowExecute()
{
    TfDaneMedListaBase::ActShowExecute();
    Relocate(ShowModalKeys<TfKonsultacja>({Field("id_wyniku")}, Op::Refresh, EditorAccess()), "id_wyniku");
}

std::unique_ptr<TqrRapBaseClear> TfDaneMedKonsultacje::CreateResultReport(int format, int result)
{
    // The leading :: is needed, because inside the class the bare name finds this method, which
    // takes two arguments, and not the free function.
    return ::CreateResultReport(ResultKind::Consultation, format, result);
}

void TfHospitalizacja::Build()
{
    SetCaption("Hospitalizacja");
    // The pseudo-code is given only where there is a name to show for it. With neither code nor
    // name the ward stays blank, so Validate asks for it.
    BuildResult(R"sql(
        SELECT data_do, data_od, id_pac, id_pob_szpit, nazwa_oddzialu, opis,
               CASE WHEN COALESCE(kod_oddzialu, '') = '' AND COALESCE(nazwa_oddzialu, '') <> '' THEN '0'
                    ELSE kod_oddzialu END AS kod_oddzialu
          FROM pobyty_szpit
         WHERE id_pob_szpit = :idwyniku)sql",
                Form{
                    {"Data od:", Date{"data_od"}.Required(), "Data do:", Date{"data_do"}.Required()},
                    {"Oddział:", Lookup{"kod_oddzialu", "QOLT&ODDZIAL_SZPIT"}.Required().As(ward_)},
                });
    // The name is known only once the row has been read, so the extra item is added after
    // DoOpenData. Without it the lookup would have no name to show for '0'.
    datamgrMain.onOpenData = [this] {
        datamgrMain.DoOpenData();
        if (HasRow() && Field("kod_oddzialu") == "0" && ward_)
            ward_->SetExtraItem("0", "0", Field("nazwa_oddzialu").AsString());
    };
}

void TfHospitalizacja::Validate()
{
    Require("data_od", "Brak daty rozpoczęcia hospitalizacji.");
    Require("data_do", "Brak daty zakończenia hospitalizacji.");
    // Equal dates pass, so a stay may begin and end on the same day. The comparison comes after
    // both dates have been required.
    Refuse(Field("data_od").AsDate() > Field("data_do").AsDate(), "data_do",
           "Data zakończenia hospitalizacji nie może być wcześniejsza niż data rozpoczęcia.");
    Require("kod_oddzialu", "Brak oddziału.");
}

void TfHospitalizacja::Correct()
{
    // Has to come after Validate, which requires a ward code and would refuse the null left here
    // for a free-text ward.
    DropPseudoCode(Field("kod_oddzialu"), Field("nazwa_oddzialu"));
}

void TfKonsultacja::Build()
{
    SetCaption("Konsultacja");
    // Unlike for a stay, a blank code becomes '0' even when there is no name.
    BuildResult(R"sql(
        SELECT data_wykonania, id_pac, id_skier, id_wyniku, nazwa, opis,
               CASE WHEN COALESCE(kod_poradni, '') = '' THEN '0' ELSE kod_poradni END AS kod_poradni
          FROM wyniki_konsultacje
         WHERE id_wyniku = :idwyniku)sql",
                Form{
                    {"Data konsultacji:", Date{"data_wykonania"}.Required()},
                    {"Poradnia:", Lookup{"kod_poradni", "QOLT&PORADNIA_SPEC"}.Required().As(clinic_).EnabledWhen([this] {
                         // The clinic of a result that answers a referral is that of the referral.
                         return Field("id_skier").IsNull() || Field("kod_poradni") == "0";
                     })},
                });
    datamgrMain.onOpenData = [this] {
        datamgrMain.DoOpenData();
        if (HasRow() && Field("kod_poradni") == "0" && clinic_)
            clinic_->SetExtraItem("0", "0", Field("nazwa").AsString());
    };
}

void TfKonsultacja::Validate()
{
    Require("data_wykonania", "Brak daty wykonania konsultacji.");
    Require("kod_poradni", "Brak typu poradni specjalistycznej.");
    // The description may lie on the page behind, so that page is brought forward before the
    // refusal and the user sees what to fill in.
    if (Field("opis").IsBlank())
        ShowDescription();
    Require("opis", "Brak opisu konsultacji.");
}

void TfKonsultacja::Correct()
{
    // As with a stay, this has to follow Validate, because '0' satisfies the required code and
    // null would not.
    DropPseudoCode(Field("kod_poradni"), Field("nazwa"));
}
