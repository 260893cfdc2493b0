// The texts of a prescription's drug lines: the description in the editor's list, the entry printed on the form, the
// days for which the packages last, the amount in words, and the checks of a line before it is saved.
#pragma once

#include "office/logic/drug.h"
#include "platform/values/decimal.h"
#include "platform/values/variant.h"

#include <optional>
#include <vector>

/// One line of recepta_leki with what it shows of its drug (lek), from any row that has these columns: a query's or a
/// dataset's.
template <class Row>
TLek DrugLineOf(const Row& row);

/// The printed entry of one drug, and the mnemonic of its payment level.
struct TLekInfo {
    QString text;
    QString refund;

    bool operator==(const TLekInfo&) const = default;
};
using TLekInfos = std::vector<TLekInfo>;

/// Drug names may carry <sub> and <sup> marks from the outside databases.
QString WithoutScriptMarks(const QString& name);

/// Rich text for the list of the prescription editor; the stored texts are escaped.
QString DrugLineDescription(const TLek& line);
/// The lines of the printed entry, each ended by LF CR.
QString DrugEntryText(const TLek& line);

/// Days for which the packages last at that dosage; nothing when any of the four is missing.
std::optional<int> DaysOfUse(int packages, int perPackage, int capacity, int frequency, const Decimal& amount);

struct SubstanceAmount {
    Decimal amount;
    QString unit;
    QString name;
};
/// "dwie tabl."; "sto dwadzieścia mg paracetamolu" where the clinic writes the amount of substance.
QString AmountInWords(int packages, int perPackage, int capacity, const QString& unit,
                      const SubstanceAmount& substance);

/// What is wrong with a line of an ordinary drug, in the order in which it is checked. A missing dosage as a whole is
/// a question, not a refusal.
struct LineProblem {
    enum class Kind { Refusal, DosageQuestion };
    Kind kind = Kind::Refusal;
    /// The field to put the focus on.
    QString field;
    QString message;
};
/// `packages`, `perPackage` and `frequency` are unassigned or null when not typed.
std::optional<LineProblem> CheckDrugLine(const Variant& packages, const Variant& perPackage, const QString& unit,
                                         int capacity, const Variant& frequency, const Variant& amount,
                                         const QString& doseUnit);

namespace TrRecepta {

/// One entry for each line, in their order.
TLekInfos BuildDrugLines(int prescription);

} // namespace TrRecepta

template <class Row>
TLek DrugLineOf(const Row& row)
{
    TLek line;
    line.nazwa = WithoutScriptMarks(row["nazwa"].AsString());
    line.postac = row["postac"].AsString();
    line.dawka = row["dawka"].AsString();
    line.opakowanie = row["opakowanie"].AsString();
    line.opis = row["opis"].AsString();
    line.jednostka = row["jednostka"].AsString();
    line.pojemnosc_opak = row["pojemnosc_opak"].AsInt();
    line.czy_recepturowy = row["czy_recepturowy"].AsString() == u"1";
    line.liczba_opak = row["liczba_opak"].AsInt();
    line.ilosc_w_opak = row["ilosc_w_opak"].AsInt();
    line.jedn_w_opak = row["jedn_w_opak"].AsString();
    line.ilosc_slownie = row["ilosc_slownie"].AsString();
    line.dawkowanie_czestosc = row["dawkowanie_czestosc"].AsInt();
    line.dawkowanie_ilosc = row["dawkowanie_ilosc"].AsDecimal();
    line.dawkowanie_jednostka = row["dawkowanie_jednostka"].AsString();
    line.podanie_sposob = row["podanie_sposob"].AsString();
    line.podanie_czas = row["podanie_czas"].AsString();
    line.zalecenia = row["zalecenia"].AsString();
    line.czy_cito = row["czy_cito"].AsBool();
    line.czy_nie_zamieniac = row["czy_nie_zamieniac"].AsBool();
    return line;
}
