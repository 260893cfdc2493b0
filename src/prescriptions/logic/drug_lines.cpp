/*
 * Turns a drug line into the texts of a prescription and checks a line's typed values before it is
 * saved. DrugLineDescription builds rich text and DrugEntryText plain rows, both drawing on the
 * same helpers for dosage and administration and both branching on czy_recepturowy. BuildDrugLines
 * reads the stored lines of one prescription, maps each row through DrugLineOf and hands the
 * result to DrugEntryText. The IsRx settings are asked anew on each call, so the same line can
 * read differently once they change.
 */
#include "prescriptions/logic/drug_lines.h"

#include "core/text/tokens.h"
#include "data/db.h"
#include "data/settings/shared_settings.h"
#include "office/logic/drug.h"
#include "platform/ui/markup.h"
#include "platform/values/format.h"

#include <QRegularExpression>

namespace {

using namespace TPF_SysAdmin_FunDod;

constexpr auto kEntryLineEnd = "\n\r";

// Up to four decimals without trailing zeros, so a dose of 2 shows no decimals.
QString FormatDose(const Decimal& amount)
{
    return FormatNumber(amount, "0.####");
}

QString Administration(const TLek& line)
{
    return JoinGiven({line.podanie_sposob, line.podanie_czas}, ", ");
}

/// "2 x 0,5 tabl.", or only the unit; empty when there is nothing to say.
QString Dosage(const TLek& line, bool amountNeedsFrequency)
{
    // The flag decides what a frequency without an amount gives: the printed entry passes true and
    // still writes the pair with a zero amount, while the list passes false and drops it. An
    // amount without a frequency is left out in both.
    const bool both = line.dawkowanie_czestosc > 0 && (amountNeedsFrequency || line.dawkowanie_ilosc > 0);
    if (!both && line.dawkowanie_jednostka.isEmpty())
        return {};
    QString text = IsRxLatinDescriptions() ? "DS" : "Dawkowanie:";
    if (both)
        text += Format(" %d x %s", line.dawkowanie_czestosc, FormatDose(line.dawkowanie_ilosc));
    if (!line.dawkowanie_jednostka.isEmpty())
        text += " " + line.dawkowanie_jednostka;
    return text;
}

QString Urgency(const TLek& line)
{
    return JoinGiven({line.czy_cito ? "cito" : "", line.czy_nie_zamieniac ? "nie zamieniać" : ""}, ", ");
}

} // namespace

QString WithoutScriptMarks(const QString& name)
{
    // The marks go before the cut, so the 120 characters count only what is shown and no mark is
    // cut in half. remove() changes a string in place, hence the copy.
    static const QRegularExpression marks("</?su[bp]>", QRegularExpression::CaseInsensitiveOption);
    return QString(name).remove(marks).left(120);
}

// With czy_recepturowy set, the name and opis replace the package and dosage rows; administration
// and recommendations can follow in either case. Each stored text passes through e() before it
// joins the markup, and a newly added field must do the same.
QString DrugLineDescription(const TLek& line)
{
    const auto e = [](const QString& text) { return EscapeMarkup(text); };
    QString html;
    if (line.czy_recepturowy) {
        html = "<B>" + e(line.nazwa) + "</B><BR>" + e(line.opis);
    } else {
        html = "<B>" + e(JoinGiven({line.nazwa, line.postac, line.dawka})) + "</B>";
        if (const QString urgency = Urgency(line); !urgency.isEmpty())
            html += "<BR>" + urgency;
        html += IsRxLatinDescriptions() ? Format("<BR> lag %d x ", line.liczba_opak)
                                        : Format("<BR>%d op. x ", line.liczba_opak);
        // Zero, or the full capacity in the drug's own unit, stands for a whole package and shows
        // opakowanie. With a capacity of 30, an amount of 30 in the same unit shows opakowanie,
        // while 10 shows the number and its unit.
        if (line.ilosc_w_opak == 0 || (line.ilosc_w_opak == line.pojemnosc_opak && line.jedn_w_opak == line.jednostka))
            html += e(line.opakowanie);
        else
            html += JoinGiven({QString::number(line.ilosc_w_opak),
                            e(line.jedn_w_opak != line.jednostka ? line.jedn_w_opak : line.jednostka)});
        if (!line.ilosc_slownie.isEmpty())
            html += "<BR>" + e(line.ilosc_slownie);
        if (const QString dosage = Dosage(line, false); !dosage.isEmpty())
            html += "<BR>" + e(dosage);
    }
    if (const QString administration = Administration(line); !administration.isEmpty())
        html += "<BR>Podanie: " + e(administration);
    if (IsRxPrintRecommendations() && !line.zalecenia.isEmpty())
        html += "<BR>Zalecenia: " + e(line.zalecenia);
    return html;
}

// Unlike the list's description, the texts stay unescaped, and with czy_recepturowy the opis
// stands without the name. Optional rows are added only when they have text, so they leave no
// blank line on the form.
QString DrugEntryText(const TLek& line)
{
    QStringList lines;
    if (line.czy_recepturowy) {
        lines << line.opis;
    } else {
        QString name = JoinGiven({line.nazwa, line.postac, line.dawka});
        if (line.czy_cito)
            name += ", cito";
        if (line.czy_nie_zamieniac)
            name += ", nie zamieniać";
        lines << name;

        QString packages = IsRxLatinDescriptions() ? Format("lag. %d", line.liczba_opak)
                                                   : Format("%d op.", line.liczba_opak);
        // The same choice as in the list, except that a full package with an empty opakowanie
        // falls to the last branch and prints its count and unit.
        if (line.ilosc_w_opak == 0)
            packages += " x " + line.opakowanie;
        else if (line.ilosc_w_opak == line.pojemnosc_opak && line.jedn_w_opak == line.jednostka &&
                 !line.opakowanie.isEmpty())
            packages += " x " + line.opakowanie;
        else
            packages += " x " + JoinGiven({QString::number(line.ilosc_w_opak), line.jedn_w_opak});
        lines << packages;
        if (!line.ilosc_slownie.isEmpty())
            lines << line.ilosc_slownie;
        if (const QString dosage = Dosage(line, true); !dosage.isEmpty())
            lines << dosage;
    }
    if (const QString administration = Administration(line); !administration.isEmpty())
        lines << administration;
    if (IsRxPrintRecommendations() && !line.zalecenia.isEmpty())
        lines << line.zalecenia;

    QString text;
    for (const QString& each : lines)
        text += each + kEntryLineEnd;
    return text;
}

