// Twenty workstations at once, each a process with its own connection and its own user, through the routines of a
// day: registration desks book, register and take payments; doctors book, register, take up and close visits and
// write numbered prescriptions. Afterwards no number may have been issued twice, no deadlock may have reached a desk,
// and every change that a desk was told had been saved must be in the database.
#include "bench/support/measure.h"
#include "commercial/logic/documents.h"
#include "core/app_context.h"
#include "commercial/logic/settling.h"
#include "data/db.h"
#include "office/logic/prescription.h"
#include "office/logic/prescription_numbers.h"
#include "office/logic/visit_coupons.h"
#include "office/logic/visit_lifecycle.h"
#include "platform/postgres/database_error.h"
#include "platform/values/clock.h"
#include "scheduling/logic/booking_rules.h"
#include "scheduling/logic/bookings.h"
#include "scheduling/logic/slot_generator.h"
#include "support/database.h"
#include "support/screens/logged_on.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

constexpr int kStations = 20;
/// Bounds each desk's loop whatever the clock says.
constexpr int kMostRounds = 5000;

/// Ten doctors of the large clinic, each at his own desk, and ten registration desks.
constexpr int kDoctors = kStations / 2;

QString DoctorLogin(int doctor)
{
    return "lekarz" + QString::number(doctor + 1);
}

QString RegistrarLogin(int desk)
{
    return desk == 0 ? QString("rejestracja") : "rejestracja" + QString::number(desk + 1);
}

/// As database/large plans them: the demo's two in their rooms, the others in the clinic's common place.
ScheduleScope ScopeOf(int doctor)
{
    const int n = doctor + 1;
    return {DoctorLogin(doctor).toUpper(), QString::number(n <= 2 ? n : 2 - n % 2),
            n <= 2 ? "POK" + QString::number(n) : kClinicPlace};
}

int SlotMinutesOf(int doctor)
{
    return doctor == 1 ? 20 : 15;
}

/// The registration desks' users, and for each doctor a working day on each of the next two hundred and numbers for a
/// minute of prescriptions.
void MakeStaff()
{
    for (int desk = 1; desk < kDoctors; ++desk)
        db::Execute(R"sql(
            SELECT setup.add_user(:0, 'Stanowisko', :1, '{REJESTRACJA}')
             WHERE NOT EXISTS (SELECT FROM dbap_uzytkownicy WHERE login = :0))sql",
                    RegistrarLogin(desk), "Nr " + QString::number(desk + 1));
    for (int doctor = 0; doctor < kDoctors; ++doctor) {
        const ScheduleScope scope = ScopeOf(doctor);
        const int minutes = SlotMinutesOf(doctor);
        db::Execute(R"sql(
            SELECT setup.add_prescription_pool(:0, with_check_digit('07000000010' || lpad(:1, 2, '0') || '000018',
                                                                   '{1,3,7,9}'), 20000))sql",
                    DoctorLogin(doctor), QString::number(doctor));
        db::Execute(R"sql(
            WITH made AS (
                INSERT INTO ter_wpis_grafik (idk_zas, r_szablonu_dnia, dt_start, dt_stop, idk_zas_miejsca, status,
                                             czy_platnik_nfz, sredni_czas_wyd, maks_il_wydarzen)
                SELECT :0, ('{PO,WT,SR,CZ,PI}'::text[])[extract(ISODOW FROM day)], day + time '08:00',
                       day + time '14:00', :2, 'D', '1', :3::integer, 360 / :3::integer
                  FROM (SELECT current_date + n AS day FROM generate_series(1, 200) n) days
                 WHERE extract(ISODOW FROM day) <= 5
                   AND NOT EXISTS (SELECT FROM ter_wpis_grafik g
                                    WHERE g.idk_zas = :0 AND g.dt_start >= day AND g.dt_start < day + 1)
                RETURNING id_wpisu_grafiku)
            INSERT INTO ter_grwp_rwyd (id_wpisu_grafiku, id_r_wyd) SELECT id_wpisu_grafiku, :1 FROM made)sql",
                    scope.resource, scope.visitType, scope.place, minutes);
    }
}

