// The tabs of cards that run across visits (nursing care, pregnancy): the patient's cards and, below, the entries of
// the current one, an entry a visit. Cards and entries change only from a visit open in the office, and a visit adds
// one entry at the most.
#pragma once

#include "office/forms/records/medical_data_tab.h"

class TfDaneMedKartyBase : public TfDaneMedListaBase {
public:
    /// What differs by card: its name after "karta" ("ciąży"), and how it and a visit's entries go.
    struct CardKind {
        QString name;
        void (*deleteCard)(int card);
        /// The card goes with its last entry.
        void (*deleteVisitEntries)(int card, int visit);
    };

    explicit TfDaneMedKartyBase(CardKind kind);

    Action& actDodajWpis;
    Action& actEdytujWpis;
    Action& actUsunWpis;

protected:
    /// The card's editor, on the card (empty for a new one) and the visit of the entry to show (empty for the
    /// current visit's); what it saved, empty when it was cancelled.
    virtual Variant EditCard(const Variant& card, const Variant& entryVisit, Op start) = 0;

    /// For Build: the captions of the cards' actions and their deleting.
    void NameCardActions();
    bool HasEntry() const { return HasRow() && entries_.Active() && !entries_.IsEmpty(); }
    /// The buttons beside the entries.
    ui::Element EntryButtons(std::vector<ui::Element> more = {});

    void IntActInitiateExecute() override;
    void ActNewExecute() override;
    void ActShowExecute() override;
    void ConfirmDelete() override;

    Detail entries_{"dsetWpisy"};

private:
    void OpenCard(const Variant& card, const Variant& entryVisit, Op start, const Variant& locateVisit);
    void DeleteEntry();

    CardKind kind_;
};
