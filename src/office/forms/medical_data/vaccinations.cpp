/*
 * Keeps a patient's vaccinations in two lists, those of the calendar and the others, both read
 * from one table and split by the flag czy_z_kalendarza. Adding or opening a row starts a modal
 * editor, which learns from its parameter what kind of vaccination is meant and from its keys
 * which row and patient. When the editor returns a value, the list it was opened from is reloaded
 * and put on that row. The planning works without the editor: it replaces the undated rows by
 * doses computed from the birth date, in one transaction.
 */
#include "office/forms/medical_data/vaccinations.h"

#include "core/app_context.h"
#include "core/message_box.h"
#include "core/rights.h"
#include "data/db.h"
#include "dictionaries/controls/words.h"
#include "office/logic/medical_records.h"
#include "patients/logic/age.h"
#include "patients/logic/patient_facts.h"
#include "platform/ui/grid/grid.h"
#include "platform/values/clock.h"
#include "platform/values/format.h"

using namespace ui;

namespace {

/// The calendar's list or the others' (%1). "Wiek" is the age at the planned date: "1r 3m", "2r ", "5m"; nothing before the birth.
/// The months are those that the plan adds to the birth date: a child born on 31 December is four months old on 30 April,
/// the date of its dose at four months, where age() would count three months and 30 days.
constexpr auto kList = R"frag(
    SELECT s.*, CASE WHEN s.kod_szczep = '0' THEN s.nazwa_leku ELSE r.nazwa END AS rodzaj,
           slu_nazwa('QOLT', 'NUMER_DAWKI', s.nr_dawki) AS dawka_nazwa,
           CASE WHEN a.y > 0 AND a.m > 0 THEN a.y || 'r ' || a.m || 'm' WHEN a.y > 0 THEN a.y || 'r '
                WHEN a.m >= 0 THEN a.m || 'm' END AS wiek
      FROM szczepienie s
      JOIN pacjent p ON p.id_pac = s.id_pac
      LEFT JOIN szczepienie_rodzaj r ON r.kod = s.kod_szczep
      LEFT JOIN LATERAL (SELECT CASE WHEN n >= 0 THEN n / 12 END AS y, CASE WHEN n >= 0 THEN n % 12 END AS m
                           FROM (SELECT c.months - CAST(p.data_ur + c.months * interval '1 month' > s.termin AS integer) AS n
                                   FROM (SELECT CAST(12 * (extract(YEAR FROM s.termin) - extract(YEAR FROM p.data_ur))
                                                     + extract(MONTH FROM s.termin) - extract(MONTH FROM p.data_ur)
                                                     AS integer) AS months) c) whole) a ON true
     WHERE s.id_pac = :idpac AND NOT s.czy_usuniete AND s.czy_z_kalendarza = %1
     ORDER BY coalesce(s.data_szczep, s.termin) DESC, upper(CASE WHEN s.kod_szczep = '0' THEN s.nazwa_leku
                                                                 ELSE r.nazwa END))frag";

} // namespace

// --- The editor

bool TfSzczepienie::IsOfCalendar() const
{
    // A stored row answers by its own flag. The parameter decides only for a new row, or while no
    // row has been read yet.
    if (HasRow() && !IsInserting())
        return Field("czy_z_kalendarza").AsBool();
    return Param() == kPlannedOfCalendar || Param() == kPerformedOfCalendar;
}

