/*
 * Shows messages and the dialogs for files, folders and colours with Qt's own classes, on top of
 * the window that DialogParent gives. Show builds one button for each answer and finds the user's
 * answer again by the position of the clicked button. The choices of a single path go through
 * Chosen, which turns Qt's empty path into an empty optional.
 */
#include "platform/ui/outside/qt_outside.h"

#include "platform/ui/dialogs/dialog_parent.h"
#include "platform/ui/icons.h"
#include "platform/ui/theme.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QColorDialog>
#include <QFileDialog>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>

namespace {

/// In the order of Answer and of Message::Icon.
constexpr const char* kAnswerCaptions[] = {"OK", "Anuluj", "&Tak", "&Nie", "&Ponów", "&Ignoruj"};
// Show uses the number of the enum value as the index, so a new value needs its entry at the same
// place.
constexpr const char* kIconNames[] = {"", "dialog-information", "dialog-question", "dialog-warning", "dialog-error"};

/// What Esc and closing the window mean: the answer that changes least.
Answer EscapeAnswer(const std::vector<Answer>& buttons)
{
    // Cancel is looked for first: Yes, No, Cancel gives Cancel, while Yes, No gives No.
    for (const Answer answer : {Answer::Cancel, Answer::No}) {
        if (std::find(buttons.begin(), buttons.end(), answer) != buttons.end())
            return answer;
    }
    // With neither of them the last button counts, so the list must hold at least one answer.
    return buttons.back();
}

// "Obrazy (*.jpg *.png)" gives "jpg"; a filter with only "*" gives an empty text, and so no
// suffix.
QString FirstExtension(const QString& filter)
{
    static const QRegularExpression extension(R"(\*\.(\w+))");
    return extension.match(filter).captured(1);
}

std::optional<QString> Chosen(const QString& path)
{
    return path.isEmpty() ? std::nullopt : std::optional(path);
}

/// The desktop's own dialog has no room for a check box, so this one is Qt's.
std::optional<QString> ChooseFileWithOption(const FileRequest& request)
{
    QFileDialog dialog(DialogParent(), request.caption, request.path, request.filters);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    auto* option = new QCheckBox(request.optionCaption, &dialog);
    option->setChecked(*request.option);
    // The cast relies on Qt's own dialog being laid out in a grid, so the native one has to be
    // switched off before this. The check box gets a new row at the bottom.
    auto* grid = static_cast<QGridLayout*>(dialog.layout());
    grid->addWidget(option, grid->rowCount(), 1);

    // A cancelled dialog returns before the option is written, so the caller's value stays as it
    // was.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    *request.option = option->isChecked();
    return Chosen(dialog.selectedFiles().value(0));
}

} // namespace

Answer QtMessageBoxes::Show(const Message& message)
{
    // A lone LF is missing here because it is already what the others are turned into.
    static const QRegularExpression lineEnd("\r\n|\n\r|\r");
    QMessageBox box(DialogParent());
    box.setWindowTitle(message.caption.isEmpty() ? QApplication::applicationDisplayName() : message.caption);
    // Without this Qt would guess the format, and a message with angle brackets might be taken for
    // rich text.
    box.setTextFormat(Qt::PlainText);
    box.setText(QString(message.text).replace(lineEnd, "\n"));
    const QIcon icon = Icon(kIconNames[static_cast<int>(message.icon)]);
    box.setIconPixmap(icon.pixmap(box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize)));
    box.setContentsMargins(theme::kMargin, theme::kMargin, theme::kMargin, theme::kSpacing);

    const Answer escape = EscapeAnswer(message.buttons);
    std::vector<QPushButton*> buttons;
    for (const Answer answer : message.buttons) {
        const size_t index = buttons.size();
        const QString own = index < message.captions.size() ? message.captions[index] : QString();
        // With one role for all, Qt has no cause to rearrange the buttons by their meaning. It
        // cannot tell from the role which one Esc stands for either, hence setEscapeButton.
        buttons.push_back(box.addButton(own.isEmpty() ? QString(kAnswerCaptions[static_cast<int>(answer)]) : own,
                                        QMessageBox::ActionRole));
        if (answer == escape)
            box.setEscapeButton(buttons.back());
    }
    // An index outside the list raises std::out_of_range before the box is shown.
    box.setDefaultButton(buttons.at(message.defaultButton));
    box.exec();

    // When no button of the list was clicked, the escape answer is returned.
    const auto clicked = std::find(buttons.begin(), buttons.end(), box.clickedButton());
    return clicked == buttons.end() ? escape : message.buttons[clicked - buttons.begin()];
}

std::optional<QString> QtDesktop::ChooseFileToOpen(const FileRequest& request)
{
    if (request.option)
        return ChooseFileWithOption(request);
    return Chosen(QFileDialog::getOpenFileName(DialogParent(), request.caption, request.path, request.filters));
}

QStringList QtDesktop::ChooseFilesToOpen(const FileRequest& request)
{
    return QFileDialog::getOpenFileNames(DialogParent(), request.caption, request.path, request.filters);
}

std::optional<QString> QtDesktop::ChooseFileToSave(const FileRequest& request)
{
    QFileDialog dialog(DialogParent(), request.caption, request.path, request.filters);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Applies until the user picks another filter: the search runs over the whole list and so
    // finds the first extension in it.
    dialog.setDefaultSuffix(FirstExtension(request.filters));
    QObject::connect(&dialog, &QFileDialog::filterSelected,
                     [&](const QString& filter) { dialog.setDefaultSuffix(FirstExtension(filter)); });
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // Written only after the user has accepted; a filter that is not found (-1) counts as the
    // first.
    if (request.chosenFilter)
        *request.chosenFilter = std::max(0, int(dialog.nameFilters().indexOf(dialog.selectedNameFilter())));
    return Chosen(dialog.selectedFiles().value(0));
}

std::optional<QColor> QtDesktop::ChooseColour(const QColor& initial)
{
    // Qt reports a cancelled choice as an invalid colour.
    const QColor chosen = QColorDialog::getColor(initial, DialogParent());
    return chosen.isValid() ? std::optional<QColor>(chosen) : std::nullopt;
}

std::optional<QString> QtDesktop::ChooseFolder(const FileRequest& request)
{
    return Chosen(QFileDialog::getExistingDirectory(DialogParent(), request.caption, request.path));
}

bool QtDesktop::Open(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}
