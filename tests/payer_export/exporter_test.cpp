#include "data/settings/setting.h"
#include "payer_export/logic/framework/exporter.h"
#include "payer_export/logic/framework/payer_validation.h"
#include "platform/xml/xml_reader.h"
#include "support/database.h"
#include "support/message_schema.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

/// A message of numbered units, of which those listed as faulty have errors. It marks the units it keeps in a table.
class NumberedMessage : public TRN_Eksporty {
public:
    explicit NumberedMessage(std::set<int> faulty = {}, int count = 5) : TRN_Eksporty(7), faulty_(faulty), count_(count)
    {
        CreateFilterArray();
    }

    bool Execute(QString& fileName, ExportProgress progress) override
    {
        month = "3";
        year = "2010";
        contractNumber = "U1";
        return RunExport(fileName, [this, progress](ProgressKind kind, const QString& text, int value) {
            if (kind != ProgressKind::Percent)
                reports.emplace_back(kind, text);
            if (progress)
                progress(kind, text, value);
        });
    }

    QString GetMessageType() const override { return "ZBIOR"; }
    QString GetVersion() const override { return version; }
    QString GetSubVersion() const override { return subVersion; }

    QString version = "3";
    QString subVersion = "1.25";
    QString forbidden = "A";
    void UseSchema(const QString& path) { secondXsdPath = path; }
    std::vector<std::tuple<ProgressKind, QString>> reports;
    int batchSize = 2;
    int limit = 0;
    bool limitReached = false;

protected:
    QString WriteBody(const ExportParameters&, int) override
    {
        QString errors;
        limitReached = RunUnits(count_, limit, errors).limitReached;
        return errors;
    }
    void LoadUnits(int, int) override { db::Execute(R"sql(SELECT 1)sql"); }
    QString WriteUnit(int unit) override
    {
        if (faulty_.contains(unit))
            return QString("Jednostka %1 jest błędna.\r\n").arg(unit);
        GetWriter().AddAttribute("nr", QString::number(unit));
        GetWriter().AddAttribute("kod", unit == 2 ? forbidden : "A");
        GetWriter().StartElement("pozycja");
        GetWriter().EndElement("pozycja");
        return {};
    }
    void MarkUnits(const std::vector<int>& units) override
    {
        db::Execute(R"sql(INSERT INTO test_marks SELECT unnest(:0::integer[]))sql", units);
    }
    void UndoMarks() override { db::Execute(R"sql(DELETE FROM test_marks)sql"); }
    QString UnitName(int unit) const override { return QString("Jednostka %1").arg(unit); }
    int BatchSize() const override { return batchSize; }

private:
    std::set<int> faulty_;
    int count_;
};

} // namespace

class Exporter : public DatabaseTest {
protected:
    Exporter()
    {
        WriteSetting("SYSTEM.WLASCIWY_ODDZIAL_NFZ", 'X', "07");
        WriteSetting("SYSTEM.KOD_SWIADCZENIODAWCY", 'X', "12/34");
        WriteSetting("SYSTEM.ID_INSTALACJI", 'X', "123");
        db::Execute("CREATE TABLE test_marks (n integer)");
    }

    QString Folder() const { return folder.path() + "/"; }
    QStringList Files() const { return QDir(folder.path()).entryList(QDir::Files); }
    static QString Marks() { return RowsText("SELECT string_agg(n::text, ' ' ORDER BY n) FROM test_marks"); }
    static XmlElement Read(const QString& path)
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path;
        return ParseXml(file.readAll());
    }
    static QStringList Units(const XmlElement& message)
    {
        QStringList units;
        for (const XmlElement& child : message.children)
            if (child.name == u"pozycja")
                units << child.Attribute("nr");
        return units;
    }

    QTemporaryDir folder;
};

