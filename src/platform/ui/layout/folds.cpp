#include "platform/ui/layout/parts.h"
#include "platform/ui/theme.h"
#include "platform/values/error.h"

#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace ui {
namespace {

class FoldPanel;

/// The panels of a Folds, one under another. It can be given less height than they need open, and then keeps one open.
class FoldBox : public QWidget {
public:
    FoldBox()
    {
        layout_ = new QVBoxLayout(this);
        layout_->setContentsMargins({});
        layout_->setSpacing(theme::kSpacing);
        layout_->setSizeConstraint(QLayout::SetNoConstraint);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }

    void Add(FoldPanel* panel);
    /// Anything else stays as it is, between the panels.
    void AddPlain(QWidget* widget, int share) { layout_->addWidget(widget, share); }
    void Finish() { layout_->addStretch(0); }
    /// After `changed` opened or folded, or the room changed (null): where the room does not hold every panel open,
    /// one is open at a time, so opening one folds the others and folding one opens its neighbour.
    void Couple(FoldPanel* changed);
    bool IsCramped() const;

    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QVBoxLayout* layout_;
    std::vector<FoldPanel*> panels_;
};

/// A caption with an arrow over the content; folded, only the caption is left.
class FoldPanel : public QFrame {
public:
    FoldPanel(const QString& title, QWidget* body) : body_(body)
    {
        theme::SetRole(this, theme::Role::Card);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins({});
        layout->setSpacing(0);

        header_ = new Caption(*this);
        auto* line = new QHBoxLayout(header_);
        line->setContentsMargins(theme::kMargin, theme::kSpacing / 2, theme::kSpacing / 2, theme::kSpacing / 2);
        title_ = new QLabel(title);
        theme::SetRole(title_, theme::Role::Heading);
        arrow_ = new QToolButton;
        arrow_->setAutoRaise(true);
        arrow_->setFocusPolicy(Qt::NoFocus);
        connect(arrow_, &QToolButton::clicked, this, [this] { Guarded([this] { Toggle(); }); });
        line->addWidget(title_, 1);
        line->addWidget(arrow_);
        layout->addWidget(header_);
        layout->addWidget(body_, 1);
        Show(false);
    }

    bool IsFolded() const { return folded_; }
    /// Folds or opens it, and tells the form's member.
    void SetFolded(bool folded)
    {
        if (folded == folded_)
            return;
        Show(folded);
        if (state_)
            *state_ = folded;
    }
    void Toggle()
    {
        SetFolded(!folded_);
        if (auto* box = dynamic_cast<FoldBox*>(parentWidget()))
            box->Couple(this);
    }
    void Bind(bool* state)
    {
        state_ = state;
        SetFolded(*state);
    }
    /// What it needs open: its caption and its content.
    int OpenHeight() const { return header_->sizeHint().height() + body_->minimumSizeHint().height() + 2; }
    int CaptionHeight() const { return header_->sizeHint().height() + 2; }
    int MinimumWidth() const { return std::max(header_->minimumSizeHint().width(), body_->minimumSizeHint().width()); }

protected:
    /// A bound panel follows its member after every batch of events.
    void showEvent(QShowEvent* event) override
    {
        QFrame::showEvent(event);
        Window* window = WindowOf(parentWidget());
        if (!state_ || watching_ || !window)
            return;
        watching_ = true;
        window->Watch(*this, [this] {
            if (*state_ != folded_) {
                Show(*state_);
                if (auto* box = dynamic_cast<FoldBox*>(parentWidget()))
                    box->Couple(this);
            }
        });
    }

private:
    class Caption : public QWidget {
    public:
        explicit Caption(FoldPanel& panel) : panel_(panel) {}

    protected:
        // A double click on the arrow is two clicks of its own.
        void mouseDoubleClickEvent(QMouseEvent* event) override
        {
            if (event->position().x() < width() - (panel_.arrow_->width() + 2))
                Guarded([this] { panel_.Toggle(); });
        }

