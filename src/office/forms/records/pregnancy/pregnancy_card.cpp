/*
 * Edits a pregnancy card with its visit entries and shows the patient's tests, consultations,
 * stays and visits from the time of the pregnancy. Build links the datasets and handlers; the date
 * of the last menstruation drives the expected delivery date, the week of pregnancy and, through
 * ApplyWindow, the filters of the lists. A new card or entry starts from what the current visit
 * already holds, and saving sends the entry back to the visit. WriteBack runs before the datasets
 * are applied, within one atomic step. Entries of other visits can be read but not edited.
 */
#include "office/forms/records/pregnancy/pregnancy_card.h"

#include "data/db.h"
#include "dictionaries/controls/words.h"
#include "office/forms/records/results/stays_consultations.h"
#include "office/forms/records/results/test_results.h"
#include "office/forms/standard_texts/pickers.h"
#include "office/logic/diagnoses.h"
#include "office/logic/prescription.h"
#include "platform/ui/grid/grid.h"
#include "platform/values/clock.h"

using namespace ui;

namespace {

// These numbers are positions in the button bar and in the list of pages that Build makes, so all
// three must keep the same order.
enum PageIndex { kGeneral, kEntries, kLab, kDiagnostic, kConsultations, kStays, kAmbulatory };

// Added to the first day of the last menstruation to get the expected delivery date.
constexpr int kDaysToDelivery = 280;
/// Without a delivery date the card's time ends this long after the last menstruation.
constexpr int kLongestPregnancy = 294;

/// Fields of a new card that its first entry takes over while the card is new.
const char* const kMirrored[] = {"badanie_gin", "czynniki_ryzyka", "waga", "wzrost"};

/// The date column by which each list is kept to the pregnancy's time.
struct PregnancyTime {
    QDate from;
    QDate to;

    // Both ends belong to the period, and an end that is not a valid date leaves that side open. A
    // row without a valid date is kept out even when both sides are open.
    bool Holds(QDate day) const
    {
        return day.isValid() && (!from.isValid() || day >= from) && (!to.isValid() || day <= to);
    }
};

} // namespace

// Counts started weeks: days 0 to 6 give week 1, day 7 gives week 2 and day 280 gives 280 / 7 + 1
// = 41. There is no week when a date is missing or the day lies before the menstruation.
std::optional<int> TfKartaCiazy::WeekOfPregnancy(QDate lastMenstruation, QDate day)
{
    if (!lastMenstruation.isValid() || !day.isValid() || lastMenstruation > day)
        return std::nullopt;
    return static_cast<int>(lastMenstruation.daysTo(day) / 7) + 1;
}

