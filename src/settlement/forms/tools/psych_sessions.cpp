/*
 * The chooser and the editing dialog for psychotherapy sessions, joined by
 * AttachPsychSessionDictionary, which puts the chooser behind the dictionary. The chooser passes
 * its parameters to the dialog as keys and learns the outcome from the dialog's result value,
 * after which it clears the dictionary cache and reopens its list. For a new session the dialog
 * draws the id from the sequence before anything is saved. The drewNumber_ flag remembers that
 * such an id is still unsaved, so that leaving without saving can return it.
 */
#include "settlement/forms/tools/psych_sessions.h"

#include "core/app_context.h"
#include "core/message_box.h"
#include "core/rights.h"
#include "data/db.h"
#include "data/dictionaries/implementation.h"
#include "data/dictionaries/registry.h"
#include "data/settings/installation.h"
#include "data/settings/staff_defaults.h"
#include "dictionaries/chooser/base_form.h"
#include "dictionaries/controls/words.h"
#include "platform/values/clock.h"
#include "settlement/logic/lookups.h"

using namespace ui;

namespace {

constexpr const char* kSessions = "QOLT&PS_SESJE_PSYCH";
constexpr TextSetting SessionType{"SYSTEM.SESJA_TYP", "U", "S"};

/// The year of a date text such as "2012-03-05|2012-03-06", else the settlement year.
int YearOfDates(const QString& dates)
{
    // The first four characters decide: "2012-03-05|2012-03-06" gives 2012, while an empty or
    // non-numeric start falls back to the work year.
    bool number = false;
    const int year = dates.left(4).toInt(&number);
    return number ? year : AppCtxGeneral().GetWorkYear();
}

QDateTime DateTimeOf(const QString& text)
{
    const QString trimmed = text.trimmed();
    // A format has to fit the whole text, so "2012-03-05 10:30" fails the first and is read by the
    // second. A bare date means midnight, and a text that fits none gives an invalid time.
    for (const char* format : {"yyyy-MM-dd hh:mm:ss", "yyyy-MM-dd hh:mm", "yyyy-MM-ddThh:mm:ss", "yyyy-MM-dd"})
        if (const QDateTime parsed = QDateTime::fromString(trimmed, format); parsed.isValid())
            return parsed;
    return {};
}

/// Sessions of the year, newest first; those of the patient or of today when asked.
class TfSluSesjePsych : public TSluBaseDictionaryForm {
public:
    using TSluBaseDictionaryForm::TSluBaseDictionaryForm;

private:
    int Year() const { return YearOfDates(Params().par2); }
    // Text that is no number and negative numbers both end as 0, which means no patient and hides
    // the patient box.
    int Patient() const { return std::max(Params().par3.trimmed().toInt(), 0); }

    QString GetBaseQuery() override
    {
        // The negated id as sort puts the highest, most recently drawn ids on top. The left joins
        // keep sessions that lack a leader, product or service. The filters refer to kod and
        // data_od, so those column names must stay.
        return R"sql(
            SELECT j.nazwa AS nazwa_jedn, k.nazwa AS nazwa_kontr, s.data_do, s.data_od, s.id_sesja AS kod,
                   s.nazwa AS naz, s.umowa_nr, s.umowa_rok, -s.id_sesja AS sort,
                   CAST(u.nazwisko || ' ' || u.imiona AS varchar(70)) AS prowadzacy
              FROM sesja_psych s
              LEFT JOIN dbap_uzytkownicy u ON u.kod = s.osoba_prow
              LEFT JOIN ps_sl_prod_kontr k ON k.rok = s.umowa_rok AND k.kod_prod = s.kod_prod
              LEFT JOIN ps_sl_prod_jedn j ON j.rok = s.umowa_rok AND j.kod_jedn = s.kod_jedn)sql";
    }

    QString GetTitle() override { return "Sesje psychoterapii " + QString::number(Year()); }

    std::vector<GridColumn> SetupColumns() override
    {
        return {{"kod", 10, "Id sesji"},
                {"naz", 25, "Nazwa"},
                GridColumn{"data_od", 17, "Data od"}.Format("yyyy-MM-dd hh:mm"),
                GridColumn{"data_do", 17, "Data do"}.Format("yyyy-MM-dd hh:mm"),
                {"prowadzacy", 25, "Prowadzący"},
                {"umowa_nr", 25, "Nr umowy"},
                {"nazwa_jedn", 40, "Świadczenie"},
                {"nazwa_kontr", 40, "Produkt"}};
    }