/// Each desk writes one line for each thing done: what it was, and the id or number that it was told of.
class Journal {
public:
    explicit Journal(const QString& path) : file_(path) { file_.open(QIODevice::WriteOnly | QIODevice::Text); }

    void Note(const char* what, const QString& value = {})
    {
        file_.write(QString("%1\t%2\n").arg(what, value).toUtf8());
    }

private:
    QFile file_;
};

bool IsDeadlockOrConflict(const db::DatabaseError& error)
{
    return error.SqlState() == u"40P01" || error.SqlState() == u"40001";
}

class Workstations : public DemoTest {
protected:
    Workstations()
    {
        // A minute on the large clinic; a few seconds where only the small one runs.
        duration = qEnvironmentVariable("TAVREL_BENCH_OUTPUT").endsWith("large") ? 60'000 : 5'000;
        database.AtAnotherStation(MakeStaff);
        patients = db::Scalar<QString>("SELECT string_agg(id_pac::text, ',') FROM "
                                       "(SELECT id_pac FROM pacjent ORDER BY id_pac LIMIT 2000) p")
                       .split(',');
    }

    /// The work of one desk, in its own process. A doctor books his own control visits; a registration desk books
    /// for each doctor in turn, as patients come.
    void Work(int station, Journal& journal) const
    {
        const bool registration = station % 2 == 0;
        LoggedOnUser user{{}, registration ? RegistrarLogin(station / 2) : DoctorLogin(station / 2)};
        const int year = Today().year();
        // Each desk looks a fortnight ahead, and further once that is full.
        std::vector<QDate> searchFrom(kDoctors, Today().addDays(1));
        QElapsedTimer clock;
        clock.start();
        for (int round = 0; round < kMostRounds && clock.elapsed() < duration; ++round) {
            const int patient = patients[(station + kStations * round) % patients.size()].toInt();
            const int doctor = registration ? (station / 2 + round) % kDoctors : station / 2;
            const ScheduleScope scope = ScopeOf(doctor);
            const int minutes = SlotMinutesOf(doctor);
            try {
                // The first free slot, and the next one whenever another desk has booked it meanwhile.
                std::optional<int> booked;
                std::optional<QDateTime> slot;
                for (int attempt = 0; !booked && attempt < 100; ++attempt) {
                    slot.reset();
                    for (QDate& from = searchFrom[doctor]; !slot && from < Today().addDays(200);
                         from = from.addDays(14))
                        slot = TPF_Rezerwacje_FunDod::FindFirstFreeSlot(scope, from, from.addDays(14), QTime(8, 0),
                                                                         QTime(0, 0), minutes);
                    if (!slot)
                        break;
                    booked = TPF_Rezerwacje_FunDod::BookIfFree({.patientId = patient,
                                                                .scope = scope,
                                                                .time = {*slot, slot->addSecs(60 * minutes)},
                                                                .kind = scope.visitType});
                    if (!booked)
                        journal.Note("slot taken");
                }
                if (!booked) {
                    journal.Note("full", scope.resource);
                    continue;
                }
                const int booking = *booked;
                journal.Note("booking", QString::number(booking));

                const BookedVisit visit = TPF_Gabinet_FunDod::CreateVisitFromAppointment(booking, patient);
                journal.Note("visit", QString::number(visit.visit));

                if (registration) {
                    journal.Note("payment", QString::number(TakePayment(visit.visit, year, journal)));
                    continue;
                }
                TPF_Gabinet_FunDod::OpenVisitInOffice(visit.visit, visit.booking,
                                                      TPF_Gabinet_FunDod::FindPatientCoupon(patient));
                TPF_Gabinet_FunDod::CloseVisit(visit.visit);
                journal.Note("closed", QString::number(visit.visit));

                const int prescription = db::InTransaction([&] {
                    TRecepta written;
                    written.id_pac = patient;
                    written.id_opi = visit.visit;
                    written.Insert();
                    TRecepta::SetNumber(written.id_recepty,
                                        TPulaRecept::TakeNumberForDoctor(
                                            AppCtxGeneral().GetUserId(), "1", TPulaRecept::Kind::Refunded,
                                            TPulaRecept::LowStock::Quiet));
                    return written.id_recepty;
                });
                journal.Note("prescription", QString::number(prescription));
            } catch (const db::DatabaseError& error) {
                journal.Note(IsDeadlockOrConflict(error) ? "deadlock" : "error",
                             QString(error.what()).simplified());
            } catch (const std::exception& error) {
                journal.Note("error", QString(error.what()).simplified());
            }
        }
    }

