#include "office/forms/records/nursing/nursing_card.h"

#include "core/message_box.h"
#include "data/db.h"
#include "data/dictionaries/registry.h"
#include "dictionaries/controls/words.h"
#include "office/prints/records/card_answers.h"
#include "platform/ui/grid/grid.h"
#include "platform/values/clock.h"
#include "platform/values/format.h"

#include <QJsonArray>
#include <QLayout>
#include <QJsonDocument>
#include <QJsonObject>

using namespace ui;

namespace {

constexpr int kEntriesPage = 8;
constexpr int kHomePage = 3;

/// What the card keeps of the patient's medical data, and the columns of pac_dane_med that it writes back.
const std::pair<const char*, const char*> kMirrored[] = {
    {"stan_zdr_czy_hbs", "nosic_wzw"},
    {"stan_zdr_chor_przeb", "przebyte_choroby"},
    {"stan_zdr_uczulenia", "uczulenia"},
    {"stan_zdr_urazy", "urazy"},
    {"stan_zdr_czy_uzal_alkohol", "uzal_alkohol"},
    {"stan_zdr_uzal_inne", "uzal_inne"},
    {"stan_zdr_czy_uzal_kawa", "uzal_kawa"},
    {"stan_zdr_czy_uzal_leki", "uzal_leki"},
    {"stan_zdr_czy_uzal_narkotyki", "uzal_narkotyki"},
    {"stan_zdr_czy_uzal_papierosy", "uzal_papierosy"},
};

QString Lines(const DataRow& row, const char* name, const char* address, const char* phone)
{
    QString text = row[name].AsString();
    if (!row[address].IsBlank())
        text += "\r\n" + row[address].AsString();
    if (!row[phone].IsBlank())
        text += "\r\ntel.: " + row[phone].AsString();
    return text;
}

QString PatientText(const DataRow& row)
{
    QString text = Format("%s (%s)\r\nData ur.: %s\r\nPESEL: %s\r\nAdres: %s", row["pac_nii"].AsString(),
                          row["pac_plec"].AsString(), row["pac_data_ur"].AsDate(), row["pac_pesel"].AsString(),
                          row["pac_adres"].AsString());
    if (!row["nr_dokumentu_ue"].IsBlank())
        text += "\r\nNr dokumentu UE: " + row["nr_dokumentu_ue"].AsString();
    else if (!row["pac_nr_karty"].IsBlank())
        text += "\r\nNr karty ubezpieczenia zdrowotnego: " + row["pac_nr_karty"].AsString();
    return text;
}

const char* const kDiseaseTitles[] = {"Choroby zasadnicze", "Choroby współistniejące", "Przebyte choroby"};

} // namespace

