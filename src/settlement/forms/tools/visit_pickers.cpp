/*
 * Lists visits of one patient and returns the id_opi of the chosen row. Each picker's Build ties
 * its query to the caller's keys, and its IntActInitiateExecute then fills the heading and the
 * starting values of the filter inputs. Later changes of those inputs only replace a predicate on
 * the dataset; the SQL and its parameters stay the same. The base class supplies the heading and
 * the handing over of the result.
 */
#include "settlement/forms/tools/visit_pickers.h"

#include "dictionaries/controls/words.h"
#include "platform/ui/grid/grid.h"
#include "settlement/logic/lookups.h"

using namespace ui;
using namespace TPF_RozlNfz_FunDod;

// Prepares both heading texts in advance, so drawing the heading needs no lookups. A blank patient
// leaves them empty.
void TfWyborWizytyBase::ReadPatient(const Variant& patient)
{
    if (patient.IsBlank())
        return;
    const int id = patient.AsInt();
    // The age is appended as a plain number and "lat", for example ", 45 lat".
    name_ = GetPatientNameText(id) + ", " + QString::number(GetPatientAge(id)) + " lat";
    pesel_ = "PESEL: " + GetPatientPesel(id);
}

// The labels hold functions that read the members when drawn, so the heading can be laid out in
// Build before ReadPatient has filled the texts.
Element TfWyborWizytyBase::PatientHeader()
{
    return Row{Label{[this] { return name_; }}.Bold(), Spacer{}, Label{[this] { return pesel_; }}};
}

void TfWyborWizytyBase::ActChoiceExecute()
{
    // Stored before the base class carries out the choice, so the result is in place whatever the
    // base does next.
    resultValue = Field("id_opi").Value();
    TfABFDSetsDlg::ActChoiceExecute();
}

// --- The visits of a day

void TfWyborWizytyPacjenta::Build()
{
    // The query below cuts both dates to the day, so a key of 14:00 finds a visit that began at
    // 08:15. The diagnosis column shows one final ICD10 code, the greatest as text: of I10 and J45
    // it is J45. The left join keeps visits whose doctor has no row among the users.
    SetCaption("Wybór wizyty pacjenta");
    // Hospital stays and commercial visits are settled elsewhere.
    Query(R"sql(
        SELECT o.kupon_rum_nr, o.id_opi, o.r_wizyty, o.dt_od, o.dt_do, o.idk_jos,
               CAST(substr(j.kod_mnem || '- ' || j.nazwa, 1, 100) AS varchar(100)) AS nazwa, o.id_lek_prow,
               du.nazwa AS dbap_nazwa,
               CAST(substr((SELECT max(ch.kod_ch) FROM chor_rozp ch
                             WHERE ch.klasyf_ch = 'ICD10' AND ch.znacz_chor = 'ZAS' AND ch.id_opi = o.id_opi
                               AND ch.id_elecz = 'ROKON'), 1, 10) AS varchar(10)) AS rozpoznanie
          FROM opieka o
          JOIN jos j ON o.idk_jos = j.idk_jos
          LEFT JOIN dbap_uzytkownicy du ON o.id_lek_prow = du.kod
         WHERE o.id_pac = :id_pac AND date_trunc('day', o.dt_od) = date_trunc('day', CAST(:dt_od AS timestamp))
           AND o.czy_aktualna AND o.r_wizyty <> 'H' AND NOT o.czy_komercyjna
         ORDER BY o.dt_od, o.id_opi)sql")
        .Link("id_pac", Key{1})
        .Link("dt_od", Key{2});
    // The rows are there to be chosen, so the grid should not put them into edit state by itself.
    dsMain.autoEdit = false;
    ActChoice.caption = "Wybierz";
    // The coupon checkbox can be changed only if the caller did not demand visits without coupons;
    // otherwise it is ticked and locked.
    SetContent(Column{
        PatientHeader(),
        Form{{"Data wizyty:", Date{"dzien"}.ReadOnly().Source(Inputs())}},
        Check{"bez_kuponow", "Tylko wizyty bez kuponów"}.Source(Inputs())
            .EnabledWhen([this] { return !onlyWithoutCoupons_; })
            .OnChange([this] { ApplyCouponFilter(); }),
        Grid{{"kupon_rum_nr", 22, "Nr świadczenia"},
             GridColumn{"dt_od", 16, "Data od"}.Format("yyyy-MM-dd hh:mm"),
             GridColumn{"dt_do", 16, "Data do"}.Format("yyyy-MM-dd hh:mm"),
             {"id_lek_prow", 24, "Realizujacy", "QOLT&UZYTK^PERS"},
             {"rozpoznanie", 10, "Rozpoznanie"},
             {"nazwa", 30, "Komórka org."},
             {"id_opi", 10, "Id."}}
            .WhenEmpty("Pacjent nie ma w tym dniu innych wizyt.")
            .OnActivate(ActChoice)
            .Stretch(),
    });
    SetButtons(Row{Spacer{}, Button{ActChoice}.Default(), Button{"Anuluj", ModalResult::Cancel}.Cancels()});
    SetPreferredSize(860, 420);
}

void TfWyborWizytyPacjenta::IntActInitiateExecute()
{
    ReadPatient(GetKeyValue(1));
    // AsDate drops the time of day, and a blank key leaves the field null instead of showing a
    // made-up date.
    Input("dzien") = GetKeyValue(2).IsBlank() ? Variant::Null() : Variant(GetKeyValue(2).AsDate());
    // A caller that attaches a coupon may offer only visits that have none.
    onlyWithoutCoupons_ = GetKeyValue(4).AsString() != u"0";
    // Key 4 of "0" leaves the box clear and free to use, while "1" ticks and locks it. The filter
    // is then applied explicitly, so the first list already agrees with the box.
    Input("bez_kuponow") = onlyWithoutCoupons_;
    ApplyCouponFilter();
}

