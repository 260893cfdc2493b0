// For the tests of the controls themselves: a shown window over one row in memory, worked with bare keys and clicks.
#pragma once

#include "platform/dataset/data_source.h"
#include "platform/ui/layout.h"
#include "platform/ui/window.h"

/// The row has the fields tekst(10), kod(10), opis, ilosc, cena(6,2), data, chwila and flaga.
class ControlSheet : public Window {
public:
    ControlSheet();

    /// Shows the controls above a button that counts its clicks, with the focus in the first of them.
    void Show(const ui::Element& controls);
    /// Posts a row with these values and stands on it.
    void AddRow(const NamedValues& values);

    // Keys go to whatever has the focus.
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = {});
    void Type(const QString& text);
    /// Types over the whole text.
    void Retype(const QString& text);
    void Click(QWidget& widget);
    void ClickButton();

    Dataset row;
    DataSource source{&row};
    int clicks = 0;

private:
    void Build() override;

    ui::Element controls_;
    QPushButton* button_ = nullptr;
};