void TfKartaOpiekiPiel::Build()
{
    SetCaption("Indywidualna karta opieki pielęgniarskiej");
    Query(R"sql(
        SELECT k.*,
               NOT k.stan_zdr_czy_zdrowy AS stan_zdr_czy_chory,
               NOT k.war_byt_czy_suche AS war_byt_czy_wilgotne,
               NOT k.war_byt_czy_widne AS war_byt_czy_ciemne,
               NOT k.war_byt_czy_sloneczne AS war_byt_czy_niesloneczne,
               NOT k.war_byt_czy_toaleta_dom AS war_byt_czy_toaleta_poza_domem,
               NOT k.war_byt_czy_wodociag AS war_byt_czy_studnia,
               NOT k.war_byt_czy_kuchnia_weglowa AS war_byt_czy_kuchnia_gazowa,
               NOT k.war_byt_czy_centralne_ogrz AS war_byt_czy_piec,
               NOT k.kontakt_czy_latwy AS kontakt_czy_ograniczony,
               NOT k.kontakt_czy_logiczny AS kontakt_czy_nielogiczny,
               NOT k.pamiec_czy_bez_zaburzen AS pamiec_czy_trudnosci_zapam,
               NOT k.kaszel_czy_suchy AS kaszel_czy_wilgotny,
               NOT k.kaszel_czy_staly AS kaszel_czy_napadowy,
               NOT k.dusznosc_czy_spoczynkowa AS dusznosc_czy_wysilkowa,
               NOT k.tetno_czy_prawidlowe AS tetno_czy_zaburzenia,
               NOT k.obrzeki_czy_uogolnione AS obrzeki_czy_miejscowe,
               NOT k.obrzeki_czy_stale AS obrzeki_czy_okresowe,
               NOT k.mies_czy_regularna AS mies_czy_nieregularna,
               NOT k.mies_czy_bolesna AS mies_czy_niebolesna,
               NOT k.stawy_czy_pelna_ruchomosc AS stawy_czy_ograniczona_ruchomosc,
               NOT k.skora_czy_czysta AS skora_czy_brudna,
               NOT k.skora_czy_sucha AS skora_czy_wilgotna,
               p.data_ur AS pac_data_ur, p.pesel AS pac_pesel, p.plec AS pac_plec,
               CAST(concat_ws(' ', p.nazwisko, p.imie_1, p.imie_2) AS varchar(142)) AS pac_nii,
               CAST(adres_as_string(p.ulica, p.nr_domu, p.nr_lokalu, p.kod_poczt, p.miasto) AS varchar(160)) AS pac_adres,
               CAST(100 * p.nr_karty_ubezp + COALESCE(p.nr_dupl_karty_ub, 0) AS varchar(12)) AS pac_nr_karty,
               l.telefon AS lekarz_telefon, CAST(concat_ws(' ', l.nazwisko, l.imie) AS varchar(53)) AS lekarz_nii,
               CAST(adres_as_string(l.ulica, l.nr_domu, NULL, l.kod_poczt, l.miasto) AS varchar(100)) AS lekarz_adres,
               n.telefon AS piel_telefon, CAST(concat_ws(' ', n.nazwisko, n.imie) AS varchar(53)) AS piel_nii,
               CAST(adres_as_string(n.ulica, n.nr_domu, NULL, n.kod_poczt, n.miasto) AS varchar(100)) AS piel_adres,
               i.nazwa AS opiekun_nazwa_inst, i.ofic_tel AS opiekun_telefon_inst,
               CAST(adres_as_string(i.adr_ulica_nr, NULL, NULL, i.adr_kod_poczt, i.adr_miejsc) AS varchar(135))
                   AS opiekun_adres_inst,
               CAST(NULL AS date) AS stan_zdr_data_pomiaru_antrop
          FROM karta_opieki_piel k
          JOIN pacjent p ON p.id_pac = k.id_pac
          JOIN lekarz l ON l.id_lekarza = k.id_lekarza_poz
          JOIN lekarz n ON n.id_lekarza = k.id_pielegniarki_poz
          LEFT JOIN instytucja i ON i.id_inst = k.opiekun_id_inst
         WHERE k.id_karty = :idkarty)sql")
        .Table("karta_opieki_piel")
        .Link("idkarty", Key{0})
        .Id("id_karty", "sysdbsequence")
        .UpdateByKey("id_karty");
    for (int role = 0; role < 2; ++role)
        Query(diseases_[role], R"sql(
            SELECT c.klasyf_ch, c.kod_ch, CAST(k.nazwa AS varchar(254)) AS nazwa,
                   EXISTS (SELECT 1 FROM karta_opieki_piel_rozp r
                            WHERE r.id_karty = :idkarty AND r.klasyf_ch = c.klasyf_ch AND r.kod_ch = c.kod_ch
                              AND r.znacz_chor = :role) AS czy_wybrane
              FROM (SELECT klasyf_ch, kod_ch FROM karta_opieki_piel_rozp WHERE id_karty = :idkarty AND znacz_chor = :role
                    UNION
                    SELECT klasyf_ch, kod_ch FROM chor_przewl WHERE id_pac = :idpac AND data_do IS NULL) c
              JOIN kod_choroby k ON k.klasyf_ch = c.klasyf_ch AND k.kod_ch = c.kod_ch
             ORDER BY czy_wybrane DESC, c.kod_ch)sql")
            .Link("idkarty", "id_karty")
            .Link("idpac", Key{2});
    Query(diseases_[2], R"sql(
        SELECT c.klasyf_ch, c.kod_ch, CAST(k.nazwa AS varchar(254)) AS nazwa,
               EXISTS (SELECT 1 FROM karta_opieki_piel_rozp r
                        WHERE r.id_karty = :idkarty AND r.klasyf_ch = c.klasyf_ch AND r.kod_ch = c.kod_ch
                          AND r.znacz_chor = 'PRZ') AS czy_wybrane
          FROM (SELECT klasyf_ch, kod_ch FROM karta_opieki_piel_rozp WHERE id_karty = :idkarty AND znacz_chor = 'PRZ'
                UNION
                SELECT r.klasyf_ch, r.kod_ch FROM opieka o JOIN chor_rozp r ON r.id_opi = o.id_opi
                 WHERE o.id_pac = :idpac AND o.czy_aktualna AND r.id_elecz = 'ROKON'
                UNION
                SELECT klasyf_ch, kod_ch FROM chor_przewl WHERE id_pac = :idpac) c
          JOIN kod_choroby k ON k.klasyf_ch = c.klasyf_ch AND k.kod_ch = c.kod_ch
         ORDER BY czy_wybrane DESC, c.kod_ch)sql")
        .Link("idkarty", "id_karty")
        .Link("idpac", Key{2});
    diseases_[0].SetParam("role", "ZAS");
    diseases_[1].SetParam("role", "DOD");
    // The latest constant line of each drug from the last three months, from the patient's own prescriptions.
    Query(drugs_, R"sql(
        SELECT l.id_wpisu, l.podanie_czas, l.podanie_sposob,
               EXISTS (SELECT 1 FROM karta_opieki_piel_leki c WHERE c.id_karty = :idkarty AND c.id_wpisu = l.id_wpisu)
                   AS czy_wybrane,
               CAST(concat_ws(' ', d.nazwa, d.postac, d.dawka) AS varchar(632)) AS nazwa,
               CAST(concat_ws(', ', dawkowanie_as_string(l.dawkowanie_czestosc, l.dawkowanie_ilosc,
                                                         l.dawkowanie_jednostka),
                              nullif(l.podanie_sposob, ''), nullif(l.podanie_czas, '')) AS varchar(110)) AS opis
          FROM recepta_leki l JOIN lek d ON d.id_leku = l.id_leku
         WHERE l.id_wpisu IN (SELECT max(rl.id_wpisu)
                                FROM recepta r JOIN recepta_leki rl ON rl.id_recepty = r.id_recepty
                               WHERE r.id_pac = :idpac AND rl.czy_lek_staly
                                 AND r.dt_wyst >= localtimestamp - interval '3 months'
                               GROUP BY rl.id_leku
                              UNION
                              SELECT id_wpisu FROM karta_opieki_piel_leki WHERE id_karty = :idkarty)
         ORDER BY czy_wybrane DESC, upper(d.nazwa), d.postac, d.dawka)sql")
        .Link("idkarty", "id_karty")
        .Link("idpac", Key{2});
    Query(persons_, R"sql(
        SELECT nazwisko, data_ur, stopien_pokrew FROM karta_opieki_piel_osoby WHERE id_karty = :idkarty
         ORDER BY upper(nazwisko))sql")
        .Link("idkarty", "id_karty");
    Query(entries_, R"sql(
        SELECT id_karty, id_opi, data_wpisu, opis FROM karta_opieki_piel_wpis
         WHERE id_karty = :idkarty AND NOT czy_usuniety ORDER BY data_wpisu DESC)sql")
        .Link("idkarty", "id_karty", "id_karty")
        .Table("karta_opieki_piel_wpis")
        .UpdateByKey("id_karty;id_opi");

    dsetMain.AddCalculated("dane_pacjenta", FieldType::Memo, [](const DataRow& row) -> Variant {
        return PatientText(row);
    });
    dsetMain.AddCalculated("dane_instytucji", FieldType::Memo, [](const DataRow& row) -> Variant {
        return Lines(row, "opiekun_nazwa_inst", "opiekun_adres_inst", "opiekun_telefon_inst");
    });
    dsetMain.AddCalculated("dane_lekarza", FieldType::Memo, [](const DataRow& row) -> Variant {
        return Lines(row, "lekarz_nii", "lekarz_adres", "lekarz_telefon");
    });
    dsetMain.AddCalculated("dane_pielegniarki", FieldType::Memo, [](const DataRow& row) -> Variant {
        return Lines(row, "piel_nii", "piel_adres", "piel_telefon");
    });

    datamgrMain.refreshAfterAccept = false;
    datamgrMain.onApplyDSet = [this](Dataset& dataset) {
        // The lists are written whole by WriteBack.
        if (&dataset == &entries_ || &dataset == &dsetMain)
            datamgrMain.DoApplyDSet(dataset);
    };
    datamgrMain.onApplyData = [this] { datamgrMain.Atomically([this] { WriteBack(); }); };
    for (Dataset* detail : {static_cast<Dataset*>(&diseases_[0]), static_cast<Dataset*>(&diseases_[1]),
                            static_cast<Dataset*>(&diseases_[2]), static_cast<Dataset*>(&drugs_),
                            static_cast<Dataset*>(&persons_), static_cast<Dataset*>(&entries_)}) {
        detail->beforeInsert = [this] { SlaveAutoEdit(); };
        detail->beforeEdit = [this] { SlaveAutoEdit(); };
        detail->beforeDelete = [this] { SlaveAutoEdit(); };
    }
    SetUpRules();
    ActAccept.caption = "Zatwierdź";
    ActExit.caption = "Wyjście";

    std::vector<BarItem> bar{{"Dane świadczeniobiorcy"}};
    Elements pages{FirstPage()};
    for (size_t i = 0; i < nursing_card::AnswerPages().size(); ++i) {
        bar.push_back({nursing_card::AnswerPages()[i].barCaption});
        // Some 250 controls: each page is built when it first comes into sight.
        pages.push_back(Embedded{[this, i](QWidget& host) {
            host.layout()->addWidget(BuildPart(AnswerPage(static_cast<int>(i))));
        }});
    }
    bar.push_back({"Świadczenia"});
    pages.push_back(EntriesPage());
    SetContent(Row{
        ButtonBar{Qt::Vertical, bar, [this](int index) { page_ = index; }}.As(bar_),
        Pages{[this] { return page_; }, pages}.Stretch(),
    });
    SetPreferredSize(1100, 720);
}