    QStringList GetSearchColumns() override { return {}; }

    Element Filters() override
    {
        // The upper bound is compared by date alone, so a session starting at 14:00 on the last
        // day is still listed. Both dates are locked while only today's sessions are shown.
        const Condition dated = [this] { return !Filter("dzisiejsze").AsBool(); };
        // Both bounds compare the start: a session without one is always shown.
        return Column{
            Row{"Data od:", Date{"data_od"}.Where("sl.data_od IS NULL OR sl.data_od >= '#data_od#'").EnabledWhen(dated),
                "Data do:",
                Date{"data_do"}.Where("sl.data_od IS NULL OR CAST(sl.data_od AS date) <= '#data_do#'").EnabledWhen(dated),
                Spacer{}},
            Row{Check{"czy_sesje_pac", "Tylko sesje pacjenta"}
                    .Where(QString("sl.kod IN (SELECT id_sesja FROM opieka WHERE id_pac = %1)").arg(Patient()))
                    .VisibleWhen([this] { return Patient() > 0; }),
                Check{"dzisiejsze", "Tylko dzisiejsze"}.OnChange([this] { TodayOnly(); }), Spacer{}},
        };
    }

    void InitFilter() override
    {
        // The lower bound follows the year of the parameter and the upper one is today, so for a
        // visit in an earlier year the list runs from that January up to now.
        Filter("data_od") = QDate(Year(), 1, 1);
        Filter("data_do") = Today();
        Filter("czy_sesje_pac") = false;
    }

    // Ticking the box overwrites both dates with today; clearing it unlocks them but does not
    // bring the earlier range back.
    void TodayOnly()
    {
        if (Filter("dzisiejsze").AsBool()) {
            Filter("data_od") = Today();
            Filter("data_do") = Today();
        }
        RestartFilterTimer();
    }

    bool CanAddItem() override { return Rights().HasRight(Right::ChangeSettledVisits); }
    bool CanEditItem() override { return Rights().HasRight(Right::ChangeSettledVisits); }

    /// A new session is chosen at once.
    void actNewItemExecute() override
    {
        // The keys are the empty session id, then the staff member, the dates and the patient, in
        // the order that InitNewRecord reads them.
        const FormResult saved = ShowModalKeys<TfROZLSesjaPsych_aux>(
            {Variant::Null(), Params().par1, Params().par2, Params().par3}, Op::New, Op::Refresh | Op::New);
        if (!saved.value.HasValue())
            return;
        // The cache goes first, so that the reopened list and later lookups can find the new
        // session.
        Dict().ClearCache();
        ReopenAt(saved.value.AsString());
        // The filter may hide the new session, for instance when its start lies outside the date
        // range. Accepting without this check would then choose whichever row happened to be
        // current.
        if (CurrentCode() == saved.value.AsString())
            actAccept.Execute();
    }

    void actEditItemExecute() override
    {
        const FormResult saved = ShowModalKeys<TfROZLSesjaPsych_aux>({CurrentCode()}, Op::Refresh,
                                                                     Op::Refresh | Op::Edit | Op::Delete);
        // Only an unassigned result means that nothing happened. A null one reports a delete, and
        // the list must be refreshed for that as well, so HasValue would be the wrong test here.
        if (saved.value.IsUnassigned())
            return;
        Dict().ClearCache();
        ReopenAt(saved.value.AsString());
    }
};

} // namespace

