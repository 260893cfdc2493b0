/*
 * Records nursing treatments: a tab with the orders still to be realised above the treatments
 * already done, and a dialog for one treatment. Realising an order opens the dialog with the
 * order's key, from which the new record takes its kinds, its ordering doctor and its name. While
 * the user edits, the unit and the date of the treatment decide which book and number are
 * proposed; the save settles the number and, for a new record, marks the order as realised. The
 * tab then reloads and moves to the saved treatment.
 */
#include "office/forms/medical_data/treatments.h"

#include "core/message_box.h"
#include "core/rights.h"
#include "data/db.h"
#include "data/settings/setting.h"
#include "dictionaries/controls/words.h"
#include "office/forms/standard_texts/pickers.h"
#include "office/logic/medical_records.h"
#include "office/logic/referral.h"
#include "office/prints/medical_data/treatment_print.h"
#include "platform/ui/grid/grid.h"
#include "platform/values/clock.h"
#include "registers/logic/books.h"

using namespace ui;

namespace {

// Stored as the ordering institution of a treatment that realises an order; the institution's
// lookup is hidden in that case, so the user does not pick it.
constexpr auto kOwnInstitution = -1;

// Ties a flag column to the caption of its kind and to the column with the order's text for it.
// Both column names must exist in kOrder, because OrderedKinds reads them by name.
struct Kind {
    const char* flag;
    const char* name;
    const char* text;
};

// The sequence here is the sequence of the blocks in OrderedKinds. The flag czy_inny is left out
// because it has no fixed caption, only the text entered in the order.
const Kind kKinds[] = {
    {"czy_szczepienie", "szczepienie", "opis_szczepienie"},
    {"czy_podanie_leku", "podanie leku", "opis_podanie_leku"},
    {"czy_pobranie_materialu", "pobranie materiału", "opis_pobranie_materialu"},
    {"czy_opatrunek", "opatrunek", "opis_opatrunek"},
};

// The inner joins mean that an order without its nursing row or its unit gives no row at all, and
// HasOrder is then false; a missing doctor only leaves the name empty. A place code other than G
// or D gives NULL.
constexpr auto kOrder = R"sql(
    SELECT s.id_skier, s.dt_wystawienia, s.id_lekarza_kier, j.nazwa AS komorka_zlecajaca, p.czy_szczepienie,
           p.czy_podanie_leku, p.czy_pobranie_materialu, p.czy_opatrunek, p.czy_inny, p.liczba_zabiegow,
           CASE p.miejsce_zabiegu WHEN 'G' THEN 'W gabinecie' WHEN 'D' THEN 'W domu chorego' END AS miejsce_zabiegu,
           concat_ws(' ', l.nazwisko, l.imie) AS lekarz_zlecajacy,
           skier_tekst(s.id_skier, 'ZIN') AS opis_inny,
           skier_tekst(s.id_skier, 'ZLE') AS opis_podanie_leku,
           skier_tekst(s.id_skier, 'ZMA') AS opis_pobranie_materialu,
           skier_tekst(s.id_skier, 'ZOP') AS opis_opatrunek,
           skier_tekst(s.id_skier, 'ZSZ') AS opis_szczepienie
      FROM skierowanie s
      JOIN skier_pielegniarka p ON p.id_skier = s.id_skier
      JOIN jos j ON j.idk_jos = s.idk_jos_kier
      LEFT JOIN lekarz l ON l.id_lekarza = s.id_lekarza_kier
     WHERE s.id_skier = :0)sql";

/// Line breaks of an order's text would not fit the one line of the name.
QString OneLine(const QString& text)
{
    // The pair \r\n has to be replaced first, so that it becomes a single space: "a\r\nb" gives "a
    // b". Replacing \n first would leave the \r behind.
    return QString(text).replace("\r\n", " ").replace(u'\n', u' ');
}

} // namespace

QString OrderedKinds(const DataRow& order)
{
    // An order for a vaccination with the text "X" and a dressing without text gives
    // "szczepienie\r\nX\r\n\r\nopatrunek": caption and text on separate lines, an empty line
    // between blocks.
    QStringList blocks;
    for (const Kind& kind : kKinds)
        if (order[kind.flag].AsBool()) {
            const QString text = order[kind.text].AsString();
            blocks << (text.isEmpty() ? QString(kind.name) : QString(kind.name) + "\r\n" + text);
        }
    if (order["czy_inny"].AsBool())
        blocks << order["opis_inny"].AsString();
    return blocks.join("\r\n\r\n");
}