Element TfKartaOpiekiPiel::Control(const CardAnswer& answer)
{
    const auto dependent = [this, &answer](auto word) {
        if (!answer.enabledBy)
            return Element(word);
        const QString flag = answer.enabledBy;
        const bool inverted = answer.inverted;
        return Element(word.EnabledWhen([this, flag, inverted] { return Field(flag).AsBool() != inverted; }));
    };
    switch (answer.kind) {
    case AnswerKind::Tick:
        return Check{answer.column, answer.caption};
    case AnswerKind::Pair:
        return Row{Check{answer.column, answer.caption}, Check{answer.secondField, answer.secondCaption}};
    case AnswerKind::Letters: {
        Elements boxes;
        for (const LetterChoice& choice : answer.letters)
            boxes.push_back(Check{answer.column, choice.caption}.Values(choice.letter, {}));
        return Row{boxes};
    }
    case AnswerKind::Text:
        return dependent(Text{answer.column});
    case AnswerKind::Memo:
        return Memo{answer.column}.Lines(3).Stretch();
    case AnswerKind::Number:
        return dependent(Number{answer.column}.Decimals(answer.decimals).Width(6));
    case AnswerKind::Date:
        break;
    }
    return dependent(Date{answer.column});
}

Element TfKartaOpiekiPiel::AnswerPage(int index)
{
    const CardPage& page = nursing_card::AnswerPages()[size_t(index)];
    Elements groups;
    for (const AnswerGroup& group : page.groups) {
        std::vector<FormLine> lines;
        // A line without a heading goes on under the answers of the line above.
        const bool headed = std::any_of(group.questions.begin(), group.questions.end(),
                                        [](const Question& question) { return *question.heading != 0; });
        for (const Question& question : group.questions) {
            Elements cells;
            for (const CardAnswer& answer : question.answers) {
                if (*answer.caption && answer.kind != AnswerKind::Tick && answer.kind != AnswerKind::Pair)
                    cells.push_back(Label{answer.caption});
                cells.push_back(Control(answer));
            }
            const bool wide = std::any_of(question.answers.begin(), question.answers.end(),
                                          [](const CardAnswer& answer) { return answer.kind == AnswerKind::Memo; });
            if (!wide)
                cells.push_back(Spacer{});
            const Element row = Row{cells};
            lines.push_back(headed ? FormLine{question.heading, row} : FormLine{row});
        }
        groups.push_back(Group{group.title, Form{lines}});
    }
    // The lists that stand beside the answers of their page.
    if (index == 0) {
        groups.insert(groups.begin() + 2, Row{Form{{"Data pomiaru:", Date{"stan_zdr_data_pomiaru_antrop"}.ReadOnly()}},
                                              Spacer{}});
        groups.push_back(DiseaseList(0));
        groups.push_back(DiseaseList(1));
    } else if (index == 1) {
        groups.push_back(DiseaseList(2));
        groups.push_back(Group{
            "Przyjmowane leki",
            Row{Column{Label{"Z ostatnich 3 miesięcy historii leków stałych:"},
                       Grid{Col{"czy_wybrane", 3, "", Tick{}}.Editable(), {"nazwa", 40, "Nazwa"},
                            {"opis", 30, "Dawkowanie i podanie"}}
                           .Source(drugs_.source)
                           .PostAtOnce()
                           .WhenEmpty("Brak leków stałych.")}
                    .Stretch(),
                Fields{{"Inne:", Memo{"stan_zdr_leki_stale"}.Lines(3)}}.Stretch()}});
    } else if (index == 2) {
        groups.insert(groups.begin() + 1,
                      Group{"Osoby współzamieszkujące",
                            Column{Form{{"Liczba:", Row{Number{"war_byt_liczba_osob"}.Width(4), Spacer{}}}},
                                   Grid{Col{"nazwisko", 30, "Nazwisko i imię"}.Editor(
                                            ButtonText{"nazwisko", [this] { ChooseHousemate(); }}),
                                        Col{"data_ur", 12, "Data ur."}.Editable(),
                                        Col{"stopien_pokrew", 20, "Stopień pokrewieństwa"}.Editable()}
                                       .Source(persons_.source)
                                       .PostAtOnce()
                                       .WhenEmpty("Brak osób współzamieszkujących.")}});
    }
    return Scroll{Column{groups}};
}