void TfSzczepienie::Build()
{
    SetCaption("Szczepienie");
    // For a new vaccination key 0 is null. A comparison with null matches no row, so nothing
    // stored is loaded.
    Query(R"sql(SELECT * FROM szczepienie WHERE id_szczep = :id)sql").Link("id", Key{0}).Id("id_szczep", "sysdbsequence");
    Field("id_leku").onChange = [this] { DrugChosen(); };

    // The conditions are functions and not values, because no row has been read while the form is
    // being built, and their answers differ between a new row and a stored one.
    const Condition calendar = [this] { return IsOfCalendar(); };
    const Condition other = [this] { return !IsOfCalendar(); };
    // A stored row shows the execution date even while it is empty: entering it there is how a
    // planned vaccination becomes a performed one.
    const Condition performed = [this] { return IsInserting() ? !IsPlanned() : true; };
    // A stored row shows its planned date only if it has one, and then read-only. The date can be
    // typed only while the row is new, which is why Validate requires it only then.
    const Condition planned = [this] { return IsInserting() ? IsPlanned() : !Field("termin").IsNull(); };
    // This looks at the parameter alone. The tab opens each stored calendar row with
    // kPerformedOfCalendar, so the two fields appear for those rows too, even when the dose is
    // still only planned.
    const Condition informing = [this] { return Param() == kPerformedOfCalendar; };
    // Where a row holds two controls, their conditions are opposites, so one of them shows at a
    // time. A calendar vaccination takes its kind from the calendar's dictionary and its drug as
    // free text; another one takes its drug from the drug dictionary, and DrugChosen then fills in
    // the name and the dose.
    SetContent(Form{
        {"Rodzaj:", Row{Combo{"kod_szczep", "QOLT&SZCZEPIENIA^KAL"}.VisibleWhen(calendar),
                        Lookup{"kod_szczep", "QOLT&SZCZEPIENIA"}.VisibleWhen(other)}},
        {"Nazwa leku:", Row{Text{"nazwa_leku"}.MaxLength(254).VisibleWhen(calendar),
                            Lookup{"id_leku", "QOLT&LEKI"}.VisibleWhen(other)}},
        {"Dawka:", Text{"dawka"}.MaxLength(16), "Nr dawki:", Combo{"nr_dawki", "QOLT&NUMER_DAWKI"}.AllowEmpty()},
        {"Nr serii:", Text{"nr_serii"}.MaxLength(30), "Termin ważności:", Date{"data_wazn_prep"}},
        {"Data wykonania:", Date{"data_szczep"}.VisibleWhen(performed)},
        {"Data planowana:", Date{"termin"}.VisibleWhen(planned).ReadOnlyWhen([this] { return !IsInserting(); })},
        {"Opis:", Text{"opis"}.MaxLength(254)},
        {Check{"czy_informacja_pac", "Pacjent / opiekun ustawowy / opiekun faktyczny został poinformowany\no obowiązku "
                                     "poddania się szczepieniu"}
             .VisibleWhen(informing)},
        {"Uwagi:", Text{"uwagi"}.MaxLength(100).VisibleWhen(informing)},
    });
    SetButtons(Row{Spacer(), Button(ActAccept).Primary(), Button("Wyjście", ModalResult::Cancel).Cancels()});
}

// Without the right to change medical data the editor only reads: Refresh is the one operation
// left, and with autoEdit off typing in a field does not start an edit.
void TfSzczepienie::IntActInitiateExecute()
{
    if (!Rights().HasRight(Right::ChangeMedicalData)) {
        SetOperations(Op::Refresh);
        dsMain.autoEdit = false;
    }
}

void TfSzczepienie::InitNewRecord()
{
    // The parameter is asked here directly, since the new row has no flag of its own until the
    // next statement sets it. Key 1 is the patient.
    const bool calendar = Param() == kPlannedOfCalendar || Param() == kPerformedOfCalendar;
    dsetMain.Set({{"id_pac", GetKeyValue(1)}, {"czy_z_kalendarza", calendar}});
    // Code "0" marks a vaccination that is named by its drug: for it the lists show nazwa_leku
    // instead of the name from the dictionary of kinds.
    if (!calendar)
        Field("kod_szczep") = "0";
    // A planned vaccination must keep an empty execution date, because the planning recognises
    // planned rows by that alone.
    if (!IsPlanned())
        Field("data_szczep") = Today();
}

void TfSzczepienie::AfterAccept()
{
    Close(ModalResult::Ok);
}

// Copies the drug's name and dose into the vaccination, so the lists can show the name without
// reading the drug. Clearing the drug clears both copies. If the drug's row is not found, the
// earlier name and dose stay.
void TfSzczepienie::DrugChosen()
{
    if (Field("id_leku").IsNull()) {
        Field("nazwa_leku").Clear();
        Field("dawka").Clear();
        return;
    }
    // The dose is cut to 16 characters, the same limit as the field for typing it.
    if (const auto drug = db::FirstRow(R"sql(SELECT nazwa, left(dawka, 16) FROM lek WHERE id_leku = :0)sql",
                                       Field("id_leku").AsInt())) {
        Field("nazwa_leku") = (*drug)[0];
        Field("dawka") = (*drug)[1];
    }
}

