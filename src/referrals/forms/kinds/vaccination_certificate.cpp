/*
 * Edits and checks the certificate given after the examination before a vaccination. One field,
 * kat_skier, carries the result and steers the screen: PB is no objection, PK a postponement with
 * a date, PD a long postponement with a referral to a specialist clinic. Build names the columns
 * and the text that the base class saves, and its change handlers clear what the chosen result
 * does not use. NewDataDefaults starts a new certificate at PB, and the base calls ValidateKind
 * just while printing.
 */
#include "referrals/forms/kinds/vaccination_certificate.h"

#include "data/db.h"
#include "dictionaries/controls/words.h"
#include "referrals/prints/vaccination_certificate_print.h"

using namespace ui;

TfSkierowanieZaswSzczepienie::TfSkierowanieZaswSzczepienie()
    : TfSkierowanieBase(*TPF_Skierowania_FunDod::FindReferralKind("ZASZCZ"))
{
}

void TfSkierowanieZaswSzczepienie::Build()
{
    // The outer join keeps the certificate's row when no clinic is chosen. The text comes from
    // skier_tekst, not from a column of the row, so it is saved through record.texts under the
    // same code, UWG.
    Query(R"sql(
        SELECT s.data_wyk_do, s.id_inst_do, s.id_skier, s.id_sz_kal, s.kat_skier, s.nr_umowy, s.status,
               skier_tekst(s.id_skier, 'UWG') AS tresc,
               left(adres_as_string(i.adr_ulica_nr, NULL, NULL, i.adr_kod_poczt, i.adr_miejsc), 140) AS adres_inst
          FROM skierowanie s
          LEFT JOIN instytucja i ON i.id_inst = s.id_inst_do
         WHERE s.id_skier = :idskier)sql")
        .Link("idskier", Key{0});
    // Leave nr_umowy out of the columns: SaveMaster adds it itself for a stored referral, and a
    // second assignment would make the UPDATE fail.
    record = {.name = "Zaświadczenie o przeprowadzenym badaniu kwalifikacyjnym przed szczepieniem",
              .columns = {"data_wyk_do", "id_inst_do", "id_sz_kal", "kat_skier"},
              .texts = {{"tresc", "UWG"}}};
    // Going from PK to PD drops the date and keeps the clinic; going to PB drops both, so no
    // leftover of an earlier choice is stored.
    Field("kat_skier").onChange = [this] {
        if (Field("kat_skier") != "PD")
            Field("id_inst_do") = Variant();
        if (Field("kat_skier") != "PK")
            Field("data_wyk_do") = Variant();
    };
    // Uses the same expression as the main query, so the address reads alike before and after a
    // reload.
    Field("id_inst_do").onChange = [this] {
        Field("adres_inst") = Field("id_inst_do").IsBlank() ? Variant()
                                                            : db::Scalar<Variant>(R"sql(
                                        SELECT left(adres_as_string(adr_ulica_nr, NULL, NULL, adr_kod_poczt, adr_miejsc), 140)
                                          FROM instytucja WHERE id_inst = :0)sql",
                                                                                  Field("id_inst_do").Value());
    };
    // The three ticks write their codes to the one field kat_skier, which makes them a single
    // choice.
    const auto result = [](const QString& caption, const char* code) {
        return Check{"kat_skier", caption}.Values(code, "").InGroup(1).Immediate();
    };
    SetContent(Column{
        GeneralPart(),
        Form{{"Rodzaj szczepienia:", Lookup{"id_sz_kal", "QOLT&SZCZEPIENIA_OBOW"}.Named("edSzczepienie")}},
        Heading{"Wynik badania"},
        result("Brak przeciwskazań do przeprowadzenia szczepienia", "PB"),
        result("Istnieją przeciwskazania dające postawy do odroczenia szczepienia", "PK"),
        Form{{"Data odroczenia:",
              Date{"data_wyk_do"}.Named("dtOdroczenie").EnabledWhen([this] { return Field("kat_skier") == "PK"; })}},
        result("Istnieją przeciwskazania dające podstawy do długotrwałego odroczenia szczepienia; skierowano na "
               "konsultację specjalistyczną",
               "PD"),
        Form{
            {"Poradnia:", Lookup{"id_inst_do", "QOLT&INSTYTUCJA"}.Immediate().Named("edPoradnia").EnabledWhen([this] {
                 return Field("kat_skier") == "PD";
             })},
            // Shown from the clinic's record; nothing here stores it.
            {"Adres:", Text{"adres_inst"}.ReadOnly()},
        },
        Heading{"Uwagi lub zalecenia"},
        Memo{"tresc"}.Lines(3),
    });
}

void TfSkierowanieZaswSzczepienie::NewDataDefaults()
{
    TfSkierowanieBase::NewDataDefaults();
    Field("kat_skier") = "PB";
}

void TfSkierowanieZaswSzczepienie::ValidateKind()
{
    // The control names given to Refuse must match those set by Named in Build.
    Refuse(Field("id_sz_kal").IsBlank(), "edSzczepienie", "Brak rodzaju szczepienia.");
    Refuse(Field("kat_skier") == "PK" && Field("data_wyk_do").IsBlank(), "dtOdroczenie",
           "Brak daty odroczenia szczepienia.");
    Refuse(Field("kat_skier") == "PD" && Field("id_inst_do").IsBlank(), "edPoradnia", "Brak poradni specjalistycznej.");
}

std::unique_ptr<TqrRapBaseClear> TfSkierowanieZaswSzczepienie::CreatePrintout(PrintFormat format)
{
    // The printout gets just the id, which is why Print saves the certificate first.
    return PrintoutOnPaper<TrSkierowanieZaswSzczepienie>(GetReferralId(), format);
}
