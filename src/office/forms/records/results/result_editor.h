// The base of the editors of one result: its description with standard texts, and its attachments, added from disk or
// scanned. Keys: 0 the result (none for a new one), 1 the patient, 2 the referral that a new result answers (empty or
// null for none), 3 what the kind adds.
#pragma once

#include "office/forms/records/medical_data_tab.h"
#include "office/forms/records/results/attachment_strip.h"

class MemoEdit;
class QTabWidget;

class TfWynikBadaniaBase : public MedicalRecordEditor {
public:
    TfWynikBadaniaBase();

    int GetPatientKey() const { return GetKeyValue(1).AsInt(); }
    /// Unassigned for none.
    Variant GetReferralKey() const;

    void AddAttachment(const Attachment& attachment);

    Action& actDodajZalacznik;
    Action& actSkanujZalacznik;
    Action& actUsunZalacznik;
    Action& actZapiszZalacznik;
    Action& actOtworzZalacznik;
    Action& actSzablonyTekstow;
    Action& actSzablonyTekstowZalacznika;

protected:
    virtual QString GetResultIdField() const { return "id_wyniku"; }
    virtual QString GetAttachmentKind() const = 0;
    virtual QString GetTextCategory() const { return "WNXXX"; }

    /// The kind's query of its row (:idwyniku) and the controls above the pages.
    void BuildResult(const QString& sql, const ui::Element& controls);
    void InitNewRecord() override;
    void AfterStart() override;
    /// The description's page in front, for a refusal there.
    void ShowDescription();
    bool HasAttachments() const { return attachments_.Active() && !attachments_.IsEmpty(); }

    /// In the accept's transaction, after the rows were written; `inserted` for a new result.
    virtual void AfterApply(bool /*inserted*/) {}

private:
    bool OwnsCurrentAttachment() const;
    void DeleteAttachment();

    Detail attachments_{"dsetZalaczniki"};
    AttachmentStrip strip_{attachments_};
    MemoEdit* description_ = nullptr;
    MemoEdit* attachmentDescription_ = nullptr;
    QTabWidget* pages_ = nullptr;
};
