// The payer's answers at the volumes of a month, beside the same rows moved by COPY: the answer on services for
// 5,000 episodes (one service and one position each, every tenth with an error, every position with a remark) and
// the settlement answer for 30,000 positions (a tenth rejected, the rest on templates of 1,000).
#include "bench/support/copy_floor.h"
#include "bench/support/measure.h"
#include "bench/support/resident_memory.h"
#include "tests/payer_import/payer_answer_fixture.h"

#include <QFile>

#include <array>

namespace {

constexpr int kEpisodes = 5'000;
constexpr int kPositions = 30'000;

class AnswerVolumes : public PayerAnswer {
protected:
    /// `count` visits "Z1", "Z2", ..., each with one position of status `status`.
    static void AddVisits(int count, const QString& status)
    {
        db::Execute(R"(
            INSERT INTO opieka (id_pac, dt_od, id_swiadczenia_ps, nr_inst_rum)
            SELECT (SELECT max(id_pac) FROM pacjent), '2011-03-05 10:00', 'Z' || n, 'INST1'
              FROM generate_series(1, :0) n)",
                    count);
        db::Execute("UPDATE opieka_eksport SET eksp_nr_wersji = 1, status_eksp = 'E'");
        db::Execute(R"(
            INSERT INTO ps_rozliczenia (id_opi, umowa_rok, umowa_nr, miesiac, kod_pozycji, kod_prod, wyroznik,
                                        krotnosc, waga_efekt, umowa_cena, status_potw, nr_wersji, nr_inst_rum)
            SELECT id_opi, 2011, '07/1/11', 3, 'P1', '02.1100.001.02', 1, 1, 1, 10, :0, 1, 'INST1' FROM opieka)",
                    status);
    }

    /// The answer written straight to a file: its head and tail around `write(file)`.
    QString Write(const QByteArray& message, const std::function<void(QFile&)>& write) const
    {
        const QString path = QDir(folder.path()).filePath("odp.xml");
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        const qsizetype at = message.indexOf('@');
        file.write(message.left(at));
        write(file);
        file.write(message.mid(at + 1));
        return path;
    }

    /// The benchmarks' server runs without autovacuum: without this, each run would step over the row versions that
    /// the runs and resets before it left, as no clinic's tables do.
    static void VacuumAnswerTables()
    {
        db::Execute(
            "VACUUM ANALYZE ps_rozliczenia, opieka_eksport, ps_imp_tekst, ps_szablon_rach, ps_szablon_rach_poz");
    }

    bool ImportFile(const QString& path)
    {
        const ProbedMessage probed = ProbeMessage(path);
        auto chosen = std::get<ChosenImporter>(ChooseImporter(probed.type, probed.version, probed.subVersion));
        return chosen.importer->Import(
            path, [](ProgressKind, const QString&, int) { return false; }, &probed);
    }
};

TEST_F(AnswerVolumes, ServicesAnswerFor5000Episodes)
{
    if (!IsLargeRun())
        GTEST_SKIP() << "the answer is the same on both clinics";
    AddVisits(kEpisodes, "N");
    const int first = db::Scalar<int>("SELECT min(id_rozliczenia) FROM ps_rozliczenia");
    const QString path = Write(Message("P_SWI", "6", "4.0", 1, "<potw-danych>@</potw-danych>"), [&](QFile& file) {
        for (int episode = 1; episode <= kEpisodes; ++episode) {
            const QString error = episode % 10 == 0 ? R"(<problem waga="B" kod="2030101" opis="Brak uprawnień"/>)" : "";
            file.write(
                QString(
                    R"(<potw-zest-swiad id-zest-swiad="Z%1" nr-wersji="1" stat-imp-d-med="0" stat-wal-d-med="1" stat-imp-d-rozl="0">%3<potw-swiadcz id-swiad="%2"><potw-pozycji-rozl id-poz-rozlicz="%2" nr-wersji-pr="1" stat-imp-d-poz-rozl="0" stat-wal-d-poz-rozl="1" stat-wer-d-med="1"><problem waga="I" kod="I1" opis="Przyjęta"/></potw-pozycji-rozl></potw-swiadcz></potw-zest-swiad>)"
                    "\n")
                    .arg(episode)
                    .arg(first + episode - 1)
                    .arg(error)
                    .toUtf8());
        }
    });
    const Measurement imported = Measure(
        "payer_import: P_SWI answer of 5,000 episodes", [&] { ASSERT_TRUE(ImportFile(path)); },
        {.count = 3, .before = [] {
             db::Execute(
                 "DELETE FROM ps_importy_log; TRUNCATE ps_imp_tekst; UPDATE opieka_eksport SET status_eksp = 'E'; "
                 "UPDATE ps_rozliczenia SET status_potw = 'N'");
             VacuumAnswerTables();
         }});
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM opieka_eksport WHERE status_eksp = 'P'"), kEpisodes * 9 / 10);

    // The floor: the positions and the episodes' export statuses as the answer left them, and a text for each
    // episode and each position.
    ReportImportJob("payer_import: P_SWI answer of 5,000 episodes", kEpisodes, imported,
                    {{{"positions", "ps_rozliczenia", "true"},
                      {"export statuses", "opieka_eksport", "true"},
                      {"texts", "ps_imp_tekst", "true"}}});
}

