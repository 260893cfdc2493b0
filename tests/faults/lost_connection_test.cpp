// The connection is lost before each statement in turn of the four saves of a clinic's day: a registration, a visit
// closed in the office, a drug written on a prescription and a payment at the cash desk. Each try has a clinic of its
// own. The database holds all of the save or none of it, the user is told, what was typed is still on screen, and
// saving again stores exactly one copy. A save whose lost statement came outside a transaction may also go through
// whole over the reopened connection, and then nobody needs telling.
#include "commercial/forms/cash_desk/payment_confirmation.h"
#include "commercial/package.h"
#include "data/dictionaries/implementation.h"
#include "data/settings/setting.h"
#include "office/forms/visit/visit_form.h"
#include "office/logic/drug.h"
#include "office/logic/visit_lifecycle.h"
#include "office/package.h"
#include "patients/package.h"
#include "platform/values/clock.h"
#include "platform/values/scoped.h"
#include "prescriptions/forms/prescription/prescriptions_page.h"
#include "prescriptions/package.h"
#include "scheduling/package.h"
#include "support/database.h"
#include "support/messages.h"
#include "support/paper/fake_printers.h"
#include "support/screens/form_driver.h"
#include "support/screens/logged_on.h"
#include "support/screens/shell.h"

#include <set>

namespace {

/// What went wrong at one statement of one save.
enum class Fault { Partial, Untold, TypingLost, SecondSaveFails, Misled };

// The enumerator's value is the index into kNames, so the texts must stay in the order of Fault.
// SecondSaveFails is 3 and reads "saving again failed". A new enumerator needs its text here,
// since the index is not checked.
const char* NameOf(Fault fault)
{
    constexpr const char* kNames[] = {"part of the save stayed", "nobody was told", "the typing was lost",
                                      "saving again failed", "saved whole, yet told to try again"};
    return kNames[int(fault)];
}

/// Where the lost statement stands among the save's own transactions.
enum class Phase { BeforeTheCommit, BetweenTwoTransactions, AfterTheLastCommit };

const char* NameOf(Phase phase)
{
    // Indexed by enumerator like the names of the faults: the order of Phase and the order of
    // these texts must change together.
    constexpr const char* kNames[] = {"before the commit", "between two transactions", "after the last commit"};
    return kNames[int(phase)];
}

// The key under which faults are gathered. Ten lost statements that fail alike in the same phase
// make one entry. The defaulted comparison sorts by save, then phase, then fault, so the order of
// the fields decides the order of the listing.
struct Observed {
    std::string save;
    Phase phase;
    Fault fault;

    auto operator<=>(const Observed&) const = default;
};


/// One try: a clinic of its own, the form opened and filled as its user does it.
class Stage {
public:
    virtual ~Stage() = default;
    /// The rows that the save writes, without the numbers that sequences give.
    virtual QString Stored() const = 0;
    virtual void Save() = 0;
    /// What the user typed, as the form shows it now.
    virtual QString Typed() const = 0;

protected:
    // Being in the base class, the database is ready before the members of a derived stage open
    // their forms, and goes away after they are destroyed.
    TestDatabase database{TestDatabase::Contents::DemoClinic, "admin"};
};

class Registration : public Stage {
public:
    static constexpr auto kName = "registration";
    static void Allow() { AllowMessage("poza obowiązującym harmonogramem", Answer::Yes); }

    Registration()
    {
        // Empties today's timetable, so that no booking of the demo clinic stands in the way of
        // the new one or shows up among the rows of the day.
        db::Execute("DELETE FROM ter_wydarzenie WHERE dt_pocz >= current_date AND dt_pocz < current_date + 1");
        shell.Click("Terminarz").Fill("Personel:", "LEKARZ1");
        shell.Click("Nowa rejestracja");
        shell.Fill("czas_trwania", "60").Fill("Godzina:", "22:00");
        // Remembered once the registration's window is open: Save and Typed compare against it to
        // learn whether that window is still the current one.
        form_ = shell.ActivityId();
    }

