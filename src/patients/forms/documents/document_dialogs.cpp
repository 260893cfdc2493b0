/*
 * Dialogs that each edit one row of a patient's document: entitlement, authorisation, decision,
 * other entitling document or other insurance. Each Build names its table through EditRowOf and
 * lays out the form, and Validate checks the values with the shared RefuseReversed. Fields marked
 * Required in a form have a matching Require in Validate, so the two must be changed together.
 */
#include "patients/forms/documents/document_dialogs.h"

#include "core/app_context.h"
#include "data/dictionaries/registry.h"
#include "dictionaries/controls/words.h"
#include "patients/logic/identity.h"
#include "platform/values/clock.h"

using namespace ui;

// The dialog's first key selects the row as :id, and new rows take their id from the named
// sequence. The query passed in must therefore use the parameter :id.
void PatientDocumentDialog::EditRowOf(const QString& table, const QString& idField, const QString& sql)
{
    Query(sql).Table(table).Link("id", Key{0}).Id(idField, "sysdbsequence");
}

// An empty end means no end and passes. Equal days pass too: from 10 May to 10 May is accepted, to
// 9 May is refused, with the message at the end date.
void PatientDocumentDialog::RefuseReversed(const QString& from, const QString& to)
{
    Refuse(!Field(to).IsNull() && Field(to).AsDate() < Field(from).AsDate(), to,
           "Koniec ważności dokumentu nie może poprzedzać jej początku.");
}

// The dictionaries may hold data of the table just saved, so it is invalidated by name for all the
// dialogs built on this class.
void PatientDocumentDialog::AfterAccept()
{
    Slu().InvalidateTable(dsetMain.provider.tableName);
}

void TfPacUprawnienie::Build()
{
    SetCaption("Dokument potwierdzający uprawnienie");
    EditRowOf("pac_uprawnienia", "id_uprawnienia", R"sql(SELECT * FROM pac_uprawnienia WHERE id_uprawnienia = :id)sql");
    SetContent(Form{
        {"Uprawnienie:", Combo{"rodzaj", "QOLT&RECEPTA_UPRAW"}.Required()},
        {"Nr dokumentu:", Text{"nr_dokumentu"}.Required()},
        {"Wystawiony:", Date{"data_wystawienia"}, "Ważny do:", Date{"data_dezakt"}},
    });
}

// Key 1 is the patient and key 2 the kind of entitlement, so whoever opens the dialog for a new
// record supplies both.
void TfPacUprawnienie::InitNewRecord()
{
    dsetMain.Set({{"id_pac", GetKeyValue(1)}, {"rodzaj", GetKeyValue(2)}});
}

void TfPacUprawnienie::Validate()
{
    Require("rodzaj", "Brak rodzaju uprawnienia.");
    Require("nr_dokumentu", "Brak numeru dokumentu.");
    RefuseReversed("data_wystawienia", "data_dezakt");
}

void TfPacUpowaznienie::Build()
{
    SetCaption("Upoważnienie");
    EditRowOf("pac_upowaznienia", "id_upowaznienia",
              R"sql(SELECT * FROM pac_upowaznienia WHERE id_upowaznienia = :id)sql");
    const Form scope{
        {"Zakres:", Combo{"rodzaj", "QOLT&PAC_UPOWAZNIENIE"}.Required()},
        {"Ważne od:", Date{"data_od"}.Required(), "do:", Date{"data_do"}},
    };
    const Form person{
        {"Nazwisko i imię:", Text{"osoba_nii"}.Capitalized().Placeholder("puste: pacjent nie upoważnia nikogo")},
        {"PESEL:", Text{"osoba_pesel"}.Digits().Width(13), "Telefon:", Text{"osoba_telefon"}},
        {"Adres:", Text{"osoba_adres"}},
    };
    SetContent(Column{Group{"Upoważnienie", scope}, Group{"Osoba upoważniona", person}});
}

// The start date is required, so it is proposed as today; the end stays open.
void TfPacUpowaznienie::InitNewRecord()
{
    dsetMain.Set({{"id_pac", GetKeyValue(1)}, {"data_od", Today()}});
}