    private:
        FoldPanel& panel_;
    };

    void Show(bool folded)
    {
        folded_ = folded;
        body_->setVisible(!folded);
        arrow_->setArrowType(folded ? Qt::DownArrow : Qt::UpArrow);
        arrow_->setText(folded ? "Rozwiń" : "Zwiń");
        arrow_->setToolTip(arrow_->text());
        setSizePolicy(QSizePolicy::Preferred, folded ? QSizePolicy::Fixed : QSizePolicy::Expanding);
        if (auto* box = dynamic_cast<FoldBox*>(parentWidget()))
            static_cast<QBoxLayout*>(box->layout())->setStretchFactor(this, folded ? 0 : 1);
    }

    QWidget* body_;
    QWidget* header_;
    QLabel* title_;
    QToolButton* arrow_;
    bool* state_ = nullptr;
    bool folded_ = false;
    bool watching_ = false;
};

void FoldBox::Add(FoldPanel* panel)
{
    panels_.push_back(panel);
    layout_->addWidget(panel, panel->IsFolded() ? 0 : 1);
}

bool FoldBox::IsCramped() const
{
    int needed = 0;
    for (const FoldPanel* panel : panels_)
        needed += panel->OpenHeight() + layout_->spacing();
    return height() < needed;
}

void FoldBox::Couple(FoldPanel* changed)
{
    if (panels_.empty() || !IsCramped())
        return;
    if (changed && !changed->IsFolded()) {
        for (FoldPanel* panel : panels_)
            if (panel != changed)
                panel->SetFolded(true);
        return;
    }
    const auto open = std::find_if(panels_.begin(), panels_.end(), [](FoldPanel* panel) { return !panel->IsFolded(); });
    if (open != panels_.end()) {
        for (auto other = open + 1; other != panels_.end(); ++other)
            (*other)->SetFolded(true);
        return;
    }
    // Folding the one open panel opens its neighbour: the next, or else the one before.
    const auto at = std::find(panels_.begin(), panels_.end(), changed);
    if (at == panels_.end())
        panels_.front()->SetFolded(false);
    else if (at + 1 != panels_.end())
        (*(at + 1))->SetFolded(false);
    else if (at != panels_.begin())
        (*(at - 1))->SetFolded(false);
}

QSize FoldBox::minimumSizeHint() const
{
    int width = 0, captions = 0, tallest = 0;
    for (const FoldPanel* panel : panels_) {
        width = std::max(width, panel->MinimumWidth());
        captions += panel->CaptionHeight() + layout_->spacing();
        tallest = std::max(tallest, panel->OpenHeight() - panel->CaptionHeight());
    }
    return {width, captions + tallest};
}

void FoldBox::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (isVisible())
        Guarded([this] { Couple(nullptr); });
}

} // namespace

Collapsible::Collapsible(const QString& title, const Element& content)
    : Word([=](const BuildContext& context) {
          auto* panel = new FoldPanel(title, Fill(new QWidget, content, context, theme::kMargin));
          return AsContainer(panel);
      })
{
    Stretch();
}

Collapsible& Collapsible::Collapsed(bool& collapsed)
{
    bool* state = &collapsed;
    return With([state](QWidget& widget) { static_cast<FoldPanel&>(widget).Bind(state); });
}

Folds::Folds(std::initializer_list<Element> panels)
    : Word([panels = Elements(panels)](const BuildContext& context) {
          auto box = std::make_unique<FoldBox>();
          for (const Element& panel : panels)
              if (!panel.IsEmpty()) {
                  QWidget* built = panel.Build(context);
                  if (auto* fold = dynamic_cast<FoldPanel*>(built))
                      box->Add(fold);
                  else
                      box->AddPlain(built, panel.GetTraits().stretch);
              }
          box->Finish();
          return AsContainer(box.release());
      })
{
    Stretch();
}

} // namespace ui
