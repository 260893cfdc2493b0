/*
 * Runs the cash desk around one key, the unique number of the fiscal printer: cash documents are
 * stored with it, and both the list and the balance select by it. TfKomOperacjeKasy merges four
 * sources into one list and opens the form that fits the selected row. Cash-ins and cash-outs
 * share CashFlowDialog, which takes its table, texts and number series from a CashFlowKind. A new
 * document goes from a proposed number through validation to Save, where claiming, printing and
 * storing happen in that order.
 */
#include "commercial/forms/cash_desk/cash_operations.h"

#include "commercial/forms/cash_desk/payment_confirmation.h"
#include "commercial/forms/cash_desk/receipt.h"
#include "commercial/forms/cash_desk/refund.h"
#include "commercial/logic/amounts.h"
#include "commercial/logic/documents.h"
#include "commercial/logic/fiscal/device.h"
#include "core/message_box.h"
#include "data/datasets/accept_errors.h"
#include "data/db.h"
#include "dictionaries/controls/words.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/markup.h"
#include "platform/values/clock.h"
#include "platform/values/format.h"
#include "platform/values/scoped.h"

#include <QGuiApplication>
#include <QLabel>

using namespace ui;

/// What sets a cash-in apart from a cash-out.
struct CashFlowKind {
    const char* caption;
    // The table and its key column are spliced into the SQL text by CashFlowDialog::Build, so they
    // must stay fixed identifiers and never come from input.
    const char* table;
    const char* id;
    const char* numberCaption;
    const char* titleCaption;
    TFiscalDocument::Kind document;
    // Gives the number proposed to the clerk when a document is started; it is not relied on at
    // saving, where claim decides.
    int (*next)(int year);
    // Backs the early check in Validate, which can tell the clerk of a used number before printing
    // is attempted.
    bool (*exists)(int year, int number);
    // Called within the saving transaction; false means that the number is gone and stops the save
    // before anything is printed.
    bool (*claim)(int year, int number);
    QString (*text)(int number, QDate date);
    const char* missingNumber;
    const char* takenNumber;
    const char* missingAmount;
};

namespace {

// The kinds of the printer's documents that the list shows.
enum OperationKind { kReceipt = 1, kConfirmation, kRefund, kCashInOperation, kCashOutOperation };

// The initialisers are positional and mostly of one type, so swapping two strings would still
// compile. Keep them in the order of the fields of CashFlowKind.
const CashFlowKind kCashIn{
    "Wpłata do kasy",     "kom_wplaty",          "id_wplaty",
    "Nr wpłaty:",         "Tytuł wpłaty:",       TFiscalDocument::Kind::CashIn,
    TWplata::NextNumber,  TWplata::NumberExists, TWplata::Claim,
    TWplata::NumberText,  "Brak numeru wpłaty.", "Wpłata o podanym numerze już istnieje.",
    "Brak kwoty wpłaty.",
};

const CashFlowKind kCashOut{
    "Wypłata z kasy",      "kom_wyplaty",          "id_wyplaty",
    "Nr wypłaty:",         "Tytuł wypłaty:",       TFiscalDocument::Kind::CashOut,
    TWyplata::NextNumber,  TWyplata::NumberExists, TWyplata::Claim,
    TWyplata::NumberText,  "Brak numeru wypłaty.", "Wypłata o podanym numerze już istnieje.",
    "Brak kwoty wypłaty.",
};

/// Null when the desk's device is none, or a cash register.
IFiscal* Printer()
{
    // The device is looked up at each call instead of being kept, so callers test the result for
    // null every time.
    return FiscalPrinter();
}

} // namespace