Element TfKartaOpiekiPiel::DiseaseList(int role)
{
    Action& add = AddAction("Dodaj ze słownika...", [this, role] {
        AddDiseaseTo(role == 0 ? "stan_zdr_chor_zas" : role == 1 ? "stan_zdr_chor_wspol" : "stan_zdr_chor_przeb");
    });
    add.Icon("list-add").EnabledWhen([this] { return Allows(Op::Edit); });
    const char* memo = role == 0 ? "stan_zdr_chor_zas" : role == 1 ? "stan_zdr_chor_wspol" : "stan_zdr_chor_przeb";
    return Group{kDiseaseTitles[role],
                 Row{Column{Label{role == 2 ? "Z historii rozpoznań:" : "Z chorób przewlekłych:"},
                            Grid{Col{"czy_wybrane", 3, "", Tick{}}.Editable(), {"kod_ch", 8, "Kod"}, {"nazwa", 40, "Nazwa"}}
                                .Source(diseases_[size_t(role)].source)
                                .PostAtOnce()
                                .WhenEmpty("Brak chorób do wyboru.")}
                         .Stretch(),
                     Fields{{"Inne:", Row{Memo{memo}.Lines(3).Stretch(),
                                          role == 2 ? Element(Spacer{}) : Element(Button{add}.IconOnly())}}}
                         .Stretch()}};
}

Element TfKartaOpiekiPiel::FirstPage()
{
    Action& carer = AddAction(". . .", [this] { ChooseCarer(); });
    carer.Hint("Wybierz z kartoteki...").EnabledWhen([this] { return Allows(Op::Edit); });
    Action& institution = AddAction(". . .", [this] { ChooseInstitution(); });
    institution.Hint("Wybierz ze słownika...").EnabledWhen([this] { return Allows(Op::Edit); });
    Action& clear = AddAction("Wyczyść", [this] { Field("opiekun_id_inst") = Variant::Null(); });
    clear.Icon("edit-clear").EnabledWhen([this] { return Allows(Op::Edit) && !Field("opiekun_id_inst").IsNull(); });
    const auto& first = nursing_card::FirstPageAnswers();
    Elements basis;
    for (size_t i = 0; i < 5; ++i)
        basis.push_back(Control(first[i]));
    return Column{
        Group{"Podstawa ubezpieczenia", Row{basis}},
        Control(first[5]),
        Group{"Osoba bezpośrednio opiekująca się świadczeniobiorcą",
              Form{
                  {"Nazwisko i imię:", Row{Text{"opiekun_nii"}.Stretch(), Button{carer}}},
                  {"Telefon:", Text{"opiekun_telefon"}, "Stopień pokrewieństwa:", Text{"opiekun_stopien_pokrew"}},
              }},
        Row{Fields{{"Pacjent", Memo{"dane_pacjenta"}.ReadOnly().Lines(5)}}.Stretch(),
            Fields{{"Instytucja opiekująca się świadczeniobiorcą",
                    Row{Memo{"dane_instytucji"}
                            .ReadOnly()
                            .Lines(5)
                            .OnKey([&institution](QKeyEvent& key) {
                                return key.key() == Qt::Key_F2 && institution.Execute();
                            })
                            .Stretch(),
                        Column{Button{institution}, Button{clear}.IconOnly(), Spacer{}}}}}
                .Stretch()},
        Row{Fields{{"Lekarz POZ", Memo{"dane_lekarza"}.ReadOnly().Lines(3)}}.Stretch(),
            Fields{{"Pielęgniarka POZ", Memo{"dane_pielegniarki"}.ReadOnly().Lines(3)}}.Stretch()},
        Spacer{},
    };
}

Element TfKartaOpiekiPiel::EntriesPage()
{
    return Split{
        Fields{{"Data:", Grid{{"data_wpisu", 16, "Data"}}.Source(entries_.source).NoTitles().WhenEmpty("Brak wpisów.")}},
        Fields{{"Opis:", Memo{"opis"}.Source(entries_.source).ReadOnlyWhen([this] { return !EntryIsOwn(); })}}
            .Stretch(3),
    };
}

