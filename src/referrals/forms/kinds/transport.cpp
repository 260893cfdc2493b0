/*
 * Implements two orders for medical transport, an ordinary one and one for primary care, both
 * stored in skier_transport through a shared list of columns. Addresses are offered from the own
 * institution and the patient, or copied as text from an institution picked in the dictionary. The
 * primary care order also names an applicant and the provider of the transport. Its checks go
 * beyond blank fields: after the refusals it reads the database and puts questions that the user
 * may answer by continuing.
 */
#include "referrals/forms/kinds/transport.h"

#include "data/db.h"
#include "data/dictionaries/registry.h"
#include "data/settings/installation.h"
#include "data/settings/setting.h"
#include "dictionaries/controls/words.h"
#include "office/logic/default_institution.h"
#include "office/logic/diagnoses.h"
#include "patients/logic/address.h"
#include "referrals/prints/transport_print.h"

using namespace ui;

namespace {

// Both orders save this whole list, including columns they do not show, so both queries must
// select each of these. A column added here has to be added to the two SELECT lists as well.
const QStringList kTransportColumns = {
    "adres_startowy", "adres_koncowy", "cel_przewozu", "stopien_niespr", "data_transportu", "godzina_transportu",
    "pozycja", "doplata_pac", "czy_z_powrotem", "id_inst_real", "wnioskujacy_nii", "wnioskujacy_telefon",
    "wnioskujacy_ulica", "wnioskujacy_kod_poczt", "wnioskujacy_miejsc", "zalacznik",
};

ListItems AddressItems(int patient)
{
    ListItems items;
    for (const QString& address : TPF_Skierowania_FunDod::TransportAddresses(patient))
        items.push_back(address);
    return items;
}

} // namespace

namespace TPF_Skierowania_FunDod {

// Returns at most two ready lines of text, the own institution first and the patient's home
// second, or an empty list when neither has an address.
QStringList TransportAddresses(int patient)
{
    // The institution's line starts with its name, and concat_ws skips nulls, so that line would
    // be non-null even without an address. The separate column adres is tested for this reason.
    // The patient's line has no name in it, so the constant 'x' passes that test and the line
    // itself decides.
    const std::vector<QString> addresses = db::Column<QString>(R"sql(
        SELECT a FROM (
            SELECT concat_ws(', ', nazwa, adres_as_string(adr_ulica_nr, NULL, NULL, adr_kod_poczt, adr_miejsc)) AS a,
                   adres_as_string(adr_ulica_nr, NULL, NULL, adr_kod_poczt, adr_miejsc) AS adres, 0 AS n
              FROM instytucja WHERE id_inst = -1
            UNION ALL
            SELECT adres_as_string(ulica, nr_domu, nr_lokalu, kod_poczt, miasto), 'x', 1 FROM pacjent WHERE id_pac = :0) t
         WHERE a IS NOT NULL AND adres IS NOT NULL
         ORDER BY n)sql",
                                                               patient);
    return QStringList(addresses.begin(), addresses.end());
}

// Shared by both orders, with the target field as a parameter. The address is copied as text, so a
// later change of the institution's record does not alter an order already written.
void ChooseInstitutionAddress(TfBFDSets& form, const QString& field)
{
    const auto chosen = Slu().ChooseItem("QOLT&INSTYTUCJA");
    // A cancelled choice leaves the field and the state of the record as they were.
    if (!chosen)
        return;
    const auto institution = db::FirstRow(R"sql(
        SELECT concat_ws(', ', nazwa, adres_as_string(adr_ulica_nr, NULL, NULL, adr_kod_poczt, adr_miejsc)) AS adres
          FROM instytucja WHERE id_inst = :0)sql",
                                          chosen->code);
    if (!institution)
        return;
    // The record is put into editing before the assignment, and not until an institution has been
    // found, so a failed lookup does not start an edit.
    form.Master().Edit();
    form.Field(field) = (*institution)["adres"];
}

} // namespace TPF_Skierowania_FunDod

// --- The ordinary order

TfSkierowanieTransport::TfSkierowanieTransport() : TfSkierowanieBase(*TPF_Skierowania_FunDod::FindReferralKind("TRZEW")) {}