std::optional<int> DaysOfUse(int packages, int perPackage, int capacity, int frequency, const Decimal& amount)
{
    // A perPackage of 0 means that none was given, so the capacity stands in for it.
    const int inPackage = perPackage > 0 ? perPackage : capacity;
    // This also keeps a zero divisor out of the division below.
    if (packages <= 0 || inPackage <= 0 || frequency <= 0 || amount <= 0)
        return std::nullopt;
    // Rounded down to full days: one package of 10 at 3 x 0.5 gives 10 / 1.5, so 6 days.
    return (Decimal(inPackage * packages) / (Decimal(frequency) * amount)).Truncated().ToInt();
}

QString AmountInWords(int packages, int perPackage, int capacity, const QString& unit,
                      const SubstanceAmount& substance)
{
    // Two packages without perPackage and with a capacity of 20 make 40. With the substance
    // setting on and 50 mg per unit, the text is built from 2000 mg instead.
    const int total = (perPackage > 0 ? perPackage : capacity) * packages;
    if (IsRxSubstanceQuantityPart()) {
        const Decimal quantity = Decimal(total) * substance.amount;
        // Catches a missing count as well as a missing substance amount; both leave the text
        // empty.
        if (quantity <= 0)
            return {};
        return JoinGiven({TLek::QuantityInWords(quantity), substance.unit, substance.name});
    }
    if (total <= 0)
        return {};
    return JoinGiven({TLek::IntegerInWords(total), unit});
}

// Stops at the first problem found; no value means that none of the checks objects.
std::optional<LineProblem> CheckDrugLine(const Variant& packages, const Variant& perPackage, const QString& unit,
                                         int capacity, const Variant& frequency, const Variant& amount,
                                         const QString& doseUnit)
{
    const auto given = [](const Variant& value) { return !value.IsNull() && !value.IsUnassigned() && !value.IsBlank(); };
    const auto refuse = [](const char* field, const QString& message) {
        return LineProblem{.field = field, .message = message};
    };
    if (!given(packages))
        return refuse("liczba_opak", "Brak liczby opakowań leku.");
    if (packages.AsInt() <= 0)
        return refuse("liczba_opak", "Liczba opakowań leku musi być dodatnia.");
    if (given(perPackage)) {
        if (perPackage.AsInt() <= 0)
            return refuse("ilosc_w_opak", "Ilość leku w opakowaniu musi być dodatnia.");
        // A capacity of 0 sets no upper limit.
        if (capacity > 0 && perPackage.AsInt() > capacity)
            return refuse("ilosc_w_opak", Format("Ilość leku w opakowaniu nie może być większa niż %d.", capacity));
        if (unit.isEmpty())
            return refuse("jedn_w_opak", "Brak jednostki miary leku w opakowaniu.");
    }
    // Stands before the two checks below, which handle a pair with only one half given. A doseUnit
    // alone passes all three, since neither number is then required.
    if (!given(frequency) && !given(amount) && doseUnit.isEmpty())
        return LineProblem{.kind = LineProblem::Kind::DosageQuestion,
                           .field = "dawkowanie_czestosc",
                           .message = "Brak informacji o dawkowaniu leku.\r\nKontynuować?"};
    if (!given(frequency) && given(amount))
        return refuse("dawkowanie_czestosc", "Brak informacji o częstości dawkowania leku.");
    if (given(frequency) && !given(amount))
        return refuse("dawkowanie_ilosc", "Brak informacji o ilości leku w pojedynczej dawce.");
    return std::nullopt;
}

namespace TrRecepta {

TLekInfos BuildDrugLines(int prescription)
{
    TLekInfos entries;
    // DrugLineOf looks its columns up by name, so a column added there must be selected here too.
    // The LEFT JOIN keeps a line whose odplatnosc has no entry in the dictionary, and its mnemonic
    // is then null.
    for (const db::Row& row : db::Rows(R"sql(
        SELECT k.nazwa, k.postac, k.dawka, k.opakowanie, k.opis, k.jednostka, k.pojemnosc_opak, k.czy_recepturowy,
               l.liczba_opak, l.ilosc_w_opak, l.jedn_w_opak, l.ilosc_slownie, l.dawkowanie_czestosc,
               l.dawkowanie_ilosc, l.dawkowanie_jednostka, l.podanie_sposob, l.podanie_czas, l.zalecenia,
               l.czy_cito, l.czy_nie_zamieniac, w.kod_mnem
          FROM recepta_leki l JOIN lek k USING (id_leku)
          LEFT JOIN wart_kodowa w ON w.slownik = 'REC_ODPLATNOSC' AND w.kod = l.odplatnosc
         WHERE l.id_recepty = :0 ORDER BY l.id_wpisu)sql",
                                       prescription))
        entries.push_back({DrugEntryText(DrugLineOf(row)), row["kod_mnem"].AsString()});
    return entries;
}

} // namespace TrRecepta
