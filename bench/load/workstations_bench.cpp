// Twenty workstations at once, each a process with its own connection and its own user, through the routines of a
// day: registration desks book, register and take payments; doctors book, register, take up and close visits and
// write numbered prescriptions. The day runs twice: alone, and beside three settlement desks that export the months of
// the year to the payer, import its answers and mark the months for their reports. Afterwards no number may have been
// issued twice, no deadlock may have reached a desk, every change that a desk was told had been saved must be in the
// database, and the desks' median time may at most double beside the settlement.
#include "bench/support/measure.h"
#include "commercial/logic/documents.h"
#include "core/app_context.h"
#include "commercial/logic/settling.h"
#include "data/db.h"
#include "office/logic/prescription.h"
#include "office/logic/prescription_numbers.h"
#include "office/logic/visit_coupons.h"
#include "office/logic/visit_lifecycle.h"
#include "payer_export/logic/swiad/swiad_versions.h"
#include "payer_import/logic/import_formats.h"
#include "platform/postgres/database_error.h"
#include "platform/values/clock.h"
#include "scheduling/logic/booking_rules.h"
#include "scheduling/logic/bookings.h"
#include "scheduling/logic/slot_generator.h"
#include "settlement/logic/reports/month_marking.h"
#include "support/database.h"
#include "support/payer_installation.h"
#include "support/screens/logged_on.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

constexpr int kStations = 20;
/// Bounds each desk's loop whatever the clock says.
constexpr int kMostRounds = 5000;

/// Ten doctors of the large clinic, each at his own desk, and ten registration desks.
constexpr int kDoctors = kStations / 2;
/// Beside them, in the second run of the day.
constexpr int kSettlementDesks = 3;
/// The year whose months the settlement desks send: the large clinic's visits of 2010 are not yet sent.
constexpr int kSettledYear = 2010;

