// Tables: a grid of integer and text cells, addressed (column, row) from 1.
#include "platform/uiwidgets.h"
#include <QHeaderView>
#include <QJsonArray>
#include <QLineEdit>
#include <QSpinBox>
#include <QStyleFactory>
#include <QStyledItemDelegate>
#include <QTableWidget>

using namespace uitk;

namespace {

// Editors that respect the column: 0..65535 (or the column's range) for numbers, maxLength for text.
class CellEditors : public QStyledItemDelegate {
public:
    // Keeps the panel handle and control id, not a Ctrl pointer. The control is looked up again
    // each time an editor is made.
    CellEditors(int panel, int control, QObject *parent) : QStyledItemDelegate(parent), panel_(panel), control_(control) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        // If the control is not found or the column lies past its column list, the default
        // TableCol applies, giving a numeric editor for 0..65535.
        Ctrl *c = FindCtrl(panel_, control_, true);
        TableCol col;
        if (c && c->table && index.column() < int(c->table->cols.size()))
            col = c->table->cols[index.column()];
        if (col.isText) {
            auto *e = new QLineEdit(parent);
            e->setMaxLength(col.maxLength);
            return e;
        }
        // Zero decimals keep the value whole. RangeBox holds typed or stepped values to the
        // column's min..max.
        auto *s = new RangeBox(col.min, col.max, parent);
        s->setDecimals(0);
        s->setButtonSymbols(QAbstractSpinBox::NoButtons);
        s->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return s;
    }

    // A cell the program filled outside the column's range keeps its value unless the operator
    // types a new one.
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        if (auto *s = dynamic_cast<RangeBox *>(editor))
            s->ShowValue(index.data(Qt::EditRole).toString().trimmed().toInt());
        else
            QStyledItemDelegate::setEditorData(editor, index);
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        auto *s = dynamic_cast<RangeBox *>(editor);
        if (!s)
            return QStyledItemDelegate::setModelData(editor, model, index);
        // Parses whatever is still in the line edit, so text typed but not yet committed counts
        // before value() is read. The double is then stored as an int.
        s->interpretText();
        model->setData(index, int(s->value()), Qt::EditRole);
    }

private:
    int panel_;
    int control_;
};

// Returns null when the control is missing or is not a table. *out is set only when a table is
// found.
QTableWidget *table(int panel, int control, Ctrl **out = nullptr)
{
    Ctrl *c = FindCtrl(panel, control);
    if (!c || !c->table)
        return nullptr;
    if (out)
        *out = c;
    return static_cast<QTableWidget *>(c->w);
}

// col and row are 1-based and become the 0-based item position. *out can already be set when the
// range check then returns null.
QTableWidgetItem *cell(int panel, int control, int col, int row, Ctrl **out = nullptr)
{
    QTableWidget *t = table(panel, control, out);
    if (!t || col < 1 || row < 1 || col > t->columnCount() || row > t->rowCount())
        return nullptr;
    return t->item(row - 1, col - 1);
}

// A value outside the column's range is shown as it is, in red, so the operator sees it.
void markCell(QTableWidgetItem *it, const TableCol &tc, int value)
{
    // The range is inclusive. With min 0 and max 100, the value 150 turns red with the tooltip
    // "150 is outside the range 0..100". A later in-range value clears both.
    const bool outside = value < tc.min || value > tc.max;
    it->setForeground(outside ? QBrush(QColor(0xE0, 0, 0)) : QBrush());
    it->setToolTip(outside ? QString("%1 is outside the range %2..%3").arg(value).arg(tc.min).arg(tc.max) : QString());
}

} // namespace