void TfROZLSesjaPsych_aux::Build()
{
    SetCaption("Sesja");
    Query(R"sql(SELECT * FROM sesja_psych WHERE id_sesja = :id_sesja)sql").Link("id_sesja", Key{0}).Id("id_sesja");
    // The fields depend on each other from the top down: the year narrows contracts, products and
    // services, the contract narrows products, and the product narrows services.
    SetContent(Form{
        {"Nazwa:", Text{"nazwa"}.Required()},
        {"Rok:", Number{"umowa_rok"}.Width(6).OnChange([this] { YearChanged(); })},
        {"Nr umowy:", Combo{"umowa_nr", "QOLT&PS_UMOWY"}.AllowEmpty().OnChange([this] { ContractChanged(); }).As(contracts_)},
        {"Produkt:", Lookup{"kod_prod", "QOLT&PS_PROD_KONTR"}.OnChange([this] { ProductChanged(); }).As(products_)},
        {"Świadczenie:", Lookup{"kod_jedn", "QOLT&PS_PROD_JEDN"}.As(services_)},
        {"Data i czas rozpoczęcia:", DateTime{"data_od"}},
        {"Data i czas zakończenia:", DateTime{"data_do"}},
        {"Czas trwania:", Label{[this] { return Duration(); }}.Boxed()},
        {"Prowadzący:", Lookup{"osoba_prow", "QOLT&UZYTK^PERS"}},
        {"Typ:", Combo{"typ", "QOLT&SESJA_TYP"}.Required()},
    });
    // The chooser does not grant Op::Delete when it opens the dialog for a new session, so the
    // button shows only for an existing one.
    SetButtons(Row{Button{ActDelete}.VisibleWhen([this] { return Allows(Op::Delete); }), Spacer{},
                   Button{ActAccept}.Default(), Button{ActExit}.Cancels()});
    SetPreferredSize(560, 0);
}

void TfROZLSesjaPsych_aux::AfterStart()
{
    // The lookups are narrowed by the change handlers, so these are run once by hand for the
    // values that the record starts with.
    YearChanged();
    ContractChanged();
    ProductChanged();
}

void TfROZLSesjaPsych_aux::InitNewRecord()
{
    Field("typ") = SessionType();
    // The id is needed before saving, because it serves as the key and is also part of the default
    // name. The flag is raised at once so that every way out without saving can return it.
    const int id = db::NextId("sesja_psych_seq");
    drewNumber_ = true;
    SetKeyValue(0, id);
    resultValue = id;
    Field("id_sesja") = id;
    const QString dates = GetKeyValue(2).AsString();
    const int year = YearOfDates(dates);
    Field("umowa_rok") = year;
    Field("id_inst") = GetInstallationNumber();
    // "2012-03-05 10:00|2012-03-05 11:30" fills start and end separately. A single time fills
    // both, giving a session of 0 minutes until the end is changed, and no time at all means now.
    if (dates.contains('|')) {
        Field("data_od") = DateTimeOf(dates.section('|', 0, 0));
        Field("data_do") = DateTimeOf(dates.section('|', 1));
    } else if (!dates.trimmed().isEmpty()) {
        Field("data_od") = DateTimeOf(dates);
        Field("data_do") = DateTimeOf(dates);
    } else {
        Field("data_od") = Now();
        Field("data_do") = Now();
    }
    Field("nazwa") = QString("Sesja numer %1").arg(id);
    // Without a staff member there is nobody to take defaults from, and the contract, product,
    // service and leader stay as they are.
    if (GetKeyValue(1).IsBlank())
        return;
    const int staff = GetKeyValue(1).AsInt();
    const TParDomPers defaults = TPF_SysAdmin_FunDod::LoadStaffDefaults(staff);
    if (!defaults.UmowaNr.isEmpty())
        Field("umowa_nr") = defaults.UmowaNr;
    if (!defaults.ProdKontr.isEmpty())
        Field("kod_prod") = defaults.ProdKontr;
    if (!defaults.ProdJedn.isEmpty())
        Field("kod_jedn") = defaults.ProdJedn;
    // The session stores a user and not a staff number, so the leader is filled in only when the
    // staff member has a user.
    if (const std::optional<int> user = TPF_RozlNfz_FunDod::GetUserOfDoctor(staff))
        Field("osoba_prow") = *user;
}

void TfROZLSesjaPsych_aux::Validate()
{
    Require("typ", "Nie uzupełniono pola \"Typ\".");
    Require("nazwa", "Nie uzupełniono pola \"Nazwa\".");
    // Either time may be missing, and the order is checked only when both are there. Equal times
    // pass.
    if (Field("data_od").IsNull() || Field("data_do").IsNull())
        return;
    Refuse(Field("data_do").AsDateTime() < Field("data_od").AsDateTime(), "data_od",
           "Data zakończenia wcześniejsza od daty rozpoczącia sesji.");
}