void TfKomOperacjeKasy::Build()
{
    SetCaption("Operacje kasy");
    // Four selects are brought to the same columns, and typ records which one a row came from,
    // because id alone does not say which table it belongs to. The amount of a payment or refund
    // is not stored with it but summed from its services, quantity times the patient's fee: 2 ×
    // 40.00 and 1 × 15.00 give 95.00. Cash-ins and cash-outs have no visit, hence the LEFT JOIN to
    // opieka; an inner join would drop them.
    Query(R"sql(
        SELECT d.typ, d.id, d.id_opi, o.id_pac, d.data_wpisu, d.numer, d.kwota, d.nr_drukarki, d.id_uzytk,
               u.nazwisko || ' ' || u.imiona AS wystawiajacy
          FROM (SELECT CASE WHEN p.czy_paragon THEN :paragon ELSE :potwierdzenie END AS typ, p.id_platnosci AS id,
                       p.id_opi, p.data_wpisu, p.numer, p.nr_drukarki, p.id_uzytk,
                       (SELECT sum(w.krotnosc * w.oplata_pac) FROM opieka_wyk_uslugi w
                         WHERE w.id_platnosci = p.id_platnosci) AS kwota
                  FROM opieka_platnosci p
                 WHERE p.nr_drukarki = :drukarka
                UNION ALL
                SELECT :zwrot, z.id_zwrotu, z.id_opi, z.data_wpisu, z.numer, z.nr_drukarki, z.id_uzytk,
                       (SELECT sum(w.krotnosc * w.oplata_pac) FROM opieka_wyk_uslugi w WHERE w.id_zwrotu = z.id_zwrotu)
                  FROM opieka_zwroty z
                 WHERE z.nr_drukarki = :drukarka
                UNION ALL
                SELECT :wplata, id_wplaty, NULL, data_wpisu, numer, nr_drukarki, id_uzytk, kwota
                  FROM kom_wplaty WHERE nr_drukarki = :drukarka
                UNION ALL
                SELECT :wyplata, id_wyplaty, NULL, data_wpisu, numer, nr_drukarki, id_uzytk, kwota
                  FROM kom_wyplaty WHERE nr_drukarki = :drukarka) d
          JOIN dbap_uzytkownicy u ON u.kod = d.id_uzytk
          LEFT JOIN opieka o ON o.id_opi = d.id_opi
         WHERE true --WHERE_COND
         ORDER BY d.data_wpisu DESC, d.numer)sql");
    // These are the OperationKind values that ActEditExecute switches on and NewDocument searches
    // by, so the query and the code cannot drift apart in their numbering.
    dsetMain.SetParam("paragon", kReceipt)
        .SetParam("potwierdzenie", kConfirmation)
        .SetParam("zwrot", kRefund)
        .SetParam("wplata", kCashInOperation)
        .SetParam("wyplata", kCashOutOperation)
        .SetParam("drukarka", Printer() ? Printer()->GetUniqueNumber() : QString());
    // The upper bound is exclusive and one day later, because data_wpisu carries a time. With "do"
    // set to the 10th, the bound is midnight at the start of the 11th, so a document of 23:59 on
    // the 10th is still listed.
    SetFilter(Fields{
        {"Data wystawienia od - do:",
         Row{Date{"od"}.Where("d.data_wpisu >= '#od#'"), Date{"do"}.Where("d.data_wpisu < DATE '#do#' + 1")}},
        {"Nr wydruku:", Text{"_U_d.numer__LIKE"}},
        {"Wystawiający:", Combo{"d.id_uzytk__EQ", "QOLT&UZYTK"}.AllowEmpty()},
    });
    // Passed as a function, so the actions test for the printer when their state is evaluated and
    // not just once while the form is built.
    const auto printing = [] { return Printer() != nullptr; };
    AddAction("Wpłata do kasy", [this] { NewDocument(kCashInOperation); })
        .Tag(cash_desk_tag::kCashIn)
        .Icon("list-add")
        .EnabledWhen(printing);
    AddAction("Wypłata z kasy", [this] { NewDocument(kCashOutOperation); })
        .Tag(cash_desk_tag::kCashOut)
        .Icon("list-remove")
        .EnabledWhen(printing);
    AddAction("Stan kasy", [] { ShowModalKeys<TfKomStanKasy>({}, Op::Refresh, Op::Refresh); })
        .Tag(cash_desk_tag::kBalance)
        .Icon("view-statistics")
        .EnabledWhen(printing);
    AddAction("Raport dobowy", [this] { DailyReport(); })
        .Tag(cash_desk_tag::kDailyReport)
        .Icon("document-print")
        .EnabledWhen(printing);
    SetContent(Grid{
        Col{"data_wpisu", 18, "Data wystawienia"}.Format("yyyy-mm-dd hh:nn"),
        {"numer", 18, "Nr wydruku"},
        Col{"kwota", 12, "Kwota"}.Money(),
        {"wystawiajacy", 30, "Wystawiający"},
    }
                   .Proportional()
                   .WhenEmpty("Drukarka nie wydrukowała w tym okresie żadnego dokumentu.")
                   .OnActivate(ActEdit));
    // Both dates are set before the filter is applied, which limits the opening list to today's
    // documents.
    Filter("od") = Today();
    Filter("do") = Today();
    ApplyFilter();
}

