// The patient's risk factors and interviews (pac_dane_med, gr_dysppac): the tab that sums them up in twelve sections,
// each of which the visit's screen shows when its box is ticked, and the editor of them all. The editor's key is the
// patient; its result value is the patient after a save.
#pragma once

#include "office/forms/medical_data/medical_data_tabs.h"
#include "platform/dataset/data_source.h"

class TfDaneMedWywiady : public TfDaneMedBase {
public:
    /// The section's name and its text, in the order of the summary; read from the open master.
    struct Section {
        QString name;
        QString text;
        QString flag;
    };
    std::vector<Section> Sections() const;

protected:
    void Build() override;
    void InitNewRecord() override;
    void Correct() override;
    void ActEditExecute() override;

private:
    void FillSections();

    Dataset sections_{"sections"};
    DataSource sectionsSource_{&sections_};
    QString groups_;
    bool filling_ = false;
};

class TfWywiady : public TfABFDSetsDlg {
protected:
    void Build() override;
    void InitNewRecord() override;

private:
    void SaveGroups();

    Detail groups_{"groups"};
};