TEST_F(Exporter, WritesTheHeaderTheKeptUnitsAndTheRunsRow)
{
    NumberedMessage message({1});
    QString path = Folder();
    ASSERT_TRUE(message.Execute(path, {}));

    EXPECT_EQ(path, Folder() + "12-34_123_3_ZBIOR1.xml");
    EXPECT_EQ(Files(), QStringList{"12-34_123_3_ZBIOR1.xml"});
    const XmlElement komunikat = Read(path);
    EXPECT_EQ(komunikat.name, "komunikat");
    const std::pair<const char*, const char*> attributes[] = {
        {"typ", "ZBIOR"}, {"wersja", "3"},  {"wersja", "3"},   {"id-odb", "07"}, {"id-inst-odb", ""},
        {"id-nad", "12/34"}, {"id-inst-nad", "123"}, {"nr-gen", "1"},
    };
    for (const auto& [name, value] : attributes)
        EXPECT_EQ(komunikat.Attribute(name), value) << name;
    // The prefix is the reader's to drop: nfz:wersja is cut to three characters.
    EXPECT_EQ(komunikat.Attribute("info-aplik-nad").left(15), "Tavrel wersja: ");
    const XmlElement* provider = komunikat.Child("swiadczeniodawca");
    ASSERT_TRUE(provider);
    EXPECT_EQ(provider->Attribute("typ-id-swd") + provider->Attribute("id-swd") + provider->Attribute("id-inst"),
              "X12/34123");
    EXPECT_EQ(Units(komunikat).join(' '), "0 2 3 4");
    EXPECT_EQ(Marks(), "0 2 3 4");
    EXPECT_EQ(RowsText("SELECT nr_eksportu, status, komunikat_typ, komunikat_wersja, potw_status, nazwa_pliku, miesiac,"
                       " umowa_rok, umowa_nr FROM ps_eksporty"),
              "1|Z|ZBIOR|3|N|12-34_123_3_ZBIOR1.xml|3|2010|U1");
    ASSERT_EQ(message.reports.size(), 1u);
    EXPECT_EQ(std::get<1>(message.reports[0]), "Jednostka 1 jest błędna.\r\n");

    // The next run draws the next number, and a name that is taken gets a suffix.
    QFile(Folder() + "12-34_123_3_ZBIOR2.xml").open(QIODevice::WriteOnly);
    path = Folder();
    ASSERT_TRUE(NumberedMessage().Execute(path, {}));
    EXPECT_EQ(QFileInfo(path).fileName(), "12-34_123_3_ZBIOR2_1.xml");
}

TEST_F(Exporter, CutsTheVersionsAndRefusesAnIncompleteHeader)
{
    NumberedMessage message;
    message.version = "100";
    QString path = Folder();
    ASSERT_TRUE(message.Execute(path, {}));
    EXPECT_EQ(Read(path).Attribute("wersja"), "10");
    EXPECT_EQ(QString(QFile(path).open(QIODevice::ReadOnly) ? "" : "x"), "");
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    EXPECT_TRUE(file.readAll().contains(R"(nfz:wersja="1.2")"));

    WriteSetting("SYSTEM.KOD_SWIADCZENIODAWCY", 'X', "");
    WriteSetting("SYSTEM.ID_INSTALACJI", 'X', "");
    NumberedMessage incomplete;
    path = Folder() + "x.xml";
    EXPECT_FALSE(incomplete.Execute(path, {}));
    EXPECT_EQ(path, Folder() + "x.xml");
    ASSERT_EQ(incomplete.reports.size(), 1u);
    EXPECT_EQ(std::get<1>(incomplete.reports[0]),
              "Nie podano identyfikatora podmiotu (instytucji) nadawcy komunikatu (parametr "
              "SYSTEM.KOD_SWIADCZENIODAWCY)\r\n"
              "Nie podano identyfikatora systemu informatycznego nadawcy komunikatu (parametr "
              "SYSTEM.ID_INSTALACJI)\r\n"
              "Nie podano identyfikatora świadczeniodawcy\r\n"
              "Nie podano identyfikatora instalacji systemu informatycznego świadczeniodawcy\r\n");
    EXPECT_EQ(Files().size(), 1);
    EXPECT_EQ(RowsText("SELECT nr_eksportu, status FROM ps_eksporty ORDER BY 1"), "1|Z; 2|Z");
}