// --- The editor

void TfZabieg::Build()
{
    SetCaption("Zabieg");
    Query(R"sql(SELECT * FROM zabiegi WHERE id_zabiegu = :id)sql").Link("id", Key{0}).Id("id_zabiegu", "sysdbsequence");
    // Lets the form show the composed text through an ordinary field control, as if it were a
    // column of the order. It is added before the order is opened.
    order_.AddCalculated("rodzaj", FieldType::Memo, [](const DataRow& row) { return Variant(OrderedKinds(row)); });
    datamgrMain.onOpenData = [this] {
        // The order comes before the treatment, so that HasOrder and the order's fields are ready
        // when a new record is initialised from them.
        OpenOrder();
        datamgrMain.DoOpenData();
        // The unit's lookup takes a year as its parameter: that of the treatment's date, or the
        // current one while the date is empty. The pointer is checked because this handler is set
        // up before the control is bound to it further down.
        if (cell_)
            cell_->SetDictPar1(QString::number((Field("data_wykonania").IsNull() ? Today()
                                                                                   : Field("data_wykonania").AsDate())
                                                   .year()));
    };
    datamgrMain.onApplyData = [this] {
        datamgrMain.Atomically([this] {
            // Read before the save, since applying the data changes the row's update status. Only
            // the first save realises the order; later edits of the treatment leave the order's
            // status alone.
            const bool inserting = Master().UpdateStatus() == RowStatus::Inserted;
            datamgrMain.DoApplyData();
            if (inserting && !Field("id_skier").IsNull())
                TSkierowanie::SetStatus(Field("id_skier").AsInt(), ReferralStatus::kRealised);
        });
    };
    // NumberInBook gets the row before it is written, so a number it replaces goes into that same
    // write.
    dsetMain.provider.beforeUpdateRecord = [this](RowUpdate& row) { NumberInBook(row); };

    // Unticking the box drops the name, so no name is kept for a kind that is not set.
    Field("czy_inny").onChange = [this](::Field& other) {
        if (!other.AsBool())
            Field("nazwa").Clear();
    };
    // The date matters twice: its year filters the lookup of units and is also part of the book
    // number, so both are brought up to date.
    Field("data_wykonania").onChange = [this](::Field& date) {
        if (cell_)
            cell_->SetDictPar1(QString::number((date.IsNull() ? Today() : date.AsDate()).year()));
        UpdateBookNumber();
    };
    Field("idk_jos").onChange = [this] { UpdateBookNumber(); };

    // The group shows either the read-only data of the order or the two lookups for who ordered
    // the treatment. That is why the form can hold two "Zlecający" entries: only one of them is
    // visible at a time.
    const Condition ordered = [this] { return HasOrder(); };
    const Condition own = [this] { return !HasOrder(); };
    const Element order = Group{
        "Dane zlecenia",
        Form{
            {"Data zlecenia:", FieldText{"dt_wystawienia"}.Source(orderSource_).VisibleWhen(ordered)},
            {"Zlecający:", FieldText{"lekarz_zlecajacy"}.Source(orderSource_).VisibleWhen(ordered)},
            {"Komórka org.:", FieldText{"komorka_zlecajaca"}.Source(orderSource_).VisibleWhen(ordered)},
            {"Rodzaj zabiegu:", FieldText{"rodzaj"}.Wrapped().Source(orderSource_).VisibleWhen(ordered)},
            {"Liczba zabiegów:", FieldText{"liczba_zabiegow"}.Source(orderSource_).VisibleWhen(ordered), "Miejsce:",
             FieldText{"miejsce_zabiegu"}.Source(orderSource_).VisibleWhen(ordered)},
            {"Instytucja:", Lookup{"id_inst_zlec", "QOLT&INSTYTUCJA"}.VisibleWhen(own)},
            {"Zlecający:", Lookup{"id_lekarza_zlec", "QOLT&PERSONEL"}.VisibleWhen(own)},
        }};
    // The number and its year appear only once the chosen unit and date have led to a book.
    const Condition booked = [this] { return !Field("idk_ksiegi").IsBlank(); };
    Action& texts = AddAction("Szablony tekstów", [this] {
                        TPF_Gabinet_FunDod::PickStandardTextIntoMemo("ROZNE", *description_);
                    }).Icon("insert-text").EnabledWhen([this] { return Allows(Op::Edit); });
    const Element treatment = Group{
        "Dane zabiegu",
        Form{
            {"Data wykonania:", Date{"data_wykonania"}},
            {"Rodzaj zabiegu:", Row{Check{"czy_szczepienie", "Szczepienie"}, Check{"czy_podanie_leku", "Podanie leku"},
                                    Check{"czy_pobranie_materialu", "Pobranie materiału"},
                                    Check{"czy_opatrunek", "Opatrunek"}, Spacer()}},
            {Check{"czy_inny", "Inny:"}, Text{"nazwa"}.MaxLength(60).EnabledWhen([this] {
                 return Field("czy_inny").AsBool();
             })},
            {"Komórka org.:", Lookup{"idk_jos", "QOLT&JOS"}.As(cell_)},
            {"Realizujący:", Lookup{"id_uzytk_real", "QOLT&UZYTK^PERS"}},
            {"Przebieg zabiegu:", Suggest{"przebieg", "PRZEBIEG_ZABIEGU"}},
            {"Opis:", Row{Memo{"opis"}.Height(4).As(description_).OnKey([this](QKeyEvent& key) {
                              if (key.key() != Qt::Key_F2 || !Allows(Op::Edit))
                                  return false;
                              TPF_Gabinet_FunDod::PickStandardTextIntoMemo("ROZNE", *description_);
                              return true;
                          }).Stretch(),
                          Column{Button(texts).IconOnly(), Spacer()}}},
            {"Numer w księdze:", FieldText{"ksiega_nr"}.VisibleWhen(booked), "Rok:",
             FieldText{"ksiega_rok"}.VisibleWhen(booked)},
        }};
    SetContent(Column{order, treatment});
    SetButtons(Row{Spacer(), Button(ActAccept).Primary(),
                   Button("Wyjście", ModalResult::Cancel).Cancels()});
}

