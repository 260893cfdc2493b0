/*
 * Checks what happens to a set on its way through the grouper: the reduction to phase 0, the
 * loading into the engine's structures, the merging of the payer's answer and the writing of the
 * output. The message version is state shared between calls and decides what is required, dropped
 * or loaded, so the tests set it before the steps that depend on it. Set builds a complete sample
 * whose discharge or service a case can swap. The last test covers text conversion and XML
 * comparison and needs no database.
 */
#include "grouper/logic/context.h"
#include "grouper/logic/grouping_output.h"
#include "grouper/logic/set_loading.h"
#include "grouper/logic/xml_texts.h"
#include "platform/xml/xml_writer.h"
#include "support/database.h"
#include "support/expectations.h"

using namespace TJGPAnalizaXML;
using testing::HasSubstr;
using testing::Not;

namespace {

// The version is set by reading a message header, and it stays in force until it is set again,
// also across the cases of a loop.
void UseMessageVersion(const QString& version)
{
    ReadMessageHeader("<k><komunikat wersja-jgp='" + version + "'/></k>");
}

const QString kDischarge = R"(tryb="2" data="2012-03-04" przyczyna-glowna="I21")";

/// A set with a stay of `discharge` and one service; `service` replaces the service's attributes and children.
QString Set(const QString& discharge = kDischarge,
            const QString& service = R"(id-swiad="1" kod-nfz-res8="4000" kod-swiad="S1" data-od="2012-03-01" data-do="2012-03-04">
                <przyczyna glowna="I21"/><procedura kod="89.00" typ-kodu="5" data-wyk="2012-03-01"/>)")
{
    // `discharge` holds attributes only, but `service` must also contain the closing bracket of
    // its opening tag, followed by any children, because the text after it continues inside the
    // element.
    return R"(<zestaw-swiadczen id-zest-swiad="7001" nr-wersji="1"><dane-zestawu>
          <hospitalizacja tryb="1"><przyjecie tryb="2" data="2012-03-01"><reh-stac uplyw-czas="3"/></przyjecie>
            <wypis )" + discharge + R"(><x/><przyczyny-wsp przyczyna-wsp="I10"/><przyczyny-wsp przyczyna-wsp="E11"/></wypis>
          </hospitalizacja>
          <pacjent wsk-zgoda="T"><pacjent-stat plec="K" imiona="Anna" nazwisko="Nowak" pesel="70010112345"/></pacjent>
          <swiadczenie )" + service + R"(<swiadcz-wyk kod-jedn="X"/></swiadczenie></dane-zestawu></zestaw-swiadczen>)";
}

class SetRules : public DatabaseTest {
protected:
    SetRules()
    {
        UseMessageVersion("1.5");
        // The algorithm versions 9 and 10 are chosen because they sort the other way round as
        // text, so a rule that starts at 10 must compare them as numbers.
        db::Execute(R"(INSERT INTO jgp_gruper_wersja (id_gruper, wersja, data_od, typ_grupera, wersja_alg) VALUES
                       (1, 'A9', '2008-01-01', 'SZP', '9'), (2, 'A10', '2008-01-01', 'SZP', '10'))");
    }

    // Returns either the phase 0 XML or the error text. The two can be told apart by the first
    // character, which is < for XML only.
    QString Phase0(const QString& xml, int version = 2)
    {
        QString phase0;
        const JgpResult result = GeneratePhase0(xml, phase0, version);
        return result.Ok() ? phase0 : result.error;
    }
};

} // namespace

