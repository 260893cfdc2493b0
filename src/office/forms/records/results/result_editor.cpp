/*
 * Edits one result together with its attachments, a detail dataset shown as a strip of pictures. A
 * kind calls BuildResult with its own query and controls, which also sets the handlers for
 * loading, writing and changing rows. Item i of the strip must stay row i of the dataset, so
 * opening the dataset reloads the strip, and each row added or deleted here is followed by the
 * matching call to the strip. On accept, the rows are written and AfterApply runs as one atomic
 * step.
 */
#include "office/forms/records/results/result_editor.h"

#include "office/forms/records/results/scanning.h"

#include "core/app_context.h"
#include "core/message_box.h"
#include "dictionaries/controls/words.h"
#include "office/forms/standard_texts/pickers.h"
#include "forms/controls/thumbnail_strip.h"
#include "platform/values/clock.h"
#include "platform/values/format.h"

#include <QTabWidget>

using namespace ui;

TfWynikBadaniaBase::TfWynikBadaniaBase()
    : actDodajZalacznik(AddAction("Dodaj załącznik...", [this] {
          if (const auto file = TZalacznik::PickAttachmentFile())
              AddAttachment(*file);
      })),
      actSkanujZalacznik(AddAction("Skanuj załącznik...", [this] {
          if (const auto scan = TZalacznik::ScanAttachment())
              AddAttachment(*scan);
      })),
      actUsunZalacznik(AddAction("Usuń załącznik", [this] { DeleteAttachment(); })),
      actZapiszZalacznik(AddAction("Zapisz załącznik...", [this] { strip_.SaveCurrent(); })),
      actOtworzZalacznik(AddAction("Otwórz załącznik", [this] { strip_.OpenCurrent(); })),
      actSzablonyTekstow(AddAction("Szablony tekstów", [this] {
          TPF_Gabinet_FunDod::PickStandardTextIntoMemo(GetTextCategory(), *description_);
      })),
      actSzablonyTekstowZalacznika(AddAction("Szablony tekstów", [this] {
          TPF_Gabinet_FunDod::PickStandardTextIntoMemo(GetTextCategory(), *attachmentDescription_);
      }))
{
    // The right to create is enough only while the record is being inserted; an existing result
    // needs the right to edit.
    const auto changing = [this] { return Allows(Op::Edit) || (IsInserting() && Allows(Op::New)); };
    actDodajZalacznik.Icon("list-add").EnabledWhen(changing);
    actSkanujZalacznik.Icon("scanner").EnabledWhen(changing);
    // Removing an attachment also needs the user to be the one who entered it, while saving and
    // opening it need only that there is one.
    actUsunZalacznik.Icon("list-remove").EnabledWhen([this, changing] { return changing() && OwnsCurrentAttachment(); });
    actZapiszZalacznik.Icon("document-save-as").EnabledWhen([this] { return HasAttachments(); });
    actOtworzZalacznik.Icon("document-open").EnabledWhen([this] { return HasAttachments(); });
    actSzablonyTekstow.Icon("insert-text").EnabledWhen(changing);
    actSzablonyTekstowZalacznika.Icon("insert-text").EnabledWhen(
        [this, changing] { return changing() && OwnsCurrentAttachment(); });
}

Variant TfWynikBadaniaBase::GetReferralKey() const
{
    // A key of 0 means no referral just as null does, so callers have one case to test.
    const Variant referral = GetKeyValue(2);
    return referral.HasValue() && referral.AsInt() != 0 ? referral : Variant{};
}

