// The symbols that the dentist places on the chart, with their attributes (what is settled for each) and the symbols
// that each excludes.
#pragma once

#include "dental/forms/dictionaries/dictionary_parts.h"
#include "forms/base/browse_form.h"

#include <optional>

class PairedLists;
class QTabWidget;
class TtvSluComboBox;

class TfStomatologia_Symbole : public TfABFDSetsBrw {
private:
    void Build() override;
};

/// Key 0 is the symbol's id.
class TfStomatologia_Symbole_aux : public DentalDictionaryDialog {
public:
    TfStomatologia_Symbole_aux();
    QString GetFormTitle() override { return CodeAndNameTitle("Nowy symbol"); }

    PairedLists& Exclusions() { return *exclusions_; }
    Detail& Attributes() { return attributes_; }
    void AddAttribute();
    void EditAttribute();
    void DeleteAttribute();

private:
    void Build() override;
    void ActNewExecute() override;
    void InitNewRecord() override;
    void ActDeleteExecute() override;
    void Validate() override;
    void Correct() override;
    void datamgrMainModeChanged() override;
    ui::Element SymbolPage();
    ui::Element PicturesPage();
    ui::Element AttributesPage();
    void LoadExclusions(const Variant& symbol);
    void ShowSlots();
    /// Which conditions the kind and the ticked boxes leave open; while edited, the closed ones are cleared.
    void KindChanged();
    bool Enabled(const char* field);

    Detail attributes_{"diag3_atr"};
    std::vector<std::unique_ptr<PictureSlot>> pictures_;
    PairedLists* exclusions_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    TtvSluComboBox* valign_ = nullptr;
};

/// A row of the symbol dialog's attributes, posted there; it is written when the symbol is saved.
class TfStomatologia_Atrybut_aux : public TfABFDSetsDlg {
public:
    TfStomatologia_Atrybut_aux();
    ~TfStomatologia_Atrybut_aux() override;
    QString GetFormTitle() override { return "Definicja atrybutu symbolu"; }

private:
    void Build() override;
    void IntActInitiateExecute() override;
    void ActNewExecute() override;
    void Validate() override;

    ColourChoice colour_;
    std::optional<PictureSlot> pattern_;
    Dataset::Handler previousScroll_;
};