void TfSkierowanieTransport::Build()
{
    // The left join returns the referral even before it has a row in skier_transport; the
    // transport fields are then null.
    Query(R"sql(
        SELECT s.id_skier, s.kod_ch, s.nr_umowy, s.status, t.adres_startowy, t.adres_koncowy, t.cel_przewozu,
               t.stopien_niespr, t.data_transportu, t.godzina_transportu, t.pozycja, t.doplata_pac, t.czy_z_powrotem,
               t.id_inst_real, t.wnioskujacy_nii, t.wnioskujacy_telefon, t.wnioskujacy_ulica, t.wnioskujacy_kod_poczt,
               t.wnioskujacy_miejsc, t.zalacznik
          FROM skierowanie s
          LEFT JOIN skier_transport t ON t.id_skier = s.id_skier
         WHERE s.id_skier = :idskier)sql")
        .Link("idskier", Key{0});
    record = {.name = "Zlecenie na transport sanitarny", .columns = {"kod_ch"}, .detailTable = "skier_transport",
              .detailColumns = kTransportColumns};
    // Opens the dictionary for the destination only; the starting address is picked from the list
    // or typed. The action is enabled while the form may be written to.
    Action& institution = AddAction("...", [this] { TPF_Skierowania_FunDod::ChooseInstitutionAddress(*this, "adres_koncowy"); })
                              .Hint("Słownik instytucji")
                              .EnabledWhen([this] { return MayWrite(); });
    // Turns pairs of caption and code into list items, so that the radio groups below show the
    // caption and store the code, for example "Siedzącej" and "S".
    const auto choice = [](std::vector<std::pair<const char*, const char*>> items) {
        ListItems list;
        for (const auto& [caption, code] : items)
            list.push_back({caption, code});
        return list;
    };
    // The two boxes for the degree of disability share one field and one group: ticking the first
    // stores "1", the second "2", and unticking leaves an empty value, since having neither is
    // allowed. The button beside the destination is left out when Param() is 1. The control names
    // are those used by ValidateKind.
    SetContent(Column{
        GeneralPart(),
        Form{
            {"Rozpoznanie:", Lookup{"kod_ch", "QOLT&KOD_CHOR^OPI"}.Params(QString::number(GetVisitId()), "1").Named("edRozpoznanie")},
            {"Stopień niespr.:",
             Row{Check{"stopien_niespr", "I stopień niesprawności"}.Values("1", "").InGroup(1).AllowAllUnchecked(),
                 Check{"stopien_niespr", "II stopień niesprawności"}.Values("2", "").InGroup(1).AllowAllUnchecked()}},
            {"Adres startowy:", Choice{"adres_startowy", AddressItems(GetPatientId())}.Editable().Named("cbStart")},
            {"Adres końcowy:", Row{Text{"adres_koncowy"}.Named("edKoniec").Stretch(),
                                   Param() == 1 ? Element() : Element(Button{institution})}},
            {"Data transportu:", Date{"data_transportu"}.Named("dtData"), "Godzina transportu:",
             Time{"godzina_transportu"}.Named("dtGodzina")},
            {"Przewóz w pozycji:", Radio{"pozycja", choice({{"Siedzącej", "S"}, {"Leżącej", "L"}})}.Named("rgPozycja")},
            {"Cel przewozu:",
             Radio{"cel_przewozu",
                   choice({{"1 - Konieczność podjęcia natychmiastowego leczenia w zakładzie opieki zdrowotnej", "1"},
                           {"2 - Potrzeba kontynuacji leczenia", "2"},
                           {"3 - Dysfunkcja narządu ruchu uniemożliwiająca korzystanie ze środków transportu "
                            "publicznego",
                            "3"},
                           {"4 - Inne wyżej nie wymienione", "4"}})}
                 .Vertical()
                 .Named("rgCel")},
            {"Dopłata pacjenta:", Number{"doplata_pac"}.Decimals(2).Max(999999).Width(10)},
        },
    });
}

void TfSkierowanieTransport::NewDataDefaults()
{
    TfSkierowanieBase::NewDataDefaults();
    const QString code = TPF_Gabinet_FunDod::GetDiagnosisCode(GetVisitId());
    // An empty code is not written, so the field stays as the base defaults left it and
    // ValidateKind reports the missing diagnosis.
    if (!code.isEmpty())
        Field("kod_ch") = code;
    Field("pozycja") = "S";
}

