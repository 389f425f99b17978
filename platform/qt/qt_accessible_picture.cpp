#include "qt_accessible_picture.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMetaObject>
#include <QRect>
#include <algorithm>

#include "qt_control.h"

namespace qt_platform {
namespace {

class PictureAccessible;

// One cell of the table: made when assistive technology first asks for it, owned by Qt's
// registry and deleted with the table.
class CellAccessible final : public QAccessibleInterface, public QAccessibleTableCellInterface {
 public:
  CellAccessible(PictureAccessible& table, int index) : table_(table), index_(index) {}

  bool isValid() const override;
  QObject* object() const override { return nullptr; }
  QWindow* window() const override;
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* parent() const override;
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QString text(QAccessible::Text t) const override;
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override;
  QAccessible::Role role() const override { return QAccessible::Cell; }
  QAccessible::State state() const override;
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TableCellInterface) {
      return static_cast<QAccessibleTableCellInterface*>(this);
    }
    return nullptr;
  }

  bool isSelected() const override { return false; }
  QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
  QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
  int columnIndex() const override;
  int rowIndex() const override;
  int columnExtent() const override { return 1; }
  int rowExtent() const override { return 1; }
  QAccessibleInterface* table() const override;

  int Index() const { return index_; }
  const PictureAccessible& Table() const { return table_; }

 private:
  TAccessibleCell Described() const;

  PictureAccessible& table_;
  int index_;
};

// The picture: an image, or a table of cells once it has one.
class PictureAccessible final : public QAccessibleWidget, public QAccessibleTableInterface {
 public:
  PictureAccessible(QWidget* picture, std::shared_ptr<const PictureTable> table)
      : QAccessibleWidget(picture, QAccessible::Graphic), table_(std::move(table)) {}

  ~PictureAccessible() override { ForgetCells(); }

  const PictureTable& Table() const { return *table_; }

  // The cell at an index, made on first use.
  QAccessibleInterface* Cell(int index) const {
    if (static_cast<int>(cellIds_.size()) != table_->CellCount()) {
      ForgetCells();
      cellIds_.assign(static_cast<std::size_t>(table_->CellCount()), 0);
    }
    if (index < 0 || index >= static_cast<int>(cellIds_.size())) return nullptr;
    QAccessible::Id& id = cellIds_[static_cast<std::size_t>(index)];
    if (id == 0) {
      id = QAccessible::registerAccessibleInterface(
          new CellAccessible(const_cast<PictureAccessible&>(*this), index));
    }
    return QAccessible::accessibleInterface(id);
  }

  // Where a cell lies in the picture's own coordinates.
  QRect CellRect(int index) const {
    const PictureTable& t = *table_;
    const int column = index % t.columns;
    const int row = index / t.columns;
    const int left = widget()->width() * column / t.columns;
    const int top = widget()->height() * row / t.rows;
    const int right = widget()->width() * (column + 1) / t.columns;
    const int bottom = widget()->height() * (row + 1) / t.rows;
    return {left, top, right - left, bottom - top};
  }

  QWidget* Picture() const { return widget(); }
  bool HasFocus() const { return widget()->hasFocus(); }

  QAccessible::Role role() const override {
    return table_->IsTable() ? QAccessible::Table : QAccessible::Graphic;
  }

  int childCount() const override { return table_->CellCount(); }
  QAccessibleInterface* child(int index) const override { return Cell(index); }
  int indexOfChild(const QAccessibleInterface* child) const override {
    const auto* cell = dynamic_cast<const CellAccessible*>(child);
    return cell != nullptr && &cell->Table() == this ? cell->Index() : -1;
  }

  QAccessibleInterface* childAt(int x, int y) const override {
    const QPoint local = widget()->mapFromGlobal(QPoint(x, y));
    if (!table_->IsTable() || !widget()->rect().contains(local)) return nullptr;
    const int column = local.x() * table_->columns / widget()->width();
    const int row = local.y() * table_->rows / widget()->height();
    return Cell(row * table_->columns + column);
  }

  QAccessibleInterface* focusChild() const override {
    if (table_->IsTable() && HasFocus()) return CursorCell();
    return QAccessibleWidget::focusChild();
  }

  QAccessibleInterface* CursorCell() const {
    return Cell(table_->cursorRow * table_->columns + table_->cursorColumn);
  }

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TableInterface) {
      return table_->IsTable() ? static_cast<QAccessibleTableInterface*>(this) : nullptr;
    }
    return QAccessibleWidget::interface_cast(type);
  }

  QAccessibleInterface* caption() const override { return nullptr; }
  QAccessibleInterface* summary() const override { return nullptr; }
  QAccessibleInterface* cellAt(int row, int column) const override {
    if (row < 0 || row >= table_->rows || column < 0 || column >= table_->columns) return nullptr;
    return Cell(row * table_->columns + column);
  }
  int selectedCellCount() const override { return 0; }
  QList<QAccessibleInterface*> selectedCells() const override { return {}; }
  QString columnDescription(int) const override { return {}; }
  QString rowDescription(int) const override { return {}; }
  int selectedColumnCount() const override { return 0; }
  int selectedRowCount() const override { return 0; }
  int columnCount() const override { return table_->columns; }
  int rowCount() const override { return table_->rows; }
  QList<int> selectedColumns() const override { return {}; }
  QList<int> selectedRows() const override { return {}; }
  bool isColumnSelected(int) const override { return false; }
  bool isRowSelected(int) const override { return false; }
  bool selectRow(int) override { return false; }
  bool selectColumn(int) override { return false; }
  bool unselectRow(int) override { return false; }
  bool unselectColumn(int) override { return false; }
  void modelChange(QAccessibleTableModelChangeEvent*) override { ForgetCells(); }

 private:
  void ForgetCells() const {
    for (QAccessible::Id id : cellIds_) {
      if (id != 0) QAccessible::deleteAccessibleInterface(id);
    }
    cellIds_.clear();
  }

  std::shared_ptr<const PictureTable> table_;
  mutable std::vector<QAccessible::Id> cellIds_;
};