Element TfKartaOpiekiPiel::StandardButtons()
{
    return Row{Spacer{}, Button{ActAccept}.Primary().Default(), Button{ActExit}.Cancels()};
}

/// The pairs, the answers that exclude each other, and those that depend on a flag.
void TfKartaOpiekiPiel::SetUpRules()
{
    const auto quietly = [this](const std::function<void()>& work) {
        if (quiet_)
            return false;
        quiet_ = true;
        try {
            work();
        } catch (...) {
            quiet_ = false;
            throw;
        }
        quiet_ = false;
        return true;
    };
    std::map<QString, std::vector<QString>> dependents;
    std::map<QString, bool> inverted;
    for (const CardAnswer* answer : nursing_card::AllAnswers()) {
        if (answer->enabledBy) {
            dependents[answer->enabledBy].push_back(answer->column);
            inverted[answer->enabledBy] = answer->inverted;
        }
        if (answer->kind != AnswerKind::Pair)
            continue;
        const QString column = answer->column;
        const QString second = answer->secondField;
        const auto changed = [this, quietly, column, second](bool firstBox) {
            quietly([&] {
                ::Field& box = Field(firstBox ? column : second);
                ::Field& other = Field(firstBox ? second : column);
                if (box.AsBool()) {
                    other = false;
                } else if (!other.AsBool()) {
                    Field(column) = Variant::Null();
                    Field(second) = Variant::Null();
                }
            });
        };
        Field(column).onChange = [changed] { changed(true); };
        Field(second).onChange = [changed] { changed(false); };
    }
    for (const auto& [flag, columns] : dependents)
        Field(flag).onChange = [this, flag = flag, columns = columns, inverse = inverted[flag]] {
            if (Field(flag).AsBool() == inverse)
                for (const QString& column : columns)
                    Field(column).SetIfChanged(Variant::Null());
        };
    for (const nursing_card::Exclusion& exclusion : nursing_card::Exclusions()) {
        const auto bind = [this](const std::vector<const char*>& these, const std::vector<const char*>& those) {
            for (const char* field : these) {
                Event<void(::Field&)> previous = Field(field).onChange;
                Field(field).onChange = [this, previous, field, those](::Field& changed) {
                    previous(changed);
                    if (Field(field).AsBool())
                        for (const char* other : those)
                            Field(other).SetIfChanged(Variant::Null());
                };
            }
        };
        bind(exclusion.one, exclusion.other);
        bind(exclusion.other, exclusion.one);
    }
    for (const char* measured : {"stan_zdr_waga", "stan_zdr_wzrost"})
        Field(measured).onChange = [this] {
            if (!filling_)
                Field("stan_zdr_data_pomiaru_antrop").SetIfChanged(Variant::Null());
        };
    Field("opiekun_id_inst").onChange = [this] { InstitutionChanged(); };
    Field("war_byt_liczba_osob").onChange = [this] { HousematesCounted(); };
    for (int role = 0; role < 3; ++role)
        diseases_[size_t(role)]["czy_wybrane"].onChange = [this, role] { DiseaseTicked(role); };
}

void TfKartaOpiekiPiel::IntActInitiateExecute()
{
    ShowPage(page_); // the bar shows which page is open from the start
    if (CurrentVisit() == 0)
        SetOperations(Op::Refresh);
    if (!Allows(Op::Edit) && !Allows(Op::New)) {
        dsMain.autoEdit = false;
        for (Detail* detail : {&diseases_[0], &diseases_[1], &diseases_[2], &drugs_, &persons_, &entries_})
            detail->source.autoEdit = false;
    }
    ActAccept.VisibleWhen([this] { return Allows(Op::Edit) || Allows(Op::New); });
}

void TfKartaOpiekiPiel::AfterStart()
{
    const bool general = GetKeyValue(1).IsUnassigned() && (!IsInserting() || GetKeyValue(0).IsUnassigned());
    if (general && !(GetKeyValue(0).HasValue() && entries_.Active() && entries_.UpdateStatus() == RowStatus::Inserted))
        return;
    ShowPage(kEntriesPage);
    if (GetKeyValue(1).HasValue())
        entries_.Locate("id_opi", GetKeyValue(1));
}

void TfKartaOpiekiPiel::ActNewExecute()
{
    if (GetKeyValue(0).IsUnassigned())
        return TfABFDSetsDlg::ActNewExecute();
    datamgrMain.OpenData();
    AppendEntry();
    ShowPage(kEntriesPage);
}