    /// A service of the visit paid in cash at the desk, as the payment confirmation saves it with the number that it
    /// proposed. Another desk that took that number first makes it give way to the next free one.
    static int TakePayment(int visit, int year, Journal& journal)
    {
        TPF_Gabinet_FunDod::MarkVisitCommercial(visit);
        const db::Row service = *db::FirstRow(R"sql(
            INSERT INTO opieka_wyk_uslugi (id_wyk_uslugi, id_opi, id_uslugi, rodzaj, cena, cena_jedn_pac, oplata_pac,
                                           krotnosc, stawka_ptu, status_platnosci_pac)
            SELECT nextval('wyk_uslugi_seq'), :0, u.id_uslugi, 'P', p.cena, p.cena, p.cena, 1, p.stawka_ptu, 'N'
              FROM kom_uslugi u JOIN price_list_on(current_date) p USING (id_uslugi) WHERE u.kod = 'PORADA'
            RETURNING id_wyk_uslugi, oplata_pac)sql",
                                                     visit);
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::optional<int> payment = db::InTransaction([&]() -> std::optional<int> {
                // The clerk keeps the proposed number, so the form takes the next free one under the lock.
                const int number = TWplata::TakeFreeNumber(year);
                const int id = db::Scalar<int>(R"sql(
                    INSERT INTO opieka_platnosci (id_opi, nr_w_roku, numer, sposob_zaplaty)
                    VALUES (:0, :1, :2, 'G') RETURNING id_platnosci)sql",
                                               visit, number, TWplata::NumberText(number, Today()));
                MarkPaid({{service["id_wyk_uslugi"].AsInt(), service["oplata_pac"].AsDecimal(), "N"}}, id);
                return id;
            });
            if (payment)
                return *payment;
            journal.Note("number taken");
        }
        throw Error("Wpłata o podanym numerze już istnieje.");
    }

    QString IdsOf(const char* what) const
    {
        QStringList ids;
        for (const auto& [kind, value] : lines)
            if (kind == what)
                ids << value;
        return '{' + ids.join(',') + '}';
    }

    int CountOf(const char* what) const
    {
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const auto& line) {
            return line.first == what;
        }));
    }

    qint64 duration = 5000;
    QStringList patients;
    std::vector<std::pair<QString, QString>> lines;
};