QString TfKomOperacjeKasy::GetFormTitle()
{
    IFiscal* printer = Printer();
    return printer ? Markup("Operacje kasy - drukarka nr <B>%1</B>", printer->GetUniqueNumber())
                   : QString("Operacje kasy");
}

void TfKomOperacjeKasy::ActEditExecute()
{
    // A cash document is found by its id alone, while those tied to a visit need the three keys
    // built further down.
    const std::vector<Variant> keys{Field("id")};
    switch (Field("typ").AsInt()) {
    case kCashInOperation: ShowModalKeys<TfKomWplata>(keys, Op::Refresh, Op::Refresh); break;
    case kCashOutOperation: ShowModalKeys<TfKomWyplata>(keys, Op::Refresh, Op::Refresh); break;
    case kReceipt:
    case kConfirmation:
    case kRefund: {
        // The order is document, visit, patient, the same as in IssueCashDocument. With key 0
        // filled and only Op::Refresh allowed, the form shows the stored document for viewing.
        const std::vector<Variant> document{Field("id"), Field("id_opi"), Field("id_pac")};
        if (Field("typ") == kReceipt)
            ShowModalKeys<TfKomParagon>(document, Op::Refresh, Op::Refresh);
        else if (Field("typ") == kConfirmation)
            ShowModalKeys<TfKomPotwierdzenieZaplaty>(document, Op::Refresh, Op::Refresh);
        else
            ShowModalKeys<TfKomZwrotPlatnosci>(document, Op::Refresh, Op::Refresh);
        break;
    }
    // The kinds start at 1, so a typ of 0 matches no case and nothing opens.
    default: break;
    }
}

void TfKomOperacjeKasy::NewDocument(int kind)
{
    // Any kind other than kCashInOperation is treated as a cash-out. The keys are empty because
    // the dialog draws the document's id itself, in Correct.
    const FormResult saved = kind == kCashInOperation
                                 ? ShowModalKeys<TfKomWplata>({}, Op::New, Op::Refresh | Op::Edit)
                                 : ShowModalKeys<TfKomWyplata>({}, Op::New, Op::Refresh | Op::Edit);
    // The list is reread only when the dialog hands back the id of a saved document. The search
    // uses id and typ together, as rows from different tables share this list.
    if (saved && saved.value.HasValue())
        RefreshAndLocate("id;typ", {saved.value, kind});
}

void TfKomOperacjeKasy::DailyReport()
{
    if (!TMessageBox::Question("Czy na pewno wydrukować raport dobowy?", {}, Message::Icon::Warning))
        return;
    if (IFiscal* printer = Printer())
        printer->DailyReport();
}

// The dialog keeps a reference to the kind, not a copy; kCashIn has static lifetime and so
// outlives every dialog.
TfKomWplata::TfKomWplata() : CashFlowDialog(kCashIn) {}

TfKomWyplata::TfKomWyplata() : CashFlowDialog(kCashOut) {}

void CashFlowDialog::Build()
{
    SetCaption(kind_.caption);
    // Table and column names cannot be bound as SQL parameters, so arg puts them into the text,
    // while the document's id stays a bound value taken from key 0.
    Query(QString(R"frag(SELECT * FROM %1 WHERE %2 = :id)frag").arg(kind_.table, kind_.id))
        .Link("id", Key{0})
        .Id(kind_.id);
    // The printed number follows the number in the year and cannot be typed in directly. Its text
    // also depends on data_wpisu, so the date has to be set before the number. Blanking the number
    // leaves the previous text in place.
    Field("nr_w_roku").onChange = [this] {
        if (!Field("nr_w_roku").IsBlank())
            Field("numer") = kind_.text(Field("nr_w_roku").AsInt(), Field("data_wpisu").AsDate());
    };
    // Saving is routed through Save so that the claim, the printout and the write share one
    // transaction.
    datamgrMain.onApplyData = [this] { Save(); };
    // The limits are given in hundredths: FromUnits(1, 2) is 0.01 and FromUnits(99999999, 2) is
    // 999999.99, so zero and negative amounts are out of range.
    SetContent(Form{
        {"Numer w roku:", Row{Number{"nr_w_roku"}.Width(10).Required(), Spacer{}}},
        {kind_.numberCaption, Text{"numer"}.ReadOnly()},
        {"Kwota:", Row{Number{"kwota"}
                           .Decimals(2)
                           .Range(Decimal::FromUnits(1, 2), Decimal::FromUnits(99999999, 2))
                           .Width(10)
                           .Required(),
                       Spacer{}}},
        {kind_.titleCaption, Text{"tytul"}},
    });
    SetPreferredSize(460, 0);
}