/// From the patient's active declarations, medical data and latest measurement.
void TfKartaOpiekiPiel::InitNewRecord()
{
    const auto found = db::FirstRow(R"sql(
        SELECT p.data_ur AS pac_data_ur, p.pesel AS pac_pesel, p.plec AS pac_plec,
               CAST(concat_ws(' ', p.nazwisko, p.imie_1, p.imie_2) AS varchar(142)) AS pac_nii,
               CAST(adres_as_string(p.ulica, p.nr_domu, p.nr_lokalu, p.kod_poczt, p.miasto) AS varchar(160)) AS pac_adres,
               CAST(100 * p.nr_karty_ubezp + COALESCE(p.nr_dupl_karty_ub, 0) AS varchar(12)) AS pac_nr_karty,
               dl.id_pers AS id_lekarza_poz, l.telefon AS lekarz_telefon,
               CAST(concat_ws(' ', l.nazwisko, l.imie) AS varchar(53)) AS lekarz_nii,
               CAST(adres_as_string(l.ulica, l.nr_domu, NULL, l.kod_poczt, l.miasto) AS varchar(100)) AS lekarz_adres,
               ue.form_nr AS nr_dokumentu_ue,
               dp.d_podpisania AS data_deklaracji_piel, dp.id_pers AS id_pielegniarki_poz, n.telefon AS piel_telefon,
               CAST(concat_ws(' ', n.nazwisko, n.imie) AS varchar(53)) AS piel_nii,
               CAST(adres_as_string(n.ulica, n.nr_domu, NULL, n.kod_poczt, n.miasto) AS varchar(100)) AS piel_adres,
               m.przebyte_choroby, COALESCE(m.nosic_wzw, false) AS nosic_wzw,
               COALESCE(m.uzal_alkohol, false) AS uzal_alkohol, COALESCE(m.uzal_kawa, false) AS uzal_kawa,
               COALESCE(m.uzal_leki, false) AS uzal_leki, COALESCE(m.uzal_narkotyki, false) AS uzal_narkotyki,
               COALESCE(m.uzal_papierosy, false) AS uzal_papierosy, m.uczulenia, m.urazy, m.uzal_inne,
               a.data AS data_pomiaru, a.waga, a.wzrost
          FROM pacjent p
          LEFT JOIN poz_deklaracja dl ON dl.id_pac_podop = p.id_pac AND dl.typ_dekl = 'L' AND dl.st_deklar = '0'
          LEFT JOIN lekarz l ON l.id_lekarza = dl.id_pers
          LEFT JOIN dokument_ue ue ON ue.id_dok_ue = dl.id_dok_ue
          LEFT JOIN poz_deklaracja dp ON dp.id_pac_podop = p.id_pac AND dp.typ_dekl = 'P' AND dp.st_deklar = '0'
          LEFT JOIN lekarz n ON n.id_lekarza = dp.id_pers
          LEFT JOIN pac_dane_med m ON m.id_pac = p.id_pac
          LEFT JOIN LATERAL (SELECT data, waga, wzrost FROM wyniki_antropometria w
                              WHERE w.id_pac = p.id_pac ORDER BY data DESC LIMIT 1) a ON true
         WHERE p.id_pac = :0
         LIMIT 1)sql",
                                    GetKeyValue(2));
    filling_ = true;
    dsetMain.Set({{"czy_aktualna", true}, {"id_pac", GetKeyValue(2)}});
    if (found) {
        const db::Row& row = *found;
        const auto text = [&](const char* column) { return Variant(row[column].AsString()); };
        dsetMain.Set({
            {"pac_data_ur", row["pac_data_ur"]},
            {"pac_pesel", text("pac_pesel")},
            {"pac_plec", text("pac_plec")},
            {"pac_nii", text("pac_nii")},
            {"pac_adres", text("pac_adres")},
            {"pac_nr_karty", text("pac_nr_karty")},
            {"id_lekarza_poz", row["id_lekarza_poz"]},
            {"lekarz_nii", text("lekarz_nii")},
            {"lekarz_adres", text("lekarz_adres")},
            {"lekarz_telefon", text("lekarz_telefon")},
            {"nr_dokumentu_ue", text("nr_dokumentu_ue")},
            {"data_deklaracji_piel", row["data_deklaracji_piel"]},
            {"id_pielegniarki_poz", row["id_pielegniarki_poz"]},
            {"piel_nii", text("piel_nii")},
            {"piel_adres", text("piel_adres")},
            {"piel_telefon", text("piel_telefon")},
            {"stan_zdr_chor_przeb", text("przebyte_choroby")},
            {"stan_zdr_czy_hbs", row["nosic_wzw"]},
            {"stan_zdr_czy_uzal_alkohol", row["uzal_alkohol"]},
            {"stan_zdr_czy_uzal_kawa", row["uzal_kawa"]},
            {"stan_zdr_czy_uzal_leki", row["uzal_leki"]},
            {"stan_zdr_czy_uzal_narkotyki", row["uzal_narkotyki"]},
            {"stan_zdr_czy_uzal_papierosy", row["uzal_papierosy"]},
            {"stan_zdr_uczulenia", text("uczulenia")},
            {"stan_zdr_urazy", text("urazy")},
            {"stan_zdr_uzal_inne", text("uzal_inne")},
            {"stan_zdr_waga", row["waga"]},
            {"stan_zdr_wzrost", row["wzrost"]},
            {"stan_zdr_data_pomiaru_antrop", row["data_pomiaru"]},
        });
    }
    filling_ = false;
    Post([this] { AppendEntry(); });
}

void TfKartaOpiekiPiel::AppendEntry()
{
    SlaveAutoEdit();
    entries_.AppendRow({{"id_karty", Field("id_karty").Value()}, {"id_opi", CurrentVisit()}, {"data_wpisu", Now()}});
}

bool TfKartaOpiekiPiel::EntryIsOwn() const
{
    return Allows(Op::Edit) && entries_.Active() && !entries_.IsEmpty() && CurrentVisit() != 0 &&
           entries_["id_opi"].AsInt() == CurrentVisit();
}

void TfKartaOpiekiPiel::ChooseCarer()
{
    const auto chosen = Slu().ChooseItem("QOLT&PACJENCI_MOD");
    if (!chosen)
        return;
    const auto carer =
        db::FirstRow(R"sql(SELECT nazwisko || ' ' || imiona AS nii, telefon FROM pacjent WHERE id_pac = :0)sql",
                     chosen->code);
    if (carer)
        dsetMain.Set({{"opiekun_nii", (*carer)["nii"]}, {"opiekun_telefon", (*carer)["telefon"]}});
}

void TfKartaOpiekiPiel::ChooseHousemate()
{
    const auto chosen = Slu().ChooseItem("QOLT&PACJENCI_MOD");
    if (!chosen)
        return;
    const auto person = db::FirstRow(
        R"sql(SELECT data_ur, nazwisko || ' ' || imiona AS nii FROM pacjent WHERE id_pac = :0)sql", chosen->code);
    if (!person)
        return;
    persons_.Set({{"data_ur", (*person)["data_ur"]}, {"nazwisko", (*person)["nii"]}});
    persons_.Post();
}

