/*
 * Shows and edits one nursing card, with its diseases, drugs, housemates and visit entries, in a
 * paged dialog. Build sets up the queries, the saving hooks and the pages; InitNewRecord fills a
 * new card from the patient's data and posts the adding of its first entry, while ActNewExecute
 * adds an entry to an existing card. AfterStart then decides whether the dialog opens on its first
 * page or on the entries. The keys passed by the caller steer all of this, and page_ is the shared
 * state that ties the button bar to the visible page.
 */
#include "office/forms/records/nursing/nursing_card.h"

#include "data/db.h"
#include "dictionaries/controls/words.h"
#include "office/prints/records/card_answers.h"
#include "platform/values/clock.h"
#include "platform/values/format.h"

#include <QLayout>

using namespace ui;

namespace {

// Must equal the position of the entries page in Build: the first page is 0, the answer pages
// follow from 1, and the entries come last. The value 8 therefore holds for seven answer pages,
// and adding or removing one means changing it here too.
constexpr int kEntriesPage = 8;

// Puts the name, address and phone on separate lines and leaves out a blank address or phone
// together with its line break. A name with a phone but no address thus gives two lines, the
// second starting with "tel.: ".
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
    // Only one of the two numbers is shown: the EU document takes precedence, and the insurance
    // card number appears only when there is no such document.
    if (!row["nr_dokumentu_ue"].IsBlank())
        text += "\r\nNr dokumentu UE: " + row["nr_dokumentu_ue"].AsString();
    else if (!row["pac_nr_karty"].IsBlank())
        text += "\r\nNr karty ubezpieczenia zdrowotnego: " + row["pac_nr_karty"].AsString();
    return text;
}

} // namespace

void TfKartaOpiekiPiel::Build()
{
    SetCaption("Indywidualna karta opieki pielęgniarskiej");
    // Each NOT column is the opposite of a stored yes/no answer, so that both choices have a field
    // of their own. NOT of NULL is NULL in SQL, so an unanswered question leaves both sides empty.
    // The doctor and the nurse are inner joins, so a card needs both to be found, while the
    // institution may be missing. The card number takes the duplicate number as its last two
    // digits: 1234567 with duplicate 2 gives 123456702. The NULL measurement date only provides a
    // field for InitNewRecord to fill.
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
    // The first two lists share one query and differ only in the role parameter. It joins the
    // diseases already chosen on the card in that role with the patient's chor_przewl rows that
    // have no end date, so a chosen disease stays listed after its row there is closed. UNION
    // drops duplicates, and czy_wybrane marks the chosen ones and sorts them to the top.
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
    // This list offers more than the first two: chor_przewl rows count here even when they have an
    // end date, and the ROKON diagnoses of the patient's current care are added. Its role is
    // written into the SQL, so it takes no role parameter.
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
    // These values must stay in step with the order of kRoles, whose third item is the PRZ fixed
    // in the query of diseases_[2].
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
    // Entries flagged czy_usuniety stay in the table but are not shown. A card has many entries
    // and a visit is identified by id_opi, so a row is updated by both ids together.
    Query(entries_, R"sql(
        SELECT id_karty, id_opi, data_wpisu, opis FROM karta_opieki_piel_wpis
         WHERE id_karty = :idkarty AND NOT czy_usuniety ORDER BY data_wpisu DESC)sql")
        .Link("idkarty", "id_karty", "id_karty")
        .Table("karta_opieki_piel_wpis")
        .UpdateByKey("id_karty;id_opi");

    // The four texts are composed from joined columns of the row, not stored. They work for a new
    // card as well because InitNewRecord sets the same patient, doctor and nurse columns by hand.
    dsetMain.AddCalculated("dane_pacjenta", FieldType::Memo,
                           [](const DataRow& row) -> Variant { return PatientText(row); });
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
    // Saving is handed to WriteBack and wrapped in Atomically, since the card, its entries and the
    // chosen lists have to be written as one unit.
    datamgrMain.onApplyData = [this] { datamgrMain.Atomically([this] { WriteBack(); }); };
    // The casts give the list a single element type, as the members are of type Detail. Each list
    // calls SlaveAutoEdit before an insert, edit or delete, as AppendEntry does, so that a detail
    // is not changed ahead of its card.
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

    // The bar items and the pages must be added in the same order, because the index of the
    // pressed button is used directly as the page number.
    std::vector<BarItem> bar{{"Dane świadczeniobiorcy"}};
    Elements pages{FirstPage()};
    for (size_t i = 0; i < nursing_card::AnswerPages().size(); ++i) {
        bar.push_back({nursing_card::AnswerPages()[i].barCaption});
        // Some 250 controls: each page is built when it first comes into sight.
        pages.push_back(Embedded{
            [this, i](QWidget& host) { host.layout()->addWidget(BuildPart(AnswerPage(static_cast<int>(i)))); }});
    }
    bar.push_back({"Świadczenia"});
    pages.push_back(EntriesPage());
    // The bar's callback writes page_ and Pages reads it back through its own lambda. As(bar_)
    // keeps a pointer to the bar, which ShowPage needs to press the right button when the code
    // turns the page.
    SetContent(Row{
        ButtonBar{Qt::Vertical, bar, [this](int index) { page_ = index; }}.As(bar_),
        Pages{[this] { return page_; }, pages}.Stretch(),
    });
    SetPreferredSize(1100, 720);
}