// What the transport cannot be ordered without is refused; a missing hour is merely asked about,
// so an order with a date but no hour can still go through. The degree of disability and the
// patient's payment are optional and are not checked.
void TfSkierowanieTransport::ValidateKind()
{
    Refuse(Field("kod_ch").IsBlank(), "edRozpoznanie", "Brak rozpoznania.");
    Refuse(Field("adres_startowy").IsBlank(), "cbStart", "Brak adresu startowego.");
    Refuse(Field("adres_koncowy").IsBlank(), "edKoniec", "Brak adresu końcowego.");
    Refuse(Field("data_transportu").IsBlank(), "dtData", "Brak daty transportu.");
    Refuse(Field("pozycja").IsBlank(), "rgPozycja", "Brak pozycji w trakcie przewozu.");
    Refuse(Field("cel_przewozu").IsBlank(), "rgCel", "Brak celu przewozu.");
    AskIf(Field("godzina_transportu").IsBlank(), "dtGodzina", "Brak godziny transportu.\r\nKontynuować?");
}

std::unique_ptr<TqrRapBaseClear> TfSkierowanieTransport::CreatePrintout(PrintFormat format)
{
    // There is one layout, for A4. Other formats give null, and the caller must handle it.
    return format == PrintFormat::A4 ? std::make_unique<TrSkierowanieTransport>(GetReferralId()) : nullptr;
}

// --- The request of primary care

TfSkierowanieTransportPoz::TfSkierowanieTransportPoz()
    : TfSkierowanieBase(*TPF_Skierowania_FunDod::FindReferralKind("TRZEWPOZ"))
{
}

void TfSkierowanieTransportPoz::Build()
{
    // Unlike the ordinary order this one has no diagnosis field, but it has a justification, read
    // as tresc with the code UZS. The record below saves it with the same code, and the two must
    // stay equal.
    Query(R"sql(
        SELECT s.id_skier, s.nr_umowy, s.status, t.adres_startowy, t.adres_koncowy, t.cel_przewozu, t.stopien_niespr,
               t.data_transportu, t.godzina_transportu, t.pozycja, t.doplata_pac, t.czy_z_powrotem, t.id_inst_real,
               t.wnioskujacy_nii, t.wnioskujacy_telefon, t.wnioskujacy_ulica, t.wnioskujacy_kod_poczt,
               t.wnioskujacy_miejsc, t.zalacznik,
               skier_tekst(s.id_skier, 'UZS') AS tresc
          FROM skierowanie s
          LEFT JOIN skier_transport t ON t.id_skier = s.id_skier
         WHERE s.id_skier = :idskier)sql")
        .Link("idskier", Key{0});
    record = {.name = "Zlecenie na transport sanitarny w POZ (powyżej 120 km)", .texts = {{"tresc", "UZS"}},
              .detailTable = "skier_transport", .detailColumns = kTransportColumns};
    const auto mayWrite = [this] { return MayWrite(); };
    // The same test decides below whether the dictionary buttons are shown at all, while mayWrite
    // decides whether a shown button can be used.
    const bool preview = Param() == 1;
    Action& applicant = AddAction("...", [this] { ChooseApplicant(); }).Hint("Słownik pacjentów").EnabledWhen(mayWrite);
    Action& from = AddAction("...", [this] { TPF_Skierowania_FunDod::ChooseInstitutionAddress(*this, "adres_startowy"); })
                       .Hint("Słownik instytucji")
                       .EnabledWhen(mayWrite);
    Action& to = AddAction("...", [this] { TPF_Skierowania_FunDod::ChooseInstitutionAddress(*this, "adres_koncowy"); })
                     .Hint("Słownik instytucji")
                     .EnabledWhen(mayWrite);
    // Puts a control and its button in one row, or the control alone in a preview. The flag is
    // captured by value, so the lambda does not depend on the local variable.
    const auto withButton = [preview](Element control, Action& action) {
        return Row{control, preview ? Element() : Element(Button{action})};
    };
    // The purpose uses its own two codes, "5" and "2", in the same column where the ordinary order
    // stores "1" to "4"; "2" stands for continued treatment in both. The two attachment boxes work
    // as one optional choice, storing "S", "A" or an empty value, so both cannot be recorded at
    // once. The provider lookup takes the parameter "RTR", the same type from which the default
    // provider is taken.
    SetContent(Column{
        GeneralPart(),
        Heading{"Wnioskujący"},
        Form{
            {"Nazwisko i imię:", withButton(Text{"wnioskujacy_nii"}.MaxLength(141).Named("edWnNazwisko").Stretch(), applicant)},
            {"Telefon:", Text{"wnioskujacy_telefon"}.MaxLength(40)},
            {"Ulica:", Text{"wnioskujacy_ulica"}.MaxLength(84).Named("edWnUlica")},
            {"Kod pocztowy:", Text{"wnioskujacy_kod_poczt"}.MaxLength(6).Width(8).Named("edWnKod"), "Miejscowość:",
             Text{"wnioskujacy_miejsc"}.MaxLength(56).Named("edWnMiejsc")},
        },
        Heading{"Transport"},
        Form{
            {"Przewóz z:", withButton(Choice{"adres_startowy", AddressItems(GetPatientId())}.Editable().Named("cbStart").Stretch(), from)},
            {"Przewóz do:", withButton(Choice{"adres_koncowy", AddressItems(GetPatientId())}.Editable().Named("cbKoniec").Stretch(), to)},
            {"Cel przewozu:", Radio{"cel_przewozu",
                                    {{"W związku z zakończeniem leczenia", "5"},
                                     {"W związku z koniecznością kontynuacji leczenia", "2"}}}
                                  .Vertical()},
            {"", Check{"czy_z_powrotem", "Z powrotem"}},
            {"Załączniki:",
             Column{Check{"zalacznik", "Zaświadczenie od świadczeniodawcy udzielającego świadczeń szpitalnych"}
                        .Values("S", "")
                        .InGroup(2)
                        .AllowAllUnchecked(),
                    Check{"zalacznik",
                          "Zaświadczenie od świadczeniodawcy udzielającego świadczeń ambulatoryjnej opieki specjalistycznej"}
                        .Values("A", "")
                        .InGroup(2)
                        .AllowAllUnchecked()}},
            {"Świadczeniodawca realizujący transport:",
             Lookup{"id_inst_real", "QOLT&INSTYTUCJA"}.Params("RTR").Named("edRealizator")},
        },
        Heading{"Uzasadnienie wniosku"},
        Memo{"tresc"}.Lines(3),
    });
}