void CashFlowDialog::InitNewRecord()
{
    // The clock is read once, so that the date and the year of the number series agree even when
    // the record is started around midnight on New Year's Eve.
    const QDateTime now = Now();
    dsetMain.Set({{"data_wpisu", now},
                  {"nr_drukarki", Printer() ? Printer()->GetUniqueNumber() : QString()},
                  {"nr_w_roku", kind_.next(now.date().year())}});
    // The number is already proposed, so the cursor goes to the amount, which the clerk still has
    // to enter.
    Post([this] { Focus("kwota"); });
}

void CashFlowDialog::Validate()
{
    Require("nr_w_roku", kind_.missingNumber);
    // Zero or a negative number gets the same message as an empty field.
    Refuse(Field("nr_w_roku").AsInt() < 1, "nr_w_roku", kind_.missingNumber);
    // The year is that of the document and not of the clock, since numbering restarts per year.
    // This check is only an early answer: another desk may take the number afterwards, which is
    // why Save claims it again.
    Refuse(kind_.exists(Field("data_wpisu").AsDate().year(), Field("nr_w_roku").AsInt()), "nr_w_roku",
           kind_.takenNumber);
    Require("kwota", kind_.missingAmount);
}

void CashFlowDialog::Correct()
{
    // The id is drawn only when blank, so a save repeated after a failure keeps the id of the
    // first attempt. Cash-ins and cash-outs draw from the same sequence.
    if (Field(kind_.id).IsBlank())
        Field(kind_.id) = db::NextId("komercja_seq");
}

// The printer comes first: a document is saved only once it is printed, and its number is claimed under the series'
// lock, so that two desks cannot print the same.
void CashFlowDialog::Save()
{
    datamgrMain.Atomically([this] {
        const int year = Field("data_wpisu").AsDate().year();
        // A number lost since Validate ends the save here, before the printer is touched, and the
        // error points at the field to change.
        if (!kind_.claim(year, Field("nr_w_roku").AsInt()))
            throw EValidateError(kind_.takenNumber, Field("nr_w_roku"));
        IFiscal* printer = Printer();
        if (!printer)
            throw Error("Brak zainicjowanego połączenia z urządzeniem fiskalnym.");
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        // Restores the cursor on leaving the block, also when printing or storing throws.
        const Finally restoreCursor(QGuiApplication::restoreOverrideCursor);
        // If printing throws, ApplyDataSet is not reached and the document stays unsaved.
        printer->PrintCashDocument({kind_.document, Field("numer").AsString(), Field("kwota").AsDecimal()});
        datamgrMain.ApplyDataSet(Master());
    });
}