    QString Stored() const override
    {
        // The LEFT JOINs keep a booking whose opieka or ks_amb row is missing. Half a save then
        // shows up as empty columns instead of vanishing from the text.
        return RowsText(R"(SELECT w.status, w.dt_pocz, w.dt_konc, o.dt_od, o.dt_do, o.id_pac, k.ks_przych_nr
                          FROM ter_wydarzenie w LEFT JOIN opieka o USING (id_opi) LEFT JOIN ks_amb k USING (id_opi)
                         WHERE w.id_pac = 12 AND w.dt_pocz >= current_date ORDER BY w.dt_pocz)");
    }
    void Save() override
    {
        // When the window has already closed, saving again does nothing, and the rows left by the
        // first try must by themselves equal those of a clean save.
        if (shell.ActivityId() == form_)
            shell.Press("F9");
    }
    QString Typed() const override
    {
        // The shell is driven through a mutable reference although Typed is const. The member
        // itself is not const and the stages are created as plain local objects, so the cast is
        // well defined.
        auto& driver = const_cast<RunningShell&>(shell);
        if (driver.ActivityId() != form_)
            return "the registration's window is gone";
        return driver.Read("Godzina:") + ' ' + driver.Read("czas_trwania");
    }

private:
    int form_ = 0;
    RunningShell shell{{TPF_Pacjent, TPF_Rezerwacje}};
    // Answers the dictionary chooser with code 12, the patient whose rows Stored reads. Members
    // are initialized before the constructor's body, so the answer is in place when "Nowa
    // rejestracja" is clicked.
    ScopedValue<DictChooser> chooser_{DefaultChoosers().table,
                                      [](auto&, const DictChoice&) { return TDictItemArray{{.code = "12"}}; }};
};

class VisitClosing : public Stage {
public:
    static constexpr auto kName = "visit";
    static void Allow()
    {
        AllowMessage("grupą dyspanseryjną", Answer::No);
        AllowMessage("Wizyta nie została jeszcze rozpoczęta.", Answer::Yes);
        AllowMessage("Czy na pewno chcesz zakończyć wizytę?", Answer::Yes);
    }

    VisitClosing()
    {
        // Picks the first booking of the day for LEKARZ1 that has no id_opi yet. The inner JOIN in
        // Stored leaves such a booking out, so it shows no row until the booking is linked to an
        // opieka row.
        booking_ = db::Scalar<int>(R"(SELECT id_wydarzenia FROM ter_wydarzenie
                                       WHERE idk_zas = 'LEKARZ1' AND status = 'P' AND id_opi IS NULL
                                         AND dt_pocz >= current_date AND dt_pocz < current_date + 1
                                       ORDER BY dt_pocz LIMIT 1)");
        shell.Start(3010);
        shell.Grid().Select(db::Scalar<QString>("SELECT pac_nii FROM ter_wydarzenie WHERE id_wydarzenia = :0", booking_));
        shell.Click("Dane");
        // Save and Typed recognise the visit's window by the same number, so a different window
        // here would turn Save into a step that does nothing.
        EXPECT_EQ(shell.ActivityId(), 3003);
        shell.Fill("wywiad", "Od dwóch dni katar i ból gardła.");
        shell.Fill("cisnienie_skurcz", "140").Fill("cisnienie_rozkurcz", "90");
        shell.Fill("Dodaj rozpoznanie o kodzie:", "J06.9");
    }

    QString Stored() const override
    {
        // The diagnoses are folded into one column with a fixed order, so the same set always
        // gives the same text, and one missing or doubled code changes it.
        return RowsText(R"(SELECT o.status_gab, w.status, r.wywiad, r.cisnienie_skurcz, r.cisnienie_rozkurcz,
                               (SELECT string_agg(concat_ws(' ', c.kod_ch, c.id_elecz, c.znacz_chor), ', '
                                                  ORDER BY c.id_elecz, c.kod_ch)
                                  FROM chor_rozp c WHERE c.id_opi = o.id_opi)
                          FROM ter_wydarzenie w JOIN opieka o USING (id_opi)
                          LEFT JOIN wyniki_wizyta r ON r.id_opi = o.id_opi
                         WHERE w.id_wydarzenia = :0)",
                     booking_);
    }
    void Save() override
    {
        if (shell.ActivityId() == 3003)
            shell.Click("Zakończ wizytę");
    }
    QString Typed() const override
    {
        auto& driver = const_cast<RunningShell&>(shell);
        if (driver.ActivityId() != 3003)
            return "the visit's window is gone";
        return driver.Read("wywiad") + ' ' + driver.Read("cisnienie_skurcz") + ' ' + driver.Read("cisnienie_rozkurcz");
    }

private:
    int booking_ = 0;
    RunningShell shell{{TPF_Pacjent, TPF_Gabinet}, "lekarz1"};
};

