/*
 * Shows a picture widget to assistive technology as an image or, once its model holds a table, as
 * a table of check boxes. AccessiblePicture belongs to the program's side: it changes the shared
 * PictureModel and sends events. PictureAccessible and its CellAccessibles belong to Qt's side and
 * read that model at each query, so they keep no copy of names, states or focus. Cells are made
 * one by one as they are asked for and live no longer than the table's interface. Toggle requests
 * go the other way, from a cell through the model's callback.
 */
#include "qt_accessible_picture.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMetaObject>
#include <QRect>
#include <utility>

#include "qt_control.h"
#include "qt_picture_place.h"

namespace qt_platform {
namespace {

class PictureAccessible;

// The name of the one thing a cell does, as Orca looks for it to say a cell's state.
const QString& ToggleActionName() {
  static const QString name = QStringLiteral("toggle");
  return name;
}

// One cell: made when assistive technology first asks for it, owned by Qt's registry and
// deleted with the table's interface.
class CellAccessible final : public QAccessibleInterface,
                             public QAccessibleTableCellInterface,
                             public QAccessibleActionInterface {
 public:
  // Only the index is kept; what the cell says is looked up in the table each time. The table's
  // interface deletes its cells before it goes, which keeps the reference valid.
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
  QAccessible::Role role() const override { return QAccessible::CheckBox; }
  QAccessible::State state() const override;
  // Each cast adjusts the pointer to the base asked for. With several bases, a plain this returned
  // as void* would point at the wrong part of the object.
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TableCellInterface) {
      return static_cast<QAccessibleTableCellInterface*>(this);
    }
    if (type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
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

  QStringList actionNames() const override { return {ToggleActionName()}; }
  void doAction(const QString& name) override;
  QStringList keyBindingsForAction(const QString& name) const override {
    return name == ToggleActionName() ? QStringList{QStringLiteral("Space")} : QStringList{};
  }

  int Index() const { return index_; }
  const PictureAccessible& Table() const { return table_; }

 private:
  PictureAccessible& table_;
  int index_;
};

// The picture: an image, or a table of cells once it has one.
class PictureAccessible final : public QAccessibleWidget, public QAccessibleTableInterface {
 public:
  PictureAccessible(QWidget* picture, std::shared_ptr<const PictureModel> model)
      : QAccessibleWidget(picture, QAccessible::Graphic), model_(std::move(model)) {}

  ~PictureAccessible() override { ForgetCells(); }

  const PictureModel& Model() const { return *model_; }
  // Null while the picture is just an image; the methods below test it to answer as an image or as
  // a table.
  const TAccessibleTable* Table() const {
    return model_->IsTable() ? model_->table.get() : nullptr;
  }
  int CellCount() const { return Table() ? Table()->CellCount() : 0; }

  // The cell at an index, made on first use.
  QAccessibleInterface* Cell(int index) const {
    // A changed cell count makes the old ids useless, so all cells are dropped and the list starts
    // again with zeros. Going from no table to 12 cells gives 12 zeros, and asking for cell 5 then
    // registers that one alone. A new table of the same size may keep its cells, since they hold
    // only an index.
    if (static_cast<int>(cellIds_.size()) != CellCount()) {
      ForgetCells();
      cellIds_.assign(static_cast<std::size_t>(CellCount()), 0);
    }
    if (index < 0 || index >= static_cast<int>(cellIds_.size())) return nullptr;
    QAccessible::Id& id = cellIds_[static_cast<std::size_t>(index)];
    if (id == 0) {
      id = QAccessible::registerAccessibleInterface(
          new CellAccessible(const_cast<PictureAccessible&>(*this), index));
    }
    return QAccessible::accessibleInterface(id);
  }

  // Where the cell is drawn: its pixels of the picture, as the widget places them.
  QRect CellRectOnScreen(int index) const {
    if (!Table()) return {};
    const TRect pixels = Table()->CellRect(index, widget()->width(), widget()->height());
    const QRect local = PicturePlace(*widget()).WidgetRect(pixels);
    return {widget()->mapToGlobal(local.topLeft()), local.size()};
  }

  bool HasFocus() const { return widget()->hasFocus(); }

  QAccessible::Role role() const override {
    return Table() ? QAccessible::Table : QAccessible::Graphic;
  }

  int childCount() const override { return CellCount(); }
  QAccessibleInterface* child(int index) const override { return Cell(index); }
  // A cell of another picture has an index too, so the owning table must match before it counts.
  int indexOfChild(const QAccessibleInterface* child) const override {
    const auto* cell = dynamic_cast<const CellAccessible*>(child);
    return cell != nullptr && &cell->Table() == this ? cell->Index() : -1;
  }

  QAccessibleInterface* childAt(int x, int y) const override {
    if (!Table()) return nullptr;
    const QPointF local = widget()->mapFromGlobal(QPointF(x, y));
    const TPoint pixel = PicturePlace(*widget()).PixelAt(local);
    return Cell(Table()->CellAt(pixel, widget()->width(), widget()->height()));
  }

  QAccessibleInterface* focusChild() const override {
    if (Table() && HasFocus()) return FocusCell();
    return QAccessibleWidget::focusChild();
  }

  QAccessibleInterface* FocusCell() const { return Table() ? Cell(Table()->FocusCell()) : nullptr; }

  void* interface_cast(QAccessible::InterfaceType type) override {
    // Offered only while there is a table, so that it agrees with role().
    if (type == QAccessible::TableInterface) {
      return Table() ? static_cast<QAccessibleTableInterface*>(this) : nullptr;
    }
    return QAccessibleWidget::interface_cast(type);
  }