void TfZabieg::AfterAccept()
{
    Close(ModalResult::Ok);
}

void TfZabieg::IntActInitiateExecute()
{
    // Without this right the dialog falls back to viewing, whatever operations the caller allowed.
    // Allows(Op::Edit) then turns false, which also disables the text templates and the F2 key.
    if (!Rights().HasRight(Right::ChangeMedicalData)) {
        SetOperations(Op::Refresh);
        dsMain.autoEdit = false;
    }
}

void TfZabieg::OpenOrder()
{
    // Key 1 is empty for a treatment without an order; the query then finds no row, and HasOrder
    // depends on that.
    order_.Open(kOrder, GetKeyValue(1));
}

void TfZabieg::InitNewRecord()
{
    dsetMain.Set({{"id_pac", GetKeyValue(2)}, {"data_wykonania", Today()}});
    // The flags are set before the name, because the change handler of czy_inny clears nazwa when
    // that flag is off. Without an order they are set to false explicitly and not left empty.
    for (const char* flag : {"czy_szczepienie", "czy_podanie_leku", "czy_pobranie_materialu", "czy_opatrunek",
                             "czy_inny"})
        Field(flag) = HasOrder() ? order_[flag].AsBool() : false;
    if (HasOrder()) {
        // The link in id_skier is what makes the first save realise the order. The order's text is
        // put on one line before it is cut to 60 characters, the length the name field accepts, so
        // a text of 75 characters keeps its first 60.
        dsetMain.Set({{"id_skier", order_["id_skier"]},
                      {"id_inst_zlec", kOwnInstitution},
                      {"id_lekarza_zlec", order_["id_lekarza_kier"]},
                      {"nazwa", OneLine(order_["opis_inny"].AsString()).left(60)}});
    }
}