TEST_F(Exporter, ALimitEndsTheFile)
{
    NumberedMessage message({1}, 8);
    message.limit = 3;
    QString path = Folder();
    ASSERT_TRUE(message.Execute(path, {}));
    EXPECT_TRUE(message.limitReached);
    EXPECT_EQ(Units(Read(path)).join(' '), "0 2 3");
    EXPECT_EQ(Marks(), "0 2 3");
}

TEST_F(Exporter, AStoppedRunKeepsWhatItMarked)
{
    NumberedMessage message({}, 6);
    QString path = Folder();
    ASSERT_TRUE(message.Execute(path, [&](ProgressKind kind, const QString&, int percent) {
        if (kind == ProgressKind::Percent && percent >= 50)
            message.Cancel();
    }));
    EXPECT_EQ(Units(Read(path)).join(' '), "0 1 2");
    EXPECT_EQ(Marks(), "0 1 2");
    EXPECT_EQ(RowsText("SELECT status, potw_status FROM ps_eksporty"), "Z|N");
}

TEST_F(Exporter, ARunWithNothingGoodLeavesNoFile)
{
    NumberedMessage message({0, 1, 2, 3, 4});
    QString path = Folder();
    ASSERT_TRUE(message.Execute(path, {}));
    EXPECT_TRUE(Files().isEmpty());
    EXPECT_EQ(RowsText("SELECT status, nazwa_pliku FROM ps_eksporty"), "Z|12-34_123_3_ZBIOR1.xml");

    // A check writes nothing anywhere, yet gives the errors.
    NumberedMessage checked({3});
    EXPECT_EQ(checked.CheckOnly({}), "Jednostka 3 jest błędna.\r\n");
    EXPECT_EQ(checked.GetExportNo(), 2);
    EXPECT_TRUE(Files().isEmpty());
    EXPECT_EQ(Marks(), "");
    EXPECT_EQ(RowsText("SELECT count(*) FROM ps_eksporty"), "1");
}

TEST_F(Exporter, ValidationDropsWhatTheSchemaForbids)
{
    const QString schema = Folder() + "zbior.xsd";
    WriteMessageSchema(schema, "pozycja", R"(<xs:attribute name="nr" type="xs:integer"/>
        <xs:attribute name="kod"><xs:simpleType><xs:restriction base="xs:string">
          <xs:enumeration value="A"/></xs:restriction></xs:simpleType></xs:attribute>)");

    NumberedMessage message;
    message.forbidden = "Z";
    message.SetValidateXml(true);
    message.UseSchema(schema);
    QString path = Folder();
    ASSERT_TRUE(message.Execute(path, {}));
    EXPECT_EQ(Units(Read(path)).join(' '), "0 1 3 4");
    ASSERT_EQ(message.reports.size(), 1u);
    EXPECT_TRUE(std::get<1>(message.reports[0]).startsWith("\r\nBłąd walidacji formatu pliku\r\n"));
    EXPECT_TRUE(std::get<1>(message.reports[0]).contains(R"(kod="Z")")) << std::get<1>(message.reports[0]);

    NumberedMessage unschemed;
    unschemed.SetValidateXml(true);
    unschemed.UseSchema(Folder() + "brak.xsd");
    path = Folder() + "b.xml";
    ASSERT_TRUE(unschemed.Execute(path, {}));
    EXPECT_FALSE(QFile::exists(path));
    ASSERT_EQ(unschemed.reports.size(), 5u);
    EXPECT_TRUE(std::get<1>(unschemed.reports[0]).contains("Nie można załadować plików XSD."));
}