TEST_F(SetRules, Phase0RefusesWhatIsMissing)
{
    const QString withoutReason = R"(tryb="2" data="2012-03-04")";
    // Ends after the opening tag, so a case can append just the child elements it is about.
    const QString plain = R"(id-swiad="1" kod-nfz-res8="4000" kod-swiad="S1" data-od="2012-03-01" data-do="2012-03-04">)";
    // message version, set, error
    const std::tuple<const char*, QString, const char*> cases[] = {
        {"1.5", Set(R"(tryb="" data="2012-03-04")"), "Błąd podczas generacji fazy 0. Brak trybu wypisu"},
        {"1.5", Set(R"(tryb="2" data="2008-06-30" przyczyna-glowna="I21")"),
         "Błąd podczas generacji fazy 0. Błąd daty wypisu"},
        {"1.5", Set(R"(tryb="2" data="2008-07-01" przyczyna-glowna="I21")"), ""},
        {"1.5", Set(withoutReason), "Błąd podczas generacji fazy 0. Brak przyczyny głównej w wypisie"},
        {"1.3", Set(withoutReason), ""},
        {"1.5", Set(kDischarge, R"(id-swiad="1" spec-kom="" kod-nfz-res8="4000" kod-swiad="S1">)"),
         "Błąd podczas generacji fazy 0. Brak ósmej części kodu resortowego"},
        {"1.5", Set(kDischarge, R"(id-swiad="1" kod-nfz-res8="4000" data-od="2012-03-01">)"),
         "Błąd podczas generacji fazy 0. Brak kodu świadczenia"},
        {"1.5", Set(kDischarge, R"(id-swiad="1" kod-nfz-res8="4000" kod-swiad="S1" data-od="2012-03-01">)"),
         "Błąd podczas generacji fazy 0. Brak daty końca pobytu."},
        {"1.1", Set(kDischarge, R"(id-swiad="1" kod-nfz-res8="4000">)"), ""},
        {"1.5", Set(kDischarge, plain + "<przyczyna/>"), "Błąd podczas generacji fazy 0. Brak przyczyny głównej dla pobytu."},
        {"1.5", Set(kDischarge, plain + R"(<procedura kod="1" typ-kodu="4" data-wyk="2012-03-01"/>)"),
         "Błąd podczas generacji fazy 0. Niewłaściwy typ procedury"},
        {"1.5", Set(kDischarge, plain + R"(<procedura kod="1"/>)"), "Błąd podczas generacji fazy 0. Brak daty procedury"},
        {"1.0", Set(kDischarge, plain + R"(<procedura kod="1" typ-kodu="3"/>)"), ""},
        {"1.5", "<zestaw", "Błąd podczas odczytu danych w formacie xml (generacja fazy 0)."},
    };
    for (const auto& [version, xml, error] : cases) {
        UseMessageVersion(version);
        QString phase0;
        EXPECT_EQ(GeneratePhase0(xml, phase0, 2).error, error) << version << " " << xml.toStdString();
    }

    // A reason is needed from the algorithm version 10 on.
    UseMessageVersion("1.5");
    QString named = Set(withoutReason);
    // replace changes `named` itself, so the grouper version A9 stays in the text and the next
    // replace can turn it into A10.
    EXPECT_EQ(Phase0(named.replace("<dane-zestawu>", R"(<dane-zestawu nr-wersji-grupera="A9">)")).left(1), "<");
    named.replace("A9", "A10");
    EXPECT_EQ(Phase0(named), "Błąd podczas generacji fazy 0. Brak przyczyny głównej w wypisie");
}

TEST_F(SetRules, Phase0DropsThePersonalAndWhatTheVersionDoesNotCarry)
{
    const std::string modern = Phase0(Set()).toStdString();
    // The sample set says version 1; the number passed to Phase0, 2 by default, must overwrite it.
    EXPECT_THAT(modern, HasSubstr(R"(nr-wersji="2")"));
    // kod-nfz-res8 is in the list although the set supplies its unit code through it: the
    // attribute is read but not carried over under that name.
    for (const char* dropped : {"Nowak", "Anna", "70010112345", "reh-stac", "swiadcz-wyk", "kod-nfz-res8"})
        EXPECT_THAT(modern, Not(HasSubstr(dropped)));
    EXPECT_THAT(modern, HasSubstr(R"(wsk-zgoda="T")"));
    EXPECT_THAT(modern, HasSubstr("E11"));
    EXPECT_EQ(Phase0(Set()), Phase0(Set()));

    // The early versions carry no discharge reasons at all, the second one included.
    UseMessageVersion("1.3");
    const std::string early = Phase0(Set()).toStdString();
    for (const char* dropped : {"przyczyna-glowna", "przyczyny-wsp"})
        EXPECT_THAT(early, Not(HasSubstr(dropped)));
    UseMessageVersion("1.4");
    EXPECT_THAT(Phase0(Set()).toStdString(), Not(HasSubstr("wsk-zgoda")));

    // In the first version the stays of an excluded specialty go.
    UseMessageVersion("1.0");
    // The only stay of the sample has the code 4000, so excluding that specialty leaves nothing,
    // and phase 0 reports this as an error.
    db::Execute(R"(INSERT INTO jgp_pp_ogr_slow (id_gruper, rodzaj, kod) VALUES (2, 'SPEC_JOS', '4000'))");
    EXPECT_EQ(Phase0(Set()), "Brak świadczeń (pobytów) do eksportu");
}

