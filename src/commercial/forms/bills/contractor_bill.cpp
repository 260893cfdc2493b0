/*
 * Edits one contractor bill, from drafting its positions to approval, after which it is only read.
 * For a new bill the contract, year and month are the inputs: a change to one of them goes through
 * its field handler to BuildPositions, which fills the detail rows and keeps in each the ids of
 * the services behind it. Those ids later bound the issue date in Validate and are marked as
 * billed in the saving transaction that the constructor sets up. The flag quiet_ silences the
 * handlers of year, month, contract, quantity and price while the form itself fills the fields.
 */
#include "commercial/forms/bills/contractor_bill.h"

#include "commercial/forms/contractors/contractor_dictionary.h"
#include "commercial/logic/contractor_bill.h"
#include "commercial/logic/documents.h"
#include "commercial/logic/party.h"
#include "commercial/prints/contractor_bill.h"
#include "core/activities/flow.h"
#include "core/message_box.h"
#include "data/db.h"
#include "data/dictionaries/registry.h"
#include "data/settings/shared_settings.h"
#include "dictionaries/controls/words.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/markup.h"
#include "platform/values/clock.h"
#include "platform/values/format.h"
#include "platform/values/scoped.h"

#include <QKeyEvent>

using namespace ui;

namespace {

constexpr int kApprove = 1;
constexpr int kPrint = 2;

} // namespace

TfKomRachunekKontr::TfKomRachunekKontr() : invoice_(TPF_SysAdmin_FunDod::IsSettlementInvoice())
{
    SetPreferredSize(900, 620);
    // The number is claimed under the series' lock, and a new bill's services are tied to it in the same transaction:
    // a service that another desk billed meanwhile undoes the whole saving.
    datamgrMain.onApplyData = [this] {
        datamgrMain.Atomically([this] {
            // Both values are read before DoApplyData: the service ids live in the unsaved rows
            // alone, since the positions query returns NULL for uslugi.
            const bool inserting = Master().UpdateStatus() == RowStatus::Inserted;
            const QString services = inserting ? PositionServices() : QString();
            // A refused claim throws before any row is written. The bill's own id goes along with
            // the year and number, so saving an existing bill takes the same path as saving a new
            // one.
            if (!TRachunek::Claim(Field("rok").AsInt(), Field("nr_w_roku").AsInt(), Field("id_rachunku").AsInt()))
                throw Error("Rachunek o podanym numerze już istnieje.");
            datamgrMain.DoApplyData();
            if (inserting)
                TRachunekKontr::MarkBilled(services, Field("id_rachunku").AsInt());
        });
    };
    datamgrMain.onDeleteData = [this] { Delete(); };
    datamgrMain.onCancelData = [this] { Cancel(); };
}

