/*
 * Edits a spa referral that combines named texts, one row of skier_uzdr and two tick lists, for
 * vaccinations and earlier stays. Build loads these and tells the base class through record how
 * they are to be stored. Two fields steer much of the form: rodzaj_skier picks the captions and
 * the set of services, and wiek decides whether the guardian, school and vaccination parts are
 * shown. A new referral gets its values from the visit in NewDataDefaults. The vaccination list
 * has a filter for dated rows, and ShowPerformedOnly keeps ticks and filter in agreement.
 */
#include "referrals/forms/kinds/spa.h"

#include "data/db.h"
#include "data/settings/installation.h"
#include "data/settings/setting.h"
#include "dictionaries/controls/words.h"
#include "office/forms/standard_texts/pickers.h"
#include "referrals/forms/diagnoses_frame.h"
#include "referrals/prints/spa_print.h"

#include <QKeyEvent>

using namespace ui;

namespace {

/// The named texts, in the order in which they are stored.
const std::vector<ReferralText> kTexts = {
    {"leczenie_uzdr", "UZD"}, {"skora", "SWC"},          {"szczepienia", "SCP"},     {"uklad_krazenia", "UKR"},
    {"uklad_moczowy", "UMO"}, {"uklad_nerwowy", "UNE"},  {"uklad_oddechowy", "UOD"}, {"uklad_ruchu", "URU"},
    {"uklad_trawienny", "UTR"}, {"uzasadnienie", "UZS"}, {"wynik_mocz", "WMO"},      {"wynik_ekg", "WEK"},
    {"wynik_inne", "WIN"},    {"wynik_morfologia", "WMF"}, {"wynik_ob", "WOB"},      {"wynik_rtg_klatki", "WRK"},
    {"wywiad", "WYW"},
};

// These columns go to skier_uzdr and match the ones read with the alias u in Build. A new column
// has to be added in both places.
const QStringList kSpaColumns = {
    "rodzaj_skier", "rodzaj_swiadcz", "typ_uzdrowiska", "czy_samoobsluga", "ocena_sprawnosci_ruch", "srodek_ruchu",
    "czy_przeciwwskazania", "waga", "wzrost", "cisnienie_skurcz", "cisnienie_rozkurcz", "tetno", "ms_typ_szkoly",
    "ms_klasa",
};

} // namespace

TfSkierowanieSanatorium::TfSkierowanieSanatorium() : TfSkierowanieBase(*TPF_Skierowania_FunDod::FindReferralKind("SKSAN")) {}

