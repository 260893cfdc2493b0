/*
 * Prints the schedule of one day in two layouts: a portrait list and a landscape sheet with bar
 * codes and blank cells. Both get their heading from PrintHead and their rows from LoadDayLines,
 * and DailyScheduleColumns decides which columns and patient details appear. If and Framed
 * assemble the optional texts so that an absent part leaves no stray separator.
 */
#include "scheduling/prints/daily_schedule.h"

#include "core/text/barcode_font.h"
#include "office/logic/barcode_texts.h"
#include "platform/report/table.h"
#include "platform/values/format.h"
#include "scheduling/prints/day_lines.h"
#include "scheduling/prints/schedule_owner.h"

#include <algorithm>

using namespace report;

namespace {

constexpr auto kTitle = "Harmonogram dzienny";

// Returns the band so that a caller can add to the same heading, as the landscape layout does with
// the place.
Band& PrintHead(Document& page, const ScheduleScope& scope, QDate day)
{
    const ScheduleOwner owner(scope);
    return page.Band(12)
        .Labelled({0, 1, 105}, owner.label, owner.Text())
        .Text({page.Width() - 15, 1}, "T102", kBold | kRight)
        .Labelled({0, 5.5, 35}, "Data:", day)
        .Text({40, 5.5}, CellNameOf(scope));
}

// Both arguments are evaluated before the call, so the condition does not guard the expression
// passed as `text`.
QString If(bool wanted, const QString& text)
{
    return wanted ? text : QString();
}

/// `text` between `before` and `after`, or nothing when it is empty.
QString Framed(const QString& before, const QString& text, const QString& after = {})
{
    return If(!text.isEmpty(), before + text + after);
}

// With all parts wanted, an additional ID of A7, no PESEL and an address but no contact, the
// result is "A7: " and the name, then a comma, a line break and the address.
QString PatientText(const DayLine& line, const DailyScheduleColumns& columns)
{
    return If(columns.additionalId, Framed({}, line.additionalId, ": ")) + line.name +
           If(columns.pesel, Framed(", ", line.pesel)) +
           If(columns.address, Framed(", \n", line.address) + Framed(", ", line.contact));
}

/// The booking of an unregistered person can hold any text in place of a PESEL.
QString PeselBarCode(const QString& pesel)
{
    constexpr int kPeselLength = 11;
    // Compares with '0' and '9' because QChar::isDigit would also accept digits of other scripts.
    // Anything but 11 plain digits gives an empty code, and the check digit is not computed for
    // it.
    if (pesel.size() != kPeselLength ||
        !std::all_of(pesel.begin(), pesel.end(), [](QChar c) { return c >= '0' && c <= '9'; }))
        return {};
    return BarcEncode(pesel + TPF_Gabinet_FunDod::PeselBarcodeCheckDigit(pesel));
}

} // namespace

TrTerm_RapRezerwacje_T102::TrTerm_RapRezerwacje_T102(ScheduleScope scope, QDate day, DailyScheduleColumns columns)
    : TqrRapBase(kTitle), scope_(std::move(scope)), day_(day), columns_(columns)
{
}

void TrTerm_RapRezerwacje_T102::Build(Document& page)
{
    PrintHead(page, scope_, day_);
    // Without further details the column holds just the name and its heading stays blank.
    const bool beyondName = columns_.address || columns_.notes || columns_.pesel || columns_.additionalId;
    Table table(page,
                {Column("Lp.", 10).Ordinal().When(!columns_.hours),
                 Column("Godz. od", 15).Centre().When(columns_.hours),
                 Column("Godz. do", 15).Centre().When(columns_.hours && columns_.endHour),
                 Column(ScheduleOwner(scope_).counterpartTitle, 24), Column("Rodzaj", 22).When(columns_.visitKind),
                 Column("ID pacjenta", 19).Right().When(columns_.patientId), Column(If(beyondName, "Dane pacjenta")),
                 Column("Uwagi", 40).When(columns_.notes)},
                {.rowHeight = 5.5});
    for (const DayLine& line : LoadDayLines(scope_, day_)) {
        // There are seven values for eight declared columns, as the ordinal column takes none.
        // Values of hidden columns are passed all the same, so their order must follow the
        // declaration.
        table.Row({FormatTime(line.start.time()), FormatTime(line.end.time()), line.counterpart, line.visitKind,
                   line.patientId, PatientText(line, columns_), line.notes});
    }
}

TrTerm_RapRezerwacje_T102_2::TrTerm_RapRezerwacje_T102_2(ScheduleScope scope, QDate day, DailyScheduleColumns columns)
    : TqrRapBase(kTitle, Landscape(kA4)), scope_(std::move(scope)), day_(day), columns_(columns)
{
}

void TrTerm_RapRezerwacje_T102_2::Build(Document& page)
{
    Band& head = PrintHead(page, scope_, day_);
    if (!scope_.place.isEmpty())
        head.Labelled({110, 1, 60}, "Miejsce:", scope_.place);

    // These are positions in the column list below, counting hidden columns too: the advice column
    // stays 3 even when the PESEL is not shown. Moving a column means adjusting them.
    constexpr int kPeselColumn = 0;
    constexpr int kAdviceColumn = 3;
    Table table(
        page,
        {Column("PESEL", 40).When(columns_.pesel), Column("Dane pacjenta"),
         Column(If(columns_.patientId, "ID / ID dod. pacjenta"), 23).When(columns_.patientId || columns_.additionalId),
         Column("Rodzaj porady/ Kod grupy", 30), Column("Procedury ICD9", 32), Column("Rozpoznanie ICD10", 32),
         Column("Kod świadczenia/ produkt jednostkowy", 36), Column("Godz. od", 12).Centre().When(columns_.hours),
         Column("Godz. do", 12).Centre().When(columns_.hours), Column("Lp.", 10).Ordinal().When(!columns_.hours)},
        {.rowHeight = 13});
    for (const DayLine& line : LoadDayLines(scope_, day_)) {
        // The comma appears only when address and contact are both present; a contact alone stands
        // without one.
        const QString whereabouts =
            If(columns_.address, line.address + Framed(If(!line.address.isEmpty(), ", "), line.contact));
        // The slash belongs to the additional ID: 12 and A7 give "12/A7", and A7 alone gives
        // "/A7".
        const QString ids =
            If(columns_.patientId, line.patientId) + If(columns_.additionalId, Framed("/", line.additionalId));
        // The empty first value is the PESEL cell, drawn below with its bar code. Of the four
        // empty ones after the IDs, the first gets the check box and the group code label, and the
        // others stay blank.
        Band& row = table.Row({{},
                               line.name + Framed("\n", whereabouts),
                               ids,
                               {},
                               {},
                               {},
                               {},
                               FormatTime(line.start.time()),
                               FormatTime(line.end.time())});
        const At advice = table.Cell(kAdviceColumn);
        row.CheckBox({advice.x, 1.5, 3}, false, "POZ").Text({advice.x, 7.5, advice.width}, "Kod grupy:");
        if (columns_.pesel) {
            const At cell = table.Cell(kPeselColumn);
            // The number is printed even when it yields no bar code, so other text entered as a
            // PESEL can still be read.
            row.BarCode({cell.x, 1, cell.width, 7}, PeselBarCode(line.pesel), Size(24) | kCentre)
                .Text({cell.x, 8.5, cell.width}, line.pesel, kCentre);
        }
    }
}