// Sets up the queries, the saving, the handlers and the pages. Key 0 is the card and key 2 the
// patient.
void TfKartaCiazy::Build()
{
    SetCaption("Karta ciąży");
    Query(R"sql(SELECT * FROM karta_ciazy WHERE id_karty = :id)sql").Link("id", Key{0}).Id("id_karty", "sysdbsequence");
    // Loads the card's entries that are not marked as deleted, newest first. The column
    // skierowania lists the referrals of the entry's visit, one per line: the name, then what was
    // ordered, chosen by the kind of referral. Kinds the CASE does not know give the name alone,
    // since concat_ws skips nulls. That column is computed, so the table and its two-part key are
    // named for the updates.
    Query(entries_, R"sql(
        SELECT w.id_karty, w.id_opi, w.data_wpisu, w.id_uzytk_wpis, w.czy_usuniety, w.tydzien_ciazy, w.kod_rozp,
               w.wywiad, w.badanie_gin, w.czynniki_ryzyka, w.zalecenia, w.waga, w.wzrost, w.obwod_brzucha,
               w.cisnienie_skurcz, w.cisnienie_rozkurcz, w.tetno, w.tetno_plodu, w.obrzeki, w.zylaki, w.szyjka_macicy,
               w.dno_macicy, w.kwalif_do_opieki_perinat, w.morfologia, w.badanie_moczu,
               (SELECT string_agg(line, :separator::text ORDER BY upper(line))
                  FROM (SELECT concat_ws(' - ', s.nazwa, CASE
                            WHEN s.t_elecz = 'BLXXX' THEN (SELECT string_agg(b.nazwa, ', ' ORDER BY upper(b.nazwa))
                                                             FROM skier_badania_lab sb JOIN badania_lab b USING (id_badania)
                                                            WHERE sb.id_skier = s.id_skier)
                            WHEN s.t_elecz = 'BDXXX' THEN (SELECT min(b.nazwa)
                                                             FROM skier_badania_diag sb JOIN badania_diag b USING (id_badania)
                                                            WHERE sb.id_skier = s.id_skier)
                            WHEN s.t_elecz = 'KNXXX' THEN slu_nazwa('QOLT', 'PORADNIA_SPEC', s.kod_res_8_do)
                            WHEN s.kod_elecz = 'SKSZP' THEN slu_nazwa('QOLT', 'ODDZIAL_SZPIT', s.kod_res_8_do)
                            WHEN s.kod_elecz = 'RHXXX' THEN (SELECT string_agg(z.nazwa, ', ' ORDER BY sz.numer)
                                                               FROM skier_zabiegi_rehab sz JOIN zabiegi_rehab z USING (id_zabiegu)
                                                              WHERE sz.id_skier = s.id_skier)
                            END) AS line
                          FROM skierowanie s WHERE s.id_opi = w.id_opi) lines) AS skierowania
          FROM karta_ciazy_wpis w
         WHERE w.id_karty = :idkarty AND NOT w.czy_usuniety
         ORDER BY w.data_wpisu DESC)sql")
        .Link("idkarty", "id_karty", "id_karty")
        .Table("karta_ciazy_wpis")
        .UpdateByKey("id_karty;id_opi");
    // The line break is passed as a parameter, because inside the raw SQL text \r\n would reach
    // the server as four plain characters.
    entries_.SetParam("separator", "\r\n");
    // Takes all the patient's current visits; narrowing them to the pregnancy is left to
    // ApplyWindow. Where a visit has several main final diagnoses, the one with the lowest code is
    // shown.
    Query(ambulatory_, R"sql(
        SELECT o.id_opi, o.dt_od, j.nazwa AS komorka,
               CAST(concat_ws(' ', u.nazwisko, u.imiona) AS varchar(65)) AS realizujacy,
               (SELECT c.kod_ch || ' - ' || k.nazwa
                  FROM chor_rozp c JOIN kod_choroby k ON k.klasyf_ch = c.klasyf_ch AND k.kod_ch = c.kod_ch
                 WHERE c.id_opi = o.id_opi AND c.id_elecz = 'ROKON' AND c.znacz_chor = 'ZAS'
                 ORDER BY c.kod_ch LIMIT 1) AS rozpoznanie,
               (SELECT string_agg(DISTINCT p.kod_proc, ', ' ORDER BY p.kod_proc)
                  FROM procedury p WHERE p.id_opi = o.id_opi) AS procedury
          FROM opieka o
          LEFT JOIN jos j ON j.idk_jos = o.idk_jos
          LEFT JOIN dbap_uzytkownicy u ON u.kod = o.id_lek_prow
         WHERE o.id_pac = :idpac AND o.czy_aktualna
         ORDER BY o.dt_od DESC)sql")
        .Link("idpac", Key{2});
    datamgrMain.refreshAfterAccept = false;
    // WriteBack comes first because it reads the status and old values of rows still waiting to be
    // applied. Both steps share one atomic block, so the visit and the card are saved together or
    // not at all.
    datamgrMain.onApplyData = [this] {
        datamgrMain.Atomically([this] {
            WriteBack();
            datamgrMain.DoApplyData();
        });
    };
    // The drugs of an entry are no column of the query, so they are fetched anew when another
    // entry is selected or the list is opened.
    entries_.afterScroll = [this] { ShowEntryTexts(); };
    entries_.afterOpen = [this] { ShowEntryTexts(); };
    for (Dataset* dataset : {static_cast<Dataset*>(&entries_), static_cast<Dataset*>(&ambulatory_)}) {
        dataset->beforeInsert = [this] { SlaveAutoEdit(); };
        dataset->beforeEdit = [this] { SlaveAutoEdit(); };
    }
    Field("data_ost_miesiaczki").onChange = [this] { LastMenstruationChanged(); };
    Field("data_porodu").onChange = [this] { ApplyWindow(); };
    // While the card is new, a change of these fields is copied to its entry. Once the card has
    // been saved the two go separate ways, and the entry keeps what was found at its visit.
    for (const char* field : kMirrored)
        Field(field).onChange = [this, field] {
            if (IsInserting() && entries_.Active() && !entries_.IsEmpty())
                entries_.Set({{field, Field(field).Value()}});
        };
    ActAccept.caption = "Zatwierdź";
    ActExit.caption = "Wyjście";

    const std::vector<BarItem> bar{{"Dane ogólne"},         {"Wizyty"},       {"Badania laboratoryjne"},
                                   {"Badania diagnostyczne"}, {"Konsultacje"}, {"Hospitalizacje"},
                                   {"Leczenie ambulatoryjne"}};
    SetContent(Column{
        ButtonBar{Qt::Horizontal, bar, [this](int index) { page_ = index; }}.As(bar_),
        Pages{[this] { return page_; },
              {GeneralPage(), EntriesPage(), TabPage(kLab), TabPage(kDiagnostic), TabPage(kConsultations),
               TabPage(kStays), AmbulatoryPage()}}
            .Stretch(),
    });
    SetPreferredSize(1000, 680);
}