void TfSzczepienie::Validate()
{
    // A stored row is checked as a performed one, even if it was entered as planned. So saving a
    // stored vaccination of the other list demands the execution date, while for a calendar one
    // the missing date only raises a question.
    const int mode = IsInserting() ? Param() : (IsOfCalendar() ? kPerformedOfCalendar : kPerformedOther);
    if (IsInserting() && IsPlanned())
        Require("termin", "Brak daty planowanej.");
    if (mode == kPerformedOther)
        Require("data_szczep", "Brak daty wykonania.");
    Require("kod_szczep", "Brak rodzaju szczepienia.");
    // With code "0" the lists have nothing but the drug's name to show, so either a chosen drug or
    // a typed name must be there.
    Refuse(Field("kod_szczep") == "0" && Field("id_leku").IsNull() && Field("nazwa_leku").IsBlank(), "id_leku",
           "Brak leku/szczepionki.");
    if (mode == kPerformedOfCalendar) {
        AskIf(Field("data_szczep").IsNull(), "data_szczep", "Brak daty wykonania.\n\nKontynuować?");
        AskIf(!Field("czy_informacja_pac").AsBool(), "czy_informacja_pac",
              "Nie potwierdzono faktu poinformowania pacjenta o obowiązku poddania się szczepieniu.\n\nKontynuować?");
    }
    // The search for duplicates compares execution dates, so a vaccination still without one has
    // nothing to compare.
    if (Field("data_szczep").IsNull())
        return;
    // Looks for another vaccination of the same patient, kind and day that is not deleted. IS
    // DISTINCT FROM also works when the row has no id yet: with <> a null id would make the
    // condition null and hide every duplicate. The cast gives the null parameter a type. Kinds are
    // compared and not drugs, so two rows with code "0" on one day raise the question as well.
    const Variant done = db::Scalar(R"sql(
        SELECT data_szczep FROM szczepienie
         WHERE id_pac = :0 AND kod_szczep = :1 AND data_szczep = :2 AND NOT czy_usuniete
           AND id_szczep IS DISTINCT FROM CAST(:3 AS integer) LIMIT 1)sql",
                                    Field("id_pac"), Field("kod_szczep"), Field("data_szczep"), Field("id_szczep"));
    AskIf(done.HasValue(), "data_szczep",
          Format("Wybrane szczepienie już zostało wykonane w dniu %s.\nKontynuować?", FormatDate(done.AsDate())));
}

// --- The tab

QString TfDaneMedSzczepienia::GetFormTitle()
{
    return TPF_Pacjent_FunDod::BuildPatientHeaderHtml(GetPatientId());
}

