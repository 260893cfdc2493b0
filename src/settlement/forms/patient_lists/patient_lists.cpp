/*
 * Shows the visits and the empty coupons of a patient, and the referrals and prescriptions of a
 * visit. Each list follows the form above it, binds key 0 to its query and publishes the
 * identifiers of its own row for the activities started from there. The two lists of visit
 * documents share their set-up and enabling rule in VisitDocumentsList. A double click goes
 * through RunOnRow into the running flow, while empty coupons are deleted from the database right
 * here.
 */
#include "settlement/forms/patient_lists/patient_lists.h"

#include "core/activities/flow.h"
#include "core/app_context.h"
#include "core/rights.h"
#include "data/db.h"
#include "dictionaries/controls/words.h"
#include "platform/ui/grid/grid.h"

using namespace ui;

namespace {

constexpr int kVisitData = 1513;
constexpr int kVisitForm = 1521;
constexpr int kNewStay = 1511;
constexpr int kNewVisit = 1522;
constexpr int kChooseCoupon = 1523;

/// A double click runs the callable that the row leads to, where the program has it.
void RunOnRow(TfBFDSets& form, int code)
{
    // HasFlow is asked before Flow is used, so a form shown outside a flow ignores the double
    // click. An empty list or a code that cannot be started is ignored too.
    if (form.HasRow() && HasFlow() && Flow().CanStart(code))
        Flow().RunCallable(code, &form);
}

} // namespace

// --- Visits of a patient

void TfROZLWizytyPacjenta::Build()
{
    SetCaption("Wizyty pacjenta");
    // Only current visits that are not commercial are listed, and the inner join leaves out a
    // visit whose unit is not in jos.
    Query(R"sql(
        SELECT o.id_pac, o.kupon_rum_nr AS nr_kuponu, j.nazwa, o.dt_od, o.dt_do, o.id_opi, o.kod_swiadcz,
               o.id_lekarza_kier, o.r_wizyty, o.id_lek_prow
          FROM opieka o JOIN jos j ON j.idk_jos = o.idk_jos
         WHERE o.id_pac = :id_pac AND o.czy_aktualna AND NOT o.czy_komercyjna --WHERE_COND
         ORDER BY o.dt_do DESC)sql")
        .Link("id_pac", Key{0});
    FollowsSelection({"PACJENT/ID_PAC"});
    // The patient goes out under both PACJENT and OPIEKA, so a started activity can read him by
    // either name.
    Selects({"PACJENT/id_pac", "OPIEKA/nr_kuponu", "OPIEKA/id_opi", "OPIEKA/dt_od", "OPIEKA/id_pac",
             "OPIEKA/r_wizyty"});
    SetFilter(Fields{
        {"Miejsce realizacji:", Combo{"o.idk_jos__EQ", "QOLT&JOS"}},
        {"Realizujący:", Lookup{"o.id_lek_prow__EQ", "QOLT&UZYTK^PERS"}},
        {"Rodzaj wizyty:", Combo{"o.r_wizyty__EQ", "QOLT&WIZYTA_H"}},
        {"Id. wizyty:", Number{"o.id_opi__EQ"}},
        {"Data rozpoczęcia od:", Date{"o.dt_od__GE"}},
        {"Data zakończenia do:", Date{"o.dt_do__LE"}},
    });
    SetContent(Grid{
        {"nr_kuponu", 22, "Nr świadczenia"},
        {"kod_swiadcz", 10, "Kod~świadczenia"},
        {"nazwa", 24, "Miejsce~realizacji"},
        {"id_lek_prow", 20, "Realizujący", "QOLT&UZYTK^PERS"},
        Col{"dt_od", 16, "Data~rozpoczęcia"}.Format("yyyy-mm-dd hh:nn"),
        Col{"dt_do", 16, "Data~zakończenia"}.Format("yyyy-mm-dd hh:nn"),
        {"r_wizyty", 14, "Rodzaj~wizyty", "QOLT&WIZYTA"},
        {"id_lekarza_kier", 20, "Zlecający", "QOLT&PERSONEL"},
        {"id_opi", 10, "Id."},
    }
                   .WhenEmpty("Pacjent nie ma wizyt.")
                   .OnActivate([this] { RunOnRow(*this, kVisitData); }));
    ApplyFilter();
}