// The pregnancy's basic data, entered once for the whole card. Validate returns to this page when
// one of its checks fails.
Element TfKartaCiazy::GeneralPage()
{
    // The entries page has a control for badanie_gin as well, so the search names the card's data
    // source to find the right one. If no such memo is found, nothing happens.
    Action& texts = AddAction("Szablony badania ginekologicznego", [this] {
        if (MemoEdit* memo = dynamic_cast<MemoEdit*>(FindControl("badanie_gin", &dsMain)))
            TPF_Gabinet_FunDod::PickStandardTextIntoMemo("BADFIZ", *memo);
    });
    texts.Icon("insert-text").EnabledWhen([this] { return Allows(Op::Edit); });
    // The lambda refers to the action that AddAction returned, not to a local copy, so it can be
    // called after this method has ended. Keys other than F2 do not run the action.
    const auto F2 = [&texts](QKeyEvent& key) { return key.key() == Qt::Key_F2 && texts.Execute(); };
    return Row{
        Form{
            {"Data ostatniej miesiączki:", Date{"data_ost_miesiaczki"}.Required()},
            {"Przewidywany termin porodu:", Date{"termin_porodu"}},
            {"Data porodu:", Date{"data_porodu"}},
            {"Data rozpoznania ciąży:", Date{"data_rozp_ciazy"}},
            {"Tydzień rozpoznania ciąży:", Number{"tydzien_rozp_ciazy"}.Width(3)},
            {"Liczba poprzednich ciąż:", Number{"liczba_poprz_ciaz"}.Required().Width(3)},
            {"Liczba porodów:", Number{"liczba_porodow"}.Required().Width(3)},
            {"Liczba urodzonych dzieci żywych:", Number{"liczba_urodz_zywych"}.Required().Width(3)},
            {"Liczba urodzonych dzieci martwych:", Number{"liczba_urodz_martwych"}.Required().Width(3)},
            {"Liczba poronień:", Number{"liczba_poronien"}.Required().Width(3)},
            {"Grupa krwi matki:", Combo{"grupa_krwi_matki", "QOLT&GRUPA_KRWI"}.AllowEmpty()},
            {"Grupa krwi ojca:", Combo{"grupa_krwi_ojca", "QOLT&GRUPA_KRWI"}.AllowEmpty()},
            {"Waga (kg):", Number{"waga"}.Decimals(1).Width(6)},
            {"Wzrost (cm):", Number{"wzrost"}.Width(4)},
            Check{"czy_aktualna", "Czy aktualna"},
        },
        Fields{
            {"Czynniki ryzyka:", Memo{"czynniki_ryzyka"}.Lines(5)},
            {"Badanie ginekologiczne w momencie rozpoznania ciąży:",
             Row{Memo{"badanie_gin"}.OnKey(F2).Stretch(), Column{Button{texts}.IconOnly(), Spacer{}}}},
        }
            .Stretch(),
    };
}