void TfSkierowanieSanatorium::Build()
{
    // The age is counted at the start of the visit, not today: a patient born on 10 May 2006 is 17
    // for a visit on 9 May 2024. Guardian name and PESEL come from the same person. If the first
    // guardian has either value, both are taken from the first, even when one is null; otherwise
    // both come from the second. The left joins keep the referral when it has no visit or no
    // skier_uzdr row yet.
    Query(R"sql(
        SELECT s.id_skier, s.nr_umowy, s.status, p.data_ur,
               extract(year FROM age(o.dt_od, p.data_ur))::integer AS wiek,
               CASE WHEN coalesce(p.opiekun_nii, p.opiekun_pesel) IS NOT NULL THEN p.opiekun_nii ELSE p.opiekun2_nii END
                   AS opiekun_nii,
               CASE WHEN coalesce(p.opiekun_nii, p.opiekun_pesel) IS NOT NULL THEN p.opiekun_pesel ELSE p.opiekun2_pesel END
                   AS opiekun_pesel,
               u.rodzaj_skier, u.rodzaj_swiadcz, u.typ_uzdrowiska, u.czy_samoobsluga, u.ocena_sprawnosci_ruch,
               u.srodek_ruchu, u.czy_przeciwwskazania, u.waga, u.wzrost, u.cisnienie_skurcz, u.cisnienie_rozkurcz,
               u.tetno, u.ms_typ_szkoly, u.ms_klasa,
               skier_tekst(s.id_skier, 'UZD') AS leczenie_uzdr,
               skier_tekst(s.id_skier, 'SWC') AS skora,
               skier_tekst(s.id_skier, 'SCP') AS szczepienia,
               skier_tekst(s.id_skier, 'UKR') AS uklad_krazenia,
               skier_tekst(s.id_skier, 'UMO') AS uklad_moczowy,
               skier_tekst(s.id_skier, 'UNE') AS uklad_nerwowy,
               skier_tekst(s.id_skier, 'UOD') AS uklad_oddechowy,
               skier_tekst(s.id_skier, 'URU') AS uklad_ruchu,
               skier_tekst(s.id_skier, 'UTR') AS uklad_trawienny,
               skier_tekst(s.id_skier, 'UZS') AS uzasadnienie,
               skier_tekst(s.id_skier, 'WMO') AS wynik_mocz,
               skier_tekst(s.id_skier, 'WEK') AS wynik_ekg,
               skier_tekst(s.id_skier, 'WIN') AS wynik_inne,
               skier_tekst(s.id_skier, 'WMF') AS wynik_morfologia,
               skier_tekst(s.id_skier, 'WOB') AS wynik_ob,
               skier_tekst(s.id_skier, 'WRK') AS wynik_rtg_klatki,
               skier_tekst(s.id_skier, 'WYW') AS wywiad
          FROM skierowanie s
          JOIN pacjent p ON p.id_pac = s.id_pac
          LEFT JOIN opieka o ON o.id_opi = s.id_opi
          LEFT JOIN skier_uzdr u ON u.id_skier = s.id_skier
         WHERE s.id_skier = :idskier)sql")
        .Link("idskier", Key{0});
    // A vaccination marked as deleted is still listed if this referral already links to it, so an
    // old referral keeps showing what was chosen. Ticked rows come first.
    Query(vaccinations_, R"sql(
        SELECT v.data_szczep, v.id_szczep, l.id_skier IS NOT NULL AS czy_wybrany,
               (r.nazwa || coalesce(' (' || d.nazwa || ')', ''))::varchar(300) AS nazwa
          FROM szczepienie v
          JOIN szczepienie_rodzaj r ON r.kod = v.kod_szczep
          LEFT JOIN wart_kodowa d ON d.slownik = 'NUMER_DAWKI' AND d.kod = v.nr_dawki
          LEFT JOIN skier_szczepienia l ON l.id_skier = :idskier AND l.id_szczep = v.id_szczep
         WHERE v.id_pac = :idpac AND (NOT v.czy_usuniete OR l.id_skier IS NOT NULL)
         ORDER BY czy_wybrany DESC, upper(r.nazwa), v.nr_dawki)sql")
        .Link("idskier", Key{0})
        .Link("idpac", Key{2});
    // Offers stays that ended no earlier than three years before the visit began: for a visit on
    // 10 May 2024, those with data_do from 10 May 2021. A stay already linked is listed whatever
    // its dates and even if deleted. One without data_do fails the comparison and so appears only
    // when linked. AND binds before OR here, so the conditions on deletion and date apply to
    // unlinked stays alone.
    Query(stays_, R"sql(
        SELECT y.data_od, y.data_do, y.id_pob_uzdr, y.nazwa, l.id_skier IS NOT NULL AS czy_wybrany
          FROM pobyty_uzdr y
          LEFT JOIN skier_pobyty_uzdr l ON l.id_skier = :idskier AND l.id_pob_uzdr = y.id_pob_uzdr
         WHERE y.id_pac = :idpac
           AND (l.id_skier IS NOT NULL
                OR NOT y.czy_usuniety
                   AND y.data_do >= (SELECT o.dt_od::date FROM opieka o WHERE o.id_opi = :idopi) - interval '3 years')
         ORDER BY czy_wybrany DESC, y.data_do DESC NULLS LAST, upper(y.nazwa))sql")
        .Link("idskier", Key{0})
        .Link("idopi", Key{1})
        .Link("idpac", Key{2});
    // The names in kTexts must match the aliases of the skier_tekst calls in the query above, and
    // each code must match the one read there.
    record = {
        .name = "Skierowanie do sanatorium",
        .texts = kTexts,
        .checkLists = {{&vaccinations_, "skier_szczepienia", "id_szczep"}, {&stays_, "skier_pobyty_uzdr", "id_pob_uzdr"}},
        .detailTable = "skier_uzdr",
        .detailColumns = kSpaColumns,
    };
    // The two kinds of referral offer different service codes. A service "S" chosen for treatment
    // has no button in the rehabilitation set, so it would stay stored while nothing looked
    // selected.
    Field("rodzaj_skier").onChange = [this] { Field("rodzaj_swiadcz") = Variant(); };
    // The aid belongs to "P" alone. Its control is disabled for other values, so an old entry
    // could not be cleared by hand.
    Field("ocena_sprawnosci_ruch").onChange = [this] {
        if (Field("ocena_sprawnosci_ruch") != "P")
            Field("srodek_ruchu") = Variant();
    };

    // In preview the templates button and the box for performed vaccinations are not built, so
    // performedBox_ stays null. AfterStart checks for that.
    const bool preview = Param() == 1;
    Action& templates = AddAction("Szablony tekstów standardowych", [this] {
                            TPF_Gabinet_FunDod::PickStandardTextIntoMemo("SKXXX", *justification_);
                        }).EnabledWhen([this] { return MayWrite(); });
    // Shared by the guardian, school and vaccination parts, which therefore appear and vanish
    // together.
    const auto child = [this] { return IsChild(); };

    SetContent(Column{
        GeneralPart(),
        Form{{"Rodzaj skierowania:",
              Radio{"rodzaj_skier", {{"Leczenie uzdrowiskowe", "L"}, {"Rehabilitacja uzdrowiskowa", "R"}}}.Columns(2)}},
        Group{"Dane opiekuna",
              Column{
                  Form{{"Imię i nazwisko:", FieldText{"opiekun_nii"}, "PESEL:", FieldText{"opiekun_pesel"}}},
                  Label{"Brak wymaganych danych opiekuna - uzupełnij je w kartotece pacjentów."}.VisibleWhen(
                      [this] { return Field("opiekun_nii").IsBlank() || Field("opiekun_pesel").IsBlank(); }),
              }}
            .VisibleWhen(child),
        Group{"Dane szkoły", Form{{"Rodzaj szkoły:", Lookup{"ms_typ_szkoly", "QOLT&MS_TYP_SZKOLY"}, "Klasa:",
                                    Number{"ms_klasa"}.Max(99).Width(3)}}}
            .VisibleWhen(child),
        Heading{"Rozpoznania"},
        DiagnosesPart(),
        Heading{"Uzasadnienie"},
        Row{Memo{"uzasadnienie"}.Lines(3).As(justification_).Stretch(),
            preview ? Element() : Element(Column{Button{templates}.Hint("Szablony tekstów standardowych"), Spacer{}})},
        Column{
            Row{Heading{"Szczepienia ochronne"},
                preview ? Element()
                        : Element(Check{"Tylko wykonane"}
                                      .As(performedBox_)
                                      .OnChange([this] { ShowPerformedOnly(performedBox_->Value().AsBool()); }))},
            CheckListPart(vaccinations_, {{"nazwa", 40, "Nazwa"}, {"data_szczep", 12, "Data wykonania"}}, "szczepienia"),
        }
            .VisibleWhen(child),
        Heading{"Wywiad"},
        Memo{"wywiad"}.Lines(3).Named("mlWywiad"),
        Label{[this] {
            // Any value other than "R", a blank one included, gives the caption for treatment.
            // Proposal and ValidateKind draw the line in the same place.
            return QString(Field("rodzaj_skier") == "R" ? "<B>Przebyte rehabilitacje uzdrowiskowe w ciągu ostatnich 3 lat</B>"
                                                         : "<B>Przebyte leczenie uzdrowiskowe w ciągu ostatnich 3 lat</B>");
        }},
        CheckListPart(stays_, {{"data_od", 10, "Od"}, {"data_do", 10, "Do"}, {"nazwa", 40, "Nazwa"}}, "leczenie_uzdr"),
        Examination(),
        Group{"Aktualne wyniki badań",
              Form{
                  {"OB:", Text{"wynik_ob"}},
                  {"Morfologia krwi:", Text{"wynik_morfologia"}},
                  {"Badanie moczu:", Text{"wynik_mocz"}},
                  {"RTG klatki piersiowej:", Text{"wynik_rtg_klatki"}},
                  {"EKG:", Text{"wynik_ekg"}},
                  {"Inne:", Text{"wynik_inne"}},
              }},
        Proposal(),
    });
}