void TfKartaOpiekiPiel::ChooseInstitution()
{
    if (const auto chosen = Slu().ChooseItem("QOLT&INSTYTUCJA"))
        Field("opiekun_id_inst") = chosen->code;
}

void TfKartaOpiekiPiel::InstitutionChanged()
{
    std::optional<db::Row> found;
    if (!Field("opiekun_id_inst").IsNull())
        found = db::FirstRow(R"sql(
            SELECT adres_as_string(adr_ulica_nr, NULL, NULL, adr_kod_poczt, adr_miejsc) AS adres, nazwa, ofic_tel
              FROM instytucja WHERE id_inst = :0)sql",
                             Field("opiekun_id_inst"));
    const auto text = [&](const char* column) { return Variant(found ? (*found)[column].AsString() : QString()); };
    dsetMain.Set({{"opiekun_adres_inst", text("adres")},
                  {"opiekun_nazwa_inst", text("nazwa")},
                  {"opiekun_telefon_inst", text("ofic_tel")}});
}

void TfKartaOpiekiPiel::AddDiseaseTo(const QString& field)
{
    const auto chosen = Slu().ChooseItem("QOLT&KOD_CHOR");
    if (!chosen)
        return;
    QString text = Field(field).AsString();
    if (!text.isEmpty() && !text.endsWith("\r\n"))
        text += "\r\n";
    Field(field) = text + chosen->code + " - " + chosen->name;
}

/// The list gets as many rows as the count says, losing the rows at the cursor first.
void TfKartaOpiekiPiel::HousematesCounted()
{
    if (!persons_.Active())
        return;
    const int wanted = std::max(0, Field("war_byt_liczba_osob").AsInt());
    const int held = persons_.IsEmpty() ? 0 : persons_.RecNo();
    persons_.DisableControls();
    try {
        while (persons_.RecordCount() > wanted)
            persons_.Delete();
        while (persons_.RecordCount() < wanted)
            persons_.AppendRow({{"nazwisko", Variant::Null()}});
        if (!persons_.IsEmpty())
            persons_.MoveTo(std::min(held, persons_.RecordCount() - 1));
    } catch (...) {
        persons_.EnableControls();
        throw;
    }
    persons_.EnableControls();
}

/// A disease has one role on a card.
void TfKartaOpiekiPiel::DiseaseTicked(int role)
{
    Dataset& ticked = diseases_[size_t(role)];
    if (quiet_ || !ticked["czy_wybrane"].AsBool())
        return;
    const QString classification = ticked["klasyf_ch"].AsString();
    const QString code = ticked["kod_ch"].AsString();
    quiet_ = true;
    for (int other = 0; other < 3; ++other) {
        if (other == role)
            continue;
        Dataset& list = diseases_[size_t(other)];
        if (!list.Active() || list.IsEmpty())
            continue;
        const Bookmark place = list.GetBookmark();
        list.DisableControls();
        for (int row = 0; row < list.RecordCount(); ++row) {
            list.MoveTo(row);
            if (list["czy_wybrane"].AsBool() && list["klasyf_ch"] == classification && list["kod_ch"] == code) {
                list.Set({{"czy_wybrane", false}});
                list.Post();
            }
        }
        list.GotoBookmark(place);
        list.EnableControls();
    }
    quiet_ = false;
}

void TfKartaOpiekiPiel::Validate()
{
    if (Field("id_lekarza_poz").IsNull() || Field("id_pielegniarki_poz").IsNull())
        ShowPage(0);
    Refuse(Field("id_lekarza_poz").IsNull(), "dane_lekarza", "Brak deklaracji do lekarza POZ.");
    Refuse(Field("id_pielegniarki_poz").IsNull(), "dane_pielegniarki", "Brak deklaracji do pielęgniarki POZ.");
    if (!persons_.Active())
        return;
    for (int row = 0; row < persons_.RecordCount(); ++row) {
        persons_.MoveTo(row);
        if (!persons_["nazwisko"].IsBlank() && !persons_["data_ur"].IsNull())
            continue;
        if (TMessageBox::ConfirmWarning("Brak nazwiska i imienia i/lub daty urodzenia osoby współzamieszkującej. "
                                        "Dane te są wymagane przez rozporządzenie o dokumentacji medycznej.\r\n\r\n"
                                        "Kontynuować?"))
            return;
        ShowPage(kHomePage);
        throw Abort();
    }
}