class Prescription : public Stage {
public:
    static constexpr auto kName = "prescription";
    static void Allow() {}

    Prescription()
    {
        // Runs after page_ has been opened by its initializer. The drug goes straight to the
        // page's handler, and Settle comes before the typing so that pending work of that choice
        // does not run after it.
        page_->DrugChosen(drug_);
        Settle();
        page_.Fill("Liczba opakowań:", "2").Fill("Dawkowanie:", "3").Fill("x po", "1");
    }

    QString Stored() const override
    {
        // The prescription's number is part of the comparison. A second save therefore has to end
        // with the very number that a clean save takes from the pool in a fresh clinic.
        return RowsText(R"(SELECT r.id_plat, r.nr_recepty, l.id_leku, l.liczba_opak, l.dawkowanie_czestosc,
                               l.dawkowanie_ilosc
                          FROM recepta r JOIN recepta_leki l USING (id_recepty)
                         WHERE r.id_opi = :0 ORDER BY l.id_wpisu)",
                     visit_);
    }
    void Save() override
    {
        if (page_.CanClick("Dodaj na receptę"))
            page_.Click("Dodaj na receptę");
    }
    QString Typed() const override
    {
        return page_.Read("Liczba opakowań:") + ' ' + page_.Read("Dawkowanie:") + ' ' + page_.Read("x po");
    }

private:
    // Called from the initializer of page_, thus before the constructor's body. It prepares the
    // rows, fills drug_ and visit_, logs the user on and opens the page last, because the page
    // needs all of these.
    DrivenForm<TfGabinetRecepty> Open()
    {
        db::Execute("DELETE FROM pula_recept");
        db::Execute("UPDATE lekarz SET min_liczba_nr_recept = NULL");
        const int pool = db::Scalar<int>(
            "INSERT INTO pula_recept (id_uzytk, czy_poradnia) VALUES (13, true) RETURNING id_puli");
        for (const char* number : {"07000000000000010189", "07000000000000010282", "07000000000000010385"})
            db::Execute("INSERT INTO pula_recept_numery VALUES (:0, :1)", pool, number);
        db::Execute("UPDATE pacjent SET kod_kasa_ch = '07' WHERE id_pac = 190");
        // The new row's number has to be in drug_ before LoadFromDb is called, as the drug is
        // loaded from that row.
        drug_.id_leku = db::Scalar<int>(R"(INSERT INTO lek (nazwa, postac, dawka, opakowanie, pojemnosc_opak, jednostka)
                                           VALUES ('Amoksycylina', 'tabl.', '500 mg', '16 tabl.', 16, 'tabl.')
                                           RETURNING id_leku)");
        EXPECT_TRUE(drug_.LoadFromDb());
        const QDateTime start(Today(), QTime(10, 0));
        visit_ = TPF_Gabinet_FunDod::CreateVisit(
            {.patient = 190, .cell = "1", .leadingUser = 13, .start = start, .end = start.addSecs(900)});
        user_.emplace(std::vector<Package>{}, "lekarz1");
        return OpenForm<TfGabinetRecepty>({.keys = {190, visit_}, .allow = kFullAccess});
    }

    TLek drug_;
    // Must stay declared above page_. Members are initialized in the order of declaration, so with
    // visit_ below page_ the "= 0" would run after Open and wipe the number it had stored.
    int visit_ = 0;
    std::optional<LoggedOnUser> user_;
    FakePrinters printers_;
    DrivenForm<TfGabinetRecepty> page_ = Open();
};

class Payment : public Stage {
public:
    static constexpr auto kName = "payment";
    static void Allow() {}

    Payment() { form_.Fill("Numer w roku:", "7"); }

