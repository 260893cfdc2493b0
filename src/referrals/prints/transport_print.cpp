/*
 * Prints two forms for medical transport from the same row: the doctor's order and the request
 * made in primary care. LoadTransport collects referral, patient, transport, provider and doctor
 * in one query that both use. The order reads the row in Build. The request needs it earlier, for
 * the applicant's details at the head of the page, so its BuildTop loads the row into data_ and
 * has to run before its Build. Wording follows the patient's sex, and optional lines are left out
 * when their text is empty.
 */
#include "referrals/prints/transport_print.h"

#include "data/db.h"
#include "patients/logic/address.h"
#include "patients/logic/age.h"
#include "platform/values/clock.h"

using namespace report;

namespace {

// Gives an empty optional if the referral or its patient is not found. The other tables are joined
// outwards, so an order without diagnosis, provider or doctor still loads, with nulls in those
// columns.
std::optional<db::Row> LoadTransport(int referral)
{
    // The classification is tested in the join and not in WHERE; there it would discard a referral
    // whose code has no ICD10 entry. Names that occur in several tables, such as nazwa and
    // nazwisko, get aliases, because the forms look columns up by name.
    return db::FirstRow(R"sql(
        SELECT s.kod_ch, k.nazwa AS nazwa_ch, s.dt_wystawienia, p.data_ur, p.imiona, p.nazwisko, p.ulica, p.nr_domu,
               p.nr_lokalu, p.kod_poczt, p.miasto, p.pesel, p.plec, p.telefon, t.*,
               i.nazwa AS inst_nazwa, i.ofic_tel AS inst_telefon,
               adres_as_string(i.adr_ulica_nr, NULL, NULL, i.adr_kod_poczt, i.adr_miejsc) AS inst_adres,
               l.imie AS imie_lekarza, l.nazwisko AS nazwisko_lekarza,
               skier_tekst(s.id_skier, 'UZS') AS tresc
          FROM skierowanie s
          JOIN pacjent p ON p.id_pac = s.id_pac
          LEFT JOIN kod_choroby k ON k.klasyf_ch = 'ICD10' AND k.kod_ch = s.kod_ch
          LEFT JOIN skier_transport t ON t.id_skier = s.id_skier
          LEFT JOIN instytucja i ON i.id_inst = t.id_inst_real
          LEFT JOIN lekarz l ON l.id_lekarza = s.id_lekarza_kier
         WHERE s.id_skier = :0)sql",
                        referral);
}

} // namespace

TrSkierowanieTransport::TrSkierowanieTransport(int referral)
    : TrSkierowanieBaseA4("Zlecenie na transport sanitarny", referral, ReferralPaper::A4)
{
}

