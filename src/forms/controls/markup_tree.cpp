/*
 * Draws tree lines whose item text is HTML. The delegate builds a QTextDocument from that text
 * anew for each measuring and each painting, through the same Fill, so that the two agree.
 * Pictures that the markup names as idx: with a number are fetched through the tree's imageOf. The
 * tree keeps one number per node beside the markup, and draws a hint in place of the lines while
 * it has none.
 */
#include "forms/controls/markup_tree.h"

#include "platform/ui/theme.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QRegularExpression>
#include <QStyledItemDelegate>
#include <QTextDocument>

namespace {

constexpr int kDataRole = Qt::UserRole;

class MarkupDelegate : public QStyledItemDelegate {
public:
    explicit MarkupDelegate(MarkupTree& tree) : QStyledItemDelegate(&tree), tree_(tree) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem plain = option;
        initStyleOption(&plain, index);
        // Cleared after initStyleOption, which fills it in: the style then draws the background
        // and the selection, but not the raw markup.
        plain.text.clear();
        plain.widget->style()->drawControl(QStyle::CE_ItemViewItem, &plain, painter, plain.widget);
        QTextDocument document;
        Fill(document, index.data(Qt::DisplayRole).toString(), option.font);
        painter->save();
        // Centres the text, so 20 pixels in a row of 30 start 5 lower. Text higher than its row
        // starts at the top edge.
        const int top = option.rect.top() + std::max(0, (option.rect.height() - int(document.size().height())) / 2);
        painter->translate(option.rect.left(), top);
        QAbstractTextDocumentLayout::PaintContext context;
        // The document paints with the palette of its context, not with that of the style, so the
        // colour of selected text has to be handed over.
        if (option.state & QStyle::State_Selected)
            context.palette.setColor(QPalette::Text, option.palette.highlightedText().color());
        document.documentLayout()->draw(painter, context);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QTextDocument document;
        Fill(document, index.data(Qt::DisplayRole).toString(), option.font);
        // The line height is a lower limit; a tall picture or several lines make the row higher.
        return {int(document.idealWidth()) + 4, std::max(tree_.LineHeight(), int(document.size().height()))};
    }

private:
    void Fill(QTextDocument& document, const QString& markup, const QFont& font) const
    {
        document.setDefaultFont(font);
        document.setDocumentMargin(2);
        static const QRegularExpression pictures(R"(idx:(-?\d+))");
        // The pictures are added before setHtml, so they are there when the document is laid out.
        // For idx:12 the whole match is the resource name and 12 goes to imageOf. Where no image
        // comes back, a single pixel takes the name.
        for (auto match = pictures.globalMatch(markup); match.hasNext();) {
            const QRegularExpressionMatch found = match.next();
            const QImage image = tree_.imageOf ? tree_.imageOf(found.captured(1).toInt()) : QImage();
            document.addResource(QTextDocument::ImageResource, QUrl(found.captured(0)),
                                 image.isNull() ? QImage(1, 1, QImage::Format_ARGB32_Premultiplied) : image);
        }
        document.setHtml(markup);
    }

    MarkupTree& tree_;
};

// A node comes before its children: A with the children B and C, followed by D, gives A, B, C, D.
// Collapsed nodes are included.
void Collect(QTreeWidgetItem* node, std::vector<QTreeWidgetItem*>& nodes)
{
    nodes.push_back(node);
    for (int child = 0; child < node->childCount(); ++child)
        Collect(node->child(child), nodes);
}

} // namespace

MarkupTree::MarkupTree()
{
    setHeaderHidden(true);
    // The view does not own its delegate; the tree is passed as the parent and deletes it.
    setItemDelegate(new MarkupDelegate(*this));
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Rows differ in height with their markup, so the view must ask for each one.
    setUniformRowHeights(false);
}

QTreeWidgetItem* MarkupTree::Add(QTreeWidgetItem* parent, const QString& markup, int data)
{
    auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
    node->setText(0, markup);
    node->setData(0, kDataRole, data);
    return node;
}

void MarkupTree::MoveUnder(QTreeWidgetItem* node, QTreeWidgetItem* parent)
{
    // The node has to be detached first, since Qt ignores addChild for an item that still belongs
    // to a parent or a tree. It comes last in its new place and brings its children along, so the
    // new parent must not be the node itself or stand below it.
    if (QTreeWidgetItem* from = node->parent())
        from->removeChild(node);
    else
        takeTopLevelItem(indexOfTopLevelItem(node));
    if (parent)
        parent->addChild(node);
    else
        addTopLevelItem(node);
}

int MarkupTree::DataOf(const QTreeWidgetItem& node)
{
    return node.data(0, kDataRole).toInt();
}

std::vector<QTreeWidgetItem*> MarkupTree::Nodes() const
{
    std::vector<QTreeWidgetItem*> nodes;
    for (int top = 0; top < topLevelItemCount(); ++top)
        Collect(topLevelItem(top), nodes);
    return nodes;
}

void MarkupTree::SetLineHeight(int pixels)
{
    lineHeight_ = pixels;
    // The view keeps the row heights it has measured until the items are laid out again.
    doItemsLayout();
}

void MarkupTree::paintEvent(QPaintEvent* event)
{
    if (topLevelItemCount() > 0 || emptyText.isEmpty())
        return QTreeWidget::paintEvent(event);
    // A scroll area paints on its viewport, not on itself.
    QPainter painter(viewport());
    painter.setPen(theme::kDisabledText);
    painter.drawText(viewport()->rect().adjusted(theme::kMargin, 0, -theme::kMargin, 0),
                     Qt::AlignCenter | Qt::TextWordWrap, emptyText);
}
