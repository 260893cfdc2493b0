// The catalogue of paid services: the ranges, and below the range chosen its services, each edited in a dialog of
// its own with its places of realisation, its components and the number and name the cash register knows it by.
#pragma once

#include "forms/base/browse_form.h"
#include "forms/base/dialog_form.h"

/// The services list's own actions, which the catalogue's activity offers.
namespace service_catalogue_tag {
inline constexpr int kNewComplexService = 1;
inline constexpr int kCopyService = 2;
} // namespace service_catalogue_tag

class TfKomKatalogUslug : public TfABFDSetsBrw {
public:
    QString GetSelectionTitle() override;

private:
    void Build() override;
    void ActNewExecute() override;
    void ActEditExecute() override;
    void ActDeleteExecute() override;
    void Open(const Variant& range);
};

/// The services of the range chosen above.
class TfKomKatalogUslug_aux : public TfABFDSetsBrw {
public:
    bool IsActivityCallEnabled(int code) override;

private:
    void Build() override;
    void ActNewExecute() override;
    void ActEditExecute() override;
    void ActDeleteExecute() override;
    /// Key 1 is the service copied, key 3 whether the new one is complex.
    void OpenNew(const Variant& copied, bool complex);
};

/// Key 0 is the range.
class TfKomZakresUslug : public TfABFDSetsDlg {
private:
    void Build() override;
    void InitNewRecord() override;
    void Validate() override;
    void Correct() override;
    void AfterAccept() override;
    void AddPlaces();
    void WritePlaces();

    Detail places_{"dsetMiejsca"};
};

/// Keys: the service; the service to copy; the range of a new one; whether a new one is complex.
class TfKomUsluga : public TfABFDSetsDlg {
private:
    void Build() override;
    void InitNewRecord() override;
    void Validate() override;
    void Correct() override;
    void AfterAccept() override;
    void ShowKind();
    void LoadPlaces(bool allChecked);
    void AddComponents();
    void WritePlaces();
    bool IsComplex() const;

    Detail places_{"dsetMiejsca"};
    Detail components_{"dsetSkladniki"};
};