// Each section is a band of its own, so the page is filled in the order of the calls. Without a
// row the body stays empty.
void TrSkierowanieTransport::Build(Document& page)
{
    const auto data = LoadTransport(referral_);
    if (!data)
        return;
    const auto text = [&](const char* column) { return (*data)[column].AsString(); };
    // Any value but K, a missing one too, gives the masculine wording here and in the declaration
    // further down.
    const bool woman = text("plec") == u"K";
    // Without a valid date of birth the name is printed alone, with no age after it.
    const QDate born = (*data)["data_ur"].AsDate();
    // The years are counted to the day of printing.
    const QString name = text("imiona") + ' ' + text("nazwisko") +
                         (born.isValid() ? QString(", lat %1").arg(TPF_Pacjent_FunDod::AgeInYears(born, Today())) : "");
    // The 18 given to all three rows lines their values up under each other. The rows are 4.5
    // apart, and the last, at 18.5, just fills the band of 23.0.
    Band& patient = page.Band(23.0)
                        .Text({5, 0}, woman ? "Proszę o przewiezienie chorej." : "Proszę o przewiezienie chorego.", kBold)
                        .Labelled({5, 9.5, 190}, woman ? "Pani:" : "Pan:", 18, name)
                        .Labelled({5, 14.0, 190}, "Adres:", 18, TPF_Pacjent_FunDod::FormatAddress(Address::Of(*data)))
                        .Labelled({5, 18.5, 43}, "PESEL:", 18, text("pesel"));
    // The telephone joins the PESEL row, whose field ends at 48; with no number even the caption
    // is left out.
    if (!text("telefon").isEmpty())
        patient.Labelled({50, 18.5, 145}, "Telefon:", 65.1, text("telefon"));
    page.Band().Labelled({5, 5, 190}, "Rozpoznanie:", text("nazwa_ch"));
    page.Band(4.5).Labelled({5, 0, 190}, "Kod (ICD10):", 29.1, text("kod_ch"));

    // Puts an X only where a choice applies and draws no box, since the surrounding table already
    // has its lines.
    const auto cross = [](Band& band, double x, double y, double width, bool ticked) {
        if (ticked)
            band.Text({x, y, width}, "X", kBold | kCentre);
    };
    Band& disability = page.Band(20.9).Text({5, 5}, "Stopień niesprawności pacjenta:", kBold);
    // A table of two rows and two columns: the frame runs from 9.5 to 20.6, the rule at 15.1 parts
    // the degrees and the one at 45 parts off the cells for the X.
    disability.Box({5, 9.5, 57.4, 11.1}).VerticalRule({45, 9.5, 0, 11.1}).Rule({5, 15.1, 57.4});
    disability.Text({6.3, 10.1}, "I stopień niesprawności").Text({6.3, 15.6}, "II stopień niesprawności");
    // The two tests are separate, so a degree other than 1 or 2, or none, leaves both cells empty
    // for marking by hand.
    cross(disability, 47.1, 10.1, 13.8, text("stopien_niespr") == u"1");
    cross(disability, 47.1, 15.6, 13.8, text("stopien_niespr") == u"2");

    page.Band().Labelled({5, 5, 190}, "Z:", text("adres_startowy"));
    // An unknown code gives an empty text, and the caption stays with a blank after it.
    const QString position = text("pozycja") == u"S" ? "na siedząco" : text("pozycja") == u"L" ? "na leżąco" : "";
    // Three fields share one line, starting at 5, 60.1 and 115.1. Cutting the time to five
    // characters drops the seconds: 14:30:00 becomes 14:30.
    page.Band(4.5)
        .Labelled({5, 0, 53}, "W dniu:", 19.6, (*data)["data_transportu"])
        .Labelled({60.1, 0, 53}, "O godzinie:", 81.0, Value((*data)["godzina_transportu"]).text.left(5))
        .Labelled({115.1, 0, 80}, "W pozycji:", 134.4, position);
    page.Band().Labelled({5, 0, 190}, "Do:", text("adres_koncowy"));

    // The position in this list is the stored code of the purpose, so entries must not be
    // reordered or inserted in the middle. The printed ordinal is a separate text and has to agree
    // with the position.
    const std::pair<const char*, const char*> purposes[] = {
        {"1.", "Konieczność podjęcia natychmiastowego leczenia w zakładzie opieki zdrowotnej"},
        {"2.", "Potrzeba kontynuacji leczenia (kontynuowania leczenia w danym zakładzie lub przekazania do dalszego "
               "leczenia w innym zakładzie)"},
        {"3.", "Dysfunkcja narządu ruchu uniemożliwiająca korzystanie ze środków transportu publicznego (w celu "
               "przejazdu na leczenie do najbliższego zakładu opieki zdrowotnej udzielającego świadczeń we właściwym "
               "zakresie i z powrotem)"},
        {"4.", "Inne wyżej nie wymienione"},
    };
    // KeepWithNext prevents the heading from being left alone at the foot of a page.
    page.Band(9.5).KeepWithNext().Text({5, 5}, "Cel przewozu:", kBold);
    // Counts the rows from 1 for comparison with the stored code.
    int number = 0;
    for (const auto& [ordinal, caption] : purposes) {
        ++number;
        // The row's height follows from how the caption wraps, with 0.6 added below, and so the
        // rule before the last cell is given no length of its own.
        Band& row = page.Band().Frame().Text({1.3, 0.6}, ordinal).Wrapped({5.1, 0.6, 178}, caption).Padding(0.6);
        row.VerticalRule({184.2, 0});
        // The comparison is made as text: the second row is ticked for exactly 2, and an empty
        // purpose ticks none.
        cross(row, 185, 0.6, 4.2, text("cel_przewozu") == QString::number(number));
    }

    // The verb of the declaration agrees with the patient's sex, as the greeting does.
    const QString me = woman ? "zapoznałam" : "zapoznałem";
    // The instruction and the consent that refers to it stay on one page. Paragraphs given without
    // a place flow after the one before, while the first list item is fixed at 28.0, so the
    // paragraph from 11.1 has 16.9 to fit in.
    page.Band()
        .KeepTogether()
        .Text({5, 5}, "Pouczenie dla ubezpieczonego", kBold)
        .Wrapped({5, 11.1, 190},
                 "Zgodnie z § 6 Rozporządzenia Ministra Zdrowia z dnia 17 grudnia 2004 roku w sprawie wykazu grup "
                 "jednostek chorobowych, stopni niesprawności oraz wysokości udziału własnego świadczeniobiorcy w "
                 "kosztach przejazdu środkami transportu sanitarnego (Dz. U. z 2004 r. nr 275, poz. 2731) - w "
                 "przypadku zlecenia transportu sanitarnego ubezpieczonemu w celu innym niż:")
        .Wrapped({5, 28.0, 190},
                 "1. konieczność podjęcia natychmiastowego leczenia w zakładzie opieki zdrowotnej lub potrzeby "
                 "zachowania ciągłości leczenia;")
        .Wrapped("2. konieczność przewozu osób ubezpieczonych posiadających dysfunkcję narządu ruchu uniemożliwiającą "
                 "korzystanie ze środków transportu publicznego w celu przejazdu na leczenie do najbliższego zakładu "
                 "opieki zdrowotnej udzielającego świadczeń we właściwym zakresie")
        .Wrapped("i wobec którego ustalono:")
        .Wrapped("I stopień niesprawności - udział ubezpieczonego w kostach przejazdu środkiem transportu sanitarnego "
                 "wynosi 100%;\r\nII stopień niesprawności - udział ubezpieczonego w kostach przejazdu środkiem "
                 "transportu sanitarnego wynosi 60%.")
        .Wrapped("Oświadczam, że " + me +
                     " się z powyższym pouczeniem i bez zastrzeżeń wyrażam zgodę na poniesienie kosztów przewozu na "
                     "zasadach wyżej ustalonych.",
                 kBold);
    page.Band(23.0)
        .Signature({5, 20.1, 50}, "podpis ubezpieczonego")
        .Signature({145, 20.1, 50}, "czytelny podpis i pieczątka lekarza");
}