// Works on the rows of the day already queried. A visit passes when its coupon number is null; an
// empty predicate takes the filter off and brings all the rows back.
void TfWyborWizytyPacjenta::ApplyCouponFilter()
{
    if (Input("bez_kuponow").AsBool())
        dsetMain.SetFilter([](const DataRow& row) { return row["kupon_rum_nr"].IsNull(); });
    else
        dsetMain.SetFilter(Dataset::Predicate{});
}


// --- The visits admitted on a referral

void TfWyborSkierowaniaPacjenta::Build()
{
    // In the query below the inner joins leave out visits that lack a referring institution, a
    // referring doctor or a final diagnosis. The date test is strict: for a new visit on 10 March
    // the latest referral listed is of 9 March. COALESCE is needed because comparing id_opi with a
    // null key would give null and reject every row; with 0 in its place the comparison still
    // works.
    SetCaption("Wybór skierowania pacjenta");
    // One row for each final diagnosis of a visit, so that its referral can be found by any of them.
    Query(R"sql(
        SELECT CAST(l.nazwisko || ' ' || l.imie AS varchar(53)) AS lekarz_dane, i.nazwa, i.kod_inst, o.id_opi,
               o.kupon_rum_nr, o.dt_skier, o.typ_zlec, o.jos_kier_kod_res7, o.jos_kier_kod_res8, c.kod_ch, o.idk_jos
          FROM opieka o
          JOIN chor_rozp c ON c.id_opi = o.id_opi
          JOIN instytucja i ON i.id_inst = o.id_inst_kier
          JOIN lekarz l ON l.id_lekarza = o.id_lekarza_kier
         WHERE o.id_opi <> COALESCE(CAST(:id_opi AS integer), 0) AND o.tryb_przyj_skier = 'S' AND o.czy_aktualna
           AND c.id_elecz = 'ROKON' AND o.id_pac = :id_pac AND o.dt_skier < CAST(:dt_od AS date)
         ORDER BY o.id_opi DESC)sql")
        .Link("id_pac", Key{0})
        .Link("dt_od", Key{1})
        .Link("id_opi", Key{3});
    dsMain.autoEdit = false;
    ActChoice.caption = "Wybierz";
    // The three inputs share one handler, since each change has to rebuild the whole combined
    // condition.
    const auto refilter = [this] { ApplyFilter(); };
    SetContent(Column{
        PatientHeader(),
        Form{
            {"Data skierowania:", Date{"dt_skier"}.Source(Inputs()).OnChange(refilter)},
            {"Rozpoznanie:", Lookup{"kod_ch", "QOLT&KOD_CHOR"}.Source(Inputs()).OnChange(refilter)},
            {"Komórka realizująca:", Combo{"idk_jos", "QOLT&JOS"}.AllowEmpty().Source(Inputs()).OnChange(refilter)},
        },
        Grid{{"kupon_rum_nr", 22, "Nr świadczenia"},
             {"idk_jos", 10, "Komórka"},
             {"dt_skier", 11, "Data skierowania"},
             {"kod_ch", 10, "Rozpoznanie"},
             {"lekarz_dane", 24, "Zlecający"},
             {"nazwa", 30, "Nazwa instytucji"},
             {"jos_kier_kod_res8", 8, "cz. VIII kodu resortowego"},
             {"jos_kier_kod_res7", 8, "cz VII kodu resortowego"},
             {"id_opi", 10, "Numer wizyty"},
             {"kod_inst", 12, "Kod świadczeniodawcy"}}
            .WhenEmpty("Pacjent nie ma wcześniejszych wizyt ze skierowaniem.")
            .OnActivate(ActChoice)
            .Stretch(),
    });
    SetButtons(Row{Spacer{}, Button{ActChoice}.Default(), Button{"Anuluj", ModalResult::Cancel}.Cancels()});
    SetPreferredSize(980, 460);
}

void TfWyborSkierowaniaPacjenta::IntActInitiateExecute()
{
    ReadPatient(GetKeyValue(0));
    // The cell of the new visit is where the referral is usually realised, so the list starts narrowed to it.
    Input("idk_jos") = GetKeyValue(2).IsBlank() ? Variant::Null() : GetKeyValue(2);
    // Called explicitly so that the cell just set narrows the list from the start.
    ApplyFilter();
}

// Combines the filled-in criteria with "and"; an empty one lets every row through. With diagnosis
// J45 and a cell given but no date, a row must match both of these, whatever the date of its
// referral.
void TfWyborSkierowaniaPacjenta::ApplyFilter()
{
    const QString diagnosis = Input("kod_ch").AsString();
    // An invalid QDate stands for "no date given" in the tests below.
    const QDate issued = Input("dt_skier").IsNull() ? QDate() : Input("dt_skier").AsDate();
    const QString cell = Input("idk_jos").AsString();
    // With nothing to filter by, the predicate is removed rather than replaced by one that accepts
    // everything.
    if (diagnosis.isEmpty() && !issued.isValid() && cell.isEmpty()) {
        dsetMain.SetFilter(Dataset::Predicate{});
        return;
    }
    // The criteria are captured by value, because the dataset keeps the predicate after this
    // method has returned. It does not follow later input changes, which is why each change calls
    // this method again.
    dsetMain.SetFilter([=](const DataRow& row) {
        return (diagnosis.isEmpty() || row["kod_ch"].AsString() == diagnosis)
               && (!issued.isValid() || row["dt_skier"].AsDate() == issued)
               && (cell.isEmpty() || row["idk_jos"].AsString() == cell);
    });
}
