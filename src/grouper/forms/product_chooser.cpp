/*
 * Lets the user pick one group from the stored grouping output of a set and packs the picked row
 * into one delimited string. ReadGroupingResult parses the output first and answers with a message
 * when it is unreadable or holds no group, so the dialog opens only when there is something to
 * choose. The dialog then reads the same stored text again, once through SQL for the grid and once
 * as XML for the problems shown above it. Both sides rely on the same key order, set before
 * installation, and on the same order of the six result values.
 */
#include "grouper/forms/product_chooser.h"

#include "data/db.h"
#include "dictionaries/controls/words.h"
#include "grouper/logic/context.h"
#include "grouper/logic/xml_texts.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/markup.h"
#include "platform/values/format.h"

using namespace ui;

namespace {

/// The problems of the output, as the user reads them.
QStringList Problems(const XmlElement& output)
{
    // Only direct children of the root count. WriteProblem marks the payer's problems with "N";
    // any other mark is shown as the local grouper's.
    QStringList problems;
    for (const XmlElement& problem : output.children)
        if (problem.name == "problem")
            problems << (problem.Attribute("gruper") == "N" ? "Błąd grupera NFZ: " : "Błąd grupera lokalnego: ") +
                            problem.Attribute("opis");
    return problems;
}

std::optional<XmlElement> StoredOutput(const QString& installation, int set)
{
    // The set row holds only the id of its text in jgp_xml, so the text is fetched in a second
    // step.
    const Variant id = db::Scalar(R"sql(SELECT xml_wyj FROM jgp_zestaw WHERE id_inst = :0 AND id_opi = :1)sql",
                                  installation, set);
    return TJGPAnalizaXML::ParseOrNothing(TJGPAnalizaXML::StoredXml(id));
}

/// The grouper writes a tariff as a plain number; the clerk reads it as money, "1 234,50".
QString Tariff(const Variant& value)
{
    const QString text = value.AsString();
    // Text that does not parse as a number is shown unchanged rather than hidden.
    const std::optional<Decimal> amount = Decimal::Parse(text.trimmed());
    return amount ? FormatNumber(*amount, ",0.00") : text;
}

} // namespace

void TfJGP_Produkty_Jedn::Build()
{
    SetCaption("Świadczenia JGP");
    // XMLTABLE gives one row per `jgp` element and takes the service id from its parent; `jgp-neg`
    // and `swiadcz-wyk` do not match the path and cannot be chosen. A product can be listed under
    // several grouper versions, so the name comes from the highest id_gruper, and LIMIT 1 keeps
    // that subquery to a single value.
    Query(R"sql(
        SELECT g.id_pob, g.kod_grupy, g.prod_jedn, g.nr_wersji_grupera, g.taryfa, g.taryfa_dod, g.status_jgp,
               CASE g.status WHEN '+' THEN 'NFZ' ELSE 'lokalny' END AS gruper,
               (SELECT k.nazwa FROM jgp_pp_katalog k WHERE k.kod_produktu = g.prod_jedn
                 ORDER BY k.id_gruper DESC LIMIT 1) AS nazwa
          FROM jgp_zestaw z JOIN jgp_xml x ON x.id = z.xml_wyj,
               XMLTABLE('/zestaw-swiadczen/dane-zestawu/swiadczenie/jgp' PASSING CAST(x.xml AS xml)
                        COLUMNS id_pob text PATH '../@id-swiad', kod_grupy text PATH '@kod-grupy',
                                prod_jedn text PATH '@prod-jedn', nr_wersji_grupera text PATH '@nr-wersji-grupera',
                                taryfa text PATH '@taryfa', taryfa_dod text PATH '@taryfa-dod',
                                status_jgp text PATH '@status-jgp', status text PATH '@status') g
         WHERE z.id_opi = :idopi AND z.id_inst = :idinst)sql")
        .Link("idopi", Key{0})
        .Link("idinst", Key{1});
    dsMain.autoEdit = false;

    const auto output = StoredOutput(GetKeyValue(1).AsString(), GetKeyValue(0).AsInt());
    // Escaping comes before the line breaks are inserted; the other way round the <br> tags would
    // be escaped too and shown as text.
    const QString problems = output ? EscapeMarkup(Problems(*output).join('\n')).replace('\n', "<br>") : QString();

    // ReadGroupingResult joins these values by position, so their order is the format of the
    // answer and must not change on its own.
    Action& choose = AddAction("Wybierz", [this] {
                         resultValue = Variant::List{Field("id_pob").Value(),    Field("prod_jedn").Value(),
                                                     Field("nr_wersji_grupera").Value(), Field("taryfa").Value(),
                                                     Field("taryfa_dod").Value(), Field("status_jgp").Value()};
                         Close(ModalResult::Ok);
                     }).EnabledWhen([this] { return HasRow(); });
    SetContent(Column{
        problems.isEmpty() ? Element() : Element(Label(problems).Wrapped().Warning()),
        Grid{{"kod_grupy", 8, "Grupa"},
             {"prod_jedn", 16, "Produkt"},
             {"nazwa", 36, "Nazwa"},
             Col{"taryfa", 10, "Taryfa"}.Right().Text([](const DataRow& row) { return Tariff(row["taryfa"]); }),
             Col{"taryfa_dod", 10, "Taryfa dod."}.Right().Text(
                 [](const DataRow& row) { return Tariff(row["taryfa_dod"]); }),
             {"nr_wersji_grupera", 9, "Wersja"},
             {"gruper", 8, "Gruper"}}
            .WhenEmpty("Brak grup JGP.")
            .OnActivate(choose),
    });
    SetButtons(Row{Button(choose).Primary(), Spacer(), Button("Anuluj", ModalResult::Cancel).Cancels()});
    SetPreferredSize(820, 380);
}

JgpChoice TJGPHalvent::ReadGroupingResult(int stayId)
{
    // Without a sender installation in the context, for instance before a message header was read,
    // the set is looked up under installation "1".
    const QString installation = TJGPAnalizaXML::Context().IdInstNad.isEmpty() ? "1" : TJGPAnalizaXML::Context().IdInstNad;
    const auto output = StoredOutput(installation, stayId);
    if (!output)
        return {1, {}, "Błąd odczytu wyniku JGP"};
    // Looks for the same `jgp` elements as the dialog's query, so an output with only rejected
    // groups or other services counts as having none.
    bool anyGroup = false;
    if (const XmlElement* data = output->Child("dane-zestawu"))
        for (const XmlElement& service : data->children)
            anyGroup = anyGroup || service.Child("jgp") != nullptr;
    if (!anyGroup)
        return {1, {}, (QStringList{"Brak grup JGP."} + Problems(*output)).join('\n')};

    // The order matches Key{0} and Key{1} in Build.
    const Variant chosen = ChooseRecord<TfJGP_Produkty_Jedn>({stayId, installation});
    // Closing without a choice is not an error: the default result is 0 with an empty answer.
    if (!chosen.IsList())
        return {};
    QStringList elements;
    for (const Variant& element : chosen.AsList())
        elements << element.AsString();
    // Values 7, P1, 3, 100, 0 and an empty status give "^7$P1$3$100$0$^"; an empty value keeps its
    // place between the separators.
    return {0, "^" + elements.join('$') + "^", {}};
}