QString SettlementLogin(int desk)
{
    return "rozliczenia" + QString::number(desk + 1);
}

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
    SetPayerInstallation();
    // The year's contracts are of the new settlement model, which the latest services message sends.
    db::Execute("UPDATE ps_umowy SET model_rozl = 1 WHERE umowa_rok = :0", kSettledYear);
    for (int desk = 0; desk < kSettlementDesks; ++desk)
        db::Execute(R"sql(
            SELECT setup.add_user(:0, 'Rozliczenia', :1, '{ROZLICZENIA}')
             WHERE NOT EXISTS (SELECT FROM dbap_uzytkownicy WHERE login = :0))sql",
                    SettlementLogin(desk), "Nr " + QString::number(desk + 1));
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
            QElapsedTimer took;
            took.start();
            const auto timed = [&](const char* what, const QString& value) {
                journal.Note(what, value);
                journal.Note("ms", QString::number(double(took.nsecsElapsed()) / 1e6));
                took.restart();
            };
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
                timed("booking", QString::number(booking));

                const BookedVisit visit = TPF_Gabinet_FunDod::CreateVisitFromAppointment(booking, patient);
                timed("visit", QString::number(visit.visit));

                if (registration) {
                    const int payment = TakePayment(visit.visit, year, journal);
                    timed("payment", QString::number(payment));
                    continue;
                }
                TPF_Gabinet_FunDod::OpenVisitInOffice(visit.visit, visit.booking,
                                                      TPF_Gabinet_FunDod::FindPatientCoupon(patient));
                TPF_Gabinet_FunDod::CloseVisit(visit.visit);
                timed("closed", QString::number(visit.visit));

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
                timed("prescription", QString::number(prescription));
            } catch (const db::DatabaseError& error) {
                journal.Note(IsDeadlockOrConflict(error) ? "deadlock" : "error",
                             QString(error.what()).simplified());
            } catch (const std::exception& error) {
                journal.Note("error", QString(error.what()).simplified());
            }
        }
    }

    /// The work of a settlement desk, in its own process: month after month of the year, the services message, the
    /// payer's answer to it as the payer would write it, and the marking of the month for the contract with the most
    /// positions in it.
    void Settle(int desk, Journal& journal) const
    {
        LoggedOnUser user{{}, SettlementLogin(desk)};
        AppCtxGeneral().SetWorkYear(kSettledYear);
        QTemporaryDir folder;
        QTemporaryDir answers;
        QElapsedTimer clock;
        clock.start();
        for (int month = 1 + desk; month <= 12 && clock.elapsed() < duration; month += kSettlementDesks) {
            try {
                TEksportSWIAD_6_4_0 exporter(-1);
                exporter.GetFilters().Find("MIESIAC")->SetValue(month);
                QString file = folder.path() + "/";
                if (!exporter.Execute(file, {})) {
                    journal.Note("error", "Eksport miesiąca " + QString::number(month) + " nie powiódł się.");
                    continue;
                }
                const QStringList written = QDir(folder.path()).entryList({"*.xml"}, QDir::Files, QDir::Time);
                if (written.isEmpty()) {
                    journal.Note("nothing to send", QString::number(month));
                    continue;
                }
                journal.Note("exported", QString::number(month));

                const QString answer = answers.filePath("odp.xml");
                WriteAnswer(folder.filePath(written.first()), answer, 100 * (desk + 1) + month);
                const ProbedMessage probed = ProbeMessage(answer);
                auto chosen = ChooseImporter(probed.type, probed.version, probed.subVersion);
                if (auto* refusal = std::get_if<QString>(&chosen)) {
                    journal.Note("error", *refusal);
                    continue;
                }
                if (!std::get<ChosenImporter>(chosen).importer->Import(
                        answer, [](ProgressKind, const QString&, int) { return false; }, &probed)) {
                    journal.Note("error", "Import odpowiedzi na miesiąc " + QString::number(month) + " nie powiódł się.");
                    continue;
                }
                journal.Note("imported", QString::number(month));
                QFile::remove(answer);
                QFile::remove(folder.filePath(written.first()));

                const auto busiest = db::FirstRow(R"sql(
                    SELECT umowa_nr FROM ps_rozliczenia WHERE umowa_rok = :0 AND miesiac = :1
                     GROUP BY umowa_nr ORDER BY count(*) DESC LIMIT 1)sql",
                                                  kSettledYear, month);
                if (!busiest)
                    continue;
                report_marking::MarkMonth(kSettledYear, (*busiest)["umowa_nr"].AsString(), month, {});
                journal.Note("marked", QString::number(month));
            } catch (const db::DatabaseError& error) {
                journal.Note(IsDeadlockOrConflict(error) ? "deadlock" : "error", QString(error.what()).simplified());
            } catch (const std::exception& error) {
                journal.Note("error", QString(error.what()).simplified());
            }
        }
    }

    /// The payer's answer on a services message: every episode, service and position taken as sent.
    static void WriteAnswer(const QString& sent, const QString& answer, int generation)
    {
        QFile in(sent);
        in.open(QIODevice::ReadOnly);
        QXmlStreamReader reader(&in);
        QFile out(answer);
        out.open(QIODevice::WriteOnly);
        QXmlStreamWriter writer(&out);
        writer.writeStartDocument();
        while (!reader.atEnd()) {
            if (!reader.readNext() || (!reader.isStartElement() && !reader.isEndElement()))
                continue;
            const QString name = reader.qualifiedName().toString();
            const QXmlStreamAttributes attributes = reader.attributes();
            if (reader.isEndElement()) {
                if (name == u"komunikat" || name == u"zestaw-swiadczen" || name == u"swiadczenie")
                    writer.writeEndElement();
                continue;
            }
            if (name == u"komunikat") {
                writer.writeStartElement("komunikat");
                writer.writeDefaultNamespace("http://www.nfz.gov.pl/xml/komunikat");
                writer.writeNamespace("http://www.nfz.gov.pl/xml/wersja", "nfz");
                writer.writeAttribute("typ", "P_SWI");
                writer.writeAttribute("wersja", attributes.value("wersja").toString());
                writer.writeAttribute("nfz:wersja", attributes.value("nfz:wersja").toString());
                writer.writeAttribute("id-odb", attributes.value("id-nad").toString());
                writer.writeAttribute("id-inst-odb", "INST1");
                writer.writeAttribute("id-nad", attributes.value("id-odb").toString());
                writer.writeAttribute("nr-gen", QString::number(generation));
                writer.writeAttribute("czas-gen", QDateTime::currentDateTime().toString(Qt::ISODate));
                writer.writeAttribute("info-aplik-nad", "Oddział");
                writer.writeEmptyElement("swiadczeniodawca");
                writer.writeAttribute("id-swd", attributes.value("id-nad").toString());
                writer.writeAttribute("id-inst", "INST1");
                writer.writeStartElement("potw-danych");
            } else if (name == u"zestaw-swiadczen") {
                writer.writeStartElement("potw-zest-swiad");
                writer.writeAttribute("id-zest-swiad", attributes.value("id-zest-swiad").toString());
                writer.writeAttribute("nr-wersji", attributes.value("nr-wersji").toString());
                writer.writeAttribute("stat-imp-d-med", "0");
                writer.writeAttribute("stat-wal-d-med", "1");
                writer.writeAttribute("stat-imp-d-rozl", "0");
            } else if (name == u"swiadczenie") {
                writer.writeStartElement("potw-swiadcz");
                writer.writeAttribute("id-swiad", attributes.value("id-swiad").toString());
            } else if (name == u"nfz:pozycja-rozl") {
                writer.writeEmptyElement("potw-pozycji-rozl");
                writer.writeAttribute("id-poz-rozlicz", attributes.value("id-poz-rozlicz").toString());
                writer.writeAttribute("nr-wersji-pr", attributes.value("nr-wersji-pr").toString());
                writer.writeAttribute("stat-imp-d-poz-rozl", "0");
                writer.writeAttribute("stat-wal-d-poz-rozl", "1");
                writer.writeAttribute("stat-wer-d-med", "1");
            }
        }
        writer.writeEndDocument();
    }

    /// A service of the visit paid in cash at the desk, as the payment confirmation saves it with the number that it
    /// proposed. Another desk that took that number first makes it give way to the next free one.
    static int TakePayment(int visit, int year, Journal& journal)
    {
        TPF_Gabinet_FunDod::MarkVisitCommercial(visit);
        const std::optional<db::Row> service = db::FirstRow(R"sql(
            INSERT INTO opieka_wyk_uslugi (id_wyk_uslugi, id_opi, id_uslugi, rodzaj, cena, cena_jedn_pac, oplata_pac,
                                           krotnosc, stawka_ptu, status_platnosci_pac)
            SELECT nextval('wyk_uslugi_seq'), :0, u.id_uslugi, 'P', p.cena, p.cena, p.cena, 1, p.stawka_ptu, 'N'
              FROM kom_uslugi u JOIN price_list_on(current_date) p USING (id_uslugi) WHERE u.kod = 'PORADA'
            RETURNING id_wyk_uslugi, oplata_pac)sql",
                                                     visit);
        if (!service)
            throw Error("Usługa PORADA nie ma ceny w cenniku na dziś.");
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::optional<int> payment = db::InTransaction([&]() -> std::optional<int> {
                // The clerk keeps the proposed number, so the form takes the next free one under the lock.
                const int number = TWplata::TakeFreeNumber(year);
                const int id = db::Scalar<int>(R"sql(
                    INSERT INTO opieka_platnosci (id_opi, nr_w_roku, numer, sposob_zaplaty)
                    VALUES (:0, :1, :2, 'G') RETURNING id_platnosci)sql",
                                               visit, number, TWplata::NumberText(number, Today()));
                MarkPaid({{(*service)["id_wyk_uslugi"].AsInt(), (*service)["oplata_pac"].AsDecimal(), "N"}}, id);
                return id;
            });
            if (payment)
                return *payment;
            journal.Note("number taken");
        }
        throw Error("Wpłata o podanym numerze już istnieje.");
    }

    /// Runs the day at `stations` desks, the settlement desks after the first twenty; keeps their lines and gives
    /// the median ms of an operation of the twenty.
    double RunDay(int stations, const QString& rate)
    {
        QTemporaryDir journals;
        EXPECT_TRUE(journals.isValid());
        QElapsedTimer clock;
        clock.start();
        database.AtManyStations(stations, [&](int station) {
            Journal journal(journals.filePath(QString::number(station)));
            if (station < kStations)
                Work(station, journal);
            else
                Settle(station - kStations, journal);
        });
        const double seconds = static_cast<double>(clock.elapsed()) / 1000;

        const size_t first = lines.size();
        std::vector<double> times;
        for (int station = 0; station < stations; ++station) {
            QFile file(journals.filePath(QString::number(station)));
            EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
            for (const QString& line : QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts)) {
                if (line.startsWith("ms\t"))
                    times.push_back(line.section('\t', 1).toDouble());
                else
                    lines.emplace_back(line.section('\t', 0, 0), line.section('\t', 1));
            }
        }
        const auto count = [&](const char* what) {
            return static_cast<int>(std::count_if(lines.begin() + qsizetype(first), lines.end(),
                                                  [&](const auto& line) { return line.first == what; }));
        };
        const int operations =
            count("booking") + count("visit") + count("closed") + count("prescription") + count("payment");
        ReportFigure(rate, operations / seconds);
        EXPECT_GT(operations, kStations);
        if (times.empty())
            return 0;
        std::nth_element(times.begin(), times.begin() + qsizetype(times.size() / 2), times.end());
        return times[times.size() / 2];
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
    // The day alone, then beside the settlement desks, which come after the twenty.
    const double alone = RunDay(kStations, "load: operations a second of 20 workstations");
    const double beside = RunDay(kStations + kSettlementDesks,
                                 "load: operations a second of 20 workstations beside 3 settlement desks");
    ReportFigure("load: median ms of a workstation's operation", alone, "ms");
    ReportFigure("load: median ms of a workstation's operation beside 3 settlement desks", beside, "ms");
    ReportFigure("load: the median beside the settlement desks to the median alone (at most 2)", beside / alone);
    ReportFigure("load: months that the settlement desks exported, answered and marked", CountOf("marked"));
    ReportFigure("load: errors that reached a workstation", CountOf("error") + CountOf("deadlock"));
    QStringList errors;
    for (const auto& [kind, value] : lines)
        if (kind == "error" || kind == "deadlock")
            errors << kind + ": " + value;
    errors.removeDuplicates();
    EXPECT_EQ(CountOf("deadlock"), 0) << errors.join('\n').toStdString();
    EXPECT_EQ(CountOf("error"), 0) << errors.join('\n').toStdString();
    EXPECT_GT(CountOf("exported"), 0);
    EXPECT_EQ(CountOf("imported"), CountOf("exported"));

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
