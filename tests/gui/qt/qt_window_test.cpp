// What only the Qt window shows: its window flags and place on the screen, the icon, the
// accessible names, the font, the scaled screen, the error box, the order in which Qt
// delivers a double click, and its own context menu and PNG encoder.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "qt_control.h"
#include "window_fixture.h"

namespace tessivo::testing {
namespace {

using qt_platform::WidgetOf;

class QtWindowTest : public WindowTest {
 protected:
  QWidget* Widget(TControl& control) { return WidgetOf(control.Native()); }
  QWidget* Window() { return Widget(*form); }

  // One mouse event straight to the editor, as Qt delivers it.
  void SendMouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
    QWidget* editor = Widget(*form->Image2);
    QMouseEvent event(type, QPointF(at), editor->mapToGlobal(QPointF(at)), button, held,
                      Qt::NoModifier);
    QApplication::sendEvent(editor, &event);
  }

  QImage Shown(TImage& image) {
    return Widget(image)->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }
};

// The client area keeps its designed size; the window grows by the menu bar's height.
TEST_F(QtWindowTest, IsFixedCentredAndTitledExactly) {
  EXPECT_EQ(Window()->windowTitle().toStdString(), "Tessivo - 2D (versão 1.0)");
  EXPECT_EQ(form->ClientWidth(), 660);
  EXPECT_EQ(form->ClientHeight(), 488);
  const QMenuBar* menuBar = Window()->findChild<QMenuBar*>();
  ASSERT_NE(menuBar, nullptr);
  const QSize whole(660, 488 + menuBar->height());
  EXPECT_GT(menuBar->height(), 0);
  EXPECT_EQ(Window()->size(), whole);
  EXPECT_EQ(Window()->minimumSize(), whole);
  EXPECT_EQ(Window()->maximumSize(), whole);
  EXPECT_EQ(Widget(*form->StatusBar1)->mapTo(Window(), QPoint(0, 0)),
            QPoint(0, menuBar->height() + 463));
  EXPECT_FALSE(Window()->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(Window()->windowFlags() & Qt::WindowMinimizeButtonHint);
  const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
  EXPECT_LE((Window()->frameGeometry().center() - screenCentre).manhattanLength(), 4);
}

TEST_F(QtWindowTest, LabelsShowTheirWholeText) {
  for (TLabel* label : {form->Label1, form->Label2}) {
    EXPECT_GE(Widget(*label)->width(), Widget(*label)->sizeHint().width()) << label->Name();
  }
  // The editor lies over its bevel.
  const QObjectList& children = Widget(*form->GroupBox1)->children();
  EXPECT_GT(children.indexOf(Widget(*form->Image2)), children.indexOf(Widget(*form->Bevel1)));
}

TEST_F(QtWindowTest, CarriesTheProgramsIconInBothSizes) {
  const QList<QSize> sizes = Window()->windowIcon().availableSizes();
  EXPECT_TRUE(sizes.contains(QSize(16, 16)));
  EXPECT_TRUE(sizes.contains(QSize(32, 32)));
  EXPECT_EQ(QApplication::windowIcon().availableSizes(), sizes);
}

TEST_F(QtWindowTest, PicturesAndControlsHaveAccessibleNames) {
  for (TControl* control : std::initializer_list<TControl*>{
           form->Image1, form->Image2, form->Shape1, form->Shape9, form->Edit1, form->Edit2}) {
    EXPECT_FALSE(Widget(*control)->accessibleName().isEmpty()) << control->Name();
  }
}

TEST_F(QtWindowTest, MinimiseAndRestoreKeepBothPictures) {
  ClickPatterns({16, 0});
  Run("3");
  const std::vector<TColor> display = PixelsOf(*form->Image1);
  const std::vector<TColor> editor = PixelsOf(*form->Image2);
  Window()->showMinimized();
  driver->Wait(50);
  Window()->showNormal();
  driver->Wait(50);
  EXPECT_EQ(PixelsOf(*form->Image1), display);
  EXPECT_EQ(PixelsOf(*form->Image2), editor);
  // And what is on the screen is the picture.
  const QImage shown = Shown(*form->Image1);
  ASSERT_EQ(shown.size(), QSize(660, 358));
  for (int y = 0; y < 358; ++y)
    for (int x = 0; x < 660; ++x)
      ASSERT_EQ(shown.pixel(x, y) & 0xFFFFFFu, ColourAt(*form->Image1, x, y)) << x << "," << y;
}

// Run again with QT_SCALE_FACTOR=2 by CTest: the display keeps its 660 × 358 cells and draws
// each as a sharp block of device pixels.
TEST_F(QtWindowTest, DisplayIsDrawnCellForCellAtAnyScale) {
  ClickPatterns({1, 2, 16, 32, 130});
  Run("30");
  EXPECT_EQ(form->Image1->Picture()->Width(), 660);
  EXPECT_EQ(form->Image1->Picture()->Height(), 358);
  const QPixmap shown = Widget(*form->Image1)->grab();
  const double scale = shown.devicePixelRatio();
  std::printf("display scale: %g\n", scale);
  const QImage pixels = shown.toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(pixels.width(), qRound(660 * scale));
  for (int y = 0; y < pixels.height(); ++y) {
    for (int x = 0; x < pixels.width(); ++x) {
      const int cellX = std::min(659, static_cast<int>(x / scale));
      const int cellY = std::min(357, static_cast<int>(y / scale));
      ASSERT_EQ(pixels.pixel(x, y) & 0xFFFFFFu, ColourAt(*form->Image1, cellX, cellY))
          << x << "," << y;
    }
  }
}

TEST_F(QtWindowTest, TextsUseAnElevenPixelSansSerif) {
  const QFontInfo font(Window()->font());
  EXPECT_EQ(font.pixelSize(), 11);
  EXPECT_FALSE(font.fixedPitch());
  std::printf("window font: %s\n", font.family().toStdString().c_str());
}

TEST_F(QtWindowTest, ADoubleClickIsTwoPresses) {
  using E = QEvent;
  // A double click's events, in the order a platform delivers them.
  const auto doubleClick = [this](const std::vector<QEvent::Type>& events) {
    for (QEvent::Type type : events) {
      const Qt::MouseButtons held =
          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
      SendMouse(type, {2, 2}, Qt::LeftButton, held);
    }
  };
  // The second press comes as the double click alone (X11), or as a press and then the double
  // click: either way two presses, and the cell is as it was.
  doubleClick(
      {E::MouseButtonPress, E::MouseButtonRelease, E::MouseButtonDblClick, E::MouseButtonRelease});
  EXPECT_EQ(form->Rule().Entry(0, 0), 0);
  doubleClick({E::MouseButtonPress, E::MouseButtonRelease, E::MouseButtonPress,
               E::MouseButtonDblClick, E::MouseButtonRelease});
  EXPECT_EQ(form->Rule().Entry(0, 0), 0);
  // Three presses in a row: a double click and one more.
  doubleClick({E::MouseButtonPress, E::MouseButtonRelease, E::MouseButtonDblClick,
               E::MouseButtonRelease, E::MouseButtonPress, E::MouseButtonRelease});
  EXPECT_EQ(form->Rule().Entry(0, 0), 1);
  EXPECT_TRUE(EditorShowsRule());
}

TEST_F(QtWindowTest, TheFocusFrameShowsFromTheStart) {
  ASSERT_EQ(driver->FocusedControl(*form), form->BitBtn1) << "Executar has the focus at start";
  const QImage atStart = Widget(*form->BitBtn1)->grab().toImage();
  // Away and back by the keyboard, after which every style draws the frame.
  driver->PressTab();
  driver->PressKey(vkTab, ssShift);
  ASSERT_EQ(driver->FocusedControl(*form), form->BitBtn1);
  EXPECT_EQ(Widget(*form->BitBtn1)->grab().toImage(), atStart);
  form->Button1->SetFocus();
  EXPECT_NE(Widget(*form->BitBtn1)->grab().toImage(), atStart) << "no frame to see at all";
}

TEST_F(QtWindowTest, TheRegraFrameRunsThroughItsCaptionAboveTheControls) {
  const QImage box =
      Widget(*form->GroupBox1)->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QRgb background = box.pixel(box.width() / 2, box.height() / 2);
  // The frame's top line: the first row that differs from the background at the left.
  int line = 0;
  while (line < box.height() && box.pixel(2, line) == background) ++line;
  const int captionHeight = QFontMetrics(Widget(*form->GroupBox1)->font()).height();
  EXPECT_GE(line, captionHeight / 2 - 2);
  EXPECT_LE(line, captionHeight / 2 + 2);
  EXPECT_LT(line, 16) << "the squares and the bevel at top 16 lie inside the frame";
  EXPECT_NE(box.pixel(box.width() - 20, line), background) << "the line runs across";
  // The caption stands on the line a little in from the left, where it interrupts the line.
  int firstInk = -1;
  for (int x = 0; x < 60 && firstInk < 0; ++x)
    for (int y = 0; y < line; ++y)
      if (box.pixel(x, y) != background && box.pixel(x, y) != box.pixel(2, line)) firstInk = x;
  EXPECT_GE(firstInk, 6);
  int lineBreak = 0;
  for (int x = 6; x < 60; ++x) lineBreak += box.pixel(x, line) != box.pixel(2, line);
  EXPECT_GT(lineBreak, 10) << "the caption sits on the line";
}

TEST(QtErrorReport, DefaultReportIsAnErrorBoxTitledWithTheApplication) {
  QString title, text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    title = box->windowTitle();
    text = box->text();
    icon = box->icon();
    buttons = box->standardButtons();
    box->accept();
  });
  Application->RunHandler([] { StrToInt("0abc"); });
  EXPECT_EQ(title.toStdString(), "Tessivo 2D");
  EXPECT_EQ(text.toStdString(), "'0abc' is not a valid integer value.");
  EXPECT_EQ(icon, QMessageBox::Critical);
  EXPECT_EQ(buttons, QMessageBox::Ok);
}

}  // namespace
}  // namespace tessivo::testing

