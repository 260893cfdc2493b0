#include "bench/support/bare_libpq.h"
#include "bench/support/kept_rows.h"
#include "bench/support/measure.h"
#include "data/db.h"
#include "grouper/logic/parameter_import.h"
#include "support/database.h"

#include <memory>

namespace {

/// A version as the payer publishes it: 50,000 codes in 500 lists, 2,000 groups with a tariff and a path each.
QString LargeMessage(int lists, int codesPerList, int groups)
{
    QString body = R"(<parametry-grupera><okres rok="2012" miesiac-od="1"/><rangi-procedur>)";
    for (int code = 0; code < codesPerList; ++code)
        body += QString(R"(<ranga-procedury kod-proc="%1" waga="%2"/>)").arg(code).arg(code % 9);
    body += "</rangi-procedur><listy-procedur>";
    for (int list = 0; list < lists; ++list) {
        body += QString(R"(<lista symbol="L%1" nazwa="Lista %1" typ="P">)").arg(list);
        for (int code = 0; code < codesPerList; ++code)
            body += QString(R"(<element kod="%1"/>)").arg(code);
        body += "</lista>";
    }
    body += "</listy-procedur>";
    for (int group = 0; group < groups; ++group)
        body += QString(R"(<grupa symbol="G%1" kod-swiadczenia="5.51.01.%1" nazwa="Grupa %1"><wycena hosp-zwykla="%1.5"/>
            <osobo-dni liczba-dni="3" osobodzien="10" hosp-1-dni="30"/>
            <war-kier typ-listy="P" kod-listy="L%2" kod-algorytmu="1"><war-proc typ-warunku="D" kod-listy="L%2"/></war-kier>
            </grupa>)")
                    .arg(group)
                    .arg(group % lists);
    return R"(<pgj wersja="1.07" symbol="5.6.12" wersja-procedur="5" wersja-algorytmu="12" wersja-parametrow="3">)" +
           body + "</parametry-grupera></pgj>";
}

} // namespace

TEST_F(DemoTest, GrouperParametersImport)
{
    if (!IsLargeRun())
        GTEST_SKIP() << "the message is the same on both clinics";
    // The import commits a version of its own and the COPY fills grouper 1: each table's rows of the groupers that it
    // did not have go at the end. The parameters have no key but their grouper, and no run touches another grouper.
    std::vector<std::unique_ptr<KeptRows>> added;
    for (const QString table : {"jgp_gruper_wersja", "jgp_listy_icd", "jgp_pp_katalog", "jgp_param_jgp"}) {
        const std::vector<int> had = db::Column<int>("SELECT DISTINCT id_gruper FROM " + table);
        added.push_back(std::make_unique<KeptRows>(table, QStringList{"id_gruper"},
                                                   "NOT id_gruper = ANY(CAST(:0 AS integer[]))",
                                                   std::vector<Variant>{Variant(had)}));
    }
    const int lists = 500, codes = 100, groups = 2000;
    const QString message = LargeMessage(lists, codes, groups);
    const Measurement imported =
        Measure("grouper: PGJ import of 50,000 list codes and 2,000 groups", [&] {
            ASSERT_TRUE(TJGPAnalizaXML::ImportGrouperParameters(message).Ok());
        }, {.count = 3});
    const int rows = lists * codes + 2 * groups;
    ReportFigure("grouper: PGJ import, rows a second (limit 5,000)", rows / imported.milliseconds * 1000);
    EXPECT_LE(imported.statements, rows / 100 + 25);

    // The same list codes through COPY, the floor of the job.
    QByteArray copied;
    for (int list = 0; list < lists; ++list)
        for (int code = 0; code < codes; ++code)
            copied += QByteArray("1\tICD9\tL") + QByteArray::number(list) + "\tP\t" + QByteArray::number(code) + '\t' +
                      QByteArray::number(code % 9) + '\n';
    BareLibpq bare;
    const Measurement floor = Measure("grouper: the same list codes through COPY", [&] {
        bare.Copy("COPY jgp_listy_icd (id_gruper, klasyf_listy, kod_listy, typ_listy, kod, ranga) FROM STDIN", copied);
    }, {.count = 3, .before = [] { db::Execute("DELETE FROM jgp_listy_icd WHERE id_gruper = 1"); }});
    ReportFigure("grouper: PGJ import, to the list codes through COPY (aim 3)", imported.milliseconds / floor.milliseconds);
}