/// The number is only proposed here; the save checks it against the book again.
void TfZabieg::UpdateBookNumber()
{
    // These stay empty and zero when the unit or the date is missing, and the end of the method
    // then clears all three book fields.
    QString book;
    int year = 0;
    int number = 0;
    if (!Field("idk_jos").IsBlank() && !Field("data_wykonania").IsNull()) {
        year = Field("data_wykonania").AsDate().year();
        book = TKsiega::GetBookOfUnit(TKsiega::kProcedures, Field("idk_jos").AsString());
    }
    // The comparison is with the stored values, not with the last proposal. Say book A, year 2023,
    // number 17 is stored: moving the date to 2024 proposes the next number of A for 2024, and
    // moving it back to 2023 brings 17 back. Another book gives the next number in that book, and
    // a unit without a book gives 0.
    if (book != Field("idk_ksiegi").OldValue().AsString())
        number = book.isEmpty() ? 0 : TKsiega::GetNextNumber(book, year);
    else if (Field("ksiega_rok").OldValue().AsInt() == year)
        number = Field("ksiega_nr").OldValue().AsInt();
    else if (!book.isEmpty())
        number = TKsiega::GetNextNumber(book, year);
    // Book, year and number are set together or cleared together, so a partial entry is not left
    // in the record.
    if (!book.isEmpty() && year > 0 && number > 0)
        dsetMain.Set({{"idk_ksiegi", book}, {"ksiega_rok", year}, {"ksiega_nr", number}});
    else
        dsetMain.Set({{"idk_ksiegi", Variant()}, {"ksiega_rok", Variant()}, {"ksiega_nr", Variant()}});
}

/// Another station may have taken the proposed number meanwhile: the next free one is taken then.
void TfZabieg::NumberInBook(RowUpdate& update)
{
    Dataset& row = update.row;
    // Gives the value a field will have after the save. An unassigned new value means the field
    // was not changed, so the old one still holds; a field that was cleared on purpose counts as
    // changed and reads as empty.
    const auto now = [&](const char* field) {
        return row[field].NewValue().IsUnassigned() ? row[field].OldValue() : row[field].Value();
    };
    const QString oldBook = row["idk_ksiegi"].OldValue().AsString();
    const int oldYear = row["ksiega_rok"].OldValue().AsInt();
    const int oldNumber = row["ksiega_nr"].OldValue().AsInt();
    const QString book = now("idk_ksiegi").AsString();
    const int year = now("ksiega_rok").AsInt();
    int number = now("ksiega_nr").AsInt();
    // An edit that leaves the book entry alone must stop here; otherwise correcting just the
    // description would release the treatment's own number and look for it again.
    if (book == oldBook && year == oldYear && number == oldNumber)
        return;
    // The old number is given back before the new one is checked. A new treatment has no old
    // number and skips this, and one that moves to a unit without a book releases its number and
    // takes no other.
    if (!oldBook.isEmpty() && oldNumber > 0 && oldYear > 0)
        TKsiega::ReleaseNumber(oldBook, oldYear, oldNumber);
    if (!book.isEmpty() && number > 0 && year > 0) {
        // The check is repeated for each new candidate, as that one may be taken as well: if 12 is
        // used and the next number is 13, then 13 is tested too before it is kept. The loop ends
        // only on a free number. Mind the arguments: the check takes year, number, book, while the
        // next number takes book, year.
        while (TKsiega::IsNumberUsed(year, number, book))
            number = TKsiega::GetNextNumber(book, year);
        // Written back to the row being saved, so the stored number may differ from the one the
        // user saw in the dialog.
        row["ksiega_nr"] = number;
    }
}

void TfZabieg::Validate()
{
    Require("data_wykonania", "Brak daty wykonania.");
    const bool anyKind = Field("czy_szczepienie").AsBool() || Field("czy_podanie_leku").AsBool() ||
                         Field("czy_pobranie_materialu").AsBool() || Field("czy_opatrunek").AsBool() ||
                         Field("czy_inny").AsBool();
    Refuse(!anyKind, "czy_szczepienie", "Brak rodzaju zabiegu.");
    Refuse(Field("czy_inny").AsBool() && Field("nazwa").IsBlank(), "nazwa", "Brak nazwy zabiegu.");
    Require("idk_jos", "Brak komórki organizacyjnej.");
    // The questions below concern only treatments entered in a book; without a book, missing data
    // about who ordered or performed the treatment is accepted without asking.
    if (Field("idk_ksiegi").IsBlank())
        return;
    // With an order these two fields were filled from it and their lookups are hidden, so there is
    // nothing to ask the user about.
    if (Field("id_skier").IsNull()) {
        AskIf(Field("id_inst_zlec").IsNull(), "id_inst_zlec", "Nie określono instytucji zlecającej zabieg.\nKontynuować?");
        AskIf(Field("id_lekarza_zlec").IsNull(), "id_lekarza_zlec", "Nie określono zlecającego zabieg.\nKontynuować?");
    }
    AskIf(Field("id_uzytk_real").IsNull(), "id_uzytk_real", "Nie określono realizującego zabieg.\nKontynuować?");
}