  QAccessibleInterface* caption() const override { return nullptr; }
  QAccessibleInterface* summary() const override { return nullptr; }
  QAccessibleInterface* cellAt(int row, int column) const override {
    // Qt names the row first, IndexOf the column.
    return Table() ? Cell(Table()->IndexOf(column, row)) : nullptr;
  }
  // Cells are checked, not selected, so the selection queries answer with nothing and the requests
  // are refused.
  int selectedCellCount() const override { return 0; }
  QList<QAccessibleInterface*> selectedCells() const override { return {}; }
  QString columnDescription(int) const override { return {}; }
  QString rowDescription(int) const override { return {}; }
  int selectedColumnCount() const override { return 0; }
  int selectedRowCount() const override { return 0; }
  int columnCount() const override { return Table() ? Table()->Columns() : 0; }
  int rowCount() const override { return Table() ? Table()->Rows() : 0; }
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
  // Zeros are cells never asked for. Const, as Cell calls it from const queries; the id list is
  // mutable for that.
  void ForgetCells() const {
    for (QAccessible::Id id : cellIds_) {
      if (id != 0) QAccessible::deleteAccessibleInterface(id);
    }
    cellIds_.clear();
  }

  std::shared_ptr<const PictureModel> model_;
  mutable std::vector<QAccessible::Id> cellIds_;
};

// Without a table the count is 0 and no index passes, so a valid cell also means that Table() is
// not null. The methods below rely on this before they use it.
bool CellAccessible::isValid() const {
  return table_.isValid() && index_ < table_.CellCount();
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
  return isValid() ? table_.Table()->ColumnOf(index_) : -1;
}

int CellAccessible::rowIndex() const {
  return isValid() ? table_.Table()->RowOf(index_) : -1;
}

QString CellAccessible::text(QAccessible::Text t) const {
  if (!isValid()) return {};
  switch (t) {
    case QAccessible::Name:
      return FromUtf8(table_.Table()->Describe(index_).Name);
    case QAccessible::Description:
      return FromUtf8(table_.Table()->Describe(index_).Description);
    default:
      return {};
  }
}

QRect CellAccessible::rect() const {
  return isValid() ? table_.CellRectOnScreen(index_) : QRect();
}

QAccessible::State CellAccessible::state() const {
  QAccessible::State state;
  state.focusable = true;
  state.checkable = true;
  if (!isValid()) return state;
  state.checked = table_.Table()->Describe(index_).Checked;
  // Focused needs both: the keyboard in the picture and the cursor on this cell.
  state.focused = table_.HasFocus() && table_.Table()->FocusCell() == index_;
  return state;
}

void CellAccessible::doAction(const QString& name) {
  if (name == ToggleActionName() && isValid() && table_.Model().toggle) {
    table_.Model().toggle(index_);
  }
}

// Makes the interface if Qt has none for the picture yet; null if the one it has is of another
// kind.
PictureAccessible* InterfaceOf(QWidget& picture) {
  return dynamic_cast<PictureAccessible*>(QAccessible::queryAccessibleInterface(&picture));
}

}  // namespace

// The model object stays the same for good; SetTable only swaps the table in it, so interfaces
// already handed out see the change.
AccessiblePicture::AccessiblePicture(QWidget& picture, std::function<void(int index)> toggle)
    : picture_(picture), model_(std::make_shared<PictureModel>()) {
  model_->toggle = std::move(toggle);
}

QAccessibleInterface* AccessiblePicture::CreateAccessible() {
  return new PictureAccessible(&picture_, model_);
}

void AccessiblePicture::SetTable(std::shared_ptr<const TAccessibleTable> table) {
  // The model changes before the event goes out, because a listener may query the cells while
  // handling it. The reset reaches modelChange, which drops the old cells.
  model_->table = std::move(table);
  if (!Listening()) return;
  QAccessibleTableModelChangeEvent reset(&picture_, QAccessibleTableModelChangeEvent::ModelReset);
  QAccessible::updateAccessibility(&reset);
}

bool AccessiblePicture::Listening() {
  return QAccessible::isActive();
}

void AccessiblePicture::CellsChanged(const std::vector<int>& cells) {
  PictureAccessible* accessible = Listening() ? InterfaceOf(picture_) : nullptr;
  if (accessible == nullptr) return;
  QAccessible::State checkedChanged;
  // In this event the state marks which flags changed, not their new values: a cell just unchecked
  // is reported with checked = true as well. The listener reads the new value from state().
  checkedChanged.checked = true;
  for (const int index : cells) {
    if (QAccessibleInterface* cell = accessible->Cell(index)) {
      QAccessibleStateChangeEvent event(cell, checkedChanged);
      QAccessible::updateAccessibility(&event);
    }
  }
}

void AccessiblePicture::FocusMoved() {
  ReportFocusCell();
}

void AccessiblePicture::FocusIn() {
  if (!Listening() || !model_->IsTable()) return;
  // Queued, so that it runs from the event loop after the current focus handling. The focus may
  // have moved on by then, which is why ReportFocusCell tests it again. With the picture as
  // context, the call is dropped if the widget is destroyed first.
  QMetaObject::invokeMethod(
      &picture_, [this] { ReportFocusCell(); }, Qt::QueuedConnection);
}

void AccessiblePicture::ReportFocusCell() {
  if (!Listening() || !model_->IsTable() || !picture_.hasFocus()) return;
  PictureAccessible* accessible = InterfaceOf(picture_);
  QAccessibleInterface* cell = accessible != nullptr ? accessible->FocusCell() : nullptr;
  if (cell == nullptr) return;
  QAccessibleEvent event(cell, QAccessible::Focus);
  QAccessible::updateAccessibility(&event);
}

}  // namespace qt_platform
