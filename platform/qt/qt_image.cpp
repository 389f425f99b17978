// The picture control on Qt: a widget that shows the picture's memory as it is, pixel for
// pixel; that reports every press (a double click as a second press), every move, the keys
// while it has the focus, and the requests for a context menu; that outlines the focus
// marker; and that shows itself to assistive technology as the layer's table of cells
// (qt_accessible_picture.h).

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "image.h"
#include "qt_accessible.h"
#include "qt_accessible_picture.h"
#include "qt_control.h"

namespace qt_platform {
namespace {

TShiftState ShiftStateOf(const QMouseEvent& event) {
  TShiftState shift = 0;
  const Qt::KeyboardModifiers keys = event.modifiers();
  if (keys & Qt::ShiftModifier) shift |= ssShift;
  if (keys & Qt::AltModifier) shift |= ssAlt;
  if (keys & Qt::ControlModifier) shift |= ssCtrl;
  const Qt::MouseButtons buttons = event.buttons();
  if (buttons & Qt::LeftButton) shift |= ssLeft;
  if (buttons & Qt::RightButton) shift |= ssRight;
  if (buttons & Qt::MiddleButton) shift |= ssMiddle;
  return shift;
}

// The pixel under the pointer. Positions can be fractional on scaled screens, and, while the
// mouse is captured, anywhere on the desktop: they are floored and kept inside int.
int PixelCoordinate(double position) {
  if (std::isnan(position)) return 0;
  constexpr double kLowest = std::numeric_limits<int>::min();
  constexpr double kHighest = std::numeric_limits<int>::max();
  return static_cast<int>(std::clamp(std::floor(position), kLowest, kHighest));
}

class ImageWidget final : public QWidget, public AccessibleWidget {
 public:
  ImageWidget(TImage& image, QWidget* parent)
      : QWidget(parent),
        image_(image),
        accessible_(*this, [&image](int index) { image.CellToggleRequested(index); }) {
    setMouseTracking(true);
  }

  QAccessibleInterface* CreateAccessible() override { return accessible_.CreateAccessible(); }
  AccessiblePicture& Accessible() { return accessible_; }

  void SetFocusMarker(const QRect& area) {
    if (area == marker_) return;
    update(MarkerOutline());
    marker_ = area;
    update(MarkerOutline());
  }

  // The layer asks with its one growing rectangle (TImage::AskToRepaint).
  void SetOutlines(const std::vector<QRect>& areas, const QColor& color) {
    for (const QRect& area : outlines_) update(area);
    outlines_ = areas;
    outlineColor_ = color;
    for (const QRect& area : outlines_) update(area);
  }

  void AskToRepaint(const QRect& area) {
    // Once there is a picture it covers the whole control: nothing behind it needs painting
    // first, so a repaint no longer fills the background under it.
    if (image_.HasPicture()) setAttribute(Qt::WA_OpaquePaintEvent);
    pendingRepaint_ = area;
    update(pendingRepaint_);
  }

  // Paints what waits to be repainted now, and no more.
  void RepaintPending() {
    if (!pendingRepaint_.isEmpty()) repaint(pendingRepaint_);
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    pendingRepaint_ = QRect();
    image_.Painted();
    const TBitmap* picture = image_.PictureShown();
    if (picture == nullptr) return;
    // The picture's own memory, shown without a copy.
    const QImage pixels(reinterpret_cast<const uchar*>(picture->ScanLine(0)), picture->Width(),
                        picture->Height(),
                        static_cast<qsizetype>(picture->PixelsPerRow() * sizeof(std::uint32_t)),
                        QImage::Format_RGB32);
    QPainter painter(this);
    // Drawn pixel for pixel; on a scaled screen each pixel becomes a block, never a blur.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(event->rect(), pixels, event->rect());
    // The keyboard's place, drawn over the picture and never into it: the marker's edge
    // pixels, as four one-pixel bands. A stroked rectangle leaves out its bottom-right corner
    // when the repaint takes in that corner but not the whole outline.
    for (const QRect& area : outlines_) PaintOutline(painter, area, outlineColor_);
    if (hasFocus() && !marker_.isEmpty()) {
      const QColor highlight = palette().color(QPalette::Highlight);
      const QRect& m = marker_;
      painter.fillRect(QRect(m.left(), m.top(), m.width(), 1), highlight);
      painter.fillRect(QRect(m.left(), m.bottom(), m.width(), 1), highlight);
      painter.fillRect(QRect(m.left(), m.top(), 1, m.height()), highlight);
      painter.fillRect(QRect(m.right(), m.top(), 1, m.height()), highlight);
    }
  }

  void focusInEvent(QFocusEvent* event) override {
    QWidget::focusInEvent(event);
    update(MarkerOutline());
    accessible_.FocusIn();
  }

