// A message format made for the tests and the benchmark of the import engine: each `wpis` is a unit that writes one
// row of the table `wpisy` by its code (so a second import changes nothing), and may carry `uwaga` elements inside,
// which are reported as the payer's problems where they have a code. A unit whose `blad` is set cannot be applied.
#pragma once

#include "payer_import/logic/importer.h"

#include <QFile>

class TrialFormat : public TRN_Importy {
public:
    explicit TrialFormat(UnitTransaction transaction = UnitTransaction::WholeMessage, int unitsPerBatch = 500)
        : transaction_(transaction), unitsPerBatch_(unitsPerBatch)
    {
    }

    static void CreateTable() { db::Execute("CREATE TABLE wpisy (kod text PRIMARY KEY, tresc text, uwagi integer)"); }

    /// A message of the branch "07" to the provider "070001".
    static QByteArray Message(int generation, const QString& body, const QString& branch = "07")
    {
        return QString(R"(<?xml version="1.0" encoding="UTF-8"?>
<komunikat typ="PROBA" wersja="1" id-odb="070001" id-inst-odb="INST1" id-nad="%1" nr-gen="%2" czas-gen="2011-05-01T10:00:00">
<swiadczeniodawca id-swd="070001"/>
%3</komunikat>
)")
            .arg(branch)
            .arg(generation)
            .arg(body)
            .toUtf8();
    }

    /// `count` units "k0", "k1", ... (or of another prefix) written straight to a file, in constant memory.
    static void WriteUnits(const QString& path, int generation, int count, const QString& prefix = "k")
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        const QByteArray whole = Message(generation, "@");
        const qsizetype at = whole.indexOf('@');
        file.write(whole.left(at));
        for (int unit = 0; unit < count; ++unit)
            file.write(QString(R"(<wpis kod="%1%2" tresc="Wpis numer %2"><uwaga opis="pierwsza"/></wpis>)"
                               "\n")
                           .arg(prefix, QString::number(unit))
                           .toUtf8());
        file.write(whole.mid(at + 1));
    }

    /// After each unit applied, before the next; a test cancels or fails from here.
    std::function<void(const ImportUnit&)> afterUnit;
    /// The user's No to the question that the format asks before it begins.
    bool declined = false;
    /// Changes to the description, for a test of one of its parts.
    std::function<void(MessageDescription&)> describe;

protected:
    MessageDescription Description() const override
    {
        MessageDescription description{
            .unit = "wpis",
            .elements = {{"wpis", {{"kod", AttributeKind::Text, true}, {"tresc"}, {"blad"}}},
                         {"uwaga", {{"opis"}, {"waga"}, {"kod"}}}},
            .transaction = transaction_,
            .unitsPerBatch = unitsPerBatch_,
            .countsLine = "Liczba bezbłędnie wczytanych wpisów: %1, błędnych: %2",
        };
        if (describe)
            describe(description);
        return description;
    }

    void DoStartDocument() override
    {
        if (declined)
            throw ImportDeclined("Import pliku pominięty na życzenie użytkownika.");
    }

    UnitOutcome DoUnit(const ImportUnit& unit) override
    {
        const ElementRecord& entry = unit.Head();
        if (!entry["blad"].IsNull())
            throw Error("Niepoprawny wpis " + entry.Text("kod") + ".");
        Rows(R"sql(
            INSERT INTO wpisy (kod, tresc, uwagi) SELECT * FROM unnest(:0::text[], :1::text[], :2::integer[])
                ON CONFLICT (kod) DO UPDATE SET tresc = EXCLUDED.tresc, uwagi = EXCLUDED.uwagi)sql",
             3)
            .Add({entry["kod"], entry["tresc"], static_cast<int>(unit.All("uwaga").size())});
        for (const ElementRecord* remark : unit.All("uwaga"))
            if (!(*remark)["kod"].IsNull())
                ReportProblem(ProblemOf(*remark));
        if (afterUnit)
            afterUnit(unit);
        return unit.All("uwaga").empty() ? UnitOutcome::Good : UnitOutcome::Bad;
    }

private:
    UnitTransaction transaction_;
    int unitsPerBatch_;
};