// The entry selected on the left is shown on the right. The column on the right names the entries
// source, so its fields bind to the entry even where the card has a column of the same name.
Element TfKartaCiazy::EntriesPage()
{
    // Tested again whenever the controls are refreshed with another row, so moving from the
    // current visit's entry to an older one locks the fields.
    const auto foreign = [this] { return !EntryIsOwn(); };
    // Makes the action that inserts a standard text into one memo of the entry. It is enabled
    // under the same condition that makes the memo writable, so a template cannot get into another
    // visit's entry.
    const auto entryTexts = [this](const char* caption, const char* category, const char* field) -> Action& {
        Action& action = AddAction(caption, [this, category, field] {
            if (MemoEdit* memo = dynamic_cast<MemoEdit*>(FindControl(field, &entries_.source)))
                TPF_Gabinet_FunDod::PickStandardTextIntoMemo(category, *memo);
        });
        action.Icon("insert-text").EnabledWhen([this] { return Allows(Op::Edit) && EntryIsOwn(); });
        return action;
    };
    Action& examination = entryTexts("Szablony badania ginekologicznego", "BADFIZ", "badanie_gin");
    Action& interview = entryTexts("Szablony wywiadu", "WYWST", "wywiad");
    Action& advice = entryTexts("Szablony zaleceń", "ROZNE", "zalecenia");
    const auto F2 = [](Action& action) {
        return [&action](QKeyEvent& key) { return key.key() == Qt::Key_F2 && action.Execute(); };
    };
    // Given an action, the memo gets a button beside it and F2 for the same action; given none, it
    // stands alone.
    const auto memo = [&](const char* field, Action* texts) -> Element {
        Memo word = Memo{field}.Lines(3).ReadOnlyWhen(foreign);
        if (!texts)
            return word;
        return Row{word.OnKey(F2(*texts)).Stretch(), Column{Button{*texts}.IconOnly(), Spacer{}}};
    };
    const Element measurements = Form{
        {"Tydzień ciąży:", Number{"tydzien_ciazy"}.Width(3).ReadOnlyWhen(foreign),
         "Rozpoznanie główne:", Lookup{"kod_rozp", "QOLT&KOD_CHOR^ICD10"}.ReadOnlyWhen(foreign)},
        {"Waga (kg):", Number{"waga"}.Decimals(1).Width(6).ReadOnlyWhen(foreign), "Wzrost (cm):",
         Number{"wzrost"}.Width(4).ReadOnlyWhen(foreign)},
        {"Obwód\nbrzucha (cm):", Number{"obwod_brzucha"}.Width(4).ReadOnlyWhen(foreign), "Ciśnienie:",
         Row{Number{"cisnienie_skurcz"}.Width(4).ReadOnlyWhen(foreign), "/",
             Number{"cisnienie_rozkurcz"}.Width(4).ReadOnlyWhen(foreign), Spacer{}}},
        {"Tętno:", Number{"tetno"}.Width(4).ReadOnlyWhen(foreign), "Tętno płodu:",
         Number{"tetno_plodu"}.Width(4).ReadOnlyWhen(foreign)},
        {"Obrzęki:", Text{"obrzeki"}.ReadOnlyWhen(foreign), "Żylaki:", Text{"zylaki"}.ReadOnlyWhen(foreign)},
        {"Szyjka macicy:", Text{"szyjka_macicy"}.ReadOnlyWhen(foreign), "Dno macicy:",
         Text{"dno_macicy"}.ReadOnlyWhen(foreign)},
        {"Kwalifikacja do opieki perinatalnej:", Text{"kwalif_do_opieki_perinat"}.ReadOnlyWhen(foreign)},
        {"Morfologia:", Text{"morfologia"}.ReadOnlyWhen(foreign)},
        {"Badanie moczu:", Text{"badanie_moczu"}.ReadOnlyWhen(foreign)},
    };
    // The memo of prescribed drugs is bound to no column. It is kept in drugs_ and filled by
    // ShowEntryTexts.
    const Tabs memos{
        Page{"Wywiad", memo("wywiad", &interview)},
        Page{"Badanie ginekologiczne", memo("badanie_gin", &examination)},
        Page{"Czynniki ryzyka", Memo{"czynniki_ryzyka"}.Lines(3).ReadOnlyWhen(foreign).OnKey(F2(examination))},
        Page{"Zalecenia", memo("zalecenia", &advice)},
        Page{"Przepisane leki", Memo{}.ReadOnly().As(drugs_)},
        Page{"Wydane skierowania", Memo{"skierowania"}.ReadOnly()},
    };
    return Split{
        Grid{{"data_wpisu", 12, "Data"}}.Source(entries_.source).WhenEmpty("Brak wpisów."),
        Column{measurements, Tabs{memos}.Stretch()}.Source(entries_.source).Stretch(4),
    };
}