void TfSkierowanieTransportPoz::NewDataDefaults()
{
    TfSkierowanieBase::NewDataDefaults();
    // Zero means that there is no default provider; the field is then left alone and ValidateKind
    // insists on a choice.
    if (const int provider = TPF_Gabinet_FunDod::GetDefaultInstitutionOfType("RTR"))
        Field("id_inst_real") = provider;
    Field("czy_z_powrotem") = false;
    // Must be one of the codes of the radio group in Build, otherwise a new order would open with
    // no purpose marked.
    Field("cel_przewozu") = "5";
}

void TfSkierowanieTransportPoz::ValidateKind()
{
    Refuse(Field("adres_startowy").IsBlank(), "cbStart", "Brak adresu startowego.");
    Refuse(Field("adres_koncowy").IsBlank(), "cbKoniec", "Brak adresu końcowego.");
    Refuse(Field("id_inst_real").IsBlank(), "edRealizator", "Brak świadczeniodawcy realizującego transport.");

    // Pairs each applicant field that has to be complete with the control to point to. The phone
    // is absent because an applicant may be given without one.
    const std::pair<const char*, const char*> required[] = {
        {"wnioskujacy_nii", "edWnNazwisko"}, {"wnioskujacy_ulica", "edWnUlica"},
        {"wnioskujacy_kod_poczt", "edWnKod"}, {"wnioskujacy_miejsc", "edWnMiejsc"}};
    // The applicant as a whole is optional, so completeness matters once something has been
    // entered. A phone number counts as such a start, although it is not itself required.
    const bool anyApplicant = !Field("wnioskujacy_telefon").IsBlank() ||
                              std::any_of(std::begin(required), std::end(required),
                                          [this](const auto& entry) { return !Field(entry.first).IsBlank(); });
    // Asks once, at the first gap, and then stops, so that several missing fields do not bring
    // several questions. With just a phone entered, the question points to edWnNazwisko; with a
    // street and a name but no postcode, to edWnKod.
    for (const auto& [field, control] : required)
        if (anyApplicant && Field(field).IsBlank()) {
            AskIf(true, control, "Nie podano wszystkich danych osoby wnioskującej.\r\n\r\nKontynuować?");
            break;
        }
    // Three independent subqueries in one SELECT without FROM give a single row, where a value not
    // found is null rather than a missing row. They fetch the provider's phone, the staff record
    // of the visit's leading user, and the person to whom the patient has an active declaration of
    // type 'L' in this installation. The parameters are numbered by their place in the call, not
    // by their order in the text.
    const auto checks = db::FirstRow(R"sql(
        SELECT (SELECT ofic_tel FROM instytucja WHERE id_inst = :1) AS telefon,
               (SELECT l.id_lekarza FROM opieka o JOIN lekarz l ON l.kod_uz_dbap = o.id_lek_prow WHERE o.id_opi = :0)
                   AS wystawiajacy,
               (SELECT d.id_pers FROM poz_deklaracja d
                 WHERE d.id_pac_podop = :2 AND d.nr_inst_rum = :3 AND d.typ_dekl = 'L' AND d.st_deklar = '0' LIMIT 1)
                   AS zadeklarowany)sql",
                                     GetVisitId(), Field("id_inst_real").Value(), GetPatientId(),
                                     GetInstallationNumber());
    // A question and not a refusal: the order can be issued even if the provider's phone is
    // unknown. Testing checks first guards the dereference when no row came back.
    AskIf(checks && (*checks)["telefon"].IsBlank(), "edRealizator",
          "Wybrany realizator transportu sanitarnego nie ma określonego numeru telefonu.\r\n\r\nKontynuować?");
    // Without a declaration or a staff record of the leading user there is nothing to compare.
    AskIf(checks && !(*checks)["wystawiajacy"].IsBlank() && !(*checks)["zadeklarowany"].IsBlank() &&
              (*checks)["wystawiajacy"].AsInt() != (*checks)["zadeklarowany"].AsInt(),
          "Pacjent jest zadeklarowany do innego lekarza POZ niż lekarz wystawiający skierowanie.\r\n\r\nKontynuować?");
}