void TfKomRachunekKontr::Build()
{
    SetCaption(invoice_ ? "Faktura" : "Rachunek");
    Query(R"sql(
        SELECT r.id_rachunku, r.nr_w_roku, r.numer, r.rok, r.miesiac, r.id_umowy_podst, r.data_wystawienia,
               r.termin_zaplaty, r.id_nabywcy, r.id_odbiorcy, r.czy_zatwierdzony, r.opis_dod, u.id_kontr
          FROM kom_rachunki r LEFT JOIN kom_umowy u ON u.id_umowy = r.id_umowy_podst
         WHERE r.id_rachunku = :id)sql")
        .Link("id", Key{0})
        .Id("id_rachunku", "rachunek_seq");
    // The condition on czy_aktualny stands in the join, not in WHERE, so a service without a
    // current contractor code keeps its row and falls back to the catalogue's code and name. Rows
    // are numbered by code and then price, so one service billed at two prices takes two
    // neighbouring numbers.
    Query(positions_, R"sql(
        SELECT p.id_pozycji, p.id_rachunku, p.id_uslugi, p.ilosc, p.cena, p.ilosc * p.cena AS wartosc,
               coalesce(kk.kod, s.kod) AS kod, coalesce(kk.nazwa, s.nazwa) AS nazwa,
               kk.kod IS NOT NULL AS czy_przekodowanie, CAST(NULL AS text) AS uslugi,
               row_number() OVER (ORDER BY coalesce(kk.kod, s.kod), p.cena) AS lp
          FROM kom_rachunek_pozycje p
          JOIN kom_rachunki r ON r.id_rachunku = p.id_rachunku
          JOIN kom_umowy u ON u.id_umowy = r.id_umowy_podst
          JOIN kom_uslugi s ON s.id_uslugi = p.id_uslugi
          LEFT JOIN kom_kontrahent_kody_uslug kk
                 ON kk.id_kontr = u.id_kontr AND kk.id_uslugi = p.id_uslugi AND kk.czy_aktualny
         WHERE p.id_rachunku = :id
         ORDER BY lp)sql")
        .Link("id", "id_rachunku", "id_rachunku")
        .Id("id_pozycji", "komercja_seq");

    dsetMain.AddCalculated("status", FieldType::String, [](const DataRow& row) {
        return row["czy_zatwierdzony"].AsBool() ? QString("Zatwierdzony") : QString("Wprowadzony");
    });
    // Numbers run within a year, so a new year brings a new number as well as new positions; an
    // emptied year empties the number too.
    Field("rok").onChange = [this] {
        if (quiet_)
            return;
        Field("nr_w_roku") = Field("rok").IsNull() ? Variant::Null() : Variant(TRachunek::NextNumber(Field("rok").AsInt()));
        BuildPositions();
    };
    Field("miesiac").onChange = [this] {
        if (!quiet_)
            BuildPositions();
    };
    // The contract's contractor becomes the buyer, and a recipient left from the previous contract
    // is dropped. With no contract the buyer becomes null as well.
    Field("id_umowy_podst").onChange = [this] {
        if (quiet_)
            return;
        Field("id_kontr") =
            db::Scalar<Variant>(R"sql(SELECT id_kontr FROM kom_umowy WHERE id_umowy = :0)sql", Field("id_umowy_podst"));
        Field("id_nabywcy") = Field("id_kontr").IsBlank() ? Variant::Null() : Field("id_kontr").Value();
        Field("id_odbiorcy").Clear();
        BuildPositions();
    };
    Field("id_nabywcy").onChange = [this] { ShowParties(); };
    Field("id_odbiorcy").onChange = [this] { ShowParties(); };
    // The party texts are not columns of the query, so they have to be fetched once the bill is
    // loaded.
    dsetMain.afterOpen = [this] {
        ShowParties();
        // An approved bill is only read.
        if (IsApproved())
            SetOperations(Op::Refresh);
    };
    for (const char* name : {"ilosc", "cena"})
        positions_[name].onChange = [this] { Recalculate(); };

    AddAction("Zatwierdź", [this] { Approve(); }).Tag(kApprove).Icon("dialog-ok").EnabledWhen([this] {
        return HasRow() && !IsEditing() && !IsApproved();
    });
    AddAction("Drukuj...", [this] { Print(); }).Tag(kPrint).Icon("document-print").EnabledWhen([this] {
        return HasRow() && !IsEditing();
    });
    ActDelete.EnabledWhen([this] { return HasRow() && !IsEditing() && !IsApproved(); });

    const auto editable = [this](const DataRow&) { return CanEdit(); };
    // Year, month and contract decide which services the bill covers, and their handlers throw
    // away the rows to build new ones. They are therefore locked once the bill is stored, while
    // the number, dates and parties are not.
    const auto notInserting = [this] { return !IsInserting(); };
    SetContent(Column{
        Row{Group{invoice_ ? "Dane faktury" : "Dane rachunku",
                  Form{
                      {invoice_ ? "Numer faktury:" : "Numer rachunku:",
                       Number{"nr_w_roku"}.Range(1, 999'999'999).Width(10)},
                      {"Rok:", Combo{"rok", "QOLT&KOM_ROK_UMOWY"}.ReadOnlyWhen(notInserting)},
                      {"Miesiąc:", Combo{"miesiac", "QOLT&MIESIACE"}.ReadOnlyWhen(notInserting)},
                      {"Nr umowy:", Lookup{"id_umowy_podst", "QOLT&KOM_UMOWY"}.ReadOnlyWhen(notInserting)},
                      {"Data wystawienia:", Date{"data_wystawienia"}},
                      {"Termin zapłaty:", Date{"termin_zaplaty"}},
                      {"Status:", Text{"status"}.ReadOnly()},
                  }}
                .Stretch(),
            Column{Party("Nabywca:", "id_nabywcy", buyer_), Party("Odbiorca:", "id_odbiorcy", recipient_)}.Stretch()},
        invoice_ ? Element(Form{{"Podst. prawna dla usług zw. z VAT:", Suggest{"opis_dod", "RACH_OPIS_DOD"}}})
                 : Element(),
        Label{[this] {
            // The warning is computed from the rows, so it covers freshly built positions and
            // loaded ones alike; an empty text stands for no warning.
            if (!LacksRecoding())
                return QString();
            return QString(invoice_ ? "Uwaga: brak przekodowania dla co najmniej jednej pozycji na fakturze.  Dla "
                                      "pozycji tych użyte zostaną kody i nazwy z katalogu usług."
                                    : "Uwaga: brak przekodowania dla co najmniej jednej pozycji na rachunku.  Dla "
                                      "pozycji tych użyte zostaną kody i nazwy z katalogu usług.");
        }},
        Fields{{invoice_ ? "Pozycje faktury" : "Pozycje rachunku",
                Grid{{"lp", 4, "Lp."},
                     Col{"kod", 12, "Kod usługi"}.Footer("Razem:"),
                     {"nazwa", 34, "Nazwa usługi"},
                     Col{"ilosc", 7, "Ilość"}.Editable(editable).Editor(Number{"ilosc"}.Range(1, 9999)),
                     Col{"cena", 11, "Cena"}.Money().Editable(editable).Editor(Number{"cena"}.Decimals(2)),
                     Col{"wartosc", 12, "Wartość"}.Money().Sum()}
                    .Source(positions_)
                    .Named("pozycje")
                    .WhenEmpty(invoice_ ? "Brak pozycji na fakturze." : "Brak pozycji na rachunku.")
                    .Stretch()}},
    });
}

