/*
 * Lists, edits and offers for choice the bitmaps that diag3_obraz keeps as Base64 text. The browse
 * form publishes the selected id and the dialog follows it to load one row. While that row is open
 * the bitmap exists twice, as text in the field obraz and decoded in picture_, and loading,
 * removing, cancelling and scrolling must keep the two in step, because validation looks at
 * picture_ while the field is what gets stored. The choice window shows the same rows with a
 * delayed preview and hands back the id of the chosen one.
 */
#include "dental/forms/dictionaries/graphics.h"

#include "core/activities/flow.h"
#include "core/message_box.h"
#include "data/dictionaries/registry.h"
#include "data/db.h"
#include "dental/logic/configuration.h"
#include "dictionaries/controls/words.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/outside/desktop.h"

#include <QFileInfo>
#include <QLabel>

using namespace ui;

namespace {

constexpr auto kCaption = "Obrazy dla diagramu zębowego";
constexpr auto kKinds = "QOLT&DIAG3_RODZ_OBRAZU";

QLabel& Framed(QLabel& label)
{
    label.setFrameShape(QFrame::StyledPanel);
    label.setAlignment(Qt::AlignCenter);
    label.setMinimumSize(160, 160);
    return label;
}

// Accepts a null label, as the preview pointers stay null until the layout has filled them.
// Clearing comes first so that a null picture leaves an empty frame and not the graphic shown
// before.
void ShowPicture(QLabel* label, const QImage& picture)
{
    if (!label)
        return;
    label->clear();
    if (!picture.isNull())
        label->setPixmap(QPixmap::fromImage(picture));
}

// Reads the first column alone, so a query passed through here must select the text to display
// first.
QStringList Names(const db::Result& rows)
{
    QStringList names;
    for (const db::Row& row : rows)
        names << row[0].AsString();
    return names;
}

} // namespace

void TfStomatologia_Grafiki::Build()
{
    SetCaption(kCaption);
    // The marker begins an SQL comment that runs to the end of its line, so ORDER BY has to stay
    // on the next one.
    Query(R"sql(SELECT id_obrazu, CAST(id_obrazu AS text) AS id_obrazu_txt, nazwa, rodzaj FROM diag3_obraz --WHERE_PHRASE
                 ORDER BY nazwa)sql");
    // The dialog names the same path in FollowsSelection; the two strings must stay equal for it
    // to follow the row picked here.
    Selects({"diag3_obraz/id_obrazu"});
    SetFilter(Fields{{"Rodzaj:", Combo{"rodzaj__EQ", kKinds}.AllowEmpty().OnChange([this] { ApplyFilter(); })}});
    SetContent(Grid{{"nazwa", 40, "Nazwa obrazu"}}.Proportional().WhenEmpty("Brak obrazów."));
    Post([this] { ApplyFilter(); });
}

void TfStomatologia_Grafiki_aux::Build()
{
    SetCaption(kCaption);
    Query(R"sql(SELECT id_obrazu, id_symbol, nazwa, rodzaj, obraz FROM diag3_obraz WHERE id_obrazu = :id)sql")
        .Link("id", Key{0})
        .UpdateByKey("id_obrazu");
    FollowsSelection({"diag3_obraz/id_obrazu"});
    // No dependent rows are removed with a graphic, because ActDeleteExecute refuses the deletion
    // while a symbol, definition or attribute refers to it.
    DeleteWith([] {});
    Action& load = AddAction("", [this] { LoadPicture(); })
                       .Icon("document-open")
                       .Hint("wczytaj obrazek")
                       .EnabledWhen([this] { return HasRow() || IsInserting(); });
    // Enabled by the field's content and not by the edit mode, so RemovePicture has to start the
    // edit itself when the record is merely shown.
    Action& remove = AddAction("", [this] { RemovePicture(); })
                         .Icon("edit-delete")
                         .Hint("Usuń obrazek")
                         .EnabledWhen([this] { return !Field("obraz").IsBlank(); });
    Action& save = AddAction("", [this] { SavePicture(); })
                       .Icon("document-save")
                       .Hint("Zapisz obrazek")
                       .EnabledWhen([this] { return !Field("obraz").IsBlank(); });
    SetContent(Column{
        Form{
            {"Nazwa:", Text{"nazwa"}.Required().MaxLength(100)},
            {"Rodzaj:", Combo{"rodzaj", kKinds}.Width(20)},
        },
        Row{Spacer{}, Custom<QLabel>().As(preview_).With(Framed), Spacer{}}.Stretch(),
        Row{Spacer{}, Button{load}, Button{remove}, Button{save}, Spacer{}},
    });
    datamgrMain.afterAccept = [this] { ShowStored(); };
    Master().afterScroll = [this](Dataset&) { ShowStored(); };
}