// --- The tab

void TfDaneMedZabiegi::Build()
{
    SetCaption("Zabiegi");
    // The outer joins keep treatments that have no performer or unit recorded. The identifier as
    // the second sort key puts the later entry first among treatments of the same day.
    Query(R"sql(
        SELECT z.*, concat_ws(' ', u.nazwisko, u.imiona) AS uzytkownik, j.nazwa AS komorka
          FROM zabiegi z
          LEFT JOIN dbap_uzytkownicy u ON u.kod = z.id_uzytk_real
          LEFT JOIN jos j ON j.idk_jos = z.idk_jos
         WHERE z.id_pac = :idpac AND NOT z.czy_usuniety
         ORDER BY z.data_wykonania DESC, z.id_zabiegu DESC)sql")
        .Link("idpac", Key{0});
    // The text of the "other" kind is named nazwa, like the treatment's own column, so that
    // TreatmentKinds can read rows of both lists. Only orders with status W are selected, so one
    // that is realised or marked as not current drops out at the next reload.
    Query(orders_, R"sql(
        SELECT s.id_skier, s.dt_wystawienia, concat_ws(' ', l.nazwisko, l.imie) AS lekarz_zlecajacy,
               j.nazwa AS komorka_zlecajaca, p.czy_szczepienie, p.czy_podanie_leku, p.czy_pobranie_materialu,
               p.czy_opatrunek, p.czy_inny, t.tresc AS nazwa
          FROM skierowanie s
          JOIN skier_pielegniarka p ON p.id_skier = s.id_skier
          LEFT JOIN jos j ON j.idk_jos = s.idk_jos_kier
          LEFT JOIN lekarz l ON l.id_lekarza = s.id_lekarza_kier
          LEFT JOIN skier_teksty t ON t.id_skier = s.id_skier AND t.typ_tekstu = 'ZIN'
         WHERE s.id_pac = :idpac AND s.kod_elecz = 'SKPIE' AND s.status = 'W'
         ORDER BY s.dt_wystawienia DESC)sql")
        .Link("idpac", Key{0});
    // Neither list is edited in place: a treatment is changed in the dialog, an order only through
    // its status.
    dsMain.autoEdit = false;
    orders_.source.autoEdit = false;
    orders_.afterOpen = [this] { ordersFolded_ = orders_.IsEmpty(); };

    const auto kinds = [](const DataRow& row) { return TreatmentKinds(row); };
    const Condition anyOrder = [this] { return !orders_.IsEmpty(); };
    Action& realise = AddAction("Zrealizuj zlecony zabieg", [this] { Realise(); })
                          .Icon("dialog-ok-apply")
                          .EnabledWhen([this, anyOrder] { return Allows(Op::Edit) && anyOrder(); });
    Action& notCurrent = AddAction("Oznacz zlecenie zabiegu jako nieaktualne", [this] { MarkOrderNotCurrent(); })
                             .Icon("edit-clear")
                             .EnabledWhen([this, anyOrder] { return Allows(Op::Edit) && anyOrder(); });
    // With both keys empty the dialog starts a treatment of its own, where the user fills in who
    // ordered it.
    Action& add = AddAction("Nowy zabieg", [this] { Open({}, {}, Op::New, Op::Refresh | Op::New | Op::Edit); })
                      .Icon("list-add")
                      .EnabledWhen([this] { return Allows(Op::New); });
    // The order's key is passed for an existing treatment too, because the dialog reads the
    // order's data afresh for display.
    Action& edit = AddAction("Dane zabiegu", [this] {
                       Open(Field("id_zabiegu"), Field("id_skier"), Op::Refresh,
                            EditorOperations(Op::Refresh | Op::Edit));
                   }).Icon("document-edit").EnabledWhen([this] { return HasRow(); });
    Action& remove = AddAction("Usuń zabieg", [this] { DeleteTreatment(); })
                         .Icon("edit-delete")
                         .EnabledWhen([this] { return Allows(Op::Delete) && HasRow(); });
    Action& a5 = AddAction("Format A5", [this] { PrintA5(); })
                     .EnabledWhen([this] { return HasRow(); })
                     .CheckedWhen([this] { return defaultFormat_ == u"A5"; });
    Action& byTemplate = AddAction("Szablony wydruku", [this] { PrintByTemplate(); })
                             .EnabledWhen([this] { return HasRow(); })
                             .CheckedWhen([this] { return defaultFormat_ == u"SZAB"; });

    const Element ordered = Collapsible{
        "Zabiegi zlecone",
        Column{Row{Button(realise), Button(notCurrent), Spacer()},
               Grid{{"dt_wystawienia", 12, "Data wystawienia"},
                    Col{"rodzaj", 30, "Rodzaj"}.Text(kinds),
                    {"lekarz_zlecajacy", 24, "Wystawił"},
                    {"komorka_zlecajaca", 24, "Komórka org."}}
                   .Source(orders_)
                   .WhenEmpty("Brak zleconych zabiegów.")
                   .OnActivate(realise)
                   .Stretch()}}.Collapsed(ordersFolded_);
    const Element done = Collapsible{
        "Zabiegi wykonane",
        Column{Row{Button(add), Button(edit), Button(remove), Button("Drukuj dane zabiegu", {&a5, &byTemplate}),
                   Spacer()},
               Grid{{"data_wykonania", 12, "Data wykonania"},
                    Col{"rodzaj", 30, "Rodzaj"}.Text(kinds),
                    {"uzytkownik", 24, "Wykonał"},
                    {"komorka", 24, "Komórka org."}}
                   .WhenEmpty("Brak wykonanych zabiegów.")
                   .OnActivate(edit)
                   .Stretch(),
               Memo{"opis"}.ReadOnly().Height(3).EnabledWhen([this] { return HasRow(); })}};
    SetContent(Folds{ordered, done});
    SetPreferredSize(980, 620);
}

