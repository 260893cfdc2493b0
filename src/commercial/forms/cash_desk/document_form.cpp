#include "commercial/forms/cash_desk/document_form.h"

#include "commercial/forms/contractors/contractor_dictionary.h"
#include "commercial/logic/amounts.h"
#include "commercial/logic/codes.h"
#include "commercial/logic/fiscal/device.h"
#include "commercial/logic/party.h"
#include "core/message_box.h"
#include "data/dictionaries/registry.h"
#include "forms/controls/words.h"
#include "platform/postgres/database_error.h"
#include "platform/postgres/db.h"
#include "platform/ui/grid/grid.h"
#include "platform/values/clock.h"
#include "platform/values/scoped.h"

#include <QGuiApplication>
#include <QKeyEvent>

using namespace ui;

namespace {

constexpr auto kTick = "czy_wybrana";

bool IsTicked(const DataRow& row)
{
    return row[kTick].AsBool();
}

} // namespace

CashDocumentForm::CashDocumentForm()
{
    SetPreferredSize(900, 520);
    datamgrMain.refreshAfterAccept = false;
    datamgrMain.onApplyData = [this] { Issue(); };
}

void CashDocumentForm::QueryPositions(const QString& link, const QString& offered)
{
    const bool stored = GetKeyValue(0).HasValue();
    const QString sql = R"frag(
        SELECT true AS czy_wybrana, row_number() OVER (ORDER BY u.kod) AS lp, w.id_wyk_uslugi, u.kod, u.nazwa,
               u.nazwa_paragon, w.cena_jedn_pac, w.krotnosc, w.rabat_pac_pr, w.rabat_pac_zl, w.stawka_ptu,
               w.krotnosc * w.oplata_pac AS sum_oplata_pac, w.status_platnosci_pac,
               coalesce(p.numer, r.numer) AS numer_platnosci
          FROM opieka_wyk_uslugi w
          JOIN kom_uslugi u USING (id_uslugi)
          LEFT JOIN opieka_platnosci p USING (id_platnosci)
          LEFT JOIN opieka_rachunki r ON r.id_rachunku = w.id_rachunku_pac
         WHERE %1 ORDER BY lp)frag";
    Query(positions_, sql.arg(stored ? "w." + link + " = :id" : "w.id_opi = :id AND " + offered))
        .Link("id", Key{stored ? 0 : 1});
}

Element CashDocumentForm::PositionsGrid(PaymentNumbers numbers)
{
    const auto discount = [](const DataRow& row) { return DiscountText(row["rabat_pac_pr"], row["rabat_pac_zl"]); };
    const std::vector<Col> columns{
        Col{kTick, 3, " "}.Editable(),
        {"lp", 4, "Lp."},
        Col{"numer_platnosci", 15, "Nr płatności"}.Hidden(numbers == PaymentNumbers::Hidden),
        Col{"kod", 11, "Kod usługi"}.Footer("Razem:"),
        {"nazwa", 22, "Nazwa usługi"},
        Col{"cena_jedn_pac", 12, "Cena~jednostkowa"}.Money(),
        Col{"rabat_pac_zl", 8, "Rabat"}.Text(discount).Right(),
        {"krotnosc", 5, "Ilość"},
        Col{"sum_oplata_pac", 10, "Wartość~sprzedaży"}.Money().Sum(IsTicked),
        Col{"stawka_ptu", 4, "PTU"}.Center(),
    };
    return Grid{columns}
        .Source(positions_)
        .Named("pozycje")
        .PostAtOnce()
        .WhenEmpty("Brak usług, które może objąć ten dokument")
        .ReadOnlyWhen([this] { return printed_; });
}

Element CashDocumentForm::CashOrCard()
{
    return Radio{"sposob_zaplaty", {{"Gotówka", PaymentMethod::kCash}, {"Karta", PaymentMethod::kCard}}}.ReadOnlyWhen(
        [this] { return printed_; });
}

Element CashDocumentForm::StandardButtons()
{
    return Row{Spacer{}, Button{ActAccept}.Primary(), Button{ActExit}.Cancels()};
}