void TfDaneMedSzczepienia::Build()
{
    SetCaption("Szczepienia");
    // The main query brings only the patient and the birth date, which decides on the folding. The
    // vaccinations come from the two detail queries, linked to the same key.
    Query(R"sql(SELECT id_pac, data_ur FROM pacjent WHERE id_pac = :idpac)sql").Link("idpac", Key{0});
    // Both lists share one SQL text; only the flag put in place of %1 differs. A column added to
    // kList therefore reaches both.
    Query(calendar_, QString(kList).arg("true")).Link("idpac", Key{0});
    Query(others_, QString(kList).arg("false")).Link("idpac", Key{0});
    dsMain.autoEdit = false;
    // Folded once for each patient, when the patient is first read.
    dsetMain.afterOpen = [this] {
        // exchange stores the current patient and hands back the former one. When the same patient
        // is read again the two are equal, and the folding is left as it is.
        if (std::exchange(foldedFor_, GetPatientId()) == GetPatientId())
            return;
        // Without a row or a birth date the date is invalid and the calendar stays unfolded. At 20
        // years it is still open, at 21 it starts folded.
        const QDate born = HasRow() ? Field("data_ur").AsDate() : QDate();
        calendarFolded_ = born.isValid() && TPF_Pacjent_FunDod::AgeInYears(born) > 20;
    };
    calendar_.source.autoEdit = false;
    others_.source.autoEdit = false;

    const auto mayAdd = [this] { return Allows(Op::New); };
    // The conditions hold a reference to the list and not a copy, so they follow its present
    // content. The lists passed here must live as long as the actions; the form's own members do.
    const auto rows = [](Detail& list) { return [&list] { return !list.IsEmpty(); }; };
    const auto mayDelete = [this](Detail& list) { return [this, &list] { return Allows(Op::Delete) && !list.IsEmpty(); }; };
    using M = TfSzczepienie::Mode;
    Action& calPlanned = AddAction("Nowe planowane szczepienie z kalendarza", [this] {
                             Open(calendar_, M::kPlannedOfCalendar, false);
                         }).EnabledWhen(mayAdd);
    Action& calDone = AddAction("Nowe wykonane szczepienie z kalendarza", [this] {
                          Open(calendar_, M::kPerformedOfCalendar, false);
                      }).EnabledWhen(mayAdd);
    // Opening a row needs only a row, not the right to add one. What may be done in the editor is
    // settled by the operations that Open passes on.
    Action& calEdit = AddAction("Dane szczepienia z kalendarza", [this] {
                          Open(calendar_, M::kPerformedOfCalendar, true);
                      }).EnabledWhen(rows(calendar_));
    Action& calDelete = AddAction("Usuń szczepienie z kalendarza", [this] { Delete(calendar_); })
                            .EnabledWhen(mayDelete(calendar_));
    // Planning deletes rows as well as adding them, yet it depends on the right to add alone.
    Action& plan = AddAction("Zaplanuj szczepienia wg kalendarza", [this] { PlanByCalendar(); }).EnabledWhen(mayAdd);
    Action& otherPlanned = AddAction("Nowe planowane szczepienie inne", [this] {
                               Open(others_, M::kPlannedOther, false);
                           }).EnabledWhen(mayAdd);
    Action& otherDone = AddAction("Nowe wykonane szczepienie inne", [this] {
                            Open(others_, M::kPerformedOther, false);
                        }).EnabledWhen(mayAdd);
    Action& otherEdit = AddAction("Dane szczepienia innego", [this] {
                            Open(others_, M::kPerformedOther, true);
                        }).EnabledWhen(rows(others_));
    Action& otherDelete = AddAction("Usuń szczepienie inne", [this] { Delete(others_); }).EnabledWhen(mayDelete(others_));

    const Element calendarList = Collapsible{
        "Szczepienia wg kalendarza",
        Column{Row{Button(calPlanned).Icon("list-add"), Button(calDone).Icon("list-add"), Button(calEdit),
                   Button(calDelete).Icon("edit-delete"), Button(plan).Icon("view-calendar"), Spacer()},
               Grid{{"wiek", 8, "Wiek"},
                    {"rodzaj", 30, "Rodzaj"},
                    {"opis", 24, "Opis"},
                    {"termin", 11, "Data planowana"},
                    {"dawka_nazwa", 14, "Nr dawki"},
                    {"data_szczep", 11, "Data wykonania"}}
                   .Source(calendar_)
                   .WhenEmpty("Brak szczepień z kalendarza.")
                   .OnActivate(calEdit)
                   .Stretch()}}.Collapsed(calendarFolded_);
    const Element otherList = Collapsible{
        "Szczepienia inne",
        Column{Row{Button(otherPlanned).Icon("list-add"), Button(otherDone).Icon("list-add"), Button(otherEdit),
                   Button(otherDelete).Icon("edit-delete"), Spacer()},
               Grid{{"rodzaj", 30, "Rodzaj"},
                    {"opis", 24, "Opis"},
                    {"termin", 11, "Data planowana"},
                    {"dawka_nazwa", 14, "Nr dawki"},
                    {"data_szczep", 11, "Data wykonania"}}
                   .Source(others_)
                   .WhenEmpty("Brak innych szczepień.")
                   .OnActivate(otherEdit)
                   .Stretch()}};
    SetContent(Folds{calendarList, otherList});
    SetPreferredSize(1000, 640);
}

// Both lists and all four modes go through here. The list passed in supplies the id of a stored
// row and is the one reloaded afterwards, so it must match the mode.
void TfDaneMedSzczepienia::Open(Detail& list, TfSzczepienie::Mode mode, bool existing)
{
    SaveChangesQuery(Asking::WithCancel);
    Operations allow = GetOperations();
    // The editor gets the tab's own operations less deletion, which stays with the tab's buttons
    // and their confirmation.
    allow.Set(Op::Delete, false);
    // A stored row is opened by its id and read first. A new one has a null id, starts by
    // inserting, and takes its patient from key 1.
    const Opening opening = existing ? Opening{.keys = {list["id_szczep"], GetPatientId()},
                                               .start = Op::Refresh,
                                               .allow = EditorOperations(allow),
                                               .param = mode,
                                               .backdrop = Backdrop::Plain}
                                     : Opening{.keys = {Variant(), GetPatientId()},
                                               .start = Op::New,
                                               .allow = Op::Refresh | Op::New,
                                               .param = mode,
                                               .backdrop = Backdrop::Plain};
    const FormResult saved = ShowModalEx<TfSzczepienie>(opening);
    if (saved.value.HasValue())
        list.RefreshAndLocate("id_szczep", {saved.value});
}