TEST_F(AnswerVolumes, SettlementAnswerFor30000Positions)
{
    if (!IsLargeRun())
        GTEST_SKIP() << "the answer is the same on both clinics";
    AddVisits(kPositions, "W");
    const int first = db::Scalar<int>("SELECT min(id_rozliczenia) FROM ps_rozliczenia");
    const QString body = R"(<potw-spraw-rozlicz-szp-amb rok="2011" miesiac="3">@</potw-spraw-rozlicz-szp-amb>)";
    const QString path = Write(Message("P_RSW", "1", "1.5", 1, body), [&](QFile& file) {
        file.write("<pozycje-odrz>\n");
        for (int position = 0; position < kPositions / 10; ++position)
            file.write(
                QString(
                    R"(<poz-rozl-odrz id-poz-rozlicz="%1" lb-jedn-rozlicz="1" nr-wersji-pr="1" powod-odrz-kod="01"><problem waga="B" kod="R1" opis="Brak uprawnień"/></poz-rozl-odrz>)"
                    "\n")
                    .arg(first + position)
                    .toUtf8());
        file.write("</pozycje-odrz>\n");
        for (int position = kPositions / 10; position < kPositions; ++position) {
            if (position % 1000 == 0)
                file.write(
                    QString(R"(<szablon-rach id-szablonu="%1" typ-rach="1" typ-dok="1">)").arg(position).toUtf8());
            file.write(
                QString(
                    R"(<poz-rozl-szabl-rach id-poz-rozlicz="%1" nr-wersji-pr="1" lb-jedn-rozlicz="1" waga-pkt="1" cena="10.00"/>)"
                    "\n")
                    .arg(first + position)
                    .toUtf8());
            if (position % 1000 == 999)
                file.write("</szablon-rach>\n");
        }
    });
    const Measurement imported =
        Measure("payer_import: P_RSW answer of 30,000 positions", [&] { ASSERT_TRUE(ImportFile(path)); },
                {.count = 3, .before = [] {
                     db::Execute("DELETE FROM ps_importy_log; TRUNCATE ps_imp_tekst; DELETE FROM ps_szablon_rach; "
                                 "UPDATE ps_rozliczenia SET status_potw = 'W', rok_rozl = NULL, miesiac_rozl = NULL");
                     VacuumAnswerTables();
                 }});
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM ps_szablon_rach_poz"), kPositions * 9 / 10);

    // The floor: the positions as the answer left them, the templates with their positions, and a text for each
    // rejected position.
    ReportImportJob("payer_import: P_RSW answer of 30,000 positions", kPositions, imported,
                    {{{"positions", "ps_rozliczenia", "true"},
                      {"templates", "ps_szablon_rach", "true"},
                      {"template positions", "ps_szablon_rach_poz", "true"},
                      {"texts", "ps_imp_tekst", "true"}}});
    // The most that was resident since the benchmark began, the month's answers on services and settlement included.
    ReportFigure("payer_import: the most resident after the month's answers (limit 300)", ResidentMegabytes("VmHWM"),
                 "MB");
    EXPECT_LT(ResidentMegabytes("VmHWM"), 300);
}

} // namespace
