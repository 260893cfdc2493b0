#include "referrals/prints/spa_print.h"

#include "data/db.h"
#include "patients/logic/address.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace report;

namespace {

constexpr double kBox = 4.0;

db::Result LoadData(int referral)
{
    return db::Rows(R"sql(
        SELECT p.nazwisko, p.imiona, p.pesel, p.telefon, p.ulica, p.nr_domu, p.nr_lokalu, p.kod_poczt, p.miasto,
               p.asz_ulica, p.asz_nr_domu, p.asz_nr_lokalu, p.asz_kod_poczt, p.asz_miasto,
               CASE WHEN coalesce(p.opiekun_nii, p.opiekun_pesel) IS NOT NULL THEN p.opiekun_nii ELSE p.opiekun2_nii END
                   AS opiekun_nii,
               CASE WHEN coalesce(p.opiekun_nii, p.opiekun_pesel) IS NOT NULL THEN p.opiekun_pesel ELSE p.opiekun2_pesel END
                   AS opiekun_pesel,
               s.dt_wystawienia, s.kod_ch, k.nazwa AS nazwa_ch,
               extract(year FROM age(coalesce(o.dt_od, s.dt_wystawienia), p.data_ur))::integer AS wiek,
               u.rodzaj_skier, u.rodzaj_swiadcz, u.typ_uzdrowiska, u.czy_samoobsluga, u.ocena_sprawnosci_ruch,
               u.srodek_ruchu, u.czy_przeciwwskazania, u.waga, u.wzrost, u.cisnienie_skurcz, u.cisnienie_rozkurcz,
               u.tetno, u.ms_klasa, slu_nazwa('QOLT', 'MS_TYP_SZKOLY', u.ms_typ_szkoly) AS szkola,
               skier_tekst(s.id_skier, 'UZD') AS leczenie_uzdr,
               left(skier_tekst(s.id_skier, 'SWC'), 8192) AS skora,
               skier_tekst(s.id_skier, 'SCP') AS szczepienia,
               left(skier_tekst(s.id_skier, 'UKR'), 8192) AS uklad_krazenia,
               left(skier_tekst(s.id_skier, 'UMO'), 8192) AS uklad_moczowy,
               left(skier_tekst(s.id_skier, 'UNE'), 8192) AS uklad_nerwowy,
               left(skier_tekst(s.id_skier, 'UOD'), 8192) AS uklad_oddechowy,
               left(skier_tekst(s.id_skier, 'URU'), 8192) AS uklad_ruchu,
               left(skier_tekst(s.id_skier, 'UTR'), 8192) AS uklad_trawienny,
               skier_tekst(s.id_skier, 'UZS') AS uzasadnienie,
               left(skier_tekst(s.id_skier, 'WMO'), 8192) AS wynik_mocz,
               left(skier_tekst(s.id_skier, 'WEK'), 8192) AS wynik_ekg,
               left(skier_tekst(s.id_skier, 'WIN'), 8192) AS wynik_inne,
               left(skier_tekst(s.id_skier, 'WMF'), 8192) AS wynik_morfologia,
               left(skier_tekst(s.id_skier, 'WOB'), 8192) AS wynik_ob,
               left(skier_tekst(s.id_skier, 'WRK'), 8192) AS wynik_rtg_klatki,
               skier_tekst(s.id_skier, 'WYW') AS wywiad,
               (SELECT string_agg(concat_ws(' - ', extract(year FROM y.data_do), y.nazwa), E'\r\n'
                                  ORDER BY y.data_do DESC NULLS LAST)
                  FROM skier_pobyty_uzdr l JOIN pobyty_uzdr y USING (id_pob_uzdr)
                 WHERE l.id_skier = s.id_skier) AS pobyty,
               (SELECT string_agg(r.nazwa || coalesce(' (' || d.nazwa || ')', ''), E'\r\n'
                                  ORDER BY upper(r.nazwa), v.nr_dawki)
                  FROM skier_szczepienia l JOIN szczepienie v USING (id_szczep)
                  JOIN szczepienie_rodzaj r ON r.kod = v.kod_szczep
                  LEFT JOIN wart_kodowa d ON d.slownik = 'NUMER_DAWKI' AND d.kod = v.nr_dawki
                 WHERE l.id_skier = s.id_skier) AS szczepionki,
               (SELECT json_agg(json_build_array(x.kod_ch, x.nazwa) ORDER BY x.kod_ch)::text
                  FROM (SELECT a.kod_ch, c.nazwa FROM skier_rozpoznania_dod a
                          JOIN kod_choroby c ON c.klasyf_ch = a.klasyf_ch AND c.kod_ch = a.kod_ch
                         WHERE a.id_skier = s.id_skier ORDER BY a.kod_ch LIMIT 3) x) AS wspolistniejace
          FROM skierowanie s
          JOIN pacjent p ON p.id_pac = s.id_pac
          LEFT JOIN opieka o ON o.id_opi = s.id_opi
          LEFT JOIN kod_choroby k ON k.klasyf_ch = coalesce(s.klasyf_ch, 'ICD10') AND k.kod_ch = s.kod_ch
          LEFT JOIN skier_uzdr u ON u.id_skier = s.id_skier
         WHERE s.id_skier = :0)sql",
                    referral);
}

