/*
 * Checks how a settlement position fills in its own fields and what its validation objects to.
 * Entering a date, unit, special settlement or value makes the row derive others, such as
 * multiplicity, tariff and contract terms. Validate then returns its objections as one text, empty
 * when there are none, and asks the user where a decision is needed; a refusal throws Abort. The
 * expected message and its answer are therefore registered before each call that asks. The last
 * tests check that terms are found by contract year, month, cell and unit, both for a row and for
 * a plain dataset record.
 */
#include "positions_fixture.h"

#include "data/dictionaries/registry.h"
#include "platform/dataset/dataset.h"
#include "platform/values/error.h"
#include "settlement/logic/positions/contract_terms.h"
#include "support/expectations.h"

using namespace TPF_RozlNfz_FunDod;

TEST_F(PositionsTest, AnEmptyPositionCollectsEveryObjection)
{
    // Validation does not stop at the first fault: all these objections have to come from a single
    // call. Each is looked up separately, so their order is left open.
    ps_rozliczenia row;
    row.Clear();
    row.SetValue("status_potw", "W");
    const QString messages = row.Validate();
    for (const char* expected :
         {"Pozycji w statusie \"Wysłane potwierdzenie\"", "nie ma wypełnionego centralnego kodu NFZ",
          "Brak daty rozpoczęcia", "Brak daty zakończenia", "Brak miesiąca sprawozdawczego.",
          "Krotność musi być liczbą większą od zera.", "Brak produktu.", "Brak świadczenia.",
          "Wyróżnik ma być liczbą całkowitą dodatnią.", "Brak informacji, czy dane mają być eksportowane",
          "Brak numeru umowy.", "Brak roku.", "Brak podstawy ubezpieczenia.", "Brak ubezpieczyciela.",
          "nie ma określonego schematu krotności.", "nie ma określonego schematu miesiąca sprawozdawczego."})
        EXPECT_TRUE(messages.contains(QString::fromUtf8(expected))) << expected;
    EXPECT_TRUE(messages.endsWith("\r\n"));
}

TEST_F(PositionsTest, DaysAndSchemasDecideTheMultiplicityAndTheMonth)
{
    struct Case {
        const char* schema;
        QDate to;
        bool byDates;
        int computed;
        int typed;
        bool objects;
    };
    // The figures fit a start on 5 March. Up to 7 March OB counts the days between, 2, and OZ
    // counts both ends, 3. A stay within one day still gives 1 under OB, while an end on 4 March
    // gives 0 under OZ. K1 gives 1 for the single day. The last column tells whether the typed
    // number must be objected to.
    const Case cases[] = {
        {"OB", {2012, 3, 7}, false, 2, 2, false}, {"OB", {2012, 3, 5}, false, 1, 1, false},
        {"OB", {2012, 3, 7}, true, 1, 1, false},  {"OB", {2012, 3, 7}, false, 2, 3, true},
        {"OZ", {2012, 3, 7}, false, 3, 3, false}, {"OZ", {2012, 3, 7}, false, 3, 2, true},
        {"OZ", {2012, 3, 4}, false, 0, 1, true},  {"K1", {2012, 3, 5}, false, 1, 2, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << test.schema << " " << test.typed);
        // Written before the row is filled, because the row takes its schema from the package.
        // Without a condition it changes every package position.
        db::Execute("UPDATE ps_pakiety_pozycje SET krotnosc_schemat = :0", test.schema);
        ps_rozliczenia row;
        Fill(row, "U-NEW");
        // Set before the end date, since entering that date is what leads to the computed
        // multiplicity. With it, OB up to 7 March gives 1 instead of 2.
        row.BulkByDates = test.byDates;
        row.SetValue("data_do", test.to);
        EXPECT_EQ(row.Int("krotn_fakt"), test.computed);
        row.SetValue("krotn_fakt", test.typed);
        // A typed number is objected to when it is above the computed one, as 3 against 2, and
        // under OZ also when it is below, as 2 against 3.
        EXPECT_EQ(row.Validate().contains("krotność powinna"), test.objects) << row.Validate().toStdString();
    }
}

TEST_F(PositionsTest, WholeDaysOfTheVisitCount)
{
    // A service at 23:00 of the visit's last day lies within a visit that ended at 08:00 that day.
    ps_rozliczenia row;
    Fill(row, "U-NEW");
    row.Assign({{"data_od", QDateTime({2012, 3, 5}, {23, 0})}, {"data_do", QDateTime({2012, 3, 5}, {23, 30})}});
    row.SetValue("miesiac_schemat", "K");
    row.VisitDateFrom = QDateTime({2012, 3, 5}, {7, 0});
    row.VisitDateTo = QDateTime({2012, 3, 5}, {8, 0});
    EXPECT_EQ(row.Validate(), "");
    // The visit now begins on the day after the service, which is a difference in whole days and
    // so is reported.
    row.VisitDateFrom = QDateTime({2012, 3, 6}, {7, 0});
    EXPECT_TRUE(row.Validate().contains("Data rozpoczęcia realizacji nie może wykraczać poza datę wizyty."));
    // Without an end the visit has to be closed first, and under the month schema K there is no
    // end date for the month to agree with.
    row.VisitDateTo = Variant::Null();
    EXPECT_TRUE(row.Validate().contains("należy zakończyć wizytę\\hospitalizację"));
    EXPECT_TRUE(row.Validate().contains("powinien być zgodny z datą zakończenia wizyty"));
}