// A null or zero id counts as no graphic and gives a null image. picture_ is replaced together
// with the preview because Validate tests picture_, not the field.
void TfStomatologia_Grafiki_aux::ShowStored()
{
    picture_ = Field("id_obrazu").AsInt() != 0 ? Base64ToBitmap(Field("obraz").AsString()) : QImage();
    ShowPicture(preview_, picture_);
}

// picture_ must be emptied here: the graphic viewed before would otherwise satisfy Validate for a
// new record that has no bitmap of its own.
void TfStomatologia_Grafiki_aux::ActNewExecute()
{
    DentalDictionaryDialog::ActNewExecute();
    picture_ = {};
    ShowPicture(preview_, picture_);
    Field("nazwa").FocusControl();
}

// The base method runs first so that ShowStored decodes the field as it stands after the cancel,
// dropping a bitmap that was loaded but not saved.
void TfStomatologia_Grafiki_aux::ActCancelExecute()
{
    DentalDictionaryDialog::ActCancelExecute();
    ShowStored();
}

// The record is touched only after a file has been chosen and decoded, so closing the file window
// or picking an unreadable file neither starts an edit nor changes a field.
void TfStomatologia_Grafiki_aux::LoadPicture()
{
    if (!Editing() && !HasRow())
        return;
    const std::optional<QString> path =
        Outside<Desktop>::Get().ChooseFileToOpen({.caption = "Wskaż rysunek", .filters = "Bitmapy (*.bmp)"});
    if (!path)
        return;
    const QImage picture(*path, "BMP");
    if (picture.isNull()) {
        TMessageBox::Error("Otwarcie pliku rysunku nie powiodło się.", kCaption);
        return;
    }
    if (!Master().Editing())
        datamgrMain.EditData();
    // A blank name is filled from the file, so "Molar.BMP" gives "molar.bmp"; a name already typed
    // is kept.
    if (Field("nazwa").AsString().trimmed().isEmpty())
        Field("nazwa") = QFileInfo(*path).fileName().toLower().trimmed();
    picture_ = picture;
    Field("obraz") = BitmapToBase64(picture_);
    ShowPicture(preview_, picture_);
}

void TfStomatologia_Grafiki_aux::RemovePicture()
{
    // Image and field are both emptied. Validate then refuses to save the record until another
    // bitmap is loaded.
    picture_ = {};
    ShowPicture(preview_, picture_);
    if (!Master().Editing())
        datamgrMain.EditData();
    Field("obraz") = Variant::Null();
}

void TfStomatologia_Grafiki_aux::SavePicture()
{
    // The button is disabled for a blank field, but the method is public and so tests again.
    if (Field("obraz").IsBlank())
        return;
    const std::optional<QString> path = Outside<Desktop>::Get().ChooseFileToSave(
        {.caption = "Zapisz obraz", .path = Field("nazwa").AsString() + ".bmp", .filters = "Bitmaps (*.bmp)"});
    if (!path)
        return;
    // QImage::save reports failure through its return value, so it is turned into an exception
    // here; otherwise the user would believe the file exists.
    if (!Base64ToBitmap(Field("obraz").AsString()).save(*path, "BMP"))
        throw Error("Nie udało się zapisać pliku " + *path + ".");
}

void TfStomatologia_Grafiki_aux::Validate()
{
    // The name is compared trimmed because Correct stores it trimmed. When an existing graphic is
    // edited its own id is left out of the search, so it may keep its name.
    const QString name = Field("nazwa").AsString().trimmed();
    Refuse(name.isEmpty(), "nazwa", "Nie podano nazwy obrazu");
    Refuse(picture_.isNull() || picture_.width() == 0, "Nie wczytano obrazu");
    const bool taken =
        IsInserting()
            ? db::Exists(R"sql(SELECT 1 FROM diag3_obraz WHERE nazwa = :0)sql", name)
            : db::Exists(R"sql(SELECT 1 FROM diag3_obraz WHERE id_obrazu <> :0 AND nazwa = :1)sql", GetKeyValue(0), name);
    Refuse(taken, "nazwa", "Obraz o podanej nazwie już istnieje !");
}

// The id is drawn from the sequence for a new row alone, since other tables refer to existing ids.
// Key 0 is set to it as well, because the dialog's query finds its row by that key.
void TfStomatologia_Grafiki_aux::Correct()
{
    if (IsInserting()) {
        Field("id_obrazu") = db::NextId("stomatologia_seq");
        SetKeyValue(0, Field("id_obrazu").Value());
    }
    Field("nazwa") = Field("nazwa").AsString().trimmed();
}

// Returns true when it has shown the box, which tells the caller to stop. Each name is followed by
// a comma, so "A" and "B" end the text with "A,B,".
bool TfStomatologia_Grafiki_aux::RefusedBecauseUsed(const QString& heading, const QStringList& users)
{
    if (users.isEmpty())
        return false;
    QString text = heading;
    for (const QString& user : users)
        text += user + ",";
    TMessageBox::Error(text, kCaption);
    return true;
}