// Hosts one of the patient's result lists as a page and remembers it in tabs_, where ApplyWindow
// finds it. Stays take the default branch, so a new kind of page needs a case of its own.
Element TfKartaCiazy::TabPage(int index)
{
    // The embedded lists are keyed by patient first, so this form's card and entry keys are left
    // out and its keys 2, 3 and 4 become their 0, 1 and 2.
    return Embedded{[this, index](QWidget& host) {
        const Opening opening{.keys = {GetKeyValue(2), GetKeyValue(3), GetKeyValue(4)},
                              .start = Op::None,
                              .allow = GetOperations()};
        switch (index) {
        case kLab:
            tabs_[0] = &ShowEmbedded<TfDaneMedBadaniaLab>(host, opening);
            break;
        case kDiagnostic:
            tabs_[1] = &ShowEmbedded<TfDaneMedBadaniaDiag>(host, opening);
            break;
        case kConsultations:
            tabs_[2] = &ShowEmbedded<TfDaneMedKonsultacje>(host, opening);
            break;
        default:
            tabs_[3] = &ShowEmbedded<TfDaneMedHospitalizacje>(host, opening);
            break;
        }
        // Lists that exist already but hold no data yet are opened here, and those already open
        // are not loaded again.
        for (TfDaneMedBase* tab : tabs_)
            if (tab && !tab->Master().Active())
                tab->OpenData();
        // The list may be created after the dates were read, so the period is applied again to
        // reach it.
        ApplyWindow();
    }};
}

Element TfKartaCiazy::AmbulatoryPage()
{
    return Grid{
        {"dt_od", 16, "Data"},
        {"komorka", 25, "Komórka org."},
        {"realizujacy", 25, "Realizujący"},
        {"rozpoznanie", 40, "Rozpoznanie"},
        {"procedury", 20, "Procedury"},
    }
        .Source(ambulatory_.source)
        .Proportional()
        .WhenEmpty("Brak wizyt w czasie ciąży.");
}

Element TfKartaCiazy::StandardButtons()
{
    return Row{Spacer{}, Button{ActAccept}.Primary().Default(), Button{ActExit}.Cancels()};
}

// Decides what the form allows before work begins. Without a current visit there is nothing to
// attach an entry to, so refreshing is all that remains.
void TfKartaCiazy::IntActInitiateExecute()
{
    ShowPage(page_); // the bar shows which page is open from the start
    if (CurrentVisit() == 0)
        SetOperations(Op::Refresh);
    // With editing forbidden, typing in a control must not start an edit, neither on the card nor
    // in its lists.
    if (!Allows(Op::Edit)) {
        dsMain.autoEdit = false;
        entries_.source.autoEdit = false;
        ambulatory_.source.autoEdit = false;
    }
    ambulatory_.source.autoEdit = false;
    ActAccept.VisibleWhen([this] { return Allows(Op::Edit) || Allows(Op::New); });
}

// Chooses the opening page once the data are there.
void TfKartaCiazy::AfterStart()
{
    ApplyWindow();
    // The general page is for a new card and for a card opened just to look at or correct. It
    // gives way to the entries when a particular visit was asked for, or when an existing card is
    // already being edited, as after a new entry was added to it.
    const bool general = GetKeyValue(1).IsUnassigned() && (IsInserting() || !entries_.Active() ||
                                                            GetKeyValue(0).IsUnassigned() || !Master().Editing());
    if (!general) {
        ShowPage(kEntries);
        if (!GetKeyValue(1).IsUnassigned())
            entries_.Locate("id_opi", GetKeyValue(1));
    }
}

