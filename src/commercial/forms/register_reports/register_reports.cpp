/*
 * Shows two windows of figures taken straight from the cash register. Each reads the register
 * while it is being built, keeps the results in its members, and then makes labels or a grid from
 * them. ReadRegister surrounds both readings with opening, closing and the wait cursor.
 */
#include "commercial/forms/register_reports/register_reports.h"

#include "commercial/logic/amounts.h"
#include "commercial/logic/fiscal/cash_register.h"
#include "dictionaries/controls/words.h"
#include "platform/ui/grid/grid.h"
#include "platform/values/clock.h"
#include "platform/values/format.h"
#include "platform/values/scoped.h"

#include <QGuiApplication>

using namespace ui;

namespace {

/// Opens the register around `read`, which gets it open; it is closed again also when reading fails.
template <class Read>
void ReadRegister(Read read)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Guards are undone in reverse order: the register is closed first, then the cursor comes
    // back. The cursor is restored even if opening the register fails; the closing guard does not
    // exist yet at that point, so Close is not called.
    const Finally restoreCursor(QGuiApplication::restoreOverrideCursor);
    IFiscalKasa& cashRegister = RequireFiscalCashRegister();
    cashRegister.Open();
    const Finally close([&] { cashRegister.Close(); });
    read(cashRegister);
}

/// The time of reading and the register's number; both empty when the register gave no report.
std::vector<FormLine> Header(const QDateTime& read, const QString& number)
{
    return {
        {"Data i godzina:", Label{read.isValid() ? FormatDateTime(read, ShortDateFormat() + " hh:nn") : QString()}},
        {"Nr kasy:", Label{number}},
    };
}

} // namespace

void TfKomRaportKasy::Build()
{
    SetCaption("Raport kasy");
    ReadRegister([this](IFiscalKasa& cashRegister) {
        // The number is kept in the member only if a report follows. Without one the time, the
        // number and the amounts all stay empty, which tells a missing report from amounts of
        // zero.
        const QString number = cashRegister.GetUniqueNumber();
        if (const std::optional<TRaportKasy> report = cashRegister.GetRegisterReport()) {
            read_ = Now();
            number_ = number;
            cash_ = AmountText(report->cash);
            cashIns_ = AmountText(report->cashIns);
            cashOuts_ = AmountText(report->cashOuts);
        }
    });
    // The labels take their text as they are made, so this has to come after the reading.
    std::vector<FormLine> lines = Header(read_, number_);
    lines.insert(lines.end(),
                 {{"Gotówka:", Label{cash_}}, {"Wpłaty:", Label{cashIns_}}, {"Wypłaty:", Label{cashOuts_}}});
    SetContent(Form{std::move(lines)});
    SetButtons(Row{Spacer{}, Button{"Wyjście", ModalResult::Cancel}});
}

void TfKomRaportKasjerow::Build()
{
    SetCaption("Raport kasjerów");
    cashiers_.AddField("nr_kasjera", FieldType::Integer);
    for (const char* amount : {"gotowka", "wplaty", "wyplaty"})
        cashiers_.AddField(amount, FieldType::Decimal);
    cashiers_.OpenEmpty();
    ReadRegister([this](IFiscalKasa& cashRegister) {
        // Set whether or not any cashier is reported, unlike in the register's report: with no
        // cashiers the header is filled and the grid shows its empty text.
        read_ = Now();
        number_ = cashRegister.GetUniqueNumber();
        for (const TRaportKasjera& cashier : cashRegister.GetCashierReports())
            cashiers_.AppendRow({{"nr_kasjera", cashier.cashierNumber},
                                 {"gotowka", cashier.cash},
                                 {"wplaty", cashier.cashIns},
                                 {"wyplaty", cashier.cashOuts}});
        // Appending leaves the last cashier current; this brings the grid back to the top.
        cashiers_.First();
    });
    SetContent(Column{
        Form{Header(read_, number_)},
        Grid{{"nr_kasjera", 10, "Nr kasjera"},
             Col{"gotowka", 14, "Gotówka"}.Money(),
             Col{"wplaty", 14, "Wpłaty"}.Money(),
             Col{"wyplaty", 14, "Wypłaty"}.Money()}
            .On(cashiers_)
            .Proportional()
            .WhenEmpty("Kasa nie podała raportów kasjerów")
            .Stretch(),
    });
    SetButtons(Row{Spacer{}, Button{"Wyjście", ModalResult::Cancel}});
    SetPreferredSize(560, 360);
}