void TfDaneMedSzczepienia::Delete(Detail& list)
{
    if (!TMessageBox::ConfirmWarning("Czy na pewno usunąć szczepienie?"))
        return;
    // The removal itself is left to the shared logic, and only the list that held the row is read
    // again.
    TSzczepienie::Delete(list["id_szczep"].AsInt());
    list.Refresh();
}

/// Undated vaccinations that a referral lists stay, marked as deleted; the others go.
void TfDaneMedSzczepienia::PlanByCalendar()
{
    const int patient = GetPatientId();
    // A missing birth date is read as 1 January 1850, which falls under the limit tested next and
    // so ends in the same message as an implausibly old date.
    const QDate born = db::Scalar<QDate>(R"sql(SELECT coalesce(data_ur, DATE '1850-01-01') FROM pacjent WHERE id_pac = :0)sql",
                                         patient);
    if (!born.isValid() || born <= QDate(1899, 12, 30)) {
        TMessageBox::Error("Brak daty urodzenia pacjenta.");
        return;
    }
    // The question comes only if undated rows are there, of either list: the statements below do
    // not look at the calendar flag, so planned vaccinations of the other list are replaced too.
    if (db::Exists(R"sql(SELECT FROM szczepienie WHERE id_pac = :0 AND data_szczep IS NULL AND NOT czy_usuniete)sql",
                   patient) &&
        !TMessageBox::Question("Istnieją już zaplanowane szczepienia dla pacjenta.\nCzy na pewno ponownie zaplanować "
                               "szczepienia?"))
        return;
    // Up to the first birthday, that day included, past doses are planned without asking. For a
    // child born on 10 March 2023 the question first comes on 11 March 2024; the answer "no"
    // leaves only doses dated after today.
    bool all = true;
    if (Today() > born.addYears(1))
        all = TMessageBox::Question("Pacjent jest starszy niż rok.\nCzy zaplanować wstecz?");
    // The old plan is removed and the new one written in one transaction, so that a failure
    // halfway does not leave the patient without a plan.
    db::InTransaction([&] {
        // A row listed in skier_szczepienia must not vanish from under the referral, so it is only
        // marked. The next statement has the opposite condition, so each undated row is met by
        // just one of the two.
        db::Execute(R"sql(
            UPDATE szczepienie s SET czy_usuniete = true
             WHERE s.id_pac = :0 AND s.data_szczep IS NULL
               AND EXISTS (SELECT FROM skier_szczepienia k WHERE k.id_szczep = s.id_szczep))sql",
                    patient);
        db::Execute(R"sql(
            DELETE FROM szczepienie s
             WHERE s.id_pac = :0 AND s.data_szczep IS NULL
               AND NOT EXISTS (SELECT FROM skier_szczepienia k WHERE k.id_szczep = s.id_szczep))sql",
                    patient);
        // The calendar gives each dose's age in months. PostgreSQL shortens the day where the
        // month is too short: born on 31 January 2023, a dose at one month falls on 28 February
        // 2023. A dose already performed, with the same kind and number, is not planned again; IS
        // NOT DISTINCT FROM lets two empty numbers count as equal. Performed rows are looked for
        // in both lists.
        db::Execute(R"sql(
            INSERT INTO szczepienie (czy_z_kalendarza, id_pac, kod_szczep, nr_dawki, opis, termin, uzy_wpis)
            SELECT true, :0, k.kod_szczep, k.nr_dawki, k.opis, d.termin, :1
              FROM szczepienie_kal k
             CROSS JOIN LATERAL (SELECT CAST(CAST(:2 AS date) + make_interval(months => k.termin) AS date) AS termin) d
             WHERE k.st_aktual = 'A' AND (CAST(:3 AS boolean) OR d.termin > CAST(:4 AS date))
               AND NOT EXISTS (SELECT FROM szczepienie s
                                WHERE s.id_pac = :0 AND NOT s.czy_usuniete AND s.data_szczep IS NOT NULL
                                  AND s.kod_szczep = k.kod_szczep AND s.nr_dawki IS NOT DISTINCT FROM k.nr_dawki))sql",
                    patient, AppCtxGeneral().GetUserId(), born, all, Today());
    });
    RefreshData();
}