    QString Stored() const override
    {
        // The payment is read in a subselect beside the service's status. A status changed without
        // its payment row, or a payment without the status, thus differs from both the unsaved and
        // the saved text.
        return RowsText(R"(SELECT u.status_platnosci_pac,
                               (SELECT string_agg(concat_ws(' ', p.numer, p.sposob_zaplaty), ', ')
                                  FROM opieka_platnosci p WHERE p.id_opi = u.id_opi)
                          FROM opieka_wyk_uslugi u WHERE u.id_opi = :0 ORDER BY u.id_wyk_uslugi)",
                     visit_);
    }
    void Save() override
    {
        if (form_.IsOpen())
            form_.Press("F9");
    }
    QString Typed() const override { return form_.IsOpen() ? form_.Read("Numer w roku:") : "the form is gone"; }

private:
    DrivenForm<TfKomPotwierdzenieZaplaty> Open()
    {
        WriteSetting("ORGANIZACJA.WLACZ_PODGLAD_WYDRUKU", 'X', "0");
        // Dereferenced without a check: the demo clinic has to hold at least one booking linked to
        // an opieka row with idk_jos '1'.
        const db::Row chosen = *db::FirstRow(R"(
            SELECT w.id_wydarzenia, w.id_opi FROM ter_wydarzenie w JOIN opieka o USING (id_opi)
             WHERE o.idk_jos = '1' ORDER BY w.id_wydarzenia LIMIT 1)");
        visit_ = chosen["id_opi"].AsInt();
        // The visit and its booking are both moved to patient 101, so they agree with each other
        // and with the patient passed to the form as a key.
        db::Execute("UPDATE opieka SET id_pac = 101, czy_komercyjna = true WHERE id_opi = :0", visit_);
        db::Execute("UPDATE ter_wydarzenie SET id_pac = 101 WHERE id_wydarzenia = :0", chosen["id_wydarzenia"].AsInt());
        // The price comes from the list valid today. If PORADA had no price there, the SELECT
        // would insert nothing without raising an error, and Stored would stay empty for this
        // visit.
        db::Execute(R"(INSERT INTO opieka_wyk_uslugi (id_wyk_uslugi, id_opi, id_uslugi, rodzaj, cena, cena_jedn_pac,
                                                      oplata_pac, krotnosc, stawka_ptu, status_platnosci_pac)
                       SELECT nextval('wyk_uslugi_seq'), :0, u.id_uslugi, 'P', p.cena, p.cena, p.cena, 1, p.stawka_ptu, 'N'
                         FROM kom_uslugi u JOIN price_list_on(current_date) p USING (id_uslugi)
                        WHERE u.kod = 'PORADA')",
                    visit_);
        user_.emplace(std::vector<Package>{TPF_Komercja});
        return OpenForm<TfKomPotwierdzenieZaplaty>(
            {.keys = {{}, visit_, 101}, .start = Op::New, .allow = Op::Refresh | Op::Edit});
    }

    // As in Prescription, this has to come before the form, whose initializer assigns it.
    int visit_ = 0;
    std::optional<LoggedOnUser> user_;
    FakePrinters printers_;
    DrivenForm<TfKomPotwierdzenieZaplaty> form_ = Open();
};

// Looks only at messages from index `since` on. The caller notes the number of messages just
// before the save, so those of earlier tries do not count.
bool Told(std::size_t since, const QString& text = "połączenie z serwerem")
{
    const std::vector<Message>& shown = ShownMessages();
    for (std::size_t message = since; message < shown.size(); ++message)
        if (shown[message].text.contains(text))
            return true;
    return false;
}

