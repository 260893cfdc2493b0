/*
 * Imports a grouper parameter message and checks that its version, group and log row are stored,
 * or that a refused message leaves a failed log row and no version. Parameters supplies a fixed
 * header, so the tests differ in the period and groups they put into the body.
 */
#include "dictionary_fixture.h"

namespace {

QString Parameters(const QString& body)
{
    // The generation number is "x" on purpose: it is not a number and must be logged as 0.
    return QString(R"(<?xml version="1.0" encoding="UTF-8"?>
<komunikat typ="PGJ" wersja="1.07" symbol="5.6.12" wersja-procedur="5" wersja-algorytmu="12" wersja-parametrow="3"
 instytucja="NFZ" nr-gen="x" czas-gen="2012-01-02T10:00:00">
%1
</komunikat>)")
        .arg(body);
}

// The queries below expect exact rows without filtering, so they rely on grouper tables that start
// empty.
class GrouperParametersImport : public DictionaryImport<DatabaseTest> {};

TEST_F(GrouperParametersImport, TheParametersGoToTheGrouperUnderTheImportsLogRow)
{
    ASSERT_TRUE(Import(Parameters(R"(<parametry-grupera><okres rok="2012" miesiac-od="1"/>
<grupa symbol="A01" kod-swiadczenia="5.51.01.0001001" nazwa="Zabieg*"><wycena hosp-zwykla="120"/></grupa>
</parametry-grupera>)")))
        << Report().toStdString();
    // The digits 05, 12 and 03 in the id match the header's procedure, algorithm and parameter
    // versions. The start date is the first day of month 1 of 2012.
    EXPECT_EQ(RowsText("SELECT id_gruper, wersja, typ_grupera, data_od FROM jgp_gruper_wersja"),
              "1051203|5.6.12|SZP|2012-01-01");
    EXPECT_EQ(RowsText("SELECT kod_jgp, katalog FROM jgp_pp_katalog"), "A01|1a");
    EXPECT_EQ(RowsText("SELECT status_importu, komunikat_typ, nr_generacji FROM ps_importy_log"), "O|PGJ|0");
    // The message names no grouper type.
    EXPECT_THAT(Report(), HasText("Typ grupera: \n"));
    EXPECT_THAT(Report(), HasText("Wersja algorytmu grupera: 12"));
    EXPECT_THAT(Report(), HasText("Wczytywanie definicji grup"));
}

TEST_F(GrouperParametersImport, WhatTheGrouperRefusesFailsTheImportAndLeavesNothing)
{
    // An empty starting month counts as missing data.
    EXPECT_FALSE(Import(Parameters(R"(<parametry-grupera><okres rok="2012" miesiac-od=""/></parametry-grupera>)")));
    EXPECT_EQ(Log(), "B|Błąd podczas odczytu danych w formacie xml, brak wymaganych danych.");
    // Here the period is valid and the failure comes later, at the price "sto", which is not a
    // number.
    EXPECT_FALSE(Import(Parameters(R"(<parametry-grupera><okres rok="2012" miesiac-od="1"/>
<grupa symbol="A01" kod-swiadczenia="5.51" nazwa="Z"><wycena hosp-zwykla="sto"/></grupa></parametry-grupera>)")));
    // The version must be gone although its period had been read, while both log rows stay.
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM jgp_gruper_wersja"), 0);
    EXPECT_THAT(RowsText("SELECT status_importu FROM ps_importy_log ORDER BY id_importu"), "B; B");
}

} // namespace