TEST_F(SetRules, TheLoaderFillsTheEngineSet)
{
    // The set is deliberately uneven: a count that is no number, a dysfunction without a degree, a
    // pass without an end date and an unknown element before the further reason. The expectations
    // below show what the loader makes of each.
    const QString xml = R"(<zestaw-swiadczen id-zest-swiad="7001"><dane-zestawu nr-wersji-grupera="A9">
        <hospitalizacja tryb="1"><przyjecie tryb="2" data="2012-03-01"><reh-stac>
            <ocena-pb><dysfunkcja rodzaj="R1" stopien="2"/><dysfunkcja rodzaj="R2"/><dysfunkcja rodzaj="R3" stopien="1"/></ocena-pb>
          </reh-stac></przyjecie>
          <wypis tryb="2" data="2012-03-04" przyczyna-glowna="I21"><x/><przyczyny-wsp przyczyna-wsp="I10"/></wypis></hospitalizacja>
        <swiadczenie id-swiad="1" kod-nfz-res8="4000" data-od="2012-03-01T10:20:30">
          <procedura kod="89.00" krotnosc="x" typ-kodu="3"/><swiadcz-wyk kod-jedn="P"/>
          <przepustka nr-przepust="1" data-od="2012-03-02"/></swiadczenie>
      </dane-zestawu></zestaw-swiadczen>)";
    UseMessageVersion("1.5");
    // The institution number is not in the set's XML; it comes from the message header and ends up
    // in IdInst.
    ReadMessageHeader("<k><komunikat id-inst-nad='9'/></k>");
    TJGP_Zestaw set;
    ASSERT_TRUE(LoadSet(xml, 3, set).Ok());
    // Further reasons keep the position of their element among the children of the discharge: the
    // unknown element takes place 0 and leaves it empty, so I10 lands in place 1.
    EXPECT_EQ(std::tuple(set.IdInst, set.NrWersji, set.PrzyczynaGlowna, set.PrzyczynyWsp[0], set.PrzyczynyWsp[1]),
              std::tuple(QString("9"), 3, QString("I21"), QString(), QString("I10")));
    // R2 has no degree and is left out; the others become name=degree texts.
    EXPECT_EQ(set.DysfunkcjePb, QStringList({"R1=2", "R3=1"}));
    ASSERT_EQ(set.Swiadczenia.size(), 1u);
    const TJGP_Swiadczenie& service = set.Swiadczenia[0];
    // With no spec-kom attribute, the specialty is taken from kod-nfz-res8.
    EXPECT_EQ(service.SpecKom, "4000");
    EXPECT_EQ(service.DataOd, QDateTime({2012, 3, 5 - 4}, {10, 20, 30}));
    EXPECT_FALSE(service.DataDo.isValid());
    // Type 3 is loaded as 5, and the count "x" becomes 1 instead of failing the load.
    EXPECT_EQ(std::tuple(service.Procedury[0].TypKodu, service.Procedury[0].Krotnosc), std::tuple(QString("5"), 1));
    // The swiadcz-wyk element names only a product. The version 5.6.12 and the tariff 0 are
    // defaults, as neither stands in this XML.
    EXPECT_EQ(std::tuple(service.GrupyWykonane[0].NrWersjiGruperaLokalny, service.GrupyWykonane[0].Taryfa),
              std::tuple(QString("5.6.12"), QString("0")));
    EXPECT_TRUE(service.Przepustki.empty());

    UseMessageVersion("1.3");
    TJGP_Zestaw early;
    ASSERT_TRUE(LoadSet(xml, 1, early).Ok());
    // In 1.3 both reasons stay empty although the XML has them, but place 1 must still exist to be
    // read.
    EXPECT_EQ(early.PrzyczynaGlowna + early.PrzyczynyWsp[1], "");

    // Here another element stands first, where the accepted XML has dane-zestawu, and the load
    // fails.
    TJGP_Zestaw wrong;
    EXPECT_EQ(LoadSet(R"(<zestaw-swiadczen><x/><dane-zestawu/></zestaw-swiadczen>)", 1, wrong).error,
              "Format xml-a niezgodny z komunikatem JGP_WYJ.");
}

