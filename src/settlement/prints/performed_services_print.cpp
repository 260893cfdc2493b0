/*
 * Prints the performed services that a filter selects, either as one table row per service or as a
 * summary of captions and totals. Build reads all rows into memory and walks them once, comparing
 * each row with the keys of the groups still open. A changed key closes the finished groups with
 * their totals and then opens the new ones with captions. Groups are recognised only between
 * neighbouring rows, so the statement has to deliver the rows ordered by the same levels, or a
 * group would be printed in several pieces.
 */
#include "settlement/prints/performed_services_print.h"

#include "core/rights.h"
#include "data/db.h"
#include "data/dictionaries/registry.h"
#include "platform/report/table.h"
#include "platform/values/format.h"
#include "settlement/logic/reports/financial_report.h"
#include "settlement/logic/reports/performed_services.h"
#include "settlement/logic/reports/report_functions.h"

using namespace report;

namespace {

// Running sums of one group or of the whole report; a fresh object starts the next group.
struct Totals {
    Decimal points, value;

    void Add(const db::Row& row)
    {
        points += row["liczba"].AsDecimal();
        value += row["wartosc"].AsDecimal();
    }
};

/// A level of grouping: what starts a new group, its caption and the label of its totals.
struct Level {
    // Compared as text with the key of the open group. The caption is taken from the group's first
    // row and the footer from its last, so both should depend on fields that stay the same within
    // the group.
    std::function<QString(const db::Row&)> key;
    std::function<QString(const db::Row&)> caption;
    std::function<QString(const db::Row&)> footer;
    /// The unit and user footers are printed only for rows that have a unit.
    bool needsUnit = false;
};

// Serves as both key and label, so the same product with another distinguisher is a separate
// group: "A1" with "2" gives "A1 - 2", without one just "A1".
QString ProductOf(const db::Row& row)
{
    const QString distinguisher = row["wyroznik"].AsString();
    return row["kod_prod"].AsString() + (distinguisher.isEmpty() ? QString() : " - " + distinguisher);
}

// Empty for a row without a user, which also makes captionRow skip the caption of that group.
QString UserName(const db::Row& row)
{
    return row["id_lek_prow"].IsBlank() ? QString() : Slu().GetItemName("QOLT&UZYTK", row["id_lek_prow"].AsString());
}

// Empty unless the flag is exactly "T", so that AddFilterLine drops the line and a number left
// without its flag is not printed. "T" with "15" gives "Tak, nr 15".
QString Yes(const QString& flag, const QString& number)
{
    if (flag != u"T")
        return {};
    return number.isEmpty() ? QString("Tak") : "Tak, nr " + number;
}

} // namespace

TqrRozlRap741::TqrRozlRap741(TStructuredData params, bool summaryOnly)
    : TqrRapBase("Raport z wykonanych świadczeń", Landscape(kA4)), params_(std::move(params)), summaryOnly_(summaryOnly)
{
}

void TqrRozlRap741::AddFilterLine(QString& text, const QString& label, const QString& value, const QString& separator,
                                  const QString& lineBreak)
{
    if (!value.isEmpty())
        text += label + separator + value + lineBreak;
}

QString TqrRozlRap741::FilterDescription(const TStructuredData& params)
{
    const auto text = [&](const char* name) { return params.ValueAt(name).AsString().trimmed(); };
    // The blank test comes first so that an unset date becomes an empty text instead of being
    // converted.
    const auto date = [&](const char* name) {
        const Variant value = params.ValueAt(name);
        return value.IsBlank() ? QString() : FormatDate(value.AsDate());
    };
    QString description;
    // Either end of the period may be missing; the line then names only the one that is set.
    if (!date("DATA_OD").isEmpty() || !date("DATA_DO").isEmpty()) {
        description += "Wykonane w okresie: ";
        if (!date("DATA_OD").isEmpty())
            description += " od " + date("DATA_OD");
        if (!date("DATA_DO").isEmpty())
            description += " do " + date("DATA_DO");
        description += "\n";
    }
    AddFilterLine(description, "Realizujący", text("NII_LEK_PROW"), ": ", "\n");
    AddFilterLine(description, "Pacjent", text("NII_PAC"), ": ", "\n");
    AddFilterLine(description, "Oddział NFZ pacjenta", text("NAZWA_KASA_CH"), ": ", "\n");
    AddFilterLine(description, "Świadczenie", text("NAZWA_SWIADCZ"), ": ", "\n");
    AddFilterLine(description, "Status rozliczenia", text("NAZWA_POTW"), ": ", "\n");
    AddFilterLine(description, "Na podstawie zgody indywidualnej", Yes(text("FL_ZGODA"), text("NR_ZGODY")), ": ", "\n");
    AddFilterLine(description, "Na podstawie decyzji wójta/burmistrza", Yes(text("FL_DECYZJA"), text("NR_DECYZJI")),
                  ": ", "\n");
    AddFilterLine(description, "Na podstawie przepisów o koordynacji", Yes(text("FL_UE"), text("NR_UE")), ": ", "\n");
    // Each line brings its own line break, so the last one is cut off here. With no filter set the
    // result is empty and Build prints no band for it.
    return description.trimmed();
}