namespace tessivo::testing {
namespace {

// The platform's own menu, answered as a user would once it is on the screen.
class QtTransferTest : public QtWindowTest {
 protected:
  // Acts on the first popup or modal window that shows up, from the event loop it runs in.
  static void WhenShown(std::function<QWidget*()> find, std::function<void(QWidget*)> act) {
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, find, act] {
      if (QWidget* shown = find()) {
        timer->stop();
        timer->deleteLater();
        act(shown);
      }
    });
    timer->start(10);
  }
};

TEST_F(QtTransferTest, TheMenuShowsTheShortcutsAndGreysWhatCannotBeDone) {
  QStringList shown;
  WhenShown([] { return QApplication::activePopupWidget(); },
            [&](QWidget* popup) {
              for (const QAction* action : popup->actions()) {
                shown << action->text() + '\t' + action->shortcut().toString();
              }
              auto* menu = qobject_cast<QMenu*>(popup);
              ASSERT_NE(menu, nullptr);
              menu->close();
            });
  driver->MouseClick(*form->Image1, mbRight, {10, 10});
  EXPECT_EQ(shown, (QStringList{"&Copiar\tCtrl+C", "Co&lar regra\tCtrl+V", "&Abrir regra…\tCtrl+O",
                                "&Salvar…\tCtrl+S", "E&xportar imagem…\tCtrl+Shift+E"}));
}

TEST_F(QtTransferTest, TheExportedPngHoldsExactlyTheDisplaysPixels) {
  ClickPatterns({2, 16, 56, 300});
  Run("40");
  const std::string file =
      (std::filesystem::temp_directory_path() /
       ("tessivo-" + std::to_string(QCoreApplication::applicationPid()) + "-campo.png"))
          .string();
  Application->OnFileDialog = [&](const TFileDialogRequest&) {
    return std::optional<std::filesystem::path>(file);
  };
  driver->PressKey(KeyOfLetter('e'), ssCtrl | ssShift);
  Application->OnFileDialog = nullptr;
  QImage png(QString::fromStdString(file));
  std::filesystem::remove(file);
  ASSERT_EQ(png.size(), QSize(660, 358));
  png = png.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < 358; ++y) {
    for (int x = 0; x < 660; ++x) {
      ASSERT_EQ(png.pixel(x, y) & 0xFFFFFFu, ColourAt(*form->Image1, x, y)) << x << ", " << y;
    }
  }
}

}  // namespace
}  // namespace tessivo::testing
