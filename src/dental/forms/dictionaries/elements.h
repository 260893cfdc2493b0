// The definitions of the chart's elements: how a crown, a root, a multi-tooth or a free element is drawn, the
// surfaces it has with their outlines, and the placements that a crown or root definition serves.
#pragma once

#include "dental/forms/dictionaries/dictionary_parts.h"
#include "forms/base/browse_form.h"

class PairedLists;
class QTabWidget;

class TfStomatologia_Elemnty : public TfABFDSetsBrw {
private:
    void Build() override;
};

/// Key 0 is the definition's id.
class TfStomatologia_Elementy_aux : public DentalDictionaryDialog {
public:
    TfStomatologia_Elementy_aux();
    QString GetFormTitle() override { return NameTitle("Nowy element diagramu"); }

    PairedLists& Placements() { return *placements_; }
    /// The chosen surfaces that the definition lacks become its rows.
    void AddSurfaces(const QStringList& codes);
    void RemoveSurface();

private:
    void Build() override;
    void ActNewExecute() override;
    void InitNewRecord() override;
    void ActDeleteExecute() override;
    void Validate() override;
    ui::Element SymbolPage();
    ui::Element SurfacesPage();
    void LoadPlacements(const Variant& definition);
    bool ForTeeth();
    /// What the kind allows, applied to the record while it is edited.
    void KindChanged();
    void datamgrMainModeChanged() override;
    void ShowSlots();
    void WriteSurface(RowUpdate& update);

    Detail surfaces_{"diag3_def_powlist"};
    std::vector<std::unique_ptr<PictureSlot>> pictures_;
    PictureSlot outline_;
    PictureSlot upperOutline_;
    PairedLists* placements_ = nullptr;
    QTabWidget* tabs_ = nullptr;
};
