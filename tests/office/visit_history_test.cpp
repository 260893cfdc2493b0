/*
 * Checks the report of a patient's past visits, first as a document and then in its window. The
 * document tests write visits to the database, set sections and period on a THistoriaWizyt, call
 * Generate, and read the XML for structure and the HTML for what the user sees. Sections and dates
 * have to be set before Generate, which works from what it finds then. The window tests open
 * TfHistoriaWizyt and check how settings, the section menu and the period field decide what it
 * shows.
 */
#include "records_fixture.h"

#include "data/settings/setting.h"
#include "office/forms/history/visit_history_view.h"
#include "office/logic/history/visit_history.h"
#include "platform/values/format.h"
#include "settlement/logic/package_coefficient.h"
#include "support/screens/form_driver.h"

#include <gmock/gmock.h>

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>

#include <tuple>

using testing::HasSubstr;
using testing::Not;

namespace {

class VisitHistory : public OfficeRecords {
protected:
    /// A visit `daysAgo` with an interview, a diagnosis and a drug.
    int AddDocumentedVisit(int daysAgo, const QString& interview)
    {
        const int visit = AddVisit(daysAgo);
        db::Execute(
            "INSERT INTO wyniki_wizyta (id_opi, wywiad, cisnienie_skurcz, cisnienie_rozkurcz) VALUES (:0, :1, 120, 80)",
            visit, interview);
        db::Execute(
            "INSERT INTO chor_rozp (id_opi, id_elecz, klasyf_ch, kod_ch, znacz_chor) VALUES (:0, 'ROKON', 'ICD10', 'J06.9', 'ZAS')",
            visit);
        // The drug row below needs the id of this prescription, so the insert returns it.
        const int prescription = db::Scalar<int>(
            "INSERT INTO recepta (id_pac, id_opi, dt_wyst, upr_dod) VALUES (:0, :1, localtimestamp, 'X') RETURNING id_recepty",
            kPatient, visit);
        // Takes an existing drug, so that the test depends on no particular id. An aggregate
        // without grouping yields one row even when no drug matches, and its id would then be
        // NULL.
        db::Execute(R"(INSERT INTO recepta_leki (id_recepty, id_leku, liczba_opak, dawkowanie)
                       SELECT :0, min(id_leku), 2, '3 x 1 tabl.' FROM lek WHERE czy_recepturowy = '0')",
                    prescription);
        return visit;
    }

    // Generate has to run before either document is read; tests that look only at the XML ignore
    // the result.
    static std::string Generated(THistoriaWizyt& history)
    {
        history.Generate();
        return history.Html().toStdString();
    }
};

} // namespace

TEST_F(VisitHistory, AllSectionsShowTheFourNewestFirstEscaped)
{
    AddDocumentedVisit(20, "Kaszel <od tygodnia> & gorączka");
    // Quotes are escaped too, a line's end keeps its line feed alone, and control characters have no place in XML.
    AddDocumentedVisit(5, "\"Kontrola\"\r\npo\x01 tygodniu\x02");
    // A cancelled booking without a visit, dated ten days back so that it has to appear between
    // the visits of five and twenty days ago.
    db::Execute(R"(INSERT INTO ter_wydarzenie (idk_zas, id_r_wyd, dt_pocz, dt_konc, status, id_pac)
                   VALUES ('LEKARZ1', '1', current_date - 10 + time '09:00', current_date - 10 + time '09:15', 'O', :0))",
                kPatient);
    db::Execute(
        "INSERT INTO wyniki_badania_lab (id_pac, data_wykonania, opis) VALUES (:0, current_date - 2, 'Morfologia w normie')",
        kPatient);

    THistoriaWizyt history(kPatient);
    history.sections.set();
    const std::string html = Generated(history);

    const QString xml = history.Xml();
    // Newest first: the test result from two days ago, the visit of five, the booking of ten and
    // the visit of twenty. The blank after the element's name keeps longer names with the same
    // beginning from matching.
    const QStringList order = {"wynik-badania", "<wizyta ", "odwolana-wizyta", "<wizyta "};
    qsizetype at = 0;
    for (const QString& element : order) {
        at = xml.indexOf(element, at);
        ASSERT_GE(at, 0) << element.toStdString();
        // Steps past the hit, or the second search for a visit could find the first one again.
        ++at;
    }
    EXPECT_THAT(html, HasSubstr("Kaszel &lt;od tygodnia&gt; &amp; gorączka"));
    EXPECT_THAT(xml.toStdString(), HasSubstr("<wywiad>&quot;Kontrola&quot;\npo tygodniu</wywiad>"));
    EXPECT_THAT(html, HasSubstr("J06.9 - Ostre zakażenie"));
    EXPECT_THAT(html, HasSubstr("3 x 1 tabl."));
    EXPECT_THAT(html, HasSubstr("Morfologia w normie"));
    EXPECT_THAT(html, HasSubstr("Odwołana wizyta"));
    EXPECT_THAT(html, HasSubstr("Ciśnienie: 120/80 mmHg"));
}