// Builds one party's box and hands its memo back through the text parameter, which is how
// ShowParties reaches it later. The field name tells the two parties apart and is copied into the
// actions, which run long after this call has returned.
Element TfKomRachunekKontr::Party(const QString& caption, const QString& field, MemoEdit*& text)
{
    const bool buyer = field == "id_nabywcy";
    Action& choose = AddAction(". . .", [this, field] { Choose(field); })
                         .Hint(buyer ? "Wybierz nabywcę..." : "Wybierz odbiorcę...")
                         .EnabledWhen([this] { return CanEdit(); });
    Action& clear = AddAction(buyer ? "Usuń nabywcę" : "Usuń odbiorcę", [this, field] { Field(field).Clear(); })
                        .Icon("edit-clear")
                        .EnabledWhen([this, field] { return CanEdit() && !Field(field).IsBlank(); });
    // Any other key fails the first test, so the choice is not executed and the key is reported as
    // not handled.
    const auto chooseOnF2 = [&choose](QKeyEvent& key) { return key.key() == Qt::Key_F2 && choose.Execute(); };
    return Group{caption, Row{Memo{}.As(text).Named(buyer ? "nabywca" : "odbiorca").Height(5).ReadOnly().OnKey(
                                  chooseOnF2),
                              Column{Button{choose}, Button{clear}, Spacer{}}}};
}

QString TfKomRachunekKontr::GetFormTitle()
{
    if (IsInserting())
        return invoice_ ? "Nowa faktura" : "Nowy rachunek";
    return (invoice_ ? "Faktura nr <B>" : "Rachunek nr <B>") + EscapeMarkup(Field("numer").AsString()) + "</B>";
}

void TfKomRachunekKontr::InitNewRecord()
{
    {
        // Quiet ends with this block, before the contract is set, so that the contract's handler
        // still runs. Without it, setting the year and then the month would each build the
        // positions.
        const ScopedValue<bool> quiet(quiet_, true);
        Master().Set({{"czy_zatwierdzony", false}, {"rok", Today().year()}, {"miesiac", Today().month()}});
    }
    // A contract given builds the positions as one chosen by hand does, once.
    if (GetKeyValue(1).HasValue())
        Field("id_umowy_podst") = GetKeyValue(1);
    else
        BuildPositions();
    // The year's handler was silenced above, so the number it would have given is fetched here.
    Field("nr_w_roku") = TRachunek::NextNumber(Field("rok").AsInt());
}