// Covers two cases: without a card key the base class starts a new card, and with one the existing
// card is opened and gets an entry for the current visit.
void TfKartaCiazy::ActNewExecute()
{
    if (GetKeyValue(0).IsUnassigned())
        return TfABFDSetsDlg::ActNewExecute();
    // A new entry on a card that exists.
    datamgrMain.OpenData();
    AppendEntry();
    ShowPage(kEntries);
}

// Fills a new card with its defaults and with what the visit and the patient's medical data
// already say.
void TfKartaCiazy::InitNewRecord()
{
    // Two subqueries without a FROM give one row whatever they find, so the result can be used
    // without a test. A missing visit or patient record shows up as a null column.
    const auto visit = db::FirstRow(R"sql(
        SELECT (SELECT badanie_fiz FROM wyniki_wizyta WHERE id_opi = :0) AS badanie_fiz,
               (SELECT grupa_krwi FROM pac_dane_med WHERE id_pac = :1) AS grupa_krwi)sql",
                                    CurrentVisit(), GetKeyValue(2));
    dsetMain.Set({
        {"czy_aktualna", true},
        {"data_rozp_ciazy", Today()},
        {"id_pac", GetKeyValue(2)},
        {"liczba_poprz_ciaz", 0},
        {"liczba_porodow", 0},
        {"liczba_urodz_zywych", 0},
        {"liczba_urodz_martwych", 0},
        {"liczba_poronien", 0},
        {"badanie_gin", (*visit)["badanie_fiz"]},
        {"grupa_krwi_matki", (*visit)["grupa_krwi"]},
    });
    // The first entry copies the card's id and height, so it is added after the card's own fields
    // have been set.
    Post([this] { AppendEntry(); });
}

/// Takes what the visit holds so far, the recommendations included, so that saving the entry loses none of them.
void TfKartaCiazy::AppendEntry()
{
    const int visit = CurrentVisit();
    const QDate today = Today();
    const auto written = db::FirstRow(R"sql(
        SELECT wywiad, badanie_fiz, zalecenia, cisnienie_skurcz, cisnienie_rozkurcz, tetno
          FROM wyniki_wizyta WHERE id_opi = :0)sql",
                                      visit);
    // The week stays empty when the card has no date of last menstruation yet;
    // LastMenstruationChanged fills it in once that date is entered.
    NamedValues entry{
        {"id_karty", Field("id_karty").Value()},
        {"id_opi", visit},
        {"data_wpisu", QDateTime(today, QTime(0, 0))},
        {"wzrost", Field("wzrost").Value()},
        {"tydzien_ciazy", WeekOfPregnancy(Field("data_ost_miesiaczki").AsDate(), today)},
        {"kod_rozp", TPF_Gabinet_FunDod::GetDiagnosisCode(visit)},
    };
    // WriteBack later overwrites these same six columns of the visit with the entry's values,
    // badanie_fiz being badanie_gin here. A column added to one side must be added to the other,
    // or saving an untouched entry would blank it in the visit.
    if (written) {
        entry.push_back({"badanie_gin", (*written)["badanie_fiz"]});
        for (const char* column : {"wywiad", "zalecenia", "cisnienie_skurcz", "cisnienie_rozkurcz", "tetno"})
            entry.push_back({column, (*written)[column]});
    }
    SlaveAutoEdit();
    entries_.AppendRow(entry);
    ShowEntryTexts();
}

// Derives the delivery date, the week and the period of the lists from a changed date.
void TfKartaCiazy::LastMenstruationChanged()
{
    const QDate last = Field("data_ost_miesiaczki").AsDate();
    // Replaces an expected delivery date entered by hand; with the menstruation on day 0 it
    // becomes day 280. Emptying the date leaves the expected delivery as it was.
    if (last.isValid())
        Field("termin_porodu") = last.addDays(kDaysToDelivery);
    // Recounts the week on a new card's entry, as of the day of the entry and not of today. An
    // invalid date sorts before valid ones, so emptying the field passes this test and the week
    // loses its value. A date later than the entry leaves the week alone.
    if (IsInserting() && entries_.Active() && !entries_.IsEmpty() && entries_["data_wpisu"].AsDate() >= last)
        entries_.Set({{"tydzien_ciazy", WeekOfPregnancy(last, entries_["data_wpisu"].AsDate())}});
    ApplyWindow();
}