void uitk::RefreshTableEditing(Ctrl &c)
{
    auto *t = static_cast<QTableWidget *>(c.w);
    // Flag changes would emit itemChanged, which runs the callbacks. This blocker keeps them
    // silent.
    QSignalBlocker b(t);
    for (int col = 0; col < t->columnCount(); ++col) {
        const bool ro = c.table->cols[col].readOnly;
        for (int row = 0; row < t->rowCount(); ++row) {
            // Relies on every cell having an item and on one TableCol per column, as BuildTable
            // sets up.
            QTableWidgetItem *it = t->item(row, col);
            it->setFlags(ro ? (it->flags() & ~Qt::ItemIsEditable) : (it->flags() | Qt::ItemIsEditable));
        }
    }
    // An indicator refuses every edit trigger but keeps the per-column editable flags, so it
    // regains them when it stops being an indicator.
    t->setEditTriggers(c.indicator ? QAbstractItemView::NoEditTriggers
                                   : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                         QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
}

void uitk::BuildTable(Panel &p, Ctrl &c, const QJsonObject &def)
{
    // Captured by value in the lambdas below, which look the control up by these ids rather than
    // holding the Ctrl.
    const int h = p.handle, id = c.id;
    const QJsonArray cols = def.value("columns").toArray();
    // "rows" defaults to 1. The column count comes from the "columns" array.
    const int rows = def.value("rows").toInt(1);
    // Sized with its headers hidden: a shown header measures every section label on each change.
    auto *t = new QTableWidget(p.w);
    t->horizontalHeader()->hide();
    t->verticalHeader()->hide();
    t->setColumnCount(int(cols.size()));
    t->setRowCount(rows);
    c.table = std::make_unique<TableState>();
    // -1 for every row: no label colour set yet.
    c.table->rowLabelColors.assign(rows, -1);
    c.w = t;
    // The starting value of every numeric cell. Text cells start empty.
    const int initial = def.value("value").toInt(0);
    for (int col = 0; col < int(cols.size()); ++col) {
        const QJsonObject cd = cols[col].toObject();
        TableCol tc;
        tc.isText = cd.value("type").toString() == "text";
        tc.readOnly = cd.value("readOnly").toBool(false);
        // These defaults match TableCol's own.
        tc.min = cd.value("min").toInt(0);
        tc.max = cd.value("max").toInt(65535);
        tc.maxLength = cd.value("maxLength").toInt(99);
        c.table->cols.push_back(tc);
        t->setHorizontalHeaderItem(col, new QTableWidgetItem(cd.value("label").toString()));
        if (cd.contains("width"))
            t->setColumnWidth(col, cd.value("width").toInt());
        for (int row = 0; row < rows; ++row) {
            // Every cell gets an item up front. RefreshTableEditing dereferences items without a
            // null check.
            auto *it = new QTableWidgetItem;
            if (tc.isText)
                it->setData(Qt::EditRole, QString());
            else
                it->setData(Qt::EditRole, initial);
            it->setTextAlignment(tc.isText ? (Qt::AlignLeft | Qt::AlignVCenter) : (Qt::AlignRight | Qt::AlignVCenter));
            t->setItem(row, col, it);
        }
    }
    for (int row = 0; row < rows; ++row)
        t->setVerticalHeaderItem(row, new QTableWidgetItem(QString::number(row + 1)));
    t->horizontalHeader()->show();
    // Row labels are shown unless "rowLabels" is false.
    t->verticalHeader()->setVisible(def.value("rowLabels").toBool(true));
    t->verticalHeader()->setDefaultSectionSize(20);
    t->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    t->horizontalHeader()->setHighlightSections(false);
    t->verticalHeader()->setHighlightSections(false);
    // Header backgrounds (row label colours) are painted from the model only by the Fusion style.
    static QStyle *fusion = QStyleFactory::create("Fusion");
    if (fusion) {
        t->verticalHeader()->setStyle(fusion);
        t->horizontalHeader()->setStyle(fusion);
    }
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setItemDelegate(new CellEditors(h, id, t));
    RefreshTableEditing(c);

    // Program setters block signals, so this runs for the operator's edits. Marking is done under
    // a blocker because setForeground and setToolTip would emit itemChanged again. Text columns
    // are not marked. The events carry row then column, with VAL_CHANGED before COMMIT.
    QObject::connect(t, &QTableWidget::itemChanged, t, [h, id, t](QTableWidgetItem *it) {
        const int row = it->row() + 1, col = it->column() + 1;
        if (Ctrl *cc = FindCtrl(h, id, true); cc && !cc->table->cols[col - 1].isText) {
            QSignalBlocker b(t);
            markCell(it, cc->table->cols[col - 1], it->data(Qt::EditRole).toString().trimmed().toInt());
        }
        Fire(h, id, EVENT_VAL_CHANGED, row, col);
        Fire(h, id, EVENT_COMMIT, row, col);
    });
    QObject::connect(t, &QTableWidget::currentCellChanged, t, [h, id](int row, int col, int, int) {
        // Qt reports -1 when no cell is current. Such a change fires nothing.
        if (row >= 0 && col >= 0)
            Fire(h, id, EVENT_ACTIVE_CELL_CHANGE, row + 1, col + 1);
    });
}

void SetTableCellVal(int panel, int control, int col, int row, int value)
{
    Ctrl *c = nullptr;
    QTableWidgetItem *it = cell(panel, control, col, row, &c);
    if (!it)
        return;
    // Blocked so the program's own writes fire no callbacks.
    QSignalBlocker b(c->w);
    const TableCol &tc = c->table->cols[col - 1];
    if (tc.isText) {
        // A text column receives the decimal text of the number, unmarked.
        it->setData(Qt::EditRole, QString::number(value));
        return;
    }
    it->setData(Qt::EditRole, value);
    markCell(it, tc, value);
}

void SetTableCellVal(int panel, int control, int col, int row, const std::string &text)
{
    Ctrl *c = nullptr;
    QTableWidgetItem *it = cell(panel, control, col, row, &c);
    if (!it)
        return;
    QSignalBlocker b(c->w);
    const QString t = QString::fromStdString(text);
    const TableCol &tc = c->table->cols[col - 1];
    if (tc.isText) {
        // Text is cut to maxLength: "ABCDE" in a column of 3 becomes "ABC".
        it->setData(Qt::EditRole, t.left(tc.maxLength));
    } else {
        // Text that is no number stores and marks 0.
        it->setData(Qt::EditRole, t.trimmed().toInt());
        markCell(it, tc, t.trimmed().toInt());
    }
}

int GetTableCellInt(int panel, int control, int col, int row)
{
    QTableWidgetItem *it = cell(panel, control, col, row);
    // Works on text cells too: "abc" reads 0. A missing table or a cell out of bounds also gives
    // 0.
    return it ? it->data(Qt::EditRole).toString().trimmed().toInt() : 0;
}

std::string GetTableCellString(int panel, int control, int col, int row)
{
    QTableWidgetItem *it = cell(panel, control, col, row);
    return it ? it->data(Qt::EditRole).toString().toStdString() : std::string();
}

void SetTableCellColor(int panel, int control, int col, int row, int rgb)
{
    Ctrl *c = nullptr;
    QTableWidgetItem *it = cell(panel, control, col, row, &c);
    if (!it)
        return;
    QSignalBlocker b(c->w);
    it->setBackground(ToColor(rgb));
}

int GetTableCellColor(int panel, int control, int col, int row)
{
    QTableWidgetItem *it = cell(panel, control, col, row);
    if (!it)
        return 0;
    const QBrush br = it->background();
    // A cell with no background set reports 0xFFFFFF.
    return br.style() == Qt::NoBrush ? 0xFFFFFF : FromColor(br.color());
}

void SetTableRowLabelColor(int panel, int control, int row, int rgb)
{
    Ctrl *c = nullptr;
    QTableWidget *t = table(panel, control, &c);
    if (!t || row < 1 || row > t->rowCount())
        return;
    // Recorded so the getter returns the colour the program set, independent of the header brush.
    c->table->rowLabelColors[row - 1] = rgb;
    QSignalBlocker b(t);
    t->verticalHeaderItem(row - 1)->setBackground(ToColor(rgb));
    // Dark label colours need light digits to stay readable.
    t->verticalHeaderItem(row - 1)->setForeground(ToColor(rgb).lightness() < 110 ? Qt::white : Qt::black);
}

int GetTableRowLabelColor(int panel, int control, int row)
{
    Ctrl *c = nullptr;
    QTableWidget *t = table(panel, control, &c);
    if (!t || row < 1 || row > t->rowCount())
        return 0;
    const int rgb = c->table->rowLabelColors[row - 1];
    // A row with no colour set reports 0xD4D0C8.
    return rgb < 0 ? 0xD4D0C8 : rgb;
}

void SetTableColumnLabel(int panel, int control, int col, const std::string &label)
{
    QTableWidget *t = table(panel, control);
    if (!t || col < 1 || col > t->columnCount())
        return;
    t->horizontalHeaderItem(col - 1)->setText(QString::fromStdString(label));
}

std::string GetTableColumnLabel(int panel, int control, int col)
{
    QTableWidget *t = table(panel, control);
    if (!t || col < 1 || col > t->columnCount())
        return std::string();
    return t->horizontalHeaderItem(col - 1)->text().toStdString();
}

void SetTableColumnReadOnly(int panel, int control, int col, bool readOnly)
{
    Ctrl *c = nullptr;
    QTableWidget *t = table(panel, control, &c);
    if (!t)
        return;
    // An out-of-range column changes nothing, but the editing state is still reapplied.
    if (col >= 1 && col <= t->columnCount())
        c->table->cols[col - 1].readOnly = readOnly;
    RefreshTableEditing(*c);
}

bool IsTableColumnReadOnly(int panel, int control, int col)
{
    Ctrl *c = nullptr;
    QTableWidget *t = table(panel, control, &c);
    return t && col >= 1 && col <= t->columnCount() && c->table->cols[col - 1].readOnly;
}

void SetActiveTableCell(int panel, int control, int col, int row)
{
    QTableWidget *t = table(panel, control);
    if (!t || col < 1 || row < 1 || col > t->columnCount() || row > t->rowCount())
        return;
    // Blocked so moving the current cell from the program fires no ACTIVE_CELL_CHANGE.
    QSignalBlocker b(t);
    t->setCurrentCell(row - 1, col - 1);
}

void GetActiveTableCell(int panel, int control, int *col, int *row)
{
    QTableWidget *t = table(panel, control);
    // With no table or no current cell, both the column and the row report 1.
    const int r = t && t->currentRow() >= 0 ? t->currentRow() + 1 : 1;
    const int cl = t && t->currentColumn() >= 0 ? t->currentColumn() + 1 : 1;
    if (col)
        *col = cl;
    if (row)
        *row = r;
}

int TableRowCount(int panel, int control)
{
    QTableWidget *t = table(panel, control);
    return t ? t->rowCount() : 0;
}

int TableColumnCount(int panel, int control)
{
    QTableWidget *t = table(panel, control);
    return t ? t->columnCount() : 0;
}