// Lays out the measurements, one memo for each body system and the patient's mobility. The memos
// come from a local helper that pairs each with a menu of ready phrases.
Element TfSkierowanieSanatorium::Examination()
{
    const bool preview = Param() == 1;
    // Makes one form line and registers an action for each phrase. Preview still registers the
    // actions but leaves out the menu button.
    const auto system = [this, preview](const QString& caption, const QString& field, const QStringList& items) {
        std::vector<Action*> menu;
        // Field and phrase are captured by copy, because the action runs long after the loop
        // variable and the helper's parameters are gone.
        for (const QString& item : items)
            menu.push_back(&AddAction(item, [this, field, item] {
                                 Master().Edit();
                                 // A phrase is added after the existing text with a space and does
                                 // not replace it. Picking "wydolny" in an empty memo gives
                                 // "wydolny"; picking "niewydolny" next gives "wydolny
                                 // niewydolny".
                                 const QString text = Field(field).AsString();
                                 Field(field) = text.isEmpty() ? item : text + " " + item;
                             }).EnabledWhen([this] { return IsEditable(); }));
        return FormLine{caption, Row{Memo{field}.Lines(2).Stretch(),
                                     preview ? Element() : Element(Button{"...", menu}.Hint("Teksty standardowe"))}};
    };
    const QStringList healthy = {"bez zmian chorobowych"};
    const QStringList capacity = {"wydolny", "niewydolny"};
    return Group{"Badania przedmiotowe",
                 Column{
                     Form{{"Waga:", Number{"waga"}.Decimals(1).Max(999).Width(6), "Wzrost:",
                           Number{"wzrost"}.Max(250).Width(5), "RR:",
                           Row{Number{"cisnienie_skurcz"}.Max(400).Width(4), "/", Number{"cisnienie_rozkurcz"}.Max(300).Width(4)},
                           "Tętno:", Row{Number{"tetno"}.Max(300).Width(4), "/ min."}}},
                     Form{
                         system("Skóra i węzły chłonne obwodowe:", "skora", healthy),
                         system("Układ oddechowy z oceną wydolności:", "uklad_oddechowy", capacity),
                         system("Układ krążenia z oceną wydolności wg NYHA:", "uklad_krazenia", capacity),
                         system("Układ trawienny:", "uklad_trawienny", healthy),
                         system("Układ moczowo-płciowy z oceną wydolności nerek:", "uklad_moczowy", capacity),
                         system("Układ ruchu:", "uklad_ruchu", {"całkowicie samodzielny i zdolny do samoobsługi"}),
                         system("Układ nerwowy, narządy zmysłu:", "uklad_nerwowy", healthy),
                     },
                     Check{"czy_samoobsluga", "Zdolny do samoobsługi"},
                     Row{Radio{"ocena_sprawnosci_ruch",
                               {{"Samodzielnie poruszający się", "S"}, {"Poruszający się przy pomocy:", "P"}}}
                             .Columns(2),
                         Suggest{"srodek_ruchu", "POMOC_RUCHOWA"}.EnabledWhen(
                             [this] { return Field("ocena_sprawnosci_ruch") == "P"; })},
                     Check{"czy_przeciwwskazania",
                           "Przeciwwskazania do zabiegów z udziałem naturalnych surowców leczniczych"},
                 }};
}