// Filters the visits and the embedded lists to the time of the pregnancy. It runs after each
// change of the two dates, at the start and whenever a list page is created.
void TfKartaCiazy::ApplyWindow()
{
    const QDate last = Field("data_ost_miesiaczki").AsDate();
    const QDate delivery = Field("data_porodu").AsDate();
    const bool filtered = last.isValid() || delivery.isValid();
    // The period ends with the delivery, or else 294 days after the menstruation. With the latter
    // on day 0 and no delivery, a row of day 294 is kept and one of day 295 hidden; a delivery on
    // day 270 hides day 271 as well. With a delivery date alone the beginning stays open.
    const PregnancyTime window{last, delivery.isValid() ? delivery : last.isValid() ? last.addDays(kLongestPregnancy) : QDate()};
    const auto keep = [&](Dataset& dataset, const QString& column) {
        // With neither date known the filter is taken off, since a period open on both sides would
        // still hide rows that have no date.
        if (!filtered)
            return dataset.SetFilter(Dataset::Predicate{});
        // The period and the column's name are copied into the filter, which is used long after
        // this method has returned.
        dataset.SetFilter([window, column](const DataRow& row) { return window.Holds(row[column].AsDate()); });
    };
    keep(ambulatory_, "dt_od");
    // Stands in the order of tabs_ as TabPage fills it: laboratory, diagnostic, consultations,
    // stays. A page that has not been created yet is a null pointer and is skipped.
    const char* const columns[] = {"data_wykonania", "data_wykonania", "data_wykonania", "data_od"};
    for (size_t i = 0; i < tabs_.size(); ++i)
        if (tabs_[i])
            keep(tabs_[i]->Master(), columns[i]);
}

// True for the entry of the visit now open. Without a current visit, or without a selected entry,
// the answer is no, and the fields and template buttons of the entries page are locked.
bool TfKartaCiazy::EntryIsOwn() const
{
    return entries_.Active() && !entries_.IsEmpty() && entries_["id_opi"].AsInt() == CurrentVisit() &&
           CurrentVisit() != 0;
}

// Shows the drugs prescribed at the selected entry's visit, or an empty text when there is no
// entry.
void TfKartaCiazy::ShowEntryTexts()
{
    // Opening or scrolling the entries can call this before the page with the memo has been built.
    if (!drugs_)
        return;
    const bool any = entries_.Active() && !entries_.IsEmpty();
    drugs_->ShowValue(any ? TRecepta::GetVisitDrugsText(entries_["id_opi"].AsInt(), "\r\n\r\n") : QString());
}

// The fields checked here are on the general page, so a failure from any of the checks opens it
// before the exception goes on to stop the saving. A delivery date equal to the last menstruation
// is refused as well.
void TfKartaCiazy::Validate()
{
    try {
        const QDate last = Field("data_ost_miesiaczki").AsDate();
        Require("data_ost_miesiaczki", "Brak daty ostatniej miesiączki.");
        Refuse(!Field("termin_porodu").IsNull() && Field("termin_porodu").AsDate() <= last, "termin_porodu",
               "Przewidywany termin porodu musi być późniejszy niż data ostatniej miesiączki.");
        Refuse(!Field("data_porodu").IsNull() && Field("data_porodu").AsDate() <= last, "data_porodu",
               "Data porodu musi być późniejsza niż data ostatniej miesiączki.");
        Require("liczba_poprz_ciaz", "Brak liczby poprzednich ciąż.");
        Require("liczba_porodow", "Brak liczby porodów.");
        Require("liczba_urodz_zywych", "Brak liczby urodzonych dzieci żywych.");
        Require("liczba_urodz_martwych", "Brak liczby urodzonych dzieci martwych.");
        Require("liczba_poronien", "Brak liczby poronień.");
    } catch (...) {
        ShowPage(kGeneral);
        throw;
    }
}