// The line break puts the distance under the title proper.
TrSkierowanieTransportPoz::TrSkierowanieTransportPoz(int referral)
    : TrSkierowanieBaseA4("Wniosek o zlecenie transportu sanitarnego w POZ\r\n(na odległość tam i z powrotem, powyżej 120 km)",
                          referral, ReferralPaper::A4)
{
}

// Runs before Build and leaves the row in data_ for it. The applicant's block is added first and
// the inherited top after it, which gives their order on the page.
void TrSkierowanieTransportPoz::BuildTop(Document& page)
{
    // Kept in a member so that Build prints the same row without a second query.
    data_ = LoadTransport(referral_);
    // Tolerates a missing row, since the top is drawn even then; Build can do without the test
    // because it returns first.
    const auto text = [&](const char* column) { return data_ ? (*data_)[column].AsString() : QString(); };
    // One filled field is enough to make the applicant someone other than the patient. Name,
    // address and telephone then all come from the applicant's columns, so the details of two
    // people are never mixed.
    const bool applicant = !text("wnioskujacy_nii").isEmpty() || !text("wnioskujacy_telefon").isEmpty() ||
                           !text("wnioskujacy_ulica").isEmpty() || !text("wnioskujacy_kod_poczt").isEmpty() ||
                           !text("wnioskujacy_miejsc").isEmpty();
    const QString name = applicant ? text("wnioskujacy_nii") : text("nazwisko") + ' ' + text("imiona");
    // The applicant's address is joined from its parts: Polna 3, 00-001 and Warszawa give "Polna
    // 3, 00-001 Warszawa". The patient's goes through the shared formatter.
    const QString address = applicant ? text("wnioskujacy_ulica") + ", " + text("wnioskujacy_kod_poczt") + ' ' +
                                            text("wnioskujacy_miejsc")
                                      : (data_ ? TPF_Pacjent_FunDod::FormatAddress(Address::Of(*data_)) : QString());
    const QString phone = applicant ? text("wnioskujacy_telefon") : text("telefon");
    // The applicant heads the page, above the provider.
    page.Band()
        .Text({0, 0, 88}, "Dane osoby wnioskującej:", Size(8))
        .Wrapped(name, Size(8))
        .Wrapped(address, Size(8))
        .Wrapped(phone.isEmpty() ? QString() : "Tel. " + phone, Size(8))
        .Padding(2);
    TrSkierowanieBaseA4::BuildTop(page);
}