// Fills the applicant from the patients' dictionary. The data are copied as text, so they can be
// corrected in the order without touching the patient's record, and the applicant need not be the
// patient of this referral.
void TfSkierowanieTransportPoz::ChooseApplicant()
{
    const auto chosen = Slu().ChooseItem("QOLT&PACJENCI");
    if (!chosen)
        return;
    const auto patient = db::FirstRow(R"sql(
        SELECT nazwisko, imiona, ulica, nr_domu, nr_lokalu, kod_poczt, miasto, telefon FROM pacjent WHERE id_pac = :0)sql",
                                      chosen->code);
    if (!patient)
        return;
    // Comes after both early returns, so a cancelled or failed choice does not put the record into
    // editing.
    Master().Edit();
    Field("wnioskujacy_nii") = (*patient)["nazwisko"].AsString() + " " + (*patient)["imiona"].AsString();
    // Street, house and flat are joined into one line, as the order has a single field for them;
    // the postcode and the town have their own fields and are copied separately.
    Field("wnioskujacy_ulica") = TPF_Pacjent_FunDod::FormatAddress({.street = (*patient)["ulica"].AsString(),
                                                                    .house = (*patient)["nr_domu"].AsString(),
                                                                    .flat = (*patient)["nr_lokalu"].AsString()});
    Field("wnioskujacy_kod_poczt") = (*patient)["kod_poczt"];
    Field("wnioskujacy_miejsc") = (*patient)["miasto"];
    // The five applicant fields are replaced together, so details of a person chosen earlier do
    // not mix with the new one.
    Field("wnioskujacy_telefon") = (*patient)["telefon"];
}

std::unique_ptr<TqrRapBaseClear> TfSkierowanieTransportPoz::CreatePrintout(PrintFormat format)
{
    return format == PrintFormat::A4 ? std::make_unique<TrSkierowanieTransportPoz>(GetReferralId()) : nullptr;
}