// Reads the whole balance as one row: the sums are scalar subqueries beside an aggregate without
// GROUP BY, so a row comes back even on a day without sales. Payments are split by czy_paragon:
// receipts go to the sums per PTU rate, the rest to wplaty_usl.
void TfKomStanKasy::Build()
{
    SetCaption("Stan kasy");
    // "Today" is the server's: from its midnight to the next.
    Query(R"sql(
        SELECT current_timestamp AS data, :drukarka::text AS nr_drukarki, r.*,
               (SELECT sum(w.krotnosc * w.oplata_pac) FROM opieka_platnosci p JOIN opieka_wyk_uslugi w USING (id_platnosci)
                 WHERE NOT p.czy_paragon AND p.nr_drukarki = :drukarka
                   AND p.data_wpisu >= current_date AND p.data_wpisu < current_date + 1) AS wplaty_usl,
               (SELECT sum(kwota) FROM kom_wplaty
                 WHERE nr_drukarki = :drukarka AND data_wpisu >= current_date AND data_wpisu < current_date + 1)
                   AS wplaty_inne,
               (SELECT sum(w.krotnosc * w.oplata_pac) FROM opieka_zwroty z JOIN opieka_wyk_uslugi w USING (id_zwrotu)
                 WHERE z.nr_drukarki = :drukarka AND z.data_wpisu >= current_date AND z.data_wpisu < current_date + 1)
                   AS wyplaty_usl,
               (SELECT sum(kwota) FROM kom_wyplaty
                 WHERE nr_drukarki = :drukarka AND data_wpisu >= current_date AND data_wpisu < current_date + 1)
                   AS wyplaty_inne
          FROM (SELECT sum(w.krotnosc * w.oplata_pac) FILTER (WHERE w.stawka_ptu = 'A') AS paragony_a,
                       sum(w.krotnosc * w.oplata_pac) FILTER (WHERE w.stawka_ptu = 'B') AS paragony_b,
                       sum(w.krotnosc * w.oplata_pac) FILTER (WHERE w.stawka_ptu = 'C') AS paragony_c,
                       sum(w.krotnosc * w.oplata_pac) FILTER (WHERE w.stawka_ptu = 'D') AS paragony_d,
                       sum(w.krotnosc * w.oplata_pac) FILTER (WHERE w.stawka_ptu = 'E') AS paragony_e,
                       sum(w.krotnosc * w.oplata_pac) FILTER (WHERE w.stawka_ptu = 'F') AS paragony_f,
                       sum(w.krotnosc * w.oplata_pac) FILTER (WHERE w.stawka_ptu = 'G') AS paragony_g
                  FROM opieka_platnosci p JOIN opieka_wyk_uslugi w USING (id_platnosci)
                 WHERE p.czy_paragon AND p.nr_drukarki = :drukarka
                   AND p.data_wpisu >= current_date AND p.data_wpisu < current_date + 1) r)sql");
    dsetMain.SetParam("drukarka", Printer() ? Printer()->GetUniqueNumber() : QString());

    using Fields = std::vector<const char*>;
    // The field lists are captured by value because the label computes its text after Build has
    // returned. The fields in plus are added and those in minus subtracted: receipts of 100.00 and
    // 50.00, 30.00 paid in and 20.00 paid out give 160.00.
    const auto amount = [this](Fields plus, Fields minus = {}) {
        return Label{[this, plus, minus] {
                   Decimal sum;
                   for (const char* field : plus)
                       sum += Field(field).AsDecimal();
                   for (const char* field : minus)
                       sum -= Field(field).AsDecimal();
                   return AmountText(sum);
               }}
            .Width(12)
            // The sums stand one under another, their grosze in a column.
            .With([](QLabel& label) { label.setAlignment(Qt::AlignRight | Qt::AlignVCenter); });
    };
    // KP joins payments without a receipt to other cash-ins, and KW joins refunds to other
    // cash-outs. Receipts are not part of KP, so the balance can add both without counting a
    // payment twice.
    SetContent(Column{
        Form{{"Data i godzina:",
              Label{[this] { return FormatDateTime(Field("data").AsDateTime(), "yyyy-mm-dd hh:nn"); }}},
             {"Nr drukarki:", Label{[this] { return Field("nr_drukarki").AsString(); }}}},
        Group{"Sumy ze sprzedaży usług medycznych:", Form{{"PTU A:", amount({"paragony_a"})},
                                                          {"PTU B:", amount({"paragony_b"})},
                                                          {"PTU C:", amount({"paragony_c"})},
                                                          {"PTU D:", amount({"paragony_d"})},
                                                          {"PTU E:", amount({"paragony_e"})},
                                                          {"PTU F:", amount({"paragony_f"})},
                                                          {"PTU G:", amount({"paragony_g"})}}},
        Form{{"Suma KP:", amount({"wplaty_usl", "wplaty_inne"})},
             {"Suma KW:", amount({"wyplaty_usl", "wyplaty_inne"})},
             {"Stan kasy:", amount({"paragony_a", "paragony_b", "paragony_c", "paragony_d", "paragony_e", "paragony_f",
                                    "paragony_g", "wplaty_usl", "wplaty_inne"},
                                   {"wyplaty_usl", "wyplaty_inne"})}},
    });
}

Element TfKomStanKasy::StandardButtons()
{
    // The form only displays sums, so it offers a way out and no accept button.
    return Row{Spacer{}, Button{ActExit}.Cancels()};
}