void TfPacUpowaznienie::Validate()
{
    Require("rodzaj", "Brak zakresu upoważnienia.");
    Require("data_od", "Brak daty początku ważności.");
    RefuseReversed("data_od", "data_do");
    // An empty person is a valid entry, meaning that the patient authorises nobody, so the name
    // cannot be required outright. Once a PESEL is entered, it must be valid and a name must go
    // with it.
    if (!Field("osoba_pesel").IsBlank()) {
        Refuse(!TValidators::IsValidPesel(Field("osoba_pesel").AsString()), "osoba_pesel", "Błędny numer PESEL.");
        Require("osoba_nii", "Brak nazwiska osoby upoważnionej.");
    }
}

void TfPacDecyzja::Build()
{
    SetCaption("Decyzja wójta lub burmistrza");
    EditRowOf("decyzja", "id_dec", R"sql(SELECT * FROM decyzja WHERE id_dec = :id)sql");
    SetContent(Form{
        {"Numer:", Text{"numer"}.Required()},
        {"Organ wydający:", Text{"organ"}},
        {"Gmina:", Lookup{"kod_gminy", "QOLT&TERYT"}.Required()},
        {"Ważna od:", Date{"dt_od"}.Required(), "do:", Date{"dt_do"}.Required()},
    });
}

void TfPacDecyzja::Validate()
{
    Require("numer", "Brak numeru decyzji.");
    Require("kod_gminy", "Brak gminy.");
    Require("dt_od", "Brak daty początku ważności.");
    Require("dt_do", "Brak daty końca ważności.");
    // Unlike the other documents here, a decision must have both dates, so the comparison comes
    // after both are required.
    RefuseReversed("dt_od", "dt_do");
}

void TfPacDokumentUprawniajacy::Build()
{
    SetCaption("Dokument uprawniający do świadczeń");
    EditRowOf("pac_dokum_upraw", "id_dok", R"sql(SELECT * FROM pac_dokum_upraw WHERE id_dok = :id)sql");
    SetContent(Form{
        {"Podstawa:", Combo{"r_upraw", "QOLT&SL_PODST_UBEZP"}.Required()},
        {"Nazwa dokumentu:", Text{"nazwa"}},
        {"Numer:", Text{"nr_dokum"}.Required()},
        {"Wystawca:", Text{"podmiot_wyst"}},
        {"Lekarz:", Lookup{"id_lekarza", "QOLT&PERSONEL"}},
        {"Wystawiony:", Date{"dt_wyst"}, "Ważny do:", Date{"dt_wazn"}},
    });
}

// Only the basis and the number are compulsory; name, issuer, doctor and both dates may stay
// empty.
void TfPacDokumentUprawniajacy::Validate()
{
    Require("r_upraw", "Brak podstawy uprawnienia.");
    Require("nr_dokum", "Brak numeru dokumentu.");
    RefuseReversed("dt_wyst", "dt_wazn");
}

void TfPacInneUbezpieczenie::Build()
{
    SetCaption("Inne ubezpieczenie");
    EditRowOf("inne_ubezp", "id_ubezp", R"sql(SELECT * FROM inne_ubezp WHERE id_ubezp = :id)sql");
    SetContent(Form{
        {"Nazwa:", Text{"nazwa"}},
        {"Nr umowy:", Text{"umowa_nr"}.Required()},
        {"Wystawca:", Text{"organ_wyd_nazwa"}},
        {"Ważne od:", Date{"dt_od"}, "do:", Date{"dt_do"}},
    });
}

void TfPacInneUbezpieczenie::Validate()
{
    Require("umowa_nr", "Brak numeru umowy.");
    RefuseReversed("dt_od", "dt_do");
}

// Records who changed the row and when, in columns that the form does not show.
void TfPacInneUbezpieczenie::Correct()
{
    dsetMain.Set({{"data_mod", Now()}, {"uzy_mod", AppCtxGeneral().GetUserId()}});
}