// Replaces all positions with those the logic layer collects for the contract and month.
// Quantities and prices typed by hand are lost with the old rows.
void TfKomRachunekKontr::BuildPositions()
{
    // Emptying comes before the check, so that clearing the contract, year or month leaves no
    // positions from the earlier choice.
    positions_.EmptyDataset();
    if (Field("id_umowy_podst").IsBlank() || Field("rok").IsBlank() || Field("miesiac").IsBlank())
        return;
    const ScopedValue<bool> quiet(quiet_, true);
    // The value is computed here because Recalculate is silenced: 3 services at 120.50 give
    // 361.50. The row number is taken before the row is added, so the first one gets 0 + 1 = 1.
    for (const ContractorBillPosition& position : TRachunekKontr::BuildPositions(
             Field("id_umowy_podst").AsInt(), Field("rok").AsInt(), Field("miesiac").AsInt()))
        positions_.AppendRow({{"id_uslugi", position.serviceId},
                              {"kod", position.code},
                              {"nazwa", position.name},
                              {"czy_przekodowanie", position.recoded},
                              {"cena", position.price},
                              {"ilosc", position.quantity},
                              {"wartosc", Decimal(position.quantity) * position.price},
                              {"uslugi", position.services},
                              {"lp", positions_.RecordCount() + 1}});
    positions_.First();
}

void TfKomRachunekKontr::Recalculate()
{
    if (quiet_ || positions_.IsEmpty())
        return;
    const ScopedValue<bool> quiet(quiet_, true);
    // A missing quantity or price leaves the value empty instead of zero, so an unfinished row
    // does not look like a free one. With both present, 2 at 45.00 give 90.00.
    if (positions_["ilosc"].IsNull() || positions_["cena"].IsNull())
        positions_["wartosc"].Clear();
    else
        positions_["wartosc"] = Decimal(positions_["ilosc"].AsInt()) * positions_["cena"].AsDecimal();
}

// Rows are read by index, so the grid's current row stays where the user left it while the warning
// is worked out.
bool TfKomRachunekKontr::LacksRecoding() const
{
    for (int index = 0; index < positions_.RowCount(); ++index)
        if (!positions_.RowAt(index)["czy_przekodowanie"].AsBool())
            return true;
    return false;
}

// Each row already holds a comma-separated list, so joining the rows gives one flat list: "4,7"
// and "12" become "4,7,12". Rows loaded from the database carry no ids, and a stored bill
// therefore yields an empty text.
QString TfKomRachunekKontr::PositionServices() const
{
    QStringList services;
    for (int index = 0; index < positions_.RowCount(); ++index)
        if (const QString ids = positions_.RowAt(index)["uslugi"].AsString(); !ids.isEmpty())
            services << ids;
    return services.join(',');
}

void TfKomRachunekKontr::ShowParties()
{
    // The memos are null until Party has built them, and the dataset's handlers may call this
    // earlier.
    if (buyer_)
        buyer_->ShowValue(Party::Contractor(Field("id_nabywcy").AsInt()).BuyerText());
    if (recipient_)
        recipient_->ShowValue(Party::Contractor(Field("id_odbiorcy").AsInt()).BuyerText());
}

void TfKomRachunekKontr::Choose(const QString& field)
{
    // A cancelled choice leaves the party as it was. The code of the chosen dictionary item serves
    // as the contractor's id, and assigning it redraws the memo through the field's handler.
    if (const auto contractor = Slu().ChooseItem(kContractors))
        Field(field) = contractor->code;
}