// Two radio groups are bound to the one field rodzaj_swiadcz, and their opposite conditions show
// one of them at a time. They carry different names so that ValidateKind can point to the visible
// one. Note that "R" is a value of both rodzaj_skier and rodzaj_swiadcz, with a different meaning
// in each.
Element TfSkierowanieSanatorium::Proposal()
{
    return Column{Label{[this] {
                      return QString(Field("rodzaj_skier") == "R"
                                         ? "<B>Proponowane miejsce i rodzaj rehabilitacji uzdrowiskowej</B>"
                                         : "<B>Proponowane miejsce i rodzaj leczenia uzdrowiskowego</B>");
                  }},
                 Form{
                     {"Uzdrowisko:", Radio{"typ_uzdrowiska",
                                           {{"Nadmorskie", "M"}, {"Nizinne", "N"}, {"Podgórskie", "P"}, {"Górskie", "G"}}}
                                         .Columns(4)
                                         .Named("rgUzdrowisko")},
                     {"Rodzaj świadczenia:",
                      Column{
                          Radio{"rodzaj_swiadcz",
                                {{"Uzdrowiskowe leczenie szpitalne", "S"},
                                 {"Uzdrowiskowe leczenie sanatoryjne", "N"},
                                 {"Uzdrowiskowe leczenie ambulatoryjne", "P"}}}
                              .Vertical()
                              .Named("rgLeczenie")
                              .VisibleWhen([this] { return Field("rodzaj_skier") != "R"; }),
                          Radio{"rodzaj_swiadcz",
                                {{"Uzdrowiskowa rehabilitacja w sanatorium uzdrowiskowym", "E"},
                                 {"Uzdrowiskowa rehabilitacja w szpitalu uzdrowiskowym", "R"}}}
                              .Vertical()
                              .Named("rgRehabilitacja")
                              .VisibleWhen([this] { return Field("rodzaj_skier") == "R"; }),
                      }},
                 }};
}