QString StreetLine(const QString& street, const QString& house, const QString& flat)
{
    return (street + ' ' + house).trimmed() + (flat.isEmpty() ? QString() : "/" + flat);
}

/// An empty square, crossed when the stored value is this box's.
void Box(Band& band, double x, double y, bool ticked, const QString& caption = {}, const Style& style = {})
{
    band.CheckBox({x, y, kBox}, ticked, caption, style);
}

} // namespace

TrSkierowanieSanatorium::TrSkierowanieSanatorium(int referral)
    : TrSkierowanieBaseA4({}, referral, ReferralPaper::A4)
{
    setup_.font = Tahoma(9);
}

void TrSkierowanieSanatorium::Build(Document& page)
{
    const db::Result result = LoadData(referral_);
    if (result.IsEmpty())
        return;
    const db::Row data = result[0];
    const auto text = [&](const char* column) { return data[column].AsString(); };
    const bool rehabilitation = text("rodzaj_skier") == u"R";
    const Style treatmentStruck = StruckOut(rehabilitation);
    const Style rehabStruck = StruckOut(!rehabilitation);
    const bool child = data["wiek"].AsInt() <= 17;
    const double width = page.Width();
    const double inner = width - 5;
    const auto labelled = [&](const QString& label, const QString& value, double top = 0) {
        page.Band().Labelled({5, top, inner}, label, value, kPlain);
    };

    page.Band(6).Rule({120.1, 4}).Text({120.1, 4.3, 75}, "nr ewidencyjny skierowania nadany przez Narodowy Fundusz Zdrowia",
                                       Size(6) | kItalic | kCentre);
    page.Band(5.3)
        .Text({20.9, 0}, "Skierowanie na", Size(12) | kBold)
        .Then(" leczenie uzdrowiskowe ", Size(12) | kBold | treatmentStruck)
        .Then("/ rehabilitację uzdrowiskową*", Size(12) | kBold | rehabStruck);
    page.Gap(6);

    const QString residence = StreetLine(text("ulica"), text("nr_domu"), text("nr_lokalu"));
    page.Band(18.5)
        .Labelled({5, 0, 130}, "Nazwisko i imię:", text("nazwisko") + ' ' + text("imiona"), kPlain)
        .Labelled({137.1, 0}, "nr PESEL:", text("pesel"), kPlain)
        .Text({5, 5.3}, "Adres zamieszkania:")
        .Text({5, 9.3, 90}, residence, kShrink)
        .Text({99.2, 9.3, 18}, text("kod_poczt"))
        .Text({119.3, 9.3, 40}, text("miasto"), kShrink)
        .Labelled({161.4, 9.3}, "nr tel.:", text("telefon"), kPlain)
        .Text({30.2, 13.0}, "(ulica - nr domu i mieszkania)", Size(8))
        .Text({97.9, 13.0}, "(kod pocztowy)", Size(8))
        .Text({129.1, 13.0}, "(miejscowość)", Size(8));
    const Address home{text("ulica"), text("nr_domu"), text("nr_lokalu"), text("kod_poczt"), text("miasto")};
    const Address letters{text("asz_ulica"), text("asz_nr_domu"), text("asz_nr_lokalu"), text("asz_kod_poczt"),
                          text("asz_miasto")};
    const QString lettersText = TPF_Pacjent_FunDod::FormatAddress(letters);
    if (!lettersText.isEmpty() && lettersText != TPF_Pacjent_FunDod::FormatAddress(home))
        page.Band(12.7)
            .Text({5, 0}, "Adres do korespondencji (jeżeli jest inny niż adres zamieszkania):")
            .Text({5, 4.5, 90}, StreetLine(letters.street, letters.house, letters.flat), kShrink)
            .Text({99.2, 4.5, 18}, letters.postalCode)
            .Text({119.3, 4.5, 40}, letters.city, kShrink)
            .Text({30.2, 7.9}, "(ulica - nr domu i mieszkania)", Size(8))
            .Text({97.9, 7.9}, "(kod pocztowy)", Size(8))
            .Text({129.1, 7.9}, "(miejscowość)", Size(8));
    if (child) {
        Band& band = page.Band(17.2)
                         .Text({5, 1.6}, "Dotyczy dzieci", kBold)
                         .Labelled({5, 6.6, 130}, "Nazwisko i imię prawnego opiekuna dziecka:", text("opiekun_nii"), kPlain)
                         .Labelled({136.8, 6.6}, "nr PESEL:", text("opiekun_pesel"), kPlain);
        const double school = std::max(12.2, band.Bottom() + 1);
        band.Labelled({5, school, 118}, "Rodzaj szkoły:", text("szkola"), kPlain)
            .Labelled({126.7, school}, "Klasa:", text("ms_klasa"), kPlain);
    }

    page.Band().Rule({5, 1.1, inner}, kThick)
        .Text({5, 3}, "I. WYWIAD", kBold)
        .Then(" (główne dolegliwości, początek i przebieg choroby, dotychczasowe leczenie):")
        .Wrapped({5, 7.5, inner}, text("wywiad"));
    if (child && (!text("szczepionki").isEmpty() || !text("szczepienia").isEmpty())) {
        Band& vaccinations = page.Band().Text({5, 2}, "Szczepienia ochronne (dotyczy dzieci):");
        for (const char* column : {"szczepionki", "szczepienia"})
            if (!text(column).isEmpty())
                vaccinations.Wrapped({5, vaccinations.Bottom(), inner}, text(column));
    }
    if (!text("pobyty").isEmpty() || !text("leczenie_uzdr").isEmpty()) {
        Band& stays = page.Band().Wrapped(
            {5.3, 1.6, inner},
            "Przebyte leczenie uzdrowiskowe/rehabilitacja uzdrowiskowa w ciągu ostatnich 3 lat (podać rok i uzdrowisko):");
        for (const char* column : {"pobyty", "leczenie_uzdr"})
            if (!text(column).isEmpty())
                stays.Wrapped({5, stays.Bottom(), inner}, text(column));
    }

    const QString pressure = data["cisnienie_skurcz"].IsBlank() && data["cisnienie_rozkurcz"].IsBlank()
                                 ? QString()
                                 : text("cisnienie_skurcz") + "/" + text("cisnienie_rozkurcz");
    page.Band(15.3)
        .Text({5, 4.2}, "II. BADANIE PRZEDMIOTOWE", kBold)
        .Labelled({5.3, 9.5, 36}, "Waga:", text("waga"), kPlain)
        .Labelled({44.2, 9.5, 42}, "Wzrost:", text("wzrost"), kPlain)
        .Labelled({89.2, 9.5, 42}, "RR:", pressure, kPlain)
        .Labelled({134.1, 9.5}, "Tętno:", data["tetno"].IsBlank() ? QString() : text("tetno") + " /min.", kPlain);
    const std::pair<const char*, const char*> systems[] = {
        {"Skóra i węzły chłonne obwodowe:", "skora"},
        {"Układ oddechowy z oceną wydolności:", "uklad_oddechowy"},
        {"Układ krążenia z oceną wydolności wg NYHA (jeżeli dotyczy):", "uklad_krazenia"},
        {"Układ trawienny:", "uklad_trawienny"},
        {"Układ moczowo-płciowy z oceną wydolności nerek:", "uklad_moczowy"},
        {"Układ ruchu:", "uklad_ruchu"},
    };
    for (const auto& [label, column] : systems)
        labelled(label, text(column), 2);
    Band& mobility = page.Band(22.2).KeepTogether();
    mobility.Text({5, 4}, "Zdolność do samoobsługi:");
    Box(mobility, 54.0, 3.5, data["czy_samoobsluga"].AsBool(), "TAK");
    Box(mobility, 107.2, 3.5, !data["czy_samoobsluga"].IsNull() && !data["czy_samoobsluga"].AsBool(), "NIE");
    mobility.Text({5, 10.3}, "Ocena sprawności ruchowej:");
    Box(mobility, 54.0, 9.8, text("ocena_sprawnosci_ruch") == u"S", "samodzielnie poruszający się");
    Box(mobility, 107.2, 9.8, text("ocena_sprawnosci_ruch") == u"P", "poruszający się przy pomocy:");
    mobility.Text({156.9, 10.3, 38}, text("srodek_ruchu"), kShrink)
        .Text({143.4, 14.3}, "(określić rodzaj niezbędnej pomocy,", Size(8))
        .Text({152.9, 18.0}, "np. wózek inwalidzki)", Size(8));
    labelled("Układ nerwowy, narządy zmysłu:", text("uklad_nerwowy"), 2);

    const auto disease = [&](Band& band, double top, const QString& name, const QString& code) {
        band.Wrapped({5, top, 150.5}, name)
            .Text({164.3, top + 0.5}, "wg ICD-10", Size(8))
            .Box({179.1, top, 15.9, kBox})
            .Text({179.1, top, 15.9, kBox}, code, kCentre | kMiddle);
    };
    Band& diagnosis = page.Band(10.1).Text(
        {5, 1.3}, "Rozpoznanie: choroba zasadnicza będąca podstawą wystawienia skierowania w języku polskim");
    disease(diagnosis, 5.3, text("nazwa_ch"), text("kod_ch"));
    const QJsonArray coexisting = QJsonDocument::fromJson(text("wspolistniejace").toUtf8()).array();
    if (!coexisting.isEmpty()) {
        Band& band = page.Band().Text({5, 1.3}, "Choroby współistniejące:");
        for (const QJsonValue& entry : coexisting)
            disease(band, band.Bottom() + 0.5, entry[1].toString(), entry[0].toString());
    }
    Band& contraindications = page.Band(7.9).Text(
        {5, 4}, "Przeciwwskazania do zabiegów z udziałem naturalnych surowców leczniczych**:");
    Box(contraindications, 131.0, 3.5, data["czy_przeciwwskazania"].AsBool(), "TAK");
    Box(contraindications, 155.6, 3.5,
        !data["czy_przeciwwskazania"].IsNull() && !data["czy_przeciwwskazania"].AsBool(), "NIE");
    page.Band()
        .Text({5, 1.6}, "Uzasadnienie skierowania na ")
        .Then("leczenie uzdrowiskowe", treatmentStruck)
        .Then("/rehabilitację uzdrowiskową*", rehabStruck)
        .Wrapped({5, 6.1, inner}, text("uzasadnienie"));

    page.Band(13.8)
        .Text({5, 4.2}, "III. AKTUALNE WYNIKI BADAŃ", kBold)
        .Then(" (laboratoryjnych, diagnostycznych, konsultacji specjalistycznych")
        .Text({5, 8.2}, "(W przypadku leczenia poszpitalnego dołączyć kopię karty informacyjnej ze szpitala)");
    const std::pair<const char*, const char*> results[] = {
        {"OB:", "wynik_ob"},          {"Morfologia krwi:", "wynik_morfologia"}, {"Badanie moczu:", "wynik_mocz"},
        {"RTG klatki piersiowej:", "wynik_rtg_klatki"}, {"EKG:", "wynik_ekg"}, {"Inne:", "wynik_inne"},
    };
    for (const auto& [label, column] : results)
        labelled(label, text(column));

    Band& proposal = page.Band(51.3).KeepTogether();
    proposal.Rule({5, 1.1, inner}, kThick)
        .Text({5.3, 4.8}, "IV. WSKAZANIE PROPONOWANEGO MIEJSCA I RODZAJU ", kBold)
        .Then("LECZENIA UZDROWISKOWEGO", kBold | treatmentStruck)
        .Text({5, 9.0}, "/REHABILITACJI UZDROWISKOWEJ*", kBold | rehabStruck)
        .Text({5.3, 14.6}, "UZDROWISKO:");
    const std::tuple<double, const char*, const char*> spas[] = {
        {36.8, "NADMORSKIE", "M"}, {73.8, "NIZINNE", "N"}, {103.7, "PODGÓRSKIE", "P"}, {139.7, "GÓRSKIE", "G"}};
    for (const auto& [x, caption, code] : spas)
        Box(proposal, x, 14.1, text("typ_uzdrowiska") == QLatin1String(code), caption);
    proposal.Text({5.3, 21.7}, "RODZAJ ŚWIADCZENIA:");
    const std::tuple<double, double, const char*, const char*, bool> services[] = {
        {41.5, 21.2, "UZDROWISKOWE LECZENIE SZPITALNE", "S", false},
        {106.6, 21.2, "UZDROWISKOWE LECZENIE SANATORYJNE", "N", false},
        {41.5, 26.5, "UZDROWISKOWE LECZENIE AMBULATORYJNE", "P", false},
        {106.6, 26.5, "UZDROWISKOWA REHABILITACJA W SZPITALU UZDROWISKOWYM", "R", true},
        {41.5, 31.8, "UZDROWISKOWA REHABILITACJA W SANATORIUM UZDROWISKOWYM", "E", true},
    };
    for (const auto& [x, y, caption, code, rehab] : services)
        Box(proposal, x, y, text("rodzaj_swiadcz") == QLatin1String(code), caption,
            Size(8) | (rehab ? rehabStruck : treatmentStruck));
    proposal.Text({5, 43.9, 34.9}, Value(data["dt_wystawienia"]).text, kCentre)
        .Signature({5, 48.4, 34.9}, "data")
        .Signature({145, 48.4, 50}, "podpis i pieczęć lekarza ubezpieczenia zdrowotnego");

    Band& assessment = page.Band(62.4).KeepTogether();
    assessment.Rule({5, 1.1, inner}, kThick)
        .Text({5, 6.3}, "V. OCENA CELOWOŚCI SKIEROWANIA NA ", kBold)
        .Then("LECZENIE UZDROWISKOWE", kBold | treatmentStruck)
        .Then("/REHABILITACJĘ UZDROWISKOWĄ*", kBold | rehabStruck)
        .Wrapped({5, 10.3, inner},
                 "(Wypełnia lekarz specjalista balenologii i medycyny fizykalnej lub rehabilitacji medycznej zatrudniony "
                 "we właściwej komórce organizacyjnej oddziału wojewódzkiego Narodowego Funduszu Zdrowia).",
                 Size(8))
        .Text({5, 20.4}, "Leczenie uzdrowiskowe", treatmentStruck)
        .Then("/rehabilitacja uzdrowiskowa:", rehabStruck);
    Box(assessment, 86.5, 19.9, false, "WSKAZANE");
    Box(assessment, 120.4, 19.9, false, "PRZECIWWSKAZANE");
    Box(assessment, 160.0, 19.9, false, "BRAK WSKAZAŃ");
    assessment.Text({5, 28.0}, "Propozycja miejsca leczenia:").Rule({47.9, 31.5, 147.1}, kDotted);
    assessment.Text({5, 35.2}, "Rodzaj zakładu lecznictwa uzdrowiskowego (właściwe zaznaczyć):");
    Box(assessment, 5.0, 40.2, false, "SZPITAL UZDROWISKOWY");
    Box(assessment, 65.6, 40.2, false, "SANATORIUM UZDROWISKOWE");
    Box(assessment, 134.1, 40.2, false, "PRZYCHODNIA UZDROWISKOWA");
    assessment.Signature({5, 59.8, 34.9}, "data").Signature({145, 59.8, 50}, "podpis i pieczęć lekarza");

    Band& confirmation = page.Band(79.1).KeepTogether();
    confirmation.Text({5, 6.3}, "VI. POTWIERDZENIE SKIEROWANIA NA ", kBold)
        .Then("LECZENIE UZDROWISKOWE", kBold | treatmentStruck)
        .Then("/REHABILITACJĘ UZDROWISKOWĄ*", kBold | rehabStruck)
        .Text({5.3, 10.1}, "(wypełnia oddział wojewódzki Narodowego Funduszu Zdrowia)", Size(8))
        .Text({5, 15.1}, "Rodzaj zakładu lecznictwa uzdrowiskowego:");
    Box(confirmation, 5.0, 19.8, false, "SZPITAL UZDROWISKOWY");
    Box(confirmation, 65.6, 19.8, false, "SANATORIUM UZDROWISKOWE");
    Box(confirmation, 134.1, 19.8, false, "PRZYCHODNIA UZDROWISKOWA");
    confirmation.Text({5, 27.8}, "Uzdrowisko:")
        .Rule({24.1, 31.3, 170.9}, kDotted)
        .Text({5, 34.7}, "Zakład Lecznictwa Uzdrowiskowego:")
        .Rule({59.0, 38.2, 136}, kDotted)
        .Text({5, 41.5}, "Termin leczenia (dzień, miesiąc, rok) od:")
        .Rule({64.0, 45.0, 29.9}, kDotted)
        .Text({95.0, 41.5}, "do:")
        .Rule({101.1, 45.0, 29.9}, kDotted)
        .Signature({13.8, 52.4, 29.9}, "data")
        .Signature({145, 60.6, 50}, "podpis i pieczęć osoby upoważnionej")
        .Text({5.8, 64.6}, "*Niepotrzebne skreślić.", Size(8))
        .Wrapped({5, 68.4, 188.9},
                 "**Określone w przepisach wydanych na podstawie art. 19 ust. 3 ustawy z dnia 28 lipca 2005r. o "
                 "lecznictwie uzdrowiskowym, uzdrowiskach i obszarach ochrony uzdrowiskowej oraz o gminach "
                 "uzdrowiskowych (dz. U. Nr 167, poz. 1399, z 2007r. Nr 133 poz. 921, z 2009r. Nr 62, poz. 504 oraz z "
                 "2011r. Nr 73, poz. 390 i Nr 112, poz. 654).",
                 Size(8));
}