void TfROZLWizytyPacjenta::qbldrMainApply()
{
    // The limits of the user's data scope go into the same builder as the filter and are set again
    // at each application. The executor's condition has the name of the "Realizujący" field, so it
    // takes the place of whatever was chosen there.
    const DataScope& scope = Rights().Scope();
    // Excluded units go in as one comma-separated text: units 3 and 7 give "3,7".
    qbldrMain.Set("o.idk_jos__NIN", scope.excludedUnits.join(','));
    // An executor sees the visits that he led, whatever the filter says.
    if (scope.executorOnly)
        qbldrMain.Set("o.id_lek_prow__EQ", AppCtxGeneral().GetUserId());
    // The base method comes last, so that the conditions set above are in place when it applies
    // them.
    TfABFDSetsBrw::qbldrMainApply();
}

bool TfROZLWizytyPacjenta::IsActivityCallEnabled(int code)
{
    // A new stay or visit needs a patient but no row, so both are offered for a patient who has no
    // visits yet. A key of 0 counts as no patient.
    if (code == kNewStay || code == kNewVisit)
        return !GetKeyValue(0).IsBlank() && GetKeyValue(0).AsString() != u"0";
    if (code == kVisitData)
        return HasRow();
    return TfABFDSetsBrw::IsActivityCallEnabled(code);
}

// --- Referrals and prescriptions of a visit

void VisitDocumentsList::BuildList(const QString& caption, const QString& sql, const Element& grid)
{
    // The query passed in must use the parameter :id_opi and return nr_kuponu, id_opi and id_pac,
    // because the link and the selection below rely on those names.
    SetCaption(caption);
    Query(sql).Link("id_opi", Key{0});
    FollowsSelection({"OPIEKA/ID_OPI"});
    Selects({"PACJENT/id_pac", "OPIEKA/nr_kuponu", "OPIEKA/id_opi", "OPIEKA/id_pac"});
    SetContent(grid);
    ApplyFilter();
}

bool VisitDocumentsList::IsActivityCallEnabled(int code)
{
    return code == kVisitForm ? HasRow() : TfABFDSetsBrw::IsActivityCallEnabled(code);
}

void TfROZLSkierowaniaWizyty::Build()
{
    BuildList("Skierowania wydane podczas wizyty", R"sql(
        SELECT s.nr_kuponu, s.id_opi, s.id_pac, s.id_lekarza_kier, s.dt_wystawienia, s.idk_jos_kier,
               s.jos_kier_kod_res8, s.jos_kier_kod_res7, s.kod_ch
          FROM skierowanie s
         WHERE s.id_opi = :id_opi --WHERE_COND
         ORDER BY s.nr_kuponu)sql",
              Grid{
                  {"nr_kuponu", 22, "Nr kuponu"},
                  {"dt_wystawienia", 12, "Data~zlecenia"},
                  {"idk_jos_kier", 24, "Komórka~zlecająca", "QOLT&JOS"},
                  {"kod_ch", 10, "Rozpoznanie"},
                  {"id_lekarza_kier", 24, "Zlecający", "QOLT&PERSONEL"},
              }
                  .WhenEmpty("Podczas wizyty nie wydano skierowań.")
                  .OnActivate([this] { RunOnRow(*this, kVisitForm); }));
}

void TfROZLReceptyWizyty::Build()
{
    // The prescription number is returned as nr_kuponu, the name under which BuildList publishes
    // it, so prescriptions and referrals look alike to the activities started from them.
    BuildList("Recepty wydane podczas wizyty", R"sql(
        SELECT r.nr_recepty AS nr_kuponu, r.id_opi, r.id_pac, r.uzy_wyst, r.dt_wyst, r.idk_jos_wyst, r.kod_ch
          FROM recepta r
         WHERE r.id_opi = :id_opi --WHERE_COND
         ORDER BY r.id_recepty)sql",
              Grid{
                  {"nr_kuponu", 22, "Nr recepty"},
                  {"uzy_wyst", 24, "Wystawiający", "QOLT&UZYTK^PERS"},
                  Col{"dt_wyst", 12, "Data~wystawienia"}.Format("yyyy-mm-dd"),
                  {"idk_jos_wyst", 24, "Komórka~zlecająca", "QOLT&JOS"},
                  {"kod_ch", 10, "Rozpoznanie"},
              }
                  .WhenEmpty("Podczas wizyty nie wystawiono recept.")
                  .OnActivate([this] { RunOnRow(*this, kVisitForm); }));
}

