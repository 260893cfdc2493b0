#include "data/settings/setting.h"
#include "payer_import/logic/importer.h"
#include "platform/files/files.h"
#include "support/database.h"
#include "support/payer_installation.h"
#include "support/expectations.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

/// A format that applies the whole message in one transaction: each `wpis` a row, `blad` a failure.
class WholeMessageFormat : public TRN_Importy {
public:
    bool Import(const QString& fileName, TProgressCallback progress) override
    {
        OnProgress = std::move(progress);
        return ParseFile(fileName);
    }

protected:
    ImportTransaction Transaction() const override { return ImportTransaction::WholeMessage; }

    void DoStartElement(const QString& name, const XmlAttributes& attributes) override
    {
        if (name == u"wpis")
            db::Execute("INSERT INTO tekst (tresc) VALUES (:0)", AttributeByLocalName(attributes, "tresc"));
        if (name == u"blad")
            throw Error("Niepoprawny wpis.");
    }
};

class Importer : public DatabaseTest {
protected:
    Importer()
    {
        SetPayerInstallation();
    }

    bool Import(const QString& body, const QString& header = R"(typ="X" wersja="1" id-odb="070001" id-nad="07" id-inst-odb="INST1")")
    {
        const QString path = QDir(folder.path()).filePath("m.xml");
        WriteFile(path, QString("<komunikat %1 nr-gen=\"%2\">%3</komunikat>").arg(header).arg(++number_).arg(body).toUtf8());
        report.clear();
        return format.Import(path, [this](ProgressKind kind, const QString& text, int value) {
            if (kind == ProgressKind::Percent)
                percents.push_back(value);
            else
                report << text;
        });
    }

    QTemporaryDir folder;
    WholeMessageFormat format;
    QStringList report;
    std::vector<int> percents;

private:
    int number_ = 0;
};

TEST_F(Importer, AMessageIsAppliedWholeOrNotAtAllAndItsLogRowStays)
{
    EXPECT_TRUE(Import(R"(<swiadczeniodawca/><wpis tresc="a"/><wpis tresc="b"/>)"));
    EXPECT_EQ(percents.back(), 100);
    EXPECT_FALSE(Import(R"(<swiadczeniodawca/><wpis tresc="c"/><blad/><wpis tresc="d"/>)"));
    EXPECT_THAT(report, testing::Contains(QString("Niepoprawny wpis.")));
    EXPECT_EQ(RowsText("SELECT tresc FROM tekst ORDER BY tresc"), "a; b");
    EXPECT_EQ(RowsText("SELECT id_importu, status_importu, blad_opis, blad_nr_linii FROM ps_importy_log ORDER BY 1"),
              "1|O||; 2|B|Niepoprawny wpis.|1");
}

TEST_F(Importer, TheHeaderIsCheckedBeforeAnyRowChanges)
{
    const std::tuple<QString, bool, QString> cases[] = {
        {R"(typ="X" wersja="1" id-odb="070001" id-nad="7" id-inst-odb="INST1")", true, "Rozpoczęcie importu #1."},
        {R"(typ="X" wersja="1" id-odb="0" id-nad="07")", false, "Niewłaściwy kod odbiorcy komunikatu."},
        {R"(typ="X" wersja="1" id-odb="070001" id-nad="07" id-inst-odb="INST9")", false,
         "Niewłaściwy kod systemu odbiorcy komunikatu."},
        {R"(typ="Z_WDP_TV" wersja="1" id-odb="999" id-nad="99")", true, "Rozpoczęcie importu #4."},
    };
    for (const auto& [header, imported, line] : cases) {
        EXPECT_EQ(Import(R"(<problem waga="I" kod="1" opis="x"/><swiadczeniodawca/><wpis tresc="w"/>)", header),
                  imported)
            << header;
        EXPECT_THAT(report, testing::Contains(line)) << header;
    }
    EXPECT_EQ(RowsText("SELECT count(*) FROM tekst"), "2");
    EXPECT_EQ(RowsText("SELECT status_importu, blad_opis FROM ps_importy_log ORDER BY id_importu"),
              "O|; B|Niewłaściwy kod odbiorcy komunikatu.; B|Niewłaściwy kod systemu odbiorcy komunikatu.; O|");
    // The leading problem arrives before the log row, so it is stored under no import.
    EXPECT_EQ(RowsText("SELECT DISTINCT r_obiektu, id_obiektu FROM ps_imp_tekst"), "I|0");

    EXPECT_TRUE(Import(R"(<wpis tresc="bez nadawcy"/>)"));
    EXPECT_EQ(RowsText("SELECT count(*) FROM ps_importy_log"), "4");
    EXPECT_FALSE(Import("<niedomkniety>"));
    EXPECT_THAT(report.join('\n'), HasText("Niewłaściwy format pliku. Błąd w linii 1"));
}

} // namespace