// An unknown age counts as adult, which hides the child's parts. At 17 the patient is a child, at
// 18 no longer.
bool TfSkierowanieSanatorium::IsChild() const
{
    return !Field("wiek").IsNull() && Field("wiek").AsInt() < 18;
}

// Chooses the first state of the vaccination filter. With one dated and one undated row, the
// filter goes on if the undated one is not ticked. If it is ticked, the filter stays off, as it
// would hide a chosen row. With no dated rows it also stays off, since the list would look empty.
void TfSkierowanieSanatorium::AfterStart()
{
    // Vaccinations with a date only, unless one without a date is already listed.
    bool undatedListed = false;
    bool anyPerformed = false;
    for (const DataRow row : vaccinations_) {
        undatedListed |= row["czy_wybrany"].AsBool() && row["data_szczep"].IsNull();
        anyPerformed |= !row["data_szczep"].IsNull();
    }
    // For a child's new referral this agrees with NewDataDefaults, which ticks the dated rows and
    // leaves no undated one ticked.
    performedOnly_ = anyPerformed && !undatedListed;
    if (performedBox_)
        performedBox_->SetValue(performedOnly_);
    if (performedOnly_)
        vaccinations_.SetFilter([](const DataRow& row) { return !row["data_szczep"].IsNull(); });
}

// Switches between dated vaccinations and the whole list. Turning the filter on also changes data:
// undated rows lose their ticks.
void TfSkierowanieSanatorium::ShowPerformedOnly(bool performedOnly)
{
    performedOnly_ = performedOnly;
    if (performedOnly) {
        // The ticks are cleared before the filter is set, while the undated rows can still be
        // reached. Otherwise a row out of sight could stay ticked and be taken as chosen.
        for (int index = 0; index < vaccinations_.RecordCount(); ++index) {
            vaccinations_.MoveTo(index);
            if (vaccinations_["czy_wybrany"].AsBool() && vaccinations_["data_szczep"].IsNull()) {
                vaccinations_.Edit();
                vaccinations_["czy_wybrany"] = false;
                vaccinations_.Post();
            }
        }
        vaccinations_.SetFilter([](const DataRow& row) { return !row["data_szczep"].IsNull(); });
    } else {
        // An empty predicate shows all rows again. Ticks cleared earlier are not brought back.
        vaccinations_.SetFilter(Dataset::Predicate());
    }
}

