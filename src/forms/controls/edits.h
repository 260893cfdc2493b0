// Plain text: the one-line edit on which the other edits stand, the memo, and a field shown as a label.
#pragma once

#include "forms/controls/data_control.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

class QHBoxLayout;
class QToolButton;

class TtvCustomEdit : public QLineEdit, public DataControl {
public:
    TtvCustomEdit();

    Variant Value() const override { return text(); }
    /// The width asked of the layout, in characters.
    void SetColumns(int columns);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    /// Changes the letter case of what the user enters.
    std::function<QString(const QString&)> recase;
    /// When not empty, the only characters that can be typed or pasted.
    QString allowedChars;

protected:
    void Display(const Variant& value) override { ShowText(value.AsString()); }
    void ShowField(const Field& field) override;
    void WriteField(Field& field) override { field.SetText(text()); }
    void ShowModifiable(bool modifiable) override;
    /// Judges the text that a key or a paste would leave, and may amend it.
    virtual bool Admits(QString& proposed) const;
    /// The user has changed the text.
    virtual void Typed() { TakeUserChange(); }

    /// Leaves the caret and the selection alone when the text is the same.
    void ShowText(const QString& shown);
    /// A button for the trailer. A click focuses the edit first.
    QToolButton* NewButton(const QString& icon, const QString& hint, std::function<void()> action);
    /// What stands right of the text, inside the frame.
    QHBoxLayout& Trailer();
    virtual int TrailerWidth() const;
    void PlaceTrailer();

    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class Filter;

    QWidget* trailer_ = nullptr;
    int columns_ = 0;
    bool showing_ = false;
};

class TtvButtonEdit : public TtvCustomEdit {
public:
    TtvButtonEdit();

    void SetShowButton(bool shown);

    Event<void()> onButtonClick;

protected:
    virtual void ButtonClick() { onButtonClick(); }
    QToolButton& Button() const { return *button_; }

private:
    QToolButton* button_;
};

class MemoEdit : public QPlainTextEdit, public DataControl {
public:
    MemoEdit();

    Variant Value() const override { return toPlainText(); }
    /// Types `addition` at the caret, as the user would.
    void InsertText(const QString& addition);
    /// The height asked of the layout.
    void SetLines(int lines);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    /// 0 takes the size of the field.
    int maxLength = 0;

protected:
    void Display(const Variant& value) override;
    void ShowModifiable(bool modifiable) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    /// Enter is a new line.
    bool EndsTyping(const QKeyEvent&) const override { return false; }

private:
    void Typed();
    int HeightOf(int lines) const;

    int lines_ = 4;
    QString shown_;
};

/// The display text of a field, which is never taken for markup.
class FieldLabel : public QLabel {
public:
    FieldLabel();

    void Bind(DataSource* source, const QString& fieldName);

private:
    DataLink link_;
};