/// In the accept's transaction: the card and the entry, then what the card keeps of the patient, its diseases,
/// housemates and constant drugs.
void TfKartaOpiekiPiel::WriteBack()
{
    const bool inserted = Master().UpdateStatus() == RowStatus::Inserted;
    // A change writes only what changed, so that an old card does not take back the patient's present data.
    std::vector<Variant> flags;
    bool anyChanged = false;
    for (const auto& [column, target] : kMirrored) {
        const bool changed = inserted || Field(column).IsChanged();
        flags.push_back(changed);
        anyChanged = anyChanged || changed;
    }
    std::vector<Variant> values;
    for (const auto& [column, target] : kMirrored)
        values.push_back(QString(column).contains("_czy_") ? Variant(Field(column).AsBool())
                                                            : Variant(Field(column).AsString()));
    QJsonArray drugsOn;
    QJsonArray drugsOff;
    datamgrMain.ForEachRecordUnfiltered(drugs_, [&](Dataset& row) {
        if (row.IsEmpty() || row["czy_wybrane"].AsBool() == row["czy_wybrane"].OldValue().AsBool())
            return;
        (row["czy_wybrane"].AsBool() ? drugsOn : drugsOff).append(row["id_wpisu"].AsInt());
    });

    datamgrMain.DoApplyData();
    const int patient = GetKeyValue(2).AsInt();
    const Variant card = Field("id_karty").Value();

    if (anyChanged &&
        db::Execute(R"sql(
            UPDATE pac_dane_med
               SET nosic_wzw = CASE WHEN :1::boolean THEN :11::boolean ELSE nosic_wzw END,
                   przebyte_choroby = CASE WHEN :2::boolean THEN :12::text ELSE przebyte_choroby END,
                   uczulenia = CASE WHEN :3::boolean THEN :13::text ELSE uczulenia END,
                   urazy = CASE WHEN :4::boolean THEN :14::text ELSE urazy END,
                   uzal_alkohol = CASE WHEN :5::boolean THEN :15::boolean ELSE uzal_alkohol END,
                   uzal_inne = CASE WHEN :6::boolean THEN :16::text ELSE uzal_inne END,
                   uzal_kawa = CASE WHEN :7::boolean THEN :17::boolean ELSE uzal_kawa END,
                   uzal_leki = CASE WHEN :8::boolean THEN :18::boolean ELSE uzal_leki END,
                   uzal_narkotyki = CASE WHEN :9::boolean THEN :19::boolean ELSE uzal_narkotyki END,
                   uzal_papierosy = CASE WHEN :10::boolean THEN :20::boolean ELSE uzal_papierosy END
             WHERE id_pac = :0)sql",
                    patient, flags[0], flags[1], flags[2], flags[3], flags[4], flags[5], flags[6], flags[7], flags[8],
                    flags[9], values[0], values[1], values[2], values[3], values[4], values[5], values[6], values[7],
                    values[8], values[9]) == 0)
        db::Execute(R"sql(
            INSERT INTO pac_dane_med (id_pac, nosic_wzw, przebyte_choroby, uczulenia, urazy, uzal_alkohol, uzal_inne,
                                      uzal_kawa, uzal_leki, uzal_narkotyki, uzal_papierosy)
            VALUES (:0, :1::boolean, :2, :3, :4, :5::boolean, :6, :7::boolean, :8::boolean, :9::boolean, :10::boolean))sql",
                    patient, values[0], values[1], values[2], values[3], values[4], values[5], values[6], values[7],
                    values[8], values[9]);

    QJsonArray diseases;
    for (int role = 0; role < 3; ++role)
        datamgrMain.ForEachRecordUnfiltered(diseases_[size_t(role)], [&](Dataset& row) {
            if (!row.IsEmpty() && row["czy_wybrane"].AsBool())
                diseases.append(QJsonObject{
                    {"k", row["klasyf_ch"].AsString()}, {"c", row["kod_ch"].AsString()}, {"r", kRoles[role]}});
        });
    db::Execute(R"sql(DELETE FROM karta_opieki_piel_rozp WHERE id_karty = :0)sql", card);
    if (!diseases.isEmpty())
        db::Execute(R"sql(
            INSERT INTO karta_opieki_piel_rozp (id_karty, klasyf_ch, kod_ch, znacz_chor)
            SELECT :0, d->>'k', d->>'c', d->>'r' FROM json_array_elements(CAST(:1 AS json)) d)sql",
                    card, QString::fromUtf8(QJsonDocument(diseases).toJson(QJsonDocument::Compact)));

    QJsonArray persons;
    datamgrMain.ForEachRecordUnfiltered(persons_, [&](Dataset& row) {
        if (!row.IsEmpty())
            persons.append(QJsonObject{{"n", row["nazwisko"].AsString()},
                                       {"d", row["data_ur"].IsNull() ? QJsonValue() : row["data_ur"].AsDate().toString(Qt::ISODate)},
                                       {"s", row["stopien_pokrew"].AsString()}});
    });
    db::Execute(R"sql(DELETE FROM karta_opieki_piel_osoby WHERE id_karty = :0)sql", card);
    if (!persons.isEmpty())
        db::Execute(R"sql(
            INSERT INTO karta_opieki_piel_osoby (id_karty, nazwisko, data_ur, stopien_pokrew)
            SELECT :0, nullif(d->>'n', ''), CAST(d->>'d' AS date), nullif(d->>'s', '')
              FROM json_array_elements(CAST(:1 AS json)) d)sql",
                    card, QString::fromUtf8(QJsonDocument(persons).toJson(QJsonDocument::Compact)));

    // A line ticked again that is stored already stays one row.
    if (!drugsOn.isEmpty())
        db::Execute(R"sql(
            INSERT INTO karta_opieki_piel_leki (id_karty, id_wpisu)
            SELECT :0, CAST(value AS integer) FROM json_array_elements_text(CAST(:1 AS json))
            ON CONFLICT DO NOTHING)sql",
                    card, QString::fromUtf8(QJsonDocument(drugsOn).toJson(QJsonDocument::Compact)));
    if (!drugsOff.isEmpty())
        db::Execute(R"sql(
            DELETE FROM karta_opieki_piel_leki
             WHERE id_karty = :0 AND id_wpisu IN (SELECT CAST(value AS integer)
                                                    FROM json_array_elements_text(CAST(:1 AS json))))sql",
                    card, QString::fromUtf8(QJsonDocument(drugsOff).toJson(QJsonDocument::Compact)));
}

void TfKartaOpiekiPiel::AfterAccept()
{
    for (Detail* list : {&diseases_[0], &diseases_[1], &diseases_[2], &drugs_, &persons_})
        if (list->Active())
            list->MergeChangeLog();
}

void TfKartaOpiekiPiel::ActAcceptExecute()
{
    TfABFDSetsDlg::ActAcceptExecute();
    if (!IsEmbedded())
        Close(ModalResult::Ok);
}

void TfKartaOpiekiPiel::ShowPage(int page)
{
    page_ = page;
    if (bar_)
        bar_->SetDown(page);
}