void TfROZLSesjaPsych_aux::ActAcceptExecute()
{
    const QString type = Field("typ").AsString();
    TfABFDSetsDlg::ActAcceptExecute();
    // The flag is lowered only once the base accept has returned. Left up, it would let FormClose
    // return the number of a saved session; if the accept throws, the number still counts as not
    // kept.
    drewNumber_ = false;
    resultValue = Field("id_sesja").Value();
    // The type last chosen is the user's next default.
    SessionType.Save(type);
    Close(ModalResult::Ok);
}

void TfROZLSesjaPsych_aux::ActCancelExecute()
{
    TfABFDSetsDlg::ActCancelExecute();
    GiveBackNumber();
}

// Covers closing the window without Cancel. After a cancel the flag is already down, so the second
// call does nothing.
void TfROZLSesjaPsych_aux::FormClose()
{
    GiveBackNumber();
    TfABFDSetsDlg::FormClose();
}

void TfROZLSesjaPsych_aux::ActDeleteExecute()
{
    // Visits point to the session by its id, so it may go only when none in opieka does.
    if (db::Exists(R"sql(SELECT 1 FROM opieka WHERE id_sesja = :0)sql", Field("id_sesja").AsInt())) {
        TMessageBox::Error("Nie można usunąć sesji ponieważ powiązana jest z istniejącą wizytą.", "Błąd");
        return;
    }
    TfABFDSetsDlg::ActDeleteExecute();
    // Null, unlike an unassigned value, tells the chooser that the session was deleted and its
    // list is out of date.
    resultValue = Variant::Null();
    Close(ModalResult::Ok);
}

void TfROZLSesjaPsych_aux::YearChanged()
{
    const QString year = Field("umowa_rok").AsString();
    // The lookups are reached through pointers that start as null, hence the checks here and in
    // the two handlers below.
    if (contracts_)
        contracts_->SetDictPar1(year);
    if (products_)
        products_->SetDictPar1(year);
    if (services_)
        services_->SetDictPar1(year);
}

void TfROZLSesjaPsych_aux::ContractChanged()
{
    if (products_)
        products_->SetDictPar3(Field("umowa_nr").AsString());
}

void TfROZLSesjaPsych_aux::ProductChanged()
{
    if (services_)
        services_->SetDictPar2(Field("kod_prod").AsString());
}

QString TfROZLSesjaPsych_aux::Duration() const
{
    if (Field("data_od").IsNull() || Field("data_do").IsNull())
        return {};
    // Whole minutes only: 10:00:00 to 11:30:59 is 5459 seconds and shows as 90. While the end is
    // still before the start the figure is negative, as Validate has not yet run.
    const qint64 seconds = Field("data_od").AsDateTime().secsTo(Field("data_do").AsDateTime());
    return QString("%1 minut").arg(seconds / 60);
}

/// A new session that was not kept returns its number, unless somebody has drawn a later one since.
void TfROZLSesjaPsych_aux::GiveBackNumber()
{
    const Variant id = GetKeyValue(0);
    if (!drewNumber_ || id.IsBlank())
        return;
    drewNumber_ = false;
    // InitNewRecord had already stored the id as the result; emptying it makes the chooser treat
    // the entry as cancelled.
    resultValue = Variant();
    // For id 41 the sequence is set to 40, so the next draw gives 41 again. The WHERE clause
    // allows it only while 41 is the last value; once 42 has been drawn no row matches and a gap
    // remains, since stepping back would hand out 42 twice. Id 1 is skipped because 0 is below the
    // usual minimum of a sequence.
    if (id.AsInt() > 1)
        db::Scalar(R"sql(SELECT setval('sesja_psych_seq', CAST(:0 AS bigint) - 1) FROM sesja_psych_seq
                          WHERE last_value = CAST(:0 AS bigint))sql",
                   id.AsInt());
}

// The chooser class is local to this source, so other code can reach it only through the
// dictionary set up here.
void AttachPsychSessionDictionary()
{
    Slu().GetDict(kSessions).Attach<TSluDictImpl_BD>(ChooserForm<TfSluSesjePsych>());
}
