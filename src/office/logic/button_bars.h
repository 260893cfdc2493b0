// The shortcut buttons on the office's four pages, in the order and with the visibility that the user has chosen.
#pragma once

#include <QString>

#include <vector>

enum class OfficeBar { Visit, MedicalData, Referrals, Prescriptions };

/// Positions count from 0. A button has a fixed number: 1-8 on the visit's bar, 9-22 on that of the medical data, 23-40
/// among the referrals and 41-46 among the prescriptions.
class TPasekPrzyciskow {
public:
    explicit TPasekPrzyciskow(const std::vector<int>& buttons);
    static TPasekPrzyciskow CreateDefault(OfficeBar bar);
    /// As the user's setting arranges it.
    static TPasekPrzyciskow CreateForBar(OfficeBar bar);
    static QString SettingKey(OfficeBar bar);

    /// 0 when no button has that key.
    static int FindButtonByKey(const QString& key);

    int Count() const { return static_cast<int>(entries_.size()); }
    int ButtonId(int position) const { return entries_.at(position).button; }
    /// "W_BLAB"
    QString ButtonKey(int position) const;
    QString ButtonCaption(int position) const;
    bool IsVisible(int position) const { return entries_.at(position).visible; }
    void SetVisible(int position, bool visible) { entries_.at(position).visible = visible; }
    /// Does nothing when the button is not on this bar.
    void MoveButton(int position, int button);

    /// "W_LEKI=1^W_BLAB=0^..."
    QString SaveToString() const;
    /// Buttons that the text does not name follow those that it does.
    void LoadFromString(const QString& text);

private:
    struct Entry {
        int button;
        bool visible = true;
    };

    std::vector<Entry> entries_;
};