void TfStomatologia_Grafiki_aux::ActDeleteExecute()
{
    datamgrMain.OpenData();
    ConfirmDelete();
    const Variant id = Field("id_obrazu").Value();
    // The three checks are joined by ||, so the first kind of use found shows its box and the
    // later queries are not run. UNION ALL keeps repeats: a definition that uses the graphic on
    // two surfaces is named twice.
    if (RefusedBecauseUsed("Obraz nie może być usunięty gdyż jest używany w definicji następujących symboli:\r\n",
                           Names(db::Rows(R"sql(
            SELECT nazwa FROM diag3_symbol
             WHERE :0 IN (ikona, obraz_poj_id, obraz_wiel_id, obraz_poj_szcz, obraz_wiel_szcz) ORDER BY nazwa)sql",
                                          id))) ||
        RefusedBecauseUsed(
            "Obraz nie może być usunięty gdyż jest używany w definicji następujących elementów diagramu:\r\n",
            Names(db::Rows(R"sql(
            SELECT d.nazwa FROM diag3_def d WHERE :0 IN (d.kontur, d.siatka, d.maska, d.glowny, d.brak)
            UNION ALL
            SELECT d.nazwa FROM diag3_def_powlist p JOIN diag3_def d ON d.id_def = p.id_def
             WHERE :0 IN (p.kontur, p.konturszcz))sql",
                           id))) ||
        RefusedBecauseUsed("Obraz nie może być usunięty gdyż jest używany w definicji następujących atrynutów:\r\n",
                           Names(db::Rows(R"sql(
            SELECT 'Symbol: ' || s.nazwa || 'Atrybut: ' || a.kod_atrybut || '-' || a.nazwa
              FROM diag3_atr a JOIN diag3_symbol s ON s.id_symbol = a.id_symbol
             WHERE a.id_obrazu = :0 ORDER BY s.nazwa, a.kod_atrybut)sql",
                                          id))))
        return;
    datamgrMain.DeleteData();
    // Reached when none of the checks found a use. The invalidation and the caller's refresh
    // follow the deletion so that they do not read the old row again.
    resultMask |= Op::Delete;
    Slu().InvalidateTable("diag3_obraz");
    if (HasFlow())
        Flow().RefreshCaller();
}

TfStomatologia_Grafiki_Slownik::TfStomatologia_Grafiki_Slownik() : previewTimer_(*this, 200, [this] { ShowPreview(); })
{
}

void TfStomatologia_Grafiki_Slownik::Build()
{
    SetCaption(kCaption);
    // The rows carry whole bitmaps, so they are fetched as they are needed and not all at once.
    Query(R"sql(SELECT id_obrazu, nazwa, rodzaj, obraz FROM diag3_obraz --WHERE_PHRASE
                 ORDER BY upper(nazwa))sql")
        .FetchOnDemand();
    SetFilter(Fields{
        {"Nazwa:", Text{"_U_nazwa__LIKE"}.UpperCase()},
        {"Rodzaj:", Combo{"rodzaj__EQ", kKinds}.AllowEmpty().OnChange([this] { ApplyFilter(); })},
    });
    ActNew.VisibleWhen([] { return false; });
    ActEdit.VisibleWhen([] { return false; });
    ActChoice.caption = "Wybierz";
    SetContent(Split{
        Grid{{"nazwa", 40, "Nazwa"}}.Proportional().WhenEmpty("Brak obrazów.").OnActivate([this] { ActChoice.Execute(); }),
        Custom<QLabel>().As(preview_).With(Framed),
    });
    // Each move restarts the timer, so running quickly through the list does not decode every
    // bitmap passed, just the one where the selection rests.
    Master().afterScroll = [this](Dataset&) { previewTimer_.Restart(); };
}

void TfStomatologia_Grafiki_Slownik::IntActInitiateExecute()
{
    // The kind goes into the same filter that the combo edits, so the user can still empty it and
    // see graphics of other kinds.
    Filter("rodzaj__EQ") = GetKeyValue(0);
    ApplyFilter();
}

void TfStomatologia_Grafiki_Slownik::ShowPreview()
{
    previewTimer_.Stop();
    ShowPicture(preview_, HasRow() && Field("id_obrazu").AsInt() != 0 ? Base64ToBitmap(Field("obraz").AsString())
                                                                       : QImage());
}

void TfStomatologia_Grafiki_Slownik::ActChoiceExecute()
{
    if (!HasRow())
        return;
    // The result is set before the base method completes the choice. With no current row the
    // method has already returned, and nothing is chosen.
    resultValue = Field("id_obrazu").AsInt();
    TfABFDSetsDict::ActChoiceExecute();
}
