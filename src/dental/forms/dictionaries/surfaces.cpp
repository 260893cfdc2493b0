/*
 * Maintains the surfaces in diag3_pow_msk, each with a mask colour, and their codes per placement
 * in diag3_def_pow. The dialog edits the surface as its master row and the codes as detail rows
 * linked by pow. Validate checks the codes with CodeError, and WriteCodes then sends each changed
 * row to the database with its own SQL. Picking a colour or typing a code can begin from a record
 * that is merely shown, given the right to edit.
 */
#include "dental/forms/dictionaries/surfaces.h"

#include "core/message_box.h"
#include "data/db.h"
#include "dental/logic/configuration.h"
#include "dictionaries/controls/words.h"
#include "platform/ui/grid/grid.h"

using namespace ui;

namespace {

constexpr auto kCaption = "Definicja powierzchni";
const QColor kCodeBackground = ColourFromStored(14463120);

} // namespace

void TfStomatologia_Powierzchnie::Build()
{
    SetCaption("Definicja kolorów powierzchni maski");
    Query(R"sql(SELECT pow, nazwa, kolor FROM diag3_pow_msk --WHERE_PHRASE
                 ORDER BY pow)sql");
    Selects({"diag3_pow_msk/pow"});
    // The colour column returns empty text so that the stored number stays hidden and the cell
    // speaks through its style.
    SetContent(Grid{
        {"nazwa", 30, "Powierzchnia"},
        GridColumn{"kolor", 10, "Kolor"}.Text([](const DataRow&) { return QString(); }).Style([](const DataRow& row) {
            return StoredColourStyle(row, "kolor");
        }),
    }
                   .Proportional()
                   .WhenEmpty("Brak powierzchni."));
}

TfStomatologia_Powierzchnie_aux::TfStomatologia_Powierzchnie_aux()
    : DentalDictionaryDialog("diag3_pow_msk", "pow"), colour_([this](const QColor& chosen) {
          // A colour can be picked while the record is merely shown, so the edit is started before
          // the field is assigned.
          if (!Master().Editing())
              datamgrMain.EditData();
          Field("kolor") = StoredFromColour(chosen);
      })
{
}

// Lengths are taken after trimming. An empty code, "M" and "M1" pass; "MO" fails because its
// second character is not a digit, and "M12" because it is too long. The first character may be
// anything.
QString TfStomatologia_Powierzchnie_aux::CodeError(const QString& code)
{
    const QString trimmed = code.trimmed();
    if (trimmed.size() > 2)
        return "Oznaczenie kodu wyświetlanego nie być dłuższe niż 2 znaki";
    if (trimmed.size() == 2 && !trimmed.at(1).isDigit())
        return "Drugi znak kodu wyświetlanego musi być cyfrą";
    return {};
}

void TfStomatologia_Powierzchnie_aux::Build()
{
    SetCaption("Definicja powierzchni");
    Query(R"sql(SELECT pow, nazwa, kolor FROM diag3_pow_msk WHERE pow = :pow)sql")
        .Link("pow", Key{0})
        .UpdateByKey("pow");
    Query(codes_, R"sql(SELECT pow, umiejscowienie, kodrozl, kodwysw FROM diag3_def_pow
                         WHERE pow = :pow ORDER BY umiejscowienie)sql")
        .Link("pow", "pow");
    FollowsSelection({"diag3_pow_msk/pow"});
    codes_.provider.beforeUpdateRecord = [this](RowUpdate& update) { WriteCodes(update); };
    // The codes go with their surface, or rows of diag3_def_pow would remain for a surface that no
    // longer exists.
    DeleteWith([this] { db::Execute(R"sql(DELETE FROM diag3_def_pow WHERE pow = :0)sql", Field("pow")); });
    // True also for a record that is merely shown when the user may edit it, so the grid and the
    // colour choice are usable before an edit has begun.
    const auto editing = [this] { return Editing() || (HasRow() && Allows(Op::Edit)); };
    SetContent(Tabs{
        {"&1. Dane powierzchni",
         Form{
             {"Kod:", Text{"pow"}.Required().MaxLength(5).Width(8)},
             {"Nazwa:", Text{"nazwa"}.Required().MaxLength(100)},
             {"Kolor:", colour_.Layout(editing)},
         }},
        {"&2. Oznaczenia",
         Grid{
             {"umiejscowienie", 14, "Umiejscowienie"},
             GridColumn{"kodrozl", 16, "Kod rozliczeniowy"}.Editable().Style(
                 [](const DataRow&) { return CellStyle{.background = kCodeBackground}; }),
             GridColumn{"kodwysw", 16, "Kod wyświetlany"}.Editable().Style(
                 [](const DataRow&) { return CellStyle{.background = kCodeBackground}; }),
         }
             .Source(codes_)
             .ReadOnlyWhen([editing] { return !editing(); })},
    });
    Master().afterOpen = [this](Dataset&) { colour_.ShowStored(Field("kolor").Value()); };
    Master().afterScroll = [this](Dataset&) { colour_.ShowStored(Field("kolor").Value()); };
}

// Both codes of each detail row are checked. An empty one passes, which matters because clearing
// the settlement code is how a row is removed in WriteCodes.
void TfStomatologia_Powierzchnie_aux::Validate()
{
    datamgrMain.ForEachRecord(codes_, [&](Dataset& row) {
        for (const char* field : {"kodrozl", "kodwysw"}) {
            const QString error = CodeError(row[field].AsString());
            Refuse(!error.isEmpty(), row[field], error);
        }
    });
}

void TfStomatologia_Powierzchnie_aux::ActNewExecute()
{
    DentalDictionaryDialog::ActNewExecute();
    // A new surface starts from white and not from the colour of the one shown before.
    colour_.Show(Qt::white);
    Field("pow").FocusControl();
}

// Writes one detail row by hand; applied is set so that the provider does not write it too. A
// modified row whose settlement code is blank is deleted, even if it still has a display code. Old
// key values find the row to change, while an inserted row takes its surface from key 0.
void TfStomatologia_Powierzchnie_aux::WriteCodes(RowUpdate& delta)
{
    const UpdateKind kind = delta.kind;
    delta.applied = true;
    try {
        if (kind == UpdateKind::Modify) {
            if (delta["kodrozl"].AsString().trimmed().isEmpty())
                db::Execute(R"sql(DELETE FROM diag3_def_pow WHERE pow = :0 AND umiejscowienie = :1)sql",
                            delta["pow"].OldValue(), delta["umiejscowienie"].OldValue());
            else
                db::Execute(R"sql(UPDATE diag3_def_pow SET kodrozl = :0, kodwysw = :1
                                   WHERE pow = :2 AND umiejscowienie = :3)sql",
                            delta["kodrozl"], delta["kodwysw"], delta["pow"].OldValue(),
                            delta["umiejscowienie"].OldValue());
        } else if (kind == UpdateKind::Insert) {
            db::Execute(
                R"sql(INSERT INTO diag3_def_pow (pow, umiejscowienie, kodrozl, kodwysw) VALUES (:0, :1, :2, :3))sql",
                GetKeyValue(0), delta["umiejscowienie"], delta["kodrozl"], delta["kodwysw"]);
        }
    } catch (const std::exception& error) {
        TMessageBox::Error(QString("Błąd: ") + error.what(), kCaption);
        // Rethrown after the box so that the caller learns of the failure; applied is already
        // true, and without the exception the row would pass for written.
        throw;
    }
}
