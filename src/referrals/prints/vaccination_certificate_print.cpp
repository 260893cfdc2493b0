/*
 * Prints the outcome of a doctor's qualifying examination before a vaccination. Build reads one
 * row joining the referral to its visit, patient and target institution, while the patient's name,
 * birth date and address come from the referral header. It then stacks bands from top to bottom:
 * when the examination took place, who was examined, the verdict chosen by kat_skier, the doctor's
 * remarks if there are some, and the signature. Without a row it returns before drawing anything.
 */
#include "referrals/prints/vaccination_certificate_print.h"

#include "data/db.h"

using namespace report;

TrSkierowanieZaswSzczepienie::TrSkierowanieZaswSzczepienie(int referral, ReferralPaper paper)
    : TrSkierowanieBaseA4("Zaświadczenie o przeprowadzonym lekarskim badaniu kwalifikacyjnym", referral, paper)
{
}

void TrSkierowanieZaswSzczepienie::Build(Document& page)
{
    // The visit and the patient are inner joins, so a referral lacking either gives no row; a
    // missing institution only leaves its name and address null. nr_ident takes the first usable
    // identifier: a PESEL that is empty or eleven zeros is skipped, so with no identity card
    // either, a passport number is printed.
    const auto data = db::FirstRow(R"sql(
        SELECT i.nazwa, o.dt_od, s.data_wyk_do, s.kat_skier,
               skier_tekst(s.id_skier, 'UWG') AS tresc,
               left(adres_as_string(i.adr_ulica_nr, NULL, NULL, i.adr_kod_poczt, i.adr_miejsc), 140) AS adres_inst,
               left(slu_nazwa('QOLT', 'SZCZEPIENIA_OBOW', s.id_sz_kal::text), 100) AS szczepienie,
               left(coalesce(nullif(nullif(p.pesel, ''), '00000000000'), nullif(p.nr_dowosob, ''),
                             nullif(p.nr_paszport, ''), nullif(p.nr_kartypobytu, ''), nullif(p.nr_inny_dok, '')), 35)
                   AS nr_ident
          FROM skierowanie s
          JOIN opieka o ON o.id_opi = s.id_opi
          JOIN pacjent p ON p.id_pac = s.id_pac
          LEFT JOIN instytucja i ON i.id_inst = s.id_inst_do
         WHERE s.id_skier = :0)sql",
                                   referral_);
    if (!data)
        return;
    const auto text = [&](const char* column) { return (*data)[column].AsString(); };
    const ReferralHeader& h = Header();
    // Only "K" selects the feminine wording; any other value prints the masculine.
    const bool woman = h.Text("pac_plec") == u"K";
    const double left = Left();
    const double inner = page.Width() - left;
    const QDateTime visit = (*data)["dt_od"].AsDateTime();
    const QString result = text("kat_skier");

    page.Band().Wrapped({left, 0, inner},
                        QString("W wyniku przeprowadzonego w dniu %1 o godzinie %2 lekarskiego badania kwalifikacyjnego "
                                "zaświadcza się, że:")
                            .arg(Value(visit.date()).text, visit.time().toString("HH:mm")));
    page.Band().Labelled({left, IsPrescription() ? 3.0 : 4.0, inner}, woman ? "u Pani:" : "u Pana:", h["pac_nii"], kPlain);
    page.Band().Labelled({left, 0, inner}, woman ? "urodzonej w dniu:" : "urodzonego w dniu:", h["pac_data_ur"], kPlain);
    // The prescription-size form has always read "zmieszkałego".
    page.Band().Labelled({left, 0, inner}, woman ? "zamieszkałej w:" : IsPrescription() ? "zmieszkałego w:" : "zamieszkałego w:",
                         h["pac_adres"], kPlain);
    page.Band().Wrapped({left, 0, inner},
                        "PESEL lub nr dokumentu tożsamości - w przypadku osób nie posiadających numeru PESEL: " +
                            text("nr_ident"));
    // Kept as a reference because the PK branch asks for statement.Bottom() in the middle of its
    // chain. The two Wrapped calls run before that argument is evaluated, so the postponement date
    // lands below the text however many lines it took.
    Band& statement = page.Band();
    const double top = IsPrescription() ? 3.0 : 4.0;
    // PB certifies that vaccination may go ahead, PK postpones it to data_wyk_do, and PD postpones
    // it for long and names the clinic to consult. Another code puts no text in this band.
    if (result == u"PB")
        statement.Wrapped({left, top, inner},
                          "stwierdzono brak przeciwwskazań do przeprowadzenia obowiązkowego szczepienia ochronnego "
                          "przeciw:")
            .Wrapped(text("szczepienie"), kBold)
            .Wrapped("w okresie do 24 godzin od przeprowadzenia badania kwalifikacyjnego.");
    else if (result == u"PK")
        statement.Wrapped({left, top, inner},
                          "stwierdzono przeciwwskazania do przeprowadzenia obowiązkowego szczepienia ochronnego przeciw:")
            .Wrapped(text("szczepienie"), kBold)
            .Labelled({left, statement.Bottom(), inner}, "dające podstawy do odroczenia wykonania szczepienia do dnia:",
                      (*data)["data_wyk_do"], kPlain);
    else if (result == u"PD")
        statement.Wrapped({left, top, inner},
                          "stwierdzono przeciwwskazania do przeprowadzenia obowiązkowego szczepienia ochronnego, dające "
                          "podstawy do długotrwałego odroczenia wykonania szczepienia, i skierowano na konsultację "
                          "specjalistyczną do poradni:")
            .Wrapped(text("nazwa"), kBold)
            .Wrapped(text("adres_inst"));
    if (!text("tresc").isEmpty())
        page.Band().Heading({left, 2, inner}, "Uwagi lub zalecenia lekarza:").Wrapped(text("tresc"));
    DoctorAndSignature(page, false);
}
