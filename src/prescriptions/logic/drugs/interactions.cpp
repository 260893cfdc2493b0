/*
 * Collects drug interactions from XML answers and prepares them for display. ParseInteractionXml
 * takes the package pair from the root element, adds one interaction to the caller's list for each
 * child element and lets ReadEntry fill it in. FindBetween later picks interactions out of that
 * list by pair. The severity functions are independent of the list and turn a rank into a colour
 * or a name.
 */
#include "prescriptions/logic/drugs/interactions.h"

#include "platform/values/code_page.h"
#include "platform/values/error.h"
#include "platform/xml/xml_reader.h"

// The list owns the interaction. Each one is allocated separately, so the returned pointer stays
// valid when the vector grows, for as long as the list lives.
TInteraction* TInteractions::AddInteraction(int package1, int package2)
{
    if (package1 <= 0 || package2 <= 0)
        return nullptr;
    auto interaction = std::make_unique<TInteraction>();
    interaction->number = Count() + 1;
    interaction->package1 = package1;
    interaction->package2 = package2;
    items_.push_back(std::move(interaction));
    return items_.back().get();
}

std::vector<const TInteraction*> TInteractions::FindBetween(int a, int b) const
{
    std::vector<const TInteraction*> found;
    // A single zero matches nothing, because AddInteraction refuses such ids; only two zeros
    // select the whole list.
    for (const auto& item : items_)
        if ((a == 0 && b == 0) || (item->package1 == a && item->package2 == b) ||
            (item->package1 == b && item->package2 == a))
            found.push_back(item.get());
    return found;
}

namespace {

// The captions are markup and the values are escaped. Rows follow the order of the table, whatever
// the order in the XML, and empty values are skipped.
QString ReferenceText(const XmlElement& reference)
{
    const XmlElement* references = reference.Child("References");
    const XmlElement* journal = references ? references->Child("JournalReference") : nullptr;
    if (!journal)
        return {};
    const std::pair<const char*, const char*> parts[] = {
        {"Title", "<B>Źródło: </B>"}, {"Author", "<B>Autor: </B>"}, {"Journal", "<B>Wydawnictwo: </B>"},
        {"Year", "<B>Rok: </B>"},     {"Volume", "<B>Tom: </B>"},   {"Part", "<B>Część: </B>"},
        {"Page", "<B>Strona: </B>"},
    };
    QStringList lines;
    for (const auto& [child, caption] : parts)
        if (const QString value = journal->ChildText(child); !value.isEmpty())
            lines << caption + value.toHtmlEscaped();
    return lines.join("<BR>");
}

// Elements with other names are ignored, and fields without an element keep their defaults. A
// repeated element overwrites the earlier value, except that precautions accumulate.
void ReadEntry(const XmlElement& entry, TInteraction& interaction)
{
    for (const XmlElement& part : entry.children) {
        if (part.name == u"ACTIVE_SUB") {
            const int slot = part.Attribute("Nr").toInt();
            // Guards the two-element array: a missing or non-numeric Nr converts to 0 and the
            // substance is skipped.
            if (slot != 1 && slot != 2)
                continue;
            TInteraction::Substance& substance = interaction.substances[slot - 1];
            substance.number = part.Attribute("Nr");
            substance.name = part.ChildText("NAME");
            if (const XmlElement* interClass = part.Child("INTERCLASS")) {
                substance.className = interClass->ChildText("NAME");
                substance.classDescription = interClass->ChildText("DESC");
            }
        } else if (part.name == u"INTERNOTES") {
            interaction.notes = part.text;
        } else if (part.name == u"SEVERITY") {
            interaction.severityRank = part.ChildText("RANK").trimmed().toInt();
            interaction.severity = part.ChildText("DESC");
        } else if (part.name == u"LIKELIHOOD") {
            interaction.likelihood = part.ChildText("DESC");
        } else if (part.name == u"OBSERVATION") {
            interaction.observation = part.ChildText("DESC");
        } else if (part.name == u"PRECAUTIONS") {
            for (const XmlElement& precaution : part.children)
                interaction.precautions << precaution.ChildText("DESC");
        } else if (part.name == u"REFERENCE") {
            interaction.reference = ReferenceText(part);
        }
    }
}

} // namespace

int ParseInteractionXml(const QByteArray& answer, TInteractions& interactions)
{
    if (answer.trimmed().isEmpty())
        return 0;
    XmlElement root;
    try {
        // The bytes are converted from Windows-1250 to UTF-8 first, so that the reader gets Polish
        // letters in the encoding it is handed.
        root = ParseXml(Decode(answer, CodePage::Windows1250).toUtf8());
    } catch (const Error&) {
        throw Error("Błąd składni struktury interakcji");
    }
    const int package1 = root.Attribute("PackageId1").toInt();
    const int package2 = root.Attribute("PackageId2").toInt();
    int highest = 0;
    for (const XmlElement& entry : root.children) {
        // Missing or non-positive package ids make this null for each entry, so nothing is added
        // and the result is 0.
        TInteraction* interaction = interactions.AddInteraction(package1, package2);
        if (!interaction)
            continue;
        ReadEntry(entry, *interaction);
        // Covers this answer only, not what the list already held from earlier ones.
        highest = std::max(highest, interaction->severityRank);
    }
    return highest;
}

QColor SeverityColor(int rank)
{
    switch (rank) {
    case 1: return QColor(0xF8, 0xF8, 0x40);
    case 2: return QColor(0xF8, 0x90, 0x00);
    case 3: return QColor(0xF8, 0x00, 0x00);
    case 4: return QColor(0xC0, 0x50, 0x00);
    case 5: return Qt::black;
    default: return Qt::white;
    }
}

QColor ContrastColor(const QColor& background)
{
    // Weighted brightness with green counting most; the weights add up to 8, so 1024 is the middle
    // of the scale. Rank 2 gives 496 + 720 = 1216 and black text, rank 3 gives 496 and white.
    return 2 * background.red() + 5 * background.green() + background.blue() >= 1024 ? Qt::black : Qt::white;
}

QString SeverityName(int rank)
{
    static const char* const names[] = {"Brak danych",       "Słaba",       "Wymagana ostrożność",
                                        "O małym znaczeniu", "Umiarkowana", "Poważna"};
    // Ranks outside 1 to 5 share the first name, which keeps the index inside the table.
    return names[rank >= 1 && rank <= 5 ? rank : 0];
}