void TfWynikBadaniaBase::BuildResult(const QString& sql, const Element& controls)
{
    Query(sql).Link("idwyniku", Key{0}).Id(GetResultIdField(), "sysdbsequence");
    // The kind may name its own key field, but wyniki_zalaczniki keeps that value in id_wyniku for
    // every kind.
    Query(attachments_, R"sql(
        SELECT data_wpisu, id_uzytk_wpis, id_wyniku, id_zalacznika, nazwa, opis, rodzaj, sciezka, typ_elecz, zawartosc
          FROM wyniki_zalaczniki
         WHERE id_wyniku = :idwyniku
         ORDER BY data_wpisu DESC, id_zalacznika)sql")
        .Link("idwyniku", GetResultIdField(), "id_wyniku")
        .Id("id_zalacznika", "sysdbsequence");
    attachments_.afterOpen = [this] { strip_.Load(); };
    datamgrMain.refreshAfterAccept = false;
    datamgrMain.onApplyData = [this] {
        // Read before the rows are written, because afterwards the row need no longer count as
        // inserted.
        const bool inserted = Master().UpdateStatus() == RowStatus::Inserted;
        datamgrMain.Atomically([&] {
            datamgrMain.DoApplyData();
            AfterApply(inserted);
        });
    };
    ActAccept.caption = "Zatwierdź";
    ActExit.caption = "Wyjście";

    // Makes a key handler that lets F2 do what the button beside the memo does. The handler keeps
    // a reference to the action itself, so it outlives this local function object.
    const auto F2 = [](Action& action) {
        return [&action](QKeyEvent& key) {
            if (key.key() != Qt::Key_F2)
                return false;
            action.Execute();
            return true;
        };
    };
    const Element description = Row{
        Memo{"opis"}.As(description_).OnKey(F2(actSzablonyTekstow)).Stretch(),
        Column{Button{actSzablonyTekstow}.IconOnly(), Spacer{}},
    };
    // The description of someone else's attachment can be read but not changed; without
    // attachments the memo is disabled.
    const Element attachmentsPage = Column{
        Row{strip_.View(),
            Column{Button{actDodajZalacznik}.IconOnly(), Button{actSkanujZalacznik}.IconOnly(),
                   Button{actUsunZalacznik}.IconOnly(), Button{actZapiszZalacznik}.IconOnly(), Spacer{}}},
        Row{Memo{"opis"}
                .Source(attachments_.source)
                .As(attachmentDescription_)
                .OnKey(F2(actSzablonyTekstowZalacznika))
                .EnabledWhen([this] { return HasAttachments(); })
                .ReadOnlyWhen([this] { return !OwnsCurrentAttachment(); })
                .Lines(3)
                .Stretch(),
            Column{Button{actSzablonyTekstowZalacznika}.IconOnly(), Spacer{}}},
    };
    SetContent(Column{controls, Tabs{Page{"Opis", description}, Page{"Załączniki", attachmentsPage}}.As(pages_).Stretch()});
    // Set for insert, edit and delete alike, so that SlaveAutoEdit runs before an attachment
    // changes in whichever way.
    attachments_.beforeInsert = [this] { SlaveAutoEdit(); };
    attachments_.beforeEdit = [this] { SlaveAutoEdit(); };
    attachments_.beforeDelete = [this] { SlaveAutoEdit(); };
}

void TfWynikBadaniaBase::InitNewRecord()
{
    // Key 1 is needed only here: an existing result is opened by key 0 and brings its patient with
    // the row.
    Field("id_pac") = GetKeyValue(1);
}

void TfWynikBadaniaBase::AfterStart()
{
    // Page 0 is the description and page 1 the attachments. The attachments come first only if
    // there are some and the description is blank.
    if (pages_)
        pages_->setCurrentIndex(!Field("opis").IsBlank() || !HasAttachments() ? 0 : 1);
}

void TfWynikBadaniaBase::ShowDescription()
{
    if (pages_)
        pages_->setCurrentIndex(0);
}

bool TfWynikBadaniaBase::OwnsCurrentAttachment() const
{
    // HasAttachments comes first, since without a current row there is no user id to compare.
    return HasAttachments() && attachments_["id_uzytk_wpis"].AsInt() == AppCtxGeneral().GetUserId();
}

void TfWynikBadaniaBase::AddAttachment(const Attachment& attachment)
{
    const QString kind = attachment.extension.toUpper();
    // Decoding is tried only for pictures that carry content; a link or a document is taken as it
    // is. A text file renamed to x.jpg gives a null thumbnail and is refused before a row is made.
    if (AttachmentStrip::IsPicture(kind) && !attachment.content.isEmpty() &&
        ThumbnailStrip::Thumbnail(TZalacznik::DecodeContent(attachment.content)).isNull()) {
        TMessageBox::Error(::Format("Plik „%s” nie zawiera obrazu %s.", attachment.name, kind));
        return;
    }
    // The user's id stored here is what OwnsCurrentAttachment later compares, so it decides who
    // may describe or delete the attachment.
    attachments_.AppendRow({
        {"data_wpisu", Now()},
        {"id_uzytk_wpis", AppCtxGeneral().GetUserId()},
        {"nazwa", attachment.name},
        {"rodzaj", attachment.extension.toUpper()},
        {"sciezka", attachment.link},
        {"typ_elecz", GetAttachmentKind()},
        {"zawartosc", attachment.content},
    });
    // Must follow AppendRow, as the strip builds its item from the dataset's current row.
    strip_.AddCurrent();
    if (pages_)
        pages_->setCurrentIndex(1);
    if (attachmentDescription_ && attachmentDescription_->isEnabled())
        attachmentDescription_->setFocus();
}

void TfWynikBadaniaBase::DeleteAttachment()
{
    if (!TMessageBox::ConfirmWarning("Czy na pewno usunąć załącznik?"))
        return;
    // Taken before the row goes, because deleting makes another row current. With items 0 to 2 and
    // 1 selected, item 1 is removed and the former item 2 takes its place.
    const int index = strip_.SelectedIndex();
    attachments_.Delete();
    strip_.RemoveAt(index);
}