TEST_F(VisitHistory, EachSectionIsReadOnceWhateverTheNumberOfVisits)
{
    const auto statements = [&] {
        THistoriaWizyt history(kPatient);
        history.sections.set();
        // The counter starts after the object has been built, so only the statements of Generate
        // are counted.
        StatementCounter counter;
        history.Generate();
        return counter.Count();
    };
    for (int day = 1; day <= 3; ++day)
        AddDocumentedVisit(day, "a");
    // Three visits here and twelve below: one statement per visit would add nine to the second
    // count.
    const int few = statements();
    for (int day = 4; day <= 12; ++day)
        AddDocumentedVisit(day, "b");
    EXPECT_EQ(statements(), few);
    EXPECT_LE(few, 25);
}

/// The window shows the first part at once and adds the others to the end of its document.
TEST_F(VisitHistory, ThePartsOfTheReportMakeTheSameDocumentAsTheWhole)
{
    // More visits than the first part takes.
    for (int day = 1; day <= 20; ++day)
        AddDocumentedVisit(day, QString("Wywiad %1 & <%1>").arg(day));
    db::Execute(R"(INSERT INTO ter_wydarzenie (idk_zas, id_r_wyd, dt_pocz, dt_konc, status, id_pac)
                   VALUES ('LEKARZ1', '1', current_date - 3 + time '09:00', current_date - 3 + time '09:15', 'O', :0))",
                kPatient);
    THistoriaWizyt history(kPatient);
    history.sections.set();
    history.Generate();
    QTextDocument whole;
    whole.setHtml(history.Html());
    // Every visit and record a part of its own; parts of a few; and those of the window.
    for (const auto& [firstItems, partSize, count] : {std::tuple{0, 1, 23}, {2, 500, 0}, {16, 32'000, 2}}) {
        // Twenty visits and one cancelled booking make 21 entries. With none in the first part and
        // a size of 1, each entry gets its own part, and the 23 expected leave two for the rest of
        // the report. With 16 entries in the first part, the other 5 fit into a second one. A
        // count of 0 means that the exact number is left open.
        const std::vector<QString> parts = history.HtmlParts(firstItems, partSize);
        if (count > 0)
            EXPECT_EQ(parts.size(), std::size_t(count)) << firstItems;
        else
            EXPECT_GT(parts.size(), 2u);
        QTextDocument assembled;
        assembled.setHtml(parts.front());
        for (std::size_t part = 1; part < parts.size(); ++part) {
            // A new cursor stands at the start of the document, so it has to be moved to the end
            // before each part goes in.
            QTextCursor end(&assembled);
            end.movePosition(QTextCursor::End);
            end.insertHtml(parts[part]);
        }
        // Both sides have passed through QTextDocument, so this compares what Qt made of the
        // markup and not how the source was cut.
        EXPECT_EQ(assembled.toHtml(), whole.toHtml()) << firstItems;
    }

    // Once open, the window holds the whole report.
    auto view = OpenForm<TfHistoriaWizyt>({.keys = {kPatient}, .allow = Op::Refresh});
    // The visit of twenty days ago is the oldest and comes last, beyond the 16 entries of a first
    // part, so finding it shows that the later parts arrived.
    EXPECT_THAT(view->Html().toStdString(), HasSubstr("Wywiad 20 &amp; &lt;20&gt;"));
}

TEST_F(VisitHistory, ThePeriodTakesItsLastDayWhole)
{
    // One visit starts ten minutes before the end of the last day and the other exactly at the
    // next midnight. Comparing with the start of the last day would lose the first, and including
    // the next midnight would let in the second.
    const QDate last(2024, 3, 31);
    for (const QDateTime& start : {QDateTime(last, QTime(23, 50)), QDateTime(last.addDays(1), QTime(0, 0))})
        TPF_Gabinet_FunDod::CreateVisit(
            {.patient = kPatient, .cell = "1", .leadingUser = kDoctor, .start = start, .end = start.addSecs(300)});
    THistoriaWizyt history(kPatient);
    history.sections.set(static_cast<int>(HistorySection::VisitData));
    history.dateTo = last;
    Generated(history);
    EXPECT_EQ(history.Xml().count("<wizyta "), 1);
    EXPECT_THAT(history.Xml().toStdString(), HasSubstr("data=\"202403312350\""));
}

TEST_F(VisitHistory, BesideAVisitOnlyTheThreeBeforeItInItsCell)
{
    // Of the visits 10 to 14 days back, those of 10, 11 and 12 are expected. The current visit
    // does not use up one of the three places, or the one of 12 days would be missing.
    for (int day = 10; day <= 14; ++day)
        AddDocumentedVisit(day, QString("Wizyta %1").arg(day));
    const int current = AddVisit(0);
    THistoriaWizyt history(kPatient, current);
    for (const HistorySection section : {HistorySection::VisitData, HistorySection::Interview})
        history.sections.set(static_cast<int>(section));
    const std::string html = Generated(history);
    EXPECT_EQ(history.Xml().count("<wizyta "), 3);
    EXPECT_THAT(html, HasSubstr("Wizyta 12"));
    EXPECT_THAT(html, Not(HasSubstr("Wizyta 13")));
    // Beside a visit the report leaves out the block with the patient's data.
    EXPECT_THAT(history.Xml().toStdString(), Not(HasSubstr("<pacjent>")));
}

TEST_F(VisitHistory, ASettlementPositionShowsTheCoefficientOfItsPackage)
{
    // Borrows a position from the plan already in the database; the ordering makes the choice
    // repeatable.
    const auto plan = db::FirstRow(R"(
        SELECT pu.umowa_rok, pu.umowa_nr, pu.kod_pozycji, pu.miesiac, pp.kod_jedn
          FROM ps_plan_umow pu JOIN ps_pakiety_pozycje pp ON pp.id_pakietu = pu.id_pakietu AND pp.rok = pu.umowa_rok
         ORDER BY 1, 2, 3, 4 LIMIT 1)");
    ASSERT_TRUE(plan);
    const db::Row& p = *plan;
    // Sets the coefficient for this unit in all packages of the year, so the lookup has to give
    // 1.25 whichever of them it reaches.
    db::Execute("UPDATE ps_pakiety_pozycje SET wspolczynnik = 1.25 WHERE rok = :0 AND kod_jedn = :1", p["umowa_rok"],
                p["kod_jedn"]);
    const int visit = AddVisit(3);
    db::Execute(R"(INSERT INTO ps_rozliczenia (id_opi, umowa_rok, umowa_nr, kod_pozycji, miesiac, kod_jedn, krotnosc,
                                               waga_efekt)
                   VALUES (:0, :1, :2, :3, :4, :5, 2, 3))",
                visit, p["umowa_rok"], p["umowa_nr"], p["kod_pozycji"], p["miesiac"], p["kod_jedn"]);

    EXPECT_DOUBLE_EQ(TPF_RozlNfz_FunDod::GetPackageCoefficient(p["umowa_rok"].AsInt(), p["umowa_nr"].AsString(),
                                                               p["kod_pozycji"].AsString(), p["miesiac"].AsInt(),
                                                               p["kod_jedn"].AsString()),
                     1.25);
    // Without a contract number nothing is found, and the answer is 0 and not an error.
    EXPECT_EQ(TPF_RozlNfz_FunDod::GetPackageCoefficient(p["umowa_rok"].AsInt(), {}, p["kod_pozycji"].AsString(),
                                                        p["miesiac"].AsInt(), p["kod_jedn"].AsString()),
              0);
    THistoriaWizyt history(kPatient);
    history.sections.set(static_cast<int>(HistorySection::Settlement));
    Generated(history);
    // The XML carries the number with a decimal comma.
    EXPECT_THAT(history.Xml().toStdString(), HasSubstr("<wspolczynnik>1,25</wspolczynnik>"));
    // The multiplicity 2 times the weight 3 gives 6; the coefficient is shown beside it and not
    // multiplied in, which would give 7.5.
    EXPECT_THAT(history.Xml().toStdString(), HasSubstr("<liczba-wyk-jedn>6</liczba-wyk-jedn>"));
}