TEST_F(Workstations, ADayOfTwentyDesksAtOnce)
{
    QTemporaryDir journals;
    ASSERT_TRUE(journals.isValid());
    QElapsedTimer clock;
    clock.start();
    database.AtManyStations(kStations, [&](int station) {
        Journal journal(journals.filePath(QString::number(station)));
        Work(station, journal);
    });
    const double seconds = static_cast<double>(clock.elapsed()) / 1000;

    for (int station = 0; station < kStations; ++station) {
        QFile file(journals.filePath(QString::number(station)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
        for (const QString& line : QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts))
            lines.emplace_back(line.section('\t', 0, 0), line.section('\t', 1));
    }
    QStringList errors;
    for (const auto& [kind, value] : lines)
        if (kind == "error" || kind == "deadlock")
            errors << kind + ": " + value;
    errors.removeDuplicates();

    const int operations = CountOf("booking") + CountOf("visit") + CountOf("closed") + CountOf("prescription") +
                           CountOf("payment");
    ReportFigure("load: operations a second of 20 workstations", operations / seconds);
    ReportFigure("load: errors that reached a workstation", CountOf("error") + CountOf("deadlock"));
    EXPECT_GT(operations, kStations);
    EXPECT_EQ(CountOf("deadlock"), 0) << errors.join('\n').toStdString();
    EXPECT_EQ(CountOf("error"), 0) << errors.join('\n').toStdString();

    // No number twice: each of ours against every other holder of it.
    const QString bookings = IdsOf("booking");
    const QString visits = IdsOf("visit");
    const QString prescriptions = IdsOf("prescription");
    const QString payments = IdsOf("payment");
    EXPECT_EQ(db::Scalar<int>(R"sql(
        SELECT count(*) FROM ks_amb a JOIN ks_amb b
            ON (b.idk_ks_przych, b.ks_przych_rok, b.ks_przych_nr, b.ks_przych_nr_rozsz)
             = (a.idk_ks_przych, a.ks_przych_rok, a.ks_przych_nr, a.ks_przych_nr_rozsz) AND b.id_opi <> a.id_opi
         WHERE a.id_opi = ANY (:0::int[]))sql",
                              visits),
              0)
        << "A book number was issued twice.";
    EXPECT_EQ(db::Scalar<int>(R"sql(
        SELECT count(*) FROM recepta a JOIN recepta b ON b.nr_recepty = a.nr_recepty AND b.id_recepty <> a.id_recepty
         WHERE a.id_recepty = ANY (:0::int[]))sql",
                              prescriptions),
              0)
        << "A prescription number was issued twice.";
    EXPECT_EQ(db::Scalar<int>(R"sql(
        SELECT count(*) FROM rum_kupon a JOIN rum_kupon b ON b.nr_kuponu = a.nr_kuponu AND b.ctid <> a.ctid
         WHERE a.id_opi = ANY (:0::int[]))sql",
                              visits),
              0)
        << "A coupon was spent twice.";
    EXPECT_EQ(db::Scalar<int>(R"sql(
        SELECT count(*) FROM opieka_platnosci a JOIN opieka_platnosci b
            ON extract(YEAR FROM b.data_wpisu) = extract(YEAR FROM a.data_wpisu) AND b.nr_w_roku = a.nr_w_roku
           AND b.id_platnosci <> a.id_platnosci
         WHERE a.id_platnosci = ANY (:0::int[]))sql",
                              payments),
              0)
        << "A payment number was issued twice.";
    const int doubleBooked = db::Scalar<int>(R"sql(
        SELECT count(*) FROM ter_wydarzenie a JOIN ter_wydarzenie b
            ON b.idk_zas = a.idk_zas AND b.dt_pocz < a.dt_konc AND a.dt_pocz < b.dt_konc
           AND b.id_wydarzenia <> a.id_wydarzenia AND b.status <> 'O'
         WHERE a.id_wydarzenia = ANY (:0::int[]) AND a.status <> 'O')sql",
                                             bookings);
    ReportFigure("load: payments refused a taken number, for each saved",
                 static_cast<double>(CountOf("number taken")) / std::max(CountOf("payment"), 1));
    ReportFigure("load: bookings that found their free slot taken, for each saved",
                 static_cast<double>(CountOf("slot taken")) / std::max(CountOf("booking"), 1));
    ReportFigure("load: bookings that share their slot with another", doubleBooked);

    // Nothing that a desk was told of is missing.
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM ter_wydarzenie WHERE id_wydarzenia = ANY (:0::int[])", bookings),
              CountOf("booking"));
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM ks_amb WHERE id_opi = ANY (:0::int[])", visits), CountOf("visit"));
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM opieka WHERE id_opi = ANY (:0::int[]) AND status_gab = 'WYP'",
                              IdsOf("closed")),
              CountOf("closed"));
    EXPECT_EQ(db::Scalar<int>(
                  "SELECT count(*) FROM recepta WHERE id_recepty = ANY (:0::int[]) AND nr_recepty IS NOT NULL",
                  prescriptions),
              CountOf("prescription"));
    EXPECT_EQ(db::Scalar<int>(R"sql(
        SELECT count(*) FROM opieka_platnosci p JOIN opieka_wyk_uslugi u USING (id_opi)
         WHERE p.id_platnosci = ANY (:0::int[]) AND u.status_platnosci_pac <> 'N')sql",
                              payments),
              CountOf("payment"));
}

} // namespace