TEST_F(SetRules, TheOutputListsTheGroupsAndTheProblems)
{
    TJGP_Zestaw set{.IdInst = "1", .IdZestSwiad = "7001", .NrWersji = 2};
    TJGP_Swiadczenie& service = set.Swiadczenia.emplace_back(TJGP_Swiadczenie{.IdSwiad = "1"});
    // Two settled products and one negative group are prepared. The payer's answer below names
    // only P1, so one product is confirmed and the other is not.
    service.GrupyWykonane = {{.ProdJedn = "P1", .Katalog = "1a"}, {.ProdJedn = "P2", .Katalog = "1s"}};
    service.Grupy = {{.Negatywna = true,
                      .KodGrupy = "B01",
                      .Warunki = {{.Typ = "W", .Lista = TJGP_Lista{"L1", {"A", "B"}}}}}};
    // The payer's groups are matched to the service by id-swiad. The note of 600 characters is
    // longer than the output allows, which the check for 500 relies on.
    const JgpProblem payerGroups = ApplyPayerAnswer(R"(<zestaw-swiadczen><dane-zestawu><swiadczenie id-swiad="1">
        <jgp nr-wersji-grupera="5.6.12" kod-grupy="A01" prod-jedn="P1" taryfa="120" uwagi=")" +
                                                        QString(600, 'u') + R"("/></swiadczenie></dane-zestawu></zestaw-swiadczen>)",
                                                    set);
    // An empty description means that the payer reported no problem.
    EXPECT_EQ(payerGroups.opis, "");
    QStringList reports;
    const QString output = WriteGroupingOutput(true, set, payerGroups, {}, [&](JgpReport, const QString& text, int) {
        reports << text;
        return false;
    });
    const auto root = ParseOrNothing(output);
    ASSERT_TRUE(root);
    const XmlElement& groups = root->Child("dane-zestawu")->children[0];
    QStringList names;
    for (const XmlElement& group : groups.children)
        names << group.name + ":" + group.Attribute("prod-jedn") + group.Attribute("kod-grupy");
    // The payer's group confirms the settled one of its product, which so is not written again.
    EXPECT_EQ(names, QStringList({"jgp:P1A01", "swiadcz-wyk:P2", "jgp-neg:B01"}));
    EXPECT_EQ(groups.children[0].Attribute("status"), "+");
    EXPECT_EQ(groups.children[0].Attribute("wybrana"), "T");
    EXPECT_EQ(groups.children[0].Attribute("uwagi").size(), 500);
    EXPECT_EQ(groups.children[2].children[0].children.size(), 2u);
    // The local problem is written next to the groups even though the error argument is empty, and
    // the callback receives exactly one text.
    EXPECT_EQ(root->Child("problem")->Attribute("kod"), "4100001");
    EXPECT_EQ(reports.size(), 1);

    // A payer's problem with a local error leaves the groups out.
    const JgpProblem problem =
        ApplyPayerAnswer(R"(<zestaw-swiadczen><problem opis=")" + QString(300, 'p') + R"("/></zestaw-swiadczen>)", set);
    const auto failed = ParseOrNothing(WriteGroupingOutput(true, set, problem, "Lokalny grouper JGP nie jest dostępny."));
    ASSERT_TRUE(failed);
    EXPECT_FALSE(failed->Child("dane-zestawu"));
    ASSERT_EQ(failed->children.size(), 2u);
    // The payer's problem, N, comes before the local one, L. No weight is made up for the payer's
    // problem, which had none, and its text is cut from 300 to 250 characters.
    EXPECT_EQ(failed->children[0].Attribute("gruper") + failed->children[1].Attribute("gruper"), "NL");
    EXPECT_FALSE(failed->children[0].HasAttribute("waga"));
    EXPECT_EQ(failed->children[0].Attribute("opis").size(), 250);
    EXPECT_EQ(failed->children[1].Attribute("waga"), "I");
}

TEST(GrouperTexts, ValuesAreConvertedWhateverTheFormats)
{
    // Empty text is a date left out and gives an invalid value, while a month of 13 is an error
    // and throws.
    EXPECT_EQ(XmlToDateTime("2012-03-05T10:20:30"), QDateTime({2012, 3, 5}, {10, 20, 30}));
    EXPECT_FALSE(XmlToDateTime("").isValid());
    EXPECT_THROW(XmlToDateTime("2012-13-05"), ConversionError);
    // Point and comma are both read as the decimal mark, but numbers are written back with a
    // point, and without a fraction when there is none.
    EXPECT_EQ(TextToFloat("12.5"), 12.5_d);
    EXPECT_EQ(TextToFloat("12,5"), 12.5_d);
    EXPECT_EQ(ErrorOf([] { TextToFloat("abc"); }), "Błąd konwersji (abc)");
    // Empty text becomes null, so a missing number is not mistaken for 0.
    EXPECT_TRUE(TextToNumberVariant("").IsNull());
    EXPECT_EQ(FloatToText(12.5_d), "12.5");
    EXPECT_EQ(FloatToText(120), "120");

    const auto a = ParseOrNothing(R"(<a x="1" y="2"><b/></a>)");
    const auto b = ParseOrNothing(R"(<a y="2" x="1"><b/></a>)");
    // The order of attributes counts, so equal values in another order make two elements differ;
    // the kind of quotes and the blanks between elements do not.
    EXPECT_FALSE(ElementsEqual(*a, *b));
    EXPECT_TRUE(ElementsEqual(*a, *ParseOrNothing("<a x='1' y='2'>\n  <b/>\n</a>")));
    // A problem is found beside groups as well. Broken or empty text counts as a problem too, so
    // false is returned here only for readable XML without a problem element.
    EXPECT_TRUE(HasProblem(R"(<z><jgp/><problem/></z>)"));
    EXPECT_TRUE(HasProblem("<z"));
    EXPECT_TRUE(HasProblem(""));
    EXPECT_FALSE(HasProblem("<z><jgp/></z>"));
}