TEST_F(PositionsTest, TheInsuranceBasisNeedsItsDocument)
{
    ps_rozliczenia row;
    Fill(row, "U-NEW");
    row.Assign({{"podst_ubezp", "RP"}});
    EXPECT_TRUE(row.Validate().contains("Brak dokumentu uprawniającego do bezpłatnych świadczeń."));
    // The same row with only the contract year changed: the document is demanded for 2012 but not
    // for 2008.
    row.Assign({{"umowa_rok", 2008}});
    EXPECT_FALSE(row.Validate().contains("Brak dokumentu uprawniającego"));
    row.Assign({{"umowa_rok", 2012}, {"podst_ubezp", "U"}, {"kod_kasa_ch", "099"}});
    EXPECT_TRUE(row.Validate().contains("Błędny kod ubezpieczyciela"));
}

TEST_F(PositionsTest, ABlockOfTheServiceAsksWhenItCoversOneOfItsDays)
{
    ps_rozliczenia row;
    Fill(row, "U-NEW");
    row.SetValue("data_do", QDate(2012, 3, 9));
    // This block ends on 29 February, before the service begins, so nothing is asked.
    db::Execute("INSERT INTO ps_um_plan_blok_prod_jedn VALUES (2012, 'U-NEW', 'P1', 1, 'J1', '2012-01-01', '2012-02-29')");
    EXPECT_EQ(row.Validate(), "");

    // The block shares only 9 March with the service, its last day, and that is enough for the
    // question. Yes lets the position pass without an objection, No abandons the validation.
    db::Execute("INSERT INTO ps_um_plan_blok_prod_jedn VALUES (2012, 'U-NEW', 'P1', 1, 'J1', '2012-03-09', '2012-03-31')");
    ExpectMessage("Świadczenie J1 zostało zablokowane dla umowy U-NEW", Answer::Yes);
    EXPECT_EQ(row.Validate(), "");
    ExpectMessage("Świadczenie J1 zostało zablokowane", Answer::No);
    EXPECT_THROW(row.Validate(), Abort);
}

TEST_F(PositionsTest, AStatusChangedAtAnotherDeskIsQuestioned)
{
    const int position = InsertPosition("U-NEW");
    ps_rozliczenia row;
    row.SetValue("id_rozliczenia", position);
    row.Select();
    row.GetCellPayerCode();
    // Changes the table behind the loaded row, as another user would. The row still holds the old
    // status, and validation notices the difference.
    db::Execute("UPDATE ps_rozliczenia SET status_potw = 'P'");
    ExpectMessage("Wprowadzona zmiana wygeneruje korektę", Answer::No);
    EXPECT_THROW(row.Validate(), Abort);

    // Deleting a settled position is confirmed once nothing else objects.
    db::Execute("UPDATE ps_rozliczenia SET status_rozl = '1'");
    // The row now carries the same statuses as the table, so the question about a changed status
    // does not come up again.
    row.Assign({{"status_potw", "P"}, {"status_rozl", "1"}});
    ExpectMessage("Nastąpi usunięcie pozycji już rozliczonej", Answer::Ok);
    EXPECT_EQ(row.Validate(), "");
}