  void focusOutEvent(QFocusEvent* event) override {
    QWidget::focusOutEvent(event);
    update(MarkerOutline());
  }

  void keyPressEvent(QKeyEvent* event) override {
    const TKey key = KeyOf(event->key());
    // Tab, Esc, shortcuts (with Ctrl or Alt) and the keys the program has no use for go on to
    // the window.
    const bool shortcut = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    if (key == 0 || key == vkTab || key == vkEscape || shortcut) {
      QWidget::keyPressEvent(event);
      return;
    }
    image_.KeyDown(key, ShiftOf(event->modifiers()));
  }

  void mousePressEvent(QMouseEvent* event) override {
    unreleasedPress_ = event->button();
    Press(*event);
  }

  void mouseReleaseEvent(QMouseEvent* event) override {
    unreleasedPress_ = Qt::NoButton;
    QWidget::mouseReleaseEvent(event);
  }

  void mouseDoubleClickEvent(QMouseEvent* event) override {
    // Every press counts, so a double click is two presses. Depending on the platform, Qt
    // hands the widget the second press as the double click alone, or as a press and then
    // the double click; count it once either way.
    if (unreleasedPress_ == event->button()) return;
    unreleasedPress_ = event->button();
    Press(*event);
  }

  void mouseMoveEvent(QMouseEvent* event) override {
    image_.MouseMove(ShiftStateOf(*event), PixelCoordinate(event->position().x()),
                     PixelCoordinate(event->position().y()));
  }

  // The right button, or the menu key.
  void contextMenuEvent(QContextMenuEvent* event) override {
    if (event->reason() == QContextMenuEvent::Keyboard) {
      image_.ContextPopupFromKeyboard();
    } else {
      image_.ContextPopup({event->pos().x(), event->pos().y()});
    }
  }

 private:
  void Press(const QMouseEvent& event) {
    TMouseButton button;
    switch (event.button()) {
      case Qt::LeftButton:
        button = mbLeft;
        break;
      case Qt::RightButton:
        button = mbRight;
        break;
      case Qt::MiddleButton:
        button = mbMiddle;
        break;
      default:
        return;
    }
    image_.MouseDown(button, ShiftStateOf(event), PixelCoordinate(event.position().x()),
                     PixelCoordinate(event.position().y()));
  }

  QRect MarkerOutline() const { return marker_.adjusted(-1, -1, 1, 1); }

  // A rectangle's edge pixels, as four one-pixel bands.
  static void PaintOutline(QPainter& painter, const QRect& m, const QColor& color) {
    painter.fillRect(QRect(m.left(), m.top(), m.width(), 1), color);
    painter.fillRect(QRect(m.left(), m.bottom(), m.width(), 1), color);
    painter.fillRect(QRect(m.left(), m.top(), 1, m.height()), color);
    painter.fillRect(QRect(m.right(), m.top(), 1, m.height()), color);
  }

  TImage& image_;
  AccessiblePicture accessible_;
  QRect marker_;
  std::vector<QRect> outlines_;
  QColor outlineColor_;
  QRect pendingRepaint_;
  Qt::MouseButton unreleasedPress_ = Qt::NoButton;
};

class ImageControl final : public QtControlOf<NativeImage> {
 public:
  ImageControl(TImage& image, QWidget* parent)
      : QtControlOf(new ImageWidget(image, parent)), widget_(static_cast<ImageWidget*>(Widget())) {}
  void Invalidate(const TRect& area) override { widget_->AskToRepaint(ToQRect(area)); }
  void Update() override { widget_->RepaintPending(); }
  void SetFocusMarker(const TRect& area) override { widget_->SetFocusMarker(ToQRect(area)); }
  void SetOutlines(const std::vector<TRect>& areas, TColor color) override {
    std::vector<QRect> rects;
    for (const TRect& area : areas) rects.push_back(ToQRect(area));
    widget_->SetOutlines(rects, ToQColor(color));
  }
  void SetAccessibleTable(std::shared_ptr<const TAccessibleTable> table) override {
    widget_->Accessible().SetTable(std::move(table));
  }
  bool AccessibilityListening() const override { return AccessiblePicture::Listening(); }
  void AccessibleCellsChanged(const std::vector<int>& cells) override {
    widget_->Accessible().CellsChanged(cells);
  }
  void AccessibleFocusMoved() override { widget_->Accessible().FocusMoved(); }
  // Tab reaches the picture, a click does not: the mouse works on it as it always has.
  void SetTabStop(bool tabStop) override {
    widget_->setFocusPolicy(tabStop ? Qt::TabFocus : Qt::NoFocus);
  }

 private:
  ImageWidget* widget_;
};

}  // namespace
}  // namespace qt_platform

std::unique_ptr<NativeImage> native::CreateImage(TImage& image, NativeControl& parent) {
  return std::make_unique<qt_platform::ImageControl>(image, qt_platform::ContainerOf(parent));
}