/// The print button marks the format that the settings make the default.
void TfDaneMedZabiegi::ApplySettings()
{
    // Build compares this value with A5 and SZAB to tick one of the print actions; any other value
    // ticks neither.
    defaultFormat_ = ReadSetting("ORGANIZACJA.ZABIEG\\DOM_FORMAT", "USX", "A5");
}

void TfDaneMedZabiegi::Open(const Variant& treatment, const Variant& order, Op start, Operations allow)
{
    // Pending changes are settled first, because the list is reloaded after the dialog.
    SaveChangesQuery(Asking::WithCancel);
    const FormResult saved =
        ShowModalEx<TfZabieg>({.keys = {treatment, order, GetPatientId()}, .start = start, .allow = allow,
                               .backdrop = Backdrop::Plain});
    // A dialog closed without a save returns no value, and the list with its current row is then
    // left as it is.
    if (saved.value.HasValue())
        RefreshAndLocate("id_zabiegu", {saved.value});
}

void TfDaneMedZabiegi::Realise()
{
    // The empty treatment key together with the order's key makes the dialog create a record and
    // fill it from the order.
    Open({}, orders_["id_skier"], Op::New, Op::Refresh | Op::New | Op::Edit);
}

void TfDaneMedZabiegi::MarkOrderNotCurrent()
{
    if (!TMessageBox::Question("Czy na pewno oznaczyć zlecenie jako nieaktualne?"))
        return;
    TSkierowanie::SetStatus(orders_["id_skier"].AsInt(), ReferralStatus::kOutdated);
    // Only the list of orders is reloaded, as the treatments already done do not depend on this
    // status.
    orders_.Refresh();
}

void TfDaneMedZabiegi::DeleteTreatment()
{
    if (!TMessageBox::Question("Czy na pewno usunąć zabieg?"))
        return;
    TZabieg::Delete(Field("id_zabiegu").AsInt());
    RefreshData();
}

void TfDaneMedZabiegi::PrintA5()
{
    // The printout gets just the treatment's identifier, so changes still pending in the tab have
    // to be dealt with before it runs.
    SaveChangesQuery(Asking::WithCancel);
    TrZabiegA5(Field("id_zabiegu").AsInt()).Execute();
}

void TfDaneMedZabiegi::PrintByTemplate()
{
    SaveChangesQuery(Asking::WithCancel);
    TMessageBox::Info("Dla tego widoku nie określono szablonów wydruku.");
}