TEST_F(Exporter, ALostConnectionKeepsOnlyWhatIsMarked)
{
    // Batches of two: the cut falls on the marking of the second batch, units 2 and 3.
    const auto secondMarking = [&] {
        StatementCounter counter;
        QString path = Folder() + "proba.xml";
        NumberedMessage({}, 6).Execute(path, {});
        QFile::remove(path);
        db::Execute("DELETE FROM test_marks; DELETE FROM ps_eksporty");
        int markings = 0;
        for (int n = 0; n < counter.Count(); ++n)
            if (counter.Statements()[n].text.contains("test_marks") && ++markings == 2)
                return n + 1;
        return 0;
    }();
    NumberedMessage message({}, 6);
    QString path = Folder();
    bool ran = false;
    {
        CutBeforeStatement cut(secondMarking);
        ran = message.Execute(path, {});
        EXPECT_TRUE(cut.HasCut());
    }
    ASSERT_TRUE(ran);
    EXPECT_EQ(Marks(), "0 1 4 5");
    EXPECT_EQ(Units(Read(path)).join(' '), "0 1 4 5");
    QStringList failed;
    for (const auto& [kind, text] : message.reports)
        failed << text.section("\r\n", 0, 0);
    EXPECT_EQ(failed.join(", "), "Jednostka 2, Jednostka 3");
    EXPECT_EQ(RowsText("SELECT status FROM ps_eksporty"), "Z");
}

TEST_F(Exporter, FiltersComeBackUnderTheExportsId)
{
    {
        TExpFilters filters(7);
        filters.Add("MIESIAC", "Miesiąc")->SetValue(3);
        filters.AddWithDefault("OD", "Od", QDate(2011, 3, 5));
        filters.AddWithDefault("PUSTY", "Pusty", Variant::Null());
        filters.Add("", "nic");
        filters.Save();
    }
    EXPECT_EQ(RowsText("SELECT kod, wartosc FROM ekspmng_params ORDER BY kod"), "MIESIAC|3; OD|2011-03-05");
    TExpFilters again(7);
    again.AddWithDefault("MIESIAC", "Miesiąc", 1);
    again.Add("PUSTY", "Pusty");
    EXPECT_EQ(again.GetValue("MIESIAC").AsInt(), 3);
    EXPECT_EQ(again.GetValue("PUSTY"), "");
    EXPECT_TRUE(again.GetValue("BRAK").IsNull());
    EXPECT_EQ(again.Find("BRAK"), nullptr);

    int changes = 0;
    again.onChange = [&](const QString&, const Variant&) { ++changes; };
    again.LockChanges();
    again.Find("PUSTY")->ControlChanged("x");
    again.UnlockChanges();
    again.Find("PUSTY")->ControlChanged("y");
    again.Find("PUSTY")->ControlChanged("y");
    EXPECT_EQ(changes, 1);
    again.Find("MIESIAC")->SetValue(Variant::Null());
    again.Save();
    EXPECT_EQ(RowsText("SELECT kod, wartosc FROM ekspmng_params ORDER BY kod"), "MIESIAC|1; PUSTY|y");
    EXPECT_TRUE(TExpFilters(-1).Add("MIESIAC", "Miesiąc")->GetValue() == "");
}

namespace {

class RefusingValidator : public PayerRecordValidator {
public:
    std::vector<PayerFinding> Validate(const PayerValidationRecord&) override { throw Error("Brak słownika produktów"); }
};

} // namespace

TEST(PayerValidation, CountsByTheCalendarAndTellsWhyItCouldNotJudge)
{
    EXPECT_EQ(TRN_WalidOper::MonthsBetween({2010, 2, 1}, {2010, 1, 31}), 1);
    EXPECT_EQ(TRN_WalidOper::YearsBetween({2010, 1, 1}, {2009, 12, 31}), 1);
    EXPECT_EQ(TRN_WalidOper::DateTimeToUnix(QDateTime(QDate(1970, 1, 2), QTime(15, 30))), 86400);
    EXPECT_EQ(TRN_WalidOper::Validate({}), "");
    RefusingValidator refusing;
    const Outside<PayerRecordValidator> installed(refusing);
    EXPECT_EQ(TRN_WalidOper::Validate({}), "Błąd walidacji: Brak słownika produktów");
}