/// Tries the save with the connection lost before each of its statements, and returns the faults it showed.
template <class Save>
std::set<Observed> EveryStatementOf()
{
    Save::Allow();
    AllowMessage("");
    QString before;
    QString after;
    int count = 0;
    std::vector<QString> sent;
    {
        // The clean save gives the two texts against which each try is judged. That works because
        // every stage prepares the same rows and Stored leaves out the numbers drawn from
        // sequences.
        Save clean;
        before = clean.Stored();
        // Created after the stage is filled, so statement 1 is the first one of the save itself.
        // The tries below start their cut at the same point, which keeps the numbering equal.
        const StatementCounter counter;
        clean.Save();
        // Read before Stored is called again, or its query would be counted as a statement of the
        // save.
        count = counter.Count();
        for (const db::Statement& statement : counter.Statements())
            sent.push_back(statement.text.simplified());
        after = clean.Stored();
        EXPECT_NE(before, after) << "The clean save stored nothing.";
        EXPECT_GT(count, 0);
    }
    std::vector<int> commits;
    for (int statement = 1; statement <= count; ++statement)
        if (sent[statement - 1] == "COMMIT")
            commits.push_back(statement);
    // With commits at statements 5 and 9, losing 1 to 5 counts as before the commit, 6 to 9 as
    // between two transactions and 10 onwards as after the last commit. A lost COMMIT belongs to
    // the phase it would have ended. With a single commit the middle phase cannot occur.
    const auto phaseOf = [&](int statement) {
        if (commits.empty() || statement <= commits.front())
            return Phase::BeforeTheCommit;
        return statement <= commits.back() ? Phase::BetweenTwoTransactions : Phase::AfterTheLastCommit;
    };
    std::set<Observed> faults;
    int undone = 0;
    for (int statement = 1; statement <= count; ++statement) {
        SCOPED_TRACE(statement);
        // Prints each occurrence with its statement, because the set keeps one entry per phase and
        // fault and would lose the statement's number.
        const auto fault = [&](Fault kind, const QString& detail = {}) {
            faults.insert({Save::kName, phaseOf(statement), kind});
            std::cout << Save::kName << " before statement " << statement << " ("
                      << sent[statement - 1].left(80).toStdString() << "): " << NameOf(kind) << (detail.isEmpty() ? "" : ", " + detail.toStdString()) << '\n';
        };
        Save stage;
        const QString typed = stage.Typed();
        const std::size_t shown = ShownMessages().size();
        {
            // Settle belongs inside this block, so that work the save has left pending also meets
            // the cut. The block ends before Stored, whose own query must get through.
            const CutBeforeStatement cut(statement);
            stage.Save();
            Settle();
        }
        const QString stored = stage.Stored();
        const bool told = Told(shown);
        // Everything is stored, so following the advice to repeat would invite a second copy. The
        // try goes on all the same, to see what the repeated save leaves behind.
        if (stored == after && Told(shown, "spróbuj ją powtórzyć"))
            fault(Fault::Misled);
        // Gone through whole over the reopened connection, and nobody asked to try again.
        if (stored == after && !told)
            continue;
        if (stored == before)
            ++undone;
        else if (stored != after)
            fault(Fault::Partial, "stored " + stored);
        if (!told)
            fault(Fault::Untold);
        // Saved whole after all, the form may have closed as after any save.
        if (stored != after && stage.Typed() != typed)
            fault(Fault::TypingLost, "shows " + stage.Typed());
        // Told to try again, the user does.
        stage.Save();
        Settle();
        // Comparing with the text of one clean save catches both ways to fail: rows still missing
        // and rows stored twice.
        if (const QString again = stage.Stored(); again != after)
            fault(Fault::SecondSaveFails, "stored " + again);
    }
    // Guards against an empty success: if every try ended whole or partial, the case of a save
    // undone by the cut would never have been tested.
    EXPECT_GT(undone, 0) << "No lost statement undid the save.";
    std::cout << Save::kName << ": " << count << " statements tried, " << undone << " undid the save\n";
    return faults;
}

std::string Listing(const std::set<Observed>& faults)
{
    std::string listing;
    for (const Observed& observed : faults)
        listing += observed.save + ", " + NameOf(observed.phase) + ": " + NameOf(observed.fault) + '\n';
    return listing;
}

template <class Save>
void ExpectNoFaults()
{
    const std::set<Observed> faults = EveryStatementOf<Save>();
    EXPECT_TRUE(faults.empty()) << "Seen:\n" << Listing(faults);
}

} // namespace

TEST(ALostConnection, LeavesARegistrationWholeOrUndone) { ExpectNoFaults<Registration>(); }
TEST(ALostConnection, LeavesAClosedVisitWholeOrUndone) { ExpectNoFaults<VisitClosing>(); }
TEST(ALostConnection, LeavesAPrescriptionWholeOrUndone) { ExpectNoFaults<Prescription>(); }
TEST(ALostConnection, LeavesAPaymentWholeOrUndone) { ExpectNoFaults<Payment>(); }
