/*
 * Lets the doctor write the recommendations of a visit and the date of the next one, beside
 * read-only summaries of the drugs and referrals given. The summaries are loaded each time the
 * data is opened, and the labels read them from the form's members. Saving writes the changed
 * fields to the results of the visit and copies the text to the pregnancy card. Printing saves
 * pending changes first and leaves the dialog open, while an ordinary accept closes it.
 */
#include "office/forms/recommendations/recommendations_dialog.h"

#include "core/message_box.h"
#include "data/db.h"
#include "data/settings/setting.h"
#include "data/table_row.h"
#include "dictionaries/controls/words.h"
#include "office/forms/standard_texts/pickers.h"
#include "office/prints/recommendations.h"
#include "platform/ui/leaving.h"
#include "platform/ui/markup.h"

using namespace ui;

void TfZalecenia::Build()
{
    SetCaption("Zalecenia");
    SetPreferredSize(720, 560);
    Query(R"sql(
        SELECT o.id_opi, w.zalecenia, w.data_nast_wizyty
          FROM opieka o LEFT JOIN wyniki_wizyta w ON w.id_opi = o.id_opi
         WHERE o.id_opi = :id)sql")
        .Link("id", Key{0});
    // The visit may have no results yet: the first recommendation makes the row. Only what the doctor changed is
    // written, and refused when another desk changed it meanwhile. The pregnancy card keeps the same.
    conflictKeepsTyping = true;
    dsetMain.provider.beforeUpdateRecord = [](RowUpdate& update) {
        // The query joins two tables, so the writing is done here by hand and the update is
        // reported as already applied. A deletion writes nothing.
        update.applied = true;
        if (update.kind == UpdateKind::Delete)
            return;
        SaveChangedFields(update, "wyniki_wizyta", "id_opi", {"zalecenia", "data_nast_wizyty"}, true);
        // For a visit without an entry in the pregnancy card this UPDATE matches no row and
        // changes nothing.
        if (update["zalecenia"].IsChanged())
            db::Execute(R"sql(UPDATE karta_ciazy_wpis SET zalecenia = :1 WHERE id_opi = :0)sql",
                        update["id_opi"].Value(), update["zalecenia"].Value());
    };
    datamgrMain.onOpenData = [this] {
        // This handler takes the place of the default opening, so it has to call that itself
        // before loading the summaries.
        datamgrMain.DoOpenData();
        const RecommendationTexts texts = RecommendationTexts::Load(GetKeyValue(0).AsInt());
        drugs_ = texts.drugs;
        referrals_ = texts.referrals;
    };

    const auto summary = [](const QString* text) {
        // The label keeps a pointer to the member, so it shows the text loaded after the form was
        // built. Escaping must come before the line breaks are replaced, or the <BR> tags would be
        // escaped as well.
        return Label{[text] { return text->isEmpty() ? QString("brak") : EscapeMarkup(*text).replace("\r\n", "<BR>"); }}
            .Wrapped();
    };
    // The setting only marks one item of the print menu as the default: with "REC", which also
    // serves when nothing is set, "Format recepty" gets the suffix.
    const QString format = ReadSetting("ORGANIZACJA.ZALECENIA\\DOM_FORMAT", "USX", "REC");
    const auto item = [&](const char* caption, int id, const char* code) -> Action* {
        return &AddAction(format == code ? QString(caption) + " (domyślny)" : QString(caption),
                          [this, id] { PrintItem(id); });
    };
    SetContent(Column{
        Group{"Przepisane leki:", Scroll{summary(&drugs_)}}.Stretch(2),
        Group{"Wydane skierowania / druki:", Scroll{summary(&referrals_)}}.Stretch(1),
        Fields{
            {"Dodatkowe:", Memo{"zalecenia"}.Lines(5).OnKey([this](QKeyEvent& key) {
                 if (key.key() != Qt::Key_F2 || !Allows(Op::Edit))
                     return false;
                 PickText();
                 return true;
             })},
            {"Termin następnej wizyty:", Row{Date{"data_nast_wizyty"}, Time{"data_nast_wizyty"}, Spacer{}}},
        },
    });
    SetButtons(Row{
        Button{AddAction("Szablony zaleceń", [this] { PickText(); }).Icon("view-list-text").VisibleWhen([this] {
            return Allows(Op::Edit);
        })},
        Button{"Drukuj...",
               {item("Format A5", kA5, "A5"), item("Format recepty", kPrescriptionSize, "REC"),
                item("Szablony wydruku", kTemplates, "SZAB")}}
            .Icon("document-print"),
        Spacer{},
        Button{ActAccept}.Default().VisibleWhen([this] { return Allows(Op::Edit); }),
        Button{"Wyjście", ModalResult::Cancel}.Cancels(),
    });
}

void TfZalecenia::IntActInitiateExecute()
{
    // Without the right to edit, typing does not start a change of the record.
    if (!Allows(Op::Edit))
        dsMain.autoEdit = false;
}

void TfZalecenia::PickText()
{
    // Text still being typed has to reach the field first, otherwise the template would be
    // appended to the older text. The record goes into editing only after a template was picked,
    // so cancelling the choice changes nothing.
    FlushFocusedEditor(this);
    if (const auto text = TPF_Gabinet_FunDod::PickStandardText("ROZNE")) {
        const QString current = Field("zalecenia").AsString();
        dsetMain.Edit();
        Field("zalecenia") = current.isEmpty() ? *text : current + "\r\n" + *text;
    }
}

void TfZalecenia::PrintItem(int item)
{
    FlushFocusedEditor(this);
    // The printouts receive nothing but the visit's id, so what is on the screen must be saved
    // before they run.
    if (IsModified()) {
        printing_ = true;
        // The destructor resets the flag even if saving throws. Left set, it would keep the next
        // ordinary accept from closing the dialog.
        struct Done {
            bool& flag;
            ~Done() { flag = false; }
        } done{printing_};
        datamgrMain.AcceptData();
    }
    const int visit = GetKeyValue(0).AsInt();
    if (item == kTemplates)
        return TMessageBox::Info("Widok danych nie ma szablonów wydruku.");
    if (item == kPrescriptionSize)
        TrZaleceniaRec(visit).Execute();
    else
        TrZaleceniaA5(visit).Execute();
}

void TfZalecenia::AfterAccept()
{
    // Set after every save, so the result is there even if the last save came from printing.
    resultValue = GetKeyValue(0);
    // Printing saves first and stays.
    if (!printing_)
        Close(ModalResult::Ok);
}