TEST_F(PositionsTest, JgpDataFollowTheUnit)
{
    ps_rozliczenia row;
    Fill(row, "U-NEW");
    // J1 is not a JGP unit, so a tariff on it is out of place. Cancel throws and keeps the tariff
    // of 2; Ok clears it and lets the position pass.
    row.Assign({{"nr_wersji_grupera", "2.1"}, {"taryfa", 2}, {"taryfa_dod", 0.5_d}});
    EXPECT_EQ(row.CachedValue.AsDouble(), 15);
    ExpectMessage("Wybrane świadczenie nie jest produktem JGP", Answer::Cancel);
    EXPECT_THROW(row.Validate(), Abort);
    EXPECT_EQ(row.Text("taryfa"), "2");
    ExpectMessage("Wybrane świadczenie nie jest produktem JGP", Answer::Ok);
    EXPECT_EQ(row.Validate(), "");
    EXPECT_TRUE(row.GetValue("taryfa").IsNull());

    // The grouper prices a JGP unit as soon as it is chosen; the test of the unit is asked once.
    const QString outpatient = "5.30.00.0000099";
    // What the grouper needs to price the unit: its entry for 2012, a grouper version valid from
    // January, and a catalogue line with the tariff 3.5.
    db::Execute("INSERT INTO ps_sl_pj_pm VALUES (2012, 3, '5.30.00.0000099', '1s');"
                "INSERT INTO jgp_gruper_wersja (id_gruper, wersja, data_od, typ_grupera) VALUES (1, 'AOS-1', '2012-01-01', 'AOS');"
                "INSERT INTO jgp_pp_katalog (id_gruper, katalog, kod_produktu, aos_taryfa) VALUES (1, '1s', '5.30.00.0000099', 3.5)");
    {
        // The counter covers both the change of unit and the question after it. One query for the
        // two means that the second answer comes from what the row remembers.
        const StatementCounter counter;
        row.SetValue("kod_jedn", outpatient);
        EXPECT_TRUE(row.IsJgpProductUnit());
        EXPECT_EQ(std::ranges::count_if(counter.Statements(),
                                        [](const db::Statement& s) { return s.text.contains("ps_sl_pj_pm"); }),
                  1);
    }
    // The numbers are read as text and so appear with a decimal comma.
    EXPECT_EQ(row.Text("nr_wersji_grupera") + " " + row.Text("taryfa") + " " + row.Text("taryfa_dod"), "AOS-1 3,5 0");
    EXPECT_EQ(row.Validate().contains("JGP"), false);

    // One that the grouper cannot price keeps no tariff, and the position is refused for the want of it.
    db::Execute("DELETE FROM jgp_pp_katalog");
    // Empties the fields that the grouper filled, so that a tariff left from before cannot pass
    // for a new one.
    row.Assign({{"nr_wersji_grupera", Variant::Null()}, {"taryfa", Variant::Null()}, {"taryfa_dod", Variant::Null()}});
    // The row already holds the outpatient unit. Going through J1 makes choosing it a change
    // again, so pricing is tried against the empty catalogue.
    row.SetValue("kod_jedn", "J1");
    row.SetValue("kod_jedn", outpatient);
    EXPECT_TRUE(row.GetValue("taryfa").IsNull());
    // Choosing the unit leaves the tariff empty without an error, whereas asking for the
    // computation directly reports the reason.
    EXPECT_EQ(ErrorOf([&] { row.ComputeJgpTariff(); }), "Nie można wyznaczyć katalogu dla świadczenia");
    EXPECT_TRUE(row.Validate().contains("Nie wypełniono wszystkich danych wymaganych dla świadczenia JGP"));
}

TEST_F(PositionsTest, SpecialSettlementAndValueDeriveTheMultiplicity)
{
    // The editCode of 50 is the percentage that P5 adds: one and 50 hundredths give the 1.5
    // expected below. SK has none.
    Slu().AddDict("QOLT&PS_ROZL_SPEC", {{.code = "SK", .name = "Skierowanie"}, {.code = "P5", .editCode = "50", .name = "Połowa"}});
    ps_rozliczenia row;
    Fill(row, "U-NEW");
    row.SetValue("spec_rozl", "P5");
    EXPECT_EQ(row.Number("krotnosc"), 1.5_d);
    row.SetValue("spec_rozl", "SK");
    EXPECT_EQ(row.Number("krotn_fakt"), 1);
    row.SetValue("wartosc", 25);
    // The value of 25 divided by the contract price of 10 gives 2.5. Only the settled multiplicity
    // follows the value; the actual one stays at 1.
    EXPECT_EQ(row.Number("krotnosc"), 2.5_d);
    EXPECT_EQ(row.Number("krotn_fakt"), 1);
}