// Writes the request as one running sentence spread over bands, which is why many values carry a
// comma at the end.
void TrSkierowanieTransportPoz::Build(Document& page)
{
    // Relies on BuildTop having loaded the row; with none there, only the top of the page is
    // printed.
    if (!data_)
        return;
    const auto text = [&](const char* column) { return (*data_)[column].AsString(); };
    const bool woman = text("plec") == u"K";
    // Four rows 4.5 apart, then the doctor's name in a wrapped paragraph at 18.0. Three of the
    // phrases change with the patient's sex.
    page.Band(22.5)
        .Text({5, 0}, "Zwracam się o zlecenie transportu sanitarnego dla:")
        .Labelled({5, 4.5, 190}, woman ? "Pani:" : "Pana:", text("imiona") + ' ' + text("nazwisko") + ',')
        .Labelled({5, 9.0, 190}, "PESEL:", text("pesel") + ',')
        .Labelled({5, 13.5, 190}, woman ? "zamieszkałej w:" : "zamieszkałego w:",
                  TPF_Pacjent_FunDod::FormatAddress(Address::Of(*data_)) + ',')
        .Wrapped({5, 18.0, 190},
                 QString(woman ? "znajdującej" : "znajdującego") +
                     " się na liście świadczeniobiorców zadeklarowanych do lekarza POZ: " + text("imie_lekarza") + ' ' +
                     text("nazwisko_lekarza"));
    page.Band().Labelled({5, 1, 190}, "celem przewiezienia z:", text("adres_startowy"));
    page.Band().Labelled({5, 0, 190}, "do:", text("adres_koncowy"));
    // Only purpose 2 speaks of continued treatment; all other values take the second phrase.
    const QString phrase = text("cel_przewozu") == u"2" ? "w związku z koniecznością kontynuacji leczenia."
                                                        : "w związku z zakończeniem leczenia.";
    // For a return journey the reason follows the words "i z powrotem" after a comma; otherwise it
    // stands in a band by itself. Either way it closes the sentence.
    if ((*data_)["czy_z_powrotem"].AsBool())
        page.Band().Labelled({5, 0, 190}, "i z powrotem", ", " + phrase);
    else
        page.Band().Wrapped({5, 0, 190}, phrase);
    if (!text("tresc").isEmpty())
        page.Band().Heading({5, 2, 190}, "Uzasadnienie wniosku:").Wrapped(text("tresc") + ',');
    page.Band(18.0).Signature({124.9, 15.1, 70.1}, "miejscowość, data, czytelny podpis osoby wnioskującej");
    // An empty value means no attachment and no heading. S names a hospital, and any other value
    // specialist outpatient care.
    if (!text("zalacznik").isEmpty())
        page.Band().Heading({5, 2, 190}, "Załączniki:")
            .Wrapped(QString("• zaświadczenie od świadczeniodawcy udzielającego świadczeń ") +
                     (text("zalacznik") == u"S" ? "szpitalnych" : "ambulatoryjnej opieki specjalistycznej"));
    // The telephone brings its own comma and prefix, so without a number the line ends with the
    // address.
    const QString provider = text("inst_nazwa") + ", " + text("inst_adres") +
                             (text("inst_telefon").isEmpty() ? QString() : ", tel. " + text("inst_telefon"));
    // Kept in one piece so that the doctor's confirmation and the carrier it names are not parted
    // by a page break.
    page.Band()
        .KeepTogether()
        .Wrapped({5, 5, 190},
                 "Potwierdzam zasadność realizacji świadczenia transportu sanitarnego we wskazanym powyżej zakresie oraz "
                 "wskazuję jako realizatora przewozu:",
                 kBold)
        .Wrapped(provider);
    page.Band(23.0).Signature({124.9, 20.1, 70.1}, "miejscowość, data, czytelny podpis i pieczątka lekarza POZ");
    // The payer's part is left blank: a line for the date beside its caption and a place for the
    // signature, held together on one page.
    page.Band(32.0)
        .KeepTogether()
        .Text({5, 9.8}, "Data potwierdzenia wniosku w OW NFZ:")
        .Rule({67.7, 14.0, 40})
        .Signature({124.9, 29.1, 70.1}, "podpis i pieczątka przyjmującego wniosek");
}