// --- Empty coupons

void TfROZLPusteKupony::Build()
{
    // The brackets around the two cases of emptiness matter: AND binds tighter than OR, so without
    // them coupons in status 'P' would be listed for every patient. The moment shown is m_wydruku,
    // else m_autoryz_karta, else m_utworzenia, so a coupon without the first still has a moment to
    // show and sort by.
    SetCaption("Puste kupony");
    // A prescription coupon is empty until a visit has issued it, whatever its status.
    Query(R"sql(
        SELECT k.nr_kuponu, k.idk_jos, k.fl_recepta, COALESCE(k.m_wydruku, k.m_autoryz_karta, k.m_utworzenia) AS m_wydruku
          FROM rum_kupon k
         WHERE (k.status_real = 'P' OR (k.rodzaj_danych = 'R' AND k.id_opi_zlec IS NULL)) AND k.id_pac = :id_pac
               --WHERE_COND
         ORDER BY m_wydruku DESC)sql")
        .Link("id_pac", Key{0});
    FollowsSelection({"PACJENT/ID_PAC"});
    Selects({"OPIEKA/nr_kuponu", "OPIEKA/id_pac"});
    SetFilter(Fields{
        {"&Nr kuponu:", Text{"_U_k.nr_kuponu__LIKE"}.UpperCase()},
        {"Placówka:", Combo{"k.idk_jos__EQ", "QOLT&JOS"}},
    });
    // The tag ties this action to the lower callable call::Tagged(1) of activity 1534.
    AddAction("Usuń zaznaczone", [this] { DeleteEmptyCoupons(); }).Tag(1).EnabledWhen([this] { return HasRow(); });
    SetContent(Grid{
        Col{"fl_recepta", 8, "Typ"}.Text([](const DataRow& row) {
            // A flag other than 1 or 0 is shown as it is stored.
            const QString flag = row["fl_recepta"].AsString();
            return flag == u"1" ? QString("Recepta") : flag == u"0" ? QString("Kupon") : flag;
        }),
        {"nr_kuponu", 24, "Nr pustego kuponu/recepty"},
        {"idk_jos", 30, "Placówka", "QOLT&JOS"},
        Col{"m_wydruku", 16, "Data wydruku"}.Format("yyyy-mm-dd hh:nn"),
    }
                   .As(grid_)
                   .MultiSelect()
                   .WhenEmpty("Pacjent nie ma pustych kuponów.")
                   .OnActivate([this] { RunOnRow(*this, kVisitForm); }));
    ApplyFilter();
}

bool TfROZLPusteKupony::IsActivityCallEnabled(int code)
{
    return code == kChooseCoupon ? HasRow() : TfABFDSetsBrw::IsActivityCallEnabled(code);
}

/// Each deletion stands on its own: one that the database refuses stops the rest, and the earlier ones stay done.
void TfROZLPusteKupony::DeleteEmptyCoupons()
{
    // Without the right nothing is collected or deleted, and the list is not reloaded.
    if (!Rights().HasRight(Right::DeleteEmptyCoupons, Refusal::Shown))
        return;
    // The numbers are copied out before the first deletion, so the loop below depends on neither
    // the bookmarks nor the current row.
    QStringList coupons;
    for (const Bookmark row : grid_->SelectedRows())
        coupons << DataRow(dsetMain, row)["nr_kuponu"].AsString();
    // With nothing marked, the current row is the one to delete; on an empty list the loop has
    // nothing to do.
    if (coupons.isEmpty() && HasRow())
        coupons << Field("nr_kuponu").AsString();
    // The guard reloads the list on every way out from here, also when Execute throws. If the
    // second of three coupons is refused, the first is gone from the list, and the second and
    // third are still shown.
    const auto refresh = qScopeGuard([this] { RefreshData(); });
    for (const QString& coupon : coupons)
        db::Execute(R"sql(DELETE FROM rum_kupon WHERE nr_kuponu = :0)sql", coupon);
}