TEST_F(PositionsTest, GridRecordsTakeTheTermsOfTheirYear)
{
    // Another year's cell code must not pick the plan position.
    db::Execute("INSERT INTO jos (idk_jos, nazwa) VALUES ('POR2', 'Druga');"
                "INSERT INTO jos_kody_nfz (idk_jos, kod_nfz, rok) VALUES ('POR2', '0701', 2011)");
    // POR1 has the place's code in 2012. POR2 has the same code, but for 2011, and 13 is no month,
    // so both of those searches come back empty.
    EXPECT_EQ(FindContractPositionCode(2012, "U-NEW", "P1", 1, "J1", "POR1", 3), "U-NEW-1");
    EXPECT_EQ(FindContractPositionCode(2012, "U-NEW", "P1", 1, "J1", "POR2", 3), "");
    EXPECT_EQ(FindContractPositionCode(2012, "U-NEW", "P1", 1, "J1", "POR1", 13), "");

    Dataset record;
    // The condition that is never true yields the columns without rows. The coefficient is added
    // as a column of its own, so that the record has a field to receive it.
    record.Open("SELECT r.*, 0::numeric AS wspolczynnik FROM ps_rozliczenia r WHERE false");
    record.Append();
    for (const auto& [field, value] : std::initializer_list<std::pair<const char*, Variant>>{
             {"umowa_rok", 2012}, {"umowa_nr", "U-OLD"}, {"kod_prod", "P1"}, {"wyroznik", 1}, {"kod_jedn", "J1"},
             {"idk_jos", "POR1"}, {"miesiac", 1}, {"data_od", QDate(2012, 3, 5)}, {"data_do", QDate(2012, 3, 5)}})
        record[field].SetValue(value);
    EXPECT_TRUE(FillContractTermsOfPosition(record, {}));
    QStringList filled;
    for (const char* field :
         {"kod_pozycji", "umowa_cena", "waga_efekt", "krotnosc_schemat", "miesiac_schemat", "miesiac", "wspolczynnik"})
        filled << record[field].AsString();
    // The month was entered as 1 and comes back as 3, the month of the service's days. The other
    // terms were empty and come from the plan and the package.
    EXPECT_EQ(filled.join(' '), "U-OLD-1 10 2 KC P 3 1");
    record["idk_jos"].SetValue("POR2");
    // When no plan position is found, the code from the earlier success is cleared, so the record
    // does not keep terms of a place it has left.
    EXPECT_FALSE(FillContractTermsOfPosition(record, {}));
    EXPECT_EQ(record["kod_pozycji"].AsString(), "");
    EXPECT_TRUE(IsFixedMultiplicitySchema("OZ"));
    EXPECT_FALSE(IsFixedMultiplicitySchema("KC"));
}

// A position takes the plan's terms only where its cell has the place's code in that year and month, and its unit is
// current; the package's schemas come before the unit's.
TEST_F(PositionsTest, APositionTakesTheTermsOfItsCellsPlaceAndCurrentUnit)
{
    // Each addition fails in one respect. POR2 has the code only for 2011, POR3 only from June
    // while the service is in March, and J2 is in the package but its unit has status H.
    db::Execute(R"(
        INSERT INTO jos (idk_jos, nazwa) VALUES ('POR2', 'Druga'), ('POR3', 'Trzecia');
        INSERT INTO jos_kody_nfz (idk_jos, kod_nfz, rok) VALUES ('POR2', '0701', 2011);
        INSERT INTO jos_kody_nfz (idk_jos, kod_nfz, rok, miesiac_od, miesiac_do) VALUES ('POR3', '0701', 2012, 6, 12);
        INSERT INTO ps_sl_prod_jedn (rok, kod_jedn, krotnosc_schemat, miesiac_schemat, status_akt)
        VALUES (2012, 'J2', 'NN', 'N', 'H');
        INSERT INTO ps_pakiety_pozycje (rok, id_pakietu, kod_jedn, waga_efekt, wspolczynnik) VALUES (2012, 1, 'J2', 4, 1))");
    struct Case {
        const char* contract;
        const char* cell;
        const char* unit;
        QString terms;
    };
    // Five empty fields joined by spaces leave four spaces, which is how a position without terms
    // is written here.
    for (const Case& c : std::initializer_list<Case>{{"U-NEW", "POR1", "J1", "U-NEW-1 10 2 KC P"},
                                                     {"U-OLD", "POR1", "J1", "U-OLD-1 10 2 KC P"},
                                                     {"U-NEW", "POR2", "J1", "    "},
                                                     {"U-NEW", "POR3", "J1", "    "},
                                                     {"U-NEW", "POR1", "J2", "    "}}) {
        ps_rozliczenia row;
        row.Clear();
        row.SetPatient(kAnna);
        // The cell, contract, product, unit and dates are given together, and the terms checked
        // below have to follow from them without a further call.
        row.Assign({{"id_opi", kVisit},
                    {"idk_jos", c.cell},
                    {"umowa_nr", c.contract},
                    {"kod_prod", "P1"},
                    {"wyroznik", 1},
                    {"kod_jedn", c.unit},
                    {"data_od", QDate(2012, 3, 5)},
                    {"data_do", QDate(2012, 3, 5)}});
        QStringList terms;
        for (const char* field : {"kod_pozycji", "umowa_cena", "waga_efekt", "krotnosc_schemat", "miesiac_schemat"})
            terms << row.GetValue(field).AsString();
        EXPECT_EQ(terms.join(' '), c.terms) << c.contract << ' ' << c.cell << ' ' << c.unit;
        // The settlement model is compared only where terms were found. Trimming is needed because
        // the text without terms is four spaces and not empty.
        if (!c.terms.trimmed().isEmpty()) {
            EXPECT_EQ(row.NewSettlementModel.AsBool(), QString(c.contract) == "U-NEW") << c.contract;
        }
    }
}
