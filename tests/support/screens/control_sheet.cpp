/*
 * Puts the controls under test in a live window over one dataset row in memory. Show stores the
 * controls, opens the window and sets the focus; Build lays them out above a button that counts
 * its clicks. Keys and clicks come after Show, because the button pointer stays null until Build
 * fills it.
 */
#include "support/screens/control_sheet.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

namespace {

QWidget* KeyReceiver()
{
    // An open popup, such as a combo's list, takes the keys before the focused widget does.
    QWidget* popup = QApplication::activePopupWidget();
    return !popup ? QApplication::focusWidget() : popup->focusWidget() ? popup->focusWidget() : popup;
}

} // namespace

ControlSheet::ControlSheet()
{
    row.AddField("tekst", FieldType::String, 10);
    row.AddField("kod", FieldType::String, 10);
    row.AddField("opis", FieldType::Memo);
    row.AddField("ilosc", FieldType::Integer);
    row.AddField("cena", FieldType::Decimal).SetDigits(6, 2);
    row.AddField("data", FieldType::Date);
    row.AddField("chwila", FieldType::DateTime);
    row.AddField("flaga", FieldType::Boolean);
    row.Open();
    AddRow({{"tekst", "pierwszy"}});
}

void ControlSheet::Show(const ui::Element& controls)
{
    controls_ = controls;
    ShowWindow();
    activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(this));
    FocusFirstControl();
}

void ControlSheet::AddRow(const NamedValues& values)
{
    row.Append();
    for (const auto& [field, value] : values)
        row[field] = value;
    row.Post();
}

void ControlSheet::Press(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(KeyReceiver(), key, modifiers);
}

void ControlSheet::Type(const QString& text)
{
    // Looks up the receiver again for each character, since one key may move the focus or open a
    // popup.
    for (const QChar character : text)
        QTest::sendKeyEvent(QTest::Click, KeyReceiver(), Qt::Key(character.toUpper().unicode()), QString(character),
                            {});
}

void ControlSheet::Retype(const QString& text)
{
    Press(Qt::Key_A, Qt::ControlModifier);
    // Typing replaces the selected text; an empty text types nothing, so Delete has to clear it.
    if (text.isEmpty())
        Press(Qt::Key_Delete);
    Type(text);
}

void ControlSheet::Click(QWidget& widget)
{
    QTest::mouseClick(&widget, Qt::LeftButton, {}, {6, widget.height() / 2});
}

void ControlSheet::ClickButton()
{
    Click(*button_);
}

void ControlSheet::Build()
{
    SetContent(ui::Column{controls_, ui::Button{"Dalej", [this] { ++clicks; }}.As(button_)}.Source(source));
}