TEST_F(VisitHistory, TheViewTakesItsSectionsAndPeriodFromTheSettings)
{
    // The filter is a list of name=value pairs parted by a caret. ZAL=0 switches the
    // recommendations off, sections that are not named stay on, and an unknown name is passed
    // over.
    WriteSetting("ORGANIZACJA.HISTORIA_WIZYT\\FILTR", 'U', QString("ZAL=0^ZWOL=1^NIEZNANY=0"));
    WriteSetting("ORGANIZACJA.HISTORIA_WIZYT\\OKRES", 'U', QString("30"));
    auto full = OpenForm<TfHistoriaWizyt>({.keys = {kPatient}, .allow = Op::Refresh});
    HistorySections expected;
    expected.set();
    expected.reset(static_cast<int>(HistorySection::Recommendations));
    EXPECT_EQ(full->Sections(), expected);
    EXPECT_EQ(full.Read("Okres od:"), FormatDate(Today().addDays(-30)));

    // With this order the period starts empty, although the setting of 30 days is still there.
    WriteSetting("ORGANIZACJA.HISTORIA_WIZYT\\KOLEJNOSC", 'U', QString("1"));
    auto oldestFirst = OpenForm<TfHistoriaWizyt>({.keys = {kPatient}, .allow = Op::Refresh});
    EXPECT_EQ(oldestFirst.Read("Okres od:"), "");

    // The compact view beside a visit has its own nine sections and does not follow the filter:
    // the recommendations are on again.
    auto compact = OpenForm<TfHistoriaWizyt>({.keys = {kPatient, AddVisit(0)}, .allow = Op::Refresh, .param = 1});
    EXPECT_EQ(compact->Sections().count(), 9u);
    EXPECT_TRUE(compact->Sections().test(static_cast<int>(HistorySection::Recommendations)));
}