// The closing comes after the base class has accepted, so a refused or failed save leaves the
// dialog open.
void TfKartaCiazy::ActAcceptExecute()
{
    TfABFDSetsDlg::ActAcceptExecute();
    if (!IsEmbedded())
        Close(ModalResult::Ok);
}

/// The card's blood group goes to the patient, and the current visit's entry to the visit. Entries of other visits
/// are never changed here.
void TfKartaCiazy::WriteBack()
{
    const int patient = GetKeyValue(2).AsInt();
    // The conditions are evaluated from left to right: a blank group or an unchanged card runs no
    // statement, and so cannot erase or overwrite what the patient record holds. The insert is for
    // a patient whose update met no row.
    if (!Field("grupa_krwi_matki").IsBlank() && Master().UpdateStatus() != RowStatus::Unmodified &&
        db::Execute(R"sql(UPDATE pac_dane_med SET grupa_krwi = :1 WHERE id_pac = :0)sql", patient,
                    Field("grupa_krwi_matki")) == 0)
        db::Execute(R"sql(INSERT INTO pac_dane_med (id_pac, grupa_krwi) VALUES (:0, :1))sql", patient,
                    Field("grupa_krwi_matki"));

    const int visit = CurrentVisit();
    if (visit == 0 || !entries_.Active())
        return;
    // The search moves the cursor of the entries, so the user's place is remembered and restored
    // at the end.
    const auto bookmark = entries_.GetBookmark();
    if (!entries_.Locate("id_opi", visit))
        return;
    const RowStatus status = entries_.UpdateStatus();
    // An entry that was not touched leaves the visit alone, so later changes made directly in the
    // visit survive the saving of the card.
    if (status == RowStatus::Inserted || status == RowStatus::Modified) {
        const auto value = [this](const char* field) { return entries_[field].Value(); };
        if (db::Execute(R"sql(
                UPDATE wyniki_wizyta SET wywiad = :1, badanie_fiz = :2, cisnienie_skurcz = :3, cisnienie_rozkurcz = :4,
                                         tetno = :5, zalecenia = :6
                 WHERE id_opi = :0)sql",
                        visit, value("wywiad"), value("badanie_gin"), value("cisnienie_skurcz"),
                        value("cisnienie_rozkurcz"), value("tetno"), value("zalecenia")) == 0)
            db::Execute(R"sql(
                INSERT INTO wyniki_wizyta (id_opi, wywiad, badanie_fiz, cisnienie_skurcz, cisnienie_rozkurcz, tetno,
                                           zalecenia)
                VALUES (:0, :1, :2, :3, :4, :5, :6))sql",
                        visit, value("wywiad"), value("badanie_gin"), value("cisnienie_skurcz"),
                        value("cisnienie_rozkurcz"), value("tetno"), value("zalecenia"));

        // A new entry is compared with the visit's present main diagnosis, which its code was taken from.
        const QString stored = status == RowStatus::Inserted ? TPF_Gabinet_FunDod::GetDiagnosisCode(visit)
                                                             : entries_["kod_rozp"].OldValue().AsString();
        const QString code = entries_["kod_rozp"].AsString();
        // A code changed from A to B deletes A and adds B as the main final diagnosis. An emptied
        // code deletes A and adds nothing, and an equal one leaves the visit's diagnoses as they
        // are.
        if (code != stored) {
            if (!stored.isEmpty())
                db::Execute(R"sql(
                    DELETE FROM chor_rozp
                     WHERE id_opi = :0 AND kod_ch = :1 AND id_elecz = 'ROKON' AND klasyf_ch = 'ICD10')sql",
                            visit, stored);
            if (!code.isEmpty())
                TPF_Gabinet_FunDod::AddVisitDiagnosis(visit, Diagnosis::kIcd10, Diagnosis::kFinal, Diagnosis::kMain,
                                                      code);
        }
    }
    entries_.GotoBookmark(bookmark);
}

// Keeps the page number and the pressed button in step; the pages read the number through the
// function given in Build. The bar may not exist yet, and then the number alone is set.
void TfKartaCiazy::ShowPage(int page)
{
    page_ = page;
    if (bar_)
        bar_->SetDown(page);
}