void TfKartaOpiekiPiel::IntActInitiateExecute()
{
    ShowPage(page_); // the bar shows which page is open from the start
    // With no current visit the card can only be viewed, whatever access the caller asked for.
    if (CurrentVisit() == 0)
        SetOperations(Op::Refresh);
    // Runs after the narrowing above so that it sees the final access. Automatic editing is
    // switched off on the card and on all six lists, otherwise input in a bound control could
    // still start an edit in a dialog meant for viewing.
    if (!Allows(Op::Edit) && !Allows(Op::New)) {
        dsMain.autoEdit = false;
        for (Detail* detail : {&diseases_[0], &diseases_[1], &diseases_[2], &drugs_, &persons_, &entries_})
            detail->source.autoEdit = false;
    }
    ActAccept.VisibleWhen([this] { return Allows(Op::Edit) || Allows(Op::New); });
}

void TfKartaOpiekiPiel::AfterStart()
{
    // True when the caller pointed at no particular entry. A new card has neither key 0 nor key 1
    // and stays on the first page. An existing card without key 1 does so too, unless its current
    // entry has just been inserted. With key 1 set, say to visit 57, the entries page opens and
    // the cursor moves to the entry of that visit.
    const bool general = GetKeyValue(1).IsUnassigned() && (!IsInserting() || GetKeyValue(0).IsUnassigned());
    if (general && !(GetKeyValue(0).HasValue() && entries_.Active() && entries_.UpdateStatus() == RowStatus::Inserted))
        return;
    ShowPage(kEntriesPage);
    if (GetKeyValue(1).HasValue())
        entries_.Locate("id_opi", GetKeyValue(1));
}

void TfKartaOpiekiPiel::ActNewExecute()
{
    // Without a card key this is a new card, left to the base class. With one, New means a new
    // entry on that existing card.
    if (GetKeyValue(0).IsUnassigned())
        return TfABFDSetsDlg::ActNewExecute();
    // The data has to be open before AppendEntry, which reads the card's id_karty and adds a row
    // to entries_.
    datamgrMain.OpenData();
    AppendEntry();
    ShowPage(kEntriesPage);
}

/// From the patient's active declarations, medical data and latest measurement.
void TfKartaOpiekiPiel::InitNewRecord()
{
    // The outer joins keep the patient's row even when there is no declaration, medical data or
    // measurement. The lateral subquery takes only the newest measurement, and LIMIT 1 keeps a
    // single row should several declarations match. COALESCE turns the flags of a patient without
    // a pac_dane_med row into false instead of NULL. The EU document is reached through the
    // doctor's declaration, so without that declaration its number stays empty.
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
    // The flag is up just while the initial values are written, and it is lowered again before the
    // first entry is posted.
    filling_ = true;
    // Set apart from the rest, so that the card belongs to its patient even when the query finds
    // nothing.
    dsetMain.Set({{"czy_aktualna", true}, {"id_pac", GetKeyValue(2)}});
    if (found) {
        const db::Row& row = *found;
        const auto text = [&](const char* column) { return Variant(row[column].AsString()); };
        // A new row has not come through the main query, so the columns which that query joins in
        // are copied here one by one. A joined patient, doctor or nurse column added to the texts
        // in Build has to be added here as well, or it stays empty on a new card.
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
    // Posted, not called directly, so that the entry is added after the new record has been set
    // up; AppendEntry copies the id_karty of the card at the moment it runs.
    Post([this] { AppendEntry(); });
}

void TfKartaOpiekiPiel::AppendEntry()
{
    // Expects the card to have no entry for the current visit yet, because id_karty and id_opi
    // together are the key by which entries_ is updated. The card's own SlaveAutoEdit comes before
    // the append.
    SlaveAutoEdit();
    entries_.AppendRow({{"id_karty", Field("id_karty").Value()}, {"id_opi", CurrentVisit()}, {"data_wpisu", Now()}});
}

bool TfKartaOpiekiPiel::EntryIsOwn() const
{
    // The active and empty checks come before id_opi is read, and a visit of 0 is ruled out so
    // that having no visit never counts as a match. During visit 57 the entry with id_opi 57 is
    // own, and one with 41 is not.
    return Allows(Op::Edit) && entries_.Active() && !entries_.IsEmpty() && CurrentVisit() != 0 &&
           entries_["id_opi"].AsInt() == CurrentVisit();
}

void TfKartaOpiekiPiel::ShowPage(int page)
{
    // page_ alone decides what is visible; the bar only mirrors it. bar_ is null until the content
    // has been built, hence the check before the button is pressed.
    page_ = page;
    if (bar_)
        bar_->SetDown(page);
}