TEST_F(VisitHistory, TheSectionMenuStaysOpenAndRemakesTheReportOnceClosed)
{
    AddDocumentedVisit(2, "Kaszel suchy.");
    auto view = OpenForm<TfHistoriaWizyt>({.keys = {kPatient}, .allow = Op::Refresh});
    ASSERT_THAT(view->Html().toStdString(), HasSubstr("Kaszel suchy."));
    QMenu* menu = nullptr;
    // The menu is reached through the caption of its button, as the view offers no access to it
    // here.
    for (QPushButton* button : view->findChildren<QPushButton*>())
        if (button->text() == "Sekcje")
            menu = button->menu();
    ASSERT_TRUE(menu);

    const auto item = [&](const QString& caption) {
        for (QAction* action : menu->actions())
            if (action->text() == caption)
                return action;
        // A caption that is not in the menu ends the test with its name, where a null action would
        // crash later.
        throw std::runtime_error(caption.toStdString());
    };
    const auto click = [&](const QString& caption) {
        // The item is made active first, then the release is sent to its centre, so that the menu
        // takes it for a click on that item.
        menu->setActiveAction(item(caption));
        QMouseEvent release(QEvent::MouseButtonRelease, menu->actionGeometry(item(caption)).center(),
                            menu->mapToGlobal(menu->actionGeometry(item(caption)).center()), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(menu, &release);
        Settle();
    };

    // Closed without a change, it leaves the report as it is.
    menu->popup(view->mapToGlobal(QPoint()));
    Settle();
    menu->hide();
    Settle();
    EXPECT_THAT(view->Html().toStdString(), HasSubstr("Kaszel suchy."));

    menu->popup(view->mapToGlobal(QPoint()));
    Settle();
    click("Wywiad");
    click("Zalecenia");
    EXPECT_TRUE(menu->isVisible());
    EXPECT_FALSE(item("Wywiad")->isChecked());
    // Two items have changed but the report is still the old one; it is made again once, when the
    // menu closes.
    EXPECT_THAT(view->Html().toStdString(), HasSubstr("Kaszel suchy."));
    menu->hide();
    Settle();
    EXPECT_FALSE(view->Sections().test(static_cast<int>(HistorySection::Interview)));
    EXPECT_FALSE(view->Sections().test(static_cast<int>(HistorySection::Recommendations)));
    EXPECT_THAT(view->Html().toStdString(), Not(HasSubstr("Kaszel suchy.")));
}

TEST_F(VisitHistory, EnterInThePeriodMakesTheReportAgain)
{
    AddDocumentedVisit(5, "Kaszel suchy.");
    auto view = OpenForm<TfHistoriaWizyt>({.keys = {kPatient}, .allow = Op::Refresh});
    ASSERT_THAT(view->Html().toStdString(), HasSubstr("Kaszel suchy."));
    // The period now starts yesterday, so the visit of five days ago falls outside it. Enter alone
    // has to set off the new report.
    view.Focus("Okres od:").Type(FormatDate(Today().addDays(-1))).Press("Enter");
    Settle();
    EXPECT_THAT(view->Html().toStdString(), Not(HasSubstr("Kaszel suchy.")));
}