// Fills a new referral in two stages: fixed choices and the main diagnosis first, then facts found
// through the visit. The part for children comes last because it depends on the age read here.
void TfSkierowanieSanatorium::NewDataDefaults()
{
    TfSkierowanieBase::NewDataDefaults();
    Field("rodzaj_skier") = "L";
    // The service is left empty on purpose of the check in ValidateKind: the doctor has to choose
    // one before the referral passes.
    Field("rodzaj_swiadcz") = Variant();
    Diagnoses().SelectVisitMainDiagnosis(GetVisitId());
    Field("czy_samoobsluga") = true;
    Field("ocena_sprawnosci_ruch") = "S";
    // The age and guardian expressions repeat those in Build's query, so a change to either rule
    // belongs in both. Weight and height come from the patient's latest measurement by date, while
    // pressure and pulse belong to this visit. The left joins let a patient without measurements
    // or a matching declaration still return a row, with nulls in those columns.
    const auto facts = db::FirstRow(R"sql(
        SELECT p.data_ur, extract(year FROM age(o.dt_od, p.data_ur))::integer AS wiek,
               CASE WHEN coalesce(p.opiekun_nii, p.opiekun_pesel) IS NOT NULL THEN p.opiekun_nii ELSE p.opiekun2_nii END
                   AS opiekun_nii,
               CASE WHEN coalesce(p.opiekun_nii, p.opiekun_pesel) IS NOT NULL THEN p.opiekun_pesel ELSE p.opiekun2_pesel END
                   AS opiekun_pesel,
               a.waga, a.wzrost, w.cisnienie_skurcz, w.cisnienie_rozkurcz, w.tetno, d.ms_typ_szkoly, d.ms_klasa
          FROM opieka o
          JOIN pacjent p ON p.id_pac = o.id_pac
          LEFT JOIN LATERAL (SELECT waga, wzrost FROM wyniki_antropometria
                              WHERE id_pac = o.id_pac ORDER BY data DESC LIMIT 1) a ON true
          LEFT JOIN wyniki_wizyta w ON w.id_opi = o.id_opi
          LEFT JOIN LATERAL (SELECT ms_typ_szkoly, ms_klasa FROM poz_deklaracja
                              WHERE id_pac_podop = o.id_pac AND nr_inst_rum = :1 AND typ_dekl = 'S' AND st_deklar = '0'
                              LIMIT 1) d ON true
         WHERE o.id_opi = :0)sql",
                                    GetVisitId(), GetInstallationNumber());
    // Without a visit row, the fixed defaults above are all that is set.
    if (!facts)
        return;
    const db::Row& row = *facts;
    // The age has to be copied before IsChild is called, because that method reads the field and
    // takes null for an adult.
    for (const char* column : {"data_ur", "wiek", "waga", "wzrost", "cisnienie_skurcz", "cisnienie_rozkurcz", "tetno"})
        Field(column) = row[column];
    if (!IsChild())
        return;
    // Adults skip these values, since the parts that show them are hidden for adults.
    for (const char* column : {"opiekun_nii", "opiekun_pesel", "ms_typ_szkoly", "ms_klasa"})
        Field(column) = row[column];
    bool anyTicked = false;
    // Ticks each vaccination that has a date, so a child's referral starts with all performed ones
    // chosen. Two dated rows and one undated give two ticks, and the filter then hides the third
    // row.
    for (int index = 0; index < vaccinations_.RecordCount(); ++index) {
        vaccinations_.MoveTo(index);
        if (vaccinations_["data_szczep"].IsNull())
            continue;
        vaccinations_.Edit();
        vaccinations_["czy_wybrany"] = true;
        vaccinations_.Post();
        anyTicked = true;
    }
    // If nothing has a date, the filter is left off and the undated rows remain visible.
    if (anyTicked)
        ShowPerformedOnly(true);
}

// Checks the diagnoses, the two required texts and the two choices that have no default, the spa
// type and the service.
void TfSkierowanieSanatorium::ValidateKind()
{
    if (const auto refusal = Diagnoses().ValidateDiagnoses())
        Refuse(true, TfrmSkierRozpoznania::kGridName, *refusal);
    Require("uzasadnienie", "Brak uzasadnienia skierowania.");
    Require("wywiad", "Brak wywiadu.");
    Refuse(Field("typ_uzdrowiska").IsBlank(), "rgUzdrowisko", "Brak rodzaju uzdrowiska.");
    // The message is tied to the radio group shown for the current kind. The other group is
    // hidden, so pointing to it would lead the doctor nowhere.
    Refuse(Field("rodzaj_swiadcz").IsBlank(), Field("rodzaj_skier") == "R" ? "rgRehabilitacja" : "rgLeczenie",
           "Brak rodzaju świadczenia.");
}

std::unique_ptr<TqrRapBaseClear> TfSkierowanieSanatorium::CreatePrintout(PrintFormat format)
{
    // This referral is laid out for A4 alone; any other format gives a null pointer, which the
    // caller has to expect.
    return format == PrintFormat::A4 ? std::make_unique<TrSkierowanieSanatorium>(GetReferralId()) : nullptr;
}