void TqrRozlRap741::Build(Document& page)
{
    // A missing item is an error before anything is printed.
    params_.FieldByName("MAIN_SELECT");
    const bool prices = Rights().HasRight(Right::ViewPerformedServicePrices, Refusal::Shown);
    const bool byUser = params_.ValueAt("GRUPUJ_LEKARZ").AsString() == u"1";
    const int values = financial_report::ValueDecimals();
    const int quantities = financial_report::QuantityDecimals();
    // A blank value stays an empty cell instead of being printed as zero.
    const auto number = [](const Variant& value, int decimals) {
        return value.IsBlank() ? QString() : TRozlRapFun::FormatFloatNumber(decimals, value.AsDecimal());
    };

    page.Header(4).Text({}, "p741", Tahoma(7));
    if (const QString filter = FilterDescription(params_); !filter.isEmpty())
        page.Band().Wrapped({0, 1}, filter, Tahoma(8)).Padding(2);

    std::vector<db::Row> rows;
    for (const db::Row& row : db::Run(performed_services::StatementOf(params_)))
        rows.push_back(row);

    // Outermost level first; the indexes of keys and totals follow this order. With grouping by
    // user there are four levels (user, unit, contract with month, product), otherwise three.
    std::vector<Level> levels;
    if (byUser)
        levels.push_back({[](const db::Row& row) { return row["id_lek_prow"].AsString(); }, UserName,
                          [](const db::Row& row) { return "Razem " + UserName(row); }, true});
    levels.push_back({[](const db::Row& row) { return row["idk_jos"].AsString(); },
                      [](const db::Row& row) { return row["nazwa_jos"].AsString(); },
                      [](const db::Row& row) { return "Razem " + row["nazwa_jos"].AsString(); }, true});
    levels.push_back({[](const db::Row& row) {
                          // The month is part of the key, so one contract gets a separate group
                          // for each month. The '|' keeps the parts apart: "A1" with "2" and "A"
                          // with "12" would otherwise give the same key.
                          return row["umowa_nr"].AsString() + '|' + row["umowa_rok"].AsString() + '|'
                                 + row["miesiac"].AsString();
                      },
                      [](const db::Row& row) {
                          return row["umowa_nr"].AsString() + "  " + row["umowa_rok"].AsString() + " "
                                 + row["miesiac"].AsString();
                      },
                      [](const db::Row& row) { return "Razem " + row["umowa_nr"].AsString(); }});
    levels.push_back({[](const db::Row& row) { return ProductOf(row); },
                      [](const db::Row& row) { return ProductOf(row) + "  " + row["nazwa_prod"].AsString(); },
                      [](const db::Row& row) { return "Razem " + ProductOf(row); }});

    // The detail columns, or in the summary the label and the two totals.
    std::vector<Column> columns;
    if (summaryOnly_) {
        columns = {Column("Podsumowanie", 0), Column("Wartość punktowa", 30).Right(),
                   Column("Wartość", 30).Right().When(prices)};
    } else {
        columns = {Column("Lp", 8).Right(),
                   Column("PESEL", 20),
                   Column("Nazwisko i imię", 0),
                   Column("OW NFZ", 9),
                   Column(" Data rozp. realizacji", 17),
                   Column(" Data zak. realizacji", 17),
                   Column("St. roz.", 8),
                   Column("Kod świadczenia", 24),
                   Column("Nazwa świadczenia", 0),
                   Column("Krotność", 13).Right(),
                   Column("Waga", 13).Right(),
                   Column("Wartość punktowa", 15).Right(),
                   Column("Cena", 13).Right().When(prices),
                   Column("Wartość", 15).Right().When(prices)};
    }
    Table table(page, columns, {.font = Tahoma(7), .columnNumbers = !summaryOnly_, .repeatTitles = false});
    const auto totalsRow = [&](const QString& label, const Totals& totals) {
        if (summaryOnly_) {
            table.Row({label, number(totals.points, values), number(totals.value, values)}, Tahoma(7) | kBold);
            return;
        }
        // The row is as long as the column list, which keeps all 14 entries whether or not prices
        // are shown. The indexes 8, 11 and 13 are the service name, the points and the value, and
        // must be changed together with the list above.
        std::vector<Variant> cells(columns.size());
        cells[8] = label;
        cells[11] = number(totals.points, values);
        cells[13] = number(totals.value, values);
        table.Row(cells, Tahoma(7) | kBold);
    };
    const auto captionRow = [&](const QString& caption) {
        // Captions are joined with spaces even when their fields are blank, hence the trimming
        // before the test.
        if (caption.trimmed().isEmpty())
            return;
        if (summaryOnly_) {
            table.Row({caption, Variant(), Variant()}, Tahoma(7) | kBold);
            return;
        }
        std::vector<Variant> cells(columns.size());
        cells[2] = caption;
        table.Row(cells, Tahoma(7) | kBold);
    };

    std::vector<QString> keys(levels.size());
    std::vector<Totals> totals(levels.size());
    Totals report;
    int line = 0;
    // Points into rows, which must therefore not grow or be reordered during the loop.
    const db::Row* previous = nullptr;
    // Closes the levels from the innermost out to the given one, so that a product's total stands
    // above that of its contract. With four levels and from = 1 it visits 3, 2 and 1. The labels
    // come from the previous row, the last of the groups being closed.
    const auto close = [&](std::size_t from) {
        for (std::size_t level = levels.size(); level-- > from;) {
            if (!levels[level].needsUnit || !previous->operator[]("idk_jos").IsBlank())
                totalsRow(levels[level].footer(*previous), totals[level]);
            // Cleared even when the footer was not printed, otherwise the sums would run on into
            // the next group.
            totals[level] = {};
        }
    };
    for (const db::Row& row : rows) {
        // The outermost level whose key differs; a value of levels.size() means that the row
        // continues all open groups.
        std::size_t changed = levels.size();
        for (std::size_t level = 0; level < levels.size(); ++level)
            if (!previous || levels[level].key(row) != keys[level]) {
                changed = level;
                break;
            }
        if (previous && changed < levels.size())
            close(changed);
        // All levels below the changed one start again too, even with equal keys: the same product
        // under another unit gets a new caption and its own total.
        for (std::size_t level = changed; level < levels.size(); ++level) {
            keys[level] = levels[level].key(row);
            captionRow(levels[level].caption(row));
        }
        // The line number runs through the whole report and does not restart with a group.
        if (!summaryOnly_)
            table.Row({++line, row["pesel"], row["nazwisko"].AsString() + ' ' + row["imiona"].AsString(), row["kod_kasa_ch"],
                       row["data_od"], row["data_do"], row["status_potw"], row["kod_jedn"], row["nazwa_jedn"],
                       number(row["krotnosc"], 4), number(row["waga_efekt"], 4), number(row["liczba"], quantities),
                       number(row["umowa_cena"], values), number(row["wartosc"], values)});
        // Every row is added to each level directly, so closing a group needs no carrying of its
        // sums to the outer one. This comes after close, which has to see the sums without the new
        // row.
        for (Totals& level : totals)
            level.Add(row);
        report.Add(row);
        previous = &row;
    }
    // The last groups have no following row to close them. Without any rows there is nothing to
    // close, and only the report total is printed.
    if (previous)
        close(0);
    totalsRow("Razem raport:", report);
}

void TRozlRapMain::Print741(const TStructuredData& params, bool summaryOnly)
{
    TqrRozlRap741(params, summaryOnly).Execute();
}