void TfKomRachunekKontr::Validate()
{
    Require("nr_w_roku", "Brak numeru rachunku.");
    Refuse(TRachunekPac::NumberExists(Field("rok").AsInt(), Field("nr_w_roku").AsInt(), Field("id_rachunku").AsInt()),
           "nr_w_roku", "Rachunek o podanym numerze już istnieje.");
    Require("rok", "Brak roku.");
    Require("miesiac", "Brak miesiąca.");
    Require("id_umowy_podst", "Brak numeru umowy.");
    Require("data_wystawienia", "Brak daty wystawienia.");
    // A new bill is dated by the very services that its saving marks.
    const QDate latest = IsInserting() ? TRachunekKontr::LatestVisitStart(PositionServices())
                                       : TRachunekKontr::LatestVisitStartOfBill(Field("id_rachunku").AsInt());
    // A bill without a known visit has no lower limit. The day of the latest visit itself is
    // accepted: with a visit on the 14th, the 14th passes and the 13th is refused.
    Refuse(latest.isValid() && Field("data_wystawienia").AsDate() < latest, "data_wystawienia",
           QString("Data wystawienia nie może być wcześniejsza niż %1.").arg(FormatDate(latest)));
    Require("termin_zaplaty", "Brak terminu zapłaty.");
    // Payment on the day of issue is allowed.
    Refuse(Field("termin_zaplaty").AsDate() < Field("data_wystawienia").AsDate(), "termin_zaplaty",
           "Termin zapłaty nie może być wcześniejszy niż data wystawienia.");
    // One party is enough, and the message is attached to the buyer's memo by its name, as the
    // memo is not bound to a field.
    Refuse(Field("id_nabywcy").IsBlank() && Field("id_odbiorcy").IsBlank(), "nabywca", "Brak nabywcy lub odbiorcy.");
    Refuse(positions_.IsEmpty(), "pozycje", "Brak pozycji na rachunku.");
    // The loop moves the dataset's own cursor, so a refused price belongs to the row that is then
    // current in the grid.
    for (positions_.First(); !positions_.Eof(); positions_.Next()) {
        Refuse(positions_["cena"].IsNull(), positions_["cena"], "Brak ceny.");
        Refuse(positions_["cena"].AsDecimal() <= Decimal(), positions_["cena"], "Cena musi być dodatnia.");
    }
    // The question comes last, after the checks that need no answer. For a stored bill the first
    // condition already fails, so neither the lookup nor the question is made.
    if (IsInserting() &&
        TRachunekKontr::Exists(Field("id_umowy_podst").AsInt(), Field("rok").AsInt(), Field("miesiac").AsInt()) &&
        !TMessageBox::Question("W systemie istnieje już rachunek dla podanej umowy, roku i miesiąca.\r\n\r\nKontynuować?"))
        throw Abort();
}

void TfKomRachunekKontr::Correct()
{
    // The printed number is rebuilt from its parts, so a changed nr_w_roku does not leave the old
    // text behind.
    Field("numer") = TRachunek::NumberText(Field("nr_w_roku").AsInt(), Field("rok").AsInt(), Field("miesiac").AsInt());
}

void TfKomRachunekKontr::AfterAccept()
{
    resultValue = Field("id_rachunku");
    if (IsApproved())
        SetOperations(Op::Refresh);
}

/// After opening, saving or cancelling the clerk goes on from the number; an edit that typing has started keeps the
/// focus where the typing is.
void TfKomRachunekKontr::datamgrMainModeChanged()
{
    TfABFDSetsDlg::datamgrMainModeChanged();
    if (GetFormMode() != TFormMode::fmodeEdit)
        Post([this] { Focus("nr_w_roku"); });
}

// Approval is an ordinary edit of one flag, saved through AcceptData. It thus passes through the
// same claim and transaction as other savings, and AfterAccept then narrows the form to reading.
void TfKomRachunekKontr::Approve()
{
    if (!TMessageBox::Question(
            "Po zatwierdzeniu rachunku nie będzie możliwa jego modyfikacja ani usunięcie.\r\n\r\nKontynuować?"))
        return;
    Master().Edit();
    Field("czy_zatwierdzony") = true;
    try {
        datamgrMain.AcceptData();
    } catch (...) {
        // IsApproved reads this very field, so after a failed saving a flag left set would lock
        // the bill on screen although it is not approved. The field is touched only while the row
        // is still being edited.
        if (Master().Editing())
            Field("czy_zatwierdzony") = false;
        throw;
    }
}

void TfKomRachunekKontr::Print()
{
    // The print is made from the stored bill by its id; the action is disabled during editing, so
    // unsaved changes cannot be missing from the paper unnoticed.
    PrintContractorBill(Field("id_rachunku").AsInt());
}

void TfKomRachunekKontr::Delete()
{
    // The action's own check sees the state as loaded, and another desk may have changed it since.
    // A refusal throws, which keeps the form open and its result untouched.
    if (!TRachunekKontr::Delete(Field("id_rachunku").AsInt()))
        throw Error("Rachunek został w międzyczasie zatwierdzony lub usunięty.");
    resultValue = Variant::Null();
    Flow().FinishActivity();
}

/// A new bill that was never saved has nothing left to show.
void TfKomRachunekKontr::Cancel()
{
    // This is read before the cancelling, which ends the inserting state it asks about.
    const bool unsaved = IsInserting() && !GetKeyValue(0).HasValue();
    datamgrMain.DoCancelData();
    if (unsaved)
        Flow().FinishActivity();
}