bool CellAccessible::isValid() const {
  return table_.isValid() && index_ < table_.Table().CellCount();
}

QWindow* CellAccessible::window() const {
  return table_.window();
}

QAccessibleInterface* CellAccessible::parent() const {
  return &table_;
}

QAccessibleInterface* CellAccessible::table() const {
  return &table_;
}

int CellAccessible::columnIndex() const {
  return index_ % table_.Table().columns;
}

int CellAccessible::rowIndex() const {
  return index_ / table_.Table().columns;
}

TAccessibleCell CellAccessible::Described() const {
  if (!isValid()) return {};
  return table_.Table().cells(columnIndex(), rowIndex());
}

QString CellAccessible::text(QAccessible::Text t) const {
  switch (t) {
    case QAccessible::Name:
      return FromUtf8(Described().Name);
    case QAccessible::Description:
      return FromUtf8(Described().Description);
    default:
      return {};
  }
}

QRect CellAccessible::rect() const {
  if (!isValid()) return {};
  const QRect local = table_.CellRect(index_);
  return {table_.Picture()->mapToGlobal(local.topLeft()), local.size()};
}

QAccessible::State CellAccessible::state() const {
  QAccessible::State state;
  state.focusable = true;
  state.checkable = true;
  if (!isValid()) return state;
  state.checked = Described().Checked;
  state.focused = table_.HasFocus() && table_.CursorCell() == this;
  return state;
}

PictureAccessible* InterfaceOf(QWidget& picture) {
  return dynamic_cast<PictureAccessible*>(QAccessible::queryAccessibleInterface(&picture));
}

}  // namespace

AccessiblePicture::AccessiblePicture(QWidget& picture)
    : picture_(picture), table_(std::make_shared<PictureTable>()) {}

QAccessibleInterface* AccessiblePicture::CreateAccessible() {
  return new PictureAccessible(&picture_, table_);
}

void AccessiblePicture::SetTable(int columns, int rows, TAccessibleCellSource cells) {
  table_->columns = std::max(columns, 0);
  table_->rows = std::max(rows, 0);
  table_->cells = std::move(cells);
  changed_.assign(static_cast<std::size_t>(table_->CellCount()), false);
  if (!QAccessible::isActive()) return;
  QAccessibleTableModelChangeEvent reset(&picture_, QAccessibleTableModelChangeEvent::ModelReset);
  QAccessible::updateAccessibility(&reset);
}

void AccessiblePicture::CellChanged(int column, int row) {
  if (!QAccessible::isActive()) return;
  if (column < 0 || column >= table_->columns || row < 0 || row >= table_->rows) return;
  changed_[static_cast<std::size_t>(row * table_->columns + column)] = true;
  if (reportPosted_) return;
  reportPosted_ = true;
  // Reported once the window handles its messages, each changed cell once; the picture is
  // the context, so nothing is reported after it is gone.
  QMetaObject::invokeMethod(
      &picture_, [this] { ReportChangedCells(); }, Qt::QueuedConnection);
}

void AccessiblePicture::ReportChangedCells() {
  reportPosted_ = false;
  PictureAccessible* accessible = QAccessible::isActive() ? InterfaceOf(picture_) : nullptr;
  QAccessible::State checkedChanged;
  checkedChanged.checked = true;
  for (std::size_t index = 0; index < changed_.size(); ++index) {
    if (!changed_[index]) continue;
    changed_[index] = false;
    QAccessibleInterface* cell =
        accessible != nullptr ? accessible->Cell(static_cast<int>(index)) : nullptr;
    if (cell == nullptr) continue;
    QAccessibleStateChangeEvent event(cell, checkedChanged);
    QAccessible::updateAccessibility(&event);
  }
}

void AccessiblePicture::SetCursor(int column, int row) {
  table_->cursorColumn = column;
  table_->cursorRow = row;
  ReportCursorCell();
}

void AccessiblePicture::FocusIn() {
  if (!QAccessible::isActive() || !table_->IsTable()) return;
  QMetaObject::invokeMethod(
      &picture_, [this] { ReportCursorCell(); }, Qt::QueuedConnection);
}

void AccessiblePicture::ReportCursorCell() {
  if (!QAccessible::isActive() || !table_->IsTable() || !picture_.hasFocus()) return;
  PictureAccessible* accessible = InterfaceOf(picture_);
  QAccessibleInterface* cell = accessible != nullptr ? accessible->CursorCell() : nullptr;
  if (cell == nullptr) return;
  QAccessibleEvent event(cell, QAccessible::Focus);
  QAccessible::updateAccessibility(&event);
}

}  // namespace qt_platform