std::vector<DataRow> CashDocumentForm::Ticked() const
{
    std::vector<DataRow> rows;
    for (int index = 0; index < positions_.RowCount(); ++index)
        if (IsTicked(positions_.RowAt(index)))
            rows.push_back(positions_.RowAt(index));
    return rows;
}

SettledServices CashDocumentForm::TickedServices() const
{
    SettledServices services;
    for (const DataRow& row : Ticked())
        services.push_back(
            {row["id_wyk_uslugi"].AsInt(), row["sum_oplata_pac"].AsDecimal(), row["status_platnosci_pac"].AsString()});
    return services;
}

Decimal CashDocumentForm::TickedTotal() const
{
    Decimal total;
    for (const SettledService& service : TickedServices())
        total += service.amount;
    return total;
}

void CashDocumentForm::RequireTicked()
{
    Refuse(Ticked().empty(), "pozycje", "Brak wybranych pozycji.");
}

/// A save repeated after an unconfirmed commit first looks for what that commit stored: the number, the services
/// and the printout are all in it, and a second save would refuse them or take the money twice.
void CashDocumentForm::ActAcceptExecute()
{
    if (unconfirmed_) {
        earlier_ = FindStored();
        unconfirmed_ = false;
    }
    const Finally forget([this] { earlier_.reset(); });
    issued_ = false;
    try {
        TfABFDSetsDlg::ActAcceptExecute();
    } catch (const db::ConnectionError& error) {
        if (!issued_) {
            unconfirmed_ = error.IsUnconfirmed();
            throw;
        }
        // A document that does not look for its own earlier saves keeps the framework's word that it is stored, and
        // its own way of going on after a save.
        if (OwnKey().isEmpty())
            throw;
        // Committed, and only reading the document back was lost: its papers still go out, and the form closes as
        // after any save.
        if (positions_.Active())
            positions_.MergeChangeLog();
        datamgrMain.afterAccept();
    }
}

/// The printer comes last: what it has printed cannot be rolled back.
void CashDocumentForm::Issue()
{
    if (earlier_) {
        TakeStored(*earlier_);
        return;
    }
    // Whether it committed, when reading the document back on the way out of the transaction is lost.
    bool written = false;
    bool rolledBack = false;
    try {
        datamgrMain.Atomically([&] {
            db::OnRollback([&rolledBack] { rolledBack = true; });
            ClaimNumber();
            datamgrMain.ApplyDataSet(Master());
            SettleServices();
            PrintOnce();
            StorePrinted();
            written = true;
        });
    } catch (const ServicesChangedError&) {
        if (!printed_)
            positions_.Reopen();
        throw;
    } catch (const db::ConnectionError&) {
        issued_ = written && !rolledBack;
        throw;
    } catch (const db::DatabaseError& error) {
        // The id is drawn once for the form, so only its own earlier save can hold it.
        if (!error.IsUniqueViolation() || OwnKey().isEmpty() || error.Constraint() != OwnKey())
            throw;
        const std::optional<StoredDocument> stored = FindStored();
        if (!stored)
            throw;
        TakeStored(*stored);
        return;
    }
    issued_ = true;
    positions_.MergeChangeLog();
}

/// Within the accept, which goes on as after the save that stored it.
std::optional<CashDocumentForm::StoredDocument> CashDocumentForm::StoredById(
    const char* idField, const char* numberById, const std::function<QString(const QString& number)>& name,
    Gender gender)
{
    const Variant id = Field(idField).Value();
    if (id.IsBlank())
        return std::nullopt;
    const std::optional<db::Row> stored = db::FirstRow(numberById, id);
    if (!stored)
        return std::nullopt;
    return StoredDocument{id, name((*stored)["numer"].AsString()) +
                                  (gender == Gender::Feminine
                                       ? " została już zapisana przy poprzedniej próbie; nie zapisano jej ponownie."
                                       : " został już zapisany przy poprzedniej próbie; nie zapisano go ponownie.")};
}

void CashDocumentForm::TakeStored(const StoredDocument& stored)
{
    TMessageBox::Info(stored.told);
    Master().MergeChangeLog();
    positions_.MergeChangeLog();
    issued_ = true;
}

void CashDocumentForm::PrintOnce()
{
    IFiscal* printer = FiscalPrinter();
    if (!printer || printed_)
        return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const Finally restoreCursor(QGuiApplication::restoreOverrideCursor);
    PrintFiscal(*printer);
    printed_ = true;
}

/// The document is recorded, so the form closes whatever becomes of its papers.
void CashDocumentForm::AfterAccept()
{
    Guarded([this] {
        try {
            AfterIssue();
        } catch (const db::ConnectionError&) {
            // The connection's own words would have the cashier take the payment again.
            throw db::ConnectionError("Dokument został zapisany, lecz utracono połączenie z serwerem bazy danych przed "
                                      "zakończeniem jego wydruków.");
        }
    });
    Close(ModalResult::Ok);
}

NumberedDocumentForm::NumberedDocumentForm(const NumberSeries& series) : series_(series)
{
    Field("nr_w_roku").onChange = [this](::Field& number) {
        Field("numer") = series_.text(number.AsInt(), Field(series_.dateField).AsDate());
    };
}

Element NumberedDocumentForm::NumberInYear() const
{
    return Number{"nr_w_roku"}.Range(1, 999'999'999).NotEmpty().Immediate().Width(10);
}

void NumberedDocumentForm::StartDocument()
{
    Field("id_opi") = GetKeyValue(1);
    Field(series_.dateField) = Now();
    proposed_ = series_.next(Year());
    Field("nr_w_roku") = proposed_;
}

void NumberedDocumentForm::NoteFiscalPrinter()
{
    if (const IFiscal* printer = FiscalPrinter())
        Field("nr_drukarki") = printer->GetUniqueNumber();
}

void NumberedDocumentForm::ValidateNumber()
{
    // Its own earlier save holds the number now.
    if (IsStoredAlready())
        return;
    Require("nr_w_roku", series_.missing);
    Refuse(!IsProposed() && series_.exists(Year(), Field("nr_w_roku").AsInt()), "nr_w_roku", series_.taken);
}

/// Other desks take numbers between the proposal and the saving; the clerk did not choose it, so is not refused it.
void NumberedDocumentForm::ClaimNumber()
{
    if (IsProposed()) {
        taken_ = series_.takeFree(Year());
        if (Field("nr_w_roku").AsInt() != taken_) {
            Master().Edit();
            Field("nr_w_roku") = taken_;
            Master().PostIfEditing();
        }
        return;
    }
    Refuse(!series_.claim(Year(), Field("nr_w_roku").AsInt()), "nr_w_roku", series_.taken);
}

Element NumberedDocumentForm::PartyChoice(QString (Party::*describe)() const)
{
    const auto show = [this, describe] {
        Party party;
        if (!Field("czy_kontrahent").IsBlank())
            party = IsForContractor() ? Party::Contractor(Field("id_kontr").AsInt())
                                      : Party::Patient(Field("id_pac").AsInt());
        partyText_->ShowValue((party.*describe)());
    };
    dsetMain.afterOpen = show;
    Field("id_kontr").onChange = show;
    Field("czy_kontrahent").onChange = [this] { Field("id_kontr").Clear(); };

    Action& choose =
        AddAction(". . .", [this] { ChooseContractor(); }).Hint("Wybierz kontrahenta...").EnabledWhen([this] {
            return IsForContractor() && Master().Editing();
        });
    const auto chooseOnF2 = [&choose](QKeyEvent& key) { return key.key() == Qt::Key_F2 && choose.Execute(); };
    return Column{
        Row{Radio{"czy_kontrahent", {{"Pacjent", "0"}, {"Kontrahent", "1"}}}, choose, Spacer{}},
        Memo{}.As(partyText_).Named("strona").Height(4).ReadOnly().OnKey(chooseOnF2),
    };
}

void NumberedDocumentForm::ChooseContractor()
{
    if (const auto contractor = Slu().ChooseItem(kContractors))
        Field("id_kontr") = contractor->code;
}

void NumberedDocumentForm::ValidateParty()
{
    Refuse(IsForContractor() && Field("id_kontr").IsNull(), "strona", "Brak kontrahenta.");
}
